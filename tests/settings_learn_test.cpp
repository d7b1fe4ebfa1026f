/*
 * Checks how learn settings travel between memory and JSON text. Most tests write a document into
 * the working directory, load it through the settings object, look at the has/value pair of single
 * members, and then save over the same file to compare the text byte for byte. Loading adds to
 * what an object already holds, so cases that must not affect each other start from a fresh
 * object. Refused input is judged by three things together: the return value, the last log lines
 * and the members that were set before the refusal.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "settings/learn_document.h"
#include "test_support.h"

using namespace paramtrans;
using testsupport::InTempDir;
using testsupport::logLines;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

// Loads and saves are given only a directory, so this has to equal the file name that the settings
// object appends itself.
const char* const kFile = "PCBLearnSettings.json";
// Log lines are compared for full equality, so the trailing space belongs to the prefix.
const std::string kGuard = "[loadWithLastWriteTimeChecking] ";

// Replaces the file, but does not reset the object: members set earlier stay unless the new text
// sets them again.
bool loadText(LearnSettings& s, const std::string& text) {
    writeFile(kFile, text);
    return s.load(".");
}

// Overwrites the file that loadText wrote, so the input text is gone afterwards. The check is
// EXPECT_TRUE because gtest's ASSERT macros return without a value and cannot be used in a
// function that returns a string.
std::string savedText(const LearnSettings& s) {
    EXPECT_TRUE(s.save("."));
    return readFile(kFile);
}

class LearnDocument : public InTempDir {};

}  // namespace

TEST_F(LearnDocument, NothingSetSavesNull) {
    const LearnSettings s;
    // With no member set the root stays null instead of becoming an empty object, and that text
    // has to load again as a success.
    EXPECT_EQ(savedText(s), "null\n");
    LearnSettings back;
    EXPECT_TRUE(back.load("."));
    EXPECT_EQ(savedText(back), "null\n");
}

TEST_F(LearnDocument, SavedTextIsExact) {
    LearnSettings s;
    // The float nearest to 0.1 is widened to double before printing, which gives
    // 0.10000000149011612.
    s.Stretching.initColorWeight.red = 0.1f;
    EXPECT_EQ(savedText(s),
              "{\n"
              "    \"Stretching\": {\n"
              "        \"initColorWeight\": {\n"
              "            \"red\": 0.10000000149011612\n"
              "        }\n"
              "    }\n"
              "}\n");

    LearnSettings t;
    t.Binarization.relativeLowThresh = 40.0;
    t.DrillThickness = 0.5f;
    t.OnlineAlign.preOffset = IntPoint(-1, 2);
    // An empty list that was set differs from an unset one: it is written as [], while unset
    // members leave no key at all.
    t.Stretching.modeOptions = StringList();
    EXPECT_EQ(savedText(t),
              "{\n"
              "    \"Binarization\": {\n"
              "        \"relativeLowThresh\": 40.0\n"
              "    },\n"
              "    \"DrillThickness\": 0.5,\n"
              "    \"OnlineAlign\": {\n"
              "        \"preOffset\": [\n"
              "            -1,\n"
              "            2\n"
              "        ]\n"
              "    },\n"
              "    \"Stretching\": {\n"
              "        \"modeOptions\": []\n"
              "    }\n"
              "}\n");
}

// Every key is read and written back: the saved file is the loaded one in the writer's form.
TEST_F(LearnDocument, FullDocumentRoundTrip) {
    const std::string fixture = readFile(PARAMTRANS_FIXTURE_DIR "/settings/full_learn.json");
    ASSERT_FALSE(fixture.empty());
    LearnSettings s;
    ASSERT_TRUE(loadText(s, fixture));
    // The expected text comes from parsing and dumping the fixture, so its layout is free but its
    // numbers are not. A floating member written as 1 would come back as 1.0, and a float such as
    // 0.1 in widened form, and either would fail here.
    EXPECT_EQ(savedText(s), dumpJsonText(Json::parse(fixture)));
    // No key of the full document reaches this member, so it stays unset.
    EXPECT_FALSE(s.OnlineAlign.unkeyedSize.has);

    // A float that is no exact binary fraction settles on its widened form.
    LearnSettings f;
    ASSERT_TRUE(loadText(f, R"({"Etch": {"thinLength": 0.1}})"));
    const std::string once = savedText(f);
    EXPECT_NE(once.find("0.10000000149011612"), std::string::npos);
    LearnSettings g;
    // Reads the file that savedText(f) left behind, so nothing may write to it in between. The
    // widened decimal converts back to the same float, hence to the same text.
    ASSERT_TRUE(g.load("."));
    EXPECT_EQ(savedText(g), once);
}

TEST_F(LearnDocument, AcceptedValues) {
    struct Case {
        const char* text;
        std::function<void(const LearnSettings&)> check;
    };
    const Case cases[] = {
        {R"({"OnlineAlign": {"preOffset": [1, 2, 3], "matchWindowSize": [7], "lowThreshSize": 12.7}})",
         [](const LearnSettings& s) {
             // A pair needs exactly two elements; three or one leave the member unset without
             // failing the load. Fractions are cut, so 12.7 gives 12.
             EXPECT_FALSE(s.OnlineAlign.preOffset.has);
             EXPECT_FALSE(s.OnlineAlign.matchWindowSize.has);
             EXPECT_EQ(s.OnlineAlign.lowThreshSize.value, 12);
         }},
        {R"({"OnlineAlign": {"preOffset": [1.9, -2.9], "matchWindowSize": [true, false]}})",
         [](const LearnSettings& s) {
             // Cutting goes toward zero, not down: -2.9 becomes -2.
             EXPECT_EQ(s.OnlineAlign.preOffset.value.x, 1);
             EXPECT_EQ(s.OnlineAlign.preOffset.value.y, -2);
             EXPECT_EQ(s.OnlineAlign.matchWindowSize.value.width, 1);
             EXPECT_EQ(s.OnlineAlign.matchWindowSize.value.height, 0);
         }},
        {R"({"GlobalSettings": {"winBorder": true}, "Registration": {"refScale": true}})",
         [](const LearnSettings& s) {
             // Whether a boolean counts as a number depends on the member: refScale takes true as
             // 1, while uniqueThresh refuses it in the table of refused values below.
             EXPECT_EQ(s.GlobalSettings.winBorder.value, 1);
             EXPECT_EQ(s.Registration.refScale.value, 1.0f);
         }},
        {R"({"Etch": 3, "Stretching": [], "ColorWidth": {"red": 2}})",
         [](const LearnSettings& s) {
             // A section that is not an object is skipped, and the sections after it are still
             // read.
             EXPECT_FALSE(s.Etch.thinLength.has);
             EXPECT_EQ(s.ColorWidth.red.value, 2.0f);
         }},
        {R"({"DrillThickness": 0.5})", [](const LearnSettings& s) { EXPECT_EQ(s.DrillThickness.value, 0.5f); }},
        {R"({"Etch": {"DrillThickness": 0.5}})", [](const LearnSettings& s) { EXPECT_FALSE(s.DrillThickness.has); }},
        {R"({"Stretching": {"modeOptions": [], "initGrayWeight": 4, "defaultColorWeight": {"bias": 1}}})",
         [](const LearnSettings& s) {
             EXPECT_TRUE(s.Stretching.modeOptions.has);
             EXPECT_TRUE(s.Stretching.modeOptions.value.empty());
             EXPECT_FALSE(s.Stretching.initGrayWeight.gray.has);
             EXPECT_EQ(s.Stretching.defaultColorWeight.bias.value, 1.0f);
         }},
    };
    for (const auto& c : cases) {
        LearnSettings s;
        EXPECT_TRUE(parseLearnSettings(Json::parse(c.text), s)) << c.text;
        c.check(s);
    }
    // A root that is not an object is no error either; it sets nothing.
    for (const char* text : {"{}", "[]", "5", "\"text\"", "null"}) {
        LearnSettings s;
        EXPECT_TRUE(loadText(s, text)) << text;
        EXPECT_EQ(savedText(s), "null\n") << text;
    }
}

// Keys the reader does not name, or that differ in letter case, are dropped.
TEST_F(LearnDocument, UnknownKeysAreDropped) {
    LearnSettings s;
    ASSERT_TRUE(loadText(s, R"({"Binarization": {"multiLowThresh": 20, "histThresh": 1}, "Version": "x",
                               "binarization": {"relativeLowThresh": 3}})"));
    EXPECT_EQ(savedText(s), "{\n    \"Binarization\": {\n        \"histThresh\": 1.0\n    }\n}\n");
}

TEST_F(LearnDocument, RefusedValueEndsTheLoadAtItsKey) {
    struct Case {
        const char* text;
        const char* error;
        std::function<void(const LearnSettings&)> check;
    };
    // In the first case matchScale holds a string. What was read before it keeps its value, with
    // no rollback, and what follows it stays unset, including the whole Stretching section.
    const Case cases[] = {
        {R"({"Binarization": {"histThresh": 1}, "ColorWidth": {"red": 2}, "DrillThickness": 3, "Etch": {"thinLength": 4},
             "GlobalSettings": {"border": 5}, "OnlinePanelInfo": {"laminateThresh": 6},
             "OnlineAlign": {"highThresh": 7}, "POA": {"searchSize": 8},
             "Registration": {"refScale": 2, "matchScale": "3", "uniqueThresh": 0.1},
             "Stretching": {"mode": "m"}})",
         "[json.exception.type_error.302] type must be number, but is string",
         [](const LearnSettings& s) {
             EXPECT_EQ(s.Binarization.histThresh.value, 1.0);
             EXPECT_EQ(s.ColorWidth.red.value, 2.0f);
             EXPECT_EQ(s.DrillThickness.value, 3.0f);
             EXPECT_EQ(s.Etch.thinLength.value, 4.0f);
             EXPECT_EQ(s.GlobalSettings.border.value, 5);
             EXPECT_EQ(s.OnlinePanelInfo.laminateThresh.value, 6.0);
             EXPECT_EQ(s.OnlineAlign.highThresh.value, 7.0f);
             EXPECT_EQ(s.POA.searchSize.value, 8.0f);
             EXPECT_EQ(s.Registration.refScale.value, 2.0f);
             EXPECT_FALSE(s.Registration.matchScale.has);
             EXPECT_FALSE(s.Registration.uniqueThresh.has);
             EXPECT_FALSE(s.Stretching.mode.has);
         }},
        {R"({"Registration": {"uniqueThresh": true}})",
         "[json.exception.type_error.302] type must be number, but is boolean", nullptr},
        {R"({"Binarization": {"histThresh": null}})",
         "[json.exception.type_error.302] type must be number, but is null", nullptr},
        {R"({"OnlineAlign": {"preOffset": ["1", "2"]}})",
         "[json.exception.type_error.302] type must be number, but is string", nullptr},
        {R"({"OnlineAlign": {"preOffset": {"x": 1}}})",
         "[json.exception.type_error.302] type must be array, but is object", nullptr},
        // Inside "OnlinePanelInfo" the reader takes "conductorThresh" first.
        {R"({"OnlinePanelInfo": {"laminateThresh": "a", "conductorThresh": 1}})",
         "[json.exception.type_error.302] type must be number, but is string",
         [](const LearnSettings& s) { EXPECT_TRUE(s.OnlinePanelInfo.conductorThresh.has); }},
        {R"({"Stretching": {"mode": "a", "modeOptions": ["a", 1], "greenMin": 1}})",
         "[json.exception.type_error.302] type must be string, but is number",
         [](const LearnSettings& s) {
             EXPECT_EQ(s.Stretching.mode.value, "a");
             // The list is stored only when every element converts, so the good first element is
             // not kept alone.
             EXPECT_FALSE(s.Stretching.modeOptions.has);
             EXPECT_FALSE(s.Stretching.greenMin.has);
         }},
        {R"({"Stretching": {"modeOptions": "a"}})", "[json.exception.type_error.302] type must be array, but is string",
         nullptr},
        {R"({"Stretching": {"mode": 1}})", "[json.exception.type_error.302] type must be string, but is number",
         nullptr},
        // Numbers beyond the member's type are refused the same way.
        {R"({"ColorWidth": {"red": 1, "green": 1e40}, "Etch": {"thinLength": 1}})", "value out of range: 1e+40",
         [](const LearnSettings& s) {
             // 1e40 exceeds the largest float, about 3.4e38. The integer cases work alike:
             // 4294967297 is 2^32 + 1 and would wrap to 1 in 32 bits, and -2147483649 lies one
             // below the smallest 32-bit int.
             EXPECT_EQ(s.ColorWidth.red.value, 1.0f);
             EXPECT_FALSE(s.ColorWidth.green.has);
             EXPECT_FALSE(s.Etch.thinLength.has);
         }},
        {R"({"DrillThickness": -1e39})", "value out of range: -1e+39", nullptr},
        {R"({"GlobalSettings": {"winBorder": 4294967297}})", "value out of range: 4294967297", nullptr},
        {R"({"Registration": {"erodeKernel": [3, -2147483649]}})", "value out of range: -2147483649", nullptr},
    };
    for (const auto& c : cases) {
        LearnSettings s;
        EXPECT_FALSE(loadText(s, c.text)) << c.text;
        const auto lines = logLines();
        // Keeps the index size() - 2 below from wrapping around when fewer than two lines were
        // logged.
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[lines.size() - 2], kGuard + c.error) << c.text;
        EXPECT_EQ(lines.back(), kGuard + "load failed");
        // Cases without a check hold nullptr, and calling an empty std::function throws.
        if (c.check) c.check(s);
        const std::string saved = savedText(s);
        // A refused value must not leave a member behind that is written as null.
        EXPECT_TRUE(saved == "null\n" || saved.find("null") == std::string::npos) << c.text;
    }
}

TEST_F(LearnDocument, LoadsAddUpAndSaveChangesNothing) {
    LearnSettings s;
    ASSERT_TRUE(loadText(s, R"({"ColorWidth": {"red": 1, "green": 2}})"));
    testsupport::makeDir("second");
    writeFile("second/PCBLearnSettings.json", R"({"ColorWidth": {"green": 5, "blue": 6}})");
    ASSERT_TRUE(s.load("second"));
    // The second file has no "red", so the first value survives; "green" is in both and the later
    // load wins.
    EXPECT_EQ(s.ColorWidth.red.value, 1.0f);
    EXPECT_EQ(s.ColorWidth.green.value, 5.0f);
    EXPECT_EQ(s.ColorWidth.blue.value, 6.0f);

    EXPECT_FALSE(s.exists("missing"));
    EXPECT_TRUE(s.exists("second"));
    EXPECT_FALSE(s.load("missing"));
    EXPECT_EQ(logLines().back(), kGuard + "warning: file is not exist");
    EXPECT_FALSE(s.save("missing"));
    // Neither the failed load nor the failed save touched the values.
    EXPECT_EQ(s.ColorWidth.blue.value, 6.0f);

    // The target's old content is cleared, yet it stays an object, so the result is {} and not
    // null.
    Json object = Json::object({{"stale", 1}});
    ASSERT_TRUE(serializeLearnSettings(LearnSettings(), object));
    EXPECT_EQ(dumpJsonText(object), "{}\n");
}

TEST_F(LearnDocument, DeeplyNestedValuesDoNotCrash) {
    // The nested array is the second element of a list of strings, so it is refused by type after
    // Etch was read. Parsing, refusing and releasing 100000 levels must not exhaust the stack.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    LearnSettings s;
    EXPECT_FALSE(loadText(s, R"({"Etch": {"thinLength": 1}, "Stretching": {"modeOptions": ["a", )" + deep + "]}}"));
    EXPECT_EQ(s.Etch.thinLength.value, 1.0f);
    EXPECT_FALSE(s.Stretching.modeOptions.has);
}
