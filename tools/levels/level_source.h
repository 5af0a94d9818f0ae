// The readable text form of a level set, as the shipped levels are written
// (see levels/README.md): a header, a legend of one character per kind, and
// per level its time, a 32 x 20 grid, automatic cells and the intended
// solution.
#pragma once

#include <array>
#include <cstdint>
#include <istream>
#include <string>
#include <vector>

constexpr int gridColumns = 32;   // board columns 1..32
constexpr int gridRows = 20;      // board rows 5..24

// One command of a solution: a step towards a direction (a walk, a push or a
// turn, whatever the cell ahead allows), or a pause of some frames.
struct SolutionMove {
    char direction = 0;   // 'U', 'D', 'L', 'R'; 0 for a pause
    int frames = 0;       // the pause's length
};

struct LevelSource {
    std::string title;
    int line = 0;   // where the level starts in the source
    int time = 0;
    // cells[column - 1][row - 1], grid coordinates; each a stored cell value
    // (kind, autoSpeed in the high byte).
    std::array<std::array<uint16_t, gridRows>, gridColumns> cells{};
    bool hasGrid = false;
    std::array<std::string, gridRows> gridText;   // the grid as written
    std::vector<SolutionMove> solution;
    int par = 0;   // the written solution's moves, as the source states them; 0 when unstated
};

// The moves of the written solution (its steps, without the pauses).
int solutionMoves(const LevelSource& level);

struct SetSource {
    std::string comment;
    std::string author;
    uint16_t release = 0;   // major * 1000 + minor
    std::vector<LevelSource> levels;
};

// Parses a set source. The element catalogue must be filled (the legend
// names its kinds). On a fault returns false with "line N: ..." in `error`.
bool parseSetSource(std::istream& in, SetSource& set, std::string& error);

// The board column and row of a grid cell.
inline int boardColumn(int column) { return column; }
inline int boardRow(int row) { return row + 4; }
