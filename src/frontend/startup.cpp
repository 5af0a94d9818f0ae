/*
 * Takes the program from its argument line to the menu or the editor and down again. runProgram
 * opens the window first, then reads the request: version and help print and end, while the other
 * requests load the catalogue and pictures and look for level sets. The editor branches off before
 * the player file and the sound are loaded. Each way out passes through shutdownProgram.
 */
#include "frontend/startup.h"

#include <cstdint>
#include <cstdio>

#include "editor/editor.h"
#include "frontend/build_info.h"
#include "frontend/level_sets.h"
#include "frontend/player_file.h"
#include "frontend/settings_page.h"
#include "frontend/sound.h"
#include "frontend/sprites.h"
#include "model/board.h"
#include "model/catalogue.h"
#include "model/globals.h"
#include "platform/platform.h"

namespace {

const char* const monthNames[12] = {"Jan", "Feb", "Mar", "Apr", "Mai", "Jun", "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"};

std::string versionLine1;
// The first slot is filled by versionLines. The null at the end stops the printing loop; an empty
// string only gives a blank line.
const char* versionText[6] = {nullptr,
                              "Von den Quarz-Entwicklern; wer und was mitgewirkt hat, steht in der README.",
                              "",
                              "Die Tonausgabe nutzt SDL2_mixer von Sam Lantinga und den SDL-Entwicklern.",
                              "",
                              nullptr};

const char* const helpText[] = {"Rufen Sie das Programm ohne Parameter auf, um das Spiel zu starten.",
                                "Weitere Parameter:",
                                "-d, --debug   : Startet das Spiel im Debug-Modus.",
                                "-e, --editor  : Startet den Leveleditor.",
                                "-v, --version : Zeigt die aktuelle Versionsnummer an.",
                                "",
                                nullptr};

// Prints into the window's text layer and, since the window closes right
// after, to the terminal as well, so "quarz --version" is readable there.
void printToWindowAndTerminal(const char* const* lines) {
    for (int i = 0; lines[i]; ++i) {
        platform::printLine(lines[i]);
        if (platform::screenIsOpen()) std::printf("%s\n", lines[i]);
    }
    std::fflush(stdout);
}

// Called by fillCatalogue for a kind whose name is already entered, since the picture files are
// found by that name.
void printDebugLoadLine(int kind) {
    if (debugMode) platform::printLine("lade " + elementKinds[kind].name);
    loadKindPictures(kind);
}

}  // namespace

std::string joinArguments(int argc, char** argv) {
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) line += ' ';
        line += argv[i];
    }
    return line;
}

// The line must match as a whole for version, help and debug: "-d x" matches none of them and
// starts the normal game. Only the editor options are tested by their beginning, because a set
// name may follow.
StartRequest readArgumentLine(const std::string& line) {
    StartRequest r;
    if (line == "-v" || line == "--version") {
        r.action = StartAction::version;
    } else if (line == "-h" || line == "--help") {
        r.action = StartAction::help;
    } else if (line == "-d" || line == "--debug") {
        r.action = StartAction::debug;
    } else if (line.compare(0, 2, "-e") == 0) {
        r.action = StartAction::editor;
        // Skips the option and one blank: "-e abc" gives "abc", and "-e" alone gives an empty
        // name.
        r.setName = line.size() > 3 ? line.substr(3) : "";
    } else if (line.compare(0, 8, "--editor") == 0) {
        r.action = StartAction::editor;
        r.setName = line.size() > 9 ? line.substr(9) : "";
    }
    return r;
}

// Expects month, day and year at fixed places: "05/14/2020" gives "14. Mai 2020". A month outside
// 1 to 12 leaves the name empty, and a date too short for a part leaves that part empty.
std::string versionFirstLine(const std::string& buildDate, const std::string& buildTime) {
    // The month is the numeric value of the date's leading digits.
    int month = 0;
    for (size_t i = 0; i < buildDate.size() && i < 2 && buildDate[i] >= '0' && buildDate[i] <= '9'; ++i)
        month = month * 10 + (buildDate[i] - '0');
    const std::string monthName = (month >= 1 && month <= 12) ? monthNames[month - 1] : "";
    const std::string day = buildDate.size() >= 5 ? buildDate.substr(3, 2) : "";
    const std::string year = buildDate.size() >= 4 ? buildDate.substr(buildDate.size() - 4) : "";
    return "Quarz 3.02.081229, compiliert am " + day + ". " + monthName + " " + year + ", " + buildTime + " Uhr.";
}

const char* const* versionLines() {
    // Kept at file level because versionText holds a pointer into it, which must outlive this
    // call.
    versionLine1 = versionFirstLine(QUARZ_BUILD_DATE, QUARZ_BUILD_TIME);
    versionText[0] = versionLine1.c_str();
    return versionText;
}

const char* const* helpLines() { return helpText; }

void shutdownProgram() {
    // Also frees menuImage and sets it to null, so releasePictures does not meet the freed picture
    // again.
    shutdownSound();
    releasePictures();
    platform::closeScreen();
}

int runProgram(const std::string& argumentLine) {
    clearCatalogue();
    // Every picture path is built from these two, so they must be set before the catalogue is
    // filled.
    graphicsDir = "grafik/bmp/";
    bitmapExt = ".bmp";
    fillEditorPalette();

    platform::openScreen(32, "Quarz 3.02");
    platform::clearScreen();

    const StartRequest request = readArgumentLine(argumentLine);
    if (request.action == StartAction::version || request.action == StartAction::help) {
        printToWindowAndTerminal(request.action == StartAction::version ? versionLines() : helpLines());
        shutdownProgram();
        return 0;
    }
    // Set before fillCatalogue, so that printDebugLoadLine already lists the kinds as they load.
    if (request.action == StartAction::debug) debugMode = 255;

    fillCatalogue(printDebugLoadLine);
    loadRemainingPictures();
    inputOwner[arrowKeys] = 1;

    if (!listLevelSets()) {
        platform::printLine("FEHLER: Keine Quarzlevel gefunden!");
        // Waits for a key, because the shutdown closes the window and the message with it.
        platform::waitKey();
        shutdownProgram();
        return 0;
    }

    if (request.action == StartAction::editor) {
        difficulty = "schwer";
        debugMode = 255;
        std::string setName = request.setName;
        uint16_t levelNumber = 1;
        editLevelSet(setName, levelNumber);
        shutdownProgram();
        return 0;
    }

    loadPlayerFile();
    // Needs the settings just read by loadPlayerFile. The music level is only noted here, as no
    // song is loaded yet; startSound then puts it into force.
    applySettings();
    startSound();
    runMainMenu();
    shutdownProgram();
    return 0;
}
