/*
 * Plays a demo in the sandboxed child and turns the way the child ended into a verdict. Verify
 * first sets apart the two endings that say nothing of the demo, stopped and not started, and
 * returns nothing for them. Judge takes the rest from the outside in: the sandbox's ending, then
 * the exit code, then the decoded report, which FromReport reads only after an exit with 0.
 */
#include "hall/verifier.h"

#include <csignal>
#include <cstdio>
#include <cstring>

#include "hall/confine.h"
#include "hall/hall_limits.h"

namespace hall {
namespace {

// A reason from the child is the harness's line about a hostile demo: kept to one line of
// printable ASCII (anything else as '?') and kLongestReason bytes.
std::string OneLine(const std::string& text) {
    std::string out;
    // The test works whether char is signed or not: a byte such as 0xE9 is negative or above 0x7E,
    // and becomes '?' either way. "bad\nfile" becomes "bad?file".
    for (char c : text.substr(0, kLongestReason)) out += (c >= 0x20 && c < 0x7F) ? c : '?';
    return out;
}

Verdict Refused(const std::string& reason) { return {false, 0, 0, reason}; }

Verdict FromReport(const PlaybackReport& r, const std::string& version) {
    // Checked before the status, so a demo from another version is refused for its version and not
    // for whatever went wrong in playing it. An empty program falls through to the status.
    if (!r.program.empty() && r.program != version)
        return Refused("recorded by " + OneLine(r.program) + "; this hall checks " + version);
    if (r.status != 0)
        return Refused(r.message.empty()
                           ? "the playback ended with status " + std::to_string(r.status)
                           : OneLine(r.message));
    if (r.games == 0) return Refused("no finished game");
    return {true, r.score, r.recorded_ms, ""};
}

}  // namespace

Verifier::Verifier(std::string program, std::string data_dir, std::string version)
    : program_(std::move(program)), data_dir_(std::move(data_dir)), version_(std::move(version)) {}

std::optional<Verdict> Verifier::Verify(const std::vector<uint8_t>& demo,
                                        const std::atomic<bool>& stop) const {
    SandboxResult ended = RunInSandbox(program_, {data_dir_}, demo, stop);
    if (ended.ending == SandboxEnding::Stopped) return std::nullopt;
    // A child that could not start says nothing of the demo: the run waits for the next start.
    if (ended.ending == SandboxEnding::NotStarted) {
        std::fprintf(stderr, "kvim3-hall: cannot start the verifier: %s\n", ended.output.c_str());
        return std::nullopt;
    }
    return Judge(ended, version_);
}

Verdict Judge(const SandboxResult& ended, const std::string& version) {
    switch (ended.ending) {
    case SandboxEnding::WallTime: return Refused("the playback ran past its time bound");
    case SandboxEnding::Memory: return Refused("the playback ran past its memory bound");
    case SandboxEnding::Stopped: return Refused("the hall stopped during the playback");
    case SandboxEnding::NotStarted: return Refused("the verifier did not start");
    case SandboxEnding::Signalled:
        if (ended.code == SIGSYS) return Refused("the playback tried a forbidden system call");
        // The kernel sends SIGXCPU at the soft CPU limit and SIGKILL at the hard one.
        if (ended.code == SIGXCPU || ended.code == SIGKILL)
            return Refused("the playback ran past its CPU time bound");
        return Refused(std::string("the playback crashed (") + strsignal(ended.code) + ")");
    case SandboxEnding::Exited: break;
    }
    // These two codes come from a child that gave up before writing a report, so they are told
    // apart before the output is decoded.
    if (ended.code == kOutOfMemory) return Refused("the playback ran past its memory bound");
    if (ended.code == kConfineFailed) return Refused("the verifier could not confine itself");
    std::optional<PlaybackReport> report = DecodeReport(ended.output);
    // Both conditions are needed: an exit with 0 whose output does not decode is no answer either.
    if (ended.code != 0 || !report)
        return Refused("the playback stopped without an answer (status " +
                       std::to_string(ended.code) + ")");
    return FromReport(*report, version);
}

}  // namespace hall
