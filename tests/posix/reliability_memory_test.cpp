// Files at and past the size bound under an address-space limit: the call
// ends in order (false, or defaults where the load goes on) and never aborts.
// The JSON library's destructor allocates as much as the widest container, so
// a document freed when memory has run out used to end in std::terminate: the
// library frees its documents children first, the bound keeps the library
// within memory, and the node tree builds nothing for bare array items.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include <sys/resource.h>

#include "paramtrans/paramtrans.h"
#include "posix/child_process.h"
#include "reliability_support.h"

using namespace reliability;
using testsupport::logLines;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#    if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#    else
constexpr bool kAddressSanitizer = false;
#    endif
#else
constexpr bool kAddressSanitizer = false;
#endif

// Room for a 64 MiB document of bare numbers in the JSON library (16 bytes a
// number, its growth and its teardown) and the rest of this program; far less
// than the 2.7 GB a node per item took.
constexpr rlim_t kAddressSpace = rlim_t{2} << 30;

const std::size_t kBound = static_cast<std::size_t>(paramtrans::kMaxJsonFileBytes);

// head + "[0,0,...,0]" + tail, padded with spaces before the tail to `size` bytes.
std::string numbersFile(const std::string& head, const std::string& tail, std::size_t size) {
    std::string text = head + "[0";
    const std::size_t items = (size - head.size() - tail.size() - 2) / 2;
    text.reserve(size);
    for (std::size_t i = 1; i < items; ++i) text += ",0";
    text += "]";
    text.append(size - text.size() - tail.size(), ' ');
    return text + tail;
}

const std::string kUserHead =
    R"({"Version": "Copper", "Pad": {"Radius": {"Enable": true, "Radius": {"ValueType": "ARRAY", "Array": )";
const std::string kUserTail = "}}}}";

class MemoryBound : public testsupport::InTempDir {
protected:
    void SetUp() override {
        if (kAddressSanitizer) GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit";
        makeSettingsFolder("load", fixture("settings/full_online.json"), fixture("settings/full_learn.json"));
        testsupport::makeDir("save");
        writeFile("user.json", R"({"Version": "Copper"})");
    }

    // The call in a child under the limit: 10 false, 11 true, 128 + n a signal.
    static int callUnderLimit() {
        return inChild([] {
            const rlimit limit{kAddressSpace, kAddressSpace};
            if (::setrlimit(RLIMIT_AS, &limit) != 0) return 97;
            return transParamsToSettings("user.json", "load", "save") ? 11 : 10;
        });
    }
};

TEST_F(MemoryBound, UserFileAtTheBoundIsRead) {
    writeFile("user.json", numbersFile(kUserHead, kUserTail, kBound));
    ASSERT_EQ(callUnderLimit(), 11);
    Json online = copperWithoutEntries(fullOnline());
    online["CirclePadDetector"]["maxSizeEnable"] = true;
    online["CirclePadDetector"]["minSizeEnable"] = true;
    EXPECT_EQ(readFile(onlineIn("save")), savedText(online));
    EXPECT_EQ(readFile(learnIn("save")), savedText(fullLearn()));
}

TEST_F(MemoryBound, UserFilePastTheBoundIsNotOpened) {
    writeFile("user.json", numbersFile(kUserHead, kUserTail, kBound + 1));
    ASSERT_EQ(callUnderLimit(), 10);
    EXPECT_EQ(folderEntries("save"), std::vector<std::string>{});
    const auto lines = logLines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[lines.size() - 3], "[loadJsonFile] file user.json is too large: more than 67108864 bytes");
    EXPECT_EQ(lines[lines.size() - 2], "[loadJsonFile] load user.json failed!");
    EXPECT_EQ(lines[lines.size() - 1], "[transParamsToSettings] Load json file user.json faild.");
}

// Each settings file at the bound loads (its unknown key ignored); past the
// bound it counts as one that cannot be opened, and the call goes on from the
// defaults.
TEST_F(MemoryBound, SettingsFilesAtAndPastTheBound) {
    for (const bool inspect : {true, false}) {
        SCOPED_TRACE(inspect ? "inspect" : "learn");
        const std::string file = inspect ? onlineIn("load") : learnIn("load");
        const std::string kept = readFile(file);
        const std::string expected = inspect ? savedText(copperWithoutEntries(fullOnline())) : savedText(fullLearn());

        std::string text = kept;
        text.pop_back();  // the closing brace, after the last line end
        while (!text.empty() && text.back() != '}') text.pop_back();
        text.pop_back();
        writeFile(file, numbersFile(text + ", \"Ignored\": ", "}", kBound));
        ASSERT_EQ(callUnderLimit(), 11);
        EXPECT_EQ(readFile(inspect ? onlineIn("save") : learnIn("save")), expected);

        writeFile(file, numbersFile(text + ", \"Ignored\": ", "}", kBound + 1));
        writeFile("DebugMessage/Velmora.log", "");
        ASSERT_EQ(callUnderLimit(), 11);
        const std::string name = inspect ? "PCBOnlineSettings.json" : "PCBLearnSettings.json";
        const auto lines = logLines();
        EXPECT_NE(std::find(lines.begin(), lines.end(),
                            "[loadJsonFile] file load\\\\" + name + " is too large: more than 67108864 bytes"),
                  lines.end());
        // Nothing loaded: the inspect defaults, and learn settings with nothing set.
        const Json defaults = inspect ? copperWithoutEntries(defaultOnline()) : Json();
        EXPECT_EQ(readFile(inspect ? onlineIn("save") : learnIn("save")), savedText(defaults));
        writeFile(file, kept);
    }
}

}  // namespace

namespace {

// Memory runs out wherever the limit falls: inside the parse, in the rest of
// the call, or when the document is freed at its end. A 50 MB file, well under
// the bound, under limits from 200 MB to 1 GB: the call always returns.
class MemoryExhausted : public MemoryBound {
protected:
    static int callUnder(rlim_t bytes) {
        return inChild([bytes] {
            const rlimit limit{bytes, bytes};
            if (::setrlimit(RLIMIT_AS, &limit) != 0) return 97;
            return transParamsToSettings("user.json", "load", "save") ? 11 : 10;
        });
    }
};

const rlim_t kLimitsMb[] = {200, 300, 400, 600, 800, 1000};
constexpr std::size_t kFiftyMb = 50u << 20;

TEST_F(MemoryExhausted, UserFileEndsTheCallInOrder) {
    writeFile("user.json", numbersFile(kUserHead, kUserTail, kFiftyMb));
    for (const rlim_t mb : kLimitsMb) {
        const int result = callUnder(mb << 20);
        EXPECT_TRUE(result == 10 || result == 11) << mb << " MB: " << result;
    }
}

TEST_F(MemoryExhausted, SettingsFileEndsTheLoadInOrder) {
    writeFile(onlineIn("load"), numbersFile(R"({"Ignored": )", "}", kFiftyMb));
    for (const rlim_t mb : kLimitsMb) {
        writeFile("DebugMessage/Velmora.log", "");
        const int result = callUnder(mb << 20);
        EXPECT_TRUE(result == 10 || result == 11) << mb << " MB: " << result;
    }
    // Under the smallest limit the parse itself fails: the guard logs it and the call goes on.
    writeFile("DebugMessage/Velmora.log", "");
    ASSERT_EQ(callUnder(kLimitsMb[0] << 20), 11);
    const auto lines = logLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "[loadWithLastWriteTimeChecking] std::bad_alloc"), lines.end());
    EXPECT_EQ(readFile(onlineIn("save")), savedText(copperWithoutEntries(defaultOnline())));
}

// Deep and wide: 300 levels around one array of 16.7 million zeros (33 MB).
// Freeing it once took a stack as wide as that array below the depth that was
// freed by hand; now no depth or width allocates while the document is freed.
constexpr int kLevels = 300;
constexpr std::size_t kDeepWideBytes = 33u << 20;

std::string deepWide(const std::string& head, const std::string& tail) {
    return numbersFile(head + std::string(kLevels, '['), std::string(kLevels, ']') + tail, kDeepWideBytes);
}

const rlim_t kDeepWideLimitsMb[] = {400, 450, 500, 550, 600};

TEST_F(MemoryExhausted, DeepAndWideUserFileEndsTheCallInOrder) {
    writeFile("user.json", deepWide(R"({"Version": "Copper", "Ignored": )", "}"));
    for (const rlim_t mb : kDeepWideLimitsMb) {
        const int result = callUnder(mb << 20);
        EXPECT_TRUE(result == 10 || result == 11) << mb << " MB: " << result;
    }
}

TEST_F(MemoryExhausted, DeepAndWideSettingsFileEndsTheLoadInOrder) {
    writeFile(onlineIn("load"), deepWide(R"({"Ignored": )", "}"));
    for (const rlim_t mb : kDeepWideLimitsMb) {
        writeFile("DebugMessage/Velmora.log", "");
        const int result = callUnder(mb << 20);
        EXPECT_TRUE(result == 10 || result == 11) << mb << " MB: " << result;
    }
}

}  // namespace
