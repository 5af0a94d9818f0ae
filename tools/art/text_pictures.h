// Pictures kept as text: a block starts with a line "= name", and each row
// that follows is one row of pixels, one character per pixel, until an empty
// line or the next block. Lines starting with "#" between blocks are
// comments. The characters are palette characters, except in the title
// lettering, where "#" marks the letters' pixels.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "palette.h"
#include "picture.h"

using TextGrid = std::vector<std::string>;

// Reads every block of a file. Returns false (with a message) on ragged rows,
// an empty block or a name given twice.
bool readTextGrids(const std::string& path, std::map<std::string, TextGrid>& out, std::string& error);

// Paints a grid with the palette; `recolour` replaces the colours of some
// characters. Returns false (with a message) on a character the palette lacks.
bool paintGrid(const TextGrid& grid, const Palette& palette, const std::map<char, uint32_t>& recolour,
               Picture& out, std::string& error);

// Mirrors a grid left to right, swapping the characters of each pair in
// `swaps` (so that a lit side stays on the left).
TextGrid mirroredGrid(const TextGrid& grid, const std::map<char, char>& swaps);
// Replaces characters one for one.
TextGrid swappedGrid(const TextGrid& grid, const std::map<char, char>& swaps);
