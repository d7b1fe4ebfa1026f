// Hostile user files and settings files through the whole call: each ends in
// order, and what is saved is worked out case by case.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "paramtrans/paramtrans.h"
#include "reliability_support.h"

using namespace reliability;
using testsupport::logLines;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

using Edit = std::function<Json(Json)>;

// The case tables below copy this function while the program's globals are set up, and globals in
// one file are set up in order of definition, so it must stay above them. As the default of both
// edits in UserCase it means the saved document equals the loaded one.
const Edit kAsLoaded = [](Json js) { return js; };
// Even a "Copper" file with nothing usable in it changes the inspect document, because the
// switches it governs are saved as false. This edit is therefore the least that a readable
// "Copper" file leads to.
const Edit kCopper = [](Json js) { return copperWithoutEntries(std::move(js)); };

// Gives the double that a float field holds once it is saved. The detour matters for numbers a
// float cannot hold exactly: 2147483.648 becomes 2147483.75, so an expectation written as the
// plain double would not match the saved text.
double widened(float v) { return static_cast<double>(v); }

// A parameter array of one ranked number, as the "Paper" layout writes them.
std::string rankedArray(const std::string& value, const std::string& rank) {
    // The value goes in without quotes, so a caller can pass any number text, such as 1e300 or
    // -9223372036854775808, and have it reach the parser digit for digit. The rank is quoted here
    // and must need no escaping.
    return R"({"ValueType": "ARRAY", "Array": [{"Value": )" + value + R"(, "Rank": ")" + rank + R"("}]})";
}

// `count` strings of 1000 letters: an array of about `count` kilobytes.
std::string bigStringArray(int count, const std::string& last = "") {
    // 998 letters and two quotes make 1000 bytes, 1001 with the comma. 50000 items give 50000000 +
    // 49999 commas + 2 brackets = 50050001 bytes.
    const std::string item = "\"" + std::string(998, 'x') + "\"";
    std::string out = "[";
    // Room for the items with their commas, plus 16 bytes for the brackets and a short last item,
    // so that building tens of megabytes does not copy the text again and again.
    out.reserve(static_cast<std::size_t>(count) * (item.size() + 1) + 16);
    for (int i = 0; i < count; ++i) {
        if (i) out += ',';
        out += item;
    }
    // The last item is raw JSON, not a string: "7" adds the number 7. It is put after a comma, so
    // a call that passes one needs a count of at least 1.
    if (!last.empty()) out += "," + last;
    return out + "]";
}

// A count of items for bigStringArray, not of bytes.
constexpr int kFiftyMegabytes = 50 * 1000;

// An empty log gives false instead of reading the back of an empty vector. A line shorter than the
// prefix compares unequal, so it gives false as well.
bool lastLineStartsWith(const std::string& prefix) {
    const auto lines = logLines();
    return !lines.empty() && lines.back().compare(0, prefix.size(), prefix) == 0;
}

// Only this beginning is compared, so the reason that follows it may differ from case to case.
const std::string kOrderlyEnd = "[transParamsToSettings] Transform failed: ";

// Gives a test a temporary folder with both complete settings documents in "load" and an empty
// "save". run() is public because the check functions below are free functions that get the
// fixture by reference.
class BadInput : public testsupport::InTempDir {
protected:
    // A test that needs a hostile settings file overwrites one of these two documents afterwards,
    // and the other stays complete. A problem with one file can then be seen not to touch the
    // other.
    void SetUp() override {
        makeSettingsFolder("load", fixture("settings/full_online.json"), fixture("settings/full_learn.json"));
        testsupport::makeDir("save");
    }

public:
    // The names are relative, so the call works in whatever folder is current. "user.json" is
    // overwritten on each call, which lets one test run many texts in a row.
    bool run(const std::string& userText) {
        writeFile("user.json", userText);
        return transParamsToSettings("user.json", "load", "save");
    }
};

// ---------------------------------------------------------------------------
// User files. The load folder holds both complete documents.

struct UserCase {
    const char* what;
    // A std::string and not a C string, because a text may hold NUL bytes: the UTF-16 case passes
    // its length of 6 explicitly, or it would be cut at the first NUL.
    std::string text;
    bool saved;  // false: the call ends in order and saves nothing
    // Applied to the complete inspect document to give the expected file. It is used only where
    // `saved` is true, so the cases that save nothing leave both edits out.
    Edit online = kAsLoaded;
    Edit learn = kAsLoaded;
};

// Text the JSON library refuses ends the call in order: false, one line, no file.
const std::vector<UserCase> kNotJson = {
    {"not JSON", "Version = Copper", false},
    {"empty", "", false},
    {"spaces only", " \n\t ", false},
    {"cut short", R"({"Version": "Copper", "DRC": {)", false},
    {"invalid UTF-8 in a value", "{\"Version\": \"Copper\xff\"}", false},
    {"invalid UTF-8 in a key", "{\"Vers\xc3ion\": \"Copper\"}", false},
    {"overlong UTF-8", "{\"Version\": \"\xc0\xaf\"}", false},
    {"lone surrogate escape", R"({"Version": "\ud800"})", false},
    {"raw control byte in a string", "{\"Version\": \"Cop\x01per\"}", false},
    {"UTF-16 text", std::string("\xff\xfe{\0}\0", 6), false},
    {"number beyond the double range", R"({"Version": "Copper", "General": {"MergeDistance": {"Value": 1e400}}})",
     false},
};

// No usable "Version": nothing applied, both documents saved as loaded.
const std::vector<UserCase> kNoVersion = {
    {"root array", R"([{"Version": "Copper"}])", true},
    {"root number", "5", true},
    {"root string", R"("Copper")", true},
    {"root null", "null", true},
    {"root boolean", "true", true},
    {"empty object", "{}", true},
    {"Version a number", R"({"Version": 1})", true},
    {"Version null", R"({"Version": null, "DRC": {}})", true},
    {"Version an array", R"({"Version": ["Copper"]})", true},
    {"Version an object", R"({"Version": {"Copper": true}})", true},
    {"Version a boolean", R"({"Version": true})", true},
    {"Version padded", R"({"Version": " Copper"})", true},
    {"Version beyond ASCII", "{\"Version\": \"C\xc3\xb6pper\"}", true},
    {"Version with a NUL escape", R"({"Version": "Copper\u0000"})", true},
};

// "Copper" files whose groups, entries, switches and parameters are of the
// wrong JSON type: a bare value reads as missing, so every governed switch is
// false and no parameter is applied.
const std::vector<UserCase> kWrongTypes = {
    {"byte-order mark", "\xef\xbb\xbf{\"Version\": \"Copper\"}", true, kCopper},
    {"text after the document", R"({"Version": "COPPER"} {"Version": "Paper"} trailing)", true, kCopper},
    {"groups of every wrong type",
     R"({"Version": "Copper", "DRC": 5, "Drill": "Drill", "NonCircleDrill": true, "Filter": [1, 2],
         "General": [], "Line": null, "P&G": -1.5, "Pad": [{"Nick&Prot": {"Enable": true}}], "SMT": {}})",
     true, kCopper},
    {"entries of every wrong type",
     R"({"Version": "Copper",
         "DRC": {"CosmeticIsland": 1, "CriticalIsland": "on", "Space": [true]},
         "Drill": {"Block": true, "Missing": null, "Nick&Prot": [], "Size": [{"Enable": true}]},
         "NonCircleDrill": {"Block": {}}, "P&G": {"Clearance": 0}})",
     true, kCopper},
    {"Enable of every wrong type",
     R"({"Version": "Copper",
         "DRC": {"CosmeticIsland": {"Enable": 1, "SizeAbsolute": {"Value": 10}},
                 "Space": {"Enable": "true", "MinimumSpace": {"Value": 10}}},
         "Drill": {"Block": {"Enable": null}, "Missing": {"Enable": [true]}, "Shift": {"Enable": {"Value": true}},
                   "Breakage": {"Enable": 1.0}}})",
     true, kCopper},
    {"parameters of every wrong type in enabled entries",
     R"({"Version": "Copper",
         "Drill": {"Block": {"Enable": true, "AreaRatio": "0.5"},
                   "Shift": {"Enable": true, "Distance": {"Value": "30"}},
                   "Breakage": {"Enable": true, "Distance": {"ValueType": "DOUBLE", "Value": true}},
                   "Size": {"Enable": true, "SizeRatioRange": {"ValueType": "DOUBLE_RANGE", "Value": [1, "2"]}},
                   "DetectDrillSizeRange": {"ValueType": "DOUBLE_RANGE", "Value": [50, 500, 900]},
                   "Island": {"Enable": true, "SizeAbsolute": [80], "SizeRatio": {"ValueType": "ENUM", "Value": 0.3}}},
         "General": {"MergeType": {"ValueType": "ENUM", "Value": 2},
                     "MergeDistance": {"ValueType": "DOUBLE_RANGE", "Value": 200},
                     "ContourizeMiddleThreshold": {"Value": null}},
         "P&G": {"LowFreqWHRatio": {"Value": {"Value": 3}}}})",
     true,
     [](Json js) {
         js = copperWithoutEntries(std::move(js));
         // One switch for each of the five entries with a true "Enable": Block, Shift, Breakage,
         // Size (radiusEnable) and Island. A parameter of the wrong type does not undo the switch
         // of its own entry, and it leaves its field as loaded. DetectDrillSizeRange has three
         // numbers instead of two, so it changes nothing.
         for (const char* on : {"blockEnable", "shiftEnable", "breakageEnable", "radiusEnable", "islandEnable"}) {
             js["DrillDetector"][on] = true;
         }
         return js;
     }},
};

// Numbers at and beyond the ranges of float, double and the integers. A value
// that would not be finite in its field is not written: the field keeps what
// was loaded.
const std::vector<UserCase> kBeyondRange = {
    {"Copper numbers beyond every range",
     R"({"Version": "Copper",
         "General": {"ContourizeHighThreshold": {"Value": 3.4028235e38},
                     "ContourizeLowThreshold": {"Value": -1e39},
                     "ContourizeMiddleThreshold": {"Value": 18446744073709551615},
                     "MergeDistance": {"Value": 1e308}},
         "Drill": {"Block": {"Enable": true, "AreaRatio": {"Value": 1e39}},
                   "Shift": {"Enable": true, "Distance": {"Value": -1e300}},
                   "Nick&Prot": {"Enable": true, "NickAbsolute": {"Value": 1e-50}, "NickRatio": {"Value": -1e-46},
                                 "ProtAbsolute": {"Value": 2147483648}, "ProtRatio": {"Value": 1e-320}},
                   "DetectDrillSizeRange": {"ValueType": "DOUBLE_RANGE", "Value": [-1e300, 1e300]}},
         "P&G": {"Clearance": {"Enable": true, "Size": {"Value": 1.7976931348623157e308},
                               "Tolerance": {"ValueType": "DOUBLE_RANGE",
                                             "Value": [-1.7976931348623157e308, 1.7976931348623157e308]}},
                 "LowFreqWHRatio": {"Value": 123456789012345678901234567890}}})",
     true,
     [](Json js) {
         js = copperWithoutEntries(std::move(js));
         // 3.4028235e38 as a double lies slightly above FLT_MAX but nearer to it than to the next
         // step, so narrowing still gives a finite float and the value is written.
         js["Binarization"]["multiHighThresh"] = widened(FLT_MAX);  // rounds down to the largest float
         // multiLowThresh: -1e39 is no float; 21.0 stays.
         js["Binarization"]["relativeLowThresh"] = 18446744073709551616.0;  // 2^64
         // Lengths in the user file are divided by 1000 on the way to the settings. This field is
         // expected as a plain double, not through widened(), so 1e305 fits where a float would
         // overflow.
         js["Summerize"]["distance"] = 1e308 / 1000.0;
         js["DrillDetector"]["blockEnable"] = true;  // blockAreaRatio 1e39: no float, stays
         js["DrillDetector"]["shiftEnable"] = true;  // shiftThresh -1e297: no float, stays
         js["DrillDetector"]["nickProtEnable"] = true;
         // A number too small for a float is not refused like one too large: it narrows to zero,
         // which is finite, and is written over the loaded value.
         js["DrillDetector"]["nickAbsolute"] = 0.0;
         // -1e-46 is less than half of the smallest float, so it rounds to zero and keeps its
         // sign. That is why negative zero is expected here.
         js["DrillDetector"]["nickRatio"] = -0.0;
         // 2147483648 / 1000 is 2147483.648. Floats of this size lie 0.25 apart, so the expected
         // value is 2147483.75.
         js["DrillDetector"]["protAbsolute"] = widened(static_cast<float>(2147483648.0 / 1000.0));
         js["DrillDetector"]["protRatio"] = 0.0;
         // DetectDrillSizeRange: neither half is a float, so the radii stay.
         js["ClearanceDetector"]["enable"] = true;
         // The size is divided by 1000 like other lengths, while the two tolerance limits below
         // are taken over as they stand. Both ends of the double range stay finite because these
         // fields are doubles.
         js["ClearanceDetector"]["minSize"] = DBL_MAX / 1000.0;
         js["ClearanceDetector"]["lower"] = -DBL_MAX;
         js["ClearanceDetector"]["upper"] = DBL_MAX;
         // The 30 digits fit no 64-bit integer, so the number is read as the double
         // 1.2345678901234568e29. That is within the float range, so it is written after
         // narrowing.
         js["PolygonDetector"]["lowFreqWHRatio"] = widened(static_cast<float>(1.2345678901234568e29));
         return js;
     },
     [](Json js) {
         // Of the numbers in this file only ContourizeMiddleThreshold also reaches the learn
         // settings, so the same 2^64 is expected in both documents. The others leave the learn
         // document as loaded.
         js["Binarization"]["relativeLowThresh"] = 18446744073709551616.0;
         return js;
     }},
    {"Paper numbers beyond every range",
     R"({"Version": "Paper", "DRC": {
         "AnomalyColorOnConductor": {"Enable": true, "Threshold": )" +
         rankedArray("1e20", "low") + R"(, "Size": )" + rankedArray("1e300", "LOW") + R"(},
         "AnomalyColorOnLaminate": {"Enable": true, "Threshold": {"ValueType": "ARRAY", "Array": [
                 {"Value": -1e20, "Rank": "low"}, {"Value": -2147483648.9, "Rank": "nowhere"}]},
             "Area": )" +
         rankedArray("-9223372036854775808", "low") + "}}}",
     true,
     [](Json js) {
         js = paperWithoutEntries(std::move(js));
         // Taken after js has been assigned anew above, since a reference into the old document
         // would not survive that. The laminate item with the rank "nowhere" leaves no trace in
         // the expected document.
         Json& low = js["AnomalyColor"]["criterions"]["low"];
         js["AnomalyColor"]["conductorEnable"] = true;
         js["AnomalyColor"]["laminateEnable"] = true;
         // Integer thresholds follow another rule than the float fields: 1e20 is not skipped but
         // held at the limit of int, and -1e20 below at the other limit. Thresholds are not
         // divided by 1000.
         low["conductor"]["threshold"] = INT_MAX;  // the nearest 32-bit value
         // conductor size 1e297: no float, 0.5 stays.
         low["laminate"]["threshold"] = INT_MIN;
         // An area is divided by 1000 twice, a length once. Here about -9.22e18 becomes about
         // -9.22e12, which is then narrowed to float.
         low["laminate"]["area"] = widened(static_cast<float>(-9223372036854775808.0 / 1000.0 / 1000.0));
         return js;
     }},
};

// Runs a table of cases in one temporary folder. The checks are EXPECT and not ASSERT, so a case
// that fails does not keep the later ones from running, and the trace names the case it belongs
// to.
void checkUserCases(BadInput& test, const std::vector<UserCase>& cases) {
    for (const UserCase& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::makeDir("save");
        const bool result = test.run(c.text);
        if (!c.saved) {
            EXPECT_FALSE(result);
            // The whole folder is compared and not just the two known names, so a partly written
            // or temporary file left behind would fail the case too.
            EXPECT_EQ(folderEntries("save"), std::vector<std::string>{});
            // The log keeps growing from case to case, so only its last line is looked at.
            EXPECT_TRUE(lastLineStartsWith(kOrderlyEnd));
        } else {
            EXPECT_TRUE(result);
            // The edit gets a fresh copy of the complete document for each case, so no change
            // carries over to the next. Comparing the file's text also checks its layout, not only
            // its values.
            EXPECT_EQ(readFile(onlineIn("save")), savedText(c.online(fullOnline())));
            EXPECT_EQ(readFile(learnIn("save")), savedText(c.learn(fullLearn())));
        }
        // The next case has to start with an empty save folder: a leftover file would fail the
        // check for an empty folder, or stand in for a file that was not written. Where nothing
        // was saved the removal fails, and that is ignored.
        std::remove(onlineIn("save").c_str());
        std::remove(learnIn("save").c_str());
    }
}

TEST_F(BadInput, UserFileThatIsNotJsonEndsInOrder) { checkUserCases(*this, kNotJson); }

TEST_F(BadInput, UserFileWithoutUsableVersionSavesAsLoaded) {
    checkUserCases(*this, kNoVersion);
    // The learn settings are saved last, so this line at the end of the log shows that the call
    // went through to its final step even though no version applied.
    EXPECT_TRUE(lastLineStartsWith("[transParamsToSettings] Save learn settings json to save success."));
}

TEST_F(BadInput, UserFileOfWrongTypesAppliesOnlyTheSwitches) { checkUserCases(*this, kWrongTypes); }

TEST_F(BadInput, UserNumbersBeyondEveryRange) { checkUserCases(*this, kBeyondRange); }

// About 50 MB of strings as a list parameter: every item is read and none
// counts, so only the entry's switches change.
TEST_F(BadInput, UserFileWithFiftyMegabyteArray) {
    const std::string text = R"({"Version": "Copper", "Pad": {"Radius": {"Enable": true, "Radius":
        {"ValueType": "ARRAY", "Array": )" +
                             bigStringArray(kFiftyMegabytes) + "}}}}";
    // Keeps the test at its intended size: if the item length or the count were lowered, it would
    // stop here instead of passing with a small file.
    ASSERT_GT(text.size(), 50u * 1000 * 1000);
    ASSERT_TRUE(run(text));
    Json online = copperWithoutEntries(fullOnline());
    // The one entry "Radius" governs two switches, for the largest and the smallest size, so both
    // turn true together.
    online["CirclePadDetector"]["maxSizeEnable"] = true;
    online["CirclePadDetector"]["minSizeEnable"] = true;
    EXPECT_EQ(readFile(onlineIn("save")), savedText(online));
    EXPECT_EQ(readFile(learnIn("save")), savedText(fullLearn()));
}

// ---------------------------------------------------------------------------
// Settings files. The user file is a bare "Copper" file, so the only changes
// are the switches it sets false and the version.

const std::string kBareCopper = R"({"Version": "Copper"})";

// A settings file, the outcome of its load and what is saved afterwards. Unlike a user file, a
// settings file that is refused does not end the call: run() has to return true for all of these
// cases.
struct SettingsCase {
    const char* what;
    std::string text;
    // Selects the log line that is expected, "success." or "failed.". It says nothing about
    // whether values were taken over: a root array loads with success and sets nothing.
    bool loads;
    Edit saved;  // from the defaults (online) or from nothing (learn)
};

// For rank tables in which no name has the value 0, as in {"critical": 1}: the default criterion
// is saved under the name of rank 0, so without such a name the sections have none. The seven
// sections must already be in the document.
Json withoutCriteria(Json js) {
    for (const char* section : {"TopologyDetector", "LineDetector", "CirclePadDetector", "RectangleDetector",
                                "PolygonDetector", "SpacingDetector", "AnomalyColor"}) {
        js[section].erase("criterions");
    }
    return js;
}

// Three outcomes are covered. Text that does not parse sets nothing, even for keys that stand
// before the bad byte. A section of the wrong type is passed over and the load succeeds. A single
// value of the wrong type or beyond its range ends the load, and what was read before it is kept.
const std::vector<SettingsCase> kOnlineCases = {
    {"not JSON", "PCBOnlineSettings", false, kAsLoaded},
    {"empty", "", false, kAsLoaded},
    {"invalid UTF-8 in a key", "{\"Debug\xffView\": true}", false, kAsLoaded},
    {"invalid UTF-8 in a value", "{\"DebugView\": true, \"Version\": \"\xfe\"}", false, kAsLoaded},
    {"number beyond the double range", R"({"DebugView": true, "Summerize": {"distance": 1e400}})", false, kAsLoaded},
    {"root array", R"([{"DebugView": true}])", true, kAsLoaded},
    {"root number", "5", true, kAsLoaded},
    {"root string", R"("DebugView")", true, kAsLoaded},
    {"root null", "null", true, kAsLoaded},
    {"sections of every wrong type",
     R"({"DebugView": true, "OnlinePanelInfo": 5, "GlobalSettings": "x", "OnlineAlign": [1, 2],
         "Registration": null, "Binarization": true, "PostProcessing": {"UncriticalFilter": 1, "OxideFilter": []},
         "LineDetector": {"criterions": 5}, "SpacingDetector": {"criterions": {"default": 7}}, "Version": "Paper"})",
     true,
     [](Json js) {
         js["DebugView"] = true;
         return js;
     }},
    {"a number where a boolean belongs", R"({"DebugView": 1, "GlobalSettings": {"winBorder": 8}})", false, kAsLoaded},
    {"a value of the wrong type ends the load at its key",
     R"({"DebugView": true, "GlobalSettings": {"winBorder": 8, "border": "4"}, "Registration": {"matchScale": 3}})",
     false,
     [](Json js) {
         // DebugView and winBorder are read before "border", whose text value ends the load.
         // Registration would come after it, so its matchScale of 3 is not in the expected
         // document.
         js["DebugView"] = true;
         js["GlobalSettings"]["winBorder"] = 8;
         return js;
     }},
    {"null value", R"({"OnlinePanelInfo": {"conductorThresh": 0.3, "laminateThresh": null}})", false,
     [](Json js) {
         // The value read before the null is kept. It is expected as the plain double 0.3 and not
         // as a widened float, so this field is a double.
         js["OnlinePanelInfo"]["conductorThresh"] = 0.3;
         return js;
     }},
    {"RankOptions a single number", R"({"RankOptions": 5})", true,
     [](Json js) {
         // A lone number is treated as a table with one item that has no name, hence the empty
         // key.
         js["RankOptions"] = {{"", 5}};
         return withoutCriteria(js);
     }},
    {"RankOptions with a text value", R"({"RankOptions": {"critical": 1, "default": "0"}, "DebugView": true})", false,
     [](Json js) {
         // The order of reading counts here, not the order in the text, where DebugView stands
         // after RankOptions.
         js["DebugView"] = true;  // read before the ranks
         js["RankOptions"] = {{"critical", 1}};
         return withoutCriteria(js);
     }},
    {"RankOptions beyond 32 bits", R"({"RankOptions": {"a": 2147483648}})", false,
     [](Json js) {
         // 2147483648 is one more than the largest int, so the only rank is refused. With an empty
         // table the key itself is missing from the saved file, instead of holding an empty
         // object.
         js.erase("RankOptions");
         return withoutCriteria(js);
     }},
    {"rank names beyond ASCII", R"({"RankOptions": {"\u00e9": 0, "\u0000": 1}})", true,
     [](Json js) {
         // The length of 1 is needed: without it the literal would end at its NUL and give an
         // empty name. The other name has the value 0, so the criteria move from "default" to that
         // name.
         js["RankOptions"] = {{std::string("\0", 1), 1}, {"\xc3\xa9", 0}};
         for (auto& section : js) {
             if (section.is_object() && section.contains("criterions")) {
                 // Copied before the assignment below, which replaces the object this value is
                 // read from.
                 Json criterion = section["criterions"]["default"];
                 section["criterions"] = {{"\xc3\xa9", criterion}};
             }
         }
         return js;
     }},
    {"integer beyond 32 bits", R"({"DebugView": true, "GlobalSettings": {"winBorder": -2147483649}})", false,
     [](Json js) {
         // -2147483649 is one below the smallest int. It is refused and not held at the limit,
         // unlike the thresholds of a user file.
         js["DebugView"] = true;
         return js;
     }},
    {"float beyond the float range", R"({"OnlineAlign": {"highThresh": 3.5e38}})", false, kAsLoaded},
    {"largest number that rounds to a float", R"({"OnlineAlign": {"highThresh": 3.4028235e38, "lowThresh": "x"}})",
     false,
     [](Json js) {
         // The rounding rule is the same as for user files, so this value is kept, and it is the
         // text in lowThresh that ends the load. In the case above, 3.5e38 is too large for a
         // float and ends the load itself.
         js["OnlineAlign"]["highThresh"] = widened(FLT_MAX);
         return js;
     }},
};

// The learn document is built from nothing, so only values that were read before the load ended
// appear in the saved file. A pair with three items, or with a number beyond 32 bits, counts as a
// refused value.
const std::vector<SettingsCase> kLearnCases = {
    {"not JSON", "PCBLearnSettings", false, kAsLoaded},
    {"invalid UTF-8 in a value", "{\"Stretching\": {\"mode\": \"gr\xe9y\"}}", false, kAsLoaded},
    {"root array", R"([{"Etch": {"thinLength": 1}}])", true, kAsLoaded},
    {"a boolean where a double belongs",
     R"({"Binarization": {"relativeLowThresh": 41.5, "relativeHighThresh": true}, "Etch": {"thinLength": 1}})", false,
     [](Json) {
         // The argument is ignored because there is nothing to start from. relativeLowThresh is
         // read before the refused boolean, and Etch would come after it, so its thinLength is
         // missing.
         return Json{{"Binarization", {{"relativeLowThresh", 41.5}}}};
     }},
    {"pairs of another length and beyond 32 bits",
     R"({"OnlineAlign": {"preOffset": [1, 2, 3], "matchWindowSize": [1e10, 1]}})", false, kAsLoaded},
    {"float beyond the float range", R"({"ColorWidth": {"red": 1.5, "green": -1e39}})", false,
     [](Json) {
         return Json{{"ColorWidth", {{"red", 1.5}}}};
     }},
    {"a number where a text belongs", R"({"Stretching": {"mode": 5}})", false, kAsLoaded},
};

// Replaces one of the two settings files and leaves the other complete, then checks both saved
// documents. The file is overwritten by the next case, so nothing has to be put back.
void checkSettingsCase(BadInput& test, const SettingsCase& c, bool online) {
    SCOPED_TRACE(c.what);
    testsupport::makeDir("load");
    writeFile(online ? onlineIn("load") : learnIn("load"), c.text);
    ASSERT_TRUE(test.run(kBareCopper));
    const std::string line = std::string("[transParamsToSettings] From load load ") + (online ? "inspect" : "learn") +
                             " settings json " + (c.loads ? "success." : "failed.");
    const auto lines = logLines();
    // The whole line must match, but it may stand anywhere in the log, since the lines about
    // saving follow it.
    EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
    if (online) {
        // The edit for the load comes first and the "Copper" edit is laid over it, in the order of
        // the call itself. So the "Paper" version in one of the inspect files does not reach the
        // saved document.
        EXPECT_EQ(readFile(onlineIn("save")), savedText(copperWithoutEntries(c.saved(defaultOnline()))));
        EXPECT_EQ(readFile(learnIn("save")), savedText(fullLearn()));
    } else {
        EXPECT_EQ(readFile(onlineIn("save")), savedText(copperWithoutEntries(fullOnline())));
        EXPECT_EQ(readFile(learnIn("save")), savedText(c.saved(Json())));
    }
    // Many cases expect the same line, so a log left in place would let the next case find the
    // line of this one.
    std::remove("DebugMessage/Velmora.log");
}

TEST_F(BadInput, InspectSettingsFiles) {
    // A failed ASSERT in the check function leaves only that function, so the loop goes on with
    // the next case.
    for (const SettingsCase& c : kOnlineCases) checkSettingsCase(*this, c, true);
}

TEST_F(BadInput, LearnSettingsFiles) {
    for (const SettingsCase& c : kLearnCases) checkSettingsCase(*this, c, false);
}

// About 50 MB of strings: an unread root entry of the inspect settings, and a
// learn list whose last item is refused, so the load ends there.
TEST_F(BadInput, SettingsFilesWithFiftyMegabyteArrays) {
    writeFile(onlineIn("load"), R"({"DebugView": true, "Unread": )" + bigStringArray(kFiftyMegabytes) + "}");
    // The number 7 at the end of the list is refused, which ends the load with the whole list
    // dropped: none of the 50000 strings before it is saved. thinLength and mode were read earlier
    // and are kept.
    writeFile(learnIn("load"), R"({"Etch": {"thinLength": 0.5}, "Stretching": {"mode": "gray", "modeOptions": )" +
                                   bigStringArray(kFiftyMegabytes, "7") + "}}");
    ASSERT_TRUE(run(kBareCopper));
    Json online = copperWithoutEntries(defaultOnline());
    online["DebugView"] = true;
    EXPECT_EQ(readFile(onlineIn("save")), savedText(online));
    EXPECT_EQ(readFile(learnIn("save")),
              savedText(Json{{"Etch", {{"thinLength", 0.5}}}, {"Stretching", {{"mode", "gray"}}}}));
}

// A rank table of 100000 names ("0" to "99999", an array's items) and a
// spacing criterion for each: every criterion is saved under its name.
TEST_F(BadInput, HundredThousandRanks) {
    constexpr int kRanks = 100000;
    std::string ranks;
    std::string criteria;
    for (int i = 0; i < kRanks; ++i) {
        // The items of an array are named by their position, and item i holds the number i, so
        // name and rank value agree for all of them.
        ranks += (i ? "," : "") + std::to_string(i);
        criteria +=
            std::string(i ? "," : "") + "\"" + std::to_string(i) + "\": {\"distance\": " + std::to_string(i) + "}";
    }
    writeFile(onlineIn("load"),
              R"({"RankOptions": [)" + ranks + R"(], "SpacingDetector": {"criterions": {)" + criteria + "}}}");
    ASSERT_TRUE(run(kBareCopper));

    Json online = copperWithoutEntries(defaultOnline());
    online["RankOptions"] = Json::object();
    // This has to run before the loop below, because it replaces the whole criteria object of a
    // section and would throw away the spacing criteria added there.
    for (auto& section : online) {
        if (section.is_object() && section.contains("criterions")) {
            section["criterions"] = {{"0", section["criterions"]["default"]}};  // rank value 0 is now "0"
        }
    }
    for (int i = 0; i < kRanks; ++i) {
        online["RankOptions"][std::to_string(i)] = i;
        // The cast makes this a floating-point value in the saved text, where the rank value above
        // stays an integer. Whole numbers up to 99999 fit a float exactly. For i = 0 it overwrites
        // the criterion that was just moved to "0".
        online["SpacingDetector"]["criterions"][std::to_string(i)] = {{"distance", widened(static_cast<float>(i))}};
    }
    EXPECT_EQ(readFile(onlineIn("save")), savedText(online));
}

// ---------------------------------------------------------------------------
// Paths with bytes beyond ASCII: UTF-8, bytes that are no UTF-8 at all, and a
// character GB2312 lacks, which the second attempt drops; and names too long
// for the system.

struct PathCase {
    const char* what;
    std::string userFile;  // created unless it is `missing`
    std::string loadDir;
    std::string saveDir;  // created unless it is `missing`
    // Compared with both the user file and the save folder, so it must repeat the bytes of the one
    // to leave out. An empty text matches neither, and both are created.
    std::string missing;  // a path that is not created
    bool result;
    std::string savedIn;  // where both documents are found, empty for none
};

const std::vector<PathCase> kPathCases = {
    {"UTF-8 names", "\xe7\x94\xa8\xe6\x88\xb7.json", "\xe8\xbd\xbd\xe5\x85\xa5", "\xe4\xbf\x9d\xe5\xad\x98", "", true,
     "\xe4\xbf\x9d\xe5\xad\x98"},
    {"bytes that are no UTF-8", "\xff\xfe.json", "\xc0load", "save\xed\xa0\x80", "", true, "save\xed\xa0\x80"},
    {"a user file that is not there", "\xff.json", "load", "save", "\xff.json", false, ""},
    {"a save folder that is not there", "user.json", "load", "\xe6\x97\xa0\xff", "\xe6\x97\xa0\xff", false, ""},
    // Only "a.json" exists, another file: a conversion that drops a character is not tried.
    {"an emoji GB2312 lacks", "a\xf0\x9f\x98\x80.json", "load", "save", "a\xf0\x9f\x98\x80.json", false, ""},
    {"a user file name longer than the system allows", std::string(5000, 'u'), "load", "save", std::string(5000, 'u'),
     false, ""},
    {"a save folder name longer than the system allows", "user.json", "load", std::string(5000, 's'),
     std::string(5000, 's'), false, ""},
};

TEST_F(BadInput, UnusualPaths) {
    for (const PathCase& c : kPathCases) {
        SCOPED_TRACE(c.what);
        // The relative names below now refer to this folder, so the files that SetUp made in the
        // fixture's own folder play no part.
        testsupport::TempDir dir;  // a fresh current folder per case
        makeSettingsFolder(c.loadDir, fixture("settings/full_online.json"), fixture("settings/full_learn.json"));
        if (c.userFile != c.missing) writeFile(c.userFile, kBareCopper);
        if (c.saveDir != c.missing) testsupport::makeDir(c.saveDir);
        // The emoji case: only the name without the emoji exists.
        if (c.userFile == "a\xf0\x9f\x98\x80.json") writeFile("a.json", kBareCopper);

        EXPECT_EQ(transParamsToSettings(c.userFile.c_str(), c.loadDir.c_str(), c.saveDir.c_str()), c.result);
        if (!c.savedIn.empty()) {
            EXPECT_EQ(readFile(onlineIn(c.savedIn)), savedText(copperWithoutEntries(fullOnline())));
            EXPECT_EQ(readFile(learnIn(c.savedIn)), savedText(fullLearn()));
        } else if (c.saveDir != c.missing) {
            // The save folder exists but the call failed, so it has to be as empty as it was
            // before.
            EXPECT_EQ(folderEntries(c.saveDir), std::vector<std::string>{});
        } else {
            // A missing save folder makes the call fail, and the call must not create it on the
            // way.
            EXPECT_FALSE(testsupport::fileExists(c.saveDir));
        }
    }
}

// The station's folder "中文" exists on disk under its GB2312 bytes and is
// both load and save folder: both documents load from it and are saved back
// with the user's changes, never reset to defaults.
TEST_F(BadInput, SettingsFolderFoundOnlyUnderItsGb2312Name) {
    if (!testsupport::gb2312NamesFiles()) GTEST_SKIP() << "GB2312 names no file under this code page";
    const std::string utf8Dir = "\xe4\xb8\xad\xe6\x96\x87";
    // The same folder name as above in the other encoding. Only this one is created, while the
    // call is given only the UTF-8 one.
    const std::string gbDir = "\xd6\xd0\xce\xc4";
    makeSettingsFolder(gbDir, fixture("settings/full_online.json"), fixture("settings/full_learn.json"));
    writeFile("user.json", kBareCopper);
    EXPECT_TRUE(transParamsToSettings("user.json", utf8Dir.c_str(), utf8Dir.c_str()));
    EXPECT_EQ(readFile(onlineIn(gbDir)), savedText(copperWithoutEntries(fullOnline())));
    EXPECT_EQ(readFile(learnIn(gbDir)), savedText(fullLearn()));
    // Saving must use the folder that was found and not create a second one under the UTF-8 name.
    EXPECT_FALSE(testsupport::fileExists(utf8Dir));
    // The first attempt, under the UTF-8 name, finds nothing, but the second one succeeds, so the
    // log must not report anything as missing.
    for (const std::string& line : testsupport::logLines()) EXPECT_EQ(line.find("not exist"), std::string::npos);
}

}  // namespace
