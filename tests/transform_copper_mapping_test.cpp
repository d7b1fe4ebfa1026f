/*
 * Checks how a user document changes InspectSettings and, in the last test, LearnSettings. The
 * tests build small JSON documents, pass them through parseUserConfigV1 and the mapping, and
 * compare optional fields as Got values, so the set flag counts as much as the number. Two tables
 * drive the broad checks: one holds a row per numeric input, the other a row per entry with the
 * switches it governs. Their rows are run again with enabled, disabled, overflowing or absent
 * entries. The later tests build their own documents for ranges, names, lists and the rules that
 * combine two entries.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/inspect_settings.h"
#include "settings/learn_settings.h"
#include "transform/layout_mappings.h"
#include "transform_nodes.h"
#include "userconfig/user_config_v1.h"

using namespace paramtrans;
using namespace transformtest;

namespace {

using Reader = Got (*)(InspectSettings&);
// The lambda captures nothing, so it converts to the plain function pointer Reader and can sit in
// a constant table. The argument is pasted after "s.", which lets a path hold an index such as
// criterions[0]. Float, double, int and bool fields all come back as one type, because got()
// widens them to double.
#define READ(path) [](InspectSettings& s) { return got(s.path); }

// The settings are taken by value, so each call maps onto its own copy and no test sees another's
// changes. Without a second argument the start is a default InspectSettings, which is why later
// checks can compare fields the mapping left alone with the defaults.
InspectSettings mapped(const Json& document, InspectSettings inspect = InspectSettings()) {
    mapUserConfigV1ToInspect(inspect, parseUserConfigV1(document));
    return inspect;
}

// Builds a document with one group, one entry and one parameter. For "DRC", "Space", true and
// "MinimumSpace" the entry holds the keys MinimumSpace and Enable, the latter added by entry().
Json inEntry(const char* group, const char* entryKey, bool enable, const char* param, const Json& value) {
    return {{group, {{entryKey, entry(enable, {{param, value}})}}}};
}

// Every DOUBLE parameter of the rows: micrometres become millimetres in
// double precision, then the nearest float; ratios are only narrowed.
struct NumberCase {
    const char* group;
    const char* entry;  // null: a direct parameter of the group
    const char* param;
    double input;
    // Reads back the one settings field this parameter is expected to reach.
    Reader read;
    Got expected;
};

// The type of each expected literal matters, because Got compares doubles with ==. 120 micrometres
// must give 0.12f widened to double, which is a different number from 0.12. Rows with a plain
// double literal either reach a field kept in double, as MergeDistance and the Clearance size do,
// or hold a number that float represents exactly, such as 18.5 or 35.0. A new row needs its
// literal chosen by the type of its field.
const std::vector<NumberCase> kNumberCases = {
    {"DRC", "CosmeticIsland", "SizeAbsolute", 50, READ(PostProcessing.UncriticalFilter.cosmeticIsland), set(0.05f)},
    {"DRC", "CriticalIsland", "SizeAbsolute", 80, READ(PostProcessing.UncriticalFilter.criticalIsland), set(0.08f)},
    {"DRC", "CosmeticPinhole", "SizeAbsolute", 30, READ(PostProcessing.UncriticalFilter.cosmeticPinhole), set(0.03f)},
    {"DRC", "CriticalPinhole", "SizeAbsolute", 40, READ(PostProcessing.UncriticalFilter.criticalPinhole), set(0.04f)},
    {"DRC", "Space", "MinimumSpace", 120, READ(SpacingDetector.criterions[0].distance), set(0.12f)},
    {"General", nullptr, "ContourizeHighThreshold", 30.1, READ(Binarization.multiHighThresh), set(30.1f)},
    {"General", nullptr, "ContourizeHighThreshold", 35, READ(Binarization.multiHighThresh), set(35.0)},
    {"General", nullptr, "ContourizeMiddleThreshold", 0.1, READ(Binarization.relativeLowThresh), set(0.1f)},
    {"General", nullptr, "ContourizeLowThreshold", 18.5, READ(Binarization.multiLowThresh), set(18.5)},
    {"General", nullptr, "MergeDistance", 200, READ(Summerize.distance), set(0.2)},
    {"General", nullptr, "MergeDistance", 150, READ(Summerize.distance), set(0.15)},
    {"Line", "Width", "MinLineWidth", 45, READ(LineDetector.criterions[0].minSizeAbsolute), set(0.045f)},
    {"P&G", nullptr, "LowFreqWHRatio", 3.3, READ(PolygonDetector.lowFreqWHRatio), set(3.3f)},
    {"P&G", "LowFreq", "Nick", 35, READ(PolygonDetector.criterions[0].lowFreqNick.dis), set(0.035f)},
    {"P&G", "LowFreq", "Prot", 45, READ(PolygonDetector.criterions[0].lowFreqProt.dis), set(0.045f)},
    {"P&G", "HighFreq", "Nick", 15, READ(PolygonDetector.criterions[0].highFreqNick.dis), set(0.015f)},
    {"P&G", "HighFreq", "Prot", 25, READ(PolygonDetector.criterions[0].highFreqProt.dis), set(0.025f)},
    {"P&G", "Clearance", "Size", 10, READ(ClearanceDetector.minSize), set(0.01)},
    {"Filter", "DrillFilter", "ConductorAbsolute", 60, READ(DrillMatcher.conductorDrillFilterAbsolute), set(0.06f)},
    {"Filter", "DrillFilter", "ConductorRatio", 0.25, READ(DrillMatcher.conductorDrillFilterRatio), set(0.25f)},
    {"Filter", "DrillFilter", "LaminateAbsolute", 140, READ(DrillMatcher.laminateDrillFilterAbsolute), set(0.14f)},
    {"Filter", "DrillFilter", "LaminateRatio", 0.3, READ(DrillMatcher.laminateDrillFilterRatio), set(0.3f)},
    {"Drill", "Nick&Prot", "NickAbsolute", 55, READ(DrillDetector.nickAbsolute), set(0.055f)},
    {"Drill", "Nick&Prot", "NickRatio", 0.22, READ(DrillDetector.nickRatio), set(0.22f)},
    {"Drill", "Nick&Prot", "ProtAbsolute", 65, READ(DrillDetector.protAbsolute), set(0.065f)},
    {"Drill", "Nick&Prot", "ProtRatio", 0.18, READ(DrillDetector.protRatio), set(0.18f)},
    {"Drill", "Shift", "Distance", 250, READ(DrillDetector.shiftThresh), set(0.25f)},
    {"Drill", "Breakage", "Distance", 35, READ(DrillDetector.breakageThresh), set(0.035f)},
    {"Drill", "RingThin", "Distance", 45, READ(DrillDetector.ringThinThresh), set(0.045f)},
    {"Drill", "Island", "SizeAbsolute", 90, READ(DrillDetector.islandSizeAbsolute), set(0.09f)},
    {"Drill", "Island", "SizeRatio", 0.35, READ(DrillDetector.islandSizeRatio), set(0.35f)},
    {"Drill", "Block", "AreaRatio", 0.25, READ(DrillDetector.blockAreaRatio), set(0.25f)},
    {"NonCircleDrill", "Nick&Prot", "NickAbsolute", 60, READ(NonCircleDrillDetector.nickAbsolute), set(0.06f)},
    {"NonCircleDrill", "Nick&Prot", "ProtAbsolute", 70, READ(NonCircleDrillDetector.protAbsolute), set(0.07f)},
    {"NonCircleDrill", "Block", "AreaRatio", 0.15, READ(NonCircleDrillDetector.blockAreaRatio), set(0.15f)},
};

// Used in failure messages only. std::to_string prints six decimals, so an input of 0.25 shows as
// 0.250000, and userPath leaves out the entry part for a direct parameter.
std::string label(const NumberCase& c) {
    return userPath("Copper", c.group, c.entry, c.param) + " = " + std::to_string(c.input);
}

TEST(CopperMapping, EachNumberParameterReachesItsField) {
    for (const NumberCase& c : kNumberCases) {
        // A null entry puts the parameter straight into its group, where no Enable key exists. For
        // the other rows the entry has to be enabled, since the parameters of a disabled entry are
        // not read.
        const Json document = c.entry == nullptr ? Json{{c.group, {{c.param, num(c.input)}}}}
                                                 : inEntry(c.group, c.entry, true, c.param, num(c.input));
        // Each row gets a document and settings of its own, so a value can't arrive through a
        // neighbouring row, and two rows may aim at the same field with different inputs.
        InspectSettings inspect = mapped(document);
        EXPECT_EQ(c.read(inspect), c.expected) << label(c);
    }
}

TEST(CopperMapping, ParametersOfADisabledEntryAreNotRead) {
    InspectSettings fresh;
    for (const NumberCase& c : kNumberCases) {
        // A direct parameter has no entry, hence no switch that could disable it.
        if (c.entry == nullptr) continue;
        InspectSettings inspect = mapped(inEntry(c.group, c.entry, false, c.param, num(c.input)));
        // The comparison is with an unmapped default object, not with a literal, so this test
        // needs no edit when a default changes. It covers the set flag too: a field that starts
        // unset has to stay unset.
        EXPECT_EQ(c.read(inspect), c.read(fresh)) << label(c);
    }
}

// A value that would not be finite as float is not usable: saved as null,
// it would make the next load of the settings file fail.
TEST(CopperMapping, ValueNotFiniteAsFloatWritesNothing) {
    InspectSettings fresh;
    for (const NumberCase& c : kNumberCases) {
        // The two millimetre values kept in double stay finite.
        if (std::string(c.param) == "MergeDistance" || std::string(c.entry ? c.entry : "") == "Clearance") continue;
        // 1e300 is a valid double but far above the largest float, about 3.4e38. Turning
        // micrometres into millimetres gives 1e297, which is still too large, so the scaled
        // parameters overflow just as the ratios and thresholds do.
        const Json document = c.entry == nullptr ? Json{{c.group, {{c.param, num(1e300)}}}}
                                                 : inEntry(c.group, c.entry, true, c.param, num(1e300));
        InspectSettings inspect = mapped(document);
        EXPECT_EQ(c.read(inspect), c.read(fresh)) << label(c);
    }
}

// Each entry sets exactly the switches it governs; a missing entry sets them false.
struct SwitchCase {
    const char* group;
    const char* entry;
    // An entry may govern two fields, as Nick&Prot does with the nick and prot switches; the
    // fields of one row are expected to change together.
    std::vector<Reader> switches;
};

// The island and pinhole switches of TopologyDetector have no row here, because each of them
// depends on two entries and would break the rule of one row per entry. IslandAndPinholeRules
// covers them.
const std::vector<SwitchCase> kSwitchCases = {
    {"DRC", "CosmeticIsland", {READ(PostProcessing.UncriticalFilter.cosmeticIslandEnable)}},
    {"DRC", "CriticalIsland", {READ(PostProcessing.UncriticalFilter.criticalIslandEnable)}},
    {"DRC", "CosmeticPinhole", {READ(PostProcessing.UncriticalFilter.cosmeticPinholeEnable)}},
    {"DRC", "CriticalPinhole", {READ(PostProcessing.UncriticalFilter.criticalPinholeEnable)}},
    {"DRC", "Space", {READ(SpacingDetector.enable)}},
    {"Line", "Nick&Prot", {READ(LineDetector.nickEnable), READ(LineDetector.protEnable)}},
    {"Line", "Width", {READ(LineDetector.minSizeEnable), READ(LineDetector.maxSizeEnable)}},
    {"P&G", "LowFreq", {READ(PolygonDetector.lowFreqNickEnable), READ(PolygonDetector.lowFreqProtEnable)}},
    {"P&G", "HighFreq", {READ(PolygonDetector.highFreqNickEnable), READ(PolygonDetector.highFreqProtEnable)}},
    {"P&G", "Clearance", {READ(ClearanceDetector.enable)}},
    {"Pad", "Nick&Prot", {READ(CirclePadDetector.nickEnable), READ(CirclePadDetector.protEnable)}},
    {"Pad", "Radius", {READ(CirclePadDetector.maxSizeEnable), READ(CirclePadDetector.minSizeEnable)}},
    {"SMT", "Nick&Prot", {READ(RectangleDetector.nickEnable), READ(RectangleDetector.protEnable)}},
    {"Filter", "DrillFilter", {READ(DrillMatcher.drillFilterEnable)}},
    {"Drill", "Missing", {READ(DrillDetector.missingEnable)}},
    {"Drill", "Size", {READ(DrillDetector.radiusEnable)}},
    {"Drill", "Nick&Prot", {READ(DrillDetector.nickProtEnable)}},
    {"Drill", "Shift", {READ(DrillDetector.shiftEnable)}},
    {"Drill", "Breakage", {READ(DrillDetector.breakageEnable)}},
    {"Drill", "RingThin", {READ(DrillDetector.ringThinEnable)}},
    {"Drill", "Island", {READ(DrillDetector.islandEnable)}},
    {"Drill", "Block", {READ(DrillDetector.blockEnable)}},
    {"NonCircleDrill", "Missing", {READ(NonCircleDrillDetector.missingEnable)}},
    {"NonCircleDrill", "Nick&Prot", {READ(NonCircleDrillDetector.nickProtEnable)}},
    {"NonCircleDrill", "Block", {READ(NonCircleDrillDetector.blockEnable)}},
};

// Turns on one entry at a time in a document that holds nothing else, then reads the switches of
// the whole table. This catches a switch wired to the wrong entry as well as one that is not
// written.
TEST(CopperMapping, EachEntrySetsOnlyItsOwnSwitches) {
    for (const SwitchCase& enabled : kSwitchCases) {
        InspectSettings inspect = mapped({{enabled.group, {{enabled.entry, entry(true)}}}});
        const std::string what = std::string(enabled.group) + "." + enabled.entry;
        // Both loops must run by reference over the same vector: the row under test is recognised
        // by its address in &c == &enabled. A loop variable that copied the row would have another
        // address, and the expected value would be false throughout.
        for (const SwitchCase& c : kSwitchCases) {
            for (Reader read : c.switches)
                EXPECT_EQ(read(inspect), set(&c == &enabled)) << what << " enabled, " << c.entry;
        }
    }
}

TEST(CopperMapping, DocumentWithoutGroupsTurnsEverySwitchOff) {
    // The empty object is still mapped, and absent groups count like disabled entries. set(false)
    // stands for {true, 0.0}, so a switch has to hold a value and that value has to be false; an
    // unset switch would fail the check.
    InspectSettings inspect = mapped(Json::object());
    for (const SwitchCase& c : kSwitchCases) {
        for (Reader read : c.switches) EXPECT_EQ(read(inspect), set(false)) << c.group << "." << c.entry;
    }
    EXPECT_EQ(got(inspect.TopologyDetector.islandEnable), set(false));
    EXPECT_EQ(got(inspect.TopologyDetector.pinholeEnable), set(false));
    // Nothing else moves: the oxide filter, the rank-0 lists and the thresholds.
    EXPECT_EQ(got(inspect.PostProcessing.OxideFilter.lineNick), set(90.0f));
    // The default line criterion starts with two nick groups. They survive here because only an
    // enabled entry rebuilds its lists.
    EXPECT_EQ(inspect.LineDetector.criterions[0].nick.size(), 2u);
    EXPECT_EQ(got(inspect.Binarization.multiHighThresh), set(30.0));
    EXPECT_EQ(got(inspect.Summerize.mode), set(2));
}

TEST(CopperMapping, RangesFillBothHalvesOrNeither) {
    struct Case {
        const char* what;
        Json document;
        // One reader and one expected value for each half of the range, so a half-written pair
        // shows up as a failure of one of the two checks.
        Reader first, second;
        Got expectedFirst, expectedSecond;
    };
    // In the usable cases 50 and 500 micrometres become 0.05f and 0.5f, while ratios keep their
    // numbers. In the others the expected pair is the default one: 0 and 1 for the drill radii,
    // 0.7 and 1.2 for the size ratios. So in the range from 50 to 1e300 the good first half is
    // dropped together with the second, and the minimum stays 0 instead of becoming 0.05.
    const std::vector<Case> cases = {
        // The tolerance is a ratio, kept in double and unscaled.
        {"Copper/P&G/Clearance/Tolerance", inEntry("P&G", "Clearance", true, "Tolerance", range(0.8, 1.2)),
         READ(ClearanceDetector.lower), READ(ClearanceDetector.upper), set(0.8), set(1.2)},
        {"Copper/Drill/DetectDrillSizeRange",
         {{"Drill", {{"DetectDrillSizeRange", range(50, 500)}}}},
         READ(DrillDetector.minDrillRadius),
         READ(DrillDetector.maxDrillRadius),
         set(0.05f),
         set(0.5f)},
        {"Copper/Drill/Size/SizeRatioRange", inEntry("Drill", "Size", true, "SizeRatioRange", range(0.6, 1.3)),
         READ(DrillDetector.radiusLower), READ(DrillDetector.radiusUpper), set(0.6f), set(1.3f)},
        {"Copper/Drill/Size/SizeRatioRange, disabled",
         inEntry("Drill", "Size", false, "SizeRatioRange", range(0.6, 1.3)), READ(DrillDetector.radiusLower),
         READ(DrillDetector.radiusUpper), set(0.7f), set(1.2f)},
        // One half beyond float range: the range is not usable.
        {"Copper/Drill/DetectDrillSizeRange, not finite",
         {{"Drill", {{"DetectDrillSizeRange", range(50, 1e300)}}}},
         READ(DrillDetector.minDrillRadius),
         READ(DrillDetector.maxDrillRadius),
         set(0.0f),
         set(1.0f)},
        {"Copper/Drill/Size/SizeRatioRange, not finite",
         inEntry("Drill", "Size", true, "SizeRatioRange", range(-1e300, 1.3)), READ(DrillDetector.radiusLower),
         READ(DrillDetector.radiusUpper), set(0.7f), set(1.2f)},
        // Written without "ValueType" it is a DOUBLE, not a range.
        {"Copper/Drill/DetectDrillSizeRange, plain number",
         {{"Drill", {{"DetectDrillSizeRange", {{"Value", 50}}}}}},
         READ(DrillDetector.minDrillRadius),
         READ(DrillDetector.maxDrillRadius),
         set(0.0f),
         set(1.0f)},
    };
    for (const Case& c : cases) {
        InspectSettings inspect = mapped(c.document);
        EXPECT_EQ(c.first(inspect), c.expectedFirst) << c.what;
        EXPECT_EQ(c.second(inspect), c.expectedSecond) << c.what;
    }
}

TEST(CopperMapping, DrillSizeRangeIsWrittenWhileEveryDrillEntryIsMissing) {
    // The range sits directly in the Drill group, so no Enable key guards it. It is written even
    // though the same document, having no Size or Block entry, sets the switches of those entries
    // to false.
    InspectSettings inspect = mapped({{"Drill", {{"DetectDrillSizeRange", range(50, 500)}}}});
    EXPECT_EQ(got(inspect.DrillDetector.minDrillRadius), set(0.05f));
    EXPECT_EQ(got(inspect.DrillDetector.maxDrillRadius), set(0.5f));
    EXPECT_EQ(got(inspect.DrillDetector.radiusEnable), set(false));
    EXPECT_EQ(got(inspect.DrillDetector.blockEnable), set(false));
}

// Names are matched whole once their ASCII letters are folded.
TEST(CopperMapping, SensitivityAndMergeTypeNames) {
    struct Case {
        const char* what;
        Json document;
        Got oxide;  // all four oxide filter values
        Got mode;
    };
    auto dishdown = [](bool enable, const Json& sensitivity) {
        return Json{{"DRC", {{"Dishdown", entry(enable, {{"Senstivety", sensitivity}})}}}};
    };
    // MergeType is a direct parameter of its group, so unlike the sensitivity it has no disabled
    // form to test.
    auto merge = [](const Json& type) { return Json{{"General", {{"MergeType", type}}}}; };
    const Got untouchedOxide = set(90.0f), untouchedMode = set(7);
    // Folding changes letter case only. "high" and "LOW" therefore match, while "very high" and
    // "priority " keep a blank that no known name has and write nothing. The node type counts as
    // well: a DOUBLE of 55 is not taken for the sensitivity that stands for 55, and "none" without
    // the ENUM type is not taken for a name.
    const std::vector<Case> cases = {
        {"VeryHigh", dishdown(true, name("VeryHigh")), set(55.0), untouchedMode},
        {"high", dishdown(true, name("high")), set(70.0), untouchedMode},
        {"LOW", dishdown(true, name("LOW")), set(90.0), untouchedMode},
        {"two words", dishdown(true, name("very high")), untouchedOxide, untouchedMode},
        {"a number", dishdown(true, num(55)), untouchedOxide, untouchedMode},
        {"disabled", dishdown(false, name("VeryHigh")), untouchedOxide, untouchedMode},
        {"PRIORITY", merge(name("PRIORITY")), untouchedOxide, set(2)},
        {"SameType", merge(name("SameType")), untouchedOxide, set(1)},
        {"None", merge(name("None")), untouchedOxide, set(0)},
        {"trailing blank", merge(name("priority ")), untouchedOxide, untouchedMode},
        {"not an ENUM", merge({{"Value", "none"}}), untouchedOxide, untouchedMode},
    };
    for (const Case& c : cases) {
        InspectSettings start;
        // The default mode is 2, the same number that PRIORITY gives. Starting from 7, which none
        // of the names maps to, separates a mode that was written from one that was left alone.
        start.Summerize.mode = 7;
        InspectSettings inspect = mapped(c.document, start);
        const auto& oxide = inspect.PostProcessing.OxideFilter;
        // One sensitivity name sets four fields to the same number, for example 55 for VeryHigh,
        // so a single loop over their addresses checks them.
        for (const auto* field : {&oxide.circleNick, &oxide.lineNick, &oxide.pinhole, &oxide.polygonNick}) {
            EXPECT_EQ(got(*field), c.oxide) << c.what;
        }
        EXPECT_EQ(got(inspect.Summerize.mode), c.mode) << c.what;
    }
}

// The island and pinhole rules: on only when both filter entries are, and
// then the smaller filter size, the cosmetic one on a tie.
TEST(CopperMapping, IslandAndPinholeRules) {
    // Returns an object with just one entry. It builds the pinhole entries too, since the key
    // passed in decides which entry it is.
    auto island = [](const char* entryKey, bool enable, const Json& params = Json::object()) {
        return Json{{entryKey, entry(enable, params)}};
    };
    auto size = [](double v) { return Json{{"SizeAbsolute", num(v)}}; };

    {
        Json drc = island("CosmeticIsland", true, size(50));
        // update() merges the second object into the first, so both entries end up side by side in
        // one DRC group. Here both are enabled and the smaller of 0.05 and 0.08 is expected.
        drc.update(island("CriticalIsland", true, size(80)));
        InspectSettings inspect = mapped({{"DRC", drc}});
        EXPECT_EQ(got(inspect.TopologyDetector.islandEnable), set(true));
        EXPECT_EQ(got(inspect.TopologyDetector.criterions[0].island.size), set(0.05f));
    }
    {
        Json drc = island("CosmeticIsland", true, size(50));
        // The critical entry is disabled, so its size of 20 is not read and the combined rule
        // stays off, with the island size left at its default 0.01. The cosmetic filter value is
        // still written as 0.05f, because that field depends on its own entry alone.
        drc.update(island("CriticalIsland", false, size(20)));
        InspectSettings inspect = mapped({{"DRC", drc}});
        EXPECT_EQ(got(inspect.TopologyDetector.islandEnable), set(false));
        EXPECT_EQ(got(inspect.TopologyDetector.criterions[0].island.size), set(0.01f));
        EXPECT_EQ(got(inspect.PostProcessing.UncriticalFilter.cosmeticIsland), set(0.05f));
    }
    {
        // Only the critical size is given; the cosmetic one keeps its default 0.07.
        Json drc = island("CosmeticIsland", true);
        // 20 micrometres give 0.02, which is below the default 0.07 of the cosmetic filter, so the
        // critical size wins. The rule thus compares the values held in the settings, defaults
        // included, and does not require both sizes to be in the document.
        drc.update(island("CriticalIsland", true, size(20)));
        InspectSettings inspect = mapped({{"DRC", drc}});
        EXPECT_EQ(got(inspect.TopologyDetector.criterions[0].island.size), set(0.02f));
    }
    {
        Json drc = island("CosmeticPinhole", true, size(60));
        // The critical size is the smaller one this time: 45 against 60 micrometres gives 0.045f.
        drc.update(island("CriticalPinhole", true, size(45)));
        InspectSettings inspect = mapped({{"DRC", drc}});
        EXPECT_EQ(got(inspect.TopologyDetector.pinholeEnable), set(true));
        EXPECT_EQ(got(inspect.TopologyDetector.criterions[0].pinhole.size), set(0.045f));
        // The island rule saw both island entries missing.
        EXPECT_EQ(got(inspect.TopologyDetector.islandEnable), set(false));
        EXPECT_EQ(got(inspect.TopologyDetector.criterions[0].island.size), set(0.01f));
    }
}

// Works for line, pad and SMT groups alike, since it relies only on the member names they share.
// The expected values are doubles, so a caller passes 0.1f where the field is a narrowed float,
// and the literal widens just as got() widens the field. Length and area have to stay unset,
// because a list item supplies only a size range and a ratio range.
template <class Group>
void expectNickProt(const Group& g, double begin, double end, double disAbsolute, double disRatio, const char* what) {
    EXPECT_EQ(got(g.begin), set(begin)) << what;
    EXPECT_EQ(got(g.end), set(end)) << what;
    EXPECT_EQ(got(g.disAbsolute), set(disAbsolute)) << what;
    EXPECT_EQ(got(g.disRatio), set(disRatio)) << what;
    EXPECT_FALSE(g.length.has) << what;
    EXPECT_FALSE(g.area.has) << what;
}

Json nickProtEntry(bool enable, const Json& generalNick, const Json& generalProt, const Json& items) {
    // A null argument leaves its key out, so the tests can describe a missing parameter by passing
    // nullptr, which is not the same document as one holding the key with a null value.
    Json params = Json::object();
    if (!generalNick.is_null()) params["GeneralNick"] = generalNick;
    if (!generalProt.is_null()) params["GeneralProt"] = generalProt;
    if (!items.is_null()) params["Nick&Prot"] = items;
    return entry(enable, params);
}

TEST(CopperMapping, NickProtListsFromGeneralValuesAndItems) {
    // The item covers 0 to 100 micrometres, hence begin 0.0 and end 0.1f. Its ratios 0.75 and 1.25
    // lie equally far from 1, so nick and prot both expect 0.25, a number that float holds
    // exactly.
    const Json items = array({rangeItem(0, 100, 0.75, 1.25)});
    {
        InspectSettings inspect = mapped({{"Line", {{"Nick&Prot", nickProtEntry(true, num(30), num(40), items)}}}});
        const LineCriterion& c = inspect.LineDetector.criterions[0];
        // ASSERT leaves the test at once when the size is wrong; the element access below would
        // otherwise read past the end of the vector.
        ASSERT_EQ(c.nick.size(), 1u);
        ASSERT_EQ(c.prot.size(), 1u);
        expectNickProt(c.nick[0], 0.0, 0.1f, 0.03f, 0.25, "line nick");
        expectNickProt(c.prot[0], 0.0, 0.1f, 0.04f, 0.25, "line prot");
    }
    {
        // Without GeneralProt the prot group carries the nick group's limit.
        InspectSettings inspect = mapped({{"Line", {{"Nick&Prot", nickProtEntry(true, num(30), nullptr, items)}}}});
        expectNickProt(inspect.LineDetector.criterions[0].prot[0], 0.0, 0.1f, 0.03f, 0.25, "line prot");
    }
    {
        // Without both, the group defaults: 0.03 for lines, 3.0 for pads and SMT.
        InspectSettings inspect = mapped({{"Line", {{"Nick&Prot", nickProtEntry(true, nullptr, nullptr, items)}}},
                                          {"Pad", {{"Nick&Prot", nickProtEntry(true, nullptr, nullptr, items)}}},
                                          {"SMT", {{"Nick&Prot", nickProtEntry(true, nullptr, nullptr, items)}}}});
        expectNickProt(inspect.LineDetector.criterions[0].nick[0], 0.0, 0.1f, 0.03f, 0.25, "line");
        expectNickProt(inspect.CirclePadDetector.criterions[0].prot[0], 0.0, 0.1f, 3.0, 0.25, "pad");
        expectNickProt(inspect.RectangleDetector.criterions[0].nick[0], 0.0, 0.1f, 3.0, 0.25, "smt");
    }
    {
        // The ratios: 1 - 0.8 for the nick and 1.35 - 1 for the prot, in
        // double, then narrowed to 0.2f and 0.35f.
        InspectSettings inspect = mapped(
            {{"Pad", {{"Nick&Prot", nickProtEntry(true, num(25), nullptr, array({rangeItem(100, 600, 0.8, 1.35)}))}}}});
        const CircleCriterion& c = inspect.CirclePadDetector.criterions[0];
        expectNickProt(c.nick[0], 0.1f, 0.6f, 0.025f, 0.2f, "pad nick");
        expectNickProt(c.prot[0], 0.1f, 0.6f, 0.025f, 0.35f, "pad prot");
    }
}

TEST(CopperMapping, ListItemsThatDoNotCountAddNothing) {
    // Two of these five items count. The plain number is no SECTION, the third item has three
    // numbers where a range needs two, and the end of the fourth overflows float. The remaining
    // first and last items keep their order and move up to indexes 0 and 1, so a skipped item
    // leaves no empty group behind.
    const Json items = array({num(5), rangeItem(0, 100, 0.75, 1.25),
                              section({{"ValueType", "DOUBLE_RANGE"}, {"Value", {1, 2, 3}}}, range(0.9, 1.1)),
                              rangeItem(0, 1e300, 0.9, 1.1),  // end not finite as float
                              rangeItem(100, 300, 0.9, 1.1)});
    InspectSettings inspect = mapped({{"SMT", {{"Nick&Prot", nickProtEntry(true, num(30), num(1e300), items)}}}});
    const RectangleCriterion& c = inspect.RectangleDetector.criterions[0];
    ASSERT_EQ(c.nick.size(), 2u);
    ASSERT_EQ(c.prot.size(), 2u);
    // A GeneralProt beyond float range is not usable: the nick limit stays.
    expectNickProt(c.prot[0], 0.0, 0.1f, 0.03f, 0.25, "first counting item");
    // The nick ratio is 1 - 0.9, which in double is slightly below 0.1; narrowing it gives the
    // float nearest to 0.1, so the literal has to be 0.1f. The range from 100 to 300 micrometres
    // becomes 0.1f to 0.3f.
    expectNickProt(c.nick[1], 0.1f, 0.3f, 0.03f, 0.1f, "last item");
}

TEST(CopperMapping, EnabledListEntryWithoutUsableArrayEmptiesBothLists) {
    // Three ways of having no usable list: null, a number, and an array without items. For the
    // line entry, null means that the key is missing, because nickProtEntry drops it; for the pad
    // entry, the Radius key is there and holds null. In each case the enabled entry clears the
    // groups it started with instead of keeping them.
    for (const Json& items : {Json(), num(3), array({})}) {
        InspectSettings inspect = mapped({{"Line", {{"Nick&Prot", nickProtEntry(true, num(30), num(40), items)}}},
                                          {"Pad", {{"Radius", entry(true, {{"Radius", items}})}}}});
        EXPECT_TRUE(inspect.LineDetector.criterions[0].nick.empty()) << items;
        EXPECT_TRUE(inspect.LineDetector.criterions[0].prot.empty()) << items;
        EXPECT_TRUE(inspect.CirclePadDetector.criterions[0].minSize.empty()) << items;
        EXPECT_TRUE(inspect.CirclePadDetector.criterions[0].maxSize.empty()) << items;
    }
    // A disabled entry leaves the start groups.
    InspectSettings inspect = mapped({{"Line", {{"Nick&Prot", nickProtEntry(false, num(30), num(40), array({}))}}}});
    EXPECT_EQ(inspect.LineDetector.criterions[0].nick.size(), 2u);
}

TEST(CopperMapping, SizeListsOneGroupEachPerItem) {
    InspectSettings inspect =
        mapped({{"Pad",
                 {{"Radius",
                   entry(true, {{"Radius", array({rangeItem(0, 100, 0.9, 1.1), rangeItem(100, 600, 0.8, 1.25)})}})}}}});
    // A size item yields one minSize and one maxSize group at the same index, and the two share
    // the same begin and end.
    const CircleCriterion& c = inspect.CirclePadDetector.criterions[0];
    ASSERT_EQ(c.minSize.size(), 2u);
    ASSERT_EQ(c.maxSize.size(), 2u);
    const double begins[] = {0.0, 0.1f}, ends[] = {0.1f, 0.6f};
    // The lower limits are 1 minus the first ratio: 1 - 0.9 and 1 - 0.8. The upper ones are the
    // second ratio minus 1: 1.1 - 1 and 1.25 - 1. Only the last result is exact in binary, so it
    // alone can be written without the f suffix.
    const double lows[] = {0.1f, 0.2f}, highs[] = {0.1f, 0.25};
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(got(c.minSize[i].begin), set(begins[i]));
        EXPECT_EQ(got(c.minSize[i].end), set(ends[i]));
        EXPECT_EQ(got(c.minSize[i].ratio), set(lows[i]));
        EXPECT_EQ(got(c.maxSize[i].begin), set(begins[i]));
        EXPECT_EQ(got(c.maxSize[i].end), set(ends[i]));
        EXPECT_EQ(got(c.maxSize[i].ratio), set(highs[i]));
    }
}

TEST(CopperMapping, LineWidthRebuildsListsAndKeepsMinimumWithoutUsableValue) {
    // The entry has Widths but no MinLineWidth. The two 0.05f checks below therefore have
    // different sources: minSizeAbsolute keeps its default, while the end of the maxSize group
    // comes from the item's 50 micrometres. The ratios are 1 - 0.7 and 1.3 - 1, both 0.3f once
    // narrowed.
    InspectSettings inspect =
        mapped({{"Line", {{"Width", entry(true, {{"Widths", array({rangeItem(0, 50, 0.7, 1.3)})}})}}}});
    const LineCriterion& c = inspect.LineDetector.criterions[0];
    EXPECT_EQ(got(c.minSizeAbsolute), set(0.05f));
    ASSERT_EQ(c.minSize.size(), 1u);
    EXPECT_EQ(got(c.minSize[0].ratio), set(0.3f));
    EXPECT_EQ(got(c.maxSize[0].ratio), set(0.3f));
    EXPECT_EQ(got(c.maxSize[0].end), set(0.05f));
}

TEST(CopperMapping, ParametersNotAppliedChangeNothing) {
    // The entries are enabled and their nodes well formed, so nothing is skipped for being
    // disabled or unusable. The Fineshort entry even carries the parameter that Dishdown uses:
    // there, High would move the oxide filter to 70, while here it has to stay at 90.
    const Json document = {
        {"DRC", {{"Fineshort", entry(true, {{"Senstivety", name("High")}})}}},
        {"General", {{"EtchValue", num(12)}, {"Thinkness", num(35)}}},
        {"SMT", {{"Size", entry(true, {{"Tolerance", range(0.5, 1.5)}})}}},
    };
    InspectSettings inspect = mapped(document);
    EXPECT_EQ(got(inspect.PostProcessing.OxideFilter.circleNick), set(90.0f));
    // The SMT group has no Nick&Prot entry, so the two default nick groups remain, and the Size
    // entry adds no second criterion.
    EXPECT_EQ(inspect.RectangleDetector.criterions[0].nick.size(), 2u);
    EXPECT_EQ(inspect.RectangleDetector.criterions.size(), 1u);
}

TEST(CopperMapping, LearnGetsOnlyTheMiddleThreshold) {
    struct Case {
        Json middle;
        Got expected;
    };
    // Got{} means unset with the value 0.0, the state in which a new LearnSettings holds this
    // field. An overflowing number leaves it that way, and so does an ENUM whose text merely looks
    // like a number, since the text is not converted.
    for (const Case& c : {Case{num(0.1), set(0.1f)}, Case{num(1e300), Got{}}, Case{name("0.1"), Got{}}}) {
        LearnSettings learn;
        mapUserConfigV1ToLearn(learn, parseUserConfigV1({{"General", {{"ContourizeMiddleThreshold", c.middle}}}}));
        EXPECT_EQ(got(learn.Binarization.relativeLowThresh), c.expected) << c.middle;
        // histThresh is checked in the usable case as well: writing the middle threshold must not
        // set its neighbour.
        EXPECT_FALSE(learn.Binarization.histThresh.has);
    }
}

}  // namespace
