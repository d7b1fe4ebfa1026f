// Public interface of the paramtrans library: converts a user parameter file of
// the inspection station into its two settings documents.
#ifndef PARAMTRANS_PARAMTRANS_H
#define PARAMTRANS_PARAMTRANS_H

#include <string>

#if defined(_WIN32)
#    if defined(PARAMTRANS_BUILDING)
#        define PARAMTRANS_API __declspec(dllexport)
#    else
#        define PARAMTRANS_API __declspec(dllimport)
#    endif
#else
#    define PARAMTRANS_API __attribute__((visibility("default")))
#endif

// On Windows the logging library is a DLL of its own, TeskFilelog.dll.
#if defined(_WIN32)
#    if defined(TESKFILELOG_BUILDING)
#        define TESKFILELOG_API __declspec(dllexport)
#    else
#        define TESKFILELOG_API __declspec(dllimport)
#    endif
#else
#    define TESKFILELOG_API
#endif

// The station's logging class. put(logFile, ...) and sync() belong to the
// station's logging library; this library adds the two-argument put, which
// writes to "DebugMessage/Velmora.log", and exports it with the assignments.
class TeskFilelog {
public:
    TESKFILELOG_API static void put(const std::string& logFile, const std::string& functionName,
                                    const std::string& message);
    TESKFILELOG_API static void sync();

    PARAMTRANS_API static void put(const std::string& functionName, const std::string& message);

    TeskFilelog() = default;
    TeskFilelog(const TeskFilelog&) = default;
    TeskFilelog(TeskFilelog&&) = default;
    PARAMTRANS_API TeskFilelog& operator=(const TeskFilelog&);
    PARAMTRANS_API TeskFilelog& operator=(TeskFilelog&&);
};

// Loads "PCBOnlineSettings.json" and "PCBLearnSettings.json" from
// settingsLoadDir, applies the user parameter file userConfigFile
// (layout "Copper" or "Paper") and saves both documents into settingsSaveDir.
// Returns true when both documents were saved. Every step is logged to
// "DebugMessage/Velmora.log" under the current folder. A save that fails is
// also printed on standard output, "save " + path + " failed!", as the station
// expects (a closed pipe there does not end the process).
PARAMTRANS_API bool transParamsToSettings(const char* userConfigFile, const char* settingsLoadDir,
                                          const char* settingsSaveDir);

#endif
