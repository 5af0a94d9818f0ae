// A small 5 x 7 font for the labels of the contact sheet.
#pragma once

#include <string>

#include "picture.h"

constexpr int labelAdvance = 6;   // pixels per character
// Writes lower-case letters, digits and "_-.: " in one colour; other
// characters are drawn as a box.
void drawLabel(Picture& p, int x, int y, const std::string& text, uint32_t argb);
