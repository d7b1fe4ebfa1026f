#include "bench_inputs.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>

#include <unistd.h>

#include <paramtrans/paramtrans.h>

namespace bench {
namespace fs = std::filesystem;

namespace {

const std::string kExamples = PARAMTRANS_EXAMPLES_DIR;
const char* const kOnline = "PCBOnlineSettings.json";
const char* const kLearn = "PCBLearnSettings.json";

// Replaces every "Array" of the document's parameters by what `grow` makes
// of it; counts the items written.
long growArrays(Json& node, const std::function<Json(const Json&)>& grow) {
    // An array that was grown is not searched again, so "Array" members nested inside its items
    // are neither grown nor counted. An empty one stays empty and adds 0, which lets `grow` divide
    // by the item count.
    long items = 0;
    if (node.is_object()) {
        for (auto& member : node.items()) {
            if (member.key() == "Array" && member.value().is_array() && !member.value().empty()) {
                member.value() = grow(member.value());
                items += static_cast<long>(member.value().size());
            } else {
                items += growArrays(member.value(), grow);
            }
        }
    } else if (node.is_array()) {
        for (Json& element : node) items += growArrays(element, grow);
    }
    return items;
}

// Counts by the same rule as growArrays: the elements of the outermost "Array" members, without
// looking inside them.
long countItems(const Json& node) {
    long items = 0;
    if (node.is_object()) {
        for (const auto& member : node.items()) {
            items += member.key() == "Array" && member.value().is_array() ? static_cast<long>(member.value().size())
                                                                          : countItems(member.value());
        }
    } else if (node.is_array()) {
        for (const Json& element : node) items += countItems(element);
    }
    return items;
}

// Folders of a case under root, the example settings copied in unless the
// case brings its own.
Case makeCase(const std::string& root, const std::string& name, const std::string& folder) {
    Case c;
    c.name = name;
    const std::string base = root + "/" + folder;
    c.loadDir = base + "/settings";
    c.saveDir = base + "/saved";
    c.userFile = base + "/user.json";
    fs::create_directories(c.loadDir);
    fs::create_directories(c.saveDir);
    // The order matters: runOnce takes the ranks from inputs[0], and saved[i] belongs to
    // outputs[i].
    c.inputs = {c.loadDir + "/" + kOnline, c.loadDir + "/" + kLearn, c.userFile};
    c.outputs = {c.saveDir + "/" + kOnline, c.saveDir + "/" + kLearn};
    return c;
}

void copyExampleSettings(const Case& c) {
    for (const char* file : {kOnline, kLearn}) {
        fs::copy_file(kExamples + "/settings/" + file, c.loadDir + "/" + file, fs::copy_options::overwrite_existing);
    }
}

// Runs the call once (the log goes under root) and keeps what it saved.
void runOnce(const std::string& root, Case& c) {
    // The current folder belongs to the whole process, so it is put back before a failed call is
    // reported. The case's paths are used while root is current, so root must be absolute.
    const fs::path before = fs::current_path();
    fs::current_path(root);
    const bool ok = transParamsToSettings(c.userFile.c_str(), c.loadDir.c_str(), c.saveDir.c_str());
    fs::current_path(before);
    if (!ok) throw std::runtime_error("the call failed on the case " + c.name);
    c.saved.clear();
    for (const std::string& out : c.outputs) c.saved.push_back(readJson(out));
    // Counted from the settings the call read, not from the number asked for; without
    // "RankOptions" it is 0.
    c.ranks = static_cast<long>(readJson(c.inputs[0]).value("RankOptions", Json::object()).size());
}

}  // namespace

TempFolder::TempFolder(const std::string& parent) {
    std::string pattern = parent + "/paramtrans-bench.XXXXXX";
    // mkdtemp writes the name it chose over the X's, so it needs a writable buffer; on failure
    // path_ stays empty.
    if (::mkdtemp(&pattern[0]) != nullptr) path_ = pattern;
}

TempFolder::~TempFolder() {
    if (path_.empty()) return;
    std::error_code ignored;
    // With an error code, a removal that fails does not throw out of the destructor.
    fs::remove_all(path_, ignored);
}

Json readJson(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    Json document;
    in >> document;
    return document;
}

// Without indentation: the largest user file (items:10000) is 27 MiB so, well
// under the 64 MiB the call reads; an indent of four made it 89 MiB.
void writeJson(const std::string& path, const Json& document) {
    std::ofstream out(path);
    out << document.dump() << '\n';
    if (!out) throw std::runtime_error("cannot write " + path);
}

Case exampleCase(const std::string& root, const std::string& layout) {
    Case c = makeCase(root, layout, layout);
    copyExampleSettings(c);
    fs::copy_file(kExamples + "/" + layout + ".json", c.userFile, fs::copy_options::overwrite_existing);
    c.items = countItems(readJson(c.userFile));
    runOnce(root, c);
    return c;
}

// Every array of the "Paper" example holds n items, the example's items
// repeated in turn (so the ranks go round critical, default, cosmetic).
Case itemsCase(const std::string& root, long n) {
    Case c = makeCase(root, "items:" + std::to_string(n), "items-" + std::to_string(n));
    copyExampleSettings(c);
    Json user = readJson(kExamples + "/paper.json");
    c.items = growArrays(user, [n](const Json& items) {
        Json grown = Json::array();
        // Wraps round the example's items: with 3 items and n = 5 the picks are 0, 1, 2, 0, 1.
        for (long i = 0; i < n; ++i) grown.push_back(items[static_cast<std::size_t>(i) % items.size()]);
        return grown;
    });
    writeJson(c.userFile, user);
    runOnce(root, c);
    return c;
}

// The example settings with r ranks, each with a criterion in every detector
// (a copy of the detector's "default" one), and the "Paper" example with one
// item per rank in every array, as a station with r defect classes has.
Case ranksCase(const std::string& root, long r) {
    Case c = makeCase(root, "ranks:" + std::to_string(r), "ranks-" + std::to_string(r));
    fs::copy_file(kExamples + "/settings/" + kLearn, c.loadDir + "/" + kLearn);

    // These three are there whatever r is, so r below 3 still gives three ranks.
    std::vector<std::string> names = {"critical", "default", "cosmetic"};
    Json ranks = {{"critical", 1}, {"default", 0}, {"cosmetic", -1}};
    for (long k = 3; k < r; ++k) {
        char name[32];
        std::snprintf(name, sizeof name, "rank%04ld", k);
        names.push_back(name);
        // Continues above critical's 1, so no two ranks share a value: r = 5 adds rank0003 = 2 and
        // rank0004 = 3.
        ranks[name] = k - 1;
    }

    Json online = readJson(kExamples + "/settings/" + kOnline);
    online["RankOptions"] = ranks;
    for (auto& section : online.items()) {
        Json& value = section.value();
        // Passes over sections that are not detectors, among them the "RankOptions" just set.
        if (!value.is_object() || !value.contains("criterions")) continue;
        const Json model = value["criterions"]["default"];
        Json criterions = Json::object();
        for (const std::string& name : names) criterions[name] = model;
        value["criterions"] = criterions;
    }
    writeJson(c.loadDir + "/" + kOnline, online);

    Json user = readJson(kExamples + "/paper.json");
    c.items = growArrays(user, [&names](const Json& items) {
        Json grown = Json::array();
        for (std::size_t j = 0; j < names.size(); ++j) {
            // A copy, because its rank is overwritten next; the other fields repeat in turn as in
            // itemsCase.
            Json item = items[j % items.size()];
            item["Rank"] = names[j];
            grown.push_back(item);
        }
        return grown;
    });
    writeJson(c.userFile, user);
    runOnce(root, c);
    return c;
}

}  // namespace bench
