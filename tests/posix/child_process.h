// Child processes for the tests that need a process of their own (a file-size
// limit, a racing writer). POSIX only.
#pragma once

#include <functional>

#include <sys/wait.h>
#include <unistd.h>

namespace reliability {

// The exit status of a child; a child killed by a signal gives 128 + the
// signal number.
inline int waitFor(pid_t child) {
    int status = 0;
    if (::waitpid(child, &status, 0) != child) return -1;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

// Runs body in a child process and gives its exit status.
inline int inChild(const std::function<int()>& body) {
    const pid_t child = ::fork();
    if (child < 0) return -1;
    if (child == 0) {
        int code = 99;
        try {
            code = body();
        } catch (...) {
            code = 98;
        }
        ::_exit(code);
    }
    return waitFor(child);
}


}  // namespace reliability
