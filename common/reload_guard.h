// Loads a settings document unless the object already holds this very file,
// unchanged since its last successful load.
#pragma once

#include <cstdint>
#include <string>

namespace paramtrans {

struct LoadRecord {
    bool loaded = false;
    std::string fileName;       // path of the last successful load, as passed
    std::string lastWriteTime;  // that file's last-write time, as timeToString gives it
};

// Loads the document at path into target; true on success, false when the
// file cannot be opened. May throw a standard exception.
using LoadFunction = bool (*)(const char* path, void* target);

bool loadWithLastWriteTimeChecking(const char* path, LoadRecord* record, LoadFunction load_func, void* target);

// Whole seconds since 1970; throws what the platform's status query raises
// (Boost.Filesystem's filesystem_error on POSIX).
std::int64_t getLastWriteTime(const char* path);
// Local time as "%Y-%m-%d %H:%M:%S".
std::string timeToString(std::int64_t time);

}  // namespace paramtrans
