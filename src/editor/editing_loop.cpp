// The editing loop: each pass reads the mouse and one key and acts on them.
#include "editor/editor_actions.h"
#include "editor/prompt_input.h"
#include "platform/platform.h"

int mouseCell(int pixel) { return pixel < 0 ? 0 : pixel / 20 + 1; }

EditorStep runEditingLoop() {
    for (;;) {
        int mx = -1, my = -1, buttons = 0;
        platform::mouseState(mx, my, buttons);
        const std::string key = platform::takeKey();
        if (isEscapeKey(key)) return EditorStep::leaveSet;
        if (isWindowCloseKey(key)) return EditorStep::leaveEditor;
        if (handleMouse(mouseCell(mx), mouseCell(my), buttons) == EditorStep::leaveEditor) return EditorStep::leaveEditor;
        if (handleKey(key) == EditorStep::leaveEditor) return EditorStep::leaveEditor;
        platform::sleepMs(1);
    }
}
