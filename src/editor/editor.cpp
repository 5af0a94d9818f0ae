#include "editor/editor.h"

#include "editor/beam_view.h"
#include "editor/editor_actions.h"
#include "editor/editor_screen.h"
#include "editor/editor_state.h"
#include "editor/set_choice.h"
#include "model/globals.h"

std::string editorSetName;
uint16_t currentLevel = 1;
uint8_t cursorX = 1;
uint8_t cursorY = 1;

void editLevelSet(std::string& setName, uint16_t& levelNumber) {
    editorSetName = setName;
    currentLevel = levelNumber;
    showPlainTitle();
    hideBeamView();
    runMode = runEditor;
    // Escape in a set goes back to the set prompt with the set's name offered.
    while (chooseSet() == EditorStep::keepEditing) {
        openSet();
        if (runEditingLoop() == EditorStep::leaveEditor) break;
    }
    runMode = runGame;
    setName = editorSetName;
    levelNumber = currentLevel;
}
