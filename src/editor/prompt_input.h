// The masked line input of the editor's prompts and dialogs.
#pragma once

#include <string>

// Whether the character code k may be typed where the mask has character m:
// "0" a digit, "?" a yes/no letter (J N Y j n y), "A"/"a" a letter, "D"/"d"
// a file-name character (letter, digit, "-", "_"), "*" any printable one.
bool maskAllows(int k, char m);

// Writes `prompt` at text (row, column) with `defaultText` offered for
// editing and an underscore for every free place of the mask, and reads keys
// until Enter, Escape or the window's close button. Returns the typed text
// after Enter; otherwise the key itself (Escape or the close key), which the
// callers test for. The prompt is blanked out again before it returns.
std::string promptInput(int row, int column, const std::string& prompt, const std::string& mask,
                        const std::string& defaultText);

bool isEscapeKey(const std::string& answer);
bool isWindowCloseKey(const std::string& answer);
// The decimal value of a typed number; 0 for an empty text or Escape.
int numberOf(const std::string& text);
