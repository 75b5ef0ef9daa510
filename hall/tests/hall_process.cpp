/*
 * Runs the hall as a child process and talks to it over HTTP with libcurl. `Start` spawns the
 * program with its output in a pipe and learns the port from the first line, which `Url` then
 * uses. `Get`, `Post` and `Call` each set up a curl handle and leave the rest to `Perform`, which
 * fills a `Reply` and frees the handle. The functions at the end read the recorded demos and
 * scores from disk.
 */
#include "hall_process.h"

#include <curl/curl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <thread>

namespace {

// curl may deliver a body in several pieces, so they are appended. Returning a number other than
// the bytes given would abort the transfer.
size_t Collect(char* data, size_t size, size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

// Called with one whole header line at a time. "Content-Type: text/html\r\n" is stored as
// "content-type" with "text/html"; the status line and the blank last line have no colon and are
// passed over. A repeated header keeps its last value.
size_t Header(char* data, size_t size, size_t count, void* out) {
    std::string line(data, size * count);
    size_t colon = line.find(':');
    if (colon != std::string::npos) {
        std::string name = line.substr(0, colon);
        // The cast matters because `tolower` is undefined for negative values, which a plain char
        // may hold.
        for (char& c : name) c = char(std::tolower(uint8_t(c)));
        std::string value = line.substr(colon + 1);
        while (!value.empty() && (value.front() == ' ')) value.erase(value.begin());
        while (!value.empty() && (value.back() == '\r' || value.back() == '\n')) value.pop_back();
        (*static_cast<std::map<std::string, std::string>*>(out))[name] = value;
    }
    return size * count;
}

// Takes over `curl` and `headers` and frees both, so a caller must not use them afterwards. If the
// transfer fails, `status` stays 0.
Reply Perform(CURL* curl, const std::string& url, curl_slist* headers) {
    Reply reply;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply.body);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &Header);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &reply.headers);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 60L);  // a guard against a hang
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_PATH_AS_IS, 1L);
    if (headers) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    if (curl_easy_perform(curl) == CURLE_OK)
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.status);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return reply;
}

const std::filesystem::path kDemos = HALL_TEST_DEMOS;

}  // namespace

Reply Get(const std::string& url) { return Perform(curl_easy_init(), url, nullptr); }

Reply Post(const std::string& url, const std::vector<uint8_t>& body,
           const std::vector<std::string>& headers) {
    CURL* curl = curl_easy_init();
    curl_slist* list = curl_slist_append(nullptr, "Content-Type: application/octet-stream");
    // A name without a value removes the header: curl would otherwise send "Expect: 100-continue"
    // with larger bodies and wait for the answer.
    list = curl_slist_append(list, "Expect:");
    for (const std::string& h : headers) list = curl_slist_append(list, h.c_str());
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    // curl keeps the pointer and makes no copy; `body` outlives the transfer because `Perform`
    // returns after it has ended.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body.size()));
    return Perform(curl, url, list);
}

Reply Call(const std::string& method, const std::string& url) {
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method.c_str());
    // Without NOBODY, curl would wait for the body that a HEAD response announces but doesn't
    // send.
    if (method == "HEAD") curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    return Perform(curl, url, nullptr);
}

std::string Escape(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += char(c);
        } else {
            char hex[4];
            // Works on bytes, so a space becomes %20 and a two-byte UTF-8 letter becomes two
            // escapes. The buffer holds three characters and the final NUL.
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    return out;
}

// Keeps a test that ends early from leaving its hall running.
HallProcess::~HallProcess() {
    if (pid_ > 0) Kill();
}

// Returns void because the ASSERT macros need it, so after a failure the caller goes on unless it
// checks. Port 0 lets the system choose a free one.
void HallProcess::Start(const std::filesystem::path& db, const std::vector<std::string>& args) {
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    std::vector<std::string> text = {KVIM_HALL_PROGRAM, "--port", "0",          "--db",
                                     db.string(),       "--data", KVIM_DATA_DIR};
    text.insert(text.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // These pointers lead into `text`, which must not change from here until the spawn.
    for (std::string& a : text) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    extern char** environ;
    ASSERT_EQ(posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's write end closed, a child that exits without printing ends the read loop
    // below instead of blocking it.
    close(out[1]);
    // The first line names the address; the hall ignores SIGPIPE, so the rest may go unread.
    std::string line;
    char c;
    while (line.find('\n') == std::string::npos && read(out[0], &c, 1) == 1) line += c;
    close(out[0]);
    const std::string address = "http://127.0.0.1:";
    size_t at = line.find(address);
    ASSERT_NE(at, std::string::npos) << "kvim3-hall said: " << line;
    // `stoi` stops at the first character that isn't a digit, so whatever follows the port does no
    // harm.
    port_ = uint16_t(std::stoi(line.substr(at + address.size())));
}

// Call after a successful `Start`: with `pid_` at -1, `kill` would signal every process it may.
// The result is the raw `waitpid` status, to be taken apart with WIFEXITED and WEXITSTATUS.
int HallProcess::Stop() {
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return status;
}

// SIGKILL can't be caught, so the hall gets no chance to shut down in order. The wait reaps the
// child, and -1 keeps the destructor from signalling a process id that may be in use again.
void HallProcess::Kill() {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

std::string HallProcess::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

Reply Submit(const HallProcess& hall, const std::vector<uint8_t>& demo, const std::string& name) {
    return Post(hall.Url("/api/runs?name=" + Escape(name)), demo);
}

nlohmann::json WaitForVerdict(const HallProcess& hall, int64_t id, std::chrono::seconds guard) {
    auto until = std::chrono::steady_clock::now() + guard;
    for (;;) {
        Reply r = Get(hall.Url("/api/runs/" + std::to_string(id)));
        // A reply other than 200 is tried again as well, until the guard runs out; then the test
        // is marked as failed and the caller gets a null JSON value.
        if (r.status == 200 && r.Json()["status"] != "pending") return r.Json();
        if (std::chrono::steady_clock::now() > until) {
            ADD_FAILURE() << "run " << id << " is still waiting: " << r.status << " " << r.body;
            return {};
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

std::vector<uint8_t> ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::filesystem::path ScratchFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "kvim3-hall-test-XXXXXX").string();
    // `mkdtemp` replaces the X's in place, so it needs a buffer it can write to.
    return mkdtemp(pattern.data());
}

std::vector<uint8_t> GameDemo(int i) {
    return ReadFile(kDemos / ("game" + std::to_string(i) + ".k3d"));
}

int32_t HarnessScore(int i) {
    std::ifstream in(kDemos / ("game" + std::to_string(i) + ".score"));
    // Stays -1 if the file can't be opened.
    int32_t score = -1;
    in >> score;
    return score;
}

std::vector<uint8_t> OtherDataDemo() { return ReadFile(kDemos / "other.k3d"); }

std::vector<uint8_t> CutGame(int i, int k) {
    std::vector<uint8_t> demo = GameDemo(i);
    // `k` 3 drops the last 300 bytes. The demo must be at least `k` * 100 bytes long, as the
    // unsigned subtraction would otherwise wrap to a huge size.
    demo.resize(demo.size() - size_t(k) * 100);
    return demo;
}
