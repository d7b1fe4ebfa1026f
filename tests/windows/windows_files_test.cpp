// What the settings files meet only on Windows: text line ends, files other
// programs hold open, and names in the station's ANSI code page.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <windows.h>

#include "common/json_file.h"
#include "common/log.h"
#include "platform/gb2312.h"
#include "platform/native_path.h"
#include "test_support.h"
#include "windows/held_open.h"

using namespace paramtrans;
using namespace testsupport;

using WindowsFiles = InTempDir;

TEST_F(WindowsFiles, SavedLinesEndInCrLfAndLoadsTakeEither) {
    ASSERT_TRUE(saveJsonFile("s.json", Json{{"a", Json::array({1, 2})}}));
    EXPECT_EQ(readBytes("s.json"), "{\r\n    \"a\": [\r\n        1,\r\n        2\r\n    ]\r\n}\r\n");

    for (const char* text : {"{\n    \"a\": 1\n}\n", "{\r\n    \"a\": 1\r\n}\r\n"}) {
        writeFile("in.json", text);
        Json doc;
        ASSERT_TRUE(loadJsonFile("in.json", doc));
        EXPECT_EQ(doc, (Json{{"a", 1}}));
    }
}

// A program that reads the file without sharing it: the save cannot replace
// it nor write it in place, and the file stays byte for byte with no
// temporary file beside it.
TEST_F(WindowsFiles, SaveOverAFileHeldOpenWithoutSharingKeepsIt) {
    const std::string previous = "{\n    \"previous\": true\n}\n";
    writeFile("keep.json", previous);
    {
        HeldOpen reader(L"keep.json", 0);
        ASSERT_TRUE(reader.isOpen());
        EXPECT_FALSE(saveJsonFile("keep.json", Json{{"n", 1}}));
    }
    TeskFilelog::sync();
    EXPECT_EQ(readBytes("keep.json"), previous);
    EXPECT_EQ(folderEntries("."), (std::vector<std::string>{"DebugMessage", "keep.json"}));
    EXPECT_EQ(logLines(), (std::vector<std::string>{"[saveJsonFile] save keep.json failed!"}));
}

// A reader that shares reading and writing but not deletion refuses the
// replace; the file is then written where it stands.
TEST_F(WindowsFiles, SaveOverAFileThatCannotBeReplacedWritesItInPlace) {
    writeFile("s.json", "old text, longer than the new one");
    {
        HeldOpen reader(L"s.json", FILE_SHARE_READ | FILE_SHARE_WRITE);
        ASSERT_TRUE(reader.isOpen());
        EXPECT_TRUE(saveJsonFile("s.json", Json::object()));
    }
    EXPECT_EQ(readBytes("s.json"), "{}\r\n");
    EXPECT_EQ(folderEntries("."), (std::vector<std::string>{"s.json"}));
}

// Under an ANSI code page other than 936 the GB2312 bytes of "中文" read as
// other characters (1252: "ÖÐÎÄ"): a missing "中文.json" never opens
// "ÖÐÎÄ.json", and a save into a missing folder "中文" never writes into "ÖÐÎÄ".
TEST_F(WindowsFiles, NoGb2312NameUnderAnotherAnsiCodePage) {
    if (::GetACP() == 936) GTEST_SKIP() << "ANSI code page 936";
    const std::filesystem::path other = L"\u00d6\u00d0\u00ce\u00c4";
    std::ofstream(std::filesystem::path(other).concat(".json"), std::ios::binary) << "{\"other\": 1}";
    std::filesystem::create_directory(other);
    Json doc;
    EXPECT_FALSE(loadJsonFile("\xe4\xb8\xad\xe6\x96\x87.json", doc));
    CaptureStdout out;
    EXPECT_FALSE(saveJsonFile("\xe4\xb8\xad\xe6\x96\x87/x.json", Json::object()));
    EXPECT_TRUE(std::filesystem::is_empty(other));
}

// Where code page 20936 is missing, 936 (GBK) stands in: the characters GBK
// adds inside GB2312's area (small Roman numerals, vertical forms, Latin
// letters of pinyin, private use) are not GB2312's and are dropped; the cells
// at the ends of GB2312's ranges are kept.
TEST(Gb2312Cells, OnlyTheCellsGb2312AssignsAreTaken) {
    // U+2170 (GBK A2A1), U+E000 (AAA1), U+FE35 (A6E0), U+0251 (A8BB), U+0261 (A8C0), U+E810 (D7FA)
    EXPECT_EQ(utf8ToGb2312("\xe2\x85\xb0\xee\x80\x80\xef\xb8\xb5\xc9\x91\xc9\xa1\xee\xa0\x90"
                           "a"),
              "a");
    // U+2488 (A2B1), U+2500 (A9A4), U+5EA7 (D7F9, the last of level 1), U+9F44 (F7FE)
    EXPECT_EQ(utf8ToGb2312("\xe2\x92\x88\xe2\x94\x80\xe5\xba\xa7\xe9\xbd\x84"), "\xa2\xb1\xa9\xa4\xd7\xf9\xf7\xfe");
    EXPECT_EQ(gb2312ToUtf8("\xa2\xa1\xaa\xa1\xa6\xe0\xa8\xbb\xa8\xc0\xd7\xfa"
                           "a\xd6\xd0"),
              "a\xe4\xb8\xad");
}

// sync() with no log open asks the C runtime for no handle: a runtime that
// checks its arguments ends the process on descriptor -1.
int invalidParameters = 0;

void countInvalidParameter(const wchar_t*, const wchar_t*, const wchar_t*, unsigned, std::uintptr_t) {
    ++invalidParameters;
}

TEST_F(WindowsFiles, SyncWithNoLogOpenPassesTheRuntimeNoDescriptor) {
    const _invalid_parameter_handler previous = ::_set_invalid_parameter_handler(countInvalidParameter);
    TeskFilelog::sync();
    TeskFilelog::sync();
    ::_set_invalid_parameter_handler(previous);
    EXPECT_EQ(invalidParameters, 0);
    TeskFilelog::put("x", "after");
    TeskFilelog::sync();
    EXPECT_EQ(logLines(), (std::vector<std::string>{"[x] after"}));
}

// Under the ANSI code page of a Chinese station (936) a narrow name is GBK:
// the UTF-8 spelling of "中文.json" names another file, which does not exist,
// and the second attempt under the GB2312 spelling opens "中文.json".
// windows.ansi_code_page_936 runs these with that code page; elsewhere they skip.
class AnsiCodePage936 : public InTempDir {
protected:
    void SetUp() override {
        if (::GetACP() != 936) GTEST_SKIP() << "ANSI code page " << ::GetACP();
    }
};

TEST_F(AnsiCodePage936, AUtf8NameThatDoesNotExistOpensItsGb2312File) {
    const std::filesystem::path chinese = L"\u4e2d\u6587.json";
    std::ofstream(chinese, std::ios::binary) << "{\"gb\": 1}";
    const char* utf8Name = "\xe4\xb8\xad\xe6\x96\x87.json";

    Json doc;
    ASSERT_TRUE(loadJsonFile(utf8Name, doc));
    EXPECT_EQ(doc["gb"], 1);

    // The save goes into the folder "中" under its GB2312 name.
    std::filesystem::create_directory(L"\u4e2d");
    ASSERT_TRUE(saveJsonFile("\xe4\xb8\xad/x.json", Json::object()));
    std::ifstream saved(std::filesystem::path(L"\u4e2d/x.json"), std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "{}\r\n");
    TeskFilelog::sync();
    EXPECT_TRUE(logLines().empty());
}

// Exactly: only GB2312's own cells, never those GBK adds.
TEST_F(AnsiCodePage936, TheSecondNameHoldsOnlyGb2312Characters) {
    std::string out;
    EXPECT_TRUE(utf8ToGb2312Exactly("\xe4\xb8\xad", out));
    EXPECT_EQ(out, "\xd6\xd0");
    for (const char* gbkOnly : {"\xe2\x85\xb0", "\xee\x80\x80", "\xef\xb8\xb5", "\xc9\x91", "\xc9\xa1"}) {
        EXPECT_FALSE(utf8ToGb2312Exactly(gbkOnly, out)) << gbkOnly;
    }
}

// A backslash that is the second byte of a GBK character is no separator.
TEST_F(AnsiCodePage936, TheSecondByteOfACharacterIsNoSeparator) {
    EXPECT_EQ(toNativePath("d\\\\\x81\x5c\\\\x.json"), "d\\\x81\x5c\\x.json");
}
