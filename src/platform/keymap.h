// Keys of the window back end in the game's terms: SDL's physical key codes
// to PC set-1 scan codes for the held state, and the key-queue codes of the
// keys that type no text.
#pragma once

#include <SDL_scancode.h>

#include <array>
#include <string>

namespace platform::detail {

// The SDL keys that stand for PC set-1 code `scanCode` (unused entries are
// SDL_SCANCODE_UNKNOWN). A code is held when any of them is down: cursor up
// is 0x48 from the arrow key and from keypad 8 alike, as on a PC keyboard.
std::array<SDL_Scancode, 2> sdlScancodesOf(int scanCode);

// The key-queue code of a key that types no text: Escape "\x1b", Enter "\r",
// Backspace "\b", Tab "\t", and the extended keys as "\xff" and their scan
// code's character (cursor up "\xffH", F1 "\xff;", ...). The keypad's
// cursor keys count while Num Lock is off. "" for every other key.
std::string queueCodeOfKey(SDL_Scancode key, bool numLock);

}  // namespace platform::detail
