#include "log_report.h"

#include <cstddef>
#include <sstream>

#include "common/log_messages.h"

namespace paramtrans_tool {
namespace {

// What a log line means to the report.
enum class Meaning {
    Progress,          // nothing to tell
    Problem,           // a failure or a warning
    GuardStart,        // the reload guard starts on a file: "start load " + path
    NothingRead,       // a problem after which the guard's document holds nothing of its file
    CallStart,         // the first line of a call
    InspectNotLoaded,  // a problem: the inspect settings were not (wholly) loaded
    LearnNotLoaded,
    InspectSaved,
    LearnSaved,
};

struct Text {
    const char* function;  // the log line's function; nullptr for any
    const char* begin;     // the message begins with this ...
    const char* end;       // ... and ends with this; both "" for any message of the function
    bool whole;            // the message is `begin` itself
    Meaning meaning;
};

namespace text = paramtrans::log_text;
const char* const kGuard = text::kGuardFunction;
const char* const kEntry = text::kEntryFunction;

// The library's messages this report knows, in one place; the first row that
// fits a line gives its meaning, and a line no row fits is not told. The guard
// logs the text of an exception in its load: a parse error (or a number the
// parser cannot hold) or a failed status query means nothing of the file was
// read; a value the reader refuses leaves what was read before it.
const Text kTexts[] = {
    {kGuard, text::kGuardStart, "", false, Meaning::GuardStart},
    {kGuard, text::kGuardSuccess, "", true, Meaning::Progress},
    {kGuard, text::kGuardSkipped, "", true, Meaning::Progress},
    {kGuard, text::kGuardMissing, "", true, Meaning::NothingRead},
    {kGuard, "[json.exception.parse_error.", "", false, Meaning::NothingRead},
    {kGuard, "[json.exception.out_of_range.406]", "", false, Meaning::NothingRead},
    {kGuard, "boost::filesystem::", "", false, Meaning::NothingRead},
    {kGuard, "", "", false, Meaning::Problem},
    // "file ... is too large: ..." and "load ... failed!": the file was not read.
    {text::kLoadFunction, "", "", false, Meaning::NothingRead},
    {text::kSaveFunction, "", "", false, Meaning::Problem},
    {kEntry, text::kStart, "", true, Meaning::CallStart},
    {kEntry, text::kFrom, text::kInspectNotLoaded, false, Meaning::InspectNotLoaded},
    {kEntry, text::kFrom, text::kLearnNotLoaded, false, Meaning::LearnNotLoaded},
    {kEntry, text::kSaveInspect, text::kSuccess, false, Meaning::InspectSaved},
    {kEntry, text::kSaveLearn, text::kSuccess, false, Meaning::LearnSaved},
    {kEntry, text::kUserFilePrefix, text::kUserFileNotLoaded, false, Meaning::Problem},
    {kEntry, text::kTransformFailed, "", false, Meaning::Problem},
    {text::kImportFunction, text::kVersionInvalid, "", true, Meaning::Problem},
    {nullptr, "", text::kFileFailed, false, Meaning::Problem},
    {nullptr, "", text::kFailed, false, Meaning::Problem},
    {nullptr, text::kWarning, "", false, Meaning::Problem},
};

const char* const kInspectDocument = "PCBOnlineSettings.json";
const char* const kLearnDocument = "PCBLearnSettings.json";

bool fits(const Text& text, const std::string& function, const std::string& message) {
    if (text.function != nullptr && function != text.function) return false;
    const std::string begin = text.begin;
    const std::string end = text.end;
    if (text.whole) return message == begin;
    return message.size() >= begin.size() + end.size() && message.compare(0, begin.size(), begin) == 0 &&
           message.compare(message.size() - end.size(), end.size(), end) == 0;
}

Meaning meaningOf(const std::string& function, const std::string& message) {
    for (const Text& text : kTexts) {
        if (fits(text, function, message)) return text.meaning;
    }
    return Meaning::Progress;
}

struct LogLine {
    std::string function;
    std::string message;
};

// "YYYY-MM-DD HH:MM:SS.mmm [function] message"; false for any other line.
bool parseLine(const std::string& line, LogLine& out) {
    const std::size_t open = line.find(" [");
    if (open == std::string::npos || open == 0) return false;
    if (line.find_first_not_of("0123456789-: .") < open) return false;
    const std::size_t close = line.find("] ", open + 2);
    if (close == std::string::npos) return false;
    out.function = line.substr(open + 2, close - open - 2);
    out.message = line.substr(close + 2);
    return true;
}

}  // namespace

CallReport readCallLines(const std::string& lines) {
    // A line without a time stamp is the rest of a message that held a line break.
    std::vector<LogLine> entries;
    bool strayFirst = false;
    std::istringstream in(lines);
    for (std::string line; std::getline(in, line);) {
        LogLine entry;
        if (parseLine(line, entry)) {
            entries.push_back(entry);
        } else if (!entries.empty()) {
            entries.back().message += "\n" + line;
        } else {
            strayFirst = true;
        }
    }

    CallReport report;
    int calls = 0;
    bool callFirst = false;
    std::string guardFile;
    bool nothingRead = false;      // of the guard's present document
    bool inspectDefaults = false;  // the document could not be loaded at all
    bool learnDefaults = false;
    // A message of the guard names the file it was loading.
    const auto tell = [&](const LogLine& entry) {
        const bool named = entry.function == kGuard && !guardFile.empty();
        report.problems.push_back(named ? guardFile + ": " + entry.message : entry.message);
    };
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const LogLine& entry = entries[i];
        switch (meaningOf(entry.function, entry.message)) {
            case Meaning::Progress:
                break;
            case Meaning::GuardStart:
                guardFile = entry.message.substr(std::string(text::kGuardStart).size());
                nothingRead = false;
                break;
            case Meaning::CallStart:
                ++calls;
                callFirst = callFirst || i == 0;
                break;
            case Meaning::Problem:
                tell(entry);
                break;
            case Meaning::NothingRead:
                nothingRead = true;
                tell(entry);
                break;
            case Meaning::InspectNotLoaded:
                inspectDefaults = nothingRead;
                tell(entry);
                break;
            case Meaning::LearnNotLoaded:
                learnDefaults = nothingRead;
                tell(entry);
                break;
            case Meaning::InspectSaved:
                if (inspectDefaults) report.savedFromDefaults.push_back(kInspectDocument);
                break;
            case Meaning::LearnSaved:
                if (learnDefaults) report.savedFromDefaults.push_back(kLearnDocument);
                break;
        }
    }
    report.oneCall = !strayFirst && callFirst && calls == 1;
    return report;
}

}  // namespace paramtrans_tool
