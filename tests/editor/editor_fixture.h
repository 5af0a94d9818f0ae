// The editor's tests: small level sets written through the level-set
// operations, scripted keys and mouse, and looks at the screen.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "headless_fixture.h"

class EditorTest : public HeadlessTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes "level/" + name with `count` levels; level n has the time
    // 100 + n and a pushable stone at (n, 5) and (n + 1, 6 + n % 7), and
    // every level has player 1 at (31, 24) beside a cannon at (32, 24) that
    // fires up the last column: the editor saves them without a question.
    void writeSet(const std::string& name, int count);
    // Opens the set at `level` as the editor does after the set prompt.
    void openForEditing(const std::string& name, uint16_t level = 1);

    // True when the status place (row 1, column 66, to the row's end)
    // shows `text` and blanks after it.
    bool statusShows(const std::string& text);
    // True when text row `row`, column `column` shows `text` in white.
    bool screenShowsText(int row, int column, const std::string& text);
};

// Queues each character of `text` as a key; queues one key.
void type(const std::string& text);
void press(const std::string& key);

constexpr const char* enterKey = "\r";
constexpr const char* escapeKey = "\x1b";
constexpr const char* backspaceKey = "\b";

// The whole screen, pixel by pixel.
std::vector<uint32_t> screenPixels();
// The playfield and time as the editor holds them.
struct LevelPicture {
    std::vector<uint16_t> cells;
    int16_t time = 0;
    bool operator==(const LevelPicture&) const = default;
};
// Shown as its time and its non-empty cells (x,y=value).
void PrintTo(const LevelPicture& level, std::ostream* os);
LevelPicture boardPicture();
// Level n of a set, read through loadLevel (the board is kept as it was).
LevelPicture storedLevel(const std::string& setName, uint16_t n);
// The bytes of a file in the scratch directory.
std::vector<uint8_t> fileBytes(const std::string& path);
uint32_t u32At(const std::vector<uint8_t>& bytes, size_t offset);
uint16_t u16At(const std::vector<uint8_t>& bytes, size_t offset);
// The pixel cell (x, y) of the board is under the mouse at its middle.
int pixelOf(int cell);

// A user's keys and mouse, one event every 20 ms of the virtual clock from
// now on; the editing loop sleeps 1 ms per pass and so sees each of them.
class User {
public:
    User& key(const std::string& k);
    User& type(const std::string& text);
    // The pointer over the middle of cell (x, y) with these buttons down.
    User& mouseOn(int x, int y, int buttons);
    User& mouseAt(int px, int py, int buttons);
    User& click(int x, int y, int button) { return mouseOn(x, y, button).mouseOn(x, y, 0); }
    // Nothing happens for a while.
    User& pause(double seconds) {
        at += seconds;
        return *this;
    }

private:
    User& next() {
        at += 0.02;
        return *this;
    }
    double at = 0.0;
};

// A level as the fixture pictures it, with cell (x, y) of the playfield.
uint16_t& cell(LevelPicture& level, int x, int y);
LevelPicture emptyLevel(int16_t time);
// The level count in a set's header (the global levelCount is kept).
uint16_t storedLevelCount(const std::string& setName);
