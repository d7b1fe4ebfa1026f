#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <iostream>
#include <sstream>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/gb2312.h"
#include "common/gb2312_retry.h"
#include "common/log.h"
#include "common/json_file.h"
#include "reliability_support.h"
#include "test_support.h"

using namespace paramtrans;
using namespace testsupport;
using reliability::folderEntries;

namespace {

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

// The second attempt is made only when the name does not exist, under a GB2312
// form that converted every character and differs from the path.
TEST_F(JsonFile, SecondNameOnlyForAMissingNameAndAnExactConversion) {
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

// "boardä" exists but refuses new files (for a user other than root): the
// save fails there and never goes into "board".
TEST_F(JsonFile, SaveIntoAFolderThatRefusesFilesIsNotRetriedElsewhere) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
    ASSERT_EQ(::chmod(".", 0755), 0);
    makeDir("board\xc3\xa4");
    makeDir("board");
    ASSERT_EQ(::chmod("board\xc3\xa4", 0555), 0);
    ASSERT_EQ(::chmod("board", 0777), 0);
    const int code = reliability::inChildAsNobody([] {
        CaptureStdout out;
        return saveJsonFile("board\xc3\xa4/x.json", Json::object()) ? 10 : 20;
    });
    EXPECT_EQ(code, 20);
    EXPECT_EQ(folderEntries("board"), (std::vector<std::string>{}));
}

// A FIFO (or any file that is not regular) in place of the file does not block
// the load; it counts as a file that cannot be opened. No retry either: the
// name exists.
TEST_F(JsonFile, LoadOfAFifoReturnsAtOnce) {
    ASSERT_EQ(::mkfifo("fifo.json", 0666), 0);
    const int code = reliability::inChildWithin(10, [] {
        Json doc;
        const bool loaded = loadJsonFile("fifo.json", doc);
        TeskFilelog::sync();
        return loaded ? 10 : 20;
    });
    EXPECT_EQ(code, 20) << "-2: the load blocked";
    EXPECT_EQ(logLines(), (std::vector<std::string>{"[loadJsonFile] load fifo.json failed!"}));
}

// A file past the bound is refused before it is parsed; one at the bound loads.
TEST_F(JsonFile, FileLargerThanTheBoundIsNotParsed) {
    const std::size_t bound = static_cast<std::size_t>(kMaxJsonFileBytes);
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
    EXPECT_EQ(logLines(), (std::vector<std::string>{
                              "[loadJsonFile] file past.json is too large: more than 67108864 bytes",
                              "[loadJsonFile] load past.json failed!"}));
}

// A failed save prints its line; when standard output is a pipe whose reader
// has gone, the process lives on to the next save and its log lines.
TEST_F(JsonFile, FailedSaveIntoAClosedPipeDoesNotKillTheProcess) {
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    ::close(pipeEnds[0]);
    const int code = reliability::inChild([&pipeEnds] {
        std::signal(SIGPIPE, SIG_DFL);
        if (::dup2(pipeEnds[1], 1) < 0) return 97;
        const bool first = saveJsonFile("nofolder/a.json", Json::object());
        const bool second = saveJsonFile("nofolder/b.json", Json::object());
        TeskFilelog::sync();
        return first || second ? 10 : 20;
    });
    ::close(pipeEnds[1]);
    EXPECT_EQ(code, 20) << "141: killed by SIGPIPE";
    EXPECT_EQ(logLines(), (std::vector<std::string>{"[saveJsonFile] save nofolder/a.json failed!",
                                                    "[saveJsonFile] save nofolder/b.json failed!"}));
}

// Where standard output works the line is still printed, to the real descriptor.
TEST_F(JsonFile, FailedSaveStillPrintsIntoAWorkingPipe) {
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    const int code = reliability::inChild([&pipeEnds] {
        ::close(pipeEnds[0]);
        if (::dup2(pipeEnds[1], 1) < 0) return 97;
        return saveJsonFile("nofolder/a.json", Json::object()) ? 10 : 20;
    });
    ::close(pipeEnds[1]);
    char buffer[256];
    const ssize_t n = ::read(pipeEnds[0], buffer, sizeof buffer);
    ::close(pipeEnds[0]);
    EXPECT_EQ(code, 20);
    EXPECT_EQ(std::string(buffer, n > 0 ? static_cast<std::size_t>(n) : 0), "save nofolder/a.json failed!\n");
}
