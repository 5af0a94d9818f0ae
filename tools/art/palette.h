// The one palette that every picture of the game is drawn from. It lives in
// pictures/palette.txt: each line names a colour and may give it a character,
// which the text pictures (figures, miniatures) use to paint with it.
#pragma once

#include <cstdint>
#include <map>
#include <string>

struct Palette {
    std::map<std::string, uint32_t> byName;   // 0xAARRGGBB
    std::map<char, uint32_t> byChar;
    std::map<char, std::string> nameOfChar;
};

// Reads a palette file. Returns false (with a message in `error`) on a
// malformed line or a character given twice.
bool readPalette(const std::string& path, Palette& palette, std::string& error);

// The palette in force while pictures are drawn.
const Palette& palette();
void usePalette(const Palette& p);
// A colour by name; a missing name is a fault of our own sources, reported
// and counted so that the tool fails instead of shipping a wrong colour.
uint32_t colour(const std::string& name);
int missingColourCount();
