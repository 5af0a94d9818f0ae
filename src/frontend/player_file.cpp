// Reading and writing the player file through the platform layer, so that
// a damaged file, a full disk or a read-only home never costs the player a
// single saved result. See docs/decisions.md, "Progress and settings".
#include "frontend/player_file.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "frontend/progress.h"
#include "platform/platform.h"

namespace {

bool savingAllowed = false;
bool saveFailureReported = false;
std::string folder;
std::string filePath;

void report(const std::string& message) {
    std::fprintf(stderr, "Quarz: %s\n", message.c_str());
    std::fflush(stderr);
}

// Moves a file that cannot be used out of the way under the first free name
// of "player.txt.bak", "player.txt.bak1", ...; an existing copy is never
// replaced. Returns the new name, or "" when it could not be moved.
std::string setAside(const std::string& path) {
    for (int n = 0; n < 1000; ++n) {
        const std::string candidate = path + ".bak" + (n == 0 ? "" : std::to_string(n));
        if (platform::fileExists(candidate)) continue;
        if (platform::renameFileNoReplace(path, candidate)) {
            platform::flushDirectory(folder);
            return candidate;
        }
        if (platform::fileExists(candidate)) continue;   // taken meanwhile
        return "";
    }
    return "";
}

// A file that was there but cannot be read: keep it aside and start anew,
// or, where it cannot be moved, leave it alone and save nothing over it.
void putAsideUnusable(const std::string& why) {
    const std::string kept = setAside(filePath);
    if (kept.empty()) {
        report("Die Spielerdatei " + filePath + " ist nicht verwendbar (" + why +
               ") und laesst sich nicht beiseitelegen. Sie bleibt unberuehrt; das Spiel beginnt mit dem "
               "Anfangsstand und speichert nichts.");
        savingAllowed = false;
        return;
    }
    report("Die Spielerdatei " + filePath + " ist nicht verwendbar (" + why + "). Sie liegt jetzt unter " + kept +
           "; das Spiel beginnt mit dem Anfangsstand.");
}

}  // namespace

std::string playerFilePath() {
    const std::string dir = platform::userDataDir();
    return dir.empty() ? "" : dir + "/player.txt";
}

void closePlayerFile() {
    savingAllowed = false;
    saveFailureReported = false;
    folder.clear();
    filePath.clear();
}

void loadPlayerFile() {
    closePlayerFile();
    progress = PlayerProgress{};
    folder = platform::userDataDir();
    filePath = playerFilePath();
    if (folder.empty()) {
        report("Es ist kein Benutzerordner bekannt (HOME fehlt); das Spiel speichert keinen Spielstand.");
        return;
    }
    if (!platform::makeDirectories(folder)) {
        report("Der Ordner " + folder + " laesst sich nicht anlegen; das Spiel speichert keinen Spielstand.");
        return;
    }
    savingAllowed = true;
    if (platform::isDirectory(filePath)) {
        report("An der Stelle der Spielerdatei " + filePath +
               " liegt ein Ordner. Er bleibt unberuehrt; das Spiel beginnt mit dem Anfangsstand und speichert "
               "nichts.");
        savingAllowed = false;
        return;
    }
    if (!platform::fileExists(filePath)) return;   // the first start: the defaults
    std::vector<uint8_t> bytes;
    if (!platform::readWholeFile(filePath, bytes)) {
        putAsideUnusable("sie ist nicht lesbar");
        return;
    }
    std::string problem;
    PlayerProgress read;
    const ParseOutcome outcome = parsePlayerFile(std::string(bytes.begin(), bytes.end()), read, problem);
    if (outcome == ParseOutcome::ok) {
        progress = read;
        return;
    }
    putAsideUnusable(problem);
}

bool savePlayerFile() {
    if (!savingAllowed) return false;
    const std::string text = printPlayerFile(progress);
    const std::string temporary = filePath + ".tmp";
    platform::deleteFile(temporary);   // a left-over from a run that was cut off
    const int handle = platform::openFile(temporary);
    bool ok = handle != 0 && platform::writeAt(handle, 0, text.data(), text.size()) &&
              platform::fileLength(handle) == static_cast<int64_t>(text.size()) && platform::flushFile(handle);
    if (handle) platform::closeFile(handle);
    ok = ok && platform::renameFile(temporary, filePath);
    if (!ok) {
        platform::deleteFile(temporary);
        if (!saveFailureReported)
            report("Der Spielstand laesst sich nicht nach " + filePath +
                   " schreiben; das Spiel laeuft ohne Speichern weiter.");
        saveFailureReported = true;
        return false;
    }
    platform::flushDirectory(folder);
    return true;
}
