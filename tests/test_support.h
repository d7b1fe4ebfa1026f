// Helpers shared by the tests: a private temporary folder that is also the
// current folder, so the log file and saved files never leak between tests.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace testsupport {

// Captures what the code under test writes to standard output.
struct CaptureStdout {
    std::ostringstream buffer;
    std::streambuf* old;
    CaptureStdout() : old(std::cout.rdbuf(buffer.rdbuf())) {}
    ~CaptureStdout() { std::cout.rdbuf(old); }
};

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    // path() + "/" + name
    std::string file(const std::string& name) const;

private:
    std::string path_;
    std::string previousCwd_;
};

// Test fixture: each test runs in its own TempDir.
class InTempDir : public ::testing::Test {
protected:
    TempDir dir;
};

// The text of a file, line ends as the platform's text streams read them.
std::string readFile(const std::string& path);
// The bytes of a file, exactly.
std::string readBytes(const std::string& path);
void writeFile(const std::string& path, const std::string& text);
bool fileExists(const std::string& path);
void makeDir(const std::string& path);
void changeDir(const std::string& path);
// A narrow path text as the file system names it (tests/<platform>/test_paths.cpp).
std::filesystem::path nativeName(const std::string& path);
// The names in a folder other than "." and "..", sorted.
std::vector<std::string> folderEntries(const std::string& dir);

// True where a path's GB2312 form names a file (on Windows only under the ANSI
// code page 936): tests of the second attempt skip elsewhere.
bool gb2312NamesFiles();

// The lines of DebugMessage/Velmora.log under the current folder, each as
// "[functionName] message" (the time stamp removed).
std::vector<std::string> logLines();

}  // namespace testsupport
