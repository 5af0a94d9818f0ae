/*
 * Reads named character grids from a text file and turns them into pictures, or into mirrored or
 * recoloured grids. The reader collects rows under the current name and hands them to one check
 * whenever a block ends, so a grid that reaches the map has at least one row and equal widths.
 * Painting relies on this, and it looks each character up in the recolour map before the palette.
 */
#include "text_pictures.h"

#include <fstream>

namespace {
bool finishBlock(const std::string& name, TextGrid& rows, std::map<std::string, TextGrid>& out,
                 const std::string& where, std::string& error) {
    // No block is open, as before the first header or after repeated empty lines, so there is
    // nothing to store.
    if (name.empty()) return true;
    if (rows.empty()) {
        error = where + ": picture " + name + " has no rows";
        return false;
    }
    if (out.count(name)) {
        error = where + ": picture " + name + " given twice";
        return false;
    }
    for (size_t y = 0; y < rows.size(); ++y)
        if (rows[y].size() != rows[0].size()) {
            error = where + ": picture " + name + " row " + std::to_string(y + 1) + " has another width";
            return false;
        }
    out[name] = rows;
    return true;
}

char swapped(char c, const std::map<char, char>& swaps) {
    // Each pair works in both directions and the first match returns, so a character is not
    // swapped back by the same pair.
    for (auto [a, b] : swaps) {
        if (c == a) return b;
        if (c == b) return a;
    }
    return c;
}
}  // namespace

bool readTextGrids(const std::string& path, std::map<std::string, TextGrid>& out, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::string line, name;
    TextGrid rows;
    while (std::getline(in, line)) {
        // Without this, a line ending in CR LF would add a character to each row, and an empty
        // line would not end a block.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind("= ", 0) == 0) {
            if (!finishBlock(name, rows, out, path, error)) return false;
            name = line.substr(2);
            rows.clear();
        } else if (line.empty() || (name.empty() && line[0] == '#')) {
            // "#" starts a comment only while no block is open; inside a block it is an ordinary
            // pixel row.
            if (!finishBlock(name, rows, out, path, error)) return false;
            name.clear();
            rows.clear();
        } else if (!name.empty()) {
            rows.push_back(line);
        }
    }
    // The last block may end with the file instead of an empty line.
    return finishBlock(name, rows, out, path, error);
}

bool paintGrid(const TextGrid& grid, const Palette& palette, const std::map<char, uint32_t>& recolour,
               Picture& out, std::string& error) {
    // The grid must have a first row, since its length sets the width.
    out = Picture(static_cast<int>(grid[0].size()), static_cast<int>(grid.size()));
    for (size_t y = 0; y < grid.size(); ++y)
        for (size_t x = 0; x < grid[y].size(); ++x) {
            char c = grid[y][x];
            auto r = recolour.find(c);
            auto p = palette.byChar.find(c);
            // One of the two maps is enough, so a recoloured character need not be in the palette.
            if (r == recolour.end() && p == palette.byChar.end()) {
                error = std::string("unknown picture character '") + c + "'";
                return false;
            }
            out.set(static_cast<int>(x), static_cast<int>(y), r != recolour.end() ? r->second : p->second);
        }
    // A recolour value may have alpha 0 with colour bits left in it; this clears them.
    normaliseTransparency(out);
    return true;
}

TextGrid mirroredGrid(const TextGrid& grid, const std::map<char, char>& swaps) {
    TextGrid out;
    for (const std::string& row : grid) {
        std::string m(row.rbegin(), row.rend());
        for (char& c : m) c = swapped(c, swaps);
        out.push_back(m);
    }
    return out;
}

TextGrid swappedGrid(const TextGrid& grid, const std::map<char, char>& swaps) {
    TextGrid out = grid;
    for (std::string& row : out)
        for (char& c : row) c = swapped(c, swaps);
    return out;
}
