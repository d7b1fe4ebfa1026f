/*
 * Writes lines with TeskFilelog::put, calls sync and reads them back from
 * DebugMessage/Velmora.log. The fixture gives each test its own current folder, and the log path
 * is relative to it, so the tests cannot see each other's lines. sync has to come after the puts
 * and before the file is read.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "common/log.h"
#include "test_support.h"

using namespace testsupport;

using StationLog = InTempDir;

TEST_F(StationLog, LinesReachTheFileInOrderWithTimeStampAndFunction) {
    TeskFilelog::put("loadJsonFile", "first");
    TeskFilelog::put("saveJsonFile", "second line");
    TeskFilelog::sync();

    const std::string text = readFile("DebugMessage/Velmora.log");
    // "YYYY-MM-DD HH:MM:SS.mmm [functionName] message"
    ASSERT_GE(text.size(), 24u);
    EXPECT_EQ(text[4], '-');
    EXPECT_EQ(text[10], ' ');
    EXPECT_EQ(text[19], '.');
    EXPECT_EQ(text[23], ' ');
    EXPECT_EQ(logLines(), (std::vector<std::string>{"[loadJsonFile] first", "[saveJsonFile] second line"}));
}

TEST_F(StationLog, FollowsTheCurrentFolder) {
    TeskFilelog::put("a", "here");
    makeDir("sub");
    changeDir("sub");
    // The first put already used a log in the parent folder; this one has to land under sub, so
    // the relative path cannot be settled once and kept.
    TeskFilelog::put("b", "there");
    TeskFilelog::sync();
    EXPECT_EQ(logLines(), (std::vector<std::string>{"[b] there"}));
    changeDir("..");
    EXPECT_EQ(logLines(), (std::vector<std::string>{"[a] here"}));
}

TEST_F(StationLog, UnwritableLogIsSkippedQuietly) {
    // A file where the log folder should be: the log cannot be created.
    writeFile("DebugMessage", "not a folder");
    TeskFilelog::put("x", "lost");
    TeskFilelog::sync();
    EXPECT_EQ(readFile("DebugMessage"), "not a folder");
}

TEST_F(StationLog, ThreadsLoggingAtOnceKeepWholeLines) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < 200; ++i) TeskFilelog::put("thread" + std::to_string(t), std::string(50, 'a' + t));
        });
    }
    // All 800 puts, 4 times 200, have returned before sync runs.
    for (auto& th : threads) th.join();
    TeskFilelog::sync();
    const auto lines = logLines();
    ASSERT_EQ(lines.size(), 800u);
    for (const auto& line : lines) {
        ASSERT_EQ(line.size(), std::string("[thread0] ").size() + 50) << line;
        // Thread t repeats the letter 'a' + t, so the last character tells which thread the whole
        // line must belong to: a 'c' demands [thread2] and fifty times c.
        const char c = line.back();
        EXPECT_EQ(line, "[thread" + std::to_string(c - 'a') + "] " + std::string(50, c));
    }
}

// One put is one line: control characters in a message are written escaped,
// so a path holding a line end cannot forge lines. Other bytes stay.
TEST_F(StationLog, ControlCharactersAreEscaped) {
    TeskFilelog::put("saveJsonFile", "save a\n2024-01-01 00:00:00.000 [transParamsToSettings] forged\r\tb failed!");
    // The nine bytes are three control characters, a backslash, n, a blank and one three-byte
    // UTF-8 character. The NUL is added separately, with its own length.
    TeskFilelog::put("x", std::string("\x01\x1f\x7f\\n \xe4\xb8\xad", 9) + std::string(1, '\0') + "end");
    TeskFilelog::sync();
    EXPECT_EQ(logLines(),
              (std::vector<std::string>{
                  "[saveJsonFile] save a\\n2024-01-01 00:00:00.000 [transParamsToSettings] forged\\r\\tb failed!",
                  "[x] \\x01\\x1f\\x7f\\n \xe4\xb8\xad\\x00end"}));
}
