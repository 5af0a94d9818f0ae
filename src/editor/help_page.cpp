// The key help page ("h").
#include "editor/editor_actions.h"
#include "editor/editor_screen.h"
#include "platform/platform.h"

namespace {

// Each entry becomes one printed line, in this order. The texts are not tied to handleKey, so a
// key changed there has to be changed here by hand.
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
    "",
    " Maus links: Palette waehlen, Felder malen",
    " Maus rechts: Cursor auf ein Feld setzen",
    " Maus Mitte (ziehen): Rechteck fuellen",
    " u, Strg+Z: letzte Aenderung zuruecknehmen",
    " U, Strg+Y: Aenderung wiederholen",
    " b: Strahlen ein-/ausblenden",
    " v: Loesbarkeit pruefen",
};

}  // namespace

void drawKeyHelpPage() {
    platform::clearScreen();
    platform::setColour(editorTextColour);
    // The loop takes its length from the array, so a new entry needs no change here.
    for (const char* line : helpLines) platform::printLine(line);
}

void showKeyHelp() {
    // The copy must be taken before the page is drawn, because drawing starts by clearing the
    // screen.
    platform::Image* copy = keepScreenCopy();
    drawKeyHelpPage();
    // The result is ignored, so the key that closes the page is not passed to handleKey from here.
    platform::waitKey();
    putScreenCopyBack(copy);
}
