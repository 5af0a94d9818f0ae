/*
 * Holds the German help texts as constant tables and hands them out by page number. A page is an
 * array of blocks, each a heading with its lines; helpPageText wraps the array with its length and
 * the prompt flag, and the page printer walks through it. The result only points into these
 * tables, which live as long as the program, so callers neither copy nor free anything. Several
 * texts describe the scene drawn under them, so text and scene have to be changed together.
 */
#include "frontend/help_texts.h"

// The game's instructions, one table per page. Lines are at most 79
// characters: the text grid has 80 columns and a print moves to the next row.
namespace {

// With two blocks the printer adds an empty line between them. From row 2 on, this page takes rows
// 2 to 8 and 10 to 16, and the prompt lands in row 18. A line more here moves everything after it
// down, but not the scene.
const HelpBlock page1[] = {
    {"ZIEL DES SPIELES",
     {"In jedem Level stehen eine oder mehrere Laserkanonen, die ohne Pause feuern.",
      "Ihre Strahlen sind toedlich: Wer mit seiner Spielfigur in einen Strahl geraet,",
      "verliert ein Leben. Ihre Aufgabe ist es, alle Kanonen zu zerstoeren, indem Sie",
      "die Strahlen mit Spiegeln und anderen Steinen so umlenken, dass jede Kanone",
      "von einem Strahl getroffen wird."}},
    {"DIE SCHWIERIGKEITEN",
     {"Das ist leichter gesagt als getan: Die Strahlen duerfen die Figur nie treffen,",
      "auf dem Spielfeld lauern Loecher, in die man hineinfallen kann, und die Zeit",
      "laeuft ab - je nach Schwierigkeitsgrad haben Sie mehr oder weniger davon.",
      "Ausserdem bewegen sich manche Spiegel ganz von selbst und lenken die Strahlen",
      "immer wieder in eine andere Richtung."}},
};

// The last sentence counts on the scene's order: the mirror that turns stands at (27, 15), above
// the one that can only be pushed at (27, 22). Swapping them there would make the text wrong.
const HelpBlock page2[] = {
    {"SPIEGLEIN, SPIEGLEIN ...",
     {"Spiegel lenken die Laserstrahlen um einen rechten Winkel ab. Jeder Spiegel kann",
      "entweder gedreht oder geschoben werden, aber nie beides. Um einen Spiegel zu",
      "schieben, laufen Sie gegen ihn; dahinter muss ein freies Feld sein.",
      "Drehbare Spiegel erkennen Sie an dem Punkt in ihrer Mitte, ihrer Drehachse:",
      "Laufen Sie gegen einen solchen Spiegel, dreht er sich um eine Vierteldrehung.",
      "Von den beiden Spiegeln unten laesst sich der obere drehen, der untere",
      "dagegen nur schieben."}},
};

// The clockwise turn told here can be watched on page 6, where the triangle's kind counts from 23
// up to 26 and then returns to 23.
const HelpBlock page3[] = {
    {"DREIECKSSPIEGEL UND ANDERE FEINHEITEN",
     {"Dreiecksspiegel teilen einen Strahl, der auf ihre Spitze trifft, in zwei",
      "Strahlen, die nach beiden Seiten weiterlaufen. Ein Strahl, der auf ihre flache",
      "Rueckseite trifft, wird verschluckt. Drehbare Dreiecke drehen sich immer im",
      "Uhrzeigersinn weiter.",
      "Halbdurchlaessige Spiegel lenken einen Teil des Strahls ab und lassen den",
      "anderen Teil hindurch. So kann ein einziger Strahl mehrere Kanonen auf einmal",
      "treffen - oder Ihre Figur von einer unerwarteten Seite."}},
};

// The scene for the second block sends two beams side by side straight into kinds 32 and 31, the
// two positions of the stone with a hole, so that both cases can be compared.
const HelpBlock page4[] = {
    {"HALS- UND STEINBRUCH",
     {"Steine stehen den Strahlen im Weg. Damit koennen sie Ihre Figur vor einem",
      "Strahl schuetzen, ihr aber auch den Weg versperren. Die braunen Steine lassen",
      "sich schieben, die grauen Steine sind fest und bewegen sich nicht von der",
      "Stelle."}},
    {"STEIN MIT LOCH",
     {"Steine mit einem Loch halten Strahlen nur in einer Richtung auf; in der",
      "anderen fliegt der Strahl durch das Loch hindurch. Die festen Steine mit Loch",
      "lassen sich drehen - so koennen Sie eine Kanone an- und wieder abschalten.",
      "Durchsichtige Steine halten nie einen Strahl auf, aber Ihre Figur kommt an",
      "ihnen nicht vorbei."}},
};

// The sentence on the enclosed mirror holds only while the scene keeps its closed ring of passages
// around (14, 23). The 13 lines fill rows 4 to 16, which puts the prompt in row 18, as on page 1.
const HelpBlock page5[] = {
    {"DER GANZE REST",
     {"Durchgaenge lassen Ihre Figur hindurch, aber keine Steine: In einen Durchgang",
      "kann nichts hineingeschoben werden. Der halbdurchlaessige Spiegel unten ist",
      "von Durchgaengen eingeschlossen und laesst sich deshalb nur nach links oder",
      "rechts schieben.",
      "Bruchsteine werden von einem Laserstrahl zerstoert und bringen Punkte.",
      "Loecher verschlucken alles, was auf sie geraet - nur die Strahlen nicht. Wer",
      "hineinfaellt, verliert ein Leben. Schieben Sie einen Stein in ein Loch, so",
      "fuellt er es aus und das Loch ist geschlossen; ein Spiegel dagegen versinkt",
      "darin auf Nimmerwiedersehen.",
      "Diamanten leuchten auf, sobald ein Strahl sie trifft, und bringen Ihnen",
      "zusaetzliche Punkte. Ein Strahl, der einen Diamanten trifft, endet dort.",
      "Die Punkte fuer einen Diamanten gibt es nur einmal, auch wenn ihn spaeter",
      "noch weitere Strahlen treffen."}},
};

// The four things named at the end are the cells that stepTurningDemo changes: the mirror at (16,
// 19), the triangle at (16, 22), the stone with a hole at (16, 17) and the hole at (6, 22). Their
// intervals of 12, 7, 19 and 15 ticks show the different speeds the text speaks of.
const HelpBlock page6[] = {
    {"UND ... ACTION!",
     {"Manche Spiegel und Steine bewegen sich von selbst, und das unterschiedlich",
      "schnell. Sie drehen sich in festen Abstaenden weiter und lenken die Strahlen",
      "dabei jedesmal in eine neue Richtung.",
      "Im Leveleditor stellen Sie die Drehgeschwindigkeit eines drehbaren Steins mit",
      "einem Klick der rechten Maustaste ein; mit \"+\" und \"-\" aendern Sie sie.",
      "Auch Loecher und freie Felder koennen diese Eigenschaft bekommen: Sie oeffnen",
      "und schliessen sich dann von selbst.",
      "Unten sehen Sie einen Spiegel, ein Dreieck und einen Stein mit Loch, die sich",
      "von selbst drehen, und ein Loch, das sich oeffnet und schliesst."}},
};

// The last sentence fits the scene's four impulse stones, one beside each corner of the path, with
// the moving stones drawn as sprites.
const HelpBlock page7[] = {
    {"SPIEGLEIN, SPIEGLEIN, DU MUSST WANDERN",
     {"Mit der QUARZ-Version 3.0 kam der Impulsstein hinzu. Er schiebt einen",
      "beweglichen Spiegel oder Stein, der neben ihm liegt, bis ans andere Ende des",
      "Spielfeldes, wenn nichts im Weg ist.",
      "Ein wandernder Stein wird von jedem anderen Stein und von Ihrer Figur",
      "aufgehalten. Kommt er an einem anderen Impulsstein vorbei, so uebernimmt dieser",
      "ihn und schickt ihn in seine eigene Richtung weiter.",
      "Jeder Impulsstein schiebt immer nur einen Stein auf einmal; die anderen muessen",
      "warten, bis er wieder frei ist.",
      "Unten sehen Sie vier Impulssteine, die sich einen Stein nach dem anderen",
      "zuspielen."}},
};

// Has no scene, so the text may use the whole screen. It names keys and scoring rules that are
// carried out elsewhere; a change to one of those has to be repeated here by hand.
const HelpBlock page8[] = {
    {"EINZEL- UND PARTNERSPIEL",
     {"Ihre Figur bewegen Sie mit den Pfeiltasten. Laufen Sie gegen einen Spiegel",
      "oder Stein, so schieben oder drehen Sie ihn. Im Partnerspiel steuert der",
      "zweite Spieler seine Figur mit den Zifferntasten 2, 4, 6 und 8. Beide Spieler",
      "arbeiten zusammen: Stirbt einer von ihnen, ist der Level fuer beide zu Ende.",
      "Je schneller Sie einen Level loesen, desto mehr Punkte bekommen Sie, denn jede",
      "uebrige Zeiteinheit zaehlt. Getroffene Diamanten bringen zusaetzliche Punkte.",
      "Im Modus \"schwer\" gibt es mehr Punkte als im Modus \"leicht\", aber weniger",
      "Zeit; \"frei\" laesst Ihnen unbegrenzt Zeit, bringt aber die wenigsten Punkte.",
      "Mit p halten Sie das Spiel an, mit r beginnen Sie den Level neu (das kostet",
      "ein Leben); die Ruecktaste nimmt den letzten Zug zurueck (nicht bei \"schwer\").",
      "Die Plustaste des Ziffernblocks springt zum naechsten, die Minustaste zum",
      "vorigen Level; die Punkte beginnen dann wieder bei null. Mit Escape beenden",
      "Sie das ganze Spiel und kehren ins Hauptmenue zurueck."}},
};

// The empty strings print as blank lines inside the one block. A second block would give a gap
// too, but would also need a heading of its own.
const HelpBlock page9[] = {
    {"ZU GUTER LETZT",
     {"Ihre Meinung zu diesem Spiel interessiert uns! Lob, Kritik und Fehlerberichte",
      "nehmen wir gerne ueber die Projektseite des Spiels entgegen.",
      "Haben Sie mit dem Leveleditor eigene Level gebaut? Schicken Sie sie uns: Die",
      "besten nehmen wir gerne in die Levelsammlung des Spiels auf. Den Editor",
      "starten Sie mit \"quarz -e NAME.lev\".",
      "",
      "Die Hintergrundmusik \"Glanz\" wurde fuer dieses Spiel komponiert und mit",
      "einem eigenen Werkzeug als Impulse-Tracker-Modul geschrieben; alle Klaenge",
      "sind synthetisch erzeugt.",
      "",
      "Und nun viel Spass beim Spielen!"}},
};

// The array is taken by reference so that the compiler finds its length: page1 gives n = 2, page2
// gives n = 1. A block added to a table is therefore counted without further change; a plain
// pointer parameter would lose the length.
template <size_t n>
HelpPageText pageOf(const HelpBlock (&blocks)[n], bool prompt) {
    // Only the address of the first block is stored, which is valid because the tables are not
    // local to a function.
    return HelpPageText{blocks, static_cast<int>(n), prompt};
}

}  // namespace

// A new page needs more than a case here: lastHelpPage, the "/9" in the page number and, if it has
// a scene, demonstrationOf in help_pages.cpp have to follow.
HelpPageText helpPageText(int page) {
    switch (page) {
        case 1: return pageOf(page1, true);
        case 2: return pageOf(page2, true);
        case 3: return pageOf(page3, true);
        case 4: return pageOf(page4, true);
        case 5: return pageOf(page5, true);
        case 6: return pageOf(page6, true);
        // The one page without the printed prompt; it still waits for a key like the others.
        case 7: return pageOf(page7, false);
        case 8: return pageOf(page8, true);
        case 9: return pageOf(page9, true);
        // An unknown number gives no blocks and no prompt, so a loop up to blockCount never
        // touches the null pointer.
        default: return HelpPageText{nullptr, 0, false};
    }
}
