// Several processes run the whole call into one save folder at once while
// another keeps reading both settings files. The saves replace each file
// whole, so a reader only ever sees the complete output of one call. Where
// the folder refuses new files the saves write in place, taking turns under
// an exclusive lock while the library's own reads hold a shared one.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "paramtrans/paramtrans.h"
#include "platform/file_read.h"
#include "posix/child_process.h"
#include "reliability_support.h"

using namespace reliability;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

constexpr int kWriters = 4;
constexpr int kCallsEach = 50;

// Reader exit codes.
constexpr int kReadWhole = 0;
constexpr int kReadTorn = 1;     // text that is no JSON document
constexpr int kReadForeign = 2;  // a document no call wrote
constexpr int kReadMissing = 3;  // a file gone

// Writer k's user file sets two values the others do not share.
std::string userFile(int k) {
    return R"({"Version": "Copper", "General": {"MergeDistance": {"Value": )" + std::to_string(100 * (k + 1)) +
           R"(}, "ContourizeMiddleThreshold": {"Value": )" + std::to_string(k) + ".5}}}";
}

// What writer k's call saves: millimetres in double precision, the threshold
// through float (k + 0.5 is exact either way).
std::string expectedOnline(int k) {
    Json js = copperWithoutEntries(fullOnline());
    js["Summerize"]["distance"] = 100.0 * (k + 1) / 1000.0;
    js["Binarization"]["relativeLowThresh"] = k + 0.5;
    return savedText(js);
}

std::string expectedLearn(int k) {
    Json js = fullLearn();
    js["Binarization"]["relativeLowThresh"] = k + 0.5;
    return savedText(js);
}

bool oneOf(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

using ReadFunction = std::string (*)(const std::string& path);

int readUntilStopped(const std::string& folder, const std::vector<std::string>& online,
                     const std::vector<std::string>& learn, ReadFunction read) {
    do {
        for (const auto& [path, outputs] :
             {std::make_pair(onlineIn(folder), &online), std::make_pair(learnIn(folder), &learn)}) {
            if (!testsupport::fileExists(path)) return kReadMissing;
            const std::string text = read(path);
            if (!Json::accept(text)) return kReadTorn;
            if (!oneOf(*outputs, text)) return kReadForeign;
        }
    } while (!testsupport::fileExists("stop"));
    return kReadWhole;
}

class ConcurrentSaves : public testsupport::InTempDir {};

TEST_F(ConcurrentSaves, EveryReadIsTheWholeOutputOfOneCall) {
    makeSettingsFolder("load", fixture("settings/full_online.json"), fixture("settings/full_learn.json"));
    testsupport::makeDir("save");
    std::vector<std::string> online, learn;
    for (int k = 0; k < kWriters; ++k) {
        writeFile("user" + std::to_string(k) + ".json", userFile(k));
        online.push_back(expectedOnline(k));
        learn.push_back(expectedLearn(k));
    }

    // The folder starts with the output of writer 0, run alone.
    ASSERT_TRUE(transParamsToSettings("user0.json", "load", "save"));
    ASSERT_EQ(readFile(onlineIn("save")), online[0]);
    ASSERT_EQ(readFile(learnIn("save")), learn[0]);

    const pid_t reader = ::fork();
    ASSERT_GE(reader, 0);
    if (reader == 0) ::_exit(readUntilStopped("save", online, learn, testsupport::readFile));

    std::vector<pid_t> writers;
    for (int k = 0; k < kWriters; ++k) {
        const pid_t writer = ::fork();
        ASSERT_GE(writer, 0);
        if (writer == 0) {
            const std::string user = "user" + std::to_string(k) + ".json";
            for (int i = 0; i < kCallsEach; ++i) {
                if (!transParamsToSettings(user.c_str(), "load", "save")) ::_exit(1);
            }
            ::_exit(0);
        }
        writers.push_back(writer);
    }
    for (const pid_t writer : writers) EXPECT_EQ(waitFor(writer), 0) << "every call saves both files";
    writeFile("stop", "");
    EXPECT_EQ(waitFor(reader), kReadWhole);

    EXPECT_TRUE(oneOf(online, readFile(onlineIn("save"))));
    EXPECT_TRUE(oneOf(learn, readFile(learnIn("save"))));
    // No temporary file is left behind.
    EXPECT_EQ(folderEntries("save"), (std::vector<std::string>{"PCBLearnSettings.json", "PCBOnlineSettings.json"}));
}

// The library's own read of a settings file, which waits for a writer in place.
std::string readUnderLock(const std::string& path) {
    std::string text;
    return paramtrans::readRegularFile(path, paramtrans::kMaxJsonFileBytes, text) == paramtrans::ReadResult::Read
               ? text
               : std::string();
}

constexpr int kInPlaceCallsEach = 30;

// The station loads from and saves to one folder that refuses new files: each
// call reads what another wrote in place. No read is ever half a file, so no
// load fails and puts the defaults over the station's settings.
TEST_F(ConcurrentSaves, InPlaceWritersTakeTurnsWithTheirReaders) {
    ASSERT_EQ(::chmod(".", 0755), 0);
    testsupport::makeDir("DebugMessage");
    ASSERT_EQ(::chmod("DebugMessage", 0777), 0);
    writeFile("DebugMessage/Velmora.log", "");
    ASSERT_EQ(::chmod("DebugMessage/Velmora.log", 0666), 0);
    makeSettingsFolder("settings", fixture("settings/full_online.json"), fixture("settings/full_learn.json"));
    std::vector<std::string> online = {readFile(onlineIn("settings"))};
    std::vector<std::string> learn = {readFile(learnIn("settings"))};
    for (const std::string& file : {onlineIn("settings"), learnIn("settings")}) {
        ASSERT_EQ(::chmod(file.c_str(), 0666), 0);
    }
    ASSERT_EQ(::chmod("settings", 0555), 0);
    for (int k = 0; k < kWriters; ++k) {
        writeFile("user" + std::to_string(k) + ".json", userFile(k));
        online.push_back(expectedOnline(k));
        learn.push_back(expectedLearn(k));
    }

    const pid_t reader = startChild(
        [&] { return withoutRootPowers() ? readUntilStopped("settings", online, learn, readUnderLock) : 97; });
    ASSERT_GE(reader, 0);
    std::vector<pid_t> writers;
    for (int k = 0; k < kWriters; ++k) {
        writers.push_back(startChild([k] {
            if (!withoutRootPowers()) return 97;
            const std::string user = "user" + std::to_string(k) + ".json";
            for (int i = 0; i < kInPlaceCallsEach; ++i) {
                if (!transParamsToSettings(user.c_str(), "settings", "settings")) return 1;
            }
            return 0;
        }));
        ASSERT_GE(writers.back(), 0);
    }
    for (const pid_t writer : writers) EXPECT_EQ(waitFor(writer), 0) << "every call saves both files";
    writeFile("stop", "");
    EXPECT_EQ(waitFor(reader), kReadWhole);
    ASSERT_EQ(::chmod("settings", 0755), 0);

    const auto lines = testsupport::logLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "[loadWithLastWriteTimeChecking] load failed"), 0);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "[loadWithLastWriteTimeChecking] load success"),
              2 * kWriters * kInPlaceCallsEach);
    EXPECT_TRUE(oneOf(online, readFile(onlineIn("settings"))));
    EXPECT_TRUE(oneOf(learn, readFile(learnIn("settings"))));
    EXPECT_EQ(folderEntries("settings"), (std::vector<std::string>{"PCBLearnSettings.json", "PCBOnlineSettings.json"}));
}

}  // namespace
