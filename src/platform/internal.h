// State shared by the platform's own files. Nothing outside src/platform
// includes this header.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <utility>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace platform::detail {

// The framebuffer the game draws into. With the window back end it is shown
// by the window; headless it is only kept in memory.
struct Screen {
    bool open = false;
    int depth = 0;
    int bytesPerPixel = 0;
    int pitch = 0;
    std::vector<uint8_t> pixels;
    uint32_t palette[256] = {};
    std::string title = "Quarz";
    int lockDepth = 0;
    bool dirty = false;   // changed since the window last showed it
};

struct TextState {
    uint32_t colour = 0xFFFFFF;
    int row = 1;       // 1..30
    int column = 1;    // 1..81; 81 means the row is full and the next glyph wraps
};

// A key in the queue; `repeat` marks the keyboard's auto-repeat of a key
// that is being held, as opposed to a fresh press.
struct QueuedKey {
    std::string text;
    bool repeat = false;
};

struct InputState {
    bool held[128] = {};
    // Keys that were held when a screen asked to ignore them, until let go.
    bool stale[128] = {};
    std::deque<QueuedKey> keys;
    // Scripted keys that arrive when the virtual clock reaches their time.
    std::deque<std::pair<double, QueuedKey>> timedKeys;
    // Scripted presses and releases of held keys, by the time they happen.
    struct TimedHold {
        double at;
        int scanCode;
        bool held;
    };
    std::deque<TimedHold> timedHolds;
    // Scripted mouse moves and button changes, by the time they happen.
    struct TimedMouse {
        double at;
        int x;
        int y;
        int buttons;
    };
    std::deque<TimedMouse> timedMouse;
    int mouseX = -1;
    int mouseY = -1;
    int mouseButtons = 0;
    int keyWaits = 0;
};

// The two folders behind "level/" when the game runs installed (both
// absolute; unused while `mapped` is false, when "level/" is the relative
// folder). Handles opened on a shipped set wait in `copyOnWrite` for their
// first write, which copies the set into the player's folder.
struct LevelFolders {
    bool mapped = false;
    std::string player;
    std::string shipped;
    std::map<int, std::string> copyOnWrite;   // handle -> the player's copy
};

struct State {
    bool started = false;
    Backend backend = Backend::headless;
    Screen screen;
    TextState text;
    InputState input;
    int64_t virtualNanoseconds = 0;   // headless clock, since start
    int64_t writeBudget = -1;   // bytes that may still be written; -1 unlimited
    int writeCallBudget = -1;   // writes that may still be made; -1 unlimited
    int windowScale = 1;        // 1..3, or windowScaleFit
    bool fullscreen = false;
    LevelFolders levelFolders;
};

State& state();

inline bool headlessRun() { return state().backend == Backend::headless; }

// The 32-bit screen as pixels, or nullptr when the open screen has another
// depth or none is open; drawing only happens on the 32-bit screen.
uint32_t* screen32();
inline uint32_t* screenRow32(int y) {
    return reinterpret_cast<uint32_t*>(state().screen.pixels.data() + static_cast<size_t>(state().screen.pitch) * y);
}
void markScreenChanged();

// The screen pixel at (x, y) as 0x00RRGGBB, whatever the depth.
uint32_t screenPixelRgb(int x, int y);

// Default palette of a palette screen.
void fillDefaultPalette(uint32_t palette[256]);

// Window back end (window.cpp). All of them do nothing while no window is open.
bool openWindow(const std::string& title);
void closeWindow();
void setWindowCaption(const std::string& title);
// For tests: the window's real size (on X, as the X server has it) and where
// the picture is drawn in it. False while no window is open.
struct PictureRect;
bool windowLayout(int& width, int& height, PictureRect& picture);
// Sizes the open window by state().windowScale and state().fullscreen.
void applyWindowSize();
// Handles pending window events, at most every few milliseconds, and shows
// the framebuffer when it changed and the last showing is long enough ago.
void pumpEvents();
// Like pumpEvents but not rate limited and showing the framebuffer now.
void presentNow();
void stopWindowSubsystems();
// Held state of a PC set-1 scan code from the window's keyboard.
bool windowKeyHeld(int scanCode);
void windowMouse(int& x, int& y, int& buttons);
void windowJoystick(int index, int& buttons, float axes[8]);

// Text layer (text.cpp).
void resetText();

// Files (files.cpp).
void closeAllFiles();
// The descriptor behind a handle (-1 for a bad one), and swapping it for
// another (the old one is closed).
int descriptorOfHandle(int handle);
void replaceDescriptor(int handle, int fd);

// The player's and the shipped level folders behind "level/"
// (level_folders.cpp). Each returns false / leaves things alone while the
// path is no "level/" path or the folders are not in use.
bool listLevelFolders(const std::string& pattern, std::vector<std::string>& names);
bool isMappedLevelPath(const std::string& path);
// Opens "level/" + name: the player's copy when there is one, else the
// shipped set (read-only until its first write), else a new file in the
// player's folder.
int openLevelFile(const std::string& path);
// The file a read of a "level/" path reaches: the player's copy, else the
// shipped one. Unmapped paths come back as they are.
std::string levelPathForReading(const std::string& path);
// Deletes and renames reach the player's folder only.
std::string levelPathForWriting(const std::string& path);
// Before the first write through a handle on a shipped set: copies the set
// into the player's folder and moves the handle onto the copy. False (with a
// message on stderr) when the copy cannot be made.
bool copyBeforeFirstWrite(int handle);
void forgetCopyOnWrite(int handle);
// A message about the game's folders (a problem, or where a copy went), on
// stderr.
void tellAboutFolders(const std::string& message);

// Fonts (fonts.cpp): 8 x 16 and 8 x 8 glyphs for Latin-1 characters, one
// byte per glyph row, the most significant bit leftmost.
const uint8_t* glyph16(uint8_t character);
const uint8_t* glyph8(uint8_t character);

}  // namespace platform::detail
