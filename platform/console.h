// Standard output of a host that may have closed it.
#pragma once

#include <functional>

namespace paramtrans {

// Runs `write`, which prints to standard output, so that a print into a pipe
// whose reader has gone fails quietly instead of ending the process. POSIX:
// SIGPIPE blocked in the calling thread around `write`, a SIGPIPE it raised
// discarded (one already pending before is left alone), the mask restored.
// Windows has no such signal: `write` is simply run.
void printWithoutBrokenPipeSignal(const std::function<void()>& write);

}  // namespace paramtrans
