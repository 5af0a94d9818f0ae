// What the game tells the player while a level waits for a key: one line in
// the top strip, in text row 3, under the score and the clock and clear of
// the spare lives. Each message replaces the one before; clearMessage() takes
// it away before the next screen starts.
#pragma once

#include <cstdint>
#include <string>

// The text row and the columns that messages may use.
constexpr int messageRow = 3;
constexpr int messageFirstColumn = 11;
constexpr int messageLastColumn = 70;

// The name a set file goes by in the messages: "02-Knobelei.lev" is
// "Knobelei".
std::string setTitleOf(const std::string& fileName);

// The texts, exactly as shown.
std::string levelStartText(const std::string& setFileName, uint16_t level, uint16_t levelsInSet);
std::string testGameStartText();
std::string pressAKeyText();
std::string lifeLostText();
std::string levelWonText(bool waitingForKey);
std::string gameOverText(uint16_t finalScore);
std::string setFinishedText();
std::string pauseText();
std::string undoneText();

// Shows `text` centred in the message row, replacing any message before.
void showMessage(const std::string& text);
// Takes the message away and puts back the board cells under it.
void clearMessage();
// For tests and tools: the message shown now ("" when none), and the one
// shown last, even if it has been taken away since.
const std::string& shownMessage();
const std::string& lastMessage();
