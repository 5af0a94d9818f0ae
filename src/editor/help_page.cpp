// The key help page ("h").
#include "editor/editor_actions.h"
#include "editor/editor_screen.h"
#include "platform/platform.h"

namespace {

const char* const helpLines[] = {
    "",
    " Tastenbelegung:",
    "",
    " h: Hilfe aufrufen",
    " l: Level aus dem Set laden",
    " s: Level im Set speichern",
    " i: Level importieren (*.export)",
    " e: Level exportieren (*.export)",
    " k: Level aus dem Set loeschen",
    " m: Level im Set verschieben",
    "",
    " N: Spielfeld leeren",
    " o: Set-Einstellungen setzen",
    " t: Testspiel",
    " R: Set reorganisieren",
    "",
    " +/-: Zeit bzw. Feldoptionen aendern",
    " Pfeiltasten: Cursor bewegen",
    "",
    " esc: Levelset verlassen",
};

}  // namespace

void showKeyHelp() {
    platform::Image* copy = keepScreenCopy();
    platform::clearScreen();
    platform::setColour(editorTextColour);
    for (const char* line : helpLines) platform::printLine(line);
    platform::waitKey();
    putScreenCopyBack(copy);
}
