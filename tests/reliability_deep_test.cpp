// User files and settings files nested 100000 and a million levels deep,
// through the whole call: the library parses and destroys them without
// recursion, and nothing copies, dumps or compares a loaded document.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "paramtrans/paramtrans.h"
#include "reliability_support.h"

using namespace reliability;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

using Text = std::function<std::string(int levels)>;
using Edit = std::function<Json(Json)>;

// Both depths are passed as `levels` to the same case tables. The smaller one runs every case,
// while the larger one skips the user cases that clear `millionLevels`.
constexpr int kHundredThousand = 100000;
constexpr int kMillion = 1000000;

// The middle text is empty, so the innermost level is an empty array: two levels give `[[]]`, at
// two bytes a level.
std::string deepArray(int levels) { return nested("[", "", "]", levels); }
// Two levels give `{"a": {"a": 1}}`, at seven bytes a level.
std::string deepObject(int levels) { return nested(R"({"a": )", "1", "}", levels); }

class DeepInput : public testsupport::InTempDir {
protected:
    void SetUp() override { testsupport::makeDir("save"); }
};

// ---------------------------------------------------------------------------
// User files; the load folder holds both complete documents.

struct DeepUserCase {
    const char* what;
    Text text;
    Edit online;  // from the loaded inspect document
    // Cases are filled in by position, so one that sets `millionLevels` has to spell out this
    // default as well.
    Edit learn = [](Json js) { return js; };
    // The two cases that clear this take 35 and 58 bytes of text a level, against 2 for
    // `deepArray`.
    bool millionLevels = true;  // false: too large to build at a million levels
};

// Each case pairs a user text with the edits that turn the loaded documents into the saved ones.
// The first two give no version string and expect the documents back unchanged, with even the
// switches and the stored version kept.
const std::vector<DeepUserCase> kUserCases = {
    {"the root an array of arrays: no version", [](int n) { return deepArray(n); }, [](Json js) { return js; }},
    {"the version an array of arrays", [](int n) { return R"({"Version": )" + deepArray(n) + "}"; },
     [](Json js) { return js; }},
    {"a parameter whose Value nests objects",
     [](int n) {
         // Two levels give `{"Value": {"Value": 200}}`, so the parameter's own Value is an object.
         // The expected document has no edit for the merge distance: the innermost 200 must not be
         // picked up.
         return R"({"Version": "Copper", "General": {"MergeDistance": )" + nested(R"({"Value": )", "200", "}", n) +
                "}}";
     },
     [](Json js) { return copperWithoutEntries(std::move(js)); }},
    {"a key the layout does not name, beside an entry",
     [](int n) {
         // Drill follows the deep value in the text, so its switch can only come out true if
         // parsing gets past the nesting.
         return R"({"Version": "Copper", "Unread": )" + deepObject(n) + R"(, "Drill": {"Block": {"Enable": true}}})";
     },
     [](Json js) {
         js = copperWithoutEntries(std::move(js));
         // This must come after `copperWithoutEntries`, which sets the same switch to false.
         js["DrillDetector"]["blockEnable"] = true;
         return js;
     }},
    // Descriptions nested past the node level limit become nodes that are not
    // valid: no item counts, and only the entries' switches change.
    {"ARRAY descriptions nested in a list parameter",
     [](int n) {
         return R"({"Version": "Copper", "Pad": {"Radius": {"Enable": true, "Radius": )" +
                nested(R"({"ValueType": "ARRAY", "Array": [)", R"({"Value": 1})", "]}", n) + "}}}";
     },
     [](Json js) {
         js = copperWithoutEntries(std::move(js));
         // The one Enable of the Radius entry turns on both size switches, although its list
         // yields no item.
         js["CirclePadDetector"]["maxSizeEnable"] = true;
         js["CirclePadDetector"]["minSizeEnable"] = true;
         return js;
     },
     [](Json js) { return js; }, false},
    {"SECTION descriptions nested in a list item",
     [](int n) {
         // The raw string runs over the line end, so the line break and indent are part of the
         // file text. JSON allows that between tokens, but not inside a quoted name.
         return R"({"Version": "Copper", "Line": {"Nick&Prot": {"Enable": true, "Nick&Prot":
                    {"ValueType": "ARRAY", "Array": [)" +
                nested(R"({"ValueType": "SECTION", "Value": {"Value": 0}, "Range": )", R"({"Value": 1})", "}", n) +
                "]}}}}";
     },
     [](Json js) {
         js = copperWithoutEntries(std::move(js));
         js["LineDetector"]["nickEnable"] = true;
         js["LineDetector"]["protEnable"] = true;
         return js;
     },
     [](Json js) { return js; }, false},
};

// One load folder serves all cases because the call reads from "load" and writes to "save". A
// failed ASSERT leaves this function, so the remaining cases are not run.
void checkUserCases(int levels) {
    makeSettingsFolder("load", fixture("settings/full_online.json"), fixture("settings/full_learn.json"));
    for (const DeepUserCase& c : kUserCases) {
        if (levels > kHundredThousand && !c.millionLevels) continue;
        SCOPED_TRACE(c.what);
        writeFile("user.json", c.text(levels));
        ASSERT_TRUE(transParamsToSettings("user.json", "load", "save"));
        // The comparison is on the saved text, byte for byte. The fixture is parsed afresh for
        // each case, so one case's edits don't carry over to the next.
        EXPECT_EQ(readFile(onlineIn("save")), savedText(c.online(fullOnline())));
        EXPECT_EQ(readFile(learnIn("save")), savedText(c.learn(fullLearn())));
    }
}

TEST_F(DeepInput, UserFilesHundredThousandLevels) { checkUserCases(kHundredThousand); }
TEST_F(DeepInput, UserFilesMillionLevels) { checkUserCases(kMillion); }

// ---------------------------------------------------------------------------
// Settings files; the user file is a bare "Copper" file.

struct DeepSettingsCase {
    const char* what;
    // Also selects the file to overwrite, the word expected in the log line and the document
    // `saved` applies to.
    bool online;  // which document the text is
    Text text;
    // The call returns true either way, so this is checked through the log line.
    bool loads;
    Edit saved;  // from the defaults (inspect) or from nothing (learn)
};

// A failed load does not discard everything: values taken before the failure are still saved, such
// as DebugView in the second case and thinLength in the last.
const std::vector<DeepSettingsCase> kSettingsCases = {
    {"a section that is an array of arrays", true,
     [](int n) { return R"({"DebugView": true, "POA": )" + deepArray(n) + "}"; }, true,
     [](Json js) {
         js["DebugView"] = true;
         return js;
     }},
    {"a rank value that is an array of arrays", true,
     [](int n) { return R"({"DebugView": true, "RankOptions": {"a": )" + deepArray(n) + "}}"; }, false,
     [](Json js) {
         // The ranks are cleared before the first one fails: no criterion has a name.
         js["DebugView"] = true;
         js.erase("RankOptions");
         // In these sections the criterions key is expected to be missing altogether, not present
         // and empty.
         for (const char* section : {"TopologyDetector", "LineDetector", "CirclePadDetector", "RectangleDetector",
                                     "PolygonDetector", "SpacingDetector", "AnomalyColor"}) {
             js[section].erase("criterions");
         }
         return js;
     }},
    {"a criterion value that nests objects", true,
     [](int n) {
         return R"({"LineDetector": {"criterions": {"default": {"minSizeAbsolute": )" + deepObject(n) + "}}}}";
     },
     false, [](Json js) { return js; }},
    {"a root object of objects", false, [](int n) { return deepObject(n); }, true, [](Json js) { return js; }},
    {"a text list that is an array of arrays", false,
     [](int n) { return R"({"Etch": {"thinLength": 0.5}, "Stretching": {"modeOptions": )" + deepArray(n) + "}}"; },
     false,
     [](Json) {
         // The learn side starts from nothing, so the saved document is just the value read before
         // the failure, with no Stretching section.
         return Json{{"Etch", {{"thinLength", 0.5}}}};
     }},
};

// The user file names no entries, so its only effect on the inspect document is what
// `copperWithoutEntries` describes. Everything else in the output comes from the settings files or
// the defaults.
void checkSettingsCases(int levels) {
    writeFile("user.json", R"({"Version": "Copper"})");
    for (const DeepSettingsCase& c : kSettingsCases) {
        SCOPED_TRACE(c.what);
        // Rewritten for every case, because the previous one left its deep text in one of the two
        // files. Without this, a learn case would run with a broken inspect file too.
        makeSettingsFolder("load", fixture("settings/full_online.json"), fixture("settings/full_learn.json"));
        writeFile(c.online ? onlineIn("load") : learnIn("load"), c.text(levels));
        ASSERT_TRUE(transParamsToSettings("user.json", "load", "save"));

        // The first "load" is part of the message and the second is the folder name, as in "From
        // load load inspect settings json failed."
        const std::string line = std::string("[transParamsToSettings] From load load ") +
                                 (c.online ? "inspect" : "learn") + " settings json " +
                                 (c.loads ? "success." : "failed.");
        const auto lines = testsupport::logLines();
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
        // Neighbouring cases can expect the same line: the second and third both look for a failed
        // inspect load. A line left over from one would satisfy the next.
        std::remove("DebugMessage/Velmora.log");

        if (c.online) {
            // Keys the deep file doesn't give come from the defaults, not from the fixture it
            // replaced. The case's edit is applied first, then the switches are cleared, as the
            // user file is applied after loading.
            EXPECT_EQ(readFile(onlineIn("save")), savedText(copperWithoutEntries(c.saved(defaultOnline()))));
            EXPECT_EQ(readFile(learnIn("save")), savedText(fullLearn()));
        } else {
            // The damaged learn file must not affect the inspect side, which still starts from the
            // full fixture.
            EXPECT_EQ(readFile(onlineIn("save")), savedText(copperWithoutEntries(fullOnline())));
            EXPECT_EQ(readFile(learnIn("save")), savedText(c.saved(Json())));
        }
    }
}

TEST_F(DeepInput, SettingsFilesHundredThousandLevels) { checkSettingsCases(kHundredThousand); }
// No settings case is skipped at this depth: the largest text, built from `deepObject`, is about 7
// MB.
TEST_F(DeepInput, SettingsFilesMillionLevels) { checkSettingsCases(kMillion); }

}  // namespace
