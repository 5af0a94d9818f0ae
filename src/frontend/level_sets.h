// The level sets found beside the program: their file names, sorted, and the
// names the menu shows for them.
#pragma once

#include <cstdint>
#include <string>

constexpr int maxLevelSets = 255;
extern std::string setFileNames[maxLevelSets + 1];      // entries 1..255
extern std::string setDisplayNames[maxLevelSets + 1];   // entries 1..255
extern uint8_t setCount;

// Sorts entries lo..hi of `names` in place, ascending, ignoring the case of
// A..Z, by the game's own quicksort (names that compare equal keep the order
// this quicksort gives them).
void sortNames(std::string* names, int lo, int hi);
// The menu's name for a set file: a leading "1- to 3-digit number and '-'"
// is dropped, then ".lev" is cut off, and long names are cut to 12 characters.
std::string menuNameFor(const std::string& fileName);
// Lists "level/*.lev" into setFileNames (at most 255), sorts them and builds
// setDisplayNames. Returns false when there is no set at all.
bool listLevelSets();
