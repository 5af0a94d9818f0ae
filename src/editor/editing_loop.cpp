// The editing loop: each pass reads the mouse and one key and acts on them.
#include "editor/beam_view.h"
#include "editor/edit_history.h"
#include "editor/editor_actions.h"
#include "editor/editor_questions.h"
#include "editor/prompt_input.h"
#include "platform/platform.h"

namespace {

constexpr int leftButton = 1;

// Leaving the set or the editor asks first when the level has unsaved
// changes; the close button pressed at that question keeps the editor open
// (see docs/decisions.md, "Unsaved changes are not lost without a question").
bool mayLeave() {
    endEditStep();
    bool closed = false;
    return mayDiscardChanges(closed);
}

bool leavesEditor(EditorStep step) { return step == EditorStep::leaveEditor && mayLeave(); }

}  // namespace

int mouseCell(int pixel) { return pixel < 0 ? 0 : pixel / 20 + 1; }

EditorStep runEditingLoop() {
    int heldBefore = 0;
    refreshMessagePlace();
    for (;;) {
        int mx = -1, my = -1, buttons = 0;
        platform::mouseState(mx, my, buttons);
        const std::string key = platform::takeKey();
        if (!key.empty() || (buttons != 0 && heldBefore == 0)) refreshMessagePlace();
        heldBefore = buttons;
        // A drag of the left button is one step until it is let go; a key
        // ends it too, so that the key's own action is a step of its own.
        if (!key.empty()) endEditStep();
        if (isEscapeKey(key)) {
            if (mayLeave()) return EditorStep::leaveSet;
            continue;
        }
        if (isWindowCloseKey(key)) {
            if (mayLeave()) return EditorStep::leaveEditor;
            continue;
        }
        if (leavesEditor(handleMouse(mouseCell(mx), mouseCell(my), buttons))) return EditorStep::leaveEditor;
        if (buttons != leftButton) endEditStep();
        if (leavesEditor(handleKey(key))) return EditorStep::leaveEditor;
        keepBeamViewUpToDate();
        showMouseCell(mouseCell(mx), mouseCell(my));
        platform::sleepMs(1);
    }
}
