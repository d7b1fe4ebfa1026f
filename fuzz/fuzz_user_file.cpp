// Arbitrary bytes as the user parameter file, through the whole exported call.
#include "fuzz_support.h"

#include "paramtrans/paramtrans.h"

// Feeds arbitrary bytes as the user file to transParamsToSettings, with valid settings to load.
// The save folder is emptied first, so a file found there afterwards comes from this run.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto& f = fuzzsupport::folders();
    fuzzsupport::clearSaveFolder();
    const std::string user = f.root + "/user.json";
    fuzzsupport::writeBytes(user, data, size);
    const bool saved = transParamsToSettings(user.c_str(), f.load.c_str(), f.save.c_str());
    if (saved && !fuzzsupport::exists(f.save + "/" + paramtrans::kOnlineSettingsFileName)) {
        fuzzsupport::fail("reported saved but no file");
    }
    // Runs even after a false return, since one document may have been saved.
    fuzzsupport::checkSavedFolder();
    return 0;
}
