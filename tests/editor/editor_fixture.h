// The editor's tests: small level sets written through the level-set
// operations, scripted keys and mouse, and looks at the screen.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "headless_fixture.h"

class EditorTest : public HeadlessTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes "level/" + name with `count` levels; level n has the time
    // 100 + n and a pushable stone at (n, 5) and (n + 1, 6 + n % 7).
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
LevelPicture boardPicture();
// Level n of a set, read through loadLevel (the board is kept as it was).
LevelPicture storedLevel(const std::string& setName, uint16_t n);
// The bytes of a file in the scratch directory.
std::vector<uint8_t> fileBytes(const std::string& path);
uint32_t u32At(const std::vector<uint8_t>& bytes, size_t offset);
uint16_t u16At(const std::vector<uint8_t>& bytes, size_t offset);
// The pixel cell (x, y) of the board is under the mouse at its middle.
int pixelOf(int cell);
