/*
 * Drives loadWithLastWriteTimeChecking with callbacks that count their calls, so a skipped load
 * shows as a count that stays put. The guard tests work on files in a temporary folder, pin their
 * write times through setMtime, and pass one LoadRecord from call to call, since that record
 * decides whether the next call loads. They then compare the result, the record and the log lines.
 * The last test checks the time text that the record stores.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include <sys/stat.h>
#include <utime.h>

#include "common/json_file.h"
#include "common/log.h"
#include "common/reload_guard.h"
#include "test_support.h"

using namespace paramtrans;
using namespace testsupport;

namespace {

// A target of the guard's own, so the guard is tested without the settings documents.
struct Target {
    // Counts attempts, not successes: both callbacks raise it before they can fail.
    int calls = 0;
    Json doc;
};

// The guard passes its last argument through as void*, so callers must hand it a Target. A parse
// exception is not caught here; it travels on to the guard, which logs its text.
bool loadTarget(const char* path, void* target) {
    auto* t = static_cast<Target*>(target);
    ++t->calls;
    return loadJsonFile(path, t->doc);
}

bool throwingLoad(const char*, void* target) {
    ++static_cast<Target*>(target)->calls;
    throw std::runtime_error("boom");
}

// Sets access and modification time to the same whole second. It returns void because ASSERT_EQ
// needs that.
void setMtime(const char* path, time_t t) {
    utimbuf times{t, t};
    ASSERT_EQ(::utime(path, &times), 0);
}

const std::string kGuard = "[loadWithLastWriteTimeChecking] ";

}  // namespace

using ReloadGuard = InTempDir;

TEST_F(ReloadGuard, LoadsOnceAndSkipsAnUnchangedFile) {
    writeFile("x.json", "{\"v\": 1}");
    // A fixed time rather than the clock lets the rewrite below carry exactly the same one.
    setMtime("x.json", 1600000000);
    LoadRecord record;
    Target target;
    EXPECT_TRUE(loadWithLastWriteTimeChecking("x.json", &record, loadTarget, &target));
    EXPECT_TRUE(record.loaded);
    EXPECT_EQ(record.fileName, "x.json");
    // Compared through timeToString because the text depends on the local time zone.
    EXPECT_EQ(record.lastWriteTime, timeToString(1600000000));

    // Rewritten, but within the same second: still counts as loaded.
    writeFile("x.json", "{\"v\": 2}");
    // Without this the rewrite would carry the current time and be loaded again.
    setMtime("x.json", 1600000000);
    EXPECT_TRUE(loadWithLastWriteTimeChecking("x.json", &record, loadTarget, &target));
    EXPECT_EQ(target.calls, 1);
    EXPECT_EQ(target.doc["v"], 1);

    // Another second, or another text for the same file: loaded again.
    setMtime("x.json", 1600000001);
    EXPECT_TRUE(loadWithLastWriteTimeChecking("x.json", &record, loadTarget, &target));
    EXPECT_EQ(target.calls, 2);
    // The time is still 1600000001, so only the different path text causes this load: names are
    // compared as passed, not as resolved files.
    EXPECT_TRUE(loadWithLastWriteTimeChecking(".\\\\x.json", &record, loadTarget, &target));
    EXPECT_EQ(target.calls, 3);
    EXPECT_EQ(record.fileName, ".\\\\x.json");

    TeskFilelog::sync();
    EXPECT_EQ(logLines(), (std::vector<std::string>{kGuard + "start load x.json", kGuard + "load success",
                                                    kGuard + "start load x.json", kGuard + "file is alerady loaded",
                                                    kGuard + "start load x.json", kGuard + "load success",
                                                    kGuard + "start load .\\\\x.json", kGuard + "load success"}));
}

TEST_F(ReloadGuard, MissingFileKeepsTheLastSuccess) {
    // Starts from an earlier success, to show that a failure clears only the loaded flag and keeps
    // name and time.
    LoadRecord record{true, "old.json", "2021-03-04 05:06:07"};
    Target target;
    EXPECT_FALSE(loadWithLastWriteTimeChecking("missing.json", &record, loadTarget, &target));
    EXPECT_FALSE(record.loaded);
    EXPECT_EQ(record.fileName, "old.json");
    EXPECT_EQ(record.lastWriteTime, "2021-03-04 05:06:07");
    EXPECT_EQ(target.calls, 0);
    TeskFilelog::sync();
    EXPECT_EQ(logLines(),
              (std::vector<std::string>{kGuard + "start load missing.json", kGuard + "warning: file is not exist"}));
}

TEST_F(ReloadGuard, FailuresAreLoggedAndLoadAgainNextTime) {
    writeFile("bad.json", "{nope");
    makeDir("dir.json");
    LoadRecord record;
    Target target;
    EXPECT_FALSE(loadWithLastWriteTimeChecking("bad.json", &record, loadTarget, &target));
    EXPECT_FALSE(loadWithLastWriteTimeChecking("bad.json", &record, loadTarget, &target));
    // The file did not change between the two calls, yet both reached the callback: a failed load
    // is never taken as already loaded.
    EXPECT_EQ(target.calls, 2);
    EXPECT_FALSE(loadWithLastWriteTimeChecking("dir.json", &record, loadTarget, &target));
    EXPECT_FALSE(loadWithLastWriteTimeChecking("dir.json", &record, throwingLoad, &target));
    EXPECT_TRUE(record.fileName.empty());

    TeskFilelog::sync();
    const auto lines = logLines();
    // Four attempts with three lines each: start, reason, "load failed". The third attempt
    // therefore begins at index 6.
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines[0], kGuard + "start load bad.json");
    // rfind with position 0 tests for a prefix; the rest of the message is the JSON library's own
    // wording.
    EXPECT_EQ(lines[1].rfind(kGuard + "[json.exception.parse_error.101]", 0), 0u) << lines[1];
    EXPECT_EQ(lines[2], kGuard + "load failed");
    EXPECT_EQ(lines[6], kGuard + "start load dir.json");
    EXPECT_EQ(lines[7], "[loadJsonFile] load dir.json failed!");
    EXPECT_EQ(lines[8], kGuard + "load failed");
    EXPECT_EQ(lines[10], kGuard + "boom");
    EXPECT_EQ(lines[11], kGuard + "load failed");
}

// The folder "中文" exists only under its GB2312 bytes: status, time and load
// go to that form, while the record keeps the path as passed. A name whose
// conversion drops a character ("aä" for "a") is not tried.
TEST_F(ReloadGuard, FolderFoundOnlyUnderItsGb2312Name) {
    if (!gb2312NamesFiles()) GTEST_SKIP() << "GB2312 names no file under this code page";
    makeDir("\xd6\xd0\xce\xc4");
    writeFile("\xd6\xd0\xce\xc4/x.json", "{\"v\": 7}");
    setMtime("\xd6\xd0\xce\xc4/x.json", 1600000000);
    // Present so that a lookup with the dropped character would find a file and raise calls to 2.
    writeFile("a.json", "{}");
    const std::string utf8Path = "\xe4\xb8\xad\xe6\x96\x87\\\\x.json";

    LoadRecord record;
    Target target;
    EXPECT_TRUE(loadWithLastWriteTimeChecking(utf8Path.c_str(), &record, loadTarget, &target));
    EXPECT_EQ(target.doc["v"], 7);
    EXPECT_EQ(record.fileName, utf8Path);
    EXPECT_EQ(record.lastWriteTime, timeToString(1600000000));
    EXPECT_TRUE(loadWithLastWriteTimeChecking(utf8Path.c_str(), &record, loadTarget, &target));
    // Still 1: the second call matches the recorded UTF-8 path, although the file was reached
    // under its other name.
    EXPECT_EQ(target.calls, 1);

    EXPECT_FALSE(loadWithLastWriteTimeChecking("a\xc3\xa4.json", &record, loadTarget, &target));
    EXPECT_EQ(target.calls, 1);
    TeskFilelog::sync();
    EXPECT_EQ(logLines(),
              (std::vector<std::string>{kGuard + "start load " + utf8Path, kGuard + "load success",
                                        kGuard + "start load " + utf8Path, kGuard + "file is alerady loaded",
                                        kGuard + "start load a\xc3\xa4.json", kGuard + "warning: file is not exist"}));
}

TEST(TimeText, FormatsLocalTime) {
    const std::string text = timeToString(0);
    // "YYYY-MM-DD HH:MM:SS" has 19 characters, with the first '-' at index 4 and the first ':' at
    // 13. The digits are left unchecked because they vary with the time zone.
    EXPECT_EQ(text.size(), 19u);
    EXPECT_EQ(text[4], '-');
    EXPECT_EQ(text[13], ':');
    EXPECT_EQ(timeToString(-5), timeToString(-5));
}
