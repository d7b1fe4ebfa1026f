// Loads and saves of the JSON files that need POSIX: permission bits, a write
// cut short by the file-size limit, another user, FIFOs and pipes.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <iostream>
#include <sstream>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "common/gb2312_retry.h"
#include "common/json_file.h"
#include "common/log.h"
#include "platform/gb2312.h"
#include "posix/child_process.h"
#include "reliability_support.h"
#include "test_support.h"

using namespace paramtrans;
using namespace testsupport;
using reliability::folderEntries;

using JsonFilePosix = InTempDir;

TEST_F(JsonFilePosix, SaveReplacesTheFileAndKeepsItsPermissionBits) {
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
TEST_F(JsonFilePosix, FailedWriteKeepsThePreviousFile) {
    const std::string previous = "{\n    \"previous\": true\n}\n";
    writeFile("keep.json", previous);
    Json big = Json::object();
    big["data"] = std::string(100000, 'x');

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{4096, 4096};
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

// "boardä" exists but refuses new files (for a user other than root): the
// save fails there and never goes into "board".
TEST_F(JsonFilePosix, SaveIntoAFolderThatRefusesFilesIsNotRetriedElsewhere) {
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
TEST_F(JsonFilePosix, LoadOfAFifoReturnsAtOnce) {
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

// A failed save prints its line; when standard output is a pipe whose reader
// has gone, the process lives on to the next save and its log lines.
TEST_F(JsonFilePosix, FailedSaveIntoAClosedPipeDoesNotKillTheProcess) {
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
TEST_F(JsonFilePosix, FailedSaveStillPrintsIntoAWorkingPipe) {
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

// "数据" and its GB2312-named twin both exist, and the settings file in "数据"
// is a link into a folder that does not exist. The save fails there: a name
// that exists is never retried under its GB2312 form.
TEST_F(JsonFilePosix, SaveThroughADanglingLinkIsNotRetriedInTheTwinFolder) {
    const std::string folder = "\xe6\x95\xb0\xe6\x8d\xae";
    std::string twin;
    ASSERT_TRUE(gb2312SecondName(folder.c_str(), twin));
    makeDir(folder);
    makeDir(twin);
    ASSERT_EQ(::symlink("../nowhere/PCBOnlineSettings.json", (folder + "/PCBOnlineSettings.json").c_str()), 0);
    const std::string path = folder + "\\\\PCBOnlineSettings.json";
    {
        CaptureStdout out;
        EXPECT_FALSE(saveJsonFile(path.c_str(), Json::object()));
    }
    EXPECT_EQ(folderEntries(twin), (std::vector<std::string>{}));
    EXPECT_EQ(folderEntries(folder), (std::vector<std::string>{"PCBOnlineSettings.json"}));
    struct stat st {};
    EXPECT_EQ(::lstat((folder + "/PCBOnlineSettings.json").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    TeskFilelog::sync();
    EXPECT_EQ(logLines(), (std::vector<std::string>{"[saveJsonFile] save " + path + " failed!"}));
}
