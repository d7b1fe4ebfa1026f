/*
 * Runs transParamsToSettings end to end on real files: fixtures are copied into the test's folder,
 * the call is made with relative paths, and its result, log and saved JSON are compared. Expected
 * logs are joined from shared blocks and lines of the case, so they also fix the order of the
 * steps: load both settings, read the user file, import, save both. The failure cases break one
 * step and check which lines follow and whether a settings file was saved. Because the paths are
 * relative, the helpers and the call must share one current folder.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/json_file.h"
#include "paramtrans/paramtrans.h"
#include "test_support.h"

using namespace paramtrans;
using testsupport::fileExists;
using testsupport::logLines;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

// The std::string around the macro is needed for the +, since two bare literals cannot be added.
// The build has to define the macro.
const std::string kFixtures = std::string(PARAMTRANS_FIXTURE_DIR) + "/transform/";

// Each test in its own folder: "load" and "save" folders, the user file as
// "user.json", the log under DebugMessage/.
class TransformCall : public testsupport::InTempDir {
protected:
    // Both folders start empty, so a test that skips loadSettingsFixture runs the path of missing
    // settings files. "save" must exist beforehand because the call does not create it.
    void SetUp() override {
        testsupport::makeDir("load");
        testsupport::makeDir("save");
    }
    void loadSettingsFixture() {
        for (const char* name : {"PCBOnlineSettings.json", "PCBLearnSettings.json"}) {
            writeFile(std::string("load/") + name, readFile(kFixtures + "settings/" + name));
        }
    }
    // The target name is the same for all fixtures, which keeps the file name in the expected log
    // lines constant.
    void userFile(const std::string& fixture) { writeFile("user.json", readFile(kFixtures + fixture)); }
    // Reads the file back from disk, so the comparisons also cover how numbers are written out and
    // parsed again.
    static Json saved(const std::string& name) { return Json::parse(readFile("save/" + name)); }
    // One saved document is enough to make this false, so a save that stopped halfway is noticed
    // too.
    static bool nothingSaved() {
        return !fileExists("save/PCBOnlineSettings.json") && !fileExists("save/PCBLearnSettings.json");
    }
};

using Lines = std::vector<std::string>;

// The four backslashes in the source are two in the log, between folder and file name. The block
// fits only runs where both settings files load.
const Lines kLoadedBoth = {
    "[transParamsToSettings] Start transform",
    "[loadWithLastWriteTimeChecking] start load load\\\\PCBOnlineSettings.json",
    "[loadWithLastWriteTimeChecking] load success",
    "[transParamsToSettings] From load load inspect settings json success.",
    "[loadWithLastWriteTimeChecking] start load load\\\\PCBLearnSettings.json",
    "[loadWithLastWriteTimeChecking] load success",
    "[transParamsToSettings] From load load learn settings json success.",
};

const Lines kSavedBoth = {
    "[transParamsToSettings] Save inspect settings json to save success.",
    "[transParamsToSettings] Save learn settings json to save success.",
};

// Takes a braced list so that a test can mix the shared blocks with lines of its own. Comparing
// the joined result as a whole catches missing, extra and reordered lines.
Lines join(std::initializer_list<Lines> parts) {
    Lines all;
    for (const Lines& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

TEST_F(TransformCall, CopperFileUpdatesBothDocuments) {
    loadSettingsFixture();
    userFile("copper.json");
    EXPECT_TRUE(transParamsToSettings("user.json", "load", "save"));

    EXPECT_EQ(logLines(), join({kLoadedBoth,
                                {"[transParamsToSettings] Load json file user.json success.",
                                 "[importUserConfigToSettings] Import user config to inspect settings success."},
                                kSavedBoth}));

    const Json inspect = saved("PCBOnlineSettings.json");
    // The loaded settings say "paper", as the invalid version test shows, so this proves that the
    // import replaced the value.
    EXPECT_EQ(inspect["Version"], "copper");
    // Loaded values that no row writes pass through.
    EXPECT_EQ(inspect["GlobalSettings"]["winBorder"], 20);
    EXPECT_EQ(inspect["GlobalSettings"]["border"], 40);
    // The setting is held as a float and widened when saved: 0.1f becomes 0.10000000149011612,
    // which is not equal to the double 0.1. Hence the cast in the expected values.
    EXPECT_EQ(inspect["PostProcessing"]["UncriticalFilter"]["criticalIsland"], static_cast<double>(0.1f));
    EXPECT_EQ(inspect["TopologyDetector"]["criterions"]["critical"]["island"]["size"], static_cast<double>(0.005f));
    // The user's values.
    EXPECT_EQ(inspect["PostProcessing"]["UncriticalFilter"]["cosmeticIsland"], static_cast<double>(0.05f));
    EXPECT_EQ(inspect["PostProcessing"]["UncriticalFilter"]["cosmeticIslandEnable"], true);
    // A copper file sends this threshold to both documents; with a paper file the inspect value
    // stays as it was.
    EXPECT_EQ(inspect["Binarization"]["relativeLowThresh"], static_cast<double>(0.1f));
    // Compared with a plain double because this distance is not narrowed to float; 0.15f would
    // widen to about 0.150000006 and fail.
    EXPECT_EQ(inspect["Summerize"]["distance"], 0.15);
    // Switches of missing entries are saved as false.
    EXPECT_EQ(inspect["PostProcessing"]["UncriticalFilter"]["criticalIslandEnable"], false);
    EXPECT_EQ(inspect["TopologyDetector"]["islandEnable"], false);
    EXPECT_EQ(inspect["DrillDetector"]["missingEnable"], false);

    // The learn file keeps what it had, but for the one value the user sets;
    // a key the reader does not know is dropped.
    const Json learn = {{"Binarization", {{"histThresh", 45.0}, {"relativeLowThresh", static_cast<double>(0.1f)}}},
                        {"Etch", {{"thinLength", 0.5}}}};
    // Equality of the whole document also fails on an extra key, which is how the dropped key is
    // checked.
    EXPECT_EQ(saved("PCBLearnSettings.json"), learn);
}

TEST_F(TransformCall, PaperFileFillsTheCriteriaOfItsRanks) {
    loadSettingsFixture();
    userFile("paper.json");
    EXPECT_TRUE(transParamsToSettings("user.json", "load", "save"));

    const Json inspect = saved("PCBOnlineSettings.json");
    EXPECT_EQ(inspect["Version"], "paper");
    EXPECT_EQ(inspect["TopologyDetector"]["islandEnable"], true);
    const Json& criterions = inspect["TopologyDetector"]["criterions"];
    EXPECT_EQ(criterions["critical"]["island"]["size"], static_cast<double>(0.06f));
    EXPECT_EQ(criterions["cosmetic"]["island"]["size"], static_cast<double>(0.04f));
    EXPECT_EQ(criterions["cosmetic"]["island"]["area"], static_cast<double>(2.5e-05f));
    EXPECT_EQ(inspect["LineDetector"]["nickEnable"], false);
    // The middle threshold is the learn settings' only.
    EXPECT_EQ(inspect["Binarization"]["relativeLowThresh"], 40.0);
    // The loaded learn value is 35.0, as the invalid version test shows, so 0.1f can only come
    // from the user file.
    EXPECT_EQ(saved("PCBLearnSettings.json")["Binarization"]["relativeLowThresh"], static_cast<double>(0.1f));
}

// A settings file that cannot be loaded is logged but does not stop the call: the import runs on
// default settings and both documents are still saved.
TEST_F(TransformCall, EmptyLoadFolderStartsFromDefaults) {
    userFile("copper.json");
    EXPECT_TRUE(transParamsToSettings("user.json", "load", "save"));

    EXPECT_EQ(logLines(), join({{"[transParamsToSettings] Start transform",
                                 "[loadWithLastWriteTimeChecking] start load load\\\\PCBOnlineSettings.json",
                                 "[loadWithLastWriteTimeChecking] warning: file is not exist",
                                 "[transParamsToSettings] From load load inspect settings json failed.",
                                 "[loadWithLastWriteTimeChecking] start load load\\\\PCBLearnSettings.json",
                                 "[loadWithLastWriteTimeChecking] warning: file is not exist",
                                 "[transParamsToSettings] From load load learn settings json failed.",
                                 "[transParamsToSettings] Load json file user.json success.",
                                 "[importUserConfigToSettings] Import user config to inspect settings success."},
                                kSavedBoth}));

    const Json inspect = saved("PCBOnlineSettings.json");
    // With the fixture loaded this value is 20; 16 shows that the default was used.
    EXPECT_EQ(inspect["GlobalSettings"]["winBorder"], 16);
    EXPECT_EQ(inspect["Version"], "copper");
    EXPECT_EQ(inspect["PostProcessing"]["UncriticalFilter"]["cosmeticIsland"], static_cast<double>(0.05f));
    EXPECT_EQ(inspect["PostProcessing"]["UncriticalFilter"]["criticalIsland"], static_cast<double>(0.07f));
    // Learn values that were not set are left out of the file, so just the key given by the user
    // remains.
    const Json learn = {{"Binarization", {{"relativeLowThresh", static_cast<double>(0.1f)}}}};
    EXPECT_EQ(saved("PCBLearnSettings.json"), learn);
}

// The settings are loaded before the user file is opened, so their lines come first even though
// the call then fails.
TEST_F(TransformCall, MissingUserFileSavesNothing) {
    loadSettingsFixture();
    EXPECT_FALSE(transParamsToSettings("nouser.json", "load", "save"));
    EXPECT_EQ(logLines(), join({kLoadedBoth,
                                {"[loadJsonFile] load nouser.json failed!",
                                 "[transParamsToSettings] Load json file nouser.json faild."}}));
    EXPECT_TRUE(nothingSaved());
}

TEST_F(TransformCall, MissingSaveFolderFailsBothSaves) {
    loadSettingsFixture();
    userFile("copper.json");
    // A failed inspect save does not stop the learn save: both are tried and logged, and then the
    // call returns false.
    EXPECT_FALSE(transParamsToSettings("user.json", "load", "nosave"));
    EXPECT_EQ(logLines(), join({kLoadedBoth,
                                {"[transParamsToSettings] Load json file user.json success.",
                                 "[importUserConfigToSettings] Import user config to inspect settings success.",
                                 "[saveJsonFile] save nosave\\\\PCBOnlineSettings.json failed!",
                                 "[transParamsToSettings] Save inspect settings json to nosave failed.",
                                 "[saveJsonFile] save nosave\\\\PCBLearnSettings.json failed!",
                                 "[transParamsToSettings] Save learn settings json to nosave failed."}}));
    EXPECT_FALSE(fileExists("nosave"));
}

TEST_F(TransformCall, InvalidVersionSavesTheDocumentsAsLoaded) {
    loadSettingsFixture();
    userFile("bad_version.json");
    // A version that is not accepted skips the import but still counts as success, so both
    // documents are written.
    EXPECT_TRUE(transParamsToSettings("user.json", "load", "save"));
    EXPECT_EQ(logLines(), join({kLoadedBoth,
                                {"[transParamsToSettings] Load json file user.json success.",
                                 "[importUserConfigToSettings] User config version is invalid."},
                                kSavedBoth}));
    const Json inspect = saved("PCBOnlineSettings.json");
    EXPECT_EQ(inspect["Version"], "paper");
    EXPECT_EQ(inspect["PostProcessing"]["UncriticalFilter"]["cosmeticIsland"], static_cast<double>(0.08f));
    // An import would have turned this switch off, as in the copper test; true shows that no
    // switch was touched.
    EXPECT_EQ(inspect["PostProcessing"]["UncriticalFilter"]["criticalIslandEnable"], true);
    EXPECT_EQ(saved("PCBLearnSettings.json")["Binarization"]["relativeLowThresh"], 35.0);
}

// Whatever is thrown on the way ends the call in order: one line, no save.
TEST_F(TransformCall, UserFileThatIsNotJsonEndsTheCallInOrder) {
    struct Case {
        const char* fixture;
        std::string failure;  // the start of the last line
    };
    // The two codes are the JSON library's syntax error and its error for a number too large for a
    // double.
    for (const Case& c :
         {Case{"not_json.json", "[transParamsToSettings] Transform failed: [json.exception.parse_error.101]"},
          Case{"huge_number.json", "[transParamsToSettings] Transform failed: [json.exception.out_of_range.406]"}}) {
        // A new folder for each round keeps the log to a single call. SetUp made its folders
        // elsewhere, so they are created again here.
        testsupport::TempDir dir;
        testsupport::makeDir("load");
        testsupport::makeDir("save");
        loadSettingsFixture();
        userFile(c.fixture);
        EXPECT_FALSE(transParamsToSettings("user.json", "load", "save")) << c.fixture;
        Lines lines = logLines();
        // Must be an ASSERT: lines.end() - 1 and back() below need at least one line.
        ASSERT_EQ(lines.size(), kLoadedBoth.size() + 1) << c.fixture;
        EXPECT_EQ(Lines(lines.begin(), lines.end() - 1), kLoadedBoth);
        // rfind from position 0 can match just at the start, so this tests for a prefix and leaves
        // the rest of the library's message open.
        EXPECT_EQ(lines.back().rfind(c.failure, 0), 0u) << lines.back();
        EXPECT_TRUE(nothingSaved()) << c.fixture;
    }
}

// An empty folder text would name the root folder once the file name is
// joined to it, so it ends the call like a null one.
TEST_F(TransformCall, NullPathOrEmptyFolderEndsTheCallBeforeAnythingIsRead) {
    loadSettingsFixture();
    userFile("copper.json");
    struct Case {
        const char *user, *load, *save;
        const char* failure;
    };
    // In the last case both folders are empty and the load folder is reported, so it is checked
    // before the save folder.
    for (const Case& c : {Case{nullptr, "load", "save", "the user config file path is null"},
                          Case{"user.json", nullptr, "save", "the settings load folder path is null"},
                          Case{"user.json", "load", nullptr, "the settings save folder path is null"},
                          Case{"user.json", "", "save", "the settings load folder path is empty"},
                          Case{"user.json", "load", "", "the settings save folder path is empty"},
                          Case{"user.json", "", "", "the settings load folder path is empty"}}) {
        // Emptied in each round, because the comparison below expects the lines of one call.
        testsupport::writeFile("DebugMessage/Velmora.log", "");
        EXPECT_FALSE(transParamsToSettings(c.user, c.load, c.save));
        // No load lines appear, which proves that the arguments are checked before reading. The
        // parentheses around Lines keep the macro from splitting its argument at the commas.
        EXPECT_EQ(logLines(), (Lines{"[transParamsToSettings] Start transform",
                                     std::string("[transParamsToSettings] Transform failed: ") + c.failure}));
        EXPECT_TRUE(nothingSaved());
    }
}

// An empty user file path cannot be opened: the usual failure, nothing saved.
TEST_F(TransformCall, EmptyUserFilePathCannotBeOpened) {
    loadSettingsFixture();
    EXPECT_FALSE(transParamsToSettings("", "load", "save"));
    // Unlike an empty folder, an empty user path is not refused at the start, so the settings load
    // first. The empty name leaves two spaces in a row in the messages.
    EXPECT_EQ(logLines(),
              join({kLoadedBoth, {"[loadJsonFile] load  failed!", "[transParamsToSettings] Load json file  faild."}}));
    EXPECT_TRUE(nothingSaved());
}

// Documents nested far deeper than any stack: nothing copies, dumps or
// recurses through them.
TEST_F(TransformCall, DeeplyNestedUserFileDoesNotCrash) {
    const int depth = 200000;
    std::string deepSection, deepArray;
    // Each round opens an object whose "Range" is the next one. Depth 2 would give two nested
    // sections with 1 innermost, closed by two braces.
    for (int i = 0; i < depth; ++i) deepSection += "{\"ValueType\": \"SECTION\", \"Value\": 1, \"Range\": ";
    deepSection += "1" + std::string(depth, '}');
    deepArray = std::string(depth, '[') + std::string(depth, ']');

    struct Case {
        std::string text;
        const char* importLine;
    };
    // The first text hides the nesting inside a parameter of an accepted version; the second puts
    // it in the version itself and in another top-level key.
    for (const Case& c : {Case{"{\"Version\": \"Copper\", \"DRC\": {\"Dishdown\": {\"Enable\": true, \"Senstivety\": " +
                                   deepSection + "}}}",
                               "[importUserConfigToSettings] Import user config to inspect settings success."},
                          Case{"{\"Version\": " + deepArray + ", \"Junk\": " + deepArray + "}",
                               "[importUserConfigToSettings] User config version is invalid."}}) {
        writeFile("user.json", c.text);
        writeFile("DebugMessage/Velmora.log", "");
        EXPECT_TRUE(transParamsToSettings("user.json", "load", "save"));
        const Lines lines = logLines();
        // Guards the subtraction below: size() is unsigned, so 2 - 3 would wrap to a huge index.
        ASSERT_GE(lines.size(), 3u);
        // Two save lines end the log, so the import line is the third from the end.
        EXPECT_EQ(lines[lines.size() - 3], c.importLine);
        // The load folder is empty and the second text imports nothing, so 90.0 is the default;
        // the first text must leave it unchanged too.
        EXPECT_EQ(saved("PCBOnlineSettings.json")["PostProcessing"]["OxideFilter"]["lineNick"], 90.0);
    }
}

}  // namespace
