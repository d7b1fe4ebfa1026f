// What one call added to the station's log, told on standard error: the lines
// that report a failure or a warning, without their time stamps.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace paramtrans_tool {

// The log's size now; 0 when it is not there (yet).
std::uintmax_t logSize(const std::string& log);

// The failure and warning messages among the log lines in `appended`, in order
// (a message may span lines). One of the reload guard names the file it was loading.
std::vector<std::string> problemLines(const std::string& appended);

// Prints, each prefixed "paramtrans: ", what the call added to `log` after it
// held `sizeBefore` bytes and reported as a failure or a warning; or, when the
// call added nothing, that no log could be written. False in that case.
bool reportLog(const std::string& log, std::uintmax_t sizeBefore, std::ostream& err);

}  // namespace paramtrans_tool
