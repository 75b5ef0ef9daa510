-- wrk: each request sends a distinct demo, the recorded game with a number after its last
-- chunk (a new run for the hall, which its verification soon refuses as damaged).
local file = io.open(os.getenv("HALL_BENCH_DEMO"), "rb")
local demo = file:read("*a")
file:close()
local threads = 0
function setup(thread)
  threads = threads + 1
  thread:set("thread_id", threads)
end
local sent = 0
function request()
  sent = sent + 1
  return wrk.format("POST", nil, {["Content-Type"] = "application/octet-stream"},
                    demo .. thread_id .. ":" .. sent)
end
