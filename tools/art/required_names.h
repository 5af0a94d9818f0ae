// The base names of every picture file the game loads at start-up, worked
// out from the built-in catalogue the way the loader walks it.
#pragma once

#include <set>
#include <string>

std::set<std::string> requiredPictureNames();
// Which of them are miniatures (5 x 5); the title picture is "menu"; all
// others are 20 x 20.
bool isMiniature(const std::string& name);
