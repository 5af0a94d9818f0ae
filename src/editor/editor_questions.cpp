/*
 * Questions, timed messages and the description of the cell under the mouse share one strip of the
 * top text row. The cell text is written only when it differs from the text last put there or the
 * strip is marked stale. A message holds the strip until its time runs out or refreshMessagePlace
 * ends it; the next showMouseCell then puts the cell text back.
 */
#include "editor/editor_questions.h"

#include "editor/edit_history.h"
#include "editor/editor_screen.h"
#include "editor/prompt_input.h"
#include "model/board.h"
#include "model/catalogue.h"
#include "platform/platform.h"

namespace {

constexpr int messageRow = 1;
constexpr int messageColumn = 17;
constexpr size_t messageWidth = 48;   // up to column 64, left of the status line
constexpr double messageSeconds = 4.0;

std::string shownText;
bool placeIsStale = true;
double messageUntil = 0.0;

void writeMessagePlace(const std::string& text) {
    const uint32_t colour = platform::currentColour();
    platform::setColour(editorTextColour);
    platform::locateText(messageRow, messageColumn);
    // Cut or padded to exactly 48 characters, so the strip is overwritten whole: a text of 20 gets
    // 28 blanks.
    const std::string fitted = text.substr(0, messageWidth);
    platform::printText(fitted + std::string(messageWidth - fitted.size(), ' '));
    platform::setColour(colour);
    shownText = fitted;
    placeIsStale = false;
}

std::string kindName(uint16_t value) {
    const std::string& name = elementKinds[kindOf(value)].name;
    return name.empty() ? "Art " + std::to_string(kindOf(value)) : name;
}

std::string mouseCellText(int cx, int cy) {
    if (cx < 1 || cx > lastPlayColumn) return "";
    // Rows are counted from the playfield's top, so board row 5 is shown as 1.
    if (cy >= firstPlayRow && cy <= lastPlayRow)
        return "Feld " + std::to_string(cx) + "," + std::to_string(cy - firstPlayRow + 1) + ": " +
               kindName(board[cx][cy]);
    // A palette cell holding 0 gives no text, except the eraser at (1, 1).
    if (cy >= 1 && cy <= 2 && (board[cx][cy] != 0 || (cx == 1 && cy == 1))) return "Palette: " + kindName(board[cx][cy]);
    return "";
}

}  // namespace

Answer askYesNo(const std::string& question) {
    const std::string answer = promptInput(messageRow, messageColumn, question + " ", "?", "");
    // The prompt wrote over the strip, so shownText no longer tells what is on the screen.
    refreshMessagePlace();
    if (isWindowCloseKey(answer)) return Answer::windowClosed;
    return answer == "j" || answer == "J" || answer == "y" || answer == "Y" ? Answer::yes : Answer::no;
}

bool mayDiscardChanges(bool& closed) {
    closed = false;
    if (!levelChangedSinceSaved()) return true;
    const Answer answer = askYesNo("Aenderungen verwerfen? (j/n)");
    // The close button also returns false; only this flag tells it from a plain no.
    closed = answer == Answer::windowClosed;
    return answer == Answer::yes;
}

void showEditorMessage(const std::string& text) {
    writeMessagePlace(text);
    messageUntil = platform::clockSeconds() + messageSeconds;
}

void showMouseCell(int cx, int cy) {
    // A value of 0.0 means that no message is showing.
    if (messageUntil > 0.0) {
        if (platform::clockSeconds() < messageUntil) return;
        messageUntil = 0.0;
        placeIsStale = true;
    }
    const std::string text = mouseCellText(cx, cy);
    if (placeIsStale || text != shownText) writeMessagePlace(text);
}

void refreshMessagePlace() {
    placeIsStale = true;
    messageUntil = 0.0;
}

const std::string& messagePlaceText() { return shownText; }
