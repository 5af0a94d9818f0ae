// The test game ("t"): the level on the board is played as it stands, through
// a temporary single-level file, and the editor comes back unchanged.
#include <algorithm>

#include "editor/editor_actions.h"
#include "editor/editor_screen.h"
#include "model/board.h"
#include "model/globals.h"
#include "platform/platform.h"
#include "play/run_loop.h"
#include "storage/levelset.h"

namespace {

const std::string testFile = "temp";

struct EditedLevel {
    uint16_t cells[boardColumns][boardRows];
    int16_t time;
};

EditedLevel keepEditedLevel() {
    EditedLevel kept{};
    std::copy(&board[0][0], &board[0][0] + boardColumns * boardRows, &kept.cells[0][0]);
    kept.time = timeLeft;
    return kept;
}

void putEditedLevelBack(const EditedLevel& kept) {
    std::copy(&kept.cells[0][0], &kept.cells[0][0] + boardColumns * boardRows, &board[0][0]);
    timeLeft = kept.time;
}

// An Escape that ended the run may still be held; its repeats must not
// reach the editor, where Escape leaves the set.
void dropKeysOfTheRun() {
    while (platform::keyHeld(platform::scan::escape)) {
        platform::takeKey();
        platform::sleepMs(1);
    }
    while (!platform::takeKey().empty()) {
    }
}

}  // namespace

void testPlay() {
    // The level is kept in memory as well, so that nothing of it is lost
    // even when the temporary file cannot be written or read back.
    const EditedLevel kept = keepEditedLevel();
    if (!storeLevel(testFile, 0)) {
        platform::deleteFile("level/" + testFile);
        showStoreFailure();
        return;
    }
    runMode = runTestGame;
    score = 0;
    platform::Image* copy = keepScreenCopy();
    playLevel(testFile, 0);
    dropKeysOfTheRun();
    putScreenCopyBack(copy);
    putEditedLevelBack(kept);
    platform::deleteFile("level/" + testFile);
    fillPalette();
    runMode = runEditor;
    platform::setColour(editorTextColour);
}
