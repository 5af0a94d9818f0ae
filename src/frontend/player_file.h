// The player file on disk: $XDG_DATA_HOME/quarz/player.txt. It is read once
// when a game-mode start begins and written after every change worth
// keeping; editor starts and "--version"/"--help" never touch it.
#pragma once

#include <string>

// Reads the player file into `progress` (defaults when there is none). A
// file that cannot be used is reported on stderr and, where possible, moved
// aside under a free ".bak" name; nothing that was there is lost. Saving is
// switched off for the session when the file could not be kept safe (a
// folder in its place, a folder that cannot be made or written to).
void loadPlayerFile();
// Writes `progress`: to a temporary file first, flushed, then renamed over
// the old file. Does nothing (and returns false) unless loadPlayerFile ran
// and allowed saving. A failure is reported on stderr once per session.
bool savePlayerFile();
// The file's path ("" when the player has no home folder).
std::string playerFilePath();
// Forgets the loaded state (saving off again); for tests that start anew.
void closePlayerFile();
