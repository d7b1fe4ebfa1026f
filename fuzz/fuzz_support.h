// Shared set-up of the fuzz targets: a private working folder (the log goes
// there too), a load folder of valid settings and a save folder emptied per run.
// The folder is removed when the target exits, so runs leave nothing in
// /dev/shm; a target that crashes leaves it for the finding's sake.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <unistd.h>

#include <sys/stat.h>

#include <boost/filesystem.hpp>

#include "common/json_file.h"
#include "common/settings_paths.h"
#include "settings/inspect_settings.h"
#include "settings/learn_settings.h"

namespace fuzzsupport {

struct Folders {
    std::string root;
    std::string load;
    std::string save;
};

inline void fail(const char* what) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

inline std::string& folderToRemove() {
    static std::string root;
    return root;
}

inline void removeFolderAtExit() {
    boost::system::error_code ec;
    boost::filesystem::remove_all(folderToRemove(), ec);
}

inline const Folders& folders() {
    static const Folders f = [] {
        // Memory-backed when there is such a folder: every save syncs its
        // file, and on a disk those syncs, not the library, set the pace.
        struct stat st {};
        const char* base = std::getenv("FUZZ_TMPDIR");
        if (base == nullptr) base = (::stat("/dev/shm", &st) == 0 && S_ISDIR(st.st_mode)) ? "/dev/shm" : "/tmp";
        std::string templ = std::string(base) + "/paramtrans-fuzz-XXXXXX";
        if (::mkdtemp(&templ[0]) == nullptr) fail("mkdtemp");
        folderToRemove() = templ;
        std::atexit(removeFolderAtExit);
        Folders out{templ, templ + "/load", templ + "/save"};
        if (::chdir(out.root.c_str()) != 0) fail("chdir");
        ::mkdir(out.load.c_str(), 0777);
        ::mkdir(out.save.c_str(), 0777);
        // Valid settings to load: the built-in defaults, saved.
        if (!paramtrans::InspectSettings().save(out.load.c_str())) fail("seed inspect settings");
        if (!paramtrans::LearnSettings().save(out.load.c_str())) fail("seed learn settings");
        return out;
    }();
    return f;
}

inline void writeBytes(const std::string& path, const uint8_t* data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

inline void clearSaveFolder() {
    const Folders& f = folders();
    std::remove((f.save + "/" + paramtrans::kOnlineSettingsFileName).c_str());
    std::remove((f.save + "/" + paramtrans::kLearnSettingsFileName).c_str());
    static unsigned runs = 0;
    if (++runs % 512 == 0) std::remove((f.root + "/DebugMessage/Velmora.log").c_str());
}

inline bool exists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

// Whatever was saved must parse and load back in full.
inline void checkSavedFolder() {
    const Folders& f = folders();
    if (exists(f.save + "/" + paramtrans::kOnlineSettingsFileName)) {
        paramtrans::InspectSettings again;
        if (!again.load(f.save.c_str())) fail("saved inspect settings do not load back");
    }
    if (exists(f.save + "/" + paramtrans::kLearnSettingsFileName)) {
        paramtrans::LearnSettings again;
        if (!again.load(f.save.c_str())) fail("saved learn settings do not load back");
    }
}

}  // namespace fuzzsupport
