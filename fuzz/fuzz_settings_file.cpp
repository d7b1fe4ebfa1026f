// Arbitrary bytes as one settings document, through its load and save.
// Built twice: FUZZ_INSPECT for "PCBOnlineSettings.json", otherwise "PCBLearnSettings.json".
#include "fuzz_support.h"

#ifdef FUZZ_INSPECT
using Settings = paramtrans::InspectSettings;
static const char* const kFileName = paramtrans::kOnlineSettingsFileName;
#else
using Settings = paramtrans::LearnSettings;
static const char* const kFileName = paramtrans::kLearnSettingsFileName;
#endif

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto& f = fuzzsupport::folders();
    fuzzsupport::clearSaveFolder();
    const std::string dir = f.root + "/input";
    ::mkdir(dir.c_str(), 0777);
    fuzzsupport::writeBytes(dir + "/" + kFileName, data, size);

    Settings settings;
    settings.load(dir.c_str());
    if (!settings.save(f.save.c_str())) fuzzsupport::fail("save failed");
    fuzzsupport::checkSavedFolder();
    return 0;
}
