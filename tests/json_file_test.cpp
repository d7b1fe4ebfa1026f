#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <iostream>
#include <sstream>

#include <dirent.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include "platform/gb2312.h"
#include "common/log.h"
#include "common/json_file.h"
#include "test_support.h"

using namespace paramtrans;
using namespace testsupport;

namespace {

std::vector<std::string> folderEntries(const std::string& dir) {
    std::vector<std::string> names;
    DIR* d = ::opendir(dir.c_str());
    if (d == nullptr) return names;
    while (dirent* e = ::readdir(d)) {
        const std::string n = e->d_name;
        if (n != "." && n != "..") names.push_back(n);
    }
    ::closedir(d);
    std::sort(names.begin(), names.end());
    return names;
}

// Captures what the code under test writes to standard output.
struct CaptureStdout {
    std::ostringstream buffer;
    std::streambuf* old;
    CaptureStdout() : old(std::cout.rdbuf(buffer.rdbuf())) {}
    ~CaptureStdout() { std::cout.rdbuf(old); }
};

}  // namespace

using JsonFile = InTempDir;

TEST_F(JsonFile, LoadReadsOneValueAndIgnoresWhatFollows) {
    writeFile("a.json", "{\"k\": [1, 2]} trailing words");
    Json doc;
    ASSERT_TRUE(loadJsonFile("a.json", doc));
    EXPECT_EQ(doc["k"][1], 2);
    EXPECT_TRUE(logLines().empty());
}

TEST_F(JsonFile, MalformedTextRaisesTheParseError) {
    for (const char* text : {"", "   ", "{\"k\": ", "{]"}) {
        writeFile("bad.json", text);
        Json doc;
        EXPECT_THROW(loadJsonFile("bad.json", doc), nlohmann::json::parse_error) << '"' << text << '"';
    }
}

TEST_F(JsonFile, LoadOfAMissingFileOrAFolderFailsWithOneLine) {
    makeDir("folder.json");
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
    EXPECT_TRUE(loadJsonFile("d\\\\e\\x.json", doc));
    EXPECT_TRUE(saveJsonFile("d\\\\e\\\\y.json", Json::object()));
    EXPECT_EQ(readFile("d/e/y.json"), "{}\n");
}

TEST_F(JsonFile, SavedTextIsIndentedByFourWithAFinalLineEnd) {
    struct Case {
        Json doc;
        const char* text;
    };
    const Case cases[] = {
        {Json::object(), "{}\n"},
        {Json{{"a", 1}}, "{\n    \"a\": 1\n}\n"},
        {Json(nullptr), "null\n"},
        {Json{{"b", Json::array()}, {"a", {{"z", 0.7f}, {"y", 40.0}}}, {"c", "\xe4\xb8\xad"}},
         "{\n    \"a\": {\n        \"y\": 40.0,\n        \"z\": 0.699999988079071\n    },\n"
         "    \"b\": [],\n    \"c\": \"\xe4\xb8\xad\"\n}\n"},
    };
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
    EXPECT_EQ(folderEntries("."), (std::vector<std::string>{"DebugMessage"}));
}

TEST_F(JsonFile, SaveOverAFolderFails) {
    makeDir("x.json");
    CaptureStdout out;
    EXPECT_FALSE(saveJsonFile("x.json", Json::object()));
    EXPECT_EQ(out.buffer.str(), "save x.json failed!\n");
}

TEST_F(JsonFile, SaveReplacesTheFileAndKeepsItsPermissionBits) {
    writeFile("s.json", "old");
    ASSERT_EQ(::chmod("s.json", 0640), 0);
    ASSERT_TRUE(saveJsonFile("s.json", Json{{"n", 1}}));
    EXPECT_EQ(readFile("s.json"), "{\n    \"n\": 1\n}\n");
    struct stat st {};
    ASSERT_EQ(::stat("s.json", &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(folderEntries("."), (std::vector<std::string>{"s.json"}));
}

// A write that fails half way (the file-size limit, which root cannot bypass)
// must leave the previous file byte for byte and no temporary file behind.
TEST_F(JsonFile, FailedWriteKeepsThePreviousFile) {
    const std::string previous = "{\n    \"previous\": true\n}\n";
    writeFile("keep.json", previous);
    Json big = Json::object();
    big["data"] = std::string(100000, 'x');

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit {4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const bool saved = saveJsonFile("keep.json", big);
        ::_exit(saved ? 10 : 20);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 20) << "the save must report the failure";
    EXPECT_EQ(readFile("keep.json"), previous);
    EXPECT_EQ(folderEntries("."), (std::vector<std::string>{"DebugMessage", "keep.json"}));
    EXPECT_EQ(logLines(), (std::vector<std::string>{"[saveJsonFile] save keep.json failed!"}));
}

// "中文.json" in UTF-8 does not exist, but its GB2312 form does.
TEST_F(JsonFile, SecondAttemptUsesTheGb2312Name) {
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
    EXPECT_EQ(utf8ToGb2312("a\xf0\x9f\x98\x80" "b.json"), "ab.json");  // an emoji
    EXPECT_EQ(gb2312ToUtf8("\xd6\xd0\xce\xc4"), "\xe4\xb8\xad\xe6\x96\x87");
    EXPECT_EQ(utf8ToGb2312("plain"), "plain");
}
