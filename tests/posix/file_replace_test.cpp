// The durable replace of a settings file against what writing in place kept:
// links, owner and group, folders that refuse new files, files that cannot be
// renamed over, files that may not be written, names of nodes that are no
// regular files; and the process's mask, which other threads rely on.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "common/json_file.h"
#include "posix/child_process.h"
#include "reliability_support.h"
#include "test_support.h"

using namespace paramtrans;
using namespace testsupport;
using reliability::folderEntries;

namespace {

const char* const kSaved = "{\n    \"n\": 1\n}\n";
const Json kDocument = Json{{"n", 1}};

struct stat statOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st;
}

using FileReplace = InTempDir;

// The station's shared settings behind a link: the link stays, its target is
// replaced, and the temporary file was made beside the target.
TEST_F(FileReplace, LinkStaysALinkAndItsTargetIsReplaced) {
    makeDir("shared");
    makeDir("station");
    makeDir("other");
    writeFile("shared/s.json", "old");
    ASSERT_EQ(::symlink("../shared/s.json", "other/hop.json"), 0);
    ASSERT_EQ(::symlink((dir.path() + "/other/hop.json").c_str(), "station/s.json"), 0);  // a chain: absolute, relative

    ASSERT_TRUE(saveJsonFile("station\\\\s.json", kDocument));
    EXPECT_TRUE(S_ISLNK(statOf("station/s.json").st_mode));
    EXPECT_TRUE(S_ISLNK(statOf("other/hop.json").st_mode));
    EXPECT_EQ(readFile("shared/s.json"), kSaved);
    EXPECT_EQ(folderEntries("shared"), (std::vector<std::string>{"s.json"}));
    EXPECT_EQ(folderEntries("station"), (std::vector<std::string>{"s.json"}));
}

// A station user's file saved by root stays the station user's.
TEST_F(FileReplace, OwnerGroupAndModeAreKept) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to give the file to another user";
    writeFile("s.json", "old");
    ASSERT_EQ(::chown("s.json", reliability::kNobody, reliability::kNobody), 0);
    ASSERT_EQ(::chmod("s.json", 0640), 0);
    ASSERT_TRUE(saveJsonFile("s.json", kDocument));
    const struct stat st = statOf("s.json");
    EXPECT_EQ(st.st_uid, reliability::kNobody);
    EXPECT_EQ(st.st_gid, reliability::kNobody);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(readFile("s.json"), kSaved);
}

// A folder that refuses new files while the file itself is writable: the
// file is written in place. A file that cannot be written either still fails.
TEST_F(FileReplace, FolderThatRefusesNewFilesIsWrittenInPlace) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
    ASSERT_EQ(::chmod(".", 0755), 0);
    makeDir("ro");
    writeFile("ro/s.json", "old");
    writeFile("ro/locked.json", "locked");
    ASSERT_EQ(::chmod("ro/s.json", 0666), 0);
    ASSERT_EQ(::chmod("ro/locked.json", 0644), 0);
    ASSERT_EQ(::chmod("ro", 0555), 0);
    const int code = reliability::inChildAsNobody([] {
        const bool saved = saveJsonFile("ro/s.json", kDocument);
        const bool locked = saveJsonFile("ro/locked.json", kDocument);
        return (saved ? 1 : 0) + (locked ? 2 : 0) + 20;
    });
    EXPECT_EQ(code, 21);
    EXPECT_EQ(readFile("ro/s.json"), kSaved);
    EXPECT_EQ(readFile("ro/locked.json"), "locked");
    EXPECT_EQ(folderEntries("ro"), (std::vector<std::string>{"locked.json", "s.json"}));
}

// A bind-mounted file cannot be renamed over (EBUSY): it is written in place.
TEST_F(FileReplace, FileThatCannotBeRenamedOverIsWrittenInPlace) {
    writeFile("source.json", "old");
    writeFile("s.json", "");
    const int code = reliability::inChildWithOwnMounts([this] {
        if (::mount(dir.file("source.json").c_str(), dir.file("s.json").c_str(), nullptr, MS_BIND, nullptr) != 0) {
            return 97;
        }
        const bool saved = saveJsonFile("s.json", kDocument);
        return saved && readFile("s.json") == kSaved &&
                       folderEntries(".") == std::vector<std::string>{"s.json", "source.json"}
                   ? 20
                   : 10;
    });
    if (code == 97) GTEST_SKIP() << "no bind mounts here";
    EXPECT_EQ(code, 20);
    EXPECT_EQ(readFile("source.json"), kSaved);
}

// A file its own permission keeps from being written is not replaced, although
// its folder would allow the rename: a read-only file of the caller's, and
// (where the suite is root) another user's file of mode 0600. The save fails,
// as writing the file in place would; root keeps its powers over a file.
TEST_F(FileReplace, FileThatMayNotBeWrittenIsNotReplaced) {
    ASSERT_EQ(::chmod(".", 0777), 0);
    writeFile("read-only.json", "old");
    ASSERT_EQ(::chmod("read-only.json", 0444), 0);
    const bool root = ::geteuid() == 0;
    if (root) {
        writeFile("theirs.json", "theirs");
        ASSERT_EQ(::chmod("theirs.json", 0600), 0);
    }
    const int code = reliability::inChildWithoutRootPowers([root] {
        CaptureStdout out;
        int saved = saveJsonFile("read-only.json", kDocument) ? 1 : 0;
        if (root && saveJsonFile("theirs.json", kDocument)) saved += 2;
        return 20 + saved;
    });
    EXPECT_EQ(code, 20) << "21: the read-only file, 22: another user's file replaced";
    EXPECT_EQ(readFile("read-only.json"), "old");
    EXPECT_EQ(statOf("read-only.json").st_mode & 07777, 0444u);
    if (root) {
        EXPECT_EQ(readFile("theirs.json"), "theirs");
        EXPECT_EQ(statOf("theirs.json").st_uid, 0u);
    }
    std::vector<std::string> failed = {"[saveJsonFile] save read-only.json failed!"};
    if (root) failed.push_back("[saveJsonFile] save theirs.json failed!");
    EXPECT_EQ(logLines(), failed);
    EXPECT_EQ(folderEntries("."), root ? (std::vector<std::string>{"DebugMessage", "read-only.json", "theirs.json"})
                                       : (std::vector<std::string>{"DebugMessage", "read-only.json"}));
    if (root) {
        ASSERT_TRUE(saveJsonFile("read-only.json", kDocument));
        EXPECT_EQ(readFile("read-only.json"), kSaved);
        EXPECT_EQ(statOf("read-only.json").st_mode & 07777, 0444u);
    }
}

// A settings name that leads, through links or not, to something other than a
// regular file (a FIFO, a device node made in a folder "dev"): the save fails
// and the node stays what it was.
TEST_F(FileReplace, NodeThatIsNotARegularFileIsLeftAsItIs) {
    makeDir("dev");
    makeDir("save");
    ASSERT_EQ(::mkfifo("dev/fifo", 0666), 0);
    ASSERT_EQ(::mkfifo("save/fifo.json", 0666), 0);
    ASSERT_EQ(::symlink("../dev/fifo", "save/linked-fifo.json"), 0);
    struct Case {
        const char* name;
        const char* node;
        mode_t type;
    };
    std::vector<Case> cases = {{"save/fifo.json", "save/fifo.json", S_IFIFO},
                               {"save/linked-fifo.json", "dev/fifo", S_IFIFO}};
    if (::mknod("dev/null", S_IFCHR | 0644, ::makedev(1, 3)) == 0) {
        ASSERT_EQ(::symlink("../dev/null", "save/null.json"), 0);
        cases.push_back({"save/null.json", "dev/null", S_IFCHR});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CaptureStdout out;
        EXPECT_FALSE(saveJsonFile(c.name, kDocument));
        EXPECT_EQ(statOf(c.node).st_mode & S_IFMT, c.type);
    }
    EXPECT_TRUE(S_ISLNK(statOf("save/linked-fifo.json").st_mode));
    EXPECT_EQ(folderEntries("dev").size(), cases.size() - 1);
    EXPECT_EQ(folderEntries("save").size(), cases.size());
}

// Another thread of the station creates files while settings files are saved
// for the first time: each of its files gets the mode its own mask gives,
// never one of a mask changed under it.
TEST(FileReplaceMask, ConcurrentCreatorKeepsItsMask) {
    TempDir dir;
    const mode_t previous = ::umask(022);
    makeDir("c");
    std::atomic<bool> done{false};
    std::atomic<int> created{0};
    std::atomic<int> wrongMode{0};
    std::thread creator([&] {
        std::string name;
        for (int i = 0; !done.load(); ++i) {
            name = "c/" + std::to_string(i);
            const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd < 0) continue;
            struct stat st {};
            if (::fstat(fd, &st) == 0 && (st.st_mode & 0777) != 0644) ++wrongMode;
            ::close(fd);
            ::unlink(name.c_str());
            ++created;
        }
    });
    bool allSaved = true;
    for (int i = 0; i < 3000; ++i) {
        allSaved = saveJsonFile("new.json", kDocument) && allSaved;
        ::unlink("new.json");
    }
    done = true;
    creator.join();
    ::umask(previous);
    EXPECT_TRUE(allSaved);
    EXPECT_GT(created.load(), 0);
    EXPECT_EQ(wrongMode.load(), 0) << "of " << created.load() << " files";
}

// A new file gets the mode an ordinary create gives it under the mask.
TEST(FileReplaceMask, NewFileGetsTheModeOfTheMask) {
    TempDir dir;
    const mode_t previous = ::umask(027);
    const bool saved = saveJsonFile("new.json", kDocument);
    ::umask(previous);
    ASSERT_TRUE(saved);
    EXPECT_EQ(statOf("new.json").st_mode & 07777, 0640u);
}

}  // namespace
