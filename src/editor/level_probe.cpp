#include "editor/level_probe.h"

#include <string>

#include "model/catalogue.h"
#include "model/globals.h"
#include "platform/platform.h"
#include "play/simulation.h"
#include "storage/levelset.h"

namespace {

// The rules load a level from a file; the editor's level goes through this
// one, which lives only while it is set up. Without ".lev" it is never
// listed as a set.
const std::string probeFile = "pruefstand";

constexpr uint8_t vertical = up | down;
constexpr uint8_t horizontal = left | right;

// What a screenless start changes beyond the level state.
struct EditorSettings {
    std::string difficulty;
    uint16_t runMode;
    uint8_t inputOwner[5];
};

EditorSettings keepSettings() {
    EditorSettings kept{difficulty, runMode, {}};
    for (int i = 0; i < 5; ++i) kept.inputOwner[i] = inputOwner[i];
    return kept;
}

void putSettingsBack(const EditorSettings& kept) {
    difficulty = kept.difficulty;
    runMode = kept.runMode;
    for (int i = 0; i < 5; ++i) inputOwner[i] = kept.inputOwner[i];
}

}  // namespace

bool withLevelStarted(const std::function<void()>& work) {
    const bool stored = storeLevel(probeFile, 0);
    if (!stored) {
        platform::deleteFile("level/" + probeFile);
        return false;
    }
    static LevelState editor;   // large; kept out of the stack
    editor = captureLevelState();
    const EditorSettings settings = keepSettings();
    // As a game: the clock runs, and player 1 walks with the arrow keys.
    runMode = runGame;
    for (uint8_t& owner : inputOwner) owner = 0;
    inputOwner[arrowKeys] = 1;
    startScreenlessLevel(probeFile, 0, "schwer");
    platform::deleteFile("level/" + probeFile);
    work();
    putSettingsBack(settings);
    restoreLevelState(editor);
    return true;
}

bool startBeams(StartBeams& beams) {
    return withLevelStarted([&] {
        beams = StartBeams{};
        for (int x = 0; x < beamColumns; ++x)
            for (int y = 0; y < beamRows; ++y) {
                const uint16_t bits = beamGrid[x][y];
                const uint8_t flags = elementKinds[kindOf(board[x][y])].tileFlags;
                if ((bits & vertical) && (flags & verticalBeamShown)) beams.shown[x][y] |= vertical;
                if ((bits & horizontal) && (flags & horizontalBeamShown)) beams.shown[x][y] |= horizontal;
            }
        beams.playerX = players[1].x;
        beams.playerY = players[1].y;
        beams.playerInBeam = beamsAt(players[1].x, players[1].y) != 0;
    });
}
