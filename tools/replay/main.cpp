// quarz-replay: plays one level on the headless platform, frame-exact, and
// prints one JSON line per frame. See the usage text below.
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

#include "model/catalogue.h"
#include "model/board.h"
#include "platform/platform.h"
#include "replay.h"

namespace {

// Doubles as the reference for the script syntax and the JSON fields, so a change to
// parseInputScript(), keyNames or frameLine() has to be repeated here.
const char usage[] =
    "usage: quarz-replay SETFILE LEVEL DIFFICULTY INPUTS [--runmode 10] [--max-frames N] [--dump]\n"
    "                    [--no-screen]\n"
    "\n"
    "Plays level LEVEL of the level-set file SETFILE (LEVEL 0: a single-level file such\n"
    "as an export) with DIFFICULTY frei, leicht, mittel or schwer, three lives and no\n"
    "points, on the headless platform with its virtual clock. The start key is pressed\n"
    "by the tool. INPUTS holds lines \"FRAME KEY...\": from frame FRAME on (frame 1 is\n"
    "the first frame after the start key) exactly these keys are held until the next\n"
    "line; keys: up down left right esc kpplus minus; no key releases all; lines\n"
    "starting with # are comments.\n"
    "\n"
    "After each frame one JSON line: frame, endCode, livesLost, score, timeLeft,\n"
    "cannonCount, jobCount, player1 {x, y, step, dx, dy} and digest, the FNV-1a 64-bit\n"
    "hash of board (x 0..33 outer, y 0..25 inner, u16 LE), beamGrid (x 0..32, y 0..24,\n"
    "u16 LE) and jobs 0..jobCount (x, y, period, dx, dy, role one byte each, piece and\n"
    "phase u16 LE). --dump adds the tables. The run stops after the frame that ends\n"
    "it, or after --max-frames N frames; a last line {\"result\": ...} gives the end\n"
    "code, the lives lost and the score after the time bonus.\n"
    "--runmode 10 plays it as the editor's test game. --no-screen runs the rules\n"
    "alone, without the run loop and with nothing drawn: the same lines, faster.\n";

// Hands back 2 so that main() can report and leave in one statement. Messages go to stderr, which
// keeps the JSON lines on stdout parseable.
int fail(const std::string& message) {
    std::cerr << "quarz-replay: " << message << "\n";
    return 2;
}

// The whole text must be a number: "12x" stops strtol at the x and fails. Empty text would pass
// the end test as 0, hence the separate test for it. Overflow yields an extreme long that the
// range check turns down. `value` is overwritten even when the result is false.
bool readNumber(const char* text, long low, long high, long& value) {
    char* end = nullptr;
    value = std::strtol(text, &end, 10);
    return *text != '\0' && *end == '\0' && value >= low && value <= high;
}

// "frei" is stored with a blank on each side, the other three names as they are; `text` stays
// unchanged for an unknown name.
bool difficultyOf(const std::string& name, std::string& text) {
    if (name == "frei") text = " frei ";
    else if (name == "leicht" || name == "mittel" || name == "schwer") text = name;
    else return false;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && (std::strcmp(argv[1], "-h") == 0 || std::strcmp(argv[1], "--help") == 0)) {
        std::cout << usage;
        return 0;
    }
    // The program name and four positional arguments make five; options therefore start at index
    // 5.
    if (argc < 5) {
        std::cerr << usage;
        return 2;
    }
    ReplayOptions options;
    options.setFile = argv[1];
    long number = 0;
    if (!readNumber(argv[2], 0, 255, number)) return fail("LEVEL must be 0..255");
    options.level = static_cast<uint16_t>(number);
    if (!difficultyOf(argv[3], options.difficulty)) return fail("DIFFICULTY must be frei, leicht, mittel or schwer");
    std::ifstream inputs(argv[4]);
    if (!inputs) return fail(std::string("cannot read ") + argv[4]);
    std::string error;
    // The script is parsed to its end before the platform starts, so a bad line is reported
    // without a single frame being played.
    if (!parseInputScript(inputs, options.script, error)) return fail(std::string(argv[4]) + ": " + error);
    for (int i = 5; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--dump") {
            options.dump = true;
        } else if (option == "--no-screen") {
            options.screenless = true;
        } else if (option == "--runmode" && i + 1 < argc && readNumber(argv[i + 1], 0, 10, number) &&
                   (number == 0 || number == 10)) {
            // The range check alone would let 1 to 9 through, so the condition also asks for
            // exactly 0 or 10. A missing or refused value matches no branch and ends in the error
            // below.
            options.runMode = static_cast<uint16_t>(number);
            // Steps over the value, which the next round would otherwise reject as an unknown
            // option.
            ++i;
        } else if (option == "--max-frames" && i + 1 < argc && readNumber(argv[i + 1], 1, 100000000, number)) {
            options.maxFrames = static_cast<int>(number);
            ++i;
        } else {
            return fail("unknown or incomplete option " + option);
        }
    }

    platform::start(platform::Backend::headless);
    if (!platform::openScreen(32)) return fail("no headless screen");
    clearCatalogue();
    fillCatalogue();
    clearBoardState();
    // The outcome is kept rather than returned at once, so that shutdown() runs after a failed
    // replay too.
    const bool ran = runReplay(options, std::cout, error);
    platform::shutdown();
    if (!ran) return fail(error);
    return 0;
}
