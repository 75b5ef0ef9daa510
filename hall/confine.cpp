/*
 * Shuts the calling process in, one irreversible step after another, and ends it if a step fails.
 * Confine runs the steps: close stray descriptors, tie the process to its parent, set the resource
 * limits, leave root, then load the system call filter. The filter comes last because it kills the
 * very calls that DropRoot needs. Die is the common way out for a failed call, so the caller gets
 * control back only when every step has succeeded.
 */
#include "hall/confine.h"

#include <fcntl.h>
#include <grp.h>
#include <linux/close_range.h>
#include <sched.h>
#include <seccomp.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "hall/hall_limits.h"

namespace hall {
namespace {

// The error is passed in as a value because printing may change errno. _exit skips exit handlers
// and destructors, which belong to a program that never got going.
[[noreturn]] void Die(const char* step, int error) {
    std::fprintf(stderr, "kvim3-hall verifier: cannot confine itself (%s): %s\n", step,
                 std::strerror(error));
    _exit(kConfineFailed);
}

void Limit(int resource, rlim_t soft, rlim_t hard, const char* name) {
    rlimit r{soft, hard};
    if (setrlimit(resource, &r) != 0) Die(name, errno);
}

// The user and group a root-started hall's children run as: they own nothing.
constexpr uid_t kNobody = 65534;

// Groups go first and the user last: once the user id is no longer root, the process may not
// change its groups. A process that did not start as root keeps its user and groups.
void DropRoot() {
    if (geteuid() != 0) return;
    if (setgroups(0, nullptr) != 0) Die("setgroups", errno);
    if (setgid(kNobody) != 0) Die("setgid", errno);
    if (setuid(kNobody) != 0) Die("setuid", errno);
    // Changing user makes /proc/self unreadable to the process itself; the input is opened
    // through /proc/self/fd.
    if (prctl(PR_SET_DUMPABLE, 1) != 0) Die("dumpable", errno);
}

// Allows by default and kills on the calls listed. The process id is written into the rules as a
// constant, so this must run in the process to be confined; its threads share that id.
void Filter(pid_t self) {
    scmp_filter_ctx ctx = seccomp_init(SCMP_ACT_ALLOW);
    if (!ctx) Die("seccomp_init", ENOMEM);
    // Collects the results of all the adds: it stays 0 only if every one succeeded, so a single
    // check below is enough.
    int rc = 0;
    const auto kill = SCMP_ACT_KILL_PROCESS;
    // No network, no other program, no other process, no change to the file system or to
    // who the process is.
    for (int call : {SCMP_SYS(socket),
                     SCMP_SYS(socketpair),
                     SCMP_SYS(connect),
                     SCMP_SYS(bind),
                     SCMP_SYS(listen),
                     SCMP_SYS(accept),
                     SCMP_SYS(accept4),
                     SCMP_SYS(execve),
                     SCMP_SYS(execveat),
                     SCMP_SYS(fork),
                     SCMP_SYS(vfork),
                     SCMP_SYS(ptrace),
                     SCMP_SYS(process_vm_readv),
                     SCMP_SYS(process_vm_writev),
                     SCMP_SYS(tkill),
                     SCMP_SYS(creat),
                     SCMP_SYS(mkdir),
                     SCMP_SYS(mkdirat),
                     SCMP_SYS(rmdir),
                     SCMP_SYS(unlink),
                     SCMP_SYS(unlinkat),
                     SCMP_SYS(rename),
                     SCMP_SYS(renameat),
                     SCMP_SYS(renameat2),
                     SCMP_SYS(link),
                     SCMP_SYS(linkat),
                     SCMP_SYS(symlink),
                     SCMP_SYS(symlinkat),
                     SCMP_SYS(chmod),
                     SCMP_SYS(fchmodat),
                     SCMP_SYS(chown),
                     SCMP_SYS(lchown),
                     SCMP_SYS(fchownat),
                     SCMP_SYS(truncate),
                     SCMP_SYS(mknod),
                     SCMP_SYS(mknodat),
                     SCMP_SYS(mount),
                     SCMP_SYS(umount2),
                     SCMP_SYS(pivot_root),
                     SCMP_SYS(chroot),
                     SCMP_SYS(setns),
                     SCMP_SYS(unshare),
                     SCMP_SYS(bpf),
                     SCMP_SYS(perf_event_open),
                     SCMP_SYS(keyctl),
                     SCMP_SYS(add_key),
                     SCMP_SYS(request_key),
                     SCMP_SYS(userfaultfd),
                     SCMP_SYS(io_uring_setup),
                     SCMP_SYS(open_by_handle_at),
                     SCMP_SYS(name_to_handle_at),
                     SCMP_SYS(setuid),
                     SCMP_SYS(setgid),
                     SCMP_SYS(setreuid),
                     SCMP_SYS(setregid),
                     SCMP_SYS(setresuid),
                     SCMP_SYS(setresgid),
                     SCMP_SYS(setgroups),
                     SCMP_SYS(kexec_load),
                     SCMP_SYS(init_module),
                     SCMP_SYS(finit_module),
                     SCMP_SYS(delete_module),
                     SCMP_SYS(reboot),
                     SCMP_SYS(swapon),
                     SCMP_SYS(swapoff),
                     SCMP_SYS(settimeofday),
                     SCMP_SYS(clock_settime),
                     SCMP_SYS(sethostname),
                     SCMP_SYS(setdomainname),
                     SCMP_SYS(acct),
                     SCMP_SYS(quotactl),
                     SCMP_SYS(fanotify_init),
                     SCMP_SYS(iopl),
                     SCMP_SYS(ioperm),
                     SCMP_SYS(personality)})
        rc |= seccomp_rule_add(ctx, kill, call, 0);
    // Files open for reading only: any of these flags kills.
    for (int flag : {O_WRONLY, O_RDWR, O_CREAT, O_TRUNC, O_APPEND}) {
        // Argument 1 of open holds the flags, counting from 0. The rule matches when every bit of
        // flag is set: O_WRONLY|O_CREAT meets the rules for both, while O_RDONLY is 0 and meets
        // none.
        rc |= seccomp_rule_add(ctx, kill, SCMP_SYS(open), 1,
                               SCMP_A1(SCMP_CMP_MASKED_EQ, scmp_datum_t(flag), scmp_datum_t(flag)));
        // openat has the directory descriptor first, so its flags are argument 2.
        rc |= seccomp_rule_add(ctx, kill, SCMP_SYS(openat), 1,
                               SCMP_A2(SCMP_CMP_MASKED_EQ, scmp_datum_t(flag), scmp_datum_t(flag)));
    }
    // openat2 and clone3 pass their flags in memory the filter cannot read: they answer
    // "not implemented", and the C library falls back to openat and clone.
    rc |= seccomp_rule_add(ctx, SCMP_ACT_ERRNO(ENOSYS), SCMP_SYS(openat2), 0);
    rc |= seccomp_rule_add(ctx, SCMP_ACT_ERRNO(ENOSYS), SCMP_SYS(clone3), 0);
    // Threads, but no new process.
    rc |= seccomp_rule_add(ctx, kill, SCMP_SYS(clone), 1,
                           SCMP_A0(SCMP_CMP_MASKED_EQ, scmp_datum_t(CLONE_THREAD), 0));
    // Signals to itself only (abort() signals its own thread).
    rc |= seccomp_rule_add(ctx, kill, SCMP_SYS(kill), 1, SCMP_A0(SCMP_CMP_NE, scmp_datum_t(self)));
    // The first argument is the thread group, which equals the process id. tkill names a thread
    // alone, with no group to compare, and is therefore in the list above.
    rc |=
        seccomp_rule_add(ctx, kill, SCMP_SYS(tgkill), 1, SCMP_A0(SCMP_CMP_NE, scmp_datum_t(self)));
    // Checked before loading, so a filter lacking a rule is never put in force.
    if (rc != 0) Die("seccomp rules", -rc);
    rc = seccomp_load(ctx);
    // Frees only the library's description; the loaded filter stays in the kernel until the
    // process ends.
    seccomp_release(ctx);
    if (rc != 0) Die("seccomp_load", -rc);
}

}  // namespace

void Confine(pid_t hall, const SandboxBounds& bounds) {
    if (syscall(SYS_close_range, 4U, ~0U, 0U) != 0) Die("close_range", errno);
    if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0) Die("parent death signal", errno);
    // Asked after the request above, not before: a parent that died earlier sends no signal, but
    // the process then has a different parent.
    if (getppid() != hall) _exit(kConfineFailed);
    // CPU: past the soft bound SIGXCPU, a second later SIGKILL.
    Limit(RLIMIT_CPU, rlim_t(bounds.cpu_seconds), rlim_t(bounds.cpu_seconds) + 1, "cpu");
    if (!kWatchResidentMemory) Limit(RLIMIT_AS, bounds.memory_bytes, bounds.memory_bytes, "as");
    // Zero stops regular files from growing; pipes are not counted, so the result can still be
    // sent.
    Limit(RLIMIT_FSIZE, 0, 0, "fsize");
    Limit(RLIMIT_NOFILE, kVerifierOpenFiles, kVerifierOpenFiles, "nofile");
    // The SIGSYS of a filter kill would otherwise be able to leave a core file.
    Limit(RLIMIT_CORE, 0, 0, "core");
    Limit(RLIMIT_MEMLOCK, 0, 0, "memlock");
    // After the limits, since only root may raise a hard limit above the inherited one, and before
    // the filter, which kills setgroups, setgid and setuid.
    DropRoot();
    // Without this the kernel lets only a privileged process load a filter, and DropRoot has just
    // given that privilege up.
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) Die("no new privileges", errno);
    Filter(getpid());
}

}  // namespace hall
