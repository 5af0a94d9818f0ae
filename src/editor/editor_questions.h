// The editor's yes/no questions and its short messages, in the top text row
// left of the status line (columns 17..64, over the empty end of palette
// row 1).
#pragma once

#include <string>

enum class Answer { yes, no, windowClosed };

// Asks in the message place; "j" (or "y") is yes, "n", Escape and an empty
// Enter are no. The question is blanked out again afterwards.
Answer askYesNo(const std::string& question);

// "Aenderungen verwerfen? (j/n)" when the level differs from the last loaded
// or saved one; true when the changes may be lost (nothing to lose, or "j").
// `closed` reports the window's close button pressed at the question.
bool mayDiscardChanges(bool& closed);

// A message that stays in the message place for a few seconds (or until the
// next key or click) before the cell under the mouse is shown there again.
void showEditorMessage(const std::string& text);
// The cell under the mouse, as column and row of the playfield (1..32 and
// 1..20) and its kind's name; the kind's name alone over the palette.
// Written only when it changed.
void showMouseCell(int cx, int cy);
// The message place was drawn over (a redraw, a dialog): write it anew next
// time, and end a message that is showing.
void refreshMessagePlace();
// The text showing in the message place.
const std::string& messagePlaceText();
