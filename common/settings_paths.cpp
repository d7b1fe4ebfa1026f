/*
 * Spells paths the station's way: the folder is respelled, the file name joined on as given.
 */
#include "common/settings_paths.h"

namespace paramtrans {

std::string toWindowsPath(const char* path) {
    std::string out;
    for (const char* p = path; *p != '\0'; ++p) {
        if (*p == '/') {
            // The literal holds two backslashes; one already in the path is copied once, not
            // doubled.
            out += "\\\\";
        } else {
            out.push_back(*p);
        }
    }
    return out;
}

std::string pathInFolder(const char* dir, const std::string& fileName) {
    return toWindowsPath(dir) + "\\\\" + fileName;
}

std::string getOnlineSettingsPath(const char* dir) { return pathInFolder(dir, kOnlineSettingsFileName); }

std::string getLearnSettingsPath(const char* dir) { return pathInFolder(dir, kLearnSettingsFileName); }

}  // namespace paramtrans
