// docs/user-parameter-file.md names exactly the keys that the two layout
// readers read: each key the page names is read, and the keys the page names
// fill every member of the readers' structs. The key set comes from running
// the readers, not from their source, so it holds however the layouts are
// written down.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <fstream>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "common/json_file.h"
#include "userconfig/user_config_v1.h"
#include "userconfig/user_config_v2.h"

using namespace paramtrans;

namespace {

// A key path the page names: an entry parameter (group, entry, parameter), a
// direct parameter of a group (no entry) or an entry without parameters.
struct PageKey {
    std::string group;
    std::string entry;
    std::string parameter;

    std::string text() const {
        std::string out = group;
        if (!entry.empty()) out += " / " + entry;
        if (!parameter.empty()) out += " / " + parameter;
        return out;
    }
};

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The text between the first pair of double quotes; empty when there is none.
std::string quotedKey(const std::string& cell) {
    const std::size_t open = cell.find('"');
    const std::size_t close = open == std::string::npos ? open : cell.find('"', open + 1);
    return close == std::string::npos ? std::string() : cell.substr(open + 1, close - open - 1);
}

std::vector<std::string> cells(const std::string& row) {
    std::vector<std::string> out;
    std::istringstream in(row.substr(1));
    for (std::string cell; std::getline(in, cell, '|');) {
        const std::size_t first = cell.find_first_not_of(' ');
        const std::size_t last = cell.find_last_not_of(' ');
        out.push_back(first == std::string::npos ? std::string() : cell.substr(first, last - first + 1));
    }
    return out;
}

// The keys of the page's section `heading`: its `### "GROUP"` headings and the
// rows of their tables, | "ENTRY" or — or empty (the entry above) | "PARAMETER" or — | ...
std::vector<PageKey> pageKeys(const std::string& heading) {
    std::istringstream page(readText(PARAMTRANS_SOURCE_DIR "/docs/user-parameter-file.md"));
    std::vector<PageKey> keys;
    bool inSection = false;
    std::string group;
    std::string entry;
    for (std::string line; std::getline(page, line);) {
        if (line.rfind("## ", 0) == 0) {
            inSection = line == heading;
            continue;
        }
        if (!inSection) continue;
        if (line.rfind("### ", 0) == 0) {
            group = quotedKey(line);
            entry.clear();
            continue;
        }
        if (line.rfind("| ", 0) != 0 || group.empty()) continue;
        const std::vector<std::string> row = cells(line);
        if (row.size() < 2 || row[0] == "entry" || row[0].rfind("---", 0) == 0) continue;
        if (row[0] == "—") {
            entry.clear();
        } else if (!row[0].empty()) {
            entry = quotedKey(row[0]);
        }
        keys.push_back({group, entry, row[1] == "—" ? std::string() : quotedKey(row[1])});
    }
    return keys;
}

// Adds the key to a user document: an entry enabled, a parameter as a number.
void addKey(const PageKey& key, Json& document) {
    const Json parameter = {{"Value", 1}};
    if (key.entry.empty()) {
        document[key.group][key.parameter] = parameter;
    } else {
        document[key.group][key.entry]["Enable"] = true;
        if (!key.parameter.empty()) document[key.group][key.entry][key.parameter] = parameter;
    }
}

// Which members of a layout struct a document fills. Both structs hold only
// entry switches (bool) and node pointers (shared pointers), whose empty
// states are zero bytes: built in storage filled with 0xFF, construction
// zeroes exactly the members' bytes, and a member that a document fills is a
// word of them that is no longer all zero.
template <class Config>
class MemberProbe {
public:
    using Parse = Config (*)(const Json&);

    explicit MemberProbe(Parse parse) : parse_(parse) {
        const Bytes empty = build(Json::object());
        for (std::size_t i = 0; i < empty.size(); ++i) memberByte_[i] = empty[i] == 0;
        for (std::size_t w = 0; w < kWords; ++w) members_ += holdsMember(w) ? 1 : 0;
    }

    // The words of the struct that hold members (a node pointer takes two).
    std::size_t members() const { return members_; }

    std::size_t filled(const Json& document) const {
        const Bytes bytes = build(document);
        std::size_t count = 0;
        for (std::size_t w = 0; w < kWords; ++w) {
            bool set = false;
            for (std::size_t i = w * kWord; i < (w + 1) * kWord && i < bytes.size(); ++i) {
                set = set || (memberByte_[i] && bytes[i] != 0);
            }
            count += set ? 1 : 0;
        }
        return count;
    }

private:
    static constexpr std::size_t kWord = sizeof(void*);
    static constexpr std::size_t kWords = (sizeof(Config) + kWord - 1) / kWord;
    using Bytes = std::array<unsigned char, sizeof(Config)>;

    Bytes build(const Json& document) const {
        alignas(Config) unsigned char storage[sizeof(Config)];
        std::memset(storage, 0xFF, sizeof storage);
        Config* config = new (storage) Config(parse_(document));
        Bytes bytes;
        std::memcpy(bytes.data(), storage, sizeof storage);
        config->~Config();
        return bytes;
    }

    bool holdsMember(std::size_t w) const {
        for (std::size_t i = w * kWord; i < (w + 1) * kWord && i < sizeof(Config); ++i) {
            if (memberByte_[i]) return true;
        }
        return false;
    }

    Parse parse_;
    std::array<bool, sizeof(Config)> memberByte_ {};
    std::size_t members_ = 0;
};

template <class Config>
void expectPageMatchesReader(const std::string& heading, Config (*parse)(const Json&)) {
    const std::vector<PageKey> keys = pageKeys(heading);
    ASSERT_FALSE(keys.empty()) << "no keys under the heading " << heading;
    const MemberProbe<Config> probe(parse);
    ASSERT_GT(probe.members(), 0u);
    ASSERT_EQ(probe.filled(Json::object()), 0u);
    ASSERT_EQ(probe.filled(Json::parse(R"({"DRC~": {"Space": {"Enable": true}}})")), 0u)
        << "a key the reader does not know must fill nothing";

    // Each key the page names is one the reader reads.
    Json all = Json::object();
    for (const PageKey& key : keys) {
        Json alone = Json::object();
        addKey(key, alone);
        EXPECT_GT(probe.filled(alone), 0u)
            << heading << ": the page names " << key.text() << ", which the reader does not read";
        addKey(key, all);
    }
    // Together they reach every member: the reader reads no key the page leaves out.
    EXPECT_EQ(probe.filled(all), probe.members())
        << heading << ": the keys the page names fill " << probe.filled(all) << " of the reader's "
        << probe.members() << " member words; the page lacks a key of the layout";
}

// Every key of an example file (groups, entries, direct parameters and entry
// parameters) is one the page names.
void expectExampleKeysNamed(const std::string& heading, const std::string& example) {
    const std::vector<PageKey> keys = pageKeys(heading);
    const auto named = [&](const PageKey& wanted) {
        for (const PageKey& key : keys) {
            if (key.group == wanted.group && key.entry == wanted.entry &&
                (wanted.parameter.empty() || key.parameter == wanted.parameter)) {
                return true;
            }
        }
        return false;
    };
    const Json document = Json::parse(readText(PARAMTRANS_SOURCE_DIR "/examples/" + example));
    for (const auto& group : document.items()) {
        if (group.key() == "Version") continue;
        for (const auto& member : group.value().items()) {
            if (!member.value().contains("Enable")) {
                EXPECT_TRUE(named({group.key(), "", member.key()})) << example << ": " << group.key() << " / "
                                                                    << member.key() << " is not on the page";
                continue;
            }
            for (const auto& parameter : member.value().items()) {
                const PageKey key{group.key(), member.key(), parameter.key() == "Enable" ? "" : parameter.key()};
                EXPECT_TRUE(named(key)) << example << ": " << key.text() << " is not on the page";
            }
        }
    }
}

}  // namespace

TEST(UserParameterFilePage, NamesExactlyTheCopperKeys) {
    expectPageMatchesReader("## The \"Copper\" layout", &parseUserConfigV1);
}

TEST(UserParameterFilePage, NamesExactlyThePaperKeys) {
    expectPageMatchesReader("## The \"Paper\" layout", &parseUserConfigV2);
}

TEST(UserParameterFilePage, NamesEveryKeyOfTheExamples) {
    expectExampleKeysNamed("## The \"Copper\" layout", "copper.json");
    expectExampleKeysNamed("## The \"Paper\" layout", "paper.json");
}
