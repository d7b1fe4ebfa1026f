// Opening a file that must be a regular one, without blocking on a FIFO, and
// taking turns with other readers and writers of it.
#pragma once

#include <string>

namespace paramtrans {

// open(path, flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode); then a file that is
// not regular is closed (errno EINVAL) and O_NONBLOCK is cleared. -1 on failure,
// errno set.
int openRegular(const std::string& path, int flags, int mode = 0);

// flock(fd, operation), waiting its turn (LOCK_SH or LOCK_EX) and retried when
// a signal interrupts it. The lock is advisory: where the file system has no
// such locks the file is read or written without one.
void lockOpenFile(int fd, int operation);

}  // namespace paramtrans
