// Shared pieces of the reliability tests: a load folder of known settings,
// the documents a call is expected to save, nested text.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "common/json_file.h"
#include "common/settings_paths.h"
#include "settings/inspect_document.h"
#include "settings/inspect_settings.h"
#include "test_support.h"

namespace reliability {

// A small "Copper" user file that changes one setting.
inline const std::string kUser = R"({"Version": "Copper", "General": {"MergeDistance": {"Value": 250}}})";

using paramtrans::Json;

inline std::string fixture(const std::string& name) {
    return testsupport::readFile(std::string(PARAMTRANS_FIXTURE_DIR) + "/" + name);
}

// Both fixture documents are complete: every key set, so a load followed by a
// save gives back the document itself in saved form. Their ranks are "high"
// and "low", so criteria of rank value 0 have no name and are never saved.
inline Json fullOnline() { return Json::parse(fixture("settings/full_online.json")); }
inline Json fullLearn() { return Json::parse(fixture("settings/full_learn.json")); }

// The built-in defaults as a document (checked key by key in the inspect
// document tests).
inline Json defaultOnline() {
    Json js;
    paramtrans::serializeInspectSettings(paramtrans::InspectSettings(), js);
    return js;
}

inline std::string savedText(const Json& document) { return paramtrans::dumpJsonText(document); }

inline std::string onlineIn(const std::string& dir) { return dir + "/" + paramtrans::kOnlineSettingsFileName; }
inline std::string learnIn(const std::string& dir) { return dir + "/" + paramtrans::kLearnSettingsFileName; }

// A settings folder with the given file texts; an empty text leaves that file out.
inline void makeSettingsFolder(const std::string& dir, const std::string& online, const std::string& learn) {
    testsupport::makeDir(dir);
    if (!online.empty()) testsupport::writeFile(onlineIn(dir), online);
    if (!learn.empty()) testsupport::writeFile(learnIn(dir), learn);
}

// Every switch a "Copper" entry governs, which a file without that entry sets
// to false, and the version as stored.
inline Json copperWithoutEntries(Json online) {
    static const char* const kSwitches[] = {
        "/PostProcessing/UncriticalFilter/cosmeticIslandEnable",
        "/PostProcessing/UncriticalFilter/criticalIslandEnable",
        "/PostProcessing/UncriticalFilter/cosmeticPinholeEnable",
        "/PostProcessing/UncriticalFilter/criticalPinholeEnable",
        "/TopologyDetector/islandEnable",
        "/TopologyDetector/pinholeEnable",
        "/SpacingDetector/enable",
        "/LineDetector/nickEnable",
        "/LineDetector/protEnable",
        "/LineDetector/minSizeEnable",
        "/LineDetector/maxSizeEnable",
        "/PolygonDetector/lowFreqNickEnable",
        "/PolygonDetector/lowFreqProtEnable",
        "/PolygonDetector/highFreqNickEnable",
        "/PolygonDetector/highFreqProtEnable",
        "/ClearanceDetector/enable",
        "/CirclePadDetector/nickEnable",
        "/CirclePadDetector/protEnable",
        "/CirclePadDetector/maxSizeEnable",
        "/CirclePadDetector/minSizeEnable",
        "/RectangleDetector/nickEnable",
        "/RectangleDetector/protEnable",
        "/DrillMatcher/drillFilterEnable",
        "/DrillDetector/missingEnable",
        "/DrillDetector/radiusEnable",
        "/DrillDetector/nickProtEnable",
        "/DrillDetector/shiftEnable",
        "/DrillDetector/breakageEnable",
        "/DrillDetector/ringThinEnable",
        "/DrillDetector/islandEnable",
        "/DrillDetector/blockEnable",
        "/NonCircleDrillDetector/missingEnable",
        "/NonCircleDrillDetector/nickProtEnable",
        "/NonCircleDrillDetector/blockEnable",
    };
    for (const char* path : kSwitches) online[Json::json_pointer(path)] = false;
    online["Version"] = "copper";
    return online;
}

// The same for the seventeen "Paper" switches.
inline Json paperWithoutEntries(Json online) {
    static const char* const kSwitches[] = {
        "/PolygonDetector/lowFreqNickEnable",
        "/PolygonDetector/lowFreqProtEnable",
        "/PolygonDetector/highFreqNickEnable",
        "/PolygonDetector/highFreqProtEnable",
        "/TopologyDetector/islandEnable",
        "/TopologyDetector/pinholeEnable",
        "/CirclePadDetector/nickEnable",
        "/CirclePadDetector/protEnable",
        "/CirclePadDetector/minSizeEnable",
        "/CirclePadDetector/maxSizeEnable",
        "/LineDetector/nickEnable",
        "/LineDetector/protEnable",
        "/LineDetector/minSizeEnable",
        "/LineDetector/maxSizeEnable",
        "/AnomalyColor/conductorEnable",
        "/AnomalyColor/laminateEnable",
        "/SpacingDetector/enable",
    };
    for (const char* path : kSwitches) online[Json::json_pointer(path)] = false;
    online["Version"] = "paper";
    return online;
}

// open repeated `levels` times, then middle, then close repeated as often.
inline std::string nested(const std::string& open, const std::string& middle, const std::string& close, int levels) {
    std::string out;
    out.reserve((open.size() + close.size()) * static_cast<std::size_t>(levels) + middle.size());
    for (int i = 0; i < levels; ++i) out += open;
    out += middle;
    for (int i = 0; i < levels; ++i) out += close;
    return out;
}

using testsupport::folderEntries;

}  // namespace reliability
