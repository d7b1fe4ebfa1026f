// The cost of the call beside its floor: the same three files read and parsed
// and the same two documents dumped and written with the JSON library alone.
// Everything runs in temporary folders, on tmpfs (/dev/shm, where fsync costs
// nothing) and on the temporary folder's disk (where the call's durable save,
// a temporary file, fsync, rename and a folder fsync, costs what the disk
// takes); a second floor writes its files that same durable way. After the
// runs the ratios and the costs per item and per rank are printed, from the
// fastest of the repetitions: CPU time on tmpfs, wall time on disk.
//
// PARAMTRANS_BENCH_ITERATIONS=N fixes the iterations of every benchmark, for
// instruction counts under callgrind (the call then runs N + 1 times: once
// more to set its case up).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include <benchmark/benchmark.h>
#include <paramtrans/paramtrans.h>

#include "bench_inputs.h"

namespace {
namespace fs = std::filesystem;
using bench::Case;
using bench::Json;

const long kItemsPerArray[] = {10, 100, 1000, 10000};
const long kRanks[] = {3, 30, 300};

struct Place {
    std::string name;  // "shm", "disk"
    std::unique_ptr<bench::TempFolder> folder;
    std::map<std::string, Case> cases;
};

// --- the measured bodies -------------------------------------------------

void callOnce(benchmark::State& state, const Case& c) {
    if (!transParamsToSettings(c.userFile.c_str(), c.loadDir.c_str(), c.saveDir.c_str())) {
        state.SkipWithError("the call failed");
    }
}

// What the call's save does to be durable, with plain system calls.
void writeDurably(const std::string& path, const std::string& text) {
    const std::string temp = path + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return;
    const ssize_t written = ::write(fd, text.data(), text.size());
    benchmark::DoNotOptimize(written);
    ::fsync(fd);
    ::close(fd);
    ::rename(temp.c_str(), path.c_str());
    const int dir = ::open(fs::path(path).parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

void floorOnce(const Case& c, bool durable) {
    for (const std::string& input : c.inputs) {
        std::ifstream in(input);
        Json document;
        in >> document;
        benchmark::DoNotOptimize(document);
    }
    for (std::size_t i = 0; i < c.outputs.size(); ++i) {
        std::string text = c.saved[i].dump(4, ' ', false, Json::error_handler_t::strict);
        text.push_back('\n');
        if (durable) {
            writeDurably(c.outputs[i], text);
        } else {
            std::ofstream out(c.outputs[i]);
            out << text;
        }
    }
}

// --- registration ----------------------------------------------------------

std::string benchName(const std::string& what, const std::string& caseName, const std::string& place) {
    return what + "/" + caseName + "/" + place;
}

void configure(benchmark::internal::Benchmark* b) {
    b->UseRealTime()->Unit(benchmark::kMicrosecond);
    // Other work on the machine only ever slows a repetition down, so the
    // fastest one is the truest figure of a call.
    b->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
    if (const char* n = std::getenv("PARAMTRANS_BENCH_ITERATIONS")) b->Iterations(std::max(1L, std::atol(n)));
}

void registerCase(const Place& place, const Case& c, bool durableFloor) {
    const std::string root = place.folder->path();
    const Case* cp = &c;
    configure(benchmark::RegisterBenchmark(benchName("call", c.name, place.name).c_str(),
                                           [root, cp](benchmark::State& state) {
                                               fs::current_path(root);  // the log goes under the case's place
                                               for (auto _ : state) callOnce(state, *cp);
                                           }));
    configure(
        benchmark::RegisterBenchmark(benchName("floor", c.name, place.name).c_str(), [cp](benchmark::State& state) {
            for (auto _ : state) floorOnce(*cp, false);
        }));
    if (!durableFloor) return;
    configure(benchmark::RegisterBenchmark(benchName("floor+fsync", c.name, place.name).c_str(),
                                           [cp](benchmark::State& state) {
                                               for (auto _ : state) floorOnce(*cp, true);
                                           }));
}

// Only the cases that the benchmark filter can select are set up, so that a
// run of one benchmark (under callgrind, say) does not build them all.
bool wanted(const std::string& caseName, const std::string& place) {
    const std::string filter = benchmark::GetBenchmarkFilter();
    if (filter.empty() || filter == "all" || filter[0] == '-') return true;
    const std::regex pattern(filter, std::regex::extended);
    for (const char* what : {"call", "floor", "floor+fsync"}) {
        if (std::regex_search(benchName(what, caseName, place), pattern)) return true;
    }
    return false;
}

// --- the figures -----------------------------------------------------------

// Keeps the time per iteration (microseconds) of every run, wall and CPU; the
// figure of a benchmark is its fastest repetition ("min" aggregate), or the
// fastest run when there are no aggregates.
class FigureReporter : public benchmark::ConsoleReporter {
public:
    // Colour codes only on a terminal (the reporter's default is colour always).
    FigureReporter() : ConsoleReporter(::isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& reports) override {
        ConsoleReporter::ReportRuns(reports);
        for (const Run& run : reports) {
            if (run.error_occurred) {
                ++failed_;
                continue;
            }
            const std::string& name = run.run_name.function_name;
            const Times times{run.GetAdjustedRealTime(), run.GetAdjustedCPUTime()};
            if (run.run_type == Run::RT_Aggregate) {
                if (run.aggregate_name == "min") fastest_[name] = times;
            } else {
                samples_[name].push_back(times);
            }
        }
    }

    // Negative when the benchmark did not run.
    double figure(const std::string& name, bool cpu) const {
        const auto m = fastest_.find(name);
        if (m != fastest_.end()) return cpu ? m->second.cpu : m->second.real;
        const auto s = samples_.find(name);
        if (s == samples_.end() || s->second.empty()) return -1.0;
        double best = -1.0;
        for (const Times& t : s->second) {
            const double x = cpu ? t.cpu : t.real;
            if (best < 0 || x < best) best = x;
        }
        return best;
    }

    // Runs that ended in an error (a call that failed).
    int failed() const { return failed_; }

private:
    int failed_ = 0;
    struct Times {
        double real;
        double cpu;
    };
    std::map<std::string, Times> fastest_;
    std::map<std::string, std::vector<Times>> samples_;
};

// On tmpfs nothing waits, so the process's CPU time is the figure there: it
// does not count the time other work on the machine takes the CPU away. On
// disk the waits for fsync are the point, so it is the wall time.
bool cpuTimeOn(const Place& place) { return place.name == "shm"; }

void printRatios(const FigureReporter& r, const std::vector<Place>& places) {
    std::printf("\nThe call against its floor (fastest repetition, microseconds per call; CPU time on shm,\n");
    std::printf("where nothing waits, wall time on disk, where fsync waits for the disk)\n");
    std::printf("  floor        : the 3 files read and parsed, the 2 saved documents dumped and written\n");
    std::printf("                 with the JSON library alone (plain ofstream, no fsync)\n");
    std::printf("  floor+fsync  : the same, each file written as the call saves it (temporary file,\n");
    std::printf("                 fsync, rename, folder fsync)\n");
    std::printf("%-8s %-10s %10s %10s %12s %11s %15s\n", "example", "place", "call", "floor", "floor+fsync",
                "call/floor", "call/floor+fsync");
    for (const Place& place : places) {
        const bool cpu = cpuTimeOn(place);
        const std::string where = place.name + (cpu ? " (cpu)" : " (wall)");
        for (const char* layout : {"copper", "paper"}) {
            const double call = r.figure(benchName("call", layout, place.name), cpu);
            const double floor = r.figure(benchName("floor", layout, place.name), cpu);
            const double durable = r.figure(benchName("floor+fsync", layout, place.name), cpu);
            if (call < 0 || floor <= 0) continue;
            std::printf("%-8s %-10s %10.1f %10.1f %12.1f %11.2f %15.2f\n", layout, where.c_str(), call, floor, durable,
                        call / floor, durable > 0 ? call / durable : 0.0);
        }
    }
}

// One row per size: the call, the floor, the ratio, the cost per unit and
// the marginal cost per unit from the previous size.
void printScaling(const FigureReporter& r, const Place& place, const std::string& title, const std::string& unit,
                  const std::vector<std::pair<std::string, long>>& sizes) {
    const bool cpu = cpuTimeOn(place);
    std::printf("\n%s, on %s (fastest repetition, %s time per call)\n", title.c_str(), place.name.c_str(),
                cpu ? "CPU" : "wall");
    std::printf("%-13s %9s %12s %12s %10s %14s %16s\n", "case", unit.c_str(), "call us", "floor us", "call/floor",
                ("call us/" + unit).c_str(), ("marginal us/" + unit).c_str());
    double previousCall = -1.0;
    long previousUnits = 0;
    for (const auto& size : sizes) {
        const double call = r.figure(benchName("call", size.first, place.name), cpu);
        const double floor = r.figure(benchName("floor", size.first, place.name), cpu);
        if (call < 0 || floor <= 0) continue;
        const long units = size.second;
        std::printf("%-13s %9ld %12.1f %12.1f %10.2f %14.4f", size.first.c_str(), units, call, floor, call / floor,
                    call / static_cast<double>(units));
        if (previousCall >= 0 && units > previousUnits) {
            std::printf(" %16.4f", (call - previousCall) / static_cast<double>(units - previousUnits));
        }
        std::printf("\n");
        previousCall = call;
        previousUnits = units;
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

    std::vector<Place> places;
    if (fs::is_directory("/dev/shm")) places.push_back({"shm", std::make_unique<bench::TempFolder>("/dev/shm"), {}});
    places.push_back({"disk", std::make_unique<bench::TempFolder>(fs::temp_directory_path().string()), {}});

    try {
        for (Place& place : places) {
            if (place.folder->path().empty()) {
                std::fprintf(stderr, "no temporary folder for %s\n", place.name.c_str());
                return 1;
            }
            std::printf("%s: %s\n", place.name.c_str(), place.folder->path().c_str());
            const std::string root = place.folder->path();
            for (const char* layout : {"copper", "paper"}) {
                if (wanted(layout, place.name)) place.cases[layout] = bench::exampleCase(root, layout);
            }
            // Scaling on the first place only: it is about our work, not the disk's.
            if (&place != &places.front()) continue;
            for (long n : kItemsPerArray) {
                const std::string name = "items:" + std::to_string(n);
                if (wanted(name, place.name)) place.cases[name] = bench::itemsCase(root, n);
            }
            for (long r : kRanks) {
                const std::string name = "ranks:" + std::to_string(r);
                if (wanted(name, place.name)) place.cases[name] = bench::ranksCase(root, r);
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "setting up the benchmark files failed: %s\n", e.what());
        return 1;
    }

    for (const Place& place : places) {
        for (const auto& entry : place.cases) {
            const bool example = entry.first == "copper" || entry.first == "paper";
            registerCase(place, entry.second, example);
        }
    }

    FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const fs::path here = fs::temp_directory_path();
    fs::current_path(here);  // leave the folders before they are removed

    printRatios(reporter, places);
    const Place& scaling = places.front();
    std::vector<std::pair<std::string, long>> items;
    for (long n : kItemsPerArray) {
        const auto found = scaling.cases.find("items:" + std::to_string(n));
        if (found != scaling.cases.end()) items.push_back({found->first, found->second.items});
    }
    printScaling(reporter, scaling, "Scaling in the items of a \"Paper\" user file (all its arrays)", "items", items);
    std::vector<std::pair<std::string, long>> ranks;
    for (long r : kRanks) {
        const auto found = scaling.cases.find("ranks:" + std::to_string(r));
        if (found != scaling.cases.end()) ranks.push_back({found->first, found->second.ranks});
    }
    printScaling(reporter, scaling,
                 "Scaling in the ranks of the settings (a criterion per rank in all 7 detectors,\n"
                 "one item per rank in every array of the user file)",
                 "ranks", ranks);
    benchmark::Shutdown();
    // A benchmark that could not run fails the program, so that CI sees it.
    if (reporter.failed() > 0) {
        std::fprintf(stderr, "%d benchmark runs failed\n", reporter.failed());
        return 1;
    }
    return 0;
}
