/*
 * Runs the start menu as a loop of short passes. Each pass turns the arrows, looks at the held
 * keys and reports whether to go on, redraw or leave. runMainMenu acts on that report, so the key
 * handlers change only the state, the board and the arrows and leave the full redraw to it. The
 * cursor, start level and set live outside the functions, and the board doubles as the store for
 * the small level preview. A game moves the start level along, so the menu returns at the level
 * where play stopped.
 */
#include <string>

#include "frontend/game_records.h"
#include "frontend/help_pages.h"
#include "frontend/level_sets.h"
#include "frontend/main_menu.h"
#include "frontend/menu_frame.h"
#include "frontend/settings_page.h"
#include "frontend/solutions.h"
#include "frontend/sound.h"
#include "frontend/sprites.h"
#include "frontend/startup.h"
#include "play/drawing.h"
#include "model/board.h"
#include "model/catalogue.h"
#include "model/globals.h"
#include "platform/platform.h"
#include "play/run_loop.h"
#include "storage/levelset.h"

uint8_t cursorRow = 0;
int startLevel = 1;
uint8_t currentSet = 1;

namespace {

constexpr int menuEntries = 6;

uint8_t arrowFrame = 0;
double arrowTimer = 0;

// Each text has six characters, " frei " by its blanks, so the "Modus: " line stays 13 characters
// long and can be drawn at a fixed x.
const char* const difficultyCycle[4] = {" frei ", "leicht", "mittel", "schwer"};

const std::string& currentSetFile() { return setFileNames[currentSet]; }

// Entries sit on every second board row: entry 0 on row 5, entry 5 on row 15. This matches the
// text lines in redrawMenu, which are 40 pixels apart.
int entryRow(int entry) { return 2 * entry + 5; }

// The four values read here are dropped; the call matters for what it leaves in shared state.
void readCurrentSetHeader() {
    uint8_t flag = 0;
    std::string comment, author;
    uint16_t release = 0;
    readSetHeader(currentSetFile(), flag, comment, author, release);
}

// A set without levels offers no level to choose: the menu keeps level 1
// shown (an empty board) and never starts a game in it.
bool setHasLevels() { return levelCount >= 1; }

void loadPreview() {
    if (setHasLevels()) loadLevel(currentSetFile(), static_cast<uint16_t>(startLevel));
}

// Adding 4 before the modulo keeps the index from going negative: from " frei " (0) a step of -1
// gives (0 - 1 + 4) % 4 = 3, "schwer". A text not in the table counts as "leicht" before the step.
void stepDifficulty(int by) {
    int i = 0;
    while (i < 4 && difficulty != difficultyCycle[i]) ++i;
    if (i == 4) i = 1;
    difficulty = difficultyCycle[(i + by + 4) % 4];
}

void drawArrows() { drawMenuArrows(entryRow(cursorRow), arrowFrame); }

void eraseArrows() { eraseMenuArrows(entryRow(cursorRow)); }

// Throws away keys typed while the screen was being drawn, so that they don't act on the fresh
// menu. It sleeps before each look and stops at the first empty answer.
void emptyKeyQueue() {
    do {
        platform::sleepMs(1);
    } while (!platform::takeKey().empty());
}

void redrawMenu() {
    platform::setWindowTitle("Quarz 3.02 - Startmenue");
    platform::setColour(0xFFFFFF);
    platform::lockScreen();
    platform::clearScreen();
    platform::drawImageXor(menuImage, 220, 59);
    platform::drawString8(268, 202, "Einstellungen");
    platform::drawString8(264, 242, "Spielanleitung");
    platform::drawString8(268, 282, "Spiel beenden");
    // These rows lie between the entries' rows 5 to 15, and the columns between the two arrows at
    // 12 and 21.
    for (int row = 6; row <= 14; row += 2)
        for (int x = 13; x <= 20; ++x) drawCell(x, row, kind::transparentBlock, 0);
    // The preview draws the board with 5 pixels per cell. The mask keeps the low six bits of a
    // cell as the index into elementKinds.
    for (int x = 1; x <= lastPlayColumn; ++x)
        for (int y = firstPlayRow; y <= lastPlayRow; ++y)
            platform::drawImageXor(elementKinds[board[x][y] & 63].smallImage, 235 + 5 * x, 295 + 5 * y);
    drawCentred(82, "Start Level " + std::to_string(startLevel));
    drawCentred(122, "Set " + setDisplayNames[currentSet]);
    platform::drawString8(268, 162, "Modus: " + difficulty);
    platform::unlockScreen();
    arrowTimer = platform::clockSeconds();
    arrowFrame = 0;
    drawArrows();
    emptyKeyQueue();
}

// Sets are numbered from 1. Comparing before adding keeps the 8-bit index from wrapping to 0 when
// there are 255 sets.
void nextSet() {
    currentSet = currentSet >= setCount ? 1 : currentSet + 1;
}

void previousSet() {
    currentSet = currentSet < 2 ? setCount : currentSet - 1;
}

// After a set change: level 1 of the new set as the preview, then its header.
void enterChosenSet() {
    startLevel = 1;
    // The header has to be read before the preview is loaded, because loadPreview tests
    // levelCount.
    readCurrentSetHeader();
    loadPreview();
}

// Plays level after level until the lives run out, an end code above 10 breaks off, or the last
// level is passed. An end that is neither a win nor a skip repeats the same level with one score
// running on.
void playGame() {
    lives = 3;
    score = 0;
    if (soundReady) startMusic();
    do {
        // Cutting four characters removes ".lev" from the file name.
        platform::setWindowTitle("Quarz 3.02 - " + currentSetFile().substr(0, currentSetFile().size() - 4) +
                                 ", Level " + std::to_string(startLevel));
        noteLevelStart(currentSetFile(), static_cast<uint16_t>(startLevel));
        const RunResult result = playLevel(currentSetFile(), static_cast<uint16_t>(startLevel));
        noteLevelEnd(result);
        lives = static_cast<int8_t>(lives - result.livesLost);
        if (lives < 1 || result.endCode > 10) break;
        if (result.endCode == endWon || result.endCode == endSkipForward) ++startLevel;
        // Skipping back from level 1 replays level 1: there is no level 0 in a set.
        if (result.endCode == endSkipBack && startLevel > 1) --startLevel;
        if (result.endCode == endSkipForward || result.endCode == endSkipBack) score = 0;
    } while (startLevel <= levelCount);
    // Winning or skipping the last level leaves startLevel one too high, for example 21 of 20, so
    // it is pulled back to a level the menu can show.
    if (startLevel > levelCount) startLevel = levelCount;
    if (soundReady) stopMusic();
    recordGameEnd();
}

// Returns false for entries that have no value to change, so that menuPass neither waits nor
// redraws for them.
bool changeEntry(int by) {
    switch (cursorRow) {
        case entryStartLevel:
            if (!setHasLevels()) break;
            if (by > 0) startLevel = startLevel >= levelCount ? 1 : startLevel + 1;
            else startLevel = startLevel < 2 ? levelCount : startLevel - 1;
            loadPreview();
            break;
        case entrySet:
            if (by > 0) nextSet();
            else previousSet();
            enterChosenSet();
            break;
        case entryDifficulty: stepDifficulty(by); break;
        default: return false;
    }
    return true;
}

void moveCursor(int by) {
    // The arrows' place follows from cursorRow, so the old pair must be erased before the cursor
    // moves.
    eraseArrows();
    if (by < 0) cursorRow = cursorRow < 1 ? menuEntries - 1 : cursorRow - 1;
    else cursorRow = cursorRow > menuEntries - 2 ? 0 : cursorRow + 1;
    drawArrows();
    // The pause sets the repeat rate while a key stays held.
    waitSeconds(0.2);
}

void animateArrows() {
    if (turnMenuArrows(arrowFrame, arrowTimer)) drawArrows();
}

// What a pass asks of runMainMenu: carry on, draw the whole menu anew, or end it.
enum class Pass { again, redrawn, leave };

Pass confirm() {
    switch (cursorRow) {
        case entryStartLevel:
            if (setHasLevels()) playGame();
            platform::ignoreHeldKeys();
            return Pass::redrawn;
        case entrySet:
            nextSet();
            enterChosenSet();
            return Pass::redrawn;
        case entryDifficulty:
            stepDifficulty(1);
            waitSeconds(0.2);
            return Pass::redrawn;
        case entryHelp:
            showHelp();
            platform::ignoreHeldKeys();
            loadPreview();   // the help pages used the board
            return Pass::redrawn;
        case entrySettings:
            if (!runSettingsPage()) return Pass::leave;
            platform::ignoreHeldKeys();
            readCurrentSetHeader();   // the page read other sets and used the board
            loadPreview();
            return Pass::redrawn;
        case entryQuit: return Pass::leave;
        default: return Pass::again;
    }
}

Pass menuPass() {
    using namespace platform;
    animateArrows();
    if (menuKeysHeld(scan::w, scan::key8, scan::up)) moveCursor(-1);
    if (menuKeysHeld(scan::s, scan::key2, scan::down)) moveCursor(1);
    // changeEntry runs only when the key is held. If it returns false, the pass goes on to the
    // remaining keys.
    if (menuKeysHeld(scan::d, scan::key6, scan::right) && changeEntry(1)) {
        waitSeconds(0.2);
        return Pass::redrawn;
    }
    if (menuKeysHeld(scan::a, scan::key4, scan::left) && changeEntry(-1)) {
        waitSeconds(0.2);
        return Pass::redrawn;
    }
    if (menuKeyHeld(scan::enter) || menuKeyHeld(scan::space)) {
        const Pass p = confirm();
        if (p != Pass::again) return p;
    }
    const std::string key = takeFreshKey();
    if (key == "\x1b" || key == windowCloseKey) return Pass::leave;
    return Pass::again;
}

}  // namespace

void runMainMenu() {
    // The defaults come before openWhereLastLeft, since setting them afterwards would overwrite
    // whatever it chose.
    cursorRow = 0;
    startLevel = 1;
    currentSet = 1;
    difficulty = "leicht";
    openWhereLastLeft();
    loadPreview();
    platform::ignoreHeldKeys();
    redrawMenu();
    for (;;) {
        const Pass p = menuPass();
        if (p == Pass::leave) {
            rememberWhereLeft();
            return;
        }
        if (p == Pass::redrawn) redrawMenu();
        // A short nap per pass keeps the menu from spinning a core at full
        // load; the arrows' 0.1 s animation and the 0.2 s repeat don't notice.
        platform::sleepMs(1);
    }
}
