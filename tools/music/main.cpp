// Writes the game's music module: quarz-music-write OUTPUT.it
#include <cstdio>
#include <fstream>

#include "glanz.h"

// Exit status 2 marks wrong usage, 1 a faulty module or a failed write, 0 a written file.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.it\n", argv[0]);
        return 2;
    }
    std::vector<std::string> problems;
    it::Module module = composeGlanz(problems);
    std::string invalid = it::validate(module);
    if (!invalid.empty()) problems.push_back(invalid);
    for (const std::string& p : problems) std::fprintf(stderr, "glanz: %s\n", p.c_str());
    if (!problems.empty()) return 1;
    // Reached only with an empty problem list, so a rejected module leaves an existing output file
    // untouched.
    std::vector<uint8_t> bytes = it::write(module);
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so the check below also catches late write errors.
    out.close();
    if (!out) {
        std::fprintf(stderr, "glanz: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
