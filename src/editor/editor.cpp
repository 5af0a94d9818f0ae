#include "editor/editor.h"

// The editor is not built yet: leaving it at once ends the program cleanly.
void editLevelSet(std::string& setName, uint16_t& levelNumber) {
    (void)setName;
    (void)levelNumber;
}
