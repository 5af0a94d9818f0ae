// quarz-art: draws the game's pictures from our own sources.
//
//   quarz-art [--pictures DIR] --out DIR
//       writes every picture the game loads as DIR/<name>.bmp
//   quarz-art [--pictures DIR] --contact-sheet FILE.png|FILE.bmp [--scale N]
//       draws all pictures enlarged (N times, 4 by default) and labelled
//   quarz-art --list
//       prints the names of the pictures the game loads
//   quarz-art [--pictures DIR] --icon SIZE FILE.png
//       draws the game's icon at SIZE x SIZE pixels
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "art_set.h"
#include "contact_sheet.h"
#include "icon.h"
#include "image_files.h"
#include "palette.h"
#include "required_names.h"

#ifndef QUARZ_ART_PICTURES
// This fallback is a relative path, so without --pictures the sources are looked for below the
// working directory.
#define QUARZ_ART_PICTURES "pictures"
#endif

namespace {
// Returns 2 so that callers can write `return usage()`. Status 1 is kept for runs whose arguments
// were fine but where reading, drawing or writing failed.
int usage() {
    std::fprintf(stderr,
                 "usage: quarz-art [--pictures DIR] --out DIR\n"
                 "       quarz-art [--pictures DIR] --contact-sheet FILE.png|FILE.bmp [--scale N]\n"
                 "       quarz-art --list\n"
                 "       quarz-art [--pictures DIR] --icon SIZE FILE.png\n");
    return 2;
}

// The size test comes first because the subtraction would wrap around for a string shorter than
// the tail.
bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Stops at the first picture that cannot be written. The files written before it stay in the
// directory.
int writeGamePictures(const PictureSet& set, const std::string& outDir) {
    std::error_code ec;
    // The error_code form does not throw. The code is not looked at here, so a directory that
    // could not be made shows up as a failed write below.
    std::filesystem::create_directories(outDir, ec);
    int written = 0;
    for (const auto& [name, pic] : set) {
        if (!writeBmp(outDir + "/" + name + ".bmp", pic)) {
            std::fprintf(stderr, "quarz-art: cannot write %s/%s.bmp\n", outDir.c_str(), name.c_str());
            return 1;
        }
        ++written;
    }
    std::printf("quarz-art: %d pictures written to %s\n", written, outDir.c_str());
    return 0;
}

int writeSheet(const PictureSet& set, const std::string& file, int scale) {
    Picture sheet = contactSheet(set, scale);
    // Only a name ending in lower-case ".bmp" selects the BMP writer. Any other name, whatever its
    // ending, gets PNG data.
    bool ok = endsWith(file, ".bmp") ? writeBmp(file, sheet) : writePng(file, sheet);
    if (!ok) {
        std::fprintf(stderr, "quarz-art: cannot write %s\n", file.c_str());
        return 1;
    }
    std::printf("quarz-art: contact sheet of %zu pictures written to %s\n", set.size(), file.c_str());
    return 0;
}
// The icon needs no picture set, so this path loads and installs the palette itself.
int writeIcon(const std::string& picturesDir, int size, const std::string& file) {
    Palette p;
    std::string error;
    if (!readPalette(picturesDir + "/palette.txt", p, error)) {
        std::fprintf(stderr, "quarz-art: %s\n", error.c_str());
        return 1;
    }
    // Has to come before drawing, since colour() looks names up in the installed palette.
    usePalette(p);
    const Picture icon = drawIcon(size);
    // colour() returns a stand-out magenta for an unknown name instead of failing, so the count is
    // the only sign of trouble. Checking it before writePng keeps a wrongly coloured icon off the
    // disk.
    if (missingColourCount() > 0) {
        std::fprintf(stderr, "quarz-art: colours of the icon missing from the palette\n");
        return 1;
    }
    if (!writePng(file, icon)) {
        std::fprintf(stderr, "quarz-art: cannot write %s\n", file.c_str());
        return 1;
    }
    return 0;
}
}  // namespace

int main(int argc, char** argv) {
    std::string pictures = QUARZ_ART_PICTURES, outDir, sheet, iconFile;
    int scale = 4, iconSize = 0;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        bool hasValue = i + 1 < argc;
        // Acts at once, so arguments after --list are not examined. An option that lacks its value
        // matches no branch and ends in usage().
        if (a == "--list") {
            for (const std::string& n : requiredPictureNames()) std::printf("%s\n", n.c_str());
            return 0;
        } else if (a == "--pictures" && hasValue) {
            pictures = argv[++i];
        } else if (a == "--icon" && i + 2 < argc) {
            iconSize = std::atoi(argv[++i]);
            iconFile = argv[++i];
            // atoi gives 0 for text that is no number, which the lower bound rejects as well.
            if (iconSize < 16 || iconSize > 512) return usage();
        } else if (a == "--out" && hasValue) {
            outDir = argv[++i];
        } else if (a == "--contact-sheet" && hasValue) {
            sheet = argv[++i];
        } else if (a == "--scale" && hasValue) {
            scale = std::atoi(argv[++i]);
            if (scale < 1 || scale > 16) return usage();
        } else {
            return usage();
        }
    }
    // --icon takes precedence: --out and --contact-sheet are ignored when it is given.
    if (!iconFile.empty()) return writeIcon(pictures, iconSize, iconFile);
    if (outDir.empty() && sheet.empty()) return usage();
    PictureSet set;
    std::string error;
    if (!drawPictureSet(pictures, set, error)) {
        std::fprintf(stderr, "quarz-art: %s\n", error.c_str());
        return 1;
    }
    // One drawn set serves both outputs, and the sheet is skipped if writing the pictures fails.
    if (!outDir.empty() && writeGamePictures(set, outDir) != 0) return 1;
    if (!sheet.empty() && writeSheet(set, sheet, scale) != 0) return 1;
    return 0;
}
