// How a save replaces a settings file on Windows: one rename that readers
// never see missing, in-place writes that never cut the old text early, and
// what a target or another program may refuse. Where Wine cannot fail a call
// as Windows documents it, the replace's calls are pointed elsewhere
// (platform/windows/replace_calls.h).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cwchar>
#include <string>
#include <thread>
#include <vector>

#include <windows.h>

#include "common/json_file.h"
#include "common/log.h"
#include "paramtrans/paramtrans.h"
#include "platform/native_path.h"
#include "platform/windows/replace_calls.h"
#include "reliability_support.h"
#include "test_support.h"
#include "windows/held_open.h"

using namespace paramtrans;
using namespace testsupport;

namespace {

// The replace's calls, put back when the test ends.
class CallsRedirected {
public:
    CallsRedirected() : saved_(replaceCalls()) {}
    ~CallsRedirected() { replaceCalls() = saved_; }
    CallsRedirected(const CallsRedirected&) = delete;
    CallsRedirected& operator=(const CallsRedirected&) = delete;

private:
    ReplaceCalls saved_;
};

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// A reader that shares reading and writing but not deletion: the rename is
// refused and the save writes the file in place.
constexpr DWORD kNoDeleteSharing = FILE_SHARE_READ | FILE_SHARE_WRITE;

// The file's identity: a replace gives the name a new file, an in-place write keeps it.
ULONGLONG fileIndex(const std::string& path) {
    const HANDLE h = ::CreateFileA(path.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING, 0, nullptr);
    BY_HANDLE_FILE_INFORMATION info{};
    const bool ok = h != INVALID_HANDLE_VALUE && ::GetFileInformationByHandle(h, &info);
    if (h != INVALID_HANDLE_VALUE) ::CloseHandle(h);
    return ok ? (static_cast<ULONGLONG>(info.nFileIndexHigh) << 32) | info.nFileIndexLow : 0;
}

std::string fullName(const std::string& path) {
    char buffer[MAX_PATH * 4];
    const DWORD n = ::GetFullPathNameA(path.c_str(), sizeof buffer, buffer, nullptr);
    return std::string(buffer, n);
}

std::vector<std::string> temporaryFilesBeside(const std::string& name) {
    std::vector<std::string> found;
    for (const std::string& entry : folderEntries(".")) {
        if (entry.rfind("." + name + ".tmp.", 0) == 0) found.push_back(entry);
    }
    return found;
}

const std::string kOld = "{\r\n    \"old\": \"the station's own text, longer than the new one\"\r\n}\r\n";

}  // namespace

using WindowsReplace = InTempDir;

// ---------------------------------------------------------------------------
// One name for every open of a settings file.

TEST(NativePath, RunsOfSeparatorsBecomeOneAndPrefixesStay) {
    const struct {
        const char* path;
        const char* native;
    } cases[] = {
        {"a\\\\b\\\\c.json", "a\\b\\c.json"},
        {"a//b/\\c.json", "a\\b\\c.json"},
        {"Z:\\\\data\\\\L\\\\PCBOnlineSettings.json", "Z:\\data\\L\\PCBOnlineSettings.json"},
        {"\\\\?\\Z:\\data\\t\\L\\\\PCBOnlineSettings.json", "\\\\?\\Z:\\data\\t\\L\\PCBOnlineSettings.json"},
        {"\\\\.\\pipe\\\\x", "\\\\.\\pipe\\x"},
        // "//srv/share" as toWindowsPath gives it: four backslashes, a UNC name of two.
        {"\\\\\\\\srv\\\\share\\\\x.json", "\\\\srv\\share\\x.json"},
        {"\\\\\\\\", "\\\\"},
        {"\\x.json", "\\x.json"},
        {"x.json", "x.json"},
    };
    for (const auto& c : cases) EXPECT_EQ(toNativePath(c.path), c.native) << c.path;
}

// The same folder spelled with a "\\?\" prefix, which turns off all parsing,
// and with doubled separators: both documents load (none is "not exist") and
// are saved with the user's change.
TEST_F(WindowsReplace, EverySpellingOfAFolderLoadsAndSavesItsFiles) {
    using namespace reliability;
    writeFile("user.json", kUser);
    Json online = copperWithoutEntries(fullOnline());
    online["Summerize"]["distance"] = 0.25;  // 250 um
    const std::string full = fullName(".");
    for (const std::string& folder : {"\\\\?\\" + full + "\\L", full + "\\\\\\\\L", full + "//L"}) {
        SCOPED_TRACE(folder);
        makeSettingsFolder("L", fixture("settings/full_online.json"), fixture("settings/full_learn.json"));
        EXPECT_TRUE(transParamsToSettings("user.json", folder.c_str(), folder.c_str()));
        EXPECT_EQ(readFile(onlineIn("L")), savedText(online));
        EXPECT_EQ(readFile(learnIn("L")), savedText(fullLearn()));
        EXPECT_EQ(folderEntries("L"), (std::vector<std::string>{"PCBLearnSettings.json", "PCBOnlineSettings.json"}));
        for (const std::string& line : logLines()) EXPECT_EQ(line.find("not exist"), std::string::npos) << line;
        TeskFilelog::sync();
        std::filesystem::remove_all("L");
        std::filesystem::remove_all("DebugMessage");
    }
}

// Behind "\\?\" a ".." is a name of its own, which no folder has: the load
// finds nothing there, so the save must not land in the folder the ".." would
// lead to where the path were parsed.
TEST_F(WindowsReplace, AnUnparsedFolderIsSavedUnderTheNameItLoads) {
    using namespace reliability;
    writeFile("user.json", kUser);
    makeDir("x");
    makeSettingsFolder("L", fixture("settings/full_online.json"), fixture("settings/full_learn.json"));
    const std::string folder = "\\\\?\\" + fullName(".") + "\\x\\..\\L";
    EXPECT_FALSE(transParamsToSettings("user.json", folder.c_str(), folder.c_str()));
    EXPECT_EQ(readFile(onlineIn("L")), fixture("settings/full_online.json"));
    EXPECT_EQ(readFile(learnIn("L")), fixture("settings/full_learn.json"));
    EXPECT_EQ(folderEntries("L"), (std::vector<std::string>{"PCBLearnSettings.json", "PCBOnlineSettings.json"}));
}

std::vector<std::wstring> movedNames;

BOOL WINAPI recordingMove(LPCWSTR from, LPCWSTR to, DWORD flags) {
    movedNames.push_back(from);
    movedNames.push_back(to);
    return ::MoveFileExW(from, to, flags);
}

// A target whose full path is 250 characters: its temporary file's is 268,
// past MAX_PATH, so both are named in the form Windows does not parse.
TEST_F(WindowsReplace, ALongTargetIsReplacedUnderUnparsedNames) {
    // Names of at most 255 bytes, as the Unix file system under Wine takes them.
    const std::string folder(250 - fullName(".").size() - 2 - 100, 'f');
    makeDir(folder);
    const std::string target = folder + "\\" + std::string(100, 'n');
    ASSERT_EQ(fullName(target).size(), 250u);
    writeFile(target, kOld);
    CallsRedirected redirected;
    replaceCalls().moveFileEx = recordingMove;
    movedNames.clear();
    EXPECT_TRUE(saveJsonFile(target.c_str(), Json::object()));
    EXPECT_EQ(readBytes(target), "{}\r\n");
    ASSERT_EQ(movedNames.size(), 2u);
    for (const std::wstring& name : movedNames) EXPECT_EQ(name.rfind(L"\\\\?\\", 0), 0u);
}

// CreateFileW as Windows gives it to a process that is not long-path aware:
// a name Windows parses is refused when its full path has MAX_PATH characters
// or more.
HANDLE WINAPI openHeldToMaxPath(LPCWSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                                DWORD disposition, DWORD flags, HANDLE templateFile) {
    if (std::wcsncmp(name, L"\\\\?\\", 4) != 0 && ::GetFullPathNameW(name, 0, nullptr, nullptr) > MAX_PATH) {
        ::SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    return ::CreateFileW(name, access, share, security, disposition, flags, templateFile);
}

// Settings files whose full paths are past MAX_PATH: the load reads the files
// the replace writes, so the station's settings are loaded and saved with the
// user's change, never replaced by defaults.
TEST_F(WindowsReplace, SettingsPastMaxPathAreLoadedAsTheyAreSaved) {
    using namespace reliability;
    writeFile("user.json", kUser);
    const std::string folder = std::string(230, 'f') + "\\L";
    makeDir(std::string(230, 'f'));
    makeSettingsFolder(folder, fixture("settings/full_online.json"), fixture("settings/full_learn.json"));
    ASSERT_GE(fullName(".").size() + 1 + onlineIn(folder).size(), static_cast<std::size_t>(MAX_PATH));
    Json online = copperWithoutEntries(fullOnline());
    online["Summerize"]["distance"] = 0.25;  // 250 um
    CallsRedirected redirected;
    replaceCalls().createFileForRead = openHeldToMaxPath;
    EXPECT_TRUE(transParamsToSettings("user.json", folder.c_str(), folder.c_str()));
    EXPECT_EQ(readFile(onlineIn(folder)), savedText(online));
    EXPECT_EQ(readFile(learnIn(folder)), savedText(fullLearn()));
}

// ---------------------------------------------------------------------------
// The rename readers never see missing.

TEST_F(WindowsReplace, AReaderPollingDuringSavesAlwaysFindsAWholeFile) {
    const Json a = {{"text", "a"}};
    const Json b = {{"text", std::string(3000, 'b')}};
    ASSERT_TRUE(saveJsonFile("s.json", a));
    std::atomic<bool> done{false};
    std::atomic<int> missing{0}, failed{0}, reads{0};
    std::thread reader([&] {
        while (!done) {
            if (::GetFileAttributesA("s.json") == INVALID_FILE_ATTRIBUTES) ++missing;
            Json doc;
            try {
                if (!loadJsonFile("s.json", doc) || (doc != a && doc != b)) ++failed;
            } catch (const std::exception&) {
                ++failed;
            }
            ++reads;
        }
    });
    int saved = 0;
    for (int i = 0; i < 300; ++i) saved += saveJsonFile("s.json", i % 2 == 0 ? b : a) ? 1 : 0;
    done = true;
    reader.join();
    EXPECT_EQ(saved, 300);
    EXPECT_GT(reads.load(), 0);
    EXPECT_EQ(missing.load(), 0);
    EXPECT_EQ(failed.load(), 0);
    EXPECT_EQ(folderEntries("."), (std::vector<std::string>{"s.json"}));
}

// Four callers at once, with one folder to load from and save into or with
// their own load folders: every call loads both documents and saves both
// whole, and nothing else is left in the save folder.
TEST_F(WindowsReplace, ConcurrentCallsSaveWholeFilesAndLeaveNothingBehind) {
    using namespace reliability;
    Json online = copperWithoutEntries(fullOnline());
    online["Summerize"]["distance"] = 0.25;
    for (const bool sharedLoadFolder : {true, false}) {
        SCOPED_TRACE(sharedLoadFolder ? "load folder = save folder" : "own load folders");
        TempDir dir;
        writeFile("user.json", kUser);
        makeSettingsFolder("save", fixture("settings/full_online.json"), fixture("settings/full_learn.json"));
        std::vector<std::thread> callers;
        std::atomic<int> failures{0};
        for (int k = 0; k < 4; ++k) {
            const std::string load = sharedLoadFolder ? "save" : "load" + std::to_string(k);
            if (!sharedLoadFolder) {
                makeSettingsFolder(load, fixture("settings/full_online.json"), fixture("settings/full_learn.json"));
            }
            callers.emplace_back([&failures, load] {
                for (int i = 0; i < 25; ++i) {
                    if (!transParamsToSettings("user.json", load.c_str(), "save")) ++failures;
                }
            });
        }
        for (std::thread& caller : callers) caller.join();
        EXPECT_EQ(failures.load(), 0);
        EXPECT_EQ(readFile(onlineIn("save")), savedText(online));
        EXPECT_EQ(readFile(learnIn("save")), savedText(fullLearn()));
        EXPECT_EQ(folderEntries("save"), (std::vector<std::string>{"PCBLearnSettings.json", "PCBOnlineSettings.json"}));
        TeskFilelog::sync();
        for (const std::string& line : logLines()) {
            EXPECT_EQ(line.find("not exist"), std::string::npos) << line;
            EXPECT_EQ(line.find("failed"), std::string::npos) << line;
        }
    }
}

// The replacement keeps what the rename would drop: the hidden and system attributes.
TEST_F(WindowsReplace, TheReplacementKeepsTheTargetsAttributes) {
    writeFile("s.json", kOld);
    ASSERT_TRUE(::SetFileAttributesA("s.json", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
    const ULONGLONG before = fileIndex("s.json");
    EXPECT_TRUE(saveJsonFile("s.json", Json::object()));
    EXPECT_NE(fileIndex("s.json"), before) << "replaced, not written in place";
    const DWORD attributes = ::GetFileAttributesA("s.json");
    EXPECT_EQ(attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM),
              DWORD{FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM});
    EXPECT_EQ(readBytes("s.json"), "{}\r\n");
    ::SetFileAttributesA("s.json", FILE_ATTRIBUTE_NORMAL);
}

// ---------------------------------------------------------------------------
// A program holding the temporary file open (a virus scanner).

std::atomic<int> holdMs{0};
std::atomic<int> moveCalls{0};
std::thread holder;

// At the first rename, another handle opens the temporary file without any
// sharing and closes it after holdMs.
BOOL WINAPI moveWhileHeld(LPCWSTR from, LPCWSTR to, DWORD flags) {
    if (moveCalls++ == 0) {
        const HANDLE h = ::CreateFileW(from, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        holder = std::thread([h] {
            std::this_thread::sleep_for(std::chrono::milliseconds(holdMs.load()));
            ::CloseHandle(h);
        });
    }
    return ::MoveFileExW(from, to, flags);
}

TEST_F(WindowsReplace, AHoldOnTheTemporaryFileIsWaitedOutAndNeverWritesInPlace) {
    CallsRedirected redirected;
    replaceCalls().moveFileEx = moveWhileHeld;
    for (const int ms : {50, 1500}) {
        SCOPED_TRACE(ms);
        writeFile("s.json", kOld);
        const ULONGLONG before = fileIndex("s.json");
        holdMs = ms;
        moveCalls = 0;
        const bool saved = saveJsonFile("s.json", Json::object());
        holder.join();
        EXPECT_GT(moveCalls.load(), 1);
        if (ms == 50) {
            // Renamed once the hold passed, not written where it stands.
            EXPECT_TRUE(saved);
            EXPECT_NE(fileIndex("s.json"), before);
            EXPECT_EQ(readBytes("s.json"), "{}\r\n");
            EXPECT_EQ(folderEntries("."), (std::vector<std::string>{"s.json"}));
        } else {
            // Held past the retries: the save fails and the target is as it was.
            EXPECT_FALSE(saved);
            EXPECT_EQ(readBytes("s.json"), kOld);
            EXPECT_EQ(fileIndex("s.json"), before);
        }
        for (const std::string& temp : temporaryFilesBeside("s.json")) std::filesystem::remove(temp);
    }
}

// ---------------------------------------------------------------------------
// The in-place write, when the rename is refused.

std::atomic<int> setEndCalls{0};
std::vector<std::string> seenAtCut;
DWORD failSetEndWith = 0;

std::string bytesThroughAnotherHandle(HANDLE h) {
    wchar_t name[1024];
    const DWORD n = ::GetFinalPathNameByHandleW(h, name, 1024, VOLUME_NAME_DOS);
    const HANDLE other =
        ::CreateFileW(std::wstring(name, n).c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING, 0, nullptr);
    std::string bytes;
    char chunk[4096];
    DWORD got = 0;
    while (other != INVALID_HANDLE_VALUE && ::ReadFile(other, chunk, sizeof chunk, &got, nullptr) && got > 0) {
        bytes.append(chunk, got);
    }
    if (other != INVALID_HANDLE_VALUE) ::CloseHandle(other);
    return bytes;
}

// Records what the file holds at each change of its length, and fails with
// failSetEndWith where that is set.
BOOL WINAPI recordingSetEnd(HANDLE h) {
    ++setEndCalls;
    seenAtCut.push_back(bytesThroughAnotherHandle(h));
    if (failSetEndWith != 0) {
        ::SetLastError(failSetEndWith);
        return FALSE;
    }
    return ::SetEndOfFile(h);
}

class InPlace : public WindowsReplace {
protected:
    void SetUp() override {
        replaceCalls().setEndOfFile = recordingSetEnd;
        setEndCalls = 0;
        seenAtCut.clear();
        failSetEndWith = 0;
    }
    CallsRedirected redirected;
};

// A shorter text over a longer one: the old text is cut only once the whole
// new text stands before it, and no old byte is left.
TEST_F(InPlace, TheOldTextIsCutOnlyAfterTheWholeNewText) {
    writeFile("s.json", kOld);
    const ULONGLONG before = fileIndex("s.json");
    {
        HeldOpen reader(L"s.json", kNoDeleteSharing);
        ASSERT_TRUE(reader.isOpen());
        EXPECT_TRUE(saveJsonFile("s.json", Json::object()));
    }
    EXPECT_EQ(fileIndex("s.json"), before) << "written in place";
    EXPECT_EQ(readBytes("s.json"), "{}\r\n");
    ASSERT_EQ(seenAtCut.size(), 1u);
    EXPECT_EQ(seenAtCut[0], "{}\r\n" + kOld.substr(4));
    EXPECT_EQ(folderEntries("."), (std::vector<std::string>{"s.json"}));
}

// A longer text on a full disk: extending the file fails before any old byte
// changes; the target is known to hold its old text, so the temporary file goes.
TEST_F(InPlace, AFullDiskLeavesTheOldText) {
    writeFile("s.json", "{}\r\n");
    failSetEndWith = ERROR_DISK_FULL;
    {
        HeldOpen reader(L"s.json", kNoDeleteSharing);
        EXPECT_FALSE(saveJsonFile("s.json", Json{{"a", std::string(100, 'a')}}));
    }
    EXPECT_EQ(setEndCalls.load(), 1);
    EXPECT_EQ(readBytes("s.json"), "{}\r\n");
    EXPECT_EQ(folderEntries("."), (std::vector<std::string>{"DebugMessage", "s.json"}));
}

// The write fails after the target began to change: it may hold parts of
// both texts, so the temporary file, the only whole new text, stays.
TEST_F(InPlace, AFailureAfterTheTargetChangedKeepsTheNewTextBesideIt) {
    writeFile("s.json", kOld);
    failSetEndWith = ERROR_IO_DEVICE;
    {
        HeldOpen reader(L"s.json", kNoDeleteSharing);
        EXPECT_FALSE(saveJsonFile("s.json", Json::object()));
    }
    const std::vector<std::string> temps = temporaryFilesBeside("s.json");
    ASSERT_EQ(temps.size(), 1u);
    EXPECT_EQ(readBytes(temps[0]), "{}\r\n");
    TeskFilelog::sync();
    EXPECT_EQ(logLines(), (std::vector<std::string>{"[saveJsonFile] save s.json failed!"}));
}

// Writers in place take turns, and the library's loads wait for them: a load
// only ever reads one whole text.
TEST_F(InPlace, LoadsNeverReadAHalfWrittenFile) {
    replaceCalls().setEndOfFile = ::SetEndOfFile;
    const Json small = {{"v", 1}};
    const Json large = {{"v", std::string(200000, 'x')}};
    ASSERT_TRUE(saveJsonFile("s.json", small));
    HeldOpen reader(L"s.json", kNoDeleteSharing);
    std::atomic<bool> done{false};
    std::atomic<int> torn{0}, saveFailures{0};
    std::vector<std::thread> writers;
    for (int k = 0; k < 2; ++k) {
        writers.emplace_back([&, k] {
            for (int i = 0; i < 30; ++i) {
                if (!saveJsonFile("s.json", (i + k) % 2 == 0 ? large : small)) ++saveFailures;
            }
        });
    }
    std::thread loader([&] {
        while (!done) {
            Json doc;
            try {
                if (!loadJsonFile("s.json", doc) || (doc != small && doc != large)) ++torn;
            } catch (const std::exception&) {
                ++torn;
            }
        }
    });
    for (std::thread& writer : writers) writer.join();
    done = true;
    loader.join();
    EXPECT_EQ(saveFailures.load(), 0);
    EXPECT_EQ(torn.load(), 0);
    EXPECT_EQ(folderEntries("."), (std::vector<std::string>{"s.json"}));
}

// ---------------------------------------------------------------------------
// What a target refuses: the save fails and leaves it as it is.

TEST_F(WindowsReplace, AReadOnlyTargetIsNeitherReplacedNorWritten) {
    writeFile("s.json", kOld);
    ASSERT_TRUE(::SetFileAttributesA("s.json", FILE_ATTRIBUTE_READONLY));
    CaptureStdout out;
    EXPECT_FALSE(saveJsonFile("s.json", Json::object()));
    EXPECT_EQ(out.buffer.str(), "save s.json failed!\n");
    EXPECT_EQ(readBytes("s.json"), kOld);
    EXPECT_NE(::GetFileAttributesA("s.json") & FILE_ATTRIBUTE_READONLY, 0u);
    EXPECT_EQ(folderEntries("."), (std::vector<std::string>{"DebugMessage", "s.json"}));
    ::SetFileAttributesA("s.json", FILE_ATTRIBUTE_NORMAL);
}
