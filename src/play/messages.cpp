/*
 * Builds the message texts and shows one at a time, centred in the message row. The shown text and
 * its start column are kept, because clearMessage needs both to blank exactly those columns and
 * repaint the board cells there.
 */
#include "play/messages.h"

#include <algorithm>

#include "play/drawing.h"
#include "model/board.h"
#include "platform/platform.h"

namespace {

constexpr uint32_t messageColour = 0xFFE060;   // warm yellow: not the white of the score and the clock
const std::string pressAKey = "Taste druecken";

std::string shown;
std::string last;
int shownColumn = 0;

int widthOfRow() { return messageLastColumn - messageFirstColumn + 1; }

// Board cells that lie under the text row: 20-pixel cells against 16-pixel
// text rows.
void redrawCellsUnder(int firstColumn, int lastColumn) {
    // Row 3 covers pixels 32 to 47, which touch cell rows 2 and 3, so both are redrawn.
    const int top = 16 * (messageRow - 1), bottom = top + 15;
    const int left = 8 * (firstColumn - 1), right = 8 * lastColumn - 1;
    for (int y = top / 20 + 1; y <= bottom / 20 + 1; ++y)
        for (int x = left / 20 + 1; x <= right / 20 + 1; ++x)
            if (board[x][y] != 0) drawCell(x, y, 255, 255);
}

}  // namespace

std::string setTitleOf(const std::string& fileName) {
    std::string name = fileName;
    size_t digits = 0;
    while (digits < name.size() && digits < 3 && name[digits] >= '0' && name[digits] <= '9') ++digits;
    // The number goes only if a hyphen follows at most three digits: "1234-x" stays whole.
    if (digits > 0 && digits < name.size() && name[digits] == '-') name.erase(0, digits + 1);
    // A name that is nothing but the ending is kept.
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".lev") == 0) name.resize(name.size() - 4);
    return name;
}

std::string levelStartText(const std::string& setFileName, uint16_t level, uint16_t levelsInSet) {
    const std::string text =
        "Level " + std::to_string(level) + " von " + std::to_string(levelsInSet) + " - " + pressAKey;
    std::string title = setTitleOf(setFileName);
    if (title.empty()) return text;
    // A long set name gives way, so that the level's number and the key to
    // press always show whole in the row.
    const size_t room = static_cast<size_t>(widthOfRow()) - text.size() - 2;
    // The row has 60 columns and ": " takes two. A 31-character text leaves 27, so a longer title
    // is cut to 24 plus the dots. Even two five-digit numbers leave 20, so the subtraction cannot
    // wrap.
    if (title.size() > room) title = title.substr(0, room - 3) + "...";
    return title + ": " + text;
}

std::string testGameStartText() { return "Testspiel - " + pressAKey; }

std::string pressAKeyText() { return pressAKey; }

std::string lifeLostText() { return "Leben verloren - " + pressAKey; }

std::string levelWonText(bool waitingForKey) {
    return waitingForKey ? "Level geschafft! - " + pressAKey : "Level geschafft!";
}

std::string gameOverText(uint16_t finalScore) {
    return "Spiel vorbei - Punkte: " + std::to_string(finalScore) + " - " + pressAKey;
}

std::string setFinishedText() { return "Alle Level geschafft! - " + pressAKey; }

std::string pauseText() { return "Pause - " + pressAKey; }

std::string undoneText() { return "Zug zurueckgenommen - " + pressAKey; }

void showMessage(const std::string& text) {
    clearMessage();
    shown = text.substr(0, static_cast<size_t>(widthOfRow()));
    last = shown;
    // An odd remainder rounds to the left: 31 characters leave 29 columns, so the text starts at
    // column 11 + 14 = 25.
    shownColumn = messageFirstColumn + (widthOfRow() - static_cast<int>(shown.size())) / 2;
    // The colour is put back afterwards because printScoreLine relies on the current one.
    const uint32_t colour = platform::currentColour();
    platform::setColour(messageColour);
    platform::locateText(messageRow, shownColumn);
    platform::printText(shown);
    platform::setColour(colour);
}

void clearMessage() {
    if (shown.empty()) return;
    // This local hides the file's own `last`, which therefore still holds the text for
    // lastMessage.
    const int last = shownColumn + static_cast<int>(shown.size()) - 1;
    platform::locateText(messageRow, shownColumn);
    platform::printText(std::string(shown.size(), ' '));
    // Has to follow the blanks, which would otherwise overwrite the fresh tiles.
    redrawCellsUnder(shownColumn, last);
    shown.clear();
}

const std::string& shownMessage() { return shown; }
const std::string& lastMessage() { return last; }
