/*
 * Pins the exact text of the paths that the settings and station builders return, without touching
 * the file system. StationDirectories joins folders with forward slashes, and the file builders
 * turn such slashes into doubled backslashes as they append a file name. In these literals "\\\\"
 * stands for two backslashes in the real string.
 */
#include <gtest/gtest.h>

#include "common/settings_paths.h"
#include "common/station_files.h"

using namespace paramtrans;

namespace {

// Each '/' of a folder becomes two backslashes; a folder's own backslashes stay
// single, and the builder adds one pair before the file name.
struct PathCase {
    const char* dir;
    const char* online;
};

// A trailing slash is not trimmed: "D:/job/a/" ends in two backslashes of its own plus the
// builder's two, so four precede the file name. An empty folder still gets the builder's pair.
const PathCase kSettingsPathCases[] = {
    {"D:/job/a", "D:\\\\job\\\\a\\\\PCBOnlineSettings.json"},
    {"D:/job/a/", "D:\\\\job\\\\a\\\\\\\\PCBOnlineSettings.json"},
    {"D:\\job\\a", "D:\\job\\a\\\\PCBOnlineSettings.json"},
    {"D:\\data/x", "D:\\data\\\\x\\\\PCBOnlineSettings.json"},
    {"cfg", "cfg\\\\PCBOnlineSettings.json"},
    {"", "\\\\PCBOnlineSettings.json"},
    {"/", "\\\\\\\\PCBOnlineSettings.json"},
};

}  // namespace

TEST(SettingsPaths, OnlineSettingsPathDoublesEverySlash) {
    for (const auto& c : kSettingsPathCases) {
        EXPECT_EQ(getOnlineSettingsPath(c.dir), c.online) << c.dir;
    }
}

TEST(SettingsPaths, LearnSettingsPath) {
    EXPECT_EQ(getLearnSettingsPath("D:/job/a"), "D:\\\\job\\\\a\\\\PCBLearnSettings.json");
}

// Slashes are replaced one by one and never merged, so "a//b" gets four backslashes; UTF-8 bytes
// pass through unchanged.
TEST(SettingsPaths, ToWindowsPath) {
    EXPECT_EQ(toWindowsPath("plain\\text.json"), "plain\\text.json");
    EXPECT_EQ(toWindowsPath("a//b"), "a\\\\\\\\b");
    EXPECT_EQ(toWindowsPath("/"), "\\\\");
    EXPECT_EQ(toWindowsPath("\xe4\xb8\xad/x"), "\xe4\xb8\xad\\\\x");
}

// The number goes into the name as plain decimal without padding or a range check, so -1 gives
// "ccd-1.json".
TEST(StationFiles, Builders) {
    EXPECT_EQ(getCcdConfigPath("D:/station/cfg", 3), "D:\\\\station\\\\cfg\\\\ccd3.json");
    EXPECT_EQ(getCcdConfigPath("c", 12), "c\\\\ccd12.json");
    EXPECT_EQ(getCcdConfigPath("c", -1), "c\\\\ccd-1.json");
    EXPECT_EQ(getReferenceWindow0ImagePath("D:\\ref"), "D:\\ref\\\\reference_window_0.png");
    EXPECT_EQ(getReferenceWindow5ImagePath("r"), "r\\\\reference_window_5.png");
    EXPECT_EQ(getStationConfigPath("r"), "r\\\\StationConfig.json");
    EXPECT_EQ(getReferenceSettingsPath("r"), "r\\\\PCBReferenceSettings.json");
    EXPECT_EQ(getDefectTypeDescriptionPath("r"), "r\\\\defectTypeDescription.json");
    EXPECT_EQ(getRegistrationTargetsImagePath("r"), "r\\\\registration_targets_x2.png");
}

TEST(StationFiles, Directories) {
    const StationDirectories d("D:/station", "P1", "top");
    EXPECT_EQ(d.calibrationDir, "D:/station/Calibration");
    EXPECT_EQ(d.inspectReferenceDir, "D:/station/Reference/P1/top/Inspect");
    EXPECT_EQ(d.learnReferenceDir, "D:/station/Reference/P1/top/Learn");
    EXPECT_EQ(d.settingsDir, "D:/station/Settings/P1/top");
    EXPECT_EQ(d.globalSettingsDir, "D:/station/GlobalSettings");
    EXPECT_EQ(d.learnDir, "D:/station/Learn/P1/top");

    // Empty parts keep their separators: "r/" + "/Settings" + "/" + "" + "/" + "" gives
    // "r//Settings//".
    const StationDirectories e("r/", "", "");
    EXPECT_EQ(e.settingsDir, "r//Settings//");
    EXPECT_EQ(e.calibrationDir, "r//Calibration");
}
