// Opening a file that must be a regular one, without blocking on a FIFO.
#pragma once

#include <string>

namespace paramtrans {

// open(path, flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode); then a file that is
// not regular is closed (errno EINVAL) and O_NONBLOCK is cleared. -1 on failure,
// errno set.
int openRegular(const std::string& path, int flags, int mode = 0);

}  // namespace paramtrans
