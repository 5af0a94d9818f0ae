/*
 * Tells new key presses from held keys by comparing each key's state with the one noted at the
 * previous query, and runs the pause.
 */
#include "play/play_keys.h"

#include "platform/platform.h"
#include "play/messages.h"

namespace {

struct PressedKey {
    int scanCode;
    bool wasHeld;
};

PressedKey pauseKey{platform::scan::p, false};
PressedKey restartKey{platform::scan::r, false};
PressedKey undoKey{platform::scan::backspace, false};

// Each call uses up the press, so a second query in the same frame returns false.
bool newlyPressed(PressedKey& key) {
    const bool held = platform::keyHeld(key.scanCode);
    const bool pressed = held && !key.wasHeld;
    key.wasHeld = held;
    return pressed;
}

}  // namespace

void resetPlayKeys() {
    for (PressedKey* key : {&pauseKey, &restartKey, &undoKey}) key->wasHeld = platform::keyHeld(key->scanCode);
}

bool pausePressed() { return newlyPressed(pauseKey); }
bool restartPressed() { return newlyPressed(restartKey); }
bool undoPressed() { return newlyPressed(undoKey); }

bool pauseUntilKeyPress(double& frameStart) {
    // The P itself may sit in the key queue as typed text.
    while (!platform::takeKey().empty()) {
    }
    showMessage(pauseText());
    // No query runs during the wait, so a P that ends the pause and stays held does not start
    // another.
    const bool closed = platform::waitFreshKey() == platform::windowCloseKey;
    clearMessage();
    frameStart = platform::clockSeconds();
    return closed;
}
