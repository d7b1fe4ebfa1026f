// Replays the inputs the fuzz targets start from (fuzz/seeds) and every input
// one of them once failed on (tests/regressions) under the targets' own
// checks: the call returns, and what it saved loads back in full. A file
// whose name holds "online" or "learn" is that settings document; any other
// is a user parameter file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "paramtrans/paramtrans.h"
#include "reliability_support.h"
#include "settings/inspect_settings.h"
#include "settings/learn_settings.h"

using namespace reliability;
using paramtrans::InspectSettings;
using paramtrans::LearnSettings;

namespace {

std::vector<std::string> inputsIn(const std::string& dir) {
    std::vector<std::string> paths;
    for (const std::string& name : folderEntries(dir)) {
        if (name != "README.md") paths.push_back(dir + "/" + name);  // says what the folder holds
    }
    return paths;
}

// Whatever was saved loads back without a failure.
void checkSavedFolder() {
    if (testsupport::fileExists(onlineIn("save"))) {
        InspectSettings again;
        EXPECT_TRUE(again.load("save"));
    }
    if (testsupport::fileExists(learnIn("save"))) {
        LearnSettings again;
        EXPECT_TRUE(again.load("save"));
    }
}

void replay(const std::string& path) {
    SCOPED_TRACE(path);
    testsupport::TempDir dir;
    testsupport::makeDir("save");
    const std::string name = path.substr(path.rfind('/') + 1);
    const std::string bytes = testsupport::readBytes(path);
    if (name.find("online") != std::string::npos || name.find("learn") != std::string::npos) {
        const bool online = name.find("online") != std::string::npos;
        makeSettingsFolder("input", online ? bytes : "", online ? "" : bytes);
        if (online) {
            InspectSettings settings;
            settings.load("input");
            ASSERT_TRUE(settings.save("save"));
        } else {
            LearnSettings settings;
            settings.load("input");
            ASSERT_TRUE(settings.save("save"));
        }
    } else {
        // The load folder holds the built-in defaults, saved.
        testsupport::makeDir("load");
        ASSERT_TRUE(InspectSettings().save("load"));
        ASSERT_TRUE(LearnSettings().save("load"));
        testsupport::writeFile("user.json", bytes);
        if (transParamsToSettings("user.json", "load", "save")) {
            EXPECT_TRUE(testsupport::fileExists(onlineIn("save")));
            EXPECT_TRUE(testsupport::fileExists(learnIn("save")));
        }
    }
    checkSavedFolder();
}

TEST(FuzzInputs, SeedsAndRegressionsReplay) {
    std::vector<std::string> inputs = inputsIn(PARAMTRANS_SOURCE_DIR "/fuzz/seeds");
    ASSERT_FALSE(inputs.empty());
    for (const std::string& path : inputsIn(PARAMTRANS_SOURCE_DIR "/tests/regressions")) inputs.push_back(path);
    for (const std::string& path : inputs) replay(path);
}

}  // namespace
