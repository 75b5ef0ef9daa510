// The confinement, tried from inside by a small program (sandbox_probe.cpp) that attempts each
// thing it forbids: it is stopped each time, and the hall's verdict names the bound.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <csignal>
#include <fstream>
#include <thread>

#include "hall/sandbox.h"
#include "hall/verifier.h"
#include "hall_probe_bounds.h"
#include "hall_process.h"

namespace {

class Sandbox : public testing::Test {
protected:
    void SetUp() override {
        // Readable by the probe even as nobody (when the tests run as root).
        std::filesystem::permissions(scratch_, std::filesystem::perms(0755));
        std::ofstream(scratch_ / "readable") << "data";
        std::filesystem::permissions(scratch_ / "readable", std::filesystem::perms(0666));
    }
    void TearDown() override { std::filesystem::remove_all(scratch_); }

    // The probe holds itself to kProbeBounds' CPU time and memory; the hall side waits for it
    // `wall_seconds`.
    hall::SandboxResult Probe(const std::string& action, const std::string& file,
                              int wall_seconds = kProbeBounds.wall_seconds) {
        hall::SandboxBounds bounds = kProbeBounds;
        bounds.wall_seconds = wall_seconds;
        return hall::RunInSandbox(HALL_SANDBOX_PROBE, {action, (scratch_ / file).string()}, {},
                                  stop_, bounds);
    }

    std::filesystem::path scratch_ = ScratchFolder();
    std::atomic<bool> stop_{false};
};

TEST_F(Sandbox, WhatItForbidsStopsTheProgram) {
    using hall::SandboxEnding;
    struct Case {
        const char* action;
        SandboxEnding ending;
        int code;            // exit status or signal
        const char* reason;  // in the hall's verdict
        int wall_seconds;    // the hall's wait: past the CPU bound however busy the machine
    };
    const Case cases[] = {
        {"write-file", SandboxEnding::Signalled, SIGSYS, "forbidden system call", 60},
        {"append-file", SandboxEnding::Signalled, SIGSYS, "forbidden system call", 60},
        {"socket", SandboxEnding::Signalled, SIGSYS, "forbidden system call", 60},
        {"fork", SandboxEnding::Signalled, SIGSYS, "forbidden system call", 60},
        {"exec", SandboxEnding::Signalled, SIGSYS, "forbidden system call", 60},
        {"kill-hall", SandboxEnding::Signalled, SIGSYS, "forbidden system call", 60},
        {"spin", SandboxEnding::Signalled, SIGXCPU, "CPU time bound", 600},
        {"sleep", SandboxEnding::WallTime, 0, "past its time bound", 2},
        {"allocate", hall::kWatchResidentMemory ? SandboxEnding::Memory : SandboxEnding::Exited,
         hall::kWatchResidentMemory ? 0 : hall::kOutOfMemory, "memory bound", 600},
    };
    for (const Case& c : cases) {
        hall::SandboxResult r = Probe(
            c.action, c.action == std::string("append-file") ? "readable" : "made", c.wall_seconds);
        EXPECT_EQ(r.ending, c.ending) << c.action << ": " << r.output;
        if (c.ending != SandboxEnding::WallTime && c.ending != SandboxEnding::Memory) {
            if (c.code == SIGXCPU)  // past the soft bound SIGXCPU, past the hard one SIGKILL
                EXPECT_TRUE(r.code == SIGXCPU || r.code == SIGKILL) << c.action << ": " << r.code;
            else
                EXPECT_EQ(r.code, c.code) << c.action;
        }
        EXPECT_EQ(r.output, "") << c.action;  // stopped before it could say it succeeded
        hall::Verdict v = hall::Judge(r, KVIM_VERSION);
        EXPECT_FALSE(v.verified);
        EXPECT_NE(v.reason.find(c.reason), std::string::npos) << c.action << ": " << v.reason;
    }
    EXPECT_FALSE(std::filesystem::exists(scratch_ / "made"));
}

TEST_F(Sandbox, WhatItAllowsStillWorks) {
    hall::SandboxResult nothing = Probe("nothing", "");
    EXPECT_EQ(nothing.ending, hall::SandboxEnding::Exited);
    EXPECT_EQ(nothing.code, 0);
    EXPECT_EQ(nothing.output, "ok");
    hall::SandboxResult read = Probe("read-file", "readable");
    EXPECT_EQ(read.output, "read");
    // Nothing inherited: descriptors 0 to 3 only, and no environment.
    hall::SandboxResult inherited = Probe("descriptors", "");
    EXPECT_EQ(inherited.ending, hall::SandboxEnding::Exited);
    EXPECT_EQ(inherited.output, "0 1 2 3 ");
}

TEST_F(Sandbox, AStoppingHallEndsTheChild) {
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        stop_ = true;
    });
    hall::SandboxResult r = Probe("sleep", "");
    stopper.join();
    EXPECT_EQ(r.ending, hall::SandboxEnding::Stopped);
}

}  // namespace
