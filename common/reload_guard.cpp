#include "common/reload_guard.h"

#include <ctime>
#include <exception>

#include "common/gb2312_retry.h"
#include "common/log.h"
#include "common/log_messages.h"
#include "platform/file_status.h"
#include "platform/local_time.h"
#include "platform/native_path.h"

namespace paramtrans {
namespace {

constexpr const char* kGuard = log_text::kGuardFunction;

}  // namespace

std::int64_t getLastWriteTime(const char* path) { return lastWriteTime(toNativePath(path)); }

std::string timeToString(std::int64_t time) {
    const std::time_t t = static_cast<std::time_t>(time);
    std::tm tm{};
    char buffer[80];
    if (toLocalTime(t, tm) && std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &tm) != 0) {
        return buffer;
    }
    // A time the local-time conversion rejects: its count of seconds, stable for the same time.
    return std::to_string(time);
}

bool loadWithLastWriteTimeChecking(const char* path, LoadRecord* record, LoadFunction load_func, void* target) {
    TeskFilelog::put(kGuard, std::string(log_text::kGuardStart) + path);

    // A folder named in UTF-8 may exist only under its GB2312 name, which the
    // save would then find: the load must find it too, or the station's files
    // are saved over from defaults. The record keeps the path as passed.
    std::string converted;
    const char* file = path;
    if (!pathExists(toNativePath(path))) {
        if (!gb2312SecondName(path, converted) || !pathExists(toNativePath(converted))) {
            TeskFilelog::put(kGuard, log_text::kGuardMissing);
            record->loaded = false;
            return false;
        }
        file = converted.c_str();
    }

    std::string last_write_time;
    try {
        last_write_time = timeToString(getLastWriteTime(file));
    } catch (const std::exception& e) {
        // The file went away (or became unreadable) after the status query.
        TeskFilelog::put(kGuard, loggedText(e.what()));
        TeskFilelog::put(kGuard, log_text::kGuardFailed);
        record->loaded = false;
        return false;
    }

    if (record->fileName != path || record->lastWriteTime != last_write_time) record->loaded = false;
    if (record->loaded) {
        TeskFilelog::put(kGuard, log_text::kGuardSkipped);
        return true;
    }

    try {
        record->loaded = load_func(file, target);
    } catch (const std::exception& e) {
        TeskFilelog::put(kGuard, loggedText(e.what()));
        record->loaded = false;
    }

    if (record->loaded) {
        record->fileName = path;
        record->lastWriteTime = last_write_time;
        TeskFilelog::put(kGuard, log_text::kGuardSuccess);
    } else {
        TeskFilelog::put(kGuard, log_text::kGuardFailed);
    }
    return record->loaded;
}

}  // namespace paramtrans
