// The platform layer: the only code of the game that touches SDL, the window
// system, files and clocks. Everything above it is plain procedures over the
// game's global tables and calls only what is declared here.
//
// Two back ends share this interface:
//  - the window back end (SDL2): a real 640 x 480 window, keyboard, mouse,
//    joysticks and the wall clock;
//  - the headless back end for tests and tools: no window, scripted input and
//    a virtual clock that advances only when the game sleeps, so frame-paced
//    loops run at full speed and frame-exact.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// ---------------------------------------------------------------- start / end

enum class Backend { window, headless };

// Starts text output, files and clocks. Opens no window yet.
// The headless back end is chosen by tests and tools through this call only.
void start(Backend backend);
// Closes the screen if open and ends everything start() began.
void shutdown();
Backend backend();

// ---------------------------------------------------------------- screen

constexpr int screenWidth = 640;
constexpr int screenHeight = 480;

// Opens the screen: with the window back end a resizable SDL window whose
// picture scales by whole multiples (nearest neighbour, letterboxed; F11
// toggles fullscreen), with the headless back end an off-screen framebuffer.
// depth is 32 for the game; the headless back end also offers 8, 16 and 24
// so that the PNG loader's rendering paths can be tested. Returns false when
// no screen could be opened.
bool openScreen(int depth = 32, const std::string& title = "Quarz");
void closeScreen();
bool screenIsOpen();
void setWindowTitle(const std::string& title);
// The window's size: scale 1, 2 or 3 makes it that many times 640 x 480
// (as far as the desktop allows), windowScaleFit makes it as large as the
// desktop allows (maximised). Full screen covers the whole display. Both act
// at once on an open window and are kept for the next opening; headless
// they are only kept.
constexpr int windowScaleFit = 0;
void setWindowScale(int scale);
int windowScale();
void setFullscreen(bool on);
bool fullscreen();

// Pixels of the open screen (nullptr when none). With depth 32 each pixel is a
// uint32_t 0x00RRGGBB; with depth 8 and below one byte of palette index per
// pixel; 16 is RGB565 in two bytes, 24 is B, G, R in three bytes.
uint8_t* screenPixels();
int screenDepth();   // 0 when no screen is open
int screenPitch();   // bytes per row

// Palette entries of a palette screen (depth 8 and below). A new screen
// starts with the 16 console colours, 16 greys and a 6 x 6 x 6 colour cube.
void setPaletteEntry(int index, int red, int green, int blue);
uint32_t paletteEntry(int index);   // 0x00RRGGBB

// Lock and unlock around redraws. Unlock presents the framebuffer (rate
// limited, so that presenting never costs the game its frame budget).
void lockScreen();
void unlockScreen();
// Clears the whole screen to black and puts the text cursor home.
void clearScreen();

// ---------------------------------------------------------------- images

// An image in the facility's own layout: this 32-byte header, followed in the
// same allocation by `height` rows of `pitch` bytes. Pixels are in the
// screen's format (32-bit 0xAARRGGBB when no screen is open).
struct Image {
    int32_t formatTag;       // always 7
    int32_t bytesPerPixel;
    int32_t width;
    int32_t height;
    int32_t pitch;           // bytes per row, rounded up to a multiple of 16
    uint8_t reserved[12];

    uint8_t* row(int y) { return reinterpret_cast<uint8_t*>(this + 1) + static_cast<size_t>(pitch) * y; }
    const uint8_t* row(int y) const {
        return reinterpret_cast<const uint8_t*>(this + 1) + static_cast<size_t>(pitch) * y;
    }
};
static_assert(sizeof(Image) == 32, "image header must be 32 bytes");

// Creates an image filled with `colour`. Returns nullptr when the size is not
// positive or memory cannot be had.
Image* createImage(int width, int height, uint32_t colour = 0);
// Loads a BMP file's pixels into an existing image (the image keeps its size;
// the overlapping part is written). A 32-bit file keeps its per-pixel alpha,
// other files give opaque pixels (alpha 255). Returns false on any failure.
bool loadBmpInto(Image* image, const std::string& path);
// Reads the width and height fields of a BMP file (offsets 18 and 22).
bool readBmpSize(const std::string& path, int& width, int& height);
void freeImage(Image* image);

// One pixel of an image, given and read as 0xAARRGGBB on 32-bit images, as
// 0x00RRGGBB on 24- and 16-bit ones (16-bit keeps 5, 6 and 5 bits of it) and
// as the palette index on 8-bit ones.
uint32_t imagePixel(const Image* image, int x, int y);   // 0 outside
void setImagePixel(Image* image, int x, int y, uint32_t colour);

// Copies the screen rectangle (x1, y1)..(x2, y2), corners included, into the
// image's top-left corner. Copied 32-bit pixels get alpha 255; parts off the
// screen or beyond the image are left as they were.
void copyScreenToImage(Image* image, int x1, int y1, int x2, int y2);

// Drawing onto the 32-bit screen. Every call clips at the screen's edges,
// negative positions included; a null image draws nothing.
void drawImageOpaque(const Image* image, int x, int y);
void drawImageAlpha(const Image* image, int x, int y);   // blended by per-pixel alpha
void drawImageXor(const Image* image, int x, int y);     // colour bits XOR, alpha ignored
// The same as drawImageOpaque(under) followed by drawImageAlpha(over) at the
// same place, in one pass where the two pictures have one size (a tile over
// the floor).
void drawImageOverImage(const Image* under, const Image* over, int x, int y);

// ---------------------------------------------------------------- lines, text

// The current colour, used by lines, boxes, text and the 8 x 8 strings.
void setColour(uint32_t rgb);
uint32_t currentColour();
void drawLine(int x1, int y1, int x2, int y2);
void drawBox(int x1, int y1, int x2, int y2);   // one-pixel outline

// The text grid: 80 columns by 30 rows of 8 x 16 cells; row r, column c (both
// from 1) has its top-left pixel at (8c - 8, 16r - 16). Prints are opaque, in
// the current colour on black. While no screen is open, text goes to stdout.
constexpr int textColumns = 80;
constexpr int textRows = 30;
void locateText(int row, int column);
int textRow();
int textColumn();
// Prints and moves to the start of the next row; a print past row 30 scrolls
// the text up by one row, as a console does.
void printLine(const std::string& text);
// Prints without moving to the next row.
void printText(const std::string& text);
// Formats a number by a pattern such as "AUSLASTUNG:####.##%": each run of
// '#' with an optional '.' and '#' after it is the number, right-aligned,
// rounded to the decimals given; a number too wide gets a leading '%' and all
// its digits, as a console's formatted print does.
std::string formatNumber(const std::string& pattern, double value);
// A console line input with echo at the text cursor: typed characters are
// shown, backspace removes one, Enter ends it. Returns the line. The close
// button ends it too and stays in the key queue; headless, it also ends when
// the scripted keys run out.
std::string inputLine(const std::string& prompt);

// Draws a string in the 8 x 8 font with its top-left pixel at (x, y), glyph
// pixels only, in the current colour.
void drawString8(int x, int y, const std::string& text);

// ---------------------------------------------------------------- input

// PC set-1 scan codes the game asks about.
namespace scan {
constexpr int escape = 0x01, key2 = 0x03, key4 = 0x05, key6 = 0x07, key8 = 0x09, minus = 0x0C;
constexpr int backspace = 0x0E, r = 0x13, keypadMinus = 0x4A;
constexpr int tab = 0x0F, w = 0x11, p = 0x19, enter = 0x1C, a = 0x1E, s = 0x1F, d = 0x20, l = 0x26, z = 0x2C;
constexpr int space = 0x39, up = 0x48, left = 0x4B, right = 0x4D, keypadPlus = 0x4E, down = 0x50;
}  // namespace scan

// Held state of a key by its scan code (0..127).
bool keyHeld(int scanCode);
// One key from the key queue, or "" when none is waiting. Typed characters as
// the layout gives them; Escape "\x1b", Enter "\r", backspace "\b"; extended
// keys as "\xff" followed by the character of their scan code (cursor up
// "\xffH", left "\xffK", right "\xffM", down "\xffP"); the window's close
// button as "\xffk".
std::string takeKey();
extern const std::string windowCloseKey;   // "\xffk"
// True when the window's close event stands in the key queue. Takes nothing,
// so keys typed meanwhile stay for whoever reads the queue next.
bool closeWaiting();
// Waits until a key is pressed and returns it (taken from the queue). The
// headless back end never blocks: it returns the next scripted key or "".
// Without an open window it reads one character from the terminal.
std::string waitKey();

// Fresh presses only: the same as takeKey() and waitKey(), but the keyboard's
// auto-repeat of a key that is being held is dropped on the way. A screen that
// waits for a key uses these, so that a key still held from the screen before
// does not act on it.
std::string takeFreshKey();
std::string waitFreshKey();
// From now on, every key held at this moment reads as not held through
// freshKeyHeld() until it has been let go. A screen that reads held keys
// calls this as it appears.
void ignoreHeldKeys();
bool freshKeyHeld(int scanCode);

// Mouse in 640 x 480 coordinates through the window's scaling; x and y are -1
// outside the picture, and buttons is 0 there. buttons: bit 0 left, bit 1
// right, bit 2 middle.
void mouseState(int& x, int& y, int& buttons);

// Joystick `index` (0 or 1): axes in -1.0..+1.0 and a button mask. An absent
// joystick gives -1000 on every axis and -1 as buttons. `axes` receives
// up to 8 axes (the game uses the first two).
void joystickState(int index, int& buttons, float axes[8]);

// ---------------------------------------------------------------- time

// Seconds of a monotonic clock. Headless it is virtual: 1000.0 at start, and
// each slept millisecond adds 1 ms and 1 ns, so that a loop sleeping until n
// whole milliseconds have passed takes exactly n sleeps despite rounding.
double clockSeconds();
void sleepMs(int milliseconds);
// Today's local date as "YYYY-MM-DD" (for the best game scores).
std::string todayDate();

// ---------------------------------------------------------------- files

// Changes the working directory to the directory that holds the program.
bool changeToProgramDirectory(const char* argv0);
// Finds the game's files and changes the working directory to them; see
// docs/decisions.md, "Where the installed game finds its files". With a
// level/ folder beside the program (the build tree) that is the program's
// folder, as changeToProgramDirectory. Installed it is the data folder
// (share/quarz beside the program's bin/, else the configured one), and
// "level/" means the shipped sets there together with the player's own sets
// in userDataDir() + "/level". Problems are told on stderr; false when no
// data folder was found.
bool enterGameFolders(const char* argv0);
// "level/" + name as two folders: the player's own sets, listed and opened
// first, which take every write (the folder is made when a set is first
// written; a shipped set is copied there before its first change), and the
// shipped sets, which are never written. "" for the player's folder: nothing
// can be written.
void useLevelFolders(const std::string& playerLevels, const std::string& shippedLevels);
// "level/" is the plain folder in the working directory again.
void useLevelFolderBesideProgram();
// The ordinary files matching a wildcard such as "level/*.lev" ('*' and '?'
// in the last path component), without hidden files and directories, names
// only (without the directory), in the order the directory gives them.
std::vector<std::string> listFiles(const std::string& pattern);

// Files opened for reading and writing (created when missing, mode 0644). A
// handle is a small positive number; 0 means the open failed. A file that
// may not be written (a read-only level set) is opened for reading, and
// writes to it fail.
int openFile(const std::string& path);
// Opens an existing file for reading only; 0 when it cannot be opened.
int openFileReadOnly(const std::string& path);
void closeFile(int handle);
int64_t fileLength(int handle);   // -1 for a bad handle
// Reads `count` bytes at byte offset `position` (from 0). Bytes past the end
// of the file read as zero. Returns false only when the handle is bad.
bool readAt(int handle, int64_t position, void* buffer, size_t count);
// Writes at a byte offset, extending the file as needed. Returns false when
// not all bytes could be written.
bool writeAt(int handle, int64_t position, const void* buffer, size_t count);
// Flushes the file's data to the disk. Returns false on failure.
bool flushFile(int handle);
bool fileExists(const std::string& path);
bool deleteFile(const std::string& path);
// Replaces `to` by `from` in one step (rename within one directory).
bool renameFile(const std::string& from, const std::string& to);
// Reads a whole file into `bytes`. Returns false when it cannot be read.
bool readWholeFile(const std::string& path, std::vector<uint8_t>& bytes);
bool isDirectory(const std::string& path);
// Renames `from` to `to` only when nothing is at `to` yet (in one step, so a
// file that appears there meanwhile is never replaced). False otherwise.
bool renameFileNoReplace(const std::string& from, const std::string& to);
// Flushes a folder's list of names, so that a rename in it is on the disk.
bool flushDirectory(const std::string& path);

// The player's own folder: $XDG_DATA_HOME/quarz, or ~/.local/share/quarz
// when XDG_DATA_HOME is unset or not absolute; "" when neither is known.
// Nothing is created here.
std::string userDataDir();
// Creates a folder and its missing parents (mode 0755). True when the folder
// exists afterwards.
bool makeDirectories(const std::string& path);

// ---------------------------------------------------------------- headless

// Scripted input and inspection, for tests and tools (headless back end).
namespace headless {
void setKeyHeld(int scanCode, bool held);
void releaseAllKeys();
void queueKey(const std::string& key);   // one key as takeKey() returns it
// A key that arrives in the queue once the virtual clock has advanced by
// `seconds` from now (a user pressing it later, e.g. after a queue was emptied).
void queueKeyAfter(double seconds, const std::string& key);
// A key held down from `from` to `until` seconds after now on the virtual
// clock (a user pressing it later and letting go again). With `typed` given,
// the key also puts `typed` into the key queue as a keyboard does: once when
// it goes down, then as auto-repeat (marked so) from keyRepeatDelay after
// that, every keyRepeatInterval, while it is held.
constexpr double keyRepeatDelay = 0.5;
constexpr double keyRepeatInterval = 0.033;
void holdKeyDuring(int scanCode, double from, double until, const std::string& typed = "");
void clearKeyQueue();
// Until set, the pointer is outside the picture (-1, -1, no buttons).
void setMouse(int x, int y, int buttons);
// The pointer moves to (x, y) with these buttons once the virtual clock has
// advanced by `seconds` from now (a user dragging or clicking later); outside
// the picture it reads as setMouse gives it. A fresh start forgets them.
void setMouseAfter(double seconds, int x, int y, int buttons);
// How often waitKey() was called since start (to see that a run waited).
int keyWaits();
// Virtual clock: seconds since start; advanced only by sleepMs() and advance().
void advanceClock(double seconds);
// Fault injection for the file layer: after `bytes` more bytes have been
// written successfully, every write fails (as on a full disk). -1 turns it off.
void failWritesAfter(int64_t bytes);
// Fault injection for a stop between two writes: after `calls` more writes
// have gone through, every write fails and writes nothing. -1 turns it off.
void failWritesAfterCalls(int calls);
// Saves the screen (or an image) as a PNG-free 24-bit BMP file for review.
bool saveScreenBmp(const std::string& path);
bool saveImageBmp(const Image* image, const std::string& path);
}  // namespace headless

}  // namespace platform
