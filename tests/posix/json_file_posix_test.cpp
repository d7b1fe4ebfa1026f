// Saves of the JSON files that need POSIX: permission bits, and a write cut
// short by the file-size limit.
#include <gtest/gtest.h>

#include <csignal>

#include <sys/resource.h>
#include <sys/stat.h>

#include "common/json_file.h"
#include "posix/child_process.h"
#include "test_support.h"

using namespace paramtrans;
using namespace testsupport;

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

