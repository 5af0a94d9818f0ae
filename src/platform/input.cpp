// Keys, mouse and joysticks as the game polls them: from the window's events,
// or from the test's script when running headless.
#include <algorithm>
#include <cstdio>

#include "platform/internal.h"

namespace platform {

using detail::state;

const std::string windowCloseKey = "\xffk";

namespace {
// Without a window there are no key events; a key press is a character from
// the terminal (Enter gives "\r"). An ended input gives "" rather than
// waiting forever.
std::string keyFromTerminal() {
    int c = std::getchar();
    if (c == EOF) return "";
    if (c == '\n') return "\r";
    return std::string(1, static_cast<char>(c));
}
}  // namespace

// Applies the scripted presses and releases whose time has come.
static void applyTimedHolds() {
    auto& holds = state().input.timedHolds;
    const double now = clockSeconds();
    while (!holds.empty() && holds.front().at <= now + 1e-9) {
        state().input.held[holds.front().scanCode] = holds.front().held;
        holds.pop_front();
    }
}

bool keyHeld(int scanCode) {
    if (scanCode < 0 || scanCode > 127) return false;
    if (detail::headlessRun()) {
        applyTimedHolds();
        return state().input.held[scanCode];
    }
    detail::pumpEvents();
    return detail::windowKeyHeld(scanCode);
}

// Moves the scripted keys whose time has come into the queue.
static void deliverTimedKeys() {
    auto& timed = state().input.timedKeys;
    const double now = clockSeconds();
    while (!timed.empty() && timed.front().first <= now + 1e-9) {
        state().input.keys.push_back(timed.front().second);
        timed.pop_front();
    }
}

static detail::QueuedKey takeQueuedKey() {
    if (detail::headlessRun()) deliverTimedKeys();
    else detail::pumpEvents();
    auto& keys = state().input.keys;
    if (keys.empty()) return {};
    detail::QueuedKey key = keys.front();
    keys.pop_front();
    return key;
}

bool closeWaiting() {
    if (detail::headlessRun()) deliverTimedKeys();
    else detail::pumpEvents();
    for (const detail::QueuedKey& key : state().input.keys)
        if (key.text == windowCloseKey) return true;
    return false;
}

std::string takeKey() { return takeQueuedKey().text; }

std::string takeFreshKey() {
    for (;;) {
        detail::QueuedKey key = takeQueuedKey();
        if (!key.repeat) return key.text;
    }
}

// Waiting without a user: the clock runs on to the next scripted key.
static void advanceToNextScriptedKey() {
    auto& input = state().input;
    if (input.keys.empty() && !input.timedKeys.empty()) {
        const double ahead = input.timedKeys.front().first - clockSeconds();
        if (ahead > 0) headless::advanceClock(ahead);
    }
}

std::string waitKey() {
    ++state().input.keyWaits;
    if (detail::headlessRun()) {
        advanceToNextScriptedKey();
        return takeKey();
    }
    if (!screenIsOpen()) return keyFromTerminal();
    for (;;) {
        std::string key = takeKey();
        if (!key.empty()) return key;
        sleepMs(5);
    }
}

std::string waitFreshKey() {
    ++state().input.keyWaits;
    if (detail::headlessRun()) {
        for (;;) {
            advanceToNextScriptedKey();
            detail::QueuedKey key = takeQueuedKey();
            if (!key.repeat) return key.text;   // "" once the script has run out
        }
    }
    if (!screenIsOpen()) return keyFromTerminal();
    for (;;) {
        std::string key = takeFreshKey();
        if (!key.empty()) return key;
        sleepMs(5);
    }
}

void ignoreHeldKeys() {
    for (int code = 0; code < 128; ++code) state().input.stale[code] = keyHeld(code);
}

bool freshKeyHeld(int scanCode) {
    if (scanCode < 0 || scanCode > 127) return false;
    const bool held = keyHeld(scanCode);
    if (!held) state().input.stale[scanCode] = false;
    return held && !state().input.stale[scanCode];
}

// Applies the scripted mouse moves whose time has come; the latest wins.
static void applyTimedMouse() {
    auto& moves = state().input.timedMouse;
    const double now = clockSeconds();
    while (!moves.empty() && moves.front().at <= now + 1e-9) {
        headless::setMouse(moves.front().x, moves.front().y, moves.front().buttons);
        moves.pop_front();
    }
}

void mouseState(int& x, int& y, int& buttons) {
    if (detail::headlessRun()) {
        applyTimedMouse();
        x = state().input.mouseX;
        y = state().input.mouseY;
        buttons = state().input.mouseButtons;
        return;
    }
    detail::pumpEvents();
    detail::windowMouse(x, y, buttons);
}

void joystickState(int index, int& buttons, float axes[8]) {
    if (!detail::headlessRun() && (index == 0 || index == 1)) {
        detail::windowJoystick(index, buttons, axes);
        return;
    }
    buttons = -1;
    for (int i = 0; i < 8; ++i) axes[i] = -1000.0f;
}

namespace headless {

void setKeyHeld(int scanCode, bool held) {
    if (scanCode >= 0 && scanCode <= 127) state().input.held[scanCode] = held;
}

void releaseAllKeys() { std::fill(std::begin(state().input.held), std::end(state().input.held), false); }

void queueKey(const std::string& key) {
    if (!key.empty()) state().input.keys.push_back({key, false});
}

static void queueKeyAt(double at, const std::string& key, bool repeat) {
    auto& timed = state().input.timedKeys;
    auto place = timed.begin();
    while (place != timed.end() && place->first <= at) ++place;
    timed.insert(place, {at, {key, repeat}});
}

void queueKeyAfter(double seconds, const std::string& key) {
    if (!key.empty()) queueKeyAt(clockSeconds() + seconds, key, false);
}

// A keyboard types a held key once, then again after its repeat delay and at
// its repeat rate until the key is let go.
static void queueTypedHold(double from, double until, const std::string& typed) {
    const double now = clockSeconds();
    queueKeyAt(now + from, typed, false);
    for (double at = from + keyRepeatDelay; at < until; at += keyRepeatInterval) queueKeyAt(now + at, typed, true);
}

void holdKeyDuring(int scanCode, double from, double until, const std::string& typed) {
    if (scanCode < 0 || scanCode > 127 || until <= from) return;
    if (!typed.empty()) queueTypedHold(from, until, typed);
    auto& holds = state().input.timedHolds;
    const double now = clockSeconds();
    for (auto change : {detail::InputState::TimedHold{now + from, scanCode, true},
                        detail::InputState::TimedHold{now + until, scanCode, false}}) {
        auto place = holds.begin();
        while (place != holds.end() && place->at <= change.at) ++place;
        holds.insert(place, change);
    }
}

void clearKeyQueue() {
    state().input.keys.clear();
    state().input.timedKeys.clear();
}

void setMouse(int x, int y, int buttons) {
    bool outside = x < 0 || y < 0 || x >= screenWidth || y >= screenHeight;
    state().input.mouseX = outside ? -1 : x;
    state().input.mouseY = outside ? -1 : y;
    state().input.mouseButtons = outside ? 0 : buttons;
}

void setMouseAfter(double seconds, int x, int y, int buttons) {
    auto& moves = state().input.timedMouse;
    const double at = clockSeconds() + seconds;
    // Moves due at the same time keep the order they were given in.
    auto place = moves.begin();
    while (place != moves.end() && place->at <= at) ++place;
    moves.insert(place, {at, x, y, buttons});
}

int keyWaits() { return state().input.keyWaits; }

}  // namespace headless

}  // namespace platform
