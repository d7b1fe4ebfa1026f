// Exception texts in the log: the JSON library's parse error quotes what it
// read, which may be most of a file. A log line keeps the first 1000 bytes and
// says how many were left out; a shorter text is logged as it is.
#include <gtest/gtest.h>

#include <string>

#include "common/log.h"
#include "paramtrans/paramtrans.h"
#include "reliability_support.h"

using namespace reliability;
using paramtrans::loggedText;
using testsupport::logLines;
using testsupport::writeFile;

namespace {

TEST(LoggedText, KeepsTheFirstThousandBytesOfALongerText) {
    const std::string thousand(1000, 'a');
    struct Case {
        std::string text, logged;
    };
    const Case cases[] = {
        {"", ""},
        {"boom", "boom"},
        {thousand, thousand},
        {thousand + "b", thousand + "... (1 more bytes)"},
        {thousand + std::string(19999012, 'b'), thousand + "... (19999012 more bytes)"},
        // Bytes are counted, not characters: a cut may fall inside one.
        {std::string(999, 'a') + "\xe4\xb8\xad", std::string(999, 'a') + "\xe4... (2 more bytes)"},
    };
    for (const Case& c : cases) EXPECT_EQ(loggedText(c.text.c_str()), c.logged) << c.text.size();
}

// A string of two million 'x' cut by a control character: the parse error
// carries all of it, the line only its start.
const std::string kLongToken = "{\"a\":\"" + std::string(2000000, 'x') + "\x01";

std::string parseErrorOf(const std::string& text) {
    try {
        const Json parsed = Json::parse(text);
    } catch (const Json::parse_error& e) {
        return e.what();
    }
    return "";
}

std::string shortened(const std::string& text) {
    return text.substr(0, 1000) + "... (" + std::to_string(text.size() - 1000) + " more bytes)";
}

using LongExceptionText = testsupport::InTempDir;

TEST_F(LongExceptionText, ReloadGuardLogsTheStartOfAParseError) {
    const std::string error = parseErrorOf(kLongToken);
    ASSERT_GT(error.size(), 2000000u);
    makeSettingsFolder("load", kLongToken, fixture("settings/full_learn.json"));
    testsupport::makeDir("save");
    writeFile("user.json", kUser);
    ASSERT_TRUE(transParamsToSettings("user.json", "load", "save"));
    const auto lines = logLines();
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[1], "[loadWithLastWriteTimeChecking] start load load\\\\PCBOnlineSettings.json");
    EXPECT_EQ(lines[2], "[loadWithLastWriteTimeChecking] " + shortened(error));
    EXPECT_EQ(lines[3], "[loadWithLastWriteTimeChecking] load failed");
}

TEST_F(LongExceptionText, TransformFailedLogsTheStartOfAParseError) {
    const std::string error = parseErrorOf(kLongToken);
    makeSettingsFolder("load", fixture("settings/full_online.json"), fixture("settings/full_learn.json"));
    testsupport::makeDir("save");
    writeFile("user.json", kLongToken);
    ASSERT_FALSE(transParamsToSettings("user.json", "load", "save"));
    const auto lines = logLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "[transParamsToSettings] Transform failed: " + shortened(error));
}

}  // namespace
