// The program's entry and its one shutdown.
#pragma once

#include <string>

// What the argument line asks for.
enum class StartAction { play, version, help, debug, editor };
struct StartRequest {
    StartAction action = StartAction::play;
    std::string setName;   // for the editor
};

// Joins the arguments after the program name with single blanks.
std::string joinArguments(int argc, char** argv);
// Reads the joined argument line as a whole (not argument by argument).
StartRequest readArgumentLine(const std::string& line);

std::string versionFirstLine(const std::string& buildDate, const std::string& buildTime);
// The texts printed for "--version" and "--help", line by line.
const char* const* versionLines();
const char* const* helpLines();

// Runs the program on an already started platform: opens the screen, reads
// the argument line, loads everything and hands over to the editor or the
// menu; always ends through shutdownProgram(). Returns the exit status (0).
int runProgram(const std::string& argumentLine);
// The shutdown every end of the program runs.
void shutdownProgram();

// The hand-over after start-up in game mode: the main menu, until the user
// leaves it (src/frontend/main_menu.cpp).
void runMainMenu();
