// Names of the station's other files and folders. Nothing in the library uses
// them yet; they keep the station's naming in one place.
#pragma once

#include <string>

namespace paramtrans {

// Declares builders for the station's file paths and a struct that derives its folder tree from
// one root and two names. A folder taken from the struct can be handed to a builder as dir through
// c_str().
std::string getStationConfigPath(const char* dir);
// The index becomes part of the file name, so each index has its own file.
std::string getCcdConfigPath(const char* dir, int index);
std::string getCcdTargetsImagePath(const char* dir);
std::string getRegistrationTargetsImagePath(const char* dir);
std::string getComplementTargetsImagePath(const char* dir);
std::string getPanelImagePath(const char* dir);
std::string getPanelCriticalImagePath(const char* dir);
std::string getReferencePanelHierarchyImagePath(const char* dir);
std::string getReferencePanelInfoImagePath(const char* dir);
std::string getReferenceVersionInfoImagePath(const char* dir);
std::string getReferenceWindow0ImagePath(const char* dir);
std::string getReferenceWindow1ImagePath(const char* dir);
std::string getReferenceWindow2ImagePath(const char* dir);
std::string getReferenceWindow3ImagePath(const char* dir);
std::string getReferenceWindow4ImagePath(const char* dir);
std::string getReferenceWindow5ImagePath(const char* dir);
std::string getReferenceSettingsPath(const char* dir);
std::string getDefectTypeDescriptionPath(const char* dir);

// Plain strings filled once by the constructor; changing one later does not update the others, and
// no folder is created.
struct StationDirectories {
    std::string calibrationDir;
    std::string inspectReferenceDir;
    std::string learnReferenceDir;
    std::string settingsDir;
    std::string globalSettingsDir;
    std::string learnDir;

    StationDirectories(const std::string& root, const std::string& outerName, const std::string& innerName);
};

}  // namespace paramtrans
