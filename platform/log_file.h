// The log stand-in's file: opened for appending, its folders made when missing.
#pragma once

#include <string>

namespace paramtrans {

// The name made absolute against the current folder, which the caller may
// change between lines.
std::string absoluteLogName(const std::string& name);

// Opens the log for appending, making its folders only when the log is not
// there yet; -1 when it cannot be opened. Only a regular file is a log: the
// open never blocks (POSIX: O_NONBLOCK, then fstat and S_ISREG, then
// O_NONBLOCK cleared; Windows: GetFileType == FILE_TYPE_DISK), and anything
// else in its place gives -1. The handle is not inherited by child processes.
// Folders and file are created with the ordinary modes (0777 / 0666 under the
// process's mask), never by changing the mask.
int openLogForAppend(const std::string& absoluteName);

// One write per line: whole lines appended by several processes never interleave.
bool appendLogLine(int fd, const std::string& line);

// Makes the lines appended so far durable (POSIX fdatasync, Windows
// FlushFileBuffers); false when that fails.
bool syncLogFile(int fd);

void closeLogFile(int fd);

}  // namespace paramtrans
