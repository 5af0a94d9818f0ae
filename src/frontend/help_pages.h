// "Spielanleitung": nine pages of instructions with small demonstrations
// that run on the game's own beam code.
#pragma once

// Shows the pages from page 1; returns when the user leaves them.
void showHelp();
// Draws every cell of columns 1..32 and rows firstRow..24, column by column.
void drawBoardFrom(int firstRow);
