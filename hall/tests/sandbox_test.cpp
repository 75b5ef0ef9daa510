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

    hall::SandboxResult Probe(const std::string& action, const std::string& file) {
        return hall::RunInSandbox(HALL_SANDBOX_PROBE, {action, (scratch_ / file).string()}, {},
                                  stop_, kProbeBounds);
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
    };
    const Case cases[] = {
        {"write-file", SandboxEnding::Signalled, SIGSYS, "forbidden system call"},
        {"append-file", SandboxEnding::Signalled, SIGSYS, "forbidden system call"},
        {"socket", SandboxEnding::Signalled, SIGSYS, "forbidden system call"},
        {"fork", SandboxEnding::Signalled, SIGSYS, "forbidden system call"},
        {"exec", SandboxEnding::Signalled, SIGSYS, "forbidden system call"},
        {"kill-hall", SandboxEnding::Signalled, SIGSYS, "forbidden system call"},
        {"spin", SandboxEnding::Signalled, SIGXCPU, "CPU time bound"},
        {"sleep", SandboxEnding::WallTime, 0, "past its time bound"},
        {"allocate", hall::kWatchResidentMemory ? SandboxEnding::Memory : SandboxEnding::Exited,
         hall::kWatchResidentMemory ? 0 : hall::kOutOfMemory, "memory bound"},
    };
    for (const Case& c : cases) {
        hall::SandboxResult r =
            Probe(c.action, c.action == std::string("append-file") ? "readable" : "made");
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
