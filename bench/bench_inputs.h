// The files the benchmarks run on: a copy of the examples, and the examples
// grown to many items per array or to many ranks, in a temporary folder.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace bench {

using Json = nlohmann::json;

// One call's inputs and the folder it saves into.
struct Case {
    std::string name;                  // "copper", "items:100", "ranks:30"
    std::string userFile;              // the user parameter file
    std::string loadDir;               // holds both settings documents
    std::string saveDir;               // where the call (and the floor) writes
    std::vector<std::string> inputs;   // the three files the call reads
    std::vector<std::string> outputs;  // the two files the call writes
    std::vector<Json> saved;           // what the call wrote, for the floor to dump
    long items = 0;                    // array items in the user file
    long ranks = 0;                    // ranks of the inspect settings
};

// A temporary folder, removed with its contents when the object goes.
class TempFolder {
public:
    // Under `parent`; empty path() when it cannot be made.
    explicit TempFolder(const std::string& parent);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

Json readJson(const std::string& path);
void writeJson(const std::string& path, const Json& document);

// The cases under `root`, inputs written. Each is run once, so that the
// floor has the documents the call writes; a case whose call fails throws.
Case exampleCase(const std::string& root, const std::string& layout);
Case itemsCase(const std::string& root, long itemsPerArray);
Case ranksCase(const std::string& root, long ranks);

}  // namespace bench
