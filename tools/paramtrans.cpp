// paramtrans USERFILE LOADDIR SAVEDIR: converts a user parameter file into the
// station's two settings documents with the library's one call.
#include <paramtrans/paramtrans.h>

#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "call_log.h"
#include "log_report.h"
#include "standard_streams.h"

namespace {

// Printed on standard output for --help and on standard error after a usage error. The exit
// statuses it lists are the values main returns, so the two must change together.
const char* const kUsage =
    "Usage: paramtrans USERFILE LOADDIR SAVEDIR\n"
    "       paramtrans --help | --version\n"
    "\n"
    "Applies the user parameter file USERFILE (layout \"Copper\" or \"Paper\") to the\n"
    "settings documents PCBOnlineSettings.json and PCBLearnSettings.json loaded from\n"
    "the folder LOADDIR, and saves both into the folder SAVEDIR (which may be LOADDIR).\n"
    "A settings file missing from LOADDIR is replaced by the built-in defaults.\n"
    "Every step is logged to DebugMessage/Velmora.log under the current folder; the\n"
    "failures and warnings of the call, and each document saved from the built-in\n"
    "defaults, are also printed on standard error.\n"
    "\n"
    "Exit status: 0 both documents saved, 1 the transform failed, 2 usage error.\n"
    "Use -- before a path that begins with a dash.\n";

// Where the library logs: under the current folder.
const char* const kLog = "DebugMessage/Velmora.log";

// Gives the log's full name, such as /work/DebugMessage/Velmora.log for a run in /work, so that a
// message naming it can be followed from another folder. If getcwd fails, for one because the name
// does not fit the buffer, the relative name is returned and the system resolves it against the
// current folder.
std::string logPath() {
    std::string folder;
    char buf[4096];
    if (::getcwd(buf, sizeof buf) != nullptr) folder = std::string(buf) + "/";
    return folder + kLog;
}

// Each line of a message on its own line of standard error.
void printLines(const std::string& message) {
    // getline drops the line ends, so a message that ends in one gives no extra empty line, and an
    // empty message prints nothing.
    std::istringstream lines(message);
    for (std::string line; std::getline(lines, line);) std::cerr << "paramtrans: " << line << "\n";
}

int usageError(const std::string& message) {
    std::cerr << "paramtrans: " << message << "\n" << kUsage;
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    // Has to come before the first print and the first file opened.
    paramtrans_tool::prepareStandardStreams();
    std::vector<const char*> paths;
    bool optionsEnd = false;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        // A lone dash and an empty argument count as paths. After -- even a word like --help is
        // one.
        if (!optionsEnd && arg[0] == '-' && arg[1] != '\0') {
            if (std::strcmp(arg, "--") == 0) {
                optionsEnd = true;
            } else if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) {
                std::cout << kUsage;
                // Leaves at once: later arguments are not looked at and the number of paths does
                // not matter.
                return 0;
            } else if (std::strcmp(arg, "--version") == 0) {
                std::cout << "paramtrans " << PARAMTRANS_VERSION << "\n";
                return 0;
            } else {
                return usageError(std::string("unknown option ") + arg);
            }
            continue;
        }
        paths.push_back(arg);
    }
    if (paths.size() != 3) return usageError("expected USERFILE LOADDIR SAVEDIR");

    // Other runs of the tool in this folder wait until this one has told its lines.
    const std::string log = logPath();
    paramtrans_tool::CallLog callLog(log);
    // begin and end must enclose the library call and nothing else that logs, since the lines
    // between them are told as this call's.
    callLog.begin();
    const bool saved = transParamsToSettings(paths[0], paths[1], paths[2]);
    const paramtrans_tool::CallLines lines = callLog.end();

    // Stays empty unless the call's lines were found, so the loop over savedFromDefaults below
    // then prints nothing.
    paramtrans_tool::CallReport report;
    switch (lines.found) {
        case paramtrans_tool::CallLines::Found::Lines:
            report = paramtrans_tool::readCallLines(lines.lines);
            for (const std::string& message : report.problems) printLines(message);
            break;
        case paramtrans_tool::CallLines::Found::NoLog:
            std::cerr << "paramtrans: no log could be written to " << log << ": " << lines.why << "\n";
            break;
        case paramtrans_tool::CallLines::Found::CannotTell:
            std::cerr << "paramtrans: cannot tell this call's lines in " << log << ": " << lines.why << "\n";
            break;
    }
    if (!saved) {
        std::cerr << "paramtrans: transform of " << paths[0] << " failed";
        if (lines.found != paramtrans_tool::CallLines::Found::NoLog) std::cerr << "; see " << log;
        std::cerr << "\n";
    }
    // Runs before the failure return: one document may have been saved from the defaults although
    // the call as a whole failed.
    for (const std::string& document : report.savedFromDefaults) {
        std::cerr << "paramtrans: " << document << " was saved from built-in defaults: it could not be loaded from "
                  << paths[1] << "\n";
    }
    if (!saved) return 1;
    // Its standard output may be gone: the call's result is the saves'.
    std::cout << "Saved PCBOnlineSettings.json and PCBLearnSettings.json to " << paths[2] << "\n";
    return 0;
}
