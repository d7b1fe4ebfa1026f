/*
 * Tests the whole settings document: its defaults, its reader and writer, and the load and save
 * calls that go through a file. Texts are given either to parseInspectSettings() directly or to
 * load(), which adds the guard, its log lines and the object's loadRecord. Results are checked on
 * single fields or by writing the object again and comparing with freshDocument(). Much depends on
 * the reader working in a fixed order of its own and stopping at the first refused value, so what
 * an object holds after a failed load is defined. Criteria also depend on RankOptions, which is
 * read before them and links the names in the file to the map keys in memory.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "settings/inspect_document.h"
#include "settings/inspect_settings.h"
#include "test_support.h"

using namespace paramtrans;
using testsupport::InTempDir;
using testsupport::logLines;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

double widened(float v) { return static_cast<double>(v); }

const char* const kFile = "PCBOnlineSettings.json";
const std::string kGuard = "[loadWithLastWriteTimeChecking] ";

// Builds the expected criterion with the record's own writer, so changed criterion defaults need
// no second copy here; their exact values are checked in the criterion tests.
template <class Criterion, class Writer>
Json defaultCriterion(Writer write) {
    Json node;
    write(Criterion(), node);
    return node;
}

// The document of a newly constructed object, from the built-in defaults.
Json freshDocument() {
    // A new object holds one criterion per detector under rank value 0, and the built-in table
    // names that value "default", hence the key.
    auto withDefault = [](Json section, const Json& criterion) {
        section["criterions"] = Json::object({{"default", criterion}});
        return section;
    };
    Json js = Json::object();
    js["DebugView"] = false;
    js["RankOptions"] = Json::object({{"critical", 1}, {"default", 0}, {"cosmetic", -1}});
    js["GlobalSettings"] = Json::object({{"winBorder", 16}, {"border", 32}});
    js["OnlineAlign"] = Json::object({{"initErrorSize", Json::array({1024, 1024})},
                                      {"highThresh", widened(0.7f)},
                                      {"lowThresh", widened(0.55f)},
                                      {"lowThreshSize", 200}});
    // Plain literals such as 0.02 stand for double fields, widened() for float fields. Whole
    // numbers need the right kind too: 2.0 is written with a fraction and 2 without, and the
    // comparison is made on text.
    js["Registration"] = Json::object({{"refScale", 2.0},
                                       {"matchScale", 2},
                                       {"uniqueThresh", 0.02},
                                       {"mismatchThresh", 0.5},
                                       {"erodeKernel", Json::array({3, 3})}});
    js["Binarization"] = Json::object({{"relativeLowThresh", 40.0},
                                       {"relativeHighThresh", 15.0},
                                       {"histThresh", 50.0},
                                       {"multiLowThresh", 20.0},
                                       {"multiHighThresh", 30.0}});
    js["ClearanceDetector"] = Json::object({{"enable", true}, {"upper", 1.17}, {"lower", 0.82}, {"minSize", 0.01}});
    js["DrillMatcher"] = Json::object({{"shapeMissThresh", widened(0.05f)},
                                       {"drillFilterEnable", true},
                                       {"laminateDrillFilterAbsolute", widened(0.15f)},
                                       {"laminateDrillFilterRatio", widened(0.2f)},
                                       {"conductorDrillFilterAbsolute", widened(0.05f)},
                                       {"conductorDrillFilterRatio", widened(0.2f)}});
    js["DrillDetector"] = Json::object({{"minDrillRadius", 0.0},
                                        {"maxDrillRadius", 1.0},
                                        {"missingEnable", true},
                                        {"radiusEnable", true},
                                        {"radiusLower", widened(0.7f)},
                                        {"radiusUpper", widened(1.2f)},
                                        {"nickProtEnable", true},
                                        {"nickAbsolute", widened(0.05f)},
                                        {"protAbsolute", widened(0.05f)},
                                        {"nickRatio", widened(0.2f)},
                                        {"protRatio", widened(0.2f)},
                                        {"shiftEnable", true},
                                        {"shiftThresh", widened(0.2f)},
                                        {"breakageEnable", true},
                                        {"breakageThresh", widened(0.03f)},
                                        {"ringThinEnable", true},
                                        {"ringThinThresh", widened(0.05f)},
                                        {"ringCutEnable", true},
                                        {"islandEnable", true},
                                        {"islandSizeAbsolute", widened(0.08f)},
                                        {"islandSizeRatio", widened(0.3f)},
                                        {"blockEnable", false},
                                        {"blockAreaRatio", widened(0.2f)}});
    js["NonCircleDrillDetector"] = Json::object({{"missingEnable", true},
                                                 {"nickProtEnable", true},
                                                 {"nickAbsolute", widened(0.05f)},
                                                 {"protAbsolute", widened(0.05f)},
                                                 {"blockEnable", false},
                                                 {"blockAreaRatio", widened(0.2f)}});
    js["TopologyDetector"] = withDefault(Json::object({{"islandEnable", true}, {"pinholeEnable", true}}),
                                         defaultCriterion<TopologyCriterion>(serialize_topology_criterion));
    // The line and circle pad sections have the same four switches; withDefault() takes its
    // section by value, so adding one criterion does not touch the other section.
    const Json fourEnables =
        Json::object({{"nickEnable", true}, {"protEnable", true}, {"minSizeEnable", true}, {"maxSizeEnable", true}});
    js["LineDetector"] = withDefault(fourEnables, defaultCriterion<LineCriterion>(serialize_line_criterion));
    js["CirclePadDetector"] = withDefault(fourEnables, defaultCriterion<CircleCriterion>(serialize_circle_criterion));
    js["RectangleDetector"] = withDefault(Json::object({{"nickEnable", true}, {"protEnable", true}}),
                                          defaultCriterion<RectangleCriterion>(serialize_rectangle_criterion));
    js["PolygonDetector"] = withDefault(Json::object({{"highFreqNickEnable", true},
                                                      {"highFreqProtEnable", true},
                                                      {"lowFreqNickEnable", true},
                                                      {"lowFreqProtEnable", true},
                                                      {"lowFreqWHRatio", 5.0}}),
                                        defaultCriterion<PolygonCriterion>(serialize_polygon_criterion));
    js["AnomalyColor"] = withDefault(Json::object({{"conductorEnable", false}, {"laminateEnable", false}}),
                                     defaultCriterion<AnomalyColorCriterion>(serialize_anomaly_color_criterion));
    js["SpacingDetector"] =
        withDefault(Json::object({{"enable", true}}), defaultCriterion<SpacingCriterion>(serialize_spacing_criterion));
    // Indexing a missing key creates it, so this statement makes "PostProcessing" itself and the
    // next one adds a second filter to the same object.
    js["PostProcessing"]["UncriticalFilter"] = Json::object({{"polygonNick", widened(0.03f)},
                                                             {"polygonProt", widened(0.03f)},
                                                             {"criticalIsland", widened(0.07f)},
                                                             {"cosmeticIsland", widened(0.07f)},
                                                             {"criticalPinhole", widened(0.07f)},
                                                             {"cosmeticPinhole", widened(0.07f)},
                                                             {"criticalIslandEnable", true},
                                                             {"cosmeticIslandEnable", true},
                                                             {"criticalPinholeEnable", true},
                                                             {"cosmeticPinholeEnable", true}});
    js["PostProcessing"]["OxideFilter"] =
        Json::object({{"circleNick", 90.0}, {"lineNick", 90.0}, {"pinhole", 90.0}, {"polygonNick", 90.0}});
    js["Summerize"] = Json::object({{"distance", 0.2}, {"mode", 2}});
    return js;
}

// Returns the document that the writer makes from s; the check for unchanged or merged values
// compares this form.
Json parsed(const InspectSettings& s) {
    Json js;
    serializeInspectSettings(s, js);
    return js;
}

// Goes through the real file, so guard and log take part. The file name is the same each time and
// the guard compares whole seconds, so a further text needs a new object or one whose last load
// failed; otherwise it could be skipped as already loaded.
bool loadText(InspectSettings& s, const std::string& text) {
    writeFile(kFile, text);
    return s.load(".");
}

// Gives the suite its own fixture name while the set-up stays that of InTempDir.
class InspectDocument : public InTempDir {};

}  // namespace

TEST_F(InspectDocument, FreshObjectSavesItsDefaults) {
    const InspectSettings s;
    ASSERT_TRUE(s.save("."));
    const std::string text = readFile(kFile);
    EXPECT_EQ(text, dumpJsonText(freshDocument()));
    // The form on disk: indentation 4, floats widened, integral doubles with ".0".
    EXPECT_EQ(text.substr(0, 2), "{\n");
    EXPECT_EQ(text.substr(text.size() - 2), "}\n");
    // These fragments include the surrounding line breaks and indentation, so they pin the layout
    // and the key's position as well as the number.
    EXPECT_NE(text.find("\n        \"relativeLowThresh\": 40.0\n    },\n"), std::string::npos);
    EXPECT_NE(text.find("\n        \"highThresh\": 0.699999988079071,\n"), std::string::npos);
    EXPECT_NE(text.find("\n        \"initErrorSize\": [\n            1024,\n            1024\n        ],\n"),
              std::string::npos);
    // Values that are unset in a new object leave no key, and a section with nothing set is left
    // out entirely.
    EXPECT_EQ(text.find("OnlinePanelInfo"), std::string::npos);
    EXPECT_EQ(text.find("\"POA\""), std::string::npos);
    EXPECT_EQ(text.find("Version"), std::string::npos);
}

// Every key of the document is read and written back: the saved file is the
// loaded one in the writer's form.
TEST_F(InspectDocument, FullDocumentRoundTrip) {
    const std::string fixture = readFile(PARAMTRANS_FIXTURE_DIR "/settings/full_online.json");
    ASSERT_FALSE(fixture.empty());
    InspectSettings s;
    ASSERT_TRUE(loadText(s, fixture));
    // A separate folder keeps the loaded file apart from the saved one, and it must exist first
    // because save() does not create folders.
    testsupport::makeDir("out");
    ASSERT_TRUE(s.save("out"));
    EXPECT_EQ(readFile("out/PCBOnlineSettings.json"), dumpJsonText(Json::parse(fixture)));

    // The constructor's criterion under 0 stays, but no rank name carries 0 any more.
    EXPECT_EQ(s.LineDetector.criterions.count(0), 1u);
    EXPECT_EQ(s.LineDetector.criterions.at(2).nick.size(), 3u);
    // These fields are spot checks that the values really reached the object and were not merely
    // carried from text to text.
    EXPECT_EQ(s.OnlineAlign.refOffset.value.x, -3);
    EXPECT_EQ(s.Version.value, "Copper");

    // A second pass through a new object must give the same bytes, so the writer's output is
    // stable from the first save on.
    InspectSettings again;
    ASSERT_TRUE(again.load("out"));
    ASSERT_TRUE(again.save("."));
    EXPECT_EQ(readFile(kFile), readFile("out/PCBOnlineSettings.json"));
}

TEST_F(InspectDocument, ErrorFactorIsWrittenButNotRead) {
    InspectSettings s;
    // The flag must be set by hand: the value alone would not be written, as a new object's
    // document has no such key.
    s.OnlineAlign.errorFactor.has = true;
    s.OnlineAlign.errorFactor.value.width = 0.1f;
    s.OnlineAlign.errorFactor.value.height = 2.0f;
    const Json js = parsed(s);
    // The pair is written as an array in the order width, height.
    EXPECT_EQ(js["OnlineAlign"]["errorFactor"], Json::array({widened(0.1f), 2.0}));

    InspectSettings back;
    parseInspectSettings(js, back);
    EXPECT_FALSE(back.OnlineAlign.errorFactor.has);
}

// Values each kind takes, and documents that load without changing anything.
TEST_F(InspectDocument, AcceptedValues) {
    struct Case {
        const char* text;
        std::function<void(const InspectSettings&)> check;
    };
    const Case cases[] = {
        {R"({"GlobalSettings": {"border": 2.9, "winBorder": true}})",
         [](const InspectSettings& s) {
             // Integer fields cut the fraction, so 2.9 gives 2, and they accept booleans as 1 or
             // 0.
             EXPECT_EQ(s.GlobalSettings.border.value, 2);
             EXPECT_EQ(s.GlobalSettings.winBorder.value, 1);
         }},
        {R"({"GlobalSettings": {"border": -2.9, "winBorder": false}})",
         [](const InspectSettings& s) {
             // The cut goes towards zero for negative numbers also: -2.9 gives -2, not -3.
             EXPECT_EQ(s.GlobalSettings.border.value, -2);
             EXPECT_EQ(s.GlobalSettings.winBorder.value, 0);
         }},
        {R"({"Registration": {"refScale": true, "uniqueThresh": 3}})",
         [](const InspectSettings& s) {
             // The float field takes a boolean as 1.0, while the double field gets an integer
             // here; a boolean would be refused for it.
             EXPECT_EQ(s.Registration.refScale.value, 1.0f);
             EXPECT_EQ(s.Registration.uniqueThresh.value, 3.0);
         }},
        {R"({"LineDetector": {"maxSizeEnable": 0}, "CirclePadDetector": {"maxSizeEnable": 2}})",
         [](const InspectSettings& s) {
             // This switch is read as a number, with zero as false and 2 as true. The has flag
             // shows that 0 was taken as a value and not passed over.
             EXPECT_TRUE(s.LineDetector.maxSizeEnable.has);
             EXPECT_FALSE(s.LineDetector.maxSizeEnable.value);
             EXPECT_TRUE(s.CirclePadDetector.maxSizeEnable.value);
         }},
        {R"({"LineDetector": {"maxSizeEnable": 0.0000001}, "CirclePadDetector": {"maxSizeEnable": false}})",
         [](const InspectSettings& s) {
             // The test for zero is made before any rounding to an integer, so 0.0000001 still
             // switches it on. A real boolean is accepted too.
             EXPECT_TRUE(s.LineDetector.maxSizeEnable.value);
             EXPECT_FALSE(s.CirclePadDetector.maxSizeEnable.value);
         }},
        // A pair of another length is left alone and reading goes on.
        {R"({"OnlineAlign": {"refOffset": [3, 4, 5], "initErrorSize": [7]}, "Summerize": {"mode": 5}})",
         [](const InspectSettings& s) {
             // Three elements leave refOffset unset and one element leaves the size at 1024;
             // neither raises an error, as the later mode value shows.
             EXPECT_FALSE(s.OnlineAlign.refOffset.has);
             EXPECT_EQ(s.OnlineAlign.initErrorSize.value.width, 1024);
             EXPECT_EQ(s.Summerize.mode.value, 5);
         }},
        {R"({"OnlineAlign": {"refOffset": [1.9, -2.9], "initErrorSize": [true, false]}})",
         [](const InspectSettings& s) {
             // Each element follows the integer rules on its own: 1.9 becomes 1, -2.9 becomes -2,
             // and booleans become 1 and 0.
             EXPECT_TRUE(s.OnlineAlign.refOffset.has);
             EXPECT_EQ(s.OnlineAlign.refOffset.value.x, 1);
             EXPECT_EQ(s.OnlineAlign.refOffset.value.y, -2);
             EXPECT_EQ(s.OnlineAlign.initErrorSize.value.width, 1);
             EXPECT_EQ(s.OnlineAlign.initErrorSize.value.height, 0);
         }},
        // A section that is no object is skipped; the ones after it are read.
        {R"({"GlobalSettings": 5, "Registration": [1], "Summerize": {"mode": 7}, "Version": "Copper"})",
         [](const InspectSettings& s) {
             EXPECT_EQ(s.GlobalSettings.border.value, 32);
             EXPECT_EQ(s.Summerize.mode.value, 7);
             EXPECT_EQ(s.Version.value, "Copper");
         }},
        {R"({"PostProcessing": {"OxideFilter": {"pinhole": 1}, "UncriticalFilter": {"criticalIslandEnable": false}}})",
         [](const InspectSettings& s) {
             // Each filter is merged on its own, whichever comes first in the text.
             EXPECT_EQ(s.PostProcessing.OxideFilter.pinhole.value, 1.0f);
             EXPECT_FALSE(s.PostProcessing.UncriticalFilter.criticalIslandEnable.value);
         }},
        {R"({"globalsettings": {"border": 1}, "GlobalSettings": {"Border": 1, "extra": 3}})",
         [](const InspectSettings& s) { EXPECT_EQ(s.GlobalSettings.border.value, 32); }},
    };
    for (const auto& c : cases) {
        // A new object per case keeps values of one case from showing up in the next.
        InspectSettings s;
        EXPECT_TRUE(parseInspectSettings(Json::parse(c.text), s)) << c.text;
        c.check(s);
    }
    // A root that is no object still counts as a successful load and changes nothing. The object
    // inside the array is not searched for keys either, so its "DebugView" has no effect.
    for (const char* text : {"null", "[1, 2]", "5", "\"x\"", "{}", "[{\"DebugView\": true}]"}) {
        InspectSettings s;
        ASSERT_TRUE(loadText(s, text)) << text;
        EXPECT_EQ(dumpJsonText(parsed(s)), dumpJsonText(freshDocument())) << text;
    }
}

// A refused value ends the load at its key: the values taken before it in the
// reader's order stay, that key and every later one keep what they held.
TEST_F(InspectDocument, TypeErrorEndsTheLoadAtItsKey) {
    struct Case {
        const char* text;
        const char* error;
        std::function<void(const InspectSettings&)> check;
    };
    const Case cases[] = {
        {R"({"DebugView": null, "GlobalSettings": {"border": 1}})",
         "[json.exception.type_error.302] type must be boolean, but is null",
         [](const InspectSettings& s) { EXPECT_EQ(dumpJsonText(parsed(s)), dumpJsonText(freshDocument())); }},
        {R"({"OnlinePanelInfo": {"laminateThresh": 2, "conductorThresh": 1},
             "GlobalSettings": {"winBorder": 5, "border": "2"}, "OnlineAlign": {"highThresh": 0.5}})",
         "[json.exception.type_error.302] type must be number, but is string",
         [](const InspectSettings& s) {
             // Both panel values and winBorder are read before border throws, so they stay. The
             // valid highThresh belongs to a later section and keeps its default of 0.7.
             EXPECT_EQ(s.OnlinePanelInfo.conductorThresh.value, 1.0);
             EXPECT_EQ(s.OnlinePanelInfo.laminateThresh.value, 2.0);
             EXPECT_EQ(s.GlobalSettings.winBorder.value, 5);
             EXPECT_EQ(s.GlobalSettings.border.value, 32);
             EXPECT_EQ(s.OnlineAlign.highThresh.value, 0.7f);
         }},
        // "conductorThresh" comes before "laminateThresh" in the reader's order.
        {R"({"OnlinePanelInfo": {"laminateThresh": true, "conductorThresh": 1}})",
         "[json.exception.type_error.302] type must be number, but is boolean",
         [](const InspectSettings& s) {
             // The text gives laminateThresh first, yet conductorThresh has been stored by the
             // time the boolean is refused.
             EXPECT_TRUE(s.OnlinePanelInfo.conductorThresh.has);
             EXPECT_FALSE(s.OnlinePanelInfo.laminateThresh.has);
         }},
        {R"({"Registration": {"refScale": true, "uniqueThresh": true, "mismatchThresh": 0.25}})",
         "[json.exception.type_error.302] type must be number, but is boolean",
         [](const InspectSettings& s) {
             // The same boolean passes for the float field refScale and is refused for the double
             // field uniqueThresh. mismatchThresh comes after it and keeps 0.5 instead of taking
             // 0.25.
             EXPECT_EQ(s.Registration.refScale.value, 1.0f);
             EXPECT_EQ(s.Registration.mismatchThresh.value, 0.5);
         }},
        {R"({"OnlineAlign": {"lowThreshSize": 7, "refOffset": [3, "a"], "initErrorSize": [1, 2]}})",
         "[json.exception.type_error.302] type must be number, but is string",
         [](const InspectSettings& s) {
             // The 3 in refOffset is valid, but the pair is only stored once both elements have
             // been converted, so no half-filled value is left. initErrorSize is read later and
             // keeps its default.
             EXPECT_EQ(s.OnlineAlign.lowThreshSize.value, 7);
             EXPECT_FALSE(s.OnlineAlign.refOffset.has);
             EXPECT_EQ(s.OnlineAlign.initErrorSize.value.width, 1024);
         }},
        {R"({"OnlineAlign": {"refOffset": 3}})", "[json.exception.type_error.302] type must be array, but is number",
         [](const InspectSettings& s) { EXPECT_FALSE(s.OnlineAlign.refOffset.has); }},
        {R"({"LineDetector": {"nickEnable": false, "minSizeEnable": 1, "maxSizeEnable": 0}})",
         "[json.exception.type_error.302] type must be boolean, but is number",
         [](const InspectSettings& s) {
             // The minimum-size switch demands a real boolean, so 1 is refused there although the
             // maximum-size switch would take it. The latter comes later and stays on.
             EXPECT_FALSE(s.LineDetector.nickEnable.value);
             EXPECT_TRUE(s.LineDetector.maxSizeEnable.value);
         }},
        {R"({"LineDetector": {"maxSizeEnable": "on"}})",
         "[json.exception.type_error.302] type must be number, but is string",
         [](const InspectSettings& s) { EXPECT_TRUE(s.LineDetector.maxSizeEnable.value); }},
        // The filters sit between the polygon detector and "POA" in the reader's order.
        {R"({"PolygonDetector": {"lowFreqWHRatio": 1}, "PostProcessing": {"OxideFilter": {"lineNick": 1},
             "UncriticalFilter": {"criticalPinholeEnable": 0}}, "POA": {"searchSize": 1}})",
         "[json.exception.type_error.302] type must be boolean, but is number",
         [](const InspectSettings& s) {
             // UncriticalFilter is read before OxideFilter, so its refused 0 keeps lineNick at 90
             // even though the text gives lineNick first.
             EXPECT_EQ(s.PolygonDetector.lowFreqWHRatio.value, 1.0f);
             EXPECT_EQ(s.PostProcessing.OxideFilter.lineNick.value, 90.0f);
             EXPECT_FALSE(s.POA.searchSize.has);
         }},
        // "AnomalyColor" comes after "Summerize", "Version" after everything.
        {R"({"AnomalyColor": {"conductorEnable": true}, "Summerize": {"mode": 9}, "Version": 1})",
         "[json.exception.type_error.302] type must be string, but is number",
         [](const InspectSettings& s) {
             // Both sections were complete before "Version" was refused, so a failed load can
             // still have changed nearly the whole object.
             EXPECT_TRUE(s.AnomalyColor.conductorEnable.value);
             EXPECT_EQ(s.Summerize.mode.value, 9);
             EXPECT_FALSE(s.Version.has);
         }},
        {R"({"RankOptions": {"cosmetic": -1, "critical": "x", "default": 0}, "GlobalSettings": {"border": 1}})",
         "[json.exception.type_error.302] type must be number, but is string",
         [](const InspectSettings& s) {
             // The built-in table is emptied before the new entries are read. After the error it
             // holds only what came before "critical", not the three built-in names, and later
             // code must cope with such a table.
             EXPECT_EQ(s.RankOptions, (RankTable{{"cosmetic", -1}}));
             EXPECT_EQ(s.GlobalSettings.border.value, 32);
         }},
        // An error inside a criterion: the sections after it are not read.
        {R"({"TopologyDetector": {"islandEnable": false, "criterions": {"critical": {"island": {"size": 2}},
             "default": {"pinhole": {"area": "x"}}}}, "LineDetector": {"nickEnable": false}})",
         "[json.exception.type_error.302] type must be number, but is string",
         [](const InspectSettings& s) {
             // The names are handled in the order "critical", "default", so rank 1 already has its
             // island size when the error arises under rank 0. The switch of the same section was
             // read before its criteria.
             EXPECT_FALSE(s.TopologyDetector.islandEnable.value);
             EXPECT_EQ(s.TopologyDetector.criterions.at(1).island.size.value, 2.0f);
             EXPECT_TRUE(s.LineDetector.nickEnable.value);
         }},
    };
    for (const auto& c : cases) {
        InspectSettings s;
        EXPECT_FALSE(loadText(s, c.text)) << c.text;
        const auto lines = logLines();
        // Checked before indexing from the end, because with fewer than two lines size() - 2 would
        // wrap around. Only the last two lines are looked at, as the log keeps growing over the
        // cases.
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[lines.size() - 2], kGuard + c.error) << c.text;
        EXPECT_EQ(lines.back(), kGuard + "load failed");
        // The cleared flag is what allows the next load to read the file again even when its name
        // and write time are the same.
        EXPECT_FALSE(s.loadRecord.loaded);
        c.check(s);
    }
}

// Numbers the field's type cannot hold are refused like a type error, so the
// next save never writes a null that a later load would refuse.
TEST_F(InspectDocument, OutOfRangeValuesAreRefused) {
    struct Case {
        const char* text;
        const char* error;
        std::function<void(const InspectSettings&)> check;
    };
    // The float limit is about 3.4e38 and the int limits are -2147483648 and 2147483647, so the
    // cases include values just outside both int edges. 4294967296 is 2 to the power of 32 and
    // would turn into 0 if merely cut to 32 bits. The message prints the number as JSON holds it:
    // 3e9 is a floating number and appears as 3000000000.0, while 2147483648 has no fraction.
    const Case cases[] = {
        {R"({"OnlineAlign": {"highThresh": 1e40, "lowThresh": 0.25}, "Summerize": {"mode": 1}})",
         "value out of range: 1e+40",
         [](const InspectSettings& s) {
             // The old value stays and reading ends there, so the mode given in a later section is
             // not taken.
             EXPECT_EQ(s.OnlineAlign.highThresh.value, 0.7f);
             EXPECT_EQ(s.Summerize.mode.value, 2);
         }},
        {R"({"OnlineAlign": {"highThresh": -3.5e38}})", "value out of range: -3.5e+38", nullptr},
        {R"({"GlobalSettings": {"winBorder": 4294967296, "border": 1}})", "value out of range: 4294967296",
         [](const InspectSettings& s) { EXPECT_EQ(s.GlobalSettings.winBorder.value, 16); }},
        {R"({"GlobalSettings": {"winBorder": 2147483648}})", "value out of range: 2147483648", nullptr},
        {R"({"GlobalSettings": {"winBorder": -2147483649}})", "value out of range: -2147483649", nullptr},
        {R"({"GlobalSettings": {"winBorder": 3e9}})", "value out of range: 3000000000.0", nullptr},
        {R"({"GlobalSettings": {"winBorder": 18446744073709551615}})", "value out of range: 18446744073709551615",
         nullptr},
        {R"({"LineDetector": {"maxSizeEnable": 1e39}})", "value out of range: 1e+39",
         [](const InspectSettings& s) { EXPECT_TRUE(s.LineDetector.maxSizeEnable.value); }},
        {R"({"RankOptions": {"a": 1, "b": 5e9}})", "value out of range: 5000000000.0",
         [](const InspectSettings& s) {
             // Entries before the refused one remain in the table, as with a type error.
             EXPECT_EQ(s.RankOptions, (RankTable{{"a", 1}}));
         }},
        {R"({"OnlineAlign": {"refOffset": [1, 99999999999]}})", "value out of range: 99999999999",
         [](const InspectSettings& s) { EXPECT_FALSE(s.OnlineAlign.refOffset.has); }},
        {R"({"AnomalyColor": {"criterions": {"default": {"laminate": {"threshold": 1e10}}}}})",
         "value out of range: 10000000000.0",
         [](const InspectSettings& s) { EXPECT_EQ(s.AnomalyColor.criterions.at(0).laminate.threshold.value, 80); }},
        {R"({"SpacingDetector": {"criterions": {"default": {"distance": 1e39}}}})", "value out of range: 1e+39",
         [](const InspectSettings& s) { EXPECT_EQ(s.SpacingDetector.criterions.at(0).distance.value, 0.53f); }},
    };
    for (const auto& c : cases) {
        InspectSettings s;
        EXPECT_FALSE(loadText(s, c.text)) << c.text;
        const auto lines = logLines();
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[lines.size() - 2], kGuard + c.error) << c.text;
        EXPECT_EQ(lines.back(), kGuard + "load failed");
        // Cases that only matter for their message have no check; calling an empty std::function
        // would throw.
        if (c.check) c.check(s);
        // The JSON library writes infinity as null, so a number that had overflowed its float
        // would show up in this file. The defaults write no null of their own, which makes the
        // plain text search sufficient.
        ASSERT_TRUE(s.save("."));
        EXPECT_EQ(readFile(kFile).find("null"), std::string::npos) << c.text;
    }

    // The edges that still fit are taken.
    InspectSettings s;
    // The range is judged after the fraction is cut: -2147483648.9 becomes -2147483648 and fits.
    // 3.4028234e38 is at the top of the float range, and 1e300 is fine because histThresh is a
    // double.
    ASSERT_TRUE(loadText(s, R"({"GlobalSettings": {"winBorder": 2147483647, "border": -2147483648.9},
                               "OnlineAlign": {"highThresh": 3.4028234e38}, "Binarization": {"histThresh": 1e300}})"));
    EXPECT_EQ(s.GlobalSettings.winBorder.value, 2147483647);
    // Written as a subtraction because 2147483648 alone does not fit an int, so its negation would
    // have a wider type.
    EXPECT_EQ(s.GlobalSettings.border.value, -2147483647 - 1);
    EXPECT_EQ(s.OnlineAlign.highThresh.value, 3.4028234e38f);
    EXPECT_EQ(s.Binarization.histThresh.value, 1e300);
}

TEST_F(InspectDocument, RankOptionsReplacedByTheDocument) {
    struct Case {
        const char* text;
        RankTable ranks;
    };
    // The given table replaces the built-in one; nothing is merged. Values follow the integer
    // rules, so true is 1 and 2.7 is 2. An array counts as entries named by position: [4, 5] gives
    // "0" the value 4 and "1" the value 5.
    const Case cases[] = {
        {R"({"RankOptions": {"major": 2, "Minor": -5}})", {{"Minor", -5}, {"major", 2}}},
        {R"({"RankOptions": {"x": true, "y": 2.7}})", {{"x", 1}, {"y", 2}}},
        {R"({"RankOptions": [4, 5]})", {{"0", 4}, {"1", 5}}},
        {R"({"RankOptions": 7})", {{"", 7}}},
        {R"({"RankOptions": null})", {}},
        {R"({"RankOptions": {}})", {}},
    };
    for (const auto& c : cases) {
        InspectSettings s;
        ASSERT_TRUE(parseInspectSettings(Json::parse(c.text), s)) << c.text;
        EXPECT_EQ(s.RankOptions, c.ranks) << c.text;
    }

    // An empty table: no criterion read, none written, no "RankOptions" key;
    // loading that file into a fresh object keeps the built-in names.
    InspectSettings s;
    ASSERT_TRUE(loadText(s, R"({"RankOptions": {}, "SpacingDetector": {"criterions": {"default": {"distance": 2}}}})"));
    // Without a name for rank 0 the "default" entry cannot be assigned, so the distance of 2 is
    // passed over and the constructor's 0.53 stays in memory.
    EXPECT_EQ(s.SpacingDetector.criterions.at(0).distance.value, 0.53f);
    ASSERT_TRUE(s.save("."));
    const std::string text = readFile(kFile);
    EXPECT_EQ(text.find("RankOptions"), std::string::npos);
    EXPECT_EQ(text.find("criterions"), std::string::npos);
    InspectSettings fresh;
    ASSERT_TRUE(fresh.load("."));
    // A missing "RankOptions" key leaves the table alone, whereas an empty object clears it. The
    // emptied table is therefore not preserved by a save and a load into a new object.
    EXPECT_EQ(fresh.RankOptions, (RankTable{{"cosmetic", -1}, {"critical", 1}, {"default", 0}}));
}

// Criteria are stored under rank names in the file and under rank values in memory.
TEST_F(InspectDocument, RankNamesTranslateToValuesAndBack) {
    InspectSettings s;
    ASSERT_TRUE(parseInspectSettings(Json::parse(R"({"SpacingDetector": {"criterions": {
        "critical": {"distance": 0.25}, "unknown": {"distance": 9}, "Default": {"distance": 8}}}})"),
                                     s));
    // One criterion comes from the constructor under 0 and one from "critical" under 1. "unknown"
    // is not in the table, and "Default" does not match "default" because names are
    // case-sensitive; both are ignored without an error.
    ASSERT_EQ(s.SpacingDetector.criterions.size(), 2u);
    EXPECT_EQ(s.SpacingDetector.criterions.at(1).distance.value, 0.25f);
    EXPECT_EQ(s.SpacingDetector.criterions.at(0).distance.value, 0.53f);
    EXPECT_EQ(parsed(s)["SpacingDetector"]["criterions"],
              Json::object({{"critical", {{"distance", 0.25}}}, {"default", {{"distance", widened(0.53f)}}}}));

    // A null criterion creates the rank's default criterion, written back under its name.
    InspectSettings withNull;
    // Naming a rank is enough to create its criterion, even when the value is null or a plain
    // number and nothing can be merged into it.
    ASSERT_TRUE(parseInspectSettings(Json::parse(R"({"PolygonDetector": {"criterions": {"cosmetic": null}},
                                                    "LineDetector": {"criterions": {"critical": 5}}})"),
                                     withNull));
    ASSERT_EQ(withNull.PolygonDetector.criterions.count(-1), 1u);
    ASSERT_EQ(withNull.LineDetector.criterions.count(1), 1u);
    const Json js = parsed(withNull);
    EXPECT_EQ(js["PolygonDetector"]["criterions"]["cosmetic"],
              defaultCriterion<PolygonCriterion>(serialize_polygon_criterion));
    EXPECT_EQ(js["LineDetector"]["criterions"]["critical"], defaultCriterion<LineCriterion>(serialize_line_criterion));

    // Two names of one value merge into one criterion, the greater name last;
    // it is written under the smaller name only.
    InspectSettings shared;
    // "a" is merged before "b" although RankOptions lists "b" first. The distance therefore ends
    // as 0.75, while the two island keys complement each other: the size 0.5 comes from "a" and
    // the area 0.25 from "b".
    ASSERT_TRUE(parseInspectSettings(Json::parse(R"({"RankOptions": {"b": 2, "a": 2},
        "SpacingDetector": {"criterions": {"a": {"distance": 0.5}, "b": {"distance": 0.75}}},
        "TopologyDetector": {"criterions": {"a": {"island": {"size": 0.5}}, "b": {"island": {"area": 0.25}}}}})"),
                                     shared));
    EXPECT_EQ(shared.SpacingDetector.criterions.at(2).distance.value, 0.75f);
    EXPECT_EQ(shared.TopologyDetector.criterions.at(2).island.size.value, 0.5f);
    EXPECT_EQ(shared.TopologyDetector.criterions.at(2).island.area.value, 0.25f);
    const Json sharedJs = parsed(shared);
    // Only one name per value is written, so the entry for "b" disappears on saving even though
    // its distance is the one that was kept.
    EXPECT_EQ(sharedJs["SpacingDetector"]["criterions"], Json::object({{"a", {{"distance", 0.75}}}}));

    // A criterion whose value no name carries stays in memory and is not written;
    // a criterion with nothing to write is written as null.
    InspectSettings unnamed;
    unnamed.RankOptions = {{"x", 3}};
    // Indexing the map with 3 creates a criterion with its start groups; both lists must be
    // cleared before the writer has nothing left to write.
    unnamed.RectangleDetector.criterions[3].nick.clear();
    unnamed.RectangleDetector.criterions[3].prot.clear();
    const Json unnamedJs = parsed(unnamed);
    EXPECT_EQ(unnamed.RectangleDetector.criterions.count(0), 1u);
    // The key is still present with a null value, so a later load creates the criterion for that
    // rank again, with its defaults.
    ASSERT_TRUE(unnamedJs["RectangleDetector"]["criterions"].contains("x"));
    EXPECT_TRUE(unnamedJs["RectangleDetector"]["criterions"]["x"].is_null());
    EXPECT_EQ(unnamedJs["RectangleDetector"]["criterions"].size(), 1u);
    EXPECT_NE(dumpJsonText(unnamedJs).find("\"x\": null"), std::string::npos);
}

TEST_F(InspectDocument, LoadSaveAndExistsInAFolder) {
    InspectSettings s;
    EXPECT_FALSE(s.exists("missing"));
    EXPECT_FALSE(s.load("missing"));
    EXPECT_EQ(logLines().back(), kGuard + "warning: file is not exist");
    // A missing file is a failed load that leaves the object untouched, unlike a refused value,
    // which can leave it partly changed.
    EXPECT_EQ(dumpJsonText(parsed(s)), dumpJsonText(freshDocument()));

    testsupport::makeDir("cfg");
    // The folder is there but the settings file is not, so exists() answers for the file inside
    // the folder.
    EXPECT_FALSE(s.exists("cfg"));
    ASSERT_TRUE(s.save("cfg"));
    EXPECT_TRUE(s.exists("cfg"));
    EXPECT_TRUE(s.load("cfg"));
    // Repeating the load without touching the file is what the guard skips; the skip still returns
    // true, since the object already holds that content.
    EXPECT_TRUE(s.load("cfg"));
    EXPECT_EQ(logLines().back(), kGuard + "file is alerady loaded");

    // A save into a folder that does not exist fails and creates nothing.
    EXPECT_FALSE(s.save("nowhere"));
    // Neither the file nor its folder may appear as a side effect of the failed save.
    EXPECT_FALSE(testsupport::fileExists("nowhere"));
}

TEST_F(InspectDocument, WriterReplacesWhatTheDocumentHeld) {
    InspectSettings s;
    // The stale key must vanish, so the writer starts from an empty document and does not merge
    // into the one passed in.
    Json js = Json::object({{"stale", 1}});
    ASSERT_TRUE(serializeInspectSettings(s, js));
    EXPECT_EQ(dumpJsonText(js), dumpJsonText(freshDocument()));
    // The argument need not be an object beforehand: a plain number is replaced too.
    Json number = 5;
    ASSERT_TRUE(serializeInspectSettings(s, number));
    EXPECT_EQ(dumpJsonText(number), dumpJsonText(freshDocument()));
}

// Values nested very deep are passed over or refused without copying them.
TEST_F(InspectDocument, DeeplyNestedValuesDoNotCrash) {
    // An array nested 100000 levels deep. Code that walks or copies it by recursion needs a stack
    // frame per level and could exhaust the stack.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    InspectSettings s;
    // The island value is an array and not an object, so it is passed over. In "nick" the deep
    // value is the single element of a list, which counts as a group with nothing given.
    ASSERT_TRUE(loadText(s, R"({"TopologyDetector": {"criterions": {"default": {"island": )" + deep +
                                R"(}}}, "LineDetector": {"criterions": {"default": {"nick": [)" + deep + "]}}}}"));
    // One group instead of the two start groups shows that the list was rebuilt and the deep
    // element replaced by defaults.
    EXPECT_EQ(s.LineDetector.criterions.at(0).nick.size(), 1u);

    InspectSettings refused;
    // Here a number is required where the deep value stands, so both texts end in an error. One
    // object serves for both because a failed load leaves its record unloaded, and the second text
    // is read even within the same second.
    for (const std::string& text :
         {R"({"RankOptions": {"a": )" + deep + "}}", R"({"OnlineAlign": {"refOffset": [1, )" + deep + "]}}"}) {
        EXPECT_FALSE(loadText(refused, text));
        EXPECT_EQ(logLines().back(), kGuard + "load failed");
    }
}
