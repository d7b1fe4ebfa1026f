// TeskFilelog::sync() puts the log on disk. Nothing in a test can see a disk
// cache, so the test sees the data sync itself: this program's fdatasync
// notes each file it is asked to sync, then does the real call.
#include <gtest/gtest.h>

#include <mutex>
#include <set>
#include <utility>

#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "common/log.h"
#include "test_support.h"

namespace {

std::mutex& syncedMutex() {
    static std::mutex m;
    return m;
}

std::set<std::pair<dev_t, ino_t>>& syncedFiles() {
    static std::set<std::pair<dev_t, ino_t>> files;
    return files;
}

}  // namespace

extern "C" int fdatasync(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) == 0) {
        std::lock_guard<std::mutex> lock(syncedMutex());
        syncedFiles().insert({st.st_dev, st.st_ino});
    }
    return static_cast<int>(::syscall(SYS_fdatasync, fd));
}

using StationLogSync = testsupport::InTempDir;

TEST_F(StationLogSync, SyncPutsTheLogOnDisk) {
    TeskFilelog::put("x", "line");
    struct stat st {};
    ASSERT_EQ(::stat("DebugMessage/Velmora.log", &st), 0);
    TeskFilelog::sync();
    std::lock_guard<std::mutex> lock(syncedMutex());
    EXPECT_EQ(syncedFiles().count({st.st_dev, st.st_ino}), 1u);
}
