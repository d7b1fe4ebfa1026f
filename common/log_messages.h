// The station's log texts, each written once: the library logs them and the
// tool reads them back. The station's own tools match these lines as they are,
// so they keep the station's spelling ("faild", "alerady", "is not exist").
// Only constants: the tool includes this header without linking the layers.
#pragma once

namespace paramtrans {
namespace log_text {

// The functions a line names.
inline constexpr const char* kEntryFunction = "transParamsToSettings";
inline constexpr const char* kImportFunction = "importUserConfigToSettings";
inline constexpr const char* kGuardFunction = "loadWithLastWriteTimeChecking";
inline constexpr const char* kLoadFunction = "loadJsonFile";
inline constexpr const char* kSaveFunction = "saveJsonFile";

// The reload guard: kGuardStart + path, then one of the others.
inline constexpr const char* kGuardStart = "start load ";
inline constexpr const char* kGuardMissing = "warning: file is not exist";
inline constexpr const char* kGuardSkipped = "file is alerady loaded";
inline constexpr const char* kGuardSuccess = "load success";
inline constexpr const char* kGuardFailed = "load failed";

// loadJsonFile and saveJsonFile: kFileTooLarge + path + kTooLargeBy + bound +
// kTooLargeBytes, and kLoadPrefix + path + kLoadFailed (a save likewise).
inline constexpr const char* kFilePrefix = "file ";
inline constexpr const char* kTooLargeBy = " is too large: more than ";
inline constexpr const char* kTooLargeBytes = " bytes";
inline constexpr const char* kLoadPrefix = "load ";
inline constexpr const char* kSavePrefix = "save ";
inline constexpr const char* kFileFailed = " failed!";

// transParamsToSettings: "From " + folder + one of the load endings; the user
// file's kUserFilePrefix + path + ending; kSave... + folder + ending.
inline constexpr const char* kStart = "Start transform";
inline constexpr const char* kFrom = "From ";
inline constexpr const char* kInspectLoaded = " load inspect settings json success.";
inline constexpr const char* kInspectNotLoaded = " load inspect settings json failed.";
inline constexpr const char* kLearnLoaded = " load learn settings json success.";
inline constexpr const char* kLearnNotLoaded = " load learn settings json failed.";
inline constexpr const char* kUserFilePrefix = "Load json file ";
inline constexpr const char* kUserFileNotLoaded = " faild.";
inline constexpr const char* kSaveInspect = "Save inspect settings json to ";
inline constexpr const char* kSaveLearn = "Save learn settings json to ";
inline constexpr const char* kSuccess = " success.";
inline constexpr const char* kFailed = " failed.";
inline constexpr const char* kTransformFailed = "Transform failed: ";

// importUserConfigToSettings.
inline constexpr const char* kVersionInvalid = "User config version is invalid.";
inline constexpr const char* kImported = "Import user config to inspect settings success.";

// Any function: a warning says so at its start.
inline constexpr const char* kWarning = "warning: ";

}  // namespace log_text
}  // namespace paramtrans
