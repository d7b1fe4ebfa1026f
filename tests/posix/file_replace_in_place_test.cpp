// The in-place write: the one save that is no rename, used where the folder
// refuses new files or the target cannot be renamed over. It must never cut
// the old text before the whole new text is on disk, and only a folder that
// refuses the temporary file for want of permission leads to it.
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "common/json_file.h"
#include "platform/file_replace.h"
#include "posix/child_process.h"
#include "reliability_support.h"
#include "test_support.h"

using namespace paramtrans;
using namespace testsupport;
using namespace reliability;

namespace {

// The inode whose sync fails with an I/O error, armed in a child; every
// other sync of this program is the real one.
std::atomic<ino_t> gSyncFailsFor{0};

}  // namespace

extern "C" int fsync(int fd) {
    struct stat st {};
    const ino_t failing = gSyncFailsFor.load();
    if (failing != 0 && ::fstat(fd, &st) == 0 && st.st_ino == failing) {
        errno = EIO;
        return -1;
    }
    return static_cast<int>(::syscall(SYS_fsync, fd));
}

namespace {

// A valid settings document of 21 bytes, as the station had it.
const std::string kOld = "{\"Version\": \"paper\"}\n";
// More than a page, so that it needs room the old file does not have.
const Json kLarge = Json{{"data", std::string(5000, 'x')}};
const std::string kLargeText = dumpJsonText(kLarge);

// True when the file's bytes are exactly the text.
bool holds(const std::string& path, const std::string& text) { return readBytes(path) == text; }

class InPlace : public InTempDir {
protected:
    // "ro" refuses new files to anyone without root's powers; its files may be written.
    void SetUp() override {
        ASSERT_EQ(::chmod(".", 0755), 0);
        makeDir("ro");
    }
    void TearDown() override { ::chmod("ro", 0755); }
    static void refuseNewFiles() { ASSERT_EQ(::chmod("ro", 0555), 0); }
    static void writable(const std::string& path, const std::string& text) {
        writeFile(path, text);
        ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
    }
};

// The file-size limit stops the write past 4096 bytes: the reservation fails
// first, and the 21 old bytes are all still there.
TEST_F(InPlace, FileSizeLimitFailsBeforeAnyOldByteChanges) {
    writable("ro/s.json", kOld);
    refuseNewFiles();
    const int code = inChildWithoutRootPowers([] {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 97;
        CaptureStdout out;
        return saveJsonFile("ro/s.json", kLarge) ? 10 : 20;
    });
    ASSERT_NE(code, 97);
    EXPECT_EQ(code, 20);
    EXPECT_TRUE(holds("ro/s.json", kOld)) << readBytes("ro/s.json").size() << " bytes";
    EXPECT_EQ(folderEntries("ro"), std::vector<std::string>{"s.json"});
}

// The file is cut to the new length: no byte of a longer old text is left.
TEST_F(InPlace, ShorterTextOverALongerOneLeavesNoOldByte) {
    writable("ro/s.json", kLargeText);
    refuseNewFiles();
    const int code = inChildWithoutRootPowers([] { return saveJsonFile("ro/s.json", Json{{"n", 1}}) ? 20 : 10; });
    EXPECT_EQ(code, 20);
    EXPECT_EQ(readBytes("ro/s.json"), "{\n    \"n\": 1\n}\n");
}

// A full file system (a 64 KiB tmpfs filled to the last page), reached both
// ways: through a folder that refuses new files, and through a bind-mounted
// target the rename cannot replace (EBUSY), whose temporary file has room on
// another file system. Either save fails and leaves the old bytes.
TEST_F(InPlace, FullFileSystemLeavesTheOldText) {
    makeDir("full");
    writeFile("bound.json", "");
    const int code = inChildWithOwnMounts([] {
        if (::mount("tmpfs", "full", "tmpfs", 0, "size=64k,mode=0755") != 0) return 97;
        makeDir("full/ro");
        writable("full/ro/s.json", kOld);
        writeFile("full/source.json", kOld);
        if (::mount("full/source.json", "bound.json", nullptr, MS_BIND, nullptr) != 0) return 97;
        if (::chmod("full/ro", 0555) != 0) return 96;
        const int filler = ::open("full/filler", O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        const std::string page(4096, 'f');
        while (::write(filler, page.data(), page.size()) > 0) {}
        while (::write(filler, "f", 1) > 0) {}
        ::close(filler);

        CaptureStdout out;
        int failures = 0;
        if (saveJsonFile("bound.json", kLarge)) failures += 1;
        if (!holds("bound.json", kOld)) failures += 2;
        if (!withoutRootPowers()) return 97;
        if (saveJsonFile("full/ro/s.json", kLarge)) failures += 4;
        if (!holds("full/ro/s.json", kOld)) failures += 8;
        if (folderEntries("full/ro") != std::vector<std::string>{"s.json"}) failures += 16;
        return 20 + failures;
    });
    if (code == 97) GTEST_SKIP() << "needs root and mounts of its own";
    EXPECT_EQ(code, 20) << "20 + 1, 4: reported saved; 2, 8: old text changed; 16: a file left";
    EXPECT_EQ(readBytes("bound.json"), "");
}

// A temporary file refused for want of room (no inode left) or of a
// descriptor is no reason to write in place: the save fails, the target as it was.
TEST_F(InPlace, TemporaryFileRefusedForOtherReasonsIsNoReasonToWriteInPlace) {
    writeFile("s.json", kOld);
    const int descriptors = inChild([] {
        const int lowest = ::dup(0);
        if (lowest < 0 || ::close(lowest) != 0) return 97;
        // The target takes the last descriptor; the temporary file finds none.
        const rlim_t count = static_cast<rlim_t>(lowest) + 1;
        const rlimit limit{count, count};
        if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) return 97;
        return replaceFile("s.json", kLargeText) == ReplaceResult::Replaced ? 10 : 20;
    });
    EXPECT_EQ(descriptors, 20);
    EXPECT_TRUE(holds("s.json", kOld)) << readBytes("s.json").size() << " bytes";

    makeDir("few");
    const int inodes = inChildWithOwnMounts([] {
        if (::mount("tmpfs", "few", "tmpfs", 0, "size=1m,nr_inodes=8,mode=0755") != 0) return 97;
        writeFile("few/s.json", kOld);
        for (int i = 0; i < 16; ++i) writeFile("few/" + std::to_string(i), "");
        CaptureStdout out;
        if (saveJsonFile("few/s.json", kLarge)) return 10;
        return holds("few/s.json", kOld) ? 20 : 11;
    });
    if (inodes == 97) GTEST_SKIP() << "needs root and mounts of its own";
    EXPECT_EQ(inodes, 20);
}

// An in-place write that fails once the target began to change (its sync
// fails after the new text went over the old) may have left parts of each:
// the temporary file, which holds the whole new text, stays beside it.
TEST_F(InPlace, FailureAfterTheTargetChangedKeepsTheTemporaryFile) {
    writeFile("source.json", kOld);
    writeFile("bound.json", "");
    const int code = inChildWithOwnMounts([] {
        if (::mount("source.json", "bound.json", nullptr, MS_BIND, nullptr) != 0) return 97;
        struct stat st {};
        if (::stat("bound.json", &st) != 0) return 96;
        gSyncFailsFor = st.st_ino;
        CaptureStdout out;
        const bool saved = saveJsonFile("bound.json", kLarge);
        gSyncFailsFor = 0;
        if (saved) return 10;
        for (const std::string& name : folderEntries(".")) {
            if (name.rfind(".bound.json.tmp.", 0) == 0) return holds(name, kLargeText) ? 20 : 11;
        }
        return 12;
    });
    if (code == 97) GTEST_SKIP() << "needs root and mounts of its own";
    EXPECT_EQ(code, 20) << "10: reported saved; 11: the temporary file lacks the new text; 12: no temporary file";
}

}  // namespace
