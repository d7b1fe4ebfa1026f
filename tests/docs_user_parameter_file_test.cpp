// docs/user-parameter-file.md names exactly the keys that the two layout
// readers read: the page's keys and the layout tables' keys are the same set.
// It also names the settings keys each parameter sets, and those are exactly
// the keys the mappings change in the saved documents.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/json_file.h"
#include "settings/inspect_document.h"
#include "settings/learn_document.h"
#include "transform/layout_mappings.h"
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

// A row of the page's tables: its key, the kind and unit cells, the settings
// keys it names (those of PCBLearnSettings.json prefixed "learn:"), and
// whether it is the first row of its entry (which names the entry's switches).
struct PageRow : PageKey {
    std::string kind;
    std::string unit;
    std::set<std::string> settingsKeys;
    bool firstOfEntry = false;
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

// The key paths of a settings keys cell: each `path`, a path followed by
// " of PCBLearnSettings.json" being one of the learn settings.
std::set<std::string> settingsKeysOf(const std::string& cell) {
    std::set<std::string> keys;
    const std::string learn = " of PCBLearnSettings.json";
    for (std::size_t open = cell.find('`'); open != std::string::npos; open = cell.find('`', open)) {
        const std::size_t close = cell.find('`', open + 1);
        if (close == std::string::npos) break;
        const std::string path = cell.substr(open + 1, close - open - 1);
        keys.insert(cell.compare(close + 1, learn.size(), learn) == 0 ? "learn:" + path : path);
        open = close + 1;
    }
    return keys;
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
std::vector<PageRow> pageRows(const std::string& heading) {
    std::istringstream page(readText(PARAMTRANS_SOURCE_DIR "/docs/user-parameter-file.md"));
    std::vector<PageRow> keys;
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
        const bool firstOfEntry = row[0] != "—" && !row[0].empty();
        if (row[0] == "—") {
            entry.clear();
        } else if (firstOfEntry) {
            entry = quotedKey(row[0]);
        }
        PageRow key;
        key.group = group;
        key.entry = entry;
        key.parameter = row[1] == "—" ? std::string() : quotedKey(row[1]);
        key.kind = row.size() > 2 ? row[2] : "";
        key.unit = row.size() > 3 ? row[3] : "";
        key.settingsKeys = row.size() > 5 ? settingsKeysOf(row[5]) : std::set<std::string>();
        key.firstOfEntry = firstOfEntry;
        keys.push_back(key);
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
    for (const PageRow& key : pageRows(heading)) page.insert(key.text());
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
    const std::vector<PageRow> keys = pageRows(heading);
    const auto named = [&](const PageKey& wanted) {
        for (const PageRow& key : keys) {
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

// --- the settings keys each row names --------------------------------------

using Import = void (*)(const Json&, InspectSettings&, LearnSettings&);
using Saved = std::map<std::string, std::string>;

// Every value of a document under its key path ("A.b", "A.list[0].c").
void flatten(const Json& node, const std::string& path, Saved& out) {
    if (node.is_object() && !node.empty()) {
        for (const auto& member : node.items()) {
            flatten(member.value(), path.empty() ? member.key() : path + "." + member.key(), out);
        }
    } else if (node.is_array() && !node.empty() && (node[0].is_object() || node[0].is_null())) {
        for (std::size_t i = 0; i < node.size(); ++i) flatten(node[i], path + "[" + std::to_string(i) + "]", out);
    } else if (!node.is_null()) {  // null: nothing set (a document, a criterion whose lists are empty)
        out[path] = node.dump();
    }
}

// The two documents saved from the built-in settings with the user file
// applied, flattened; the learn settings' paths prefixed "learn:".
Saved savedAfter(Import import, const Json& user) {
    InspectSettings inspect;
    LearnSettings learn;
    import(user, inspect, learn);
    Json online;
    Json learnDocument;
    serializeInspectSettings(inspect, online);
    serializeLearnSettings(learn, learnDocument);
    Saved saved;
    flatten(online, "", saved);
    Saved learnSaved;
    flatten(learnDocument, "", learnSaved);
    for (const auto& value : learnSaved) saved["learn:" + value.first] = value.second;
    return saved;
}

std::vector<std::string> quotedTexts(const std::string& cell) {
    std::vector<std::string> texts;
    for (std::size_t open = cell.find('"'); open != std::string::npos; open = cell.find('"', open)) {
        const std::size_t close = cell.find('"', open + 1);
        if (close == std::string::npos) break;
        texts.push_back(cell.substr(open + 1, close - open - 1));
        open = close + 1;
    }
    return texts;
}

// The list indices of a key path: each "[digits]" as `index` makes of the
// digits (an empty text drops the whole path).
std::string withIndices(const std::string& key, const std::function<std::string(const std::string&)>& index) {
    std::string out;
    for (std::size_t i = 0; i < key.size(); ++i) {
        const std::size_t close = key[i] == '[' ? key.find(']', i) : std::string::npos;
        const std::string digits = close == std::string::npos ? "" : key.substr(i + 1, close - i - 1);
        if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) {
            out.push_back(key[i]);
            continue;
        }
        const std::string replaced = index(digits);
        if (replaced.empty()) return std::string();
        out += replaced;
        i = close;
    }
    return out;
}

Json range(double first, double second) {
    return {{"ValueType", "DOUBLE_RANGE"}, {"Value", Json::array({first, second})}};
}

// A node of the row's kind; its numbers, made from seed, are far from every
// built-in value. An ENUM takes the first name of the unit cell, or the last.
Json nodeFor(const PageRow& row, double seed, bool lastName) {
    if (row.kind == "DOUBLE_RANGE") return range(seed, seed + 1);
    if (row.kind == "ENUM") {
        const std::vector<std::string> names = quotedTexts(row.unit);
        return {{"ValueType", "ENUM"}, {"Value", names.empty() ? "" : lastName ? names.back() : names.front()}};
    }
    Json items = Json::array();
    if (row.kind == "ARRAY of SECTION") {
        for (int k = 0; k < 2; ++k) {
            items.push_back({{"ValueType", "SECTION"},
                             {"Range", range(seed + 200 * k, seed + 200 * k + 100)},
                             {"Value", range(0.6 + 0.01 * k, 1.4 + 0.01 * k)}});
        }
        return {{"ValueType", "ARRAY"}, {"Array", items}};
    }
    if (row.kind == "ARRAY of DOUBLE") {
        const char* const ranks[] = {"Critical", "Default", "Cosmetic"};
        for (int k = 0; k < 3; ++k) {
            items.push_back({{"ValueType", "DOUBLE"}, {"Value", seed + k + 0.25}, {"Rank", ranks[k]}});
        }
        return {{"ValueType", "ARRAY"}, {"Array", items}};
    }
    return {{"ValueType", "DOUBLE"}, {"Value", seed}};  // also for the keys that are not applied
}

// A user file with every row of the page: every entry enabled, every
// parameter of its row's kind.
Json fullUserFile(const std::string& version, const std::vector<PageRow>& rows, bool second) {
    Json user = {{"Version", version}};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const PageRow& row = rows[i];
        const Json node = nodeFor(row, 1000.5 + 10.0 * static_cast<double>(i) + (second ? 3.0 : 0.0), second);
        if (row.entry.empty()) {
            user[row.group][row.parameter] = node;
            continue;
        }
        Json& entry = user[row.group][row.entry];
        entry["Enable"] = true;
        if (!row.parameter.empty()) entry[row.parameter] = node;
    }
    return user;
}

// The paths whose value differs between two saves, or that one save lacks,
// as `normal` writes them (an empty text: a path the page does not name).
void addChanged(const Saved& a, const Saved& b, const std::function<std::string(const std::string&)>& normal,
                std::set<std::string>& out) {
    const auto add = [&](const std::string& path) {
        const std::string key = normal(path);
        if (!key.empty()) out.insert(key);
    };
    for (const auto& value : a) {
        const auto other = b.find(value.first);
        if (other == b.end() || other->second != value.second) add(value.first);
    }
    for (const auto& value : b) {
        if (a.count(value.first) == 0) add(value.first);
    }
}

// The keys a row's parameter changes in the full user file; for the first row
// of an entry, with `entrySwitch`, those the entry's "Enable" changes instead
// (with none of the entry's parameters present). Two full files, so that an
// ENUM whose first name gives the built-in value shows its keys with the last.
std::set<std::string> keysChangedBy(Import import, const std::string& version, const std::vector<PageRow>& rows,
                                    const PageRow& row, bool entrySwitch,
                                    const std::function<std::string(const std::string&)>& normal) {
    std::set<std::string> keys;
    for (bool second : {false, true}) {
        const Json full = fullUserFile(version, rows, second);
        if (entrySwitch) {
            Json on = full;
            on[row.group][row.entry] = {{"Enable", true}};
            Json off = on;
            off[row.group][row.entry]["Enable"] = false;
            addChanged(savedAfter(import, on), savedAfter(import, off), normal, keys);
        } else if (!row.parameter.empty()) {
            Json without = full;
            (row.entry.empty() ? without[row.group] : without[row.group][row.entry]).erase(row.parameter);
            addChanged(savedAfter(import, full), savedAfter(import, without), normal, keys);
        }
    }
    return keys;
}

// A page key names that key, or, ending in "[]", every key of the list's elements.
bool names(const std::string& pageKey, const std::string& key) {
    if (key == pageKey) return true;
    const std::string list = "[]";
    return pageKey.size() > list.size() && pageKey.compare(pageKey.size() - list.size(), list.size(), list) == 0 &&
           key.compare(0, pageKey.size() + 1, pageKey + ".") == 0;
}

// Each row names the keys its parameter changes; the first row of an entry
// also those its "Enable" changes that no other row of the entry names (an
// enabled entry without its list parameter empties the lists, say).
void expectSettingsKeysMatchMapping(const std::string& heading, const std::string& version, Import import,
                                    const std::function<std::string(const std::string&)>& normal) {
    const std::vector<PageRow> rows = pageRows(heading);
    ASSERT_FALSE(rows.empty()) << "no rows under the heading " << heading;
    std::vector<std::set<std::string>> changed;
    for (const PageRow& row : rows) changed.push_back(keysChangedBy(import, version, rows, row, false, normal));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const PageRow& row = rows[i];
        std::set<std::string> set = changed[i];
        if (row.firstOfEntry) {
            for (const std::string& key : keysChangedBy(import, version, rows, row, true, normal)) {
                bool other = false;
                for (std::size_t j = 0; j < rows.size(); ++j) {
                    other = other || (j != i && rows[j].group == row.group && rows[j].entry == row.entry &&
                                      changed[j].count(key) > 0);
                }
                if (!other) set.insert(key);
            }
        }
        for (const std::string& key : set) {
            bool named = false;
            for (const std::string& pageKey : row.settingsKeys) named = named || names(pageKey, key);
            EXPECT_TRUE(named) << version << ": " << row.text() << " sets " << key << ", which the page does not name";
        }
        for (const std::string& pageKey : row.settingsKeys) {
            bool used = false;
            for (const std::string& key : set) used = used || names(pageKey, key);
            EXPECT_TRUE(used) << version << ": the page says " << row.text() << " sets " << pageKey
                              << ", which it does not";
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

// "Copper" writes the criterion of the rank "default" only, and rebuilds whole
// lists: the page names a list element's keys as list[].key.
TEST(UserParameterFilePage, NamesTheSettingsKeysOfEveryCopperParameter) {
    expectSettingsKeysMatchMapping(
        "## The \"Copper\" layout", "Copper", importUserConfigV1,
        [](const std::string& key) { return withIndices(key, [](const std::string&) { return std::string("[]"); }); });
}

// "Paper" writes the criterion of each item's rank, which the page names
// <rank>, and of a list its first group; that the groups after it go is said
// once, above the tables.
TEST(UserParameterFilePage, NamesTheSettingsKeysOfEveryPaperParameter) {
    expectSettingsKeysMatchMapping("## The \"Paper\" layout", "Paper", importUserConfigV2, [](const std::string& key) {
        std::string out = withIndices(key, [](const std::string& i) { return i == "0" ? "[0]" : std::string(); });
        const std::string criterions = ".criterions.";
        const std::size_t at = out.find(criterions);
        if (at != std::string::npos) {
            const std::size_t name = at + criterions.size();
            out.replace(name, out.find_first_of(".[", name) - name, "<rank>");
        }
        return out;
    });
}
