#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

#include "common/gb2312_retry.h"
#include "common/json_file.h"
#include "common/log.h"
#include "platform/gb2312.h"
#include "test_support.h"

using namespace paramtrans;
using namespace testsupport;

using JsonFile = InTempDir;

TEST_F(JsonFile, LoadReadsOneValueAndIgnoresWhatFollows) {
    writeFile("a.json", "{\"k\": [1, 2]} trailing words");
    Json doc;
    ASSERT_TRUE(loadJsonFile("a.json", doc));
    EXPECT_EQ(doc["k"][1], 2);
    EXPECT_TRUE(logLines().empty());
}

// Empty and blank files count as malformed too; the exception passes through loadJsonFile to the
// caller, who must catch it besides checking the result.
TEST_F(JsonFile, MalformedTextRaisesTheParseError) {
    for (const char* text : {"", "   ", "{\"k\": ", "{]"}) {
        writeFile("bad.json", text);
        Json doc;
        EXPECT_THROW(loadJsonFile("bad.json", doc), nlohmann::json::parse_error) << '"' << text << '"';
    }
}

TEST_F(JsonFile, LoadOfAMissingFileOrAFolderFailsWithOneLine) {
    makeDir("folder.json");
    // The document is filled beforehand to show that a failed load leaves the caller's value
    // alone.
    Json doc = {{"kept", true}};
    EXPECT_FALSE(loadJsonFile("missing.json", doc));
    EXPECT_FALSE(loadJsonFile("folder.json", doc));
    TeskFilelog::sync();
    EXPECT_EQ(doc, (Json{{"kept", true}}));
    EXPECT_EQ(logLines(), (std::vector<std::string>{"[loadJsonFile] load missing.json failed!",
                                                    "[loadJsonFile] load folder.json failed!"}));
}

TEST_F(JsonFile, BackslashPathsReachTheFile) {
    makeDir("d/e");
    writeFile("d/e/x.json", "{}");
    Json doc;
    // After C++ unescaping the path holds one doubled and one single backslash; both act as a
    // single folder separator.
    EXPECT_TRUE(loadJsonFile("d\\\\e\\x.json", doc));
    EXPECT_TRUE(saveJsonFile("d\\\\e\\\\y.json", Json::object()));
    EXPECT_EQ(readFile("d/e/y.json"), "{}\n");
}

TEST_F(JsonFile, SavedTextIsIndentedByFourWithAFinalLineEnd) {
    struct Case {
        Json doc;
        const char* text;
    };
    // The last case gives "b" before "a" and "z" before "y", yet the text comes out in key order.
    // 0.7f widened to double is no longer 0.7, hence 0.699999988079071, and 40.0 keeps its
    // fraction so that it reads back as a float.
    const Case cases[] = {
        {Json::object(), "{}\n"},
        {Json{{"a", 1}}, "{\n    \"a\": 1\n}\n"},
        {Json(nullptr), "null\n"},
        {Json{{"b", Json::array()}, {"a", {{"z", 0.7f}, {"y", 40.0}}}, {"c", "\xe4\xb8\xad"}},
         "{\n    \"a\": {\n        \"y\": 40.0,\n        \"z\": 0.699999988079071\n    },\n"
         "    \"b\": [],\n    \"c\": \"\xe4\xb8\xad\"\n}\n"},
    };
    // Each round saves over the same file, so the short "null" after a longer text also shows that
    // no old bytes stay behind.
    for (const auto& c : cases) {
        ASSERT_TRUE(saveJsonFile("out.json", c.doc));
        EXPECT_EQ(readFile("out.json"), c.text);
    }
}

TEST_F(JsonFile, SaveIntoAMissingFolderFailsAndCreatesNothing) {
    CaptureStdout out;
    EXPECT_FALSE(saveJsonFile("nofolder/x.json", Json::object()));
    TeskFilelog::sync();
    EXPECT_EQ(out.buffer.str(), "save nofolder/x.json failed!\n");
    EXPECT_EQ(logLines(), (std::vector<std::string>{"[saveJsonFile] save nofolder/x.json failed!"}));
    // The only entry comes from the logging; neither the missing folder nor a temporary file may
    // appear.
    EXPECT_EQ(folderEntries("."), (std::vector<std::string>{"DebugMessage"}));
}

TEST_F(JsonFile, SaveOverAFolderFails) {
    makeDir("x.json");
    CaptureStdout out;
    EXPECT_FALSE(saveJsonFile("x.json", Json::object()));
    EXPECT_EQ(out.buffer.str(), "save x.json failed!\n");
}

// "中文.json" in UTF-8 does not exist, but its GB2312 form does.
TEST_F(JsonFile, SecondAttemptUsesTheGb2312Name) {
    if (!gb2312NamesFiles()) GTEST_SKIP() << "GB2312 names no file under this code page";
    const char* utf8Name = "\xe4\xb8\xad\xe6\x96\x87.json";
    const std::string gbName = utf8ToGb2312(utf8Name);
    ASSERT_EQ(gbName, "\xd6\xd0\xce\xc4.json");
    writeFile(gbName, "{\"gb\": 1}");

    Json doc;
    ASSERT_TRUE(loadJsonFile(utf8Name, doc));
    EXPECT_EQ(doc["gb"], 1);
    EXPECT_FALSE(fileExists(utf8Name));

    // The save retries under the GB2312 name when the UTF-8 name cannot be created.
    makeDir("\xd6\xd0");
    ASSERT_TRUE(saveJsonFile("\xe4\xb8\xad/x.json", Json::object()));
    EXPECT_EQ(readFile("\xd6\xd0/x.json"), "{}\n");
}

TEST(Gb2312, DropsWhatItCannotConvert) {
    // The literal is split because a hex escape takes every hex digit that follows: "\x80b" would
    // be read as one escape.
    EXPECT_EQ(utf8ToGb2312("a\xf0\x9f\x98\x80"
                           "b.json"),
              "ab.json");  // an emoji
    EXPECT_EQ(gb2312ToUtf8("\xd6\xd0\xce\xc4"), "\xe4\xb8\xad\xe6\x96\x87");
    EXPECT_EQ(utf8ToGb2312("plain"), "plain");
}

// The second attempt is made only when the name does not exist, under a GB2312
// form that converted every character and differs from the path.
TEST_F(JsonFile, SecondNameOnlyForAMissingNameAndAnExactConversion) {
    if (!gb2312NamesFiles()) GTEST_SKIP() << "GB2312 names no file under this code page";
    struct Case {
        const char* what;
        const char* asked;  // UTF-8 unless it says otherwise
        bool second;
        const char* converted;
    };
    const Case cases[] = {
        {"chinese", "\xe4\xb8\xad/x.json", true, "\xd6\xd0/x.json"},
        {"plain ASCII: the same text", "board/x.json", false, ""},
        {"a letter GB2312 lacks", "board\xc3\xa4/x.json", false, ""},
        {"an emoji", "\xf0\x9f\x98\x80/x.json", false, ""},
        {"a lone byte 0xff", "a\xff/x.json", false, ""},
    };
    for (const Case& c : cases) {
        std::string converted = "untouched";
        EXPECT_EQ(gb2312SecondName(c.asked, converted), c.second) << c.what;
        EXPECT_EQ(converted, c.second ? c.converted : "untouched") << c.what;
    }
}

TEST_F(JsonFile, SaveIntoAMissingFolderNeverLandsElsewhere) {
    // Folders whose names lose a character in the conversion: "board" for
    // "boardä", "sub" for "sub/😀" and "sub/\xff".
    makeDir("board");
    makeDir("sub");
    writeFile("board/x.json", "station's");
    CaptureStdout out;
    // Dropping the lost characters would turn the first path into "board/x.json", an existing
    // file, and the other two into "sub//x.json", which is inside "sub".
    for (const char* path : {"board\xc3\xa4/x.json", "sub/\xf0\x9f\x98\x80/x.json", "sub/\xff/x.json"}) {
        EXPECT_FALSE(saveJsonFile(path, Json::object())) << path;
    }
    EXPECT_EQ(readFile("board/x.json"), "station's");
    EXPECT_EQ(folderEntries("board"), (std::vector<std::string>{"x.json"}));
    EXPECT_EQ(folderEntries("sub"), (std::vector<std::string>{}));

    // Nor does a load: "a.json" is not "aä.json".
    writeFile("a.json", "{}");
    Json doc;
    EXPECT_FALSE(loadJsonFile("a\xc3\xa4.json", doc));
}

// A file past the bound is refused before it is parsed; one at the bound loads.
TEST_F(JsonFile, FileLargerThanTheBoundIsNotParsed) {
    const std::size_t bound = static_cast<std::size_t>(kMaxJsonFileBytes);
    // The frame around the x's takes 7 bytes before and 2 after, so the text is bound - 1 bytes
    // long. One space pads it to exactly 67108864, and the space pushed later makes 67108865.
    // Blanks after the closing brace keep both texts valid JSON, so size alone decides.
    std::string text = "{\"k\": \"" + std::string(bound - 10, 'x') + "\"}";
    text.resize(bound, ' ');
    writeFile("at.json", text);
    text.push_back(' ');
    writeFile("past.json", text);
    text.clear();

    Json doc = {{"kept", true}};
    EXPECT_FALSE(loadJsonFile("past.json", doc));
    EXPECT_EQ(doc, (Json{{"kept", true}}));
    ASSERT_TRUE(loadJsonFile("at.json", doc));
    EXPECT_EQ(doc["k"].get_ref<const std::string&>().size(), bound - 10);
    TeskFilelog::sync();
    // Both lines belong to past.json: the refusal gives its reason and then the usual failure
    // line, while at.json adds nothing.
    EXPECT_EQ(logLines(),
              (std::vector<std::string>{"[loadJsonFile] file past.json is too large: more than 67108864 bytes",
                                        "[loadJsonFile] load past.json failed!"}));
}

// Objects and arrays nested a hundred thousand levels deep, each level also
// holding plain values, empty containers and a wide sibling: everything is
// freed (AddressSanitizer sees any leak) and the document is null.
TEST(ReleaseWithoutAllocating, FreesEveryValueAtAnyDepth) {
    Json document = Json::array();
    Json* level = &document;
    for (int i = 0; i < 100000; ++i) {
        Json wide = Json::array();
        for (int k = 0; k < 3; ++k) wide.push_back(Json{{"s", "text"}, {"e", Json::object()}});
        if (i % 2 == 0) {
            *level = Json{{"a", 1}, {"b", Json::array()}, {"wide", std::move(wide)}, {"z", Json::object()}};
            level = &(*level)["z"];
        } else {
            *level = Json::array({"x", std::move(wide), Json::array(), 2.5, Json::array()});
            level = &level->back();
        }
    }
    *level = Json::array({1, 2, 3});
    releaseWithoutAllocating(document);
    EXPECT_TRUE(document.is_null());

    for (Json plain : {Json(), Json(1), Json("text"), Json::array(), Json::object()}) {
        releaseWithoutAllocating(plain);
        EXPECT_TRUE(plain.is_null());
    }
}
