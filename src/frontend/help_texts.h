// The texts of the nine help pages.
#pragma once

#include <string>
#include <vector>

// A white heading and the grey lines under it.
struct HelpBlock {
    const char* heading;
    std::vector<const char*> lines;
};

struct HelpPageText {
    const HelpBlock* blocks;
    int blockCount;
    bool prompt;   // ends with "(bitte eine Taste druecken)"
};

HelpPageText helpPageText(int page);
