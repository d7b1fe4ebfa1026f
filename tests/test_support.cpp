#include "test_support.h"

#include <cstdlib>
#include <stdexcept>

#include <sys/stat.h>
#include <unistd.h>

#include <boost/filesystem.hpp>

namespace testsupport {

TempDir::TempDir() {
    char cwd[4096];
    if (::getcwd(cwd, sizeof cwd) != nullptr) previousCwd_ = cwd;
    std::string templ = (boost::filesystem::temp_directory_path() / "paramtrans-test-XXXXXX").string();
    if (::mkdtemp(&templ[0]) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = templ;
    if (::chdir(path_.c_str()) != 0) throw std::runtime_error("chdir failed");
}

TempDir::~TempDir() {
    if (!previousCwd_.empty()) (void)::chdir(previousCwd_.c_str());
    boost::system::error_code ec;
    boost::filesystem::remove_all(path_, ec);
}

std::string TempDir::file(const std::string& name) const { return path_ + "/" + name; }

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

bool fileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

void makeDir(const std::string& path) { boost::filesystem::create_directories(path); }

std::vector<std::string> logLines() {
    std::vector<std::string> lines;
    std::istringstream in(readFile("DebugMessage/Velmora.log"));
    std::string line;
    while (std::getline(in, line)) {
        // "YYYY-MM-DD HH:MM:SS.mmm " is 24 characters.
        lines.push_back(line.size() > 24 ? line.substr(24) : line);
    }
    return lines;
}

}  // namespace testsupport
