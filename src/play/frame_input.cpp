/*
 * Turns held keys and deflected joysticks into one FrameInput per frame, and keeps such inputs as
 * a list of changes that can be read back by frame number. The keyboard is asked directly, but the
 * joysticks come from the global tables, so pollJoysticks has to run before readFrameInput for the
 * directions to be current.
 */
#include "play/frame_input.h"

#include <algorithm>

#include "model/catalogue.h"
#include "platform/platform.h"

namespace scan = platform::scan;

uint32_t joyButtons[2] = {};
float joyX[2] = {};
float joyY[2] = {};
float joyThreshold[2] = {1.0f, 1.0f};

namespace {

constexpr int scanKey5 = 0x06;

uint8_t joystickDirections(int device) {
    const float limit = joyThreshold[device];
    uint8_t directions = 0;
    if (joyY[device] <= -limit) directions |= up;
    if (joyY[device] >= limit) directions |= down;
    if (joyX[device] <= -limit) directions |= left;
    if (joyX[device] >= limit) directions |= right;
    return directions;
}

}  // namespace

// The index is the bit number readFrameInput sets, so the order must match FrameKey.
const int frameKeyScanCodes[16] = {
    scan::up,   scan::down, scan::left, scan::right, scan::key8,   scan::key2,       scanKey5, scan::key4,
    scan::key6, scan::w,    scan::s,    scan::a,     scan::d,      scan::escape,     scan::keypadPlus,   scan::minus,
};

FrameInput KeyScript::at(int frame) const {
    // Finds the first change after the frame; the one before it holds. With changes at frames 1
    // and 10, frame 9 gets the first and frame 10 the second.
    const auto after = std::upper_bound(changes.begin(), changes.end(), frame,
                                        [](int f, const KeyChange& c) { return f < c.frame; });
    return after == changes.begin() ? FrameInput{} : std::prev(after)->input;
}

void KeyScript::record(int frame, const FrameInput& input) {
    // A frame recorded again (a run taken back) replaces what followed it.
    while (!changes.empty() && changes.back().frame >= frame) changes.pop_back();
    // Set before the early return, so that frames without a change count as recorded too.
    lastFrame = frame;
    if (at(frame) == input) return;
    changes.push_back({frame, input});
}

void pollJoysticks() {
    for (int device = 0; device < 2; ++device) {
        int buttons = 0;
        float axes[8] = {};
        platform::joystickState(device, buttons, axes);
        joyButtons[device] = static_cast<uint32_t>(buttons);
        joyX[device] = axes[0];
        joyY[device] = axes[1];
    }
}

FrameInput readFrameInput() {
    FrameInput in;
    for (int bit = 0; bit < 16; ++bit)
        if (platform::keyHeld(frameKeyScanCodes[bit])) in.keys = static_cast<uint16_t>(in.keys | 1u << bit);
    // Keypad minus skips back like the main keyboard's minus.
    if (platform::keyHeld(platform::scan::keypadMinus)) in.keys = static_cast<uint16_t>(in.keys | keyMinus);
    in.joysticks[0] = joystickDirections(0);
    in.joysticks[1] = joystickDirections(1);
    return in;
}
