// The level commands of the editing loop: load, save, delete, move and
// reorganise levels of the open set, and export or import a single level.
// Each asks in the top text row; numbers and names out of range do nothing.
#include "editor/edit_history.h"
#include "editor/editor_actions.h"
#include "editor/editor_questions.h"
#include "editor/editor_screen.h"
#include "editor/level_check.h"
#include "editor/prompt_input.h"
#include "platform/platform.h"
#include "storage/levelset.h"

namespace {

const std::string levelNumberMask = "000";
const std::string exportNameMask = "dddddddd";
const std::string exportExtension = ".export";
constexpr int commandColumn = 66;
constexpr int fileCommandColumn = 64;

bool isLevelOfSet(int n) { return n >= 1 && n <= levelCount; }

bool isExportName(const std::string& answer) { return !answer.empty() && !isEscapeKey(answer); }

void blankFilePrompt() {
    platform::locateText(1, fileCommandColumn);
    platform::printText(std::string(15, ' '));
}

void showStatusAtCursor() { showStatus(cursorX, cursorY); }

// What a save that the designer may still call off asks first: each fault
// of the level is named in the status place, with the question whether to
// save all the same (see docs/decisions.md, "Saving checks the level first").
Answer saveDespiteFaults() {
    for (const std::string& fault : levelFaults()) {
        showStatusText(fault);
        const Answer answer = askYesNo("Trotzdem speichern? (j/n)");
        if (answer != Answer::yes) return answer;
    }
    return Answer::yes;
}

// Loading or importing over the board asks before unsaved changes are lost.
// A close request at the question leaves the editor, which asks again.
EditorStep askBeforeLoading(bool& mayLoad) {
    bool closed = false;
    mayLoad = mayDiscardChanges(closed);
    return closed ? EditorStep::leaveEditor : EditorStep::keepEditing;
}

}  // namespace

EditorStep loadLevelCommand() {
    const std::string answer = promptInput(1, commandColumn, "Laden  ", levelNumberMask, "");
    if (isWindowCloseKey(answer)) return EditorStep::leaveEditor;
    const int n = numberOf(answer);
    bool mayLoad = false;
    if (isLevelOfSet(n) && askBeforeLoading(mayLoad) == EditorStep::leaveEditor) return EditorStep::leaveEditor;
    if (mayLoad) {
        currentLevel = static_cast<uint16_t>(n);
        loadLevel(editorSetName, currentLevel);
        startNewHistory();
        redrawLevel();
    }
    showStatusAtCursor();
    showLevelTitle();
    return EditorStep::keepEditing;
}

EditorStep saveLevelCommand() {
    const Answer despite = saveDespiteFaults();
    if (despite == Answer::windowClosed) return EditorStep::leaveEditor;
    if (despite == Answer::no) {
        showStatusAtCursor();
        showLevelTitle();
        return EditorStep::keepEditing;
    }
    const std::string answer =
        promptInput(1, commandColumn, "Speichern ", levelNumberMask, std::to_string(currentLevel));
    if (isWindowCloseKey(answer)) return EditorStep::leaveEditor;
    const int n = numberOf(answer);
    bool failed = false;
    if (n >= 1 && n <= levelCount + 1) {
        // A level the set cannot take (a 255th one, a write-protected or
        // full disk) keeps the number the level had, and the user is told.
        failed = !storeLevel(editorSetName, static_cast<uint16_t>(n));
        if (!failed) {
            currentLevel = static_cast<uint16_t>(n);
            startNewHistory();
        }
    }
    showStatusAtCursor();
    if (failed) showStoreFailure();
    showLevelTitle();
    return EditorStep::keepEditing;
}

EditorStep deleteLevelCommand() {
    const std::string answer = promptInput(1, commandColumn, "Loeschen ", levelNumberMask, "");
    if (isWindowCloseKey(answer)) return EditorStep::leaveEditor;
    const int n = numberOf(answer);
    if (isLevelOfSet(n)) deleteLevel(editorSetName, static_cast<uint16_t>(n));
    showStatusAtCursor();
    showLevelTitle();
    return EditorStep::keepEditing;
}

EditorStep moveLevelCommand() {
    const std::string from = promptInput(1, commandColumn, "Schieben ", levelNumberMask, "");
    if (isWindowCloseKey(from)) return EditorStep::leaveEditor;
    if (isLevelOfSet(numberOf(from))) {
        const std::string to = promptInput(1, commandColumn, from + " nach ", levelNumberMask, "");
        if (isWindowCloseKey(to)) return EditorStep::leaveEditor;
        if (isLevelOfSet(numberOf(to)))
            moveLevel(editorSetName, static_cast<uint16_t>(numberOf(from)), static_cast<uint16_t>(numberOf(to)));
    }
    showStatusAtCursor();
    return EditorStep::keepEditing;
}

void reorganiseSetCommand() {
    if (!rewriteSet(editorSetName)) showStoreFailure();
}

EditorStep importLevelCommand() {
    const std::string name = promptInput(1, fileCommandColumn, "Import ", exportNameMask, "");
    if (isWindowCloseKey(name)) return EditorStep::leaveEditor;
    bool mayLoad = false;
    // A name without a file changes nothing, so there is nothing to ask.
    if (isExportName(name) && platform::fileExists("level/" + name + exportExtension) &&
        askBeforeLoading(mayLoad) == EditorStep::leaveEditor)
        return EditorStep::leaveEditor;
    if (isExportName(name)) {
        if (mayLoad) {
            loadLevel(name + exportExtension, 0);
            startNewHistory();
        }
        blankFilePrompt();
        redrawLevel();
    }
    showStatusAtCursor();
    showCountTitle();
    return EditorStep::keepEditing;
}

EditorStep exportLevelCommand() {
    const std::string name = promptInput(1, fileCommandColumn, "Export ", exportNameMask, "");
    if (isWindowCloseKey(name)) return EditorStep::leaveEditor;
    bool failed = false;
    if (isExportName(name)) {
        failed = !storeLevel(name + exportExtension, 0);
        blankFilePrompt();
    }
    showStatusAtCursor();
    if (failed) showStoreFailure();
    return EditorStep::keepEditing;
}
