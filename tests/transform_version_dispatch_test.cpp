/*
 * Feeds importUserConfigToSettings documents with different version values and checks from outside
 * which layout was applied. The signs are the stored version, one filter switch, one threshold and
 * the last log line, which together tell "Copper", "Paper" and no import apart. Each case starts
 * from newly constructed settings.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/inspect_settings.h"
#include "settings/learn_settings.h"
#include "test_support.h"
#include "transform/version_dispatch.h"

using namespace paramtrans;

namespace {

class VersionDispatch : public testsupport::InTempDir {};

// The version is matched whole, ignoring ASCII letter case, and stored in
// lower case; anything else applies nothing and keeps the loaded version.
TEST_F(VersionDispatch, SelectsTheLayoutByVersion) {
    struct Case {
        const char* what;
        Json document;
        // 1: "Copper", 2: "Paper"
        int layout;  // 0: none
        const char* stored;
    };
    const std::vector<Case> cases = {
        {"Copper", {{"Version", "Copper"}}, 1, "copper"},
        {"copper", {{"Version", "copper"}}, 1, "copper"},
        {"COPPER", {{"Version", "COPPER"}}, 1, "copper"},
        {"PaPeR", {{"Version", "PaPeR"}}, 2, "paper"},
        {"key in lower case", {{"version", "Paper"}}, 2, "paper"},
        {"first key in byte order", {{"Version", "Paper"}, {"version", "Copper"}}, 2, "paper"},
        {"leading blank", {{"Version", " Copper"}}, 0, "loaded"},
        {"Copper2", {{"Version", "Copper2"}}, 0, "loaded"},
        {"letters beyond ASCII", {{"Version", "C\xc3\x96PPER"}}, 0, "loaded"},
        {"a number", {{"Version", 1}}, 0, "loaded"},
        {"null", {{"Version", nullptr}}, 0, "loaded"},
        {"missing", Json::object(), 0, "loaded"},
        {"document is an array", Json::array({"Copper"}), 0, "loaded"},
        {"document is null", Json(), 0, "loaded"},
    };
    for (const Case& c : cases) {
        Json document = c.document;
        // Only an object can take the extra group: a string subscript throws on an array, and it
        // would turn the null document into an object, so that case would no longer test null.
        if (document.is_object()) document["General"] = {{"ContourizeHighThreshold", {{"Value", 35}}}};
        InspectSettings inspect;
        // Stands for a version read earlier; a rejected document must leave it as it is.
        inspect.Version = std::string("loaded");
        LearnSettings learn;
        // Written again for each case, so that the last line checked below comes from this import.
        testsupport::writeFile("DebugMessage/Velmora.log", "");
        importUserConfigToSettings(document, inspect, learn);

        EXPECT_EQ(inspect.Version.value, c.stored) << c.what;
        EXPECT_TRUE(inspect.Version.has) << c.what;
        // Only "Copper" has island filter entries, whose switches it turns off.
        EXPECT_EQ(inspect.PostProcessing.UncriticalFilter.cosmeticIslandEnable.value, c.layout != 1) << c.what;
        // Both layouts carry the 35 of the added group into this field; 30 is what it holds when
        // nothing was applied.
        EXPECT_EQ(inspect.Binarization.multiHighThresh.value, c.layout == 0 ? 30.0 : 35.0) << c.what;
        EXPECT_EQ(testsupport::logLines().back(),
                  c.layout == 0 ? "[importUserConfigToSettings] User config version is invalid."
                                : "[importUserConfigToSettings] Import user config to inspect settings success.")
            << c.what;
    }
}

}  // namespace
