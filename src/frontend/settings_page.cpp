// The settings page, drawn and steered like the main menu: the title frame,
// six entries with the two arrows at the chosen one, the held arrow keys
// repeating every 0.2 s, and the results of the chosen set where the menu
// shows its preview.
#include "frontend/settings_page.h"

#include <map>
#include <string>
#include <vector>

#include "frontend/level_sets.h"
#include "frontend/main_menu.h"
#include "frontend/menu_frame.h"
#include "frontend/player_file.h"
#include "frontend/progress.h"
#include "frontend/solutions.h"
#include "frontend/sound.h"
#include "frontend/sprites.h"
#include "play/drawing.h"
#include "model/catalogue.h"
#include "model/globals.h"
#include "platform/fmod.h"
#include "platform/platform.h"
#include "storage/levelset.h"

// Moved by moveCursor and set back to the first entry whenever runSettingsPage starts.
int settingsCursor = 0;
int settingsSet = 1;

namespace {

constexpr int entryCount = 6;
// In stepping order: nextScale walks this table and wraps at both ends, so scaleFit lies between
// 3x and 1x.
constexpr int scales[4] = {1, 2, 3, scaleFit};
// These strings are also the keys for levelsWon and bestGames, so the blanks around "frei" must
// stay. Where a word is shown, a leading blank is the sign to print plain "frei".
const char* const difficulties[4] = {" frei ", "leicht", "mittel", "schwer"};

uint8_t arrowFrame = 0;
double arrowTimer = 0;
int setLevels = 0;   // levels of the shown set
// The solutions of the shown set that fit its levels as they are now, and
// the one the entry shows.
std::vector<LevelKey> offered;
// Valid only while offered is not empty; each use checks that first. readShownSet puts it back to
// 0 whenever it refills the list.
size_t offeredIndex = 0;

// Entries stand on every second row: entry 0 on row 5, entry 5 on row 15. The even rows between
// them are the ones redrawPage fills with blocks.
int entryRow(int entry) { return 2 * entry + 5; }

// Sleeps before each look at the queue and stops at the first empty answer, so at least one
// millisecond passes even when no key is waiting.
void emptyKeyQueue() {
    do {
        platform::sleepMs(1);
    } while (!platform::takeKey().empty());
}

void drawArrows() { drawMenuArrows(entryRow(settingsCursor), arrowFrame); }

void eraseArrows() { eraseMenuArrows(entryRow(settingsCursor)); }

std::string scaleText(int scale) { return scale == scaleFit ? "angepasst" : std::to_string(scale) + "x"; }

std::string entryText(int entry) {
    const Settings& s = progress.settings;
    switch (entry) {
        case settingMusic: return "Musik: " + (s.musicVolume == 0 ? std::string("aus") : std::to_string(s.musicVolume));
        case settingEffects:
            return "Effekte: " + (s.effectsVolume == 0 ? std::string("aus") : std::to_string(s.effectsVolume));
        case settingScale: return "Fenster: " + scaleText(s.windowScale);
        case settingFullscreen: return std::string("Vollbild: ") + (s.fullscreen ? "ja" : "nein");
        case settingSet: return "Set " + setDisplayNames[settingsSet];
        // Reached for settingSolution. The empty list is caught first, because offeredIndex points
        // at nothing then.
        default: {
            if (offered.empty()) return "Loesung: keine";
            const LevelKey& key = offered[offeredIndex];
            const std::string word = key.difficulty[0] == ' ' ? "frei" : key.difficulty;
            return "Loesung: " + std::to_string(key.level) + " " + word;
        }
    }
}

// "2026-12-18" as the menu's German "18.12.2026".
std::string germanDate(const std::string& date) {
    // Text of any other length, an empty date included, is shown unchanged; the substr calls below
    // need all ten characters.
    if (date.size() != 10) return date;
    return date.substr(8, 2) + "." + date.substr(5, 2) + "." + date.substr(0, 4);
}

// Refills the state behind the set and solution entries: setLevels, offered and offeredIndex. Of
// the header only the level count is used. Checking the solutions loads levels into the board, so
// whatever the board held before is lost.
void readShownSet() {
    uint8_t flag = 0;
    std::string comment, author;
    uint16_t release = 0;
    readSetHeader(setFileNames[settingsSet], flag, comment, author, release);
    setLevels = levelCount;
    offered.clear();
    offeredIndex = 0;
    std::map<uint16_t, uint64_t> hashes;   // each level is read once for its four difficulties
    for (const auto& [key, solution] : progress.solutions) {
        // Solutions of other sets are passed over, and so are those for levels beyond the set's
        // present end, which could not be loaded for the hash.
        if (key.set != setFileNames[settingsSet] || key.level > setLevels) continue;
        auto known = hashes.find(key.level);
        if (known == hashes.end()) known = hashes.emplace(key.level, storedLevelHash(key.set, key.level)).first;
        // A solution is offered only if its level still has the data it was won on. If level 3 was
        // edited since, its solutions stay in the player's progress but do not appear here.
        if (known->second == solution.levelHash) offered.push_back(key);
    }
}

// Watches the chosen solution; the page is drawn anew afterwards.
void watchOffered() {
    if (offered.empty()) return;
    // A copy, not a reference: readShownSet clears offered, and the key is needed after that to
    // find the entry again.
    const LevelKey key = offered[offeredIndex];
    watchSolution(key);
    platform::ignoreHeldKeys();
    readShownSet();
    // readShownSet has reset the index to 0, so the watched solution is looked up again. Two keys
    // are equal when neither is less than the other; if none matches, the first solution stays
    // chosen.
    for (size_t i = 0; i < offered.size(); ++i)
        if (!(offered[i] < key) && !(key < offered[i])) offeredIndex = i;
}

// Per difficulty: the levels won out of the set's, and the best game with its day.
void drawSetResults() {
    const std::string& set = setFileNames[settingsSet];
    int y = 322;
    for (const char* d : difficulties) {
        const std::string word = d[0] == ' ' ? "frei" : d;
        std::string line = word + ": " + std::to_string(levelsWon(set, d)) + " von " + std::to_string(setLevels);
        platform::drawString8(242, y, line);
        auto best = progress.bestGames.find(GameKey{set, d});
        const std::string game = best == progress.bestGames.end()
                                     ? "  noch kein Spiel"
                                     : "  " + std::to_string(best->second.score) + " am " +
                                           germanDate(best->second.date);
        platform::drawString8(242, y + 11, game);
        y += 25;
    }
}

void redrawPage() {
    platform::setWindowTitle("Quarz 3.02 - Einstellungen");
    platform::setColour(0xFFFFFF);
    platform::lockScreen();
    platform::clearScreen();
    // XOR drawing mixes with what is already on the screen, so clearScreen has to come first.
    platform::drawImageXor(menuImage, 220, 59);
    for (int row = 6; row <= 14; row += 2)
        for (int x = 13; x <= 20; ++x) drawCell(x, row, kind::transparentBlock, 0);
    for (int entry = 0; entry < entryCount; ++entry) drawCentred(40 * entry + 82, entryText(entry));
    drawSetResults();
    platform::unlockScreen();
    // The arrows start again from frame 0 with a fresh timer, matching the ones drawn just below.
    arrowTimer = platform::clockSeconds();
    arrowFrame = 0;
    drawArrows();
    // Keys typed during the change or the drawing are dropped, so they do not act on the new page.
    emptyKeyQueue();
}

int clampVolume(int v) { return v < 0 ? 0 : (v > maxVolume ? maxVolume : v); }

void nextScale(int by) {
    int i = 0;
    while (i < 4 && scales[i] != progress.settings.windowScale) ++i;
    // A stored scale that is not in the table leaves i at 4 and counts as the first one. Adding 4
    // keeps the step to the left from going negative: from 1x, (0 - 1 + 4) % 4 = 3, which is
    // scaleFit.
    progress.settings.windowScale = scales[((i == 4 ? 0 : i) + by + 4) % 4];
    platform::setWindowScale(progress.settings.windowScale);
}

// Left and right change the entry (Enter too on the window, full screen and
// set entries); on "Loesung" they choose among the set's solutions.
bool changeEntry(int by) {
    Settings& s = progress.settings;
    switch (settingsCursor) {
        case settingMusic:
            s.musicVolume = clampVolume(s.musicVolume + by);
            setMusicVolume(s.musicVolume);
            return true;
        case settingEffects:
            s.effectsVolume = clampVolume(s.effectsVolume + by);
            setEffectsVolume(s.effectsVolume);
            if (soundReady) FSOUND_PlaySound(FSOUND_FREE, turnSample);   // to hear the new volume
            return true;
        case settingScale: nextScale(by); return true;
        // With only two states the direction does not matter: left and right both switch over.
        case settingFullscreen:
            s.fullscreen = !s.fullscreen;
            platform::setFullscreen(s.fullscreen);
            return true;
        case settingSet:
            // Sets are numbered from 1 to setCount, and the choice wraps. With three sets, right
            // from 3 leads to 1 and left from 1 leads to 3.
            settingsSet = by > 0 ? (settingsSet >= setCount ? 1 : settingsSet + 1)
                                 : (settingsSet < 2 ? setCount : settingsSet - 1);
            readShownSet();
            return true;
        case settingSolution:
            // False tells pagePass that nothing changed, so it neither waits nor asks for a
            // redraw.
            if (offered.empty()) return false;
            // The index is unsigned, so a step back is made by adding size - 1. With three
            // solutions, left from 0 gives (0 + 2) % 3 = 2.
            offeredIndex = (offeredIndex + (by > 0 ? 1 : offered.size() - 1)) % offered.size();
            return true;
        default: return false;
    }
}

void moveCursor(int by) {
    // The arrows must be erased before the cursor changes, because their row is worked out from
    // settingsCursor.
    eraseArrows();
    // Wraps at both ends: up from entry 0 gives (0 - 1 + 6) % 6 = 5.
    settingsCursor = (settingsCursor + by + entryCount) % entryCount;
    drawArrows();
    waitSeconds(0.2);
}

void animateArrows() {
    if (turnMenuArrows(arrowFrame, arrowTimer)) drawArrows();
}

// Only back and closed end the page's loop; redrawn asks the loop to call redrawPage, as the entry
// texts or the whole screen are out of date.
enum class Pass { again, redrawn, back, closed };

Pass pagePass() {
    using namespace platform;
    animateArrows();
    if (menuKeysHeld(scan::w, scan::key8, scan::up)) moveCursor(-1);
    if (menuKeysHeld(scan::s, scan::key2, scan::down)) moveCursor(1);
    // changeEntry runs only while the key is held. When it returns false, the pass goes on to the
    // other keys.
    if (menuKeysHeld(scan::d, scan::key6, scan::right) && changeEntry(1)) {
        waitSeconds(0.2);
        return Pass::redrawn;
    }
    if (menuKeysHeld(scan::a, scan::key4, scan::left) && changeEntry(-1)) {
        waitSeconds(0.2);
        return Pass::redrawn;
    }
    if (menuKeyHeld(scan::enter) || menuKeyHeld(scan::space)) {
        if (settingsCursor == settingSolution && !offered.empty()) {
            watchOffered();
            return Pass::redrawn;
        }
        // Enter on a volume does nothing: it has no next value to wrap to, since clampVolume stops
        // at the ends.
        const bool steps = settingsCursor == settingScale || settingsCursor == settingFullscreen ||
                           settingsCursor == settingSet;
        if (steps && changeEntry(1)) {
            waitSeconds(0.2);
            return Pass::redrawn;
        }
    }
    const std::string key = takeFreshKey();
    if (key == "\x1b") return Pass::back;
    if (key == windowCloseKey) return Pass::closed;
    return Pass::again;
}

}  // namespace

void applySettings() {
    const Settings& s = progress.settings;
    setMusicVolume(s.musicVolume);
    // Compared on the library's scale, not as a level: level 10 becomes 255. The call is left out
    // when that volume is already set.
    if (volumeOnScale(s.effectsVolume, 255) != FSOUND_GetSFXMasterVolume()) setEffectsVolume(s.effectsVolume);
    platform::setWindowScale(s.windowScale);
    platform::setFullscreen(s.fullscreen);
}

bool runSettingsPage() {
    settingsCursor = 0;
    // Opens on the menu's current set, or on set 1 when that number is out of range, so that
    // setFileNames is not read with a bad index.
    settingsSet = currentSet >= 1 && currentSet <= setCount ? currentSet : 1;
    readShownSet();
    platform::ignoreHeldKeys();   // the Enter that opened the page
    redrawPage();
    Pass p = Pass::again;
    while (p != Pass::back && p != Pass::closed) {
        p = pagePass();
        if (p == Pass::redrawn) redrawPage();
        platform::sleepMs(1);
    }
    // Runs for Escape and for the close button alike, so changes are kept either way.
    savePlayerFile();
    return p == Pass::back;
}
