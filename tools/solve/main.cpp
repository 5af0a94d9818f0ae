// quarz-solve: searches one level for its shortest solution and prints it in
// the level sources' notation. See the usage text below.
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "model/board.h"
#include "model/catalogue.h"
#include "platform/platform.h"
#include "solve_level.h"

namespace {

// Printed on standard output for -h or --help, and on standard error with status 2 when SETFILE or
// LEVEL is missing. Of the defaults quoted here main sets only the 60 seconds; the other limits
// stay as SolverLimits initialises them, so this text must be kept in step with both.
const char usage[] =
    "usage: quarz-solve SETFILE LEVEL [--max-moves N] [--max-positions N] [--max-seconds S]\n"
    "\n"
    "Searches level LEVEL of the level-set file SETFILE (LEVEL 0: a single-level file\n"
    "such as an export) over whole game states, fewest moves first, with the game's own\n"
    "rules on \"schwer\" and no screen, for a shortest solution. A move is a press of U, D, L\n"
    "or R (a walk, a push or a turn), the eleven frames of a walk; while something moves\n"
    "by itself the search also waits, eleven frames at a time, and a wait is no move.\n"
    "Prints the solution as a level source writes it (\"solution L5 U W22\"), or \"none\"\n"
    "when no solution has at most N moves (default 100), or \"stopped\" when the search\n"
    "kept more positions (default 400000), remembered more than 23 million or took\n"
    "longer (default 60 s) first; then the moves without the waits, the positions kept\n"
    "and remembered, the frames run and the positions a second.\n"
    "Exit status 0 found, 1 none or stopped, 2 a fault.\n";

// Returns the fault status itself, so that main can report and leave in one statement.
int fail(const std::string& message) {
    std::cerr << "quarz-solve: " << message << "\n";
    return 2;
}

// The whole text must be one number: "12x" leaves `end` at the x and is refused, and the test of
// the first character refuses an empty argument. A NaN fails both comparisons. `value` is
// overwritten even when the result is false.
bool readNumber(const char* text, double low, double high, double& value) {
    char* end = nullptr;
    value = std::strtod(text, &end);
    return *text != '\0' && *end == '\0' && value >= low && value <= high;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && (std::strcmp(argv[1], "-h") == 0 || std::strcmp(argv[1], "--help") == 0)) {
        std::cout << usage;
        return 0;
    }
    if (argc < 3) {
        std::cerr << usage;
        return 2;
    }
    double number = 0;
    // The range is tested first, so the cast to int cannot overflow; the comparison then refuses
    // fractions, as 12.5 differs from 12.
    if (!readNumber(argv[2], 0, 255, number) || number != static_cast<int>(number)) return fail("LEVEL must be 0..255");
    const uint16_t level = static_cast<uint16_t>(number);
    SolverLimits limits;
    limits.maxSeconds = 60;
    limits.clock = wallSeconds;
    for (int i = 3; i < argc; ++i) {
        const std::string option = argv[i];
        const bool hasValue = i + 1 < argc;
        // Fractions are cut off here rather than refused: 2.9 gives a limit of 2.
        if (option == "--max-moves" && hasValue && readNumber(argv[i + 1], 1, 10000, number)) {
            limits.maxMoves = static_cast<int>(number);
        } else if (option == "--max-positions" && hasValue && readNumber(argv[i + 1], 1, 1e9, number)) {
            limits.maxPositions = static_cast<uint64_t>(number);
        } else if (option == "--max-seconds" && hasValue && readNumber(argv[i + 1], 0, 1e6, number)) {
            limits.maxSeconds = number;
        } else {
            // A known option also ends here when its value is missing, malformed or out of range,
            // such as --max-moves 0.
            return fail("unknown or incomplete option " + option);
        }
        // Steps over the value just used; the loop's own increment then passes the option.
        ++i;
    }

    platform::start(platform::Backend::headless);
    clearCatalogue();
    fillCatalogue();
    clearBoardState();
    SolverResult result;
    std::string error;
    const double started = wallSeconds();
    const bool ran = solveLevelFile(argv[1], level, limits, result, error);
    // Covers the copying and setting up as well as the search, so the printed rate is a little
    // below the search's own.
    const double seconds = wallSeconds() - started;
    // Comes before the test of `ran`, so that a failed run shuts the platform down too.
    platform::shutdown();
    if (!ran) return fail(error);

    if (result.outcome == SolverOutcome::found)
        std::cout << "solution " << solutionText(result.moves, result.lastMoveFrames) << "\n"
                  << "moves " << result.moveCount << "\n";
    else
        std::cout << (result.outcome == SolverOutcome::none ? "none" : "stopped") << "\n"
                  << "moves searched " << result.movesSearched << "\n";
    // A measured time of zero is replaced by 1 to avoid dividing by it: 1200 positions in 0 s
    // print as 1200 a second.
    std::cout << "positions " << result.positions << "\nremembered " << result.remembered << "\nframes " << result.framesRun << "\nseconds " << seconds
              << "\npositions per second " << static_cast<uint64_t>(result.positions / (seconds > 0 ? seconds : 1))
              << "\n";
    return result.outcome == SolverOutcome::found ? 0 : 1;
}
