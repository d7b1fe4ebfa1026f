// The log stand-in's file: opened for appending, its folders made when missing.
#pragma once

#include <string>

namespace paramtrans {

// The name made absolute against the current folder, which the caller may
// change between lines.
std::string absoluteLogName(const std::string& name);

// Opens the log for appending, making its folders only when the log is not
// there yet; -1 when it cannot be opened.
int openLogForAppend(const std::string& absoluteName);

// One write per line: whole lines appended by several processes never interleave.
bool appendLogLine(int fd, const std::string& line);

void closeLogFile(int fd);

}  // namespace paramtrans
