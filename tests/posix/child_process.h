// Child processes for the tests that need a process of their own (a file-size
// limit, a racing writer). POSIX only.
#pragma once

#include <functional>

#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace reliability {

// The exit status of a child from waitpid's status; a child killed by a
// signal gives 128 + the signal number.
inline int exitCode(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

inline int waitFor(pid_t child) {
    int status = 0;
    if (::waitpid(child, &status, 0) != child) return -1;
    return exitCode(status);
}

// A child process that runs body and exits with its result; -1 when none started.
inline pid_t startChild(const std::function<int()>& body) {
    const pid_t child = ::fork();
    if (child == 0) {
        int code = 99;
        try {
            code = body();
        } catch (...) {
            code = 98;
        }
        ::_exit(code);
    }
    return child;
}

// Runs body in a child process and gives its exit status.
inline int inChild(const std::function<int()>& body) {
    const pid_t child = startChild(body);
    return child < 0 ? -1 : waitFor(child);
}

// inChild, but a child still running after `seconds` is killed: -2.
inline int inChildWithin(int seconds, const std::function<int()>& body) {
    const pid_t child = startChild(body);
    if (child < 0) return -1;
    for (int waited = 0; waited < seconds * 100; ++waited) {
        int status = 0;
        if (::waitpid(child, &status, WNOHANG) == child) return exitCode(status);
        ::usleep(10000);
    }
    ::kill(child, SIGKILL);
    waitFor(child);
    return -2;
}

// The user a child drops to where a test needs permissions to count (the
// suite may run as root): "nobody".
constexpr uid_t kNobody = 65534;

// Runs body in a child as kNobody; 97 when the child cannot drop to it.
inline int inChildAsNobody(const std::function<int()>& body) {
    return inChild([&body] {
        if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) return 97;
        return body();
    });
}

// Permissions count for the caller: root becomes kNobody, anyone else stays
// who they are. False when root cannot drop to kNobody.
inline bool withoutRootPowers() {
    if (::geteuid() != 0) return true;
    return ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0;
}

// Runs body in a child whose permissions count (withoutRootPowers); 97 when
// the child cannot drop its powers.
inline int inChildWithoutRootPowers(const std::function<int()>& body) {
    return inChild([&body] { return withoutRootPowers() ? body() : 97; });
}

// Runs body in a child with mounts of its own, which end with it; 97 where
// the child may not have them (not root, or no mount namespaces).
inline int inChildWithOwnMounts(const std::function<int()>& body) {
    return inChild([&body] {
        if (::unshare(CLONE_NEWNS) != 0) return 97;
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return 97;
        return body();
    });
}

}  // namespace reliability
