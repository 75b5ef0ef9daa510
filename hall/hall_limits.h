#pragma once
// Every bound the hall holds its clients and its verifications to, each with its reason. The
// docs (docs/hall.md) state the same figures.
#include <cstddef>
#include <cstdint>

#include "platform/demo/demo_limits.h"

namespace hall {

// --- Requests ---

// A body larger than the largest demo the game can write holds no demo: refused from its
// Content-Length, or as soon as more arrives.
inline constexpr uint64_t kLargestBody = platform::demo::kLargestDemoBytes;
// A connection between requests, or still sending its request line and headers, is dropped
// after this long: every client sends its headers at once, so a client that takes longer is
// holding the connection open (a byte a second), and an idle keep-alive client can come back.
inline constexpr unsigned kHeaderSeconds = 10;
// A whole request, its body included, from its first header: the largest demo at 10 Mbit/s
// takes 27 s; a real game's demo (about 100 KB) a fraction of a second on any link.
inline constexpr unsigned kRequestSeconds = 30;
// Open connections at once. Each costs a socket and its buffer, no thread (the HTTP library
// waits on all of them with epoll), so thousands of idle clients cost memory, not service.
inline constexpr unsigned kMostConnections = 4000;
// Each connection's buffer for its request line and headers (and the response's headers):
// a browser's headers take 1-2 KB.
inline constexpr size_t kConnectionMemoryBytes = 32 * 1024;
// Threads that answer requests. An answer waits at most for one database commit or a page of
// the table; submissions that wait together share one commit's sync, so more threads than
// cores let more of them share it (with 50 clients: 4 threads, 788 a second; 16, 986).
inline constexpr unsigned kHttpThreads = 16;
// Query arguments read from one request; the API takes at most three.
inline constexpr size_t kMostQueryArguments = 16;
// The longest query value read (a name is at most 24 characters of up to 4 bytes each, plus
// spaces around it); a longer one is refused, never cut.
inline constexpr size_t kLongestQueryValue = 256;

// --- Submissions ---

// Submissions a minute from one address when --rate is not given: a game lasts 90 s, so a
// player sends at most one a minute and a half; ten leaves room for a family behind one
// address.
inline constexpr int kDefaultRatePerMinute = 10;
// Addresses the rate limit remembers at once; past it the oldest full ones are forgotten, so
// a flood of addresses costs bounded memory.
inline constexpr size_t kMostRateAddresses = 100000;
// Runs waiting for their verification. At 1 s of one core each, a full queue is under three
// hours of work for one worker; a submission past it answers 503 with kBusyRetrySeconds.
inline constexpr size_t kMostWaitingRuns = 10000;
inline constexpr int kBusyRetrySeconds = 60;

// --- Names and tables ---

// A player's name, in Unicode characters after trimming the spaces around it.
inline constexpr size_t kLongestName = 24;
// Rows of one page of a table: a client pages through a longer one.
inline constexpr int kMostTopRows = 100;
inline constexpr int kDefaultTopRows = 20;
// The furthest a client may page into a table: each skipped row costs a step of the index, so
// this bounds one request's cost; the first ten thousand places are the ones people look at.
inline constexpr int64_t kLargestTopOffset = 10000;
// The hall page's tables.
inline constexpr int kPageTopRows = 20;

// --- Verification (the child that plays a demo) ---

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's runtime reserves terabytes of address space: the hall then watches the
// child's resident memory instead, and the sanitizer's checks make a playback about three
// times slower.
inline constexpr bool kWatchResidentMemory = true;
inline constexpr int kSlowdown = 4;
#else
inline constexpr bool kWatchResidentMemory = false;
inline constexpr int kSlowdown = 1;
#endif
struct SandboxBounds {
    uint64_t memory_bytes;
    int cpu_seconds;
    int wall_seconds;
};
// Memory: a playback holds the game's pictures and sounds (about 10 MB) and its program; the
// bound is many times that and far from what a machine running several workers holds.
// CPU: the longest demo the limits allow (2 hours of play, 480,000 frames) takes about a
// minute of one core; three minutes leaves room for a slower machine.
// Wall time: the CPU bound and as long again for a machine busy with other work.
inline constexpr SandboxBounds kVerifierBounds = {uint64_t(512) << 20, 180 * kSlowdown,
                                                  2 * 180 * kSlowdown};
// Files the child may hold open: the demo, the result pipe, the game's data files one at a
// time, and the program's own libraries while they load.
inline constexpr uint64_t kVerifierOpenFiles = 64;
// What the child sends back: one line of a few fields and the harness's reason.
inline constexpr size_t kLargestVerdictBytes = 4096;
// A reason longer than this is cut when it is stored: one line on a page.
inline constexpr size_t kLongestReason = 200;

// --- Stopping ---

// On SIGTERM or SIGINT, requests in flight have this long to finish before the hall closes
// their connections (a request is bounded by kRequestSeconds anyway).
inline constexpr unsigned kStopGraceSeconds = kRequestSeconds;

}  // namespace hall
