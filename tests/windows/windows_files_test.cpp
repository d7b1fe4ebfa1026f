// What the settings files meet only on Windows: text line ends, files other
// programs hold open, and names in the station's ANSI code page.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <windows.h>

#include "common/json_file.h"
#include "common/log.h"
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
