// Faults injected into the whole call that need POSIX: saves cut short by the
// file-size limit, FIFOs, close-on-exec, and a process that makes the
// settings files come and go.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <string>
#include <vector>

#include <atomic>
#include <thread>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "paramtrans/paramtrans.h"
#include "posix/child_process.h"
#include "reliability_support.h"

using namespace reliability;
using testsupport::logLines;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

// Files may grow to this size; the inspect output (about 11 kB) cannot.
constexpr rlim_t kFileSizeLimit = 4096;

// The call in a child whose files may not grow beyond kFileSizeLimit; a write
// beyond it fails with EFBIG instead of killing the child. 1 for true, 0 for false.
int callWithSmallFileLimit(const char* loadDir, const char* saveDir) {
    return inChild([&] {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{kFileSizeLimit, kFileSizeLimit};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 2;
        return transParamsToSettings("user.json", loadDir, saveDir) ? 1 : 0;
    });
}

bool logged(const std::string& line) {
    const auto lines = logLines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

class FaultsPosix : public testsupport::InTempDir {
protected:
    void SetUp() override { writeFile("user.json", kUser); }
};

// The station loads and saves in one folder: a save cut short there must
// leave the files it was loaded from as they were.
TEST_F(FaultsPosix, SavesCutShortKeepTheFilesLoaded) {
    // A learn document long enough to pass the limit too.
    Json learn = fullLearn();
    learn["Stretching"]["modeOptions"] = Json::array();
    for (int i = 0; i < 100; ++i) learn["Stretching"]["modeOptions"].push_back("option " + std::to_string(i));
    makeSettingsFolder("settings", fixture("settings/full_online.json"), savedText(learn));
    const std::string online = readFile(onlineIn("settings"));
    ASSERT_GT(readFile(learnIn("settings")).size(), kFileSizeLimit);

    EXPECT_EQ(callWithSmallFileLimit("settings", "settings"), 0);
    EXPECT_EQ(readFile(onlineIn("settings")), online);
    EXPECT_EQ(readFile(learnIn("settings")), savedText(learn));
    EXPECT_EQ(folderEntries("settings"), (std::vector<std::string>{"PCBLearnSettings.json", "PCBOnlineSettings.json"}));
    EXPECT_TRUE(logged("[saveJsonFile] save settings\\\\PCBOnlineSettings.json failed!"));
    EXPECT_TRUE(logged("[transParamsToSettings] Save inspect settings json to settings failed."));
    EXPECT_TRUE(logged("[transParamsToSettings] Save learn settings json to settings failed."));
}

// Only the inspect save fails: the learn save still runs and replaces its
// file, the inspect file keeps the previous output, and the call is false.
TEST_F(FaultsPosix, OneSaveCutShortTheOtherStillSaves) {
    makeSettingsFolder("load", fixture("settings/full_online.json"), fixture("settings/full_learn.json"));
    makeSettingsFolder("save", "{\"previous\": \"online\"}\n", "{\"previous\": \"learn\"}\n");

    EXPECT_EQ(callWithSmallFileLimit("load", "save"), 0);
    EXPECT_EQ(readFile(onlineIn("save")), "{\"previous\": \"online\"}\n");
    EXPECT_EQ(readFile(learnIn("save")), savedText(fullLearn()));
    EXPECT_EQ(folderEntries("save"), (std::vector<std::string>{"PCBLearnSettings.json", "PCBOnlineSettings.json"}));
    EXPECT_TRUE(logged("[transParamsToSettings] Save inspect settings json to save failed."));
    EXPECT_TRUE(logged("[transParamsToSettings] Save learn settings json to save success."));
}

// The station's settings belong to another user, mode 0600, in a folder the
// caller may write: it can read neither, and the defaults it would save must
// not replace them. Both saves fail and the files stay theirs.
TEST_F(FaultsPosix, SettingsFilesOfAnotherUserAreNotSavedOver) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to give the files to another user";
    ASSERT_EQ(::chmod(".", 0777), 0);
    makeSettingsFolder("settings", fixture("settings/full_online.json"), fixture("settings/full_learn.json"));
    ASSERT_EQ(::chmod("settings", 0777), 0);
    const std::string online = readFile(onlineIn("settings"));
    const std::string learn = readFile(learnIn("settings"));
    for (const std::string& file : {onlineIn("settings"), learnIn("settings")}) {
        ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
    }
    EXPECT_EQ(inChildAsNobody([] { return transParamsToSettings("user.json", "settings", "settings") ? 1 : 0; }), 0);
    EXPECT_EQ(readFile(onlineIn("settings")), online);
    EXPECT_EQ(readFile(learnIn("settings")), learn);
    for (const std::string& file : {onlineIn("settings"), learnIn("settings")}) {
        struct stat st {};
        ASSERT_EQ(::stat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, 0u);
        EXPECT_EQ(st.st_mode & 07777, 0600u);
    }
    EXPECT_EQ(folderEntries("settings"), (std::vector<std::string>{"PCBLearnSettings.json", "PCBOnlineSettings.json"}));
    EXPECT_TRUE(logged("[transParamsToSettings] Save inspect settings json to settings failed."));
    EXPECT_TRUE(logged("[transParamsToSettings] Save learn settings json to settings failed."));
}

// Anyone who may write into the load folder can put a FIFO there: the call
// neither blocks nor reads it. Settings FIFOs count as files that cannot be
// read (defaults saved); a FIFO user file as one that cannot be opened.
TEST_F(FaultsPosix, FifosInPlaceOfTheFilesDoNotBlock) {
    testsupport::makeDir("load");
    testsupport::makeDir("save");
    ASSERT_EQ(::mkfifo(onlineIn("load").c_str(), 0666), 0);
    ASSERT_EQ(::mkfifo(learnIn("load").c_str(), 0666), 0);
    EXPECT_EQ(inChildWithin(10, [] { return transParamsToSettings("user.json", "load", "save") ? 1 : 0; }), 1)
        << "-2: the call blocked";
    EXPECT_TRUE(logged("[loadJsonFile] load load\\\\PCBOnlineSettings.json failed!"));
    EXPECT_TRUE(logged("[loadJsonFile] load load\\\\PCBLearnSettings.json failed!"));
    EXPECT_EQ(readFile(learnIn("save")), "null\n");

    ASSERT_EQ(::mkfifo("fifo.json", 0666), 0);
    EXPECT_EQ(inChildWithin(10, [] { return transParamsToSettings("fifo.json", "load", "save") ? 1 : 0; }), 0)
        << "-2: the call blocked";
    EXPECT_TRUE(logged("[transParamsToSettings] Load json file fifo.json faild."));
}

// A child process the station starts while a file is read must not inherit
// it: every file the call opens is close-on-exec. A thread watches the
// descriptors of this process while a large user file is read.
TEST_F(FaultsPosix, FilesAreOpenedCloseOnExec) {
    testsupport::makeDir("load");
    testsupport::makeDir("save");
    writeFile("user.json", R"({"Version": "Copper", "Ignored": ")" + std::string(60u << 20, 'x') + "\"}");
    std::atomic<bool> done{false};
    std::atomic<int> inherited{0};
    std::thread watcher([&] {
        while (!done.load()) {
            for (int fd = 3; fd < 64; ++fd) {
                const int flags = ::fcntl(fd, F_GETFD);
                if (flags >= 0 && !(flags & FD_CLOEXEC)) {
                    char target[512];
                    const std::string link = "/proc/self/fd/" + std::to_string(fd);
                    const ssize_t n = ::readlink(link.c_str(), target, sizeof target - 1);
                    if (n > 0 &&
                        std::string(target, static_cast<std::size_t>(n)).find("user.json") != std::string::npos) {
                        ++inherited;
                    }
                }
            }
        }
    });
    EXPECT_TRUE(transParamsToSettings("user.json", "load", "save"));
    done = true;
    watcher.join();
    EXPECT_EQ(inherited.load(), 0);
}

// Another process keeps making both settings files appear and vanish while
// calls run; a file may go between the status test and the read. Every call
// ends in order and saves either the loaded document or the defaults.
TEST_F(FaultsPosix, SettingsFilesVanishingDuringTheLoad) {
    makeSettingsFolder("spare", fixture("settings/full_online.json"), fixture("settings/full_learn.json"));
    testsupport::makeDir("load");
    testsupport::makeDir("save");
    Json loadedOnline = copperWithoutEntries(fullOnline());
    loadedOnline["Summerize"]["distance"] = 250 / 1000.0;
    Json defaultsOnline = copperWithoutEntries(defaultOnline());
    defaultsOnline["Summerize"]["distance"] = 250 / 1000.0;
    const std::vector<std::string> online = {savedText(loadedOnline), savedText(defaultsOnline)};
    const std::vector<std::string> learn = {savedText(fullLearn()), "null\n"};

    const pid_t racer = ::fork();
    ASSERT_GE(racer, 0);
    if (racer == 0) {
        // A hard link appears whole and goes at once.
        while (!testsupport::fileExists("stop")) {
            ::link(onlineIn("spare").c_str(), onlineIn("load").c_str());
            ::link(learnIn("spare").c_str(), learnIn("load").c_str());
            ::unlink(onlineIn("load").c_str());
            ::unlink(learnIn("load").c_str());
        }
        ::_exit(0);
    }
    for (int i = 0; i < 100; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(transParamsToSettings("user.json", "load", "save"));
        EXPECT_NE(std::find(online.begin(), online.end(), readFile(onlineIn("save"))), online.end());
        EXPECT_NE(std::find(learn.begin(), learn.end(), readFile(learnIn("save"))), learn.end());
    }
    writeFile("stop", "");
    EXPECT_EQ(waitFor(racer), 0);
}

}  // namespace
