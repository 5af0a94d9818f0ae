/*
 * Builds the list of level sets from the files in the level folder: names are collected, sorted
 * without regard to case, and then shortened for the menu. File names and menu names share one
 * index, counted from 1.
 */
#include "frontend/level_sets.h"

#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

#include "platform/platform.h"

std::string setFileNames[maxLevelSets + 1];
std::string setDisplayNames[maxLevelSets + 1];
uint8_t setCount = 0;

namespace {

// Changes only A to Z, so the order does not depend on the locale.
std::string lowerCased(const std::string& s) {
    std::string out = s;
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Byte-wise comparison of already lower-cased names; a prefix sorts first.
bool lessThan(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return static_cast<unsigned char>(x) < static_cast<unsigned char>(y); });
}

}  // namespace

void sortNames(std::string* names, int lo, int hi) {
    // Recursion depth is bounded by the 255 entries a listing holds.
    int i = lo;
    int j = hi;
    // A copy, because the swaps below may move the middle entry. Both scans stop at names equal to
    // the pivot, which keeps them inside the range.
    const std::string pivot = lowerCased(names[(lo + hi) / 2]);
    while (i <= j) {
        while (lessThan(lowerCased(names[i]), pivot)) ++i;
        while (lessThan(pivot, lowerCased(names[j]))) --j;
        if (i <= j) {
            std::swap(names[i], names[j]);
            ++i;
            --j;
        }
    }
    if (j > lo) sortNames(names, lo, j);
    if (i < hi) sortNames(names, i, hi);
}

std::string menuNameFor(const std::string& fileName) {
    std::string d = fileName;
    size_t digits = 0;
    while (digits < fileName.size() && digits < 4 && std::isdigit(static_cast<unsigned char>(fileName[digits]))) ++digits;
    if (digits >= 1 && digits <= 3 && digits < fileName.size() && fileName[digits] == '-') d = fileName.substr(digits + 1);
    // Drops the four characters of ".lev" and keeps at most 12: "012-castle.lev" becomes "castle",
    // while "1234-x.lev" keeps its four digits as "1234-x". The signed type lets names under four
    // characters go negative and come out empty.
    const long keep = std::min<long>(static_cast<long>(d.size()) - 4, 12);
    return keep > 0 ? d.substr(0, static_cast<size_t>(keep)) : std::string();
}

bool listLevelSets() {
    const std::vector<std::string> found = platform::listFiles("level/*.lev");
    setCount = 0;
    for (const std::string& name : found) {
        if (name.empty() || setCount >= maxLevelSets) break;
        setFileNames[++setCount] = name;
    }
    if (setCount == 0) return false;
    // Sorted before the menu names are made, or the two arrays would no longer match.
    sortNames(setFileNames, 1, setCount);
    for (int i = 1; i <= setCount; ++i) setDisplayNames[i] = menuNameFor(setFileNames[i]);
    return true;
}
