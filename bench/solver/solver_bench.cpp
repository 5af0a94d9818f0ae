// The solvability check on every level of the shipped sets in the run
// directory: one benchmark per level, with the positions searched a second,
// the moves of the solution found (0 when none was found within the bound)
// and whether the search ran into its bound.
//
//     bench-solver [--positions N] [benchmark options]
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "model/board.h"
#include "model/catalogue.h"
#include "platform/platform.h"
#include "solve_level.h"
#include "storage/levelset.h"

namespace fs = std::filesystem;

namespace {

uint64_t positionBound = 300000;

void searchLevel(benchmark::State& state, const std::string& setFile, uint16_t level) {
    SolverLimits limits;
    limits.maxPositions = positionBound;
    limits.maxSeconds = 30;
    limits.clock = wallSeconds;
    SolverResult result;
    uint64_t positions = 0;
    for (auto _ : state) {
        std::string error;
        if (!solveLevelFile(setFile, level, limits, result, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        positions += result.positions;
    }
    state.counters["positions/s"] = benchmark::Counter(static_cast<double>(positions), benchmark::Counter::kIsRate);
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(result.framesRun) * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["moves"] = result.outcome == SolverOutcome::found ? static_cast<double>(result.moveCount) : 0;
    state.counters["bound"] = result.outcome == SolverOutcome::stopped ? 1 : 0;
    state.SetLabel(result.outcome == SolverOutcome::found ? solutionText(result.moves, result.lastMoveFrames)
                                                          : "none within " + std::to_string(result.movesSearched));
}

uint16_t levelsIn(const std::string& setFile) {
    // The header's level count, read without the level folder.
    std::vector<uint8_t> bytes;
    if (!platform::readWholeFile(setFile, bytes) || bytes.size() < 4) return 0;
    return static_cast<uint16_t>(bytes[2] | bytes[3] << 8);
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--positions") == 0) {
            positionBound = std::strtoull(argv[i + 1], nullptr, 10);
            for (int j = i; j + 2 <= argc; ++j) argv[j] = argv[j + 2];
            argc -= 2;
            break;
        }
    platform::start(platform::Backend::headless);
    clearCatalogue();
    fillCatalogue();
    clearBoardState();
    std::vector<fs::path> sets;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(fs::path(QUARZ_RUN_DIR) / "level", error))
        if (entry.path().extension() == ".lev") sets.push_back(entry.path());
    std::sort(sets.begin(), sets.end());
    for (const fs::path& set : sets)
        for (uint16_t n = 1; n <= levelsIn(set.string()); ++n)
            benchmark::RegisterBenchmark((set.stem().string() + "/" + std::to_string(n)).c_str(), searchLevel,
                                         set.string(), n)
                ->Iterations(1)
                ->Unit(benchmark::kSecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    platform::shutdown();
    return 0;
}
