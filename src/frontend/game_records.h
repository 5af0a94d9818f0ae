// What the main menu keeps in the player's progress: where it was left, and
// the results of the games played from it.
#pragma once

// Puts the menu on the set, start level and difficulty the last game left
// (those that still exist; the first set, level 1 and "leicht" otherwise)
// and reads that set's header.
void openWhereLastLeft();
// Notes the menu's set, start level and difficulty and saves the file.
void rememberWhereLeft();
// A game from the menu has ended with `score`: kept when it is the set's best
// at the difficulty, with today's date.
void recordGameEnd();
