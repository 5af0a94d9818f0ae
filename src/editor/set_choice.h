// Choosing the level set to edit, and creating a new one.
#pragma once

#include <string>

#include "editor/editor_state.h"

// Asks for a set name until a set is found (keepEditing, with editorSetName
// the set's file name) or the user leaves the editor (leaveEditor).
EditorStep chooseSet();
// The first set file of "level/" whose name begins with `name`, or the set
// named exactly so when there is one; "" when none begins with it.
std::string findSetFile(const std::string& name);
// Writes "level/" + name + ".lev": one empty level, "neues Spiel" by
// "unbekannt", release 0.
bool createSet(const std::string& name);
// The part of a name that could have been typed at the set prompt: its
// leading letters, digits, "-" and "_", at most 14 of them. A name given on
// the command line never leads outside "level/" so.
std::string typeableSetName(const std::string& name);
// Opens the set editorSetName at currentLevel and draws the editor screen.
void openSet();
