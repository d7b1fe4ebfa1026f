// Faults injected into the whole call: settings files that pass the status
// test but cannot be read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "paramtrans/paramtrans.h"
#include "reliability_support.h"

using namespace reliability;
using testsupport::logLines;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

class Faults : public testsupport::InTempDir {
protected:
    void SetUp() override { writeFile("user.json", kUser); }
};

// Both settings names are folders: the status test passes, the read fails,
// and the call goes on with the defaults. Saving over a folder fails and
// leaves it in place.
TEST_F(Faults, SettingsPathsThatPassTheStatusTestButCannotBeRead) {
    testsupport::makeDir(onlineIn("load"));
    testsupport::makeDir(learnIn("load"));
    testsupport::makeDir("save");

    ASSERT_TRUE(transParamsToSettings("user.json", "load", "save"));
    const auto lines = logLines();
    ASSERT_GE(lines.size(), 10u);
    const std::vector<std::string> firstLines(lines.begin(), lines.begin() + 10);
    EXPECT_EQ(firstLines, (std::vector<std::string>{
                              "[transParamsToSettings] Start transform",
                              "[loadWithLastWriteTimeChecking] start load load\\\\PCBOnlineSettings.json",
                              "[loadJsonFile] load load\\\\PCBOnlineSettings.json failed!",
                              "[loadWithLastWriteTimeChecking] load failed",
                              "[transParamsToSettings] From load load inspect settings json failed.",
                              "[loadWithLastWriteTimeChecking] start load load\\\\PCBLearnSettings.json",
                              "[loadJsonFile] load load\\\\PCBLearnSettings.json failed!",
                              "[loadWithLastWriteTimeChecking] load failed",
                              "[transParamsToSettings] From load load learn settings json failed.",
                              "[transParamsToSettings] Load json file user.json success.",
                          }));
    Json online = copperWithoutEntries(defaultOnline());
    online["Summerize"]["distance"] = 250 / 1000.0;
    EXPECT_EQ(readFile(onlineIn("save")), savedText(online));
    EXPECT_EQ(readFile(learnIn("save")), "null\n");

    EXPECT_FALSE(transParamsToSettings("user.json", "load", "load"));
    EXPECT_EQ(folderEntries(onlineIn("load")), std::vector<std::string>{});
    EXPECT_EQ(folderEntries(learnIn("load")), std::vector<std::string>{});
    EXPECT_EQ(folderEntries("load"), (std::vector<std::string>{"PCBLearnSettings.json", "PCBOnlineSettings.json"}));
}

}  // namespace
