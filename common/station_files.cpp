/*
 * Spells the station's remaining file and folder names. The path functions join a fixed file name
 * to the given folder through pathInFolder, so they only build text and never touch the disk. The
 * constructor composes the folders with single forward slashes, which become pairs of backslashes
 * once such a folder is passed as dir to one of these functions.
 */
#include "common/station_files.h"

#include "common/settings_paths.h"

namespace paramtrans {

std::string getStationConfigPath(const char* dir) { return pathInFolder(dir, "StationConfig.json"); }
// The index is written in plain decimal without padding or a range check: 3 gives "ccd3.json" and
// 12 gives "ccd12.json".
std::string getCcdConfigPath(const char* dir, int index) {
    return pathInFolder(dir, "ccd" + std::to_string(index) + ".json");
}
std::string getCcdTargetsImagePath(const char* dir) { return pathInFolder(dir, "ccd_targets.png"); }
std::string getRegistrationTargetsImagePath(const char* dir) {
    return pathInFolder(dir, "registration_targets_x2.png");
}
std::string getComplementTargetsImagePath(const char* dir) { return pathInFolder(dir, "complement_targets_x2.png"); }
std::string getPanelImagePath(const char* dir) { return pathInFolder(dir, "panel_image.png"); }
std::string getPanelCriticalImagePath(const char* dir) { return pathInFolder(dir, "panel_critical_image.png"); }
std::string getReferencePanelHierarchyImagePath(const char* dir) {
    return pathInFolder(dir, "reference_panel_hierarchy.png");
}
std::string getReferencePanelInfoImagePath(const char* dir) { return pathInFolder(dir, "reference_panel_info.png"); }
std::string getReferenceVersionInfoImagePath(const char* dir) {
    return pathInFolder(dir, "reference_version_info.png");
}
std::string getReferenceWindow0ImagePath(const char* dir) { return pathInFolder(dir, "reference_window_0.png"); }
std::string getReferenceWindow1ImagePath(const char* dir) { return pathInFolder(dir, "reference_window_1.png"); }
std::string getReferenceWindow2ImagePath(const char* dir) { return pathInFolder(dir, "reference_window_2.png"); }
std::string getReferenceWindow3ImagePath(const char* dir) { return pathInFolder(dir, "reference_window_3.png"); }
std::string getReferenceWindow4ImagePath(const char* dir) { return pathInFolder(dir, "reference_window_4.png"); }
std::string getReferenceWindow5ImagePath(const char* dir) { return pathInFolder(dir, "reference_window_5.png"); }
std::string getReferenceSettingsPath(const char* dir) { return pathInFolder(dir, "PCBReferenceSettings.json"); }
std::string getDefectTypeDescriptionPath(const char* dir) { return pathInFolder(dir, "defectTypeDescription.json"); }

// With root "/s", outerName "A" and innerName "B", learnReferenceDir becomes
// "/s/Reference/A/B/Learn" and settingsDir "/s/Settings/A/B".
StationDirectories::StationDirectories(const std::string& root, const std::string& outerName,
                                       const std::string& innerName) {
    // Starts with a slash but ends without one, so it follows a folder name directly and a further
    // subfolder must bring its own slash.
    const std::string placed = "/" + outerName + "/" + innerName;
    // Like globalSettingsDir, this leaves out the two names, so every outer and inner pair under
    // one root shares it.
    calibrationDir = root + "/Calibration";
    inspectReferenceDir = root + "/Reference" + placed + "/Inspect";
    learnReferenceDir = root + "/Reference" + placed + "/Learn";
    settingsDir = root + "/Settings" + placed;
    globalSettingsDir = root + "/GlobalSettings";
    learnDir = root + "/Learn" + placed;
}

}  // namespace paramtrans
