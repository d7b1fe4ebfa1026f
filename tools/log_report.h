// What one call wrote to the station's log, as the tool tells it on standard
// error: the lines that report a failure or a warning, without their time
// stamps, and the documents saved from the built-in defaults.
#pragma once

#include <string>
#include <vector>

namespace paramtrans_tool {

struct CallReport {
    // The failure and warning messages, in order (a message may span lines).
    // One of the reload guard names the file it was loading.
    std::vector<std::string> problems;
    // The settings documents ("PCBOnlineSettings.json", "PCBLearnSettings.json")
    // that could not be loaded at all and were saved all the same: from the
    // built-in defaults and the user parameters.
    std::vector<std::string> savedFromDefaults;
    // Whether the lines are those of exactly one call: they begin with its
    // first line and hold no other call's first line.
    bool oneCall = false;
};

// `lines`: the log lines the call appended, time stamps and all.
CallReport readCallLines(const std::string& lines);

}  // namespace paramtrans_tool
