// docs/user-parameter-file.md names exactly the keys that the two layout
// readers read: the page's keys and the layout tables' keys are the same set.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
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

// The keys a layout reads, as the page names them: each parameter of an
// entry, an entry without parameters, and each direct parameter of a group.
std::set<std::string> layoutKeys(const std::vector<LayoutGroup>& layout) {
    std::set<std::string> keys;
    for (const LayoutGroup& group : layout) {
        for (const LayoutMember& member : group.members) {
            if (member.entry == nullptr) {
                keys.insert(PageKey{group.key, "", member.key}.text());
            } else if (member.parameters.empty()) {
                keys.insert(PageKey{group.key, member.key, ""}.text());
            }
            for (const LayoutParameter& parameter : member.parameters) {
                keys.insert(PageKey{group.key, member.key, parameter.key}.text());
            }
        }
    }
    return keys;
}

void expectPageMatchesLayout(const std::string& heading, const std::vector<LayoutGroup>& layout) {
    std::set<std::string> page;
    for (const PageKey& key : pageKeys(heading)) page.insert(key.text());
    ASSERT_FALSE(page.empty()) << "no keys under the heading " << heading;
    const std::set<std::string> read = layoutKeys(layout);
    for (const std::string& key : page) {
        EXPECT_EQ(read.count(key), 1u) << heading << ": the page names " << key << ", which the reader does not read";
    }
    for (const std::string& key : read) {
        EXPECT_EQ(page.count(key), 1u) << heading << ": the reader reads " << key << ", which the page lacks";
    }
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
                EXPECT_TRUE(named({group.key(), "", member.key()}))
                    << example << ": " << group.key() << " / " << member.key() << " is not on the page";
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
    UserConfigV1 config;
    expectPageMatchesLayout("## The \"Copper\" layout", userConfigV1Layout(config));
}

TEST(UserParameterFilePage, NamesExactlyThePaperKeys) {
    UserConfigV2 config;
    expectPageMatchesLayout("## The \"Paper\" layout", userConfigV2Layout(config));
}

TEST(UserParameterFilePage, NamesEveryKeyOfTheExamples) {
    expectExampleKeysNamed("## The \"Copper\" layout", "copper.json");
    expectExampleKeysNamed("## The \"Paper\" layout", "paper.json");
}
