// paramtrans.dll as a station program uses it: loaded at run time and called
// from threads of the program's own (CreateThread, so threads the DLL's
// winpthreads did not start), each thread saving into its own folder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <windows.h>

#include "test_support.h"

using namespace testsupport;

namespace {

using Call = bool (*)(const char*, const char*, const char*);

const char* const kUserFile = PARAMTRANS_SOURCE_DIR "/examples/copper.json";
const char* const kLoadDir = PARAMTRANS_SOURCE_DIR "/examples/settings";
constexpr int kThreads = 8;
constexpr int kCallsPerThread = 3;

struct ThreadCalls {
    Call call = nullptr;
    std::string saveDir;
    int succeeded = 0;
};

DWORD WINAPI runCalls(LPVOID argument) {
    auto* calls = static_cast<ThreadCalls*>(argument);
    for (int i = 0; i < kCallsPerThread; ++i) {
        if (calls->call(kUserFile, kLoadDir, calls->saveDir.c_str())) ++calls->succeeded;
    }
    return 0;
}

}  // namespace

using DllThreads = InTempDir;

TEST_F(DllThreads, CallsFromSeveralProgramThreadsSaveWhatOneThreadSaves) {
    // The DLL lies beside the test program, where the search starts.
    HMODULE dll = ::LoadLibraryW(L"paramtrans.dll");
    ASSERT_NE(dll, nullptr) << "LoadLibraryW failed: " << ::GetLastError();
    const auto call =
        reinterpret_cast<Call>(reinterpret_cast<void*>(::GetProcAddress(dll, "_Z21transParamsToSettingsPKcS0_S0_")));
    ASSERT_NE(call, nullptr);

    makeDir("one");
    ASSERT_TRUE(call(kUserFile, kLoadDir, "one"));

    std::vector<ThreadCalls> calls(kThreads);
    std::vector<HANDLE> threads;
    for (int t = 0; t < kThreads; ++t) {
        calls[t].call = call;
        calls[t].saveDir = "t" + std::to_string(t);
        makeDir(calls[t].saveDir);
        const HANDLE h = ::CreateThread(nullptr, 0, runCalls, &calls[t], 0, nullptr);
        ASSERT_NE(h, nullptr);
        threads.push_back(h);
    }
    ASSERT_EQ(::WaitForMultipleObjects(static_cast<DWORD>(threads.size()), threads.data(), TRUE, 120000),
              WAIT_OBJECT_0);
    for (HANDLE h : threads) ::CloseHandle(h);

    for (const ThreadCalls& c : calls) {
        EXPECT_EQ(c.succeeded, kCallsPerThread) << c.saveDir;
        for (const char* file : {"PCBOnlineSettings.json", "PCBLearnSettings.json"}) {
            EXPECT_EQ(readBytes(c.saveDir + "/" + file), readBytes(std::string("one/") + file)) << c.saveDir;
        }
    }

    // Every call's lines whole, one "Start transform" and one learn save each.
    int starts = 0;
    int learnSaves = 0;
    for (const std::string& line : logLines()) {
        if (line == "[transParamsToSettings] Start transform") ++starts;
        if (line.rfind("[transParamsToSettings] Save learn settings json to ", 0) == 0 && line.size() > 9 &&
            line.compare(line.size() - 9, 9, " success.") == 0) {
            ++learnSaves;
        }
    }
    EXPECT_EQ(starts, 1 + kThreads * kCallsPerThread);
    EXPECT_EQ(learnSaves, 1 + kThreads * kCallsPerThread);
    EXPECT_TRUE(::FreeLibrary(dll));
}
