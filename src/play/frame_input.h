// What the rules read from the player in one frame, and a level's input as a
// script of changes. The run loop reads a FrameInput once a frame, from the
// keyboard and the joysticks or from a script, and hands it to the rules, so
// that a recorded run is exactly what the rules saw.
#pragma once

#include <cstdint>
#include <vector>

// The keys the rules ask about, one bit each.
enum FrameKey : uint16_t {
    keyUp = 1 << 0, keyDown = 1 << 1, keyLeft = 1 << 2, keyRight = 1 << 3,      // arrow keys
    keyDigit8 = 1 << 4, keyDigit2 = 1 << 5, keyDigit5 = 1 << 6,                  // digit block
    keyDigit4 = 1 << 7, keyDigit6 = 1 << 8,
    keyW = 1 << 9, keyS = 1 << 10, keyA = 1 << 11, keyD = 1 << 12,               // letter block
    keyEscape = 1 << 13, keyPlus = 1 << 14, keyMinus = 1 << 15,                  // ending a run
};

struct FrameInput {
    uint16_t keys = 0;               // FrameKey bits held
    uint8_t joysticks[2] = {};       // direction codes (1 up, 2 down, 4 left, 8 right) at full deflection
    bool held(FrameKey key) const { return (keys & key) != 0; }
    bool operator==(const FrameInput&) const = default;
};

// A level's input as changes: from `frame` on (1 is the first frame after
// the start key) `input` holds, until the next change.
struct KeyChange {
    int frame = 0;
    FrameInput input;
};

struct KeyScript {
    std::vector<KeyChange> changes;   // frames rise strictly
    int lastFrame = 0;                // the last frame recorded (0: none)

    // The input of frame `frame`: the last change at or before it, or nothing
    // held before the first change.
    FrameInput at(int frame) const;
    // Notes the input of frame `frame`; only a change from the frame before
    // is stored. Recording a frame again forgets everything from it on.
    void record(int frame, const FrameInput& input);
    void clear() {
        changes.clear();
        lastFrame = 0;
    }
};

// The scan code of each FrameKey bit, bit 0 first.
extern const int frameKeyScanCodes[16];

// Joystick readings of devices 0 and 1, polled by the run loop each frame.
// An absent joystick reads -1000 on both axes and -1 as buttons.
extern uint32_t joyButtons[2];
extern float joyX[2];
extern float joyY[2];
// A direction counts only at full deflection.
extern float joyThreshold[2];

// Reads both joysticks into the tables above, at the start of every frame
// before the players move.
void pollJoysticks();
// The frame's input as the keyboard and the joystick tables above give it
// now (the joysticks as pollJoysticks read them last).
FrameInput readFrameInput();
