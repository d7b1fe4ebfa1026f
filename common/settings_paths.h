// Names of the two settings files in a settings folder. Separators the library
// adds are pairs of backslashes, as the station writes them.
#pragma once

#include <string>

namespace paramtrans {

inline constexpr const char* kOnlineSettingsFileName = "PCBOnlineSettings.json";
inline constexpr const char* kLearnSettingsFileName = "PCBLearnSettings.json";

// Every '/' becomes two backslashes; nothing else changes.
std::string toWindowsPath(const char* path);
std::string getOnlineSettingsPath(const char* dir);
std::string getLearnSettingsPath(const char* dir);

// toWindowsPath(dir) + two backslashes + fileName.
std::string pathInFolder(const char* dir, const std::string& fileName);

}  // namespace paramtrans
