/*
 * Builds small user parameter documents in memory, parses them with parseUserConfigV2 and checks
 * what the mapping writes into inspect or learn settings. Most inspect checks are table-driven: a
 * row names a document path and carries a reader for the target field, so a single loop covers
 * many parameters. Each document is mapped onto its own settings object, either default ones or
 * ones prepared by the test, so no state passes between cases. The remaining tests cover rank
 * selection, list resizing, out-of-range numbers and parameters that must leave the settings
 * alone.
 */
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "settings/inspect_settings.h"
#include "settings/learn_settings.h"
#include "transform/layout_mappings.h"
#include "transform_nodes.h"
#include "userconfig/user_config_v2.h"

using namespace paramtrans;
using namespace transformtest;

namespace {

// Takes the starting settings by value, so a test can pass a prepared object and get back a
// changed copy while its own stays as it was. The mapping writes on top of whatever inspect
// already holds, which is why untouched fields can be compared with their starting values.
InspectSettings mapped(const Json& document, InspectSettings inspect = InspectSettings()) {
    mapUserConfigV2ToInspect(inspect, parseUserConfigV2(document));
    return inspect;
}

// Wraps one parameter as group, entry, parameter: "DRC", "Island", "Size" gives {"DRC": {"Island":
// ...}} with Size inside the entry. The doubled braces matter, because the Json type builds an
// object from a list of key and value pairs.
Json inEntry(const char* group, const char* entryKey, bool enable, const char* param, const Json& value) {
    return {{group, {{entryKey, entry(enable, {{param, value}})}}}};
}

// The field of a rank's criterion, or nothing when the detector has no
// criterion of that rank; for a list field, also the length of its list.
struct RankGot {
    // Must be checked before value, which stays default-constructed when the criterion is absent.
    bool exists = false;
    Got value;
    // Stays 0 for fields read through CRIT, so it has meaning only for GROUP0 readers.
    std::size_t listSize = 0;
};
using RankReader = RankGot (*)(InspectSettings&, int rank);

// Looks the rank up with find, because operator[] would insert the missing criterion and make
// every rank appear to exist. The lambda captures nothing, which lets it convert to the plain
// function pointer RankReader.
#define CRIT(detector, path)                                     \
    [](InspectSettings& s, int r) {                              \
        const auto it = s.detector.criterions.find(r);           \
        if (it == s.detector.criterions.end()) return RankGot{}; \
        return RankGot{true, got(it->second.path), 0};           \
    }
// Reads the first group of a list inside the criterion. An empty list counts as not existing,
// which keeps list[0] from being read out of bounds; the list length is returned so that a test
// can see whether the list was cut.
#define GROUP0(detector, list, field)                                                       \
    [](InspectSettings& s, int r) {                                                         \
        const auto it = s.detector.criterions.find(r);                                      \
        if (it == s.detector.criterions.end() || it->second.list.empty()) return RankGot{}; \
        return RankGot{true, got(it->second.list[0].field), it->second.list.size()};        \
    }

// Every per-rank step. Lengths are micrometres, areas square micrometres;
// the ratios of the size steps are taken in float arithmetic.
struct RankCase {
    const char* group;
    const char* entry;
    const char* param;
    // In the units of the user document, before any conversion.
    double input;
    RankReader read;
    // Must match exactly, with no tolerance, so the literal needs the precision of the stored
    // field: 0.04f and 0.04 are different numbers.
    Got expected;
    // Has to be true for GROUP0 rows and false for CRIT rows. A CRIT row marked true fails, since
    // its list size is 0; a GROUP0 row marked false silently loses its list size check.
    bool list;
};

// Lengths shrink by 1000 and areas by 1000000: a Width of 40 becomes 0.04, an Area of 2500 becomes
// 0.0025. Width ratios pass unchanged, while size ratios become the distance from 1, so 0.75 and
// 1.25 both give 0.25. Thresholds lose their fraction toward zero: 80.9 gives 80 and -3.7 gives
// -3, where rounding down would give -4.
const std::vector<RankCase> kRankCases = {
    {"PAndG", "LowFreqNick", "Width", 40, CRIT(PolygonDetector, lowFreqNick.dis), set(0.04f), false},
    {"PAndG", "LowFreqNick", "Length", 500, CRIT(PolygonDetector, lowFreqNick.length), set(0.5f), false},
    {"PAndG", "LowFreqNick", "Area", 2500, CRIT(PolygonDetector, lowFreqNick.area), set(0.0025f), false},
    {"PAndG", "LowFreqProt", "Width", 45, CRIT(PolygonDetector, lowFreqProt.dis), set(0.045f), false},
    {"PAndG", "LowFreqProt", "Length", 600, CRIT(PolygonDetector, lowFreqProt.length), set(0.6f), false},
    {"PAndG", "LowFreqProt", "Area", 3600, CRIT(PolygonDetector, lowFreqProt.area), set(0.0036f), false},
    {"PAndG", "HighFreqNick", "Width", 20, CRIT(PolygonDetector, highFreqNick.dis), set(0.02f), false},
    {"PAndG", "HighFreqNick", "Length", 300, CRIT(PolygonDetector, highFreqNick.length), set(0.3f), false},
    {"PAndG", "HighFreqNick", "Area", 900, CRIT(PolygonDetector, highFreqNick.area), set(0.0009f), false},
    {"PAndG", "HighFreqProt", "Width", 25, CRIT(PolygonDetector, highFreqProt.dis), set(0.025f), false},
    {"PAndG", "HighFreqProt", "Length", 350, CRIT(PolygonDetector, highFreqProt.length), set(0.35f), false},
    {"PAndG", "HighFreqProt", "Area", 1600, CRIT(PolygonDetector, highFreqProt.area), set(0.0016f), false},
    {"DRC", "Island", "Size", 60, CRIT(TopologyDetector, island.size), set(0.06f), false},
    {"DRC", "Island", "Area", 3600, CRIT(TopologyDetector, island.area), set(0.0036f), false},
    {"DRC", "Pinhole", "Size", 50, CRIT(TopologyDetector, pinhole.size), set(0.05f), false},
    {"DRC", "Pinhole", "Area", 2500, CRIT(TopologyDetector, pinhole.area), set(0.0025f), false},
    {"Pad", "Nick", "WidthAbsolute", 35, GROUP0(CirclePadDetector, nick, disAbsolute), set(0.035f), true},
    {"Pad", "Nick", "WidthRatio", 0.3, GROUP0(CirclePadDetector, nick, disRatio), set(0.3f), true},
    {"Pad", "Nick", "Length", 200, GROUP0(CirclePadDetector, nick, length), set(0.2f), true},
    {"Pad", "Nick", "Area", 1000, GROUP0(CirclePadDetector, nick, area), set(0.001f), true},
    {"Pad", "Prot", "WidthAbsolute", 40, GROUP0(CirclePadDetector, prot, disAbsolute), set(0.04f), true},
    {"Pad", "Prot", "WidthRatio", 0.35, GROUP0(CirclePadDetector, prot, disRatio), set(0.35f), true},
    {"Pad", "Prot", "Length", 250, GROUP0(CirclePadDetector, prot, length), set(0.25f), true},
    {"Pad", "Prot", "Area", 1500, GROUP0(CirclePadDetector, prot, area), set(0.0015f), true},
    // 1.0f - 0.8f and 1.2f - 1.0f, not the decimal 0.2.
    {"Pad", "MinSize", "Ratio", 0.8, GROUP0(CirclePadDetector, minSize, ratio), set(0.19999998807907104), true},
    {"Pad", "MaxSize", "Ratio", 1.2, GROUP0(CirclePadDetector, maxSize, ratio), set(0.20000004768371582), true},
    {"Line", "Nick", "WidthAbsolute", 25, GROUP0(LineDetector, nick, disAbsolute), set(0.025f), true},
    {"Line", "Nick", "WidthRatio", 0.25, GROUP0(LineDetector, nick, disRatio), set(0.25f), true},
    {"Line", "Nick", "Length", 150, GROUP0(LineDetector, nick, length), set(0.15f), true},
    {"Line", "Nick", "Area", 625, GROUP0(LineDetector, nick, area), set(0.000625f), true},
    {"Line", "Prot", "WidthAbsolute", 30, GROUP0(LineDetector, prot, disAbsolute), set(0.03f), true},
    {"Line", "Prot", "WidthRatio", 0.28, GROUP0(LineDetector, prot, disRatio), set(0.28f), true},
    {"Line", "Prot", "Length", 180, GROUP0(LineDetector, prot, length), set(0.18f), true},
    {"Line", "Prot", "Area", 900, GROUP0(LineDetector, prot, area), set(0.0009f), true},
    {"Line", "MinWidth", "Absolute", 45, CRIT(LineDetector, minSizeAbsolute), set(0.045f), false},
    {"Line", "MinWidth", "Ratio", 0.75, GROUP0(LineDetector, minSize, ratio), set(0.25), true},
    {"Line", "MaxWidth", "Ratio", 1.25, GROUP0(LineDetector, maxSize, ratio), set(0.25), true},
    {"DRC", "AnomalyColorOnConductor", "Threshold", 80.9, CRIT(AnomalyColor, conductor.threshold), set(80), false},
    {"DRC", "AnomalyColorOnConductor", "Threshold", -3.7, CRIT(AnomalyColor, conductor.threshold), set(-3), false},
    {"DRC", "AnomalyColorOnConductor", "Size", 20, CRIT(AnomalyColor, conductor.size), set(0.02f), false},
    {"DRC", "AnomalyColorOnConductor", "Area", 400, CRIT(AnomalyColor, conductor.area), set(0.0004f), false},
    {"DRC", "AnomalyColorOnLaminate", "Threshold", 75.2, CRIT(AnomalyColor, laminate.threshold), set(75), false},
    {"DRC", "AnomalyColorOnLaminate", "Size", 30, CRIT(AnomalyColor, laminate.size), set(0.03f), false},
    {"DRC", "AnomalyColorOnLaminate", "Area", 900, CRIT(AnomalyColor, laminate.area), set(0.0009f), false},
    {"DRC", "Space", "Minimum", 100, CRIT(SpacingDetector, distance), set(0.1f), false},
};

// The input is part of the label because the path alone does not identify a row:
// AnomalyColorOnConductor Threshold appears twice, with 80.9 and -3.7.
std::string label(const RankCase& c) {
    return userPath("Paper", c.group, c.entry, c.param) + " = " + std::to_string(c.input);
}

TEST(PaperMapping, EachRankStepReachesItsFieldOfTheNamedRank) {
    for (const RankCase& c : kRankCases) {
        // Each row gets a document with just its own parameter, so a value found in the field can
        // only come from that step.
        InspectSettings inspect =
            mapped(inEntry(c.group, c.entry, true, c.param, array({ranked(c.input, "critical")})));
        // "critical" is rank 1, which the default settings do not contain, so the criterion read
        // here was created by the mapping.
        const RankGot result = c.read(inspect, 1);
        // An assertion, since the value means nothing without a criterion. It leaves the whole
        // test, so the rows after a missing criterion are not run.
        ASSERT_TRUE(result.exists) << label(c);
        EXPECT_EQ(result.value, c.expected) << label(c);
        if (c.list) {
            // The new criterion starts with the default groups, and the step must leave just the
            // one it wrote.
            EXPECT_EQ(result.listSize, 1u) << label(c);
        }
    }
}

// Enable false must stop the parameters as well as the switch: the documents match those of the
// previous test except for that flag.
TEST(PaperMapping, ADisabledEntryCreatesNoCriterion) {
    for (const RankCase& c : kRankCases) {
        InspectSettings inspect =
            mapped(inEntry(c.group, c.entry, false, c.param, array({ranked(c.input, "critical")})));
        EXPECT_FALSE(c.read(inspect, 1).exists) << label(c);
    }
}

// A value that would not be finite is dropped before its rank is looked up:
// no criterion appears and no list is cut.
TEST(PaperMapping, ValueNotFiniteIsSkippedBeforeAnythingIsCreated) {
    for (const RankCase& c : kRankCases) {
        // Thresholds are whole numbers and saturate instead of being dropped, so they would create
        // a criterion here; ThresholdBeyondThirtyTwoBitsSaturates covers them.
        if (std::string(c.param) == "Threshold") continue;
        // 1e300 is a finite double but far beyond the float range of about 3.4e38, even after
        // division by 1000000. The "critical" item would have to create a criterion, the "Default"
        // item would change the one that already exists.
        InspectSettings inspect = mapped(
            inEntry(c.group, c.entry, true, c.param, array({ranked(1e300, "critical"), ranked(1e300, "Default")})));
        EXPECT_FALSE(c.read(inspect, 1).exists) << label(c);
        if (c.list) {
            // Rank 0 is "Default", whose lists start with two groups. A size of 1 would mean the
            // list was cut before the value was rejected.
            EXPECT_EQ(c.read(inspect, 0).listSize, 2u) << label(c);
        }
    }
}

// The threshold must be set; beyond 32 bits it takes the nearest bound.
TEST(PaperMapping, ThresholdBeyondThirtyTwoBitsSaturates) {
    // The two entries test one bound each: 1e12 lies above INT_MAX (2147483647) and -1e300 far
    // below INT_MIN. Casting such a double straight to int is undefined behaviour in C++, so the
    // limit has to be applied before the conversion.
    InspectSettings inspect =
        mapped({{"DRC",
                 {{"AnomalyColorOnConductor", entry(true, {{"Threshold", array({ranked(1e12, "critical")})}})},
                  {"AnomalyColorOnLaminate", entry(true, {{"Threshold", array({ranked(-1e300, "critical")})}})}}}});
    EXPECT_EQ(got(inspect.AnomalyColor.criterions[1].conductor.threshold), set(INT_MAX));
    EXPECT_EQ(got(inspect.AnomalyColor.criterions[1].laminate.threshold), set(INT_MIN));
}

struct SwitchCase {
    const char* group;
    const char* entry;
    Got (*read)(InspectSettings&);
};
// Accepts a path to any field of InspectSettings, not just switches; DirectValuesAndMergeType uses
// it for thresholds and the merge fields too.
#define READ(path) [](InspectSettings& s) { return got(s.path); }

const std::vector<SwitchCase> kSwitchCases = {
    {"PAndG", "LowFreqNick", READ(PolygonDetector.lowFreqNickEnable)},
    {"PAndG", "LowFreqProt", READ(PolygonDetector.lowFreqProtEnable)},
    {"PAndG", "HighFreqNick", READ(PolygonDetector.highFreqNickEnable)},
    {"PAndG", "HighFreqProt", READ(PolygonDetector.highFreqProtEnable)},
    {"DRC", "Island", READ(TopologyDetector.islandEnable)},
    {"DRC", "Pinhole", READ(TopologyDetector.pinholeEnable)},
    {"Pad", "Nick", READ(CirclePadDetector.nickEnable)},
    {"Pad", "Prot", READ(CirclePadDetector.protEnable)},
    {"Pad", "MinSize", READ(CirclePadDetector.minSizeEnable)},
    {"Pad", "MaxSize", READ(CirclePadDetector.maxSizeEnable)},
    {"Line", "Nick", READ(LineDetector.nickEnable)},
    {"Line", "Prot", READ(LineDetector.protEnable)},
    {"Line", "MinWidth", READ(LineDetector.minSizeEnable)},
    {"Line", "MaxWidth", READ(LineDetector.maxSizeEnable)},
    {"DRC", "AnomalyColorOnConductor", READ(AnomalyColor.conductorEnable)},
    {"DRC", "AnomalyColorOnLaminate", READ(AnomalyColor.laminateEnable)},
    {"DRC", "Space", READ(SpacingDetector.enable)},
};

// Compares every switch in the table for each enabled entry, so an entry wired to a neighbour's
// switch fails twice: its own stays false and the other turns true.
TEST(PaperMapping, EachEntrySetsOnlyItsOwnSwitch) {
    for (const SwitchCase& enabled : kSwitchCases) {
        // The entry carries no parameters, which shows that Enable alone drives the switch.
        InspectSettings inspect = mapped({{enabled.group, {{enabled.entry, entry(true)}}}});
        for (const SwitchCase& c : kSwitchCases) {
            // Comparing addresses identifies the row itself, which works only because both loops
            // take references into the same vector; loop copies would never compare equal.
            EXPECT_EQ(c.read(inspect), set(&c == &enabled))
                << enabled.entry << " enabled, " << c.group << "." << c.entry;
        }
    }
    // An empty document must leave every switch off, so none is on by default.
    InspectSettings none = mapped(Json::object());
    for (const SwitchCase& c : kSwitchCases) EXPECT_EQ(c.read(none), set(false)) << c.entry;
}

TEST(PaperMapping, DirectValuesAndMergeType) {
    struct Case {
        const char* what;
        Json general;
        Got (*read)(InspectSettings&);
        Got expected;
    };
    // Rejected inputs are expected to leave the starting value: 30.0 for the high threshold, 0.2
    // for the merge distance, 7 for the merge mode. Accepted inputs differ from those, so a
    // skipped step cannot pass as an applied one. MergeType ignores letter case but not spacing:
    // "sameTYPE" gives 1, "same type" changes nothing.
    const std::vector<Case> cases = {
        {"Paper/General/ContourizeHighThreshold",
         {{"ContourizeHighThreshold", num(30.1)}},
         READ(Binarization.multiHighThresh),
         set(30.1f)},
        {"Paper/General/ContourizeHighThreshold, not finite",
         {{"ContourizeHighThreshold", num(1e300)}},
         READ(Binarization.multiHighThresh),
         set(30.0)},
        {"Paper/General/ContourizeLowThreshold",
         {{"ContourizeLowThreshold", num(18.5)}},
         READ(Binarization.multiLowThresh),
         set(18.5)},
        {"Paper/General/MergeType", {{"MergeType", name("sameTYPE")}}, READ(Summerize.mode), set(1)},
        {"Paper/General/MergeType, capitals", {{"MergeType", name("PRIORITY")}}, READ(Summerize.mode), set(2)},
        {"Paper/General/MergeType, none", {{"MergeType", name("None")}}, READ(Summerize.mode), set(0)},
        {"Paper/General/MergeType, two words", {{"MergeType", name("same type")}}, READ(Summerize.mode), set(7)},
        {"Paper/General/MergeType, not ENUM", {{"MergeType", {{"Value", "none"}}}}, READ(Summerize.mode), set(7)},
        {"Paper/General/MergeDistance", {{"MergeDistance", num(150)}}, READ(Summerize.distance), set(0.15)},
        {"Paper/General/MergeDistance, as array",
         {{"MergeDistance", array({num(150)})}},
         READ(Summerize.distance),
         set(0.2)},
        // Learn only: the inspect value stays.
        {"Paper/General/ContourizeMiddleThreshold",
         {{"ContourizeMiddleThreshold", num(0.1)}},
         READ(Binarization.relativeLowThresh),
         set(40.0)},
    };
    for (const Case& c : cases) {
        InspectSettings start;
        // 7 is none of the modes the names map to (0, 1 and 2), so an ignored MergeType can be
        // told apart from "None".
        start.Summerize.mode = 7;
        InspectSettings inspect = mapped({{"General", c.general}}, start);
        EXPECT_EQ(c.read(inspect), c.expected) << c.what;
    }
    // Kept out of the table because it belongs to PAndG, while the table's documents all sit under
    // General. The ratio is stored as given, 4.2, and not as 1 / 4.2, about 0.238, although the
    // two names order the sides differently.
    InspectSettings inspect = mapped({{"PAndG", {{"LowFreqLWRatio", num(4.2)}}}});
    EXPECT_EQ(got(inspect.PolygonDetector.lowFreqWHRatio), set(4.2f)) << "Paper/PAndG/LowFreqLWRatio, not inverted";
}

// Ranks are the names of RankOptions in any letter case; an item without
// "Rank" belongs to "Default"; the last item of a rank wins.
TEST(PaperMapping, ItemsGoToTheRankTheyName) {
    // Traced in order: 10 goes to rank 1, 20 has no rank and goes to 0, 30 goes to -1 and is later
    // replaced by 60. "critical " with its trailing space and "major" match no rank, so 40 does
    // not overwrite 10. The name "x" is no number and leaves the default rank at 20.
    const Json sizes = array({ranked(10, "CRITICAL"), num(20), ranked(30, "cosmetic"), ranked(40, "critical "),
                              ranked(50, "major"), name("x"), ranked(60, "Cosmetic")});
    InspectSettings inspect = mapped(inEntry("DRC", "Island", true, "Size", sizes));
    const auto& criterions = inspect.TopologyDetector.criterions;
    // Three criteria are ranks 1, 0 and -1; the unmatched items must not add a fourth.
    ASSERT_EQ(criterions.size(), 3u);
    EXPECT_EQ(got(criterions.at(1).island.size), set(0.01f));
    EXPECT_EQ(got(criterions.at(0).island.size), set(0.02f));
    EXPECT_EQ(got(criterions.at(-1).island.size), set(0.06f));
    // A new criterion starts from the defaults.
    EXPECT_EQ(got(criterions.at(1).island.area), set(2.5e-05f));
}

TEST(PaperMapping, RanksNotInTheTableReceiveNothing) {
    InspectSettings start;
    // Replaces the whole rank table, so "Default" is no longer in it and the item without a rank
    // has nowhere to go. "ghost" is listed, with the number -100, yet its item must not create a
    // criterion either.
    start.RankOptions = {{"critical", 1}, {"ghost", -100}};
    InspectSettings inspect =
        mapped(inEntry("DRC", "Space", true, "Minimum", array({num(90), ranked(80, "ghost")})), start);
    // Checked before the line below, because operator[] there would itself add a missing
    // criterion. The remaining one still holds its starting distance of 0.53 rather than 0.09 from
    // the input 90.
    EXPECT_EQ(inspect.SpacingDetector.criterions.size(), 1u);
    EXPECT_EQ(got(inspect.SpacingDetector.criterions[0].distance), set(0.53f));
}

TEST(PaperMapping, ListStepCutsOrGrowsTheListToOneGroup) {
    {
        // A new cosmetic criterion from the circle defaults: its nick list is cut
        // to the first start group, the other lists keep both start groups.
        InspectSettings inspect = mapped(inEntry("Pad", "Nick", true, "Length", array({ranked(20, "cosmetic")})));
        const CircleCriterion& c = inspect.CirclePadDetector.criterions.at(-1);
        // Guards the nick[0] reads that follow.
        ASSERT_EQ(c.nick.size(), 1u);
        // 20 divided by 1000 and stored as float, written out as a double. Only the length comes
        // from the document; the other fields checked below keep the values of the first start
        // group.
        EXPECT_EQ(got(c.nick[0].length), set(0.019999999552965164));
        EXPECT_EQ(got(c.nick[0].begin), set(0.0));
        EXPECT_EQ(got(c.nick[0].end), set(0.1f));
        EXPECT_EQ(got(c.nick[0].disAbsolute), set(0.03f));
        EXPECT_EQ(got(c.nick[0].disRatio), set(0.25f));
        EXPECT_EQ(c.prot.size(), 2u);
        EXPECT_EQ(c.minSize.size(), 2u);
        EXPECT_EQ(c.maxSize.size(), 2u);
    }
    {
        // An empty list gets one group with the group defaults.
        InspectSettings start;
        // Rank 0 already exists in the defaults, so the step meets a present criterion with an
        // empty list instead of creating a new one.
        start.LineDetector.criterions[0].nick.clear();
        InspectSettings inspect = mapped(inEntry("Line", "Nick", true, "WidthRatio", array({num(0.4)})), start);
        const LineCriterion& c = inspect.LineDetector.criterions.at(0);
        ASSERT_EQ(c.nick.size(), 1u);
        EXPECT_EQ(got(c.nick[0].disRatio), set(0.4f));
        // The end of 10.0 comes from a default-constructed group; the start group kept in the
        // block above ends at 0.1.
        EXPECT_EQ(got(c.nick[0].end), set(10.0));
        EXPECT_EQ(got(c.nick[0].disAbsolute), set(0.03f));
    }
}

TEST(PaperMapping, ParametersNotAppliedChangeNothing) {
    const Json smt = {{"FingerTipNick", entry(true, {{"WidthAbsolute", array({num(30)})}})},
                      {"MinSize", entry(true, {{"Ratio", array({num(0.5)})}})}};
    // The Line entry uses "Width", while the parameters that take effect for a line nick include
    // "WidthAbsolute" and "WidthRatio". The enabled entries themselves are well formed, so only
    // their parameters are ignored.
    InspectSettings inspect = mapped({{"SMT", smt}, {"Line", {{"Nick", entry(true, {{"Width", array({num(30)})}})}}}});
    EXPECT_EQ(inspect.RectangleDetector.criterions.size(), 1u);
    // Two groups prove that no list step ran, since an applied one would leave a single group.
    EXPECT_EQ(inspect.RectangleDetector.criterions[0].nick.size(), 2u);
    EXPECT_EQ(inspect.LineDetector.criterions[0].nick.size(), 2u);
    // The switch still follows Enable even though the entry's parameter is not applied.
    EXPECT_EQ(got(inspect.RectangleDetector.nickEnable), set(true));
}

TEST(PaperMapping, LearnGetsOnlyTheMiddleThreshold) {
    LearnSettings learn;
    // The same key leaves the inspect settings at 40.0 in DirectValuesAndMergeType; here it must
    // arrive.
    mapUserConfigV2ToLearn(learn, parseUserConfigV2({{"General", {{"ContourizeMiddleThreshold", num(0.1)}}}}));
    EXPECT_EQ(got(learn.Binarization.relativeLowThresh), set(0.1f));
    LearnSettings untouched;
    mapUserConfigV2ToLearn(untouched, parseUserConfigV2({{"General", {{"ContourizeMiddleThreshold", num(-1e300)}}}}));
    // -1e300 does not fit a float, so the field must stay unset rather than hold an infinity or a
    // zero.
    EXPECT_FALSE(untouched.Binarization.relativeLowThresh.has);
}

}  // namespace
