// Several processes run the whole call into one save folder at once while
// another keeps reading both settings files. Nothing in the library
// coordinates them; the saves replace each file whole, so a reader only ever
// sees the complete output of one call.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "paramtrans/paramtrans.h"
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

int readUntilStopped(const std::vector<std::string>& online, const std::vector<std::string>& learn) {
    do {
        for (const auto& [path, outputs] :
             {std::make_pair(onlineIn("save"), &online), std::make_pair(learnIn("save"), &learn)}) {
            if (!testsupport::fileExists(path)) return kReadMissing;
            const std::string text = readFile(path);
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
    if (reader == 0) ::_exit(readUntilStopped(online, learn));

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

}  // namespace
