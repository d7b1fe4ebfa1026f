// The log lines of one call, told apart from every other writer's: the tool
// holds a lock for the time of its call (log_handle.h says on what), so that
// its runs in one folder take turns, and finds the log the same file and only
// grown after the call.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "log_handle.h"

namespace paramtrans_tool {

struct CallLines {
    enum class Found {
        Lines,       // `lines`: what this call appended
        NoLog,       // no log could be written; `why`
        CannotTell,  // which lines are this call's cannot be told; `why`
    };
    Found found = Found::NoLog;
    std::string why;
    std::string lines;
};

class CallLog {
public:
    explicit CallLog(std::string path) : path_(std::move(path)) {}

    // Before the call: opens the log (making it where the library would),
    // waits for its lock and notes which file it is and how long.
    void begin();
    // After the call, the lock still held.
    CallLines end();

private:
    std::string path_;
    LogHandle handle_;
    bool opened_ = false;
    bool locked_ = false;
    std::string why_;
    FileIdentity identity_;
    std::uint64_t sizeBefore_ = 0;
    std::string tailBefore_;  // the last bytes before the call, which stay as they were
};

}  // namespace paramtrans_tool
