#include "editor/set_choice.h"

#include <vector>

#include "editor/edit_history.h"
#include "editor/editor_screen.h"
#include "editor/prompt_input.h"
#include "model/board.h"
#include "model/globals.h"
#include "platform/platform.h"
#include "storage/levelset.h"

namespace {

const std::string setNameMask = "dddddddddddddd";
const std::string setExtension = ".lev";

bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

bool answersYes(const std::string& answer) {
    return answer == "j" || answer == "J" || answer == "y" || answer == "Y";
}

// Asks whether an unknown set should be made; true when it was made.
// `closed` reports the window's close button, `failed` a set that could not
// be written.
bool offerNewSet(const std::string& name, bool& closed, bool& failed) {
    const std::string answer =
        promptInput(4, 2, "Das Levelset existiert nicht. Willst du es neu anlegen? ", "?", "");
    closed = isWindowCloseKey(answer);
    if (closed || !answersYes(answer)) return false;
    failed = !createSet(name);
    return !failed;
}

// Under the set prompt, where the question stood.
void showCreateFailure() {
    platform::setColour(0xFFFFFF);
    platform::locateText(4, 2);
    platform::printLine("Speicherfehler");
}

}  // namespace

std::string typeableSetName(const std::string& name) {
    size_t n = 0;
    while (n < name.size() && n < setNameMask.size() && maskAllows(static_cast<unsigned char>(name[n]), 'd')) ++n;
    return name.substr(0, n);
}

std::string findSetFile(const std::string& name) {
    const std::vector<std::string> found = platform::listFiles("level/" + name + "*" + setExtension);
    // The set named exactly so is meant even when a longer name is listed
    // before it.
    for (const std::string& file : found)
        if (file == name + setExtension) return file;
    return found.empty() ? std::string() : found.front();
}

bool createSet(const std::string& name) {
    const std::string file = name + setExtension;
    const std::string path = "level/" + file;
    // Whatever stood under the name before (a folder, a pipe) is not ours.
    const bool nameWasFree = !platform::fileExists(path);
    for (auto& column : board)
        for (uint16_t& cell : column) cell = 0;
    // A level without time would be lost in its first frame (see
    // docs/decisions.md, "A new level has time to be played").
    timeLeft = newLevelTime;
    levelCount = 0;
    writeSetHeader(file, 1, "neues Spiel", "unbekannt", 0);
    const bool made = storeLevel(file, 1) && rewriteSet(file) && findSetFile(name) == file;
    if (!made && nameWasFree) platform::deleteFile(path);
    return made;
}

EditorStep chooseSet() {
    if (endsWith(editorSetName, setExtension)) editorSetName.resize(editorSetName.size() - setExtension.size());
    editorSetName = typeableSetName(editorSetName);
    // A set that cannot be made is reported under the prompt, which asks
    // again. See docs/decisions.md, "A set that cannot be made".
    bool createFailed = false;
    for (;;) {
        platform::clearScreen();
        if (createFailed) showCreateFailure();
        createFailed = false;
        const std::string typed = promptInput(2, 2, "Gib ein Levelset ein: ", setNameMask, editorSetName);
        // Escape, like a name that no set has, finds nothing and ends the editor.
        if (isWindowCloseKey(typed) || isEscapeKey(typed)) return EditorStep::leaveEditor;
        editorSetName = typed;
        if (!typed.empty() && findSetFile(typed).empty()) {
            bool closed = false;
            const bool made = offerNewSet(typed, closed, createFailed);
            if (closed) return EditorStep::leaveEditor;
            if (!made) continue;
        }
        const std::string file = findSetFile(typed);
        if (file.empty()) return EditorStep::leaveEditor;
        editorSetName = file;
        return EditorStep::keepEditing;
    }
}

void openSet() {
    platform::clearScreen();
    uint8_t setFlag = 0;
    std::string comment, author;
    uint16_t release = 0;
    readSetHeader(editorSetName, setFlag, comment, author, release);
    if (currentLevel < 1 || currentLevel > levelCount) currentLevel = 1;
    loadLevel(editorSetName, currentLevel);
    startNewHistory();
    showLevelTitle();
    cursorX = 1;
    cursorY = 1;
    redrawLevel();
    showTimeLine();
}
