/*
 * Runs a print callback with SIGPIPE held back in this thread, then restores the mask.
 */
#include "platform/console.h"

#include <csignal>
#include <ctime>

#include <pthread.h>

namespace paramtrans {

void printWithoutBrokenPipeSignal(const std::function<void()>& write) {
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    sigset_t old;
    // Without the block there is nothing to undo, so the print simply runs unprotected.
    if (::pthread_sigmask(SIG_BLOCK, &pipe, &old) != 0) {
        write();
        return;
    }
    sigset_t pending;
    sigemptyset(&pending);
    const bool pendingBefore = ::sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE);
    try {
        write();
    } catch (...) {
        ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
        // The caller's mask is back before the exception leaves.
        throw;
    }
    // Ours to discard only when it was not pending already.
    if (!pendingBefore && ::sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE)) {
        // A zero timeout makes the wait a poll, so it cannot hang.
        const timespec now{0, 0};
        ::sigtimedwait(&pipe, nullptr, &now);
    }
    ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

}  // namespace paramtrans
