// The inspect settings ("PCBOnlineSettings.json") in memory: every section of
// the online inspection with its built-in defaults, the table of defect ranks
// and, per detector that judges by rank, one criterion record per rank value.
#pragma once

#include <map>
#include <string>

#include "common/reload_guard.h"
#include "common/value_types.h"
#include "settings/criterion_records.h"

namespace paramtrans {

// Both thresholds start unset, so code that uses them has to handle a missing value until a
// document or a caller supplies one. The member names must stay equal to those in
// LearnOnlinePanelInfo, because one table template in shared_sections.h is written for both types.
struct InspectOnlinePanelInfo {
    OptionalValue<double> laminateThresh;
    OptionalValue<double> conductorThresh;
};

// The learn settings hold the same two members without defaults, so a fresh inspect object has 16
// and 32 where a fresh learn object has nothing set.
struct InspectGlobalSettings {
    OptionalValue<int> winBorder = 16;
    OptionalValue<int> border = 32;
};

// A new object has no refOffset and no errorFactor; the other four members start with a value.
struct InspectOnlineAlign {
    OptionalValue<IntPoint> refOffset;
    OptionalValue<IntSize> initErrorSize = IntSize(1024, 1024);
    // readValue for a FloatSize leaves its field alone, so this stays unset until code assigns it.
    OptionalValue<FloatSize> errorFactor;
    OptionalValue<float> highThresh = 0.7f;
    OptionalValue<float> lowThresh = 0.55f;
    OptionalValue<int> lowThreshSize = 200;
};

// Float and double members are mixed here, and the shared key table names a kind for each, so a
// change of member type has to be matched there and in LearnRegistration.
struct InspectRegistration {
    OptionalValue<float> refScale = 2.0f;
    OptionalValue<int> matchScale = 2;
    OptionalValue<double> uniqueThresh = 0.02;
    OptionalValue<double> mismatchThresh = 0.5;
    OptionalValue<IntSize> erodeKernel = IntSize(3, 3);
    // Unlike the five members above, this one has no default and must be tested before use.
    OptionalValue<double> offsetThresh;
};

// The relative, hist and multi thresholds have defaults, while the absolute thresholds and the
// gray levels count only once they are set.
struct InspectBinarization {
    // The default low value (40) lies above the default high value (15), whereas multiLowThresh
    // (20) lies below multiHighThresh (30). Code must not assume that low is the smaller of a
    // pair.
    OptionalValue<double> relativeLowThresh = 40.0;
    OptionalValue<double> relativeHighThresh = 15.0;
    OptionalValue<double> absoluteLowThresh;
    OptionalValue<double> absoluteHighThresh;
    OptionalValue<double> laminateHighGrayLevel;
    OptionalValue<double> laminateLowGrayLevel;
    OptionalValue<double> histThresh = 50.0;
    OptionalValue<double> multiLowThresh = 20.0;
    OptionalValue<double> multiHighThresh = 30.0;
};

// Each limit is a value of its own: a document that brings only upper = 1.3 leaves lower at 0.82.
struct InspectClearanceDetector {
    OptionalValue<bool> enable = true;
    OptionalValue<double> upper = 1.17;
    OptionalValue<double> lower = 0.82;
    OptionalValue<double> minSize = 0.01;
};

struct InspectDrillMatcher {
    OptionalValue<float> shapeMissThresh = 0.05f;
    OptionalValue<bool> drillFilterEnable = true;
    OptionalValue<float> laminateDrillFilterAbsolute = 0.15f;
    OptionalValue<float> laminateDrillFilterRatio = 0.2f;
    OptionalValue<float> conductorDrillFilterAbsolute = 0.05f;
    OptionalValue<float> conductorDrillFilterRatio = 0.2f;
};

// Each group of limits has its own switch beside it, and the limits keep their values while the
// switch is off, so turning it on again needs no new numbers.
struct InspectDrillDetector {
    OptionalValue<float> minDrillRadius = 0.0f;
    OptionalValue<float> maxDrillRadius = 1.0f;
    OptionalValue<bool> missingEnable = true;
    OptionalValue<bool> radiusEnable = true;
    OptionalValue<float> radiusLower = 0.7f;
    OptionalValue<float> radiusUpper = 1.2f;
    OptionalValue<bool> nickProtEnable = true;
    OptionalValue<float> nickAbsolute = 0.05f;
    OptionalValue<float> protAbsolute = 0.05f;
    OptionalValue<float> nickRatio = 0.2f;
    OptionalValue<float> protRatio = 0.2f;
    OptionalValue<bool> shiftEnable = true;
    OptionalValue<float> shiftThresh = 0.2f;
    OptionalValue<bool> breakageEnable = true;
    OptionalValue<float> breakageThresh = 0.03f;
    OptionalValue<bool> ringThinEnable = true;
    OptionalValue<float> ringThinThresh = 0.05f;
    OptionalValue<bool> ringCutEnable = true;
    OptionalValue<bool> islandEnable = true;
    OptionalValue<float> islandSizeAbsolute = 0.08f;
    OptionalValue<float> islandSizeRatio = 0.3f;
    // Starts off, unlike the other switches of this struct, though its ratio already has a value.
    OptionalValue<bool> blockEnable = false;
    OptionalValue<float> blockAreaRatio = 0.2f;
};

// The six members repeat names and defaults of InspectDrillDetector but are stored apart, so a
// change to nickAbsolute in one has no effect on the other.
struct InspectNonCircleDrillDetector {
    OptionalValue<bool> missingEnable = true;
    OptionalValue<bool> nickProtEnable = true;
    OptionalValue<float> nickAbsolute = 0.05f;
    OptionalValue<float> protAbsolute = 0.05f;
    OptionalValue<bool> blockEnable = false;
    OptionalValue<float> blockAreaRatio = 0.2f;
};

// Each criterion map starts with one default criterion under rank value 0,
// the value of "default" in the built-in rank table.
struct InspectTopologyDetector {
    OptionalValue<bool> islandEnable = true;
    OptionalValue<bool> pinholeEnable = true;
    // No document key names these four: never loaded, never saved.
    OptionalValue<bool> unkeyedEnable1 = true;
    OptionalValue<bool> unkeyedEnable2 = true;
    // With no default and no key, this has a value only after code assigns one, and that value is
    // lost between a save and a load.
    OptionalValue<float> unkeyedValue1;
    OptionalValue<float> unkeyedValue2;
    // The key is a rank value, not a position. A fresh map has no record for "critical" (1) or
    // "cosmetic" (-1), so look up with find: operator[] would quietly add a default record under
    // the missing rank.
    std::map<int, TopologyCriterion> criterions{{0, TopologyCriterion()}};
};

// The four switches apply to the detector as a whole, while the records in the map differ by rank.
struct InspectLineDetector {
    OptionalValue<bool> nickEnable = true;
    OptionalValue<bool> protEnable = true;
    OptionalValue<bool> minSizeEnable = true;
    OptionalValue<bool> maxSizeEnable = true;
    std::map<int, LineCriterion> criterions{{0, LineCriterion()}};
};

struct InspectCirclePadDetector {
    OptionalValue<bool> nickEnable = true;
    OptionalValue<bool> protEnable = true;
    OptionalValue<bool> minSizeEnable = true;
    OptionalValue<bool> maxSizeEnable = true;
    std::map<int, CircleCriterion> criterions{{0, CircleCriterion()}};
};

struct InspectRectangleDetector {
    OptionalValue<bool> nickEnable = true;
    OptionalValue<bool> protEnable = true;
    std::map<int, RectangleCriterion> criterions{{0, RectangleCriterion()}};
};

struct InspectPolygonDetector {
    OptionalValue<bool> highFreqNickEnable = true;
    OptionalValue<bool> highFreqProtEnable = true;
    OptionalValue<bool> lowFreqNickEnable = true;
    OptionalValue<bool> lowFreqProtEnable = true;
    // Stands outside the criterion map, so one ratio serves every rank.
    OptionalValue<float> lowFreqWHRatio = 5.0f;
    std::map<int, PolygonCriterion> criterions{{0, PolygonCriterion()}};
};

// Both switches start off, yet the record for rank 0 is there from the start, so turning one on
// does not leave the map empty.
struct InspectAnomalyColor {
    OptionalValue<bool> conductorEnable = false;
    OptionalValue<bool> laminateEnable = false;
    std::map<int, AnomalyColorCriterion> criterions{{0, AnomalyColorCriterion()}};
};

// Nothing is set at first, as in LearnPOA, whose key table is shared.
struct InspectPOA {
    OptionalValue<float> searchSize;
    OptionalValue<float> lengthWeight;
};

struct InspectSpacingDetector {
    OptionalValue<bool> enable = true;
    std::map<int, SpacingCriterion> criterions{{0, SpacingCriterion()}};
};

// The four island and pinhole limits each have a switch of their own; the two polygon limits have
// none.
struct InspectUncriticalFilter {
    OptionalValue<float> polygonNick = 0.03f;
    OptionalValue<float> polygonProt = 0.03f;
    OptionalValue<float> criticalIsland = 0.07f;
    OptionalValue<float> cosmeticIsland = 0.07f;
    OptionalValue<float> criticalPinhole = 0.07f;
    OptionalValue<float> cosmeticPinhole = 0.07f;
    OptionalValue<bool> criticalIslandEnable = true;
    OptionalValue<bool> cosmeticIslandEnable = true;
    OptionalValue<bool> criticalPinholeEnable = true;
    OptionalValue<bool> cosmeticPinholeEnable = true;
};

struct InspectOxideFilter {
    OptionalValue<float> circleNick = 90.0f;
    OptionalValue<float> lineNick = 90.0f;
    OptionalValue<float> pinhole = 90.0f;
    OptionalValue<float> polygonNick = 90.0f;
};

struct InspectPostProcessing {
    InspectUncriticalFilter UncriticalFilter;
    InspectOxideFilter OxideFilter;
};

struct InspectSummerize {
    OptionalValue<double> distance = 0.2;
    OptionalValue<int> mode = 2;
};

// Rank name to rank value, in byte order of the names.
using RankTable = std::map<std::string, int>;

struct InspectSettings {
    OptionalValue<bool> DebugView = false;
    // The values are the keys of the criterion maps, so giving "default" another value than 0
    // parts that name from the built-in records. Byte order puts capitals first: if the table held
    // both "Critical" and "critical", getRankValue would return the value of "Critical" for either
    // spelling.
    RankTable RankOptions{{"critical", 1}, {"default", 0}, {"cosmetic", -1}};
    InspectOnlinePanelInfo OnlinePanelInfo;
    InspectGlobalSettings GlobalSettings;
    InspectOnlineAlign OnlineAlign;
    InspectRegistration Registration;
    InspectBinarization Binarization;
    InspectClearanceDetector ClearanceDetector;
    InspectDrillMatcher DrillMatcher;
    InspectDrillDetector DrillDetector;
    InspectNonCircleDrillDetector NonCircleDrillDetector;
    InspectTopologyDetector TopologyDetector;
    InspectLineDetector LineDetector;
    InspectCirclePadDetector CirclePadDetector;
    InspectRectangleDetector RectangleDetector;
    InspectPolygonDetector PolygonDetector;
    InspectAnomalyColor AnomalyColor;
    InspectPOA POA;
    InspectSpacingDetector SpacingDetector;
    InspectPostProcessing PostProcessing;
    InspectSummerize Summerize;
    // Unset in a new object, so a missing version can be told from an empty one.
    OptionalValue<std::string> Version;
    LoadRecord loadRecord;

    // Merges "PCBOnlineSettings.json" of dir into the object through the
    // reload guard; false when the file was not read, or not fully read.
    bool load(const char* dir);
    // Writes the object to "PCBOnlineSettings.json" in dir.
    bool save(const char* dir) const;
    // True when something exists at that file's path.
    bool exists(const char* dir) const;

    // The value of the first rank name (in byte order) equal to name with
    // ASCII letters matched in either case; kNoRank (-100) when none is.
    int getRankValue(const std::string& name) const;
};

}  // namespace paramtrans
