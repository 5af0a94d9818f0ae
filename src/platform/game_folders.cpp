// Where the game finds its pictures, sounds and level sets: beside the
// program (the build tree, an unpacked folder) or, installed, in its data
// folder with the player's own sets in the player's folder.
// See docs/decisions.md, "Where the installed game finds its files".
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/internal.h"

// Set by the build from the install folders; these are the defaults of a
// plain `cmake --install`.
#ifndef QUARZ_DATA_FROM_PROGRAM
#define QUARZ_DATA_FROM_PROGRAM "../share/quarz"
#endif
#ifndef QUARZ_DATA_DIR
#define QUARZ_DATA_DIR "/usr/local/share/quarz"
#endif

namespace platform {

namespace {

bool mayWriteInto(const std::string& dir) { return ::access(dir.c_str(), W_OK | X_OK) == 0; }

// The folder that holds the running program, or "" when it cannot be told.
std::string programDirectory(const char* argv0) {
    char buffer[PATH_MAX];
    std::string program;
    ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length > 0) {
        program.assign(buffer, static_cast<size_t>(length));
    } else if (argv0 && std::strchr(argv0, '/')) {
        char* resolved = ::realpath(argv0, nullptr);
        if (!resolved) return "";
        program = resolved;
        std::free(resolved);
    } else {
        return "";
    }
    const size_t slash = program.rfind('/');
    return slash == 0 ? "/" : program.substr(0, slash);
}

std::string canonical(const std::string& path) {
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved) return path;
    std::string result = resolved;
    std::free(resolved);
    return result;
}

// The nearest part of `path` (itself or a parent) that exists.
std::string nearestExisting(std::string path) {
    struct stat info;
    while (path != "/" && ::stat(path.c_str(), &info) != 0) {
        const size_t slash = path.rfind('/');
        path = slash == std::string::npos || slash == 0 ? "/" : path.substr(0, slash);
    }
    return path;
}

// Tells the player at start when the own sets cannot be saved, so that a
// lost edit does not come as a surprise. A missing folder is fine when it can
// be made: that happens with the first set saved.
void checkPlayerFolder(const std::string& playerLevels) {
    if (playerLevels.empty()) {
        detail::tellAboutFolders(
            "Eigene Levelsets koennen nicht gespeichert werden: weder XDG_DATA_HOME noch HOME ist gesetzt.");
        return;
    }
    const std::string existing = nearestExisting(playerLevels);
    if (isDirectory(existing) && mayWriteInto(existing)) return;
    std::string why = " ist nicht beschreibbar";
    if (existing != playerLevels) why = " kann nicht angelegt werden (" + existing + " ist nicht beschreibbar)";
    if (!isDirectory(existing)) why = " kann nicht angelegt werden (" + existing + " ist kein Ordner)";
    detail::tellAboutFolders("Der Ordner fuer eigene Levelsets " + playerLevels + why +
                                ": eigene Levelsets koennen nicht gespeichert werden.");
}

std::string playerLevelFolder() {
    const std::string own = userDataDir();
    return own.empty() ? std::string() : own + "/level";
}

// The data folder of an installed game: beside the program as the install
// laid it out (so that a staged or moved install works), else the folder the
// build was configured for.
std::string findDataFolder(const std::string& programDir) {
    const std::string relative = QUARZ_DATA_FROM_PROGRAM;
    if (!programDir.empty() && !relative.empty()) {
        const std::string besideProgram = programDir + "/" + relative;
        if (isDirectory(besideProgram)) return canonical(besideProgram);
    }
    if (isDirectory(QUARZ_DATA_DIR)) return QUARZ_DATA_DIR;
    return "";
}

}  // namespace

bool enterGameFolders(const char* argv0) {
    useLevelFolderBesideProgram();
    const std::string programDir = programDirectory(argv0);
    if (!programDir.empty() && isDirectory(programDir + "/level")) {
        if (::chdir(programDir.c_str()) != 0) return false;
        if (mayWriteInto(programDir + "/level")) return true;
        // A read-only copy of the game: the sets beside it are played, and
        // what the player makes or changes goes to the player's folder.
        const std::string own = playerLevelFolder();
        detail::tellAboutFolders("Der Levelordner " + programDir + "/level ist schreibgeschuetzt" +
                                    (own.empty() ? std::string(".") : "; eigene Levelsets kommen nach " + own + "."));
        useLevelFolders(own, programDir + "/level");
        checkPlayerFolder(own);
        return true;
    }
    const std::string data = findDataFolder(programDir);
    if (data.empty()) {
        detail::tellAboutFolders(std::string("Der Datenordner des Spiels fehlt (gesucht in ") +
                                    (programDir.empty() ? std::string() : programDir + "/" QUARZ_DATA_FROM_PROGRAM " und ") +
                                    QUARZ_DATA_DIR "): ohne Bilder, Klaenge und mitgelieferte Levelsets.");
        useLevelFolders(playerLevelFolder(), QUARZ_DATA_DIR "/level");
        checkPlayerFolder(playerLevelFolder());
        return false;
    }
    if (::chdir(data.c_str()) != 0) {
        detail::tellAboutFolders("Der Datenordner " + data + " kann nicht betreten werden: " +
                                    std::strerror(errno) + ".");
        return false;
    }
    if (!isDirectory(data + "/level"))
        detail::tellAboutFolders("Im Datenordner " + data + " fehlen die mitgelieferten Levelsets (level/).");
    useLevelFolders(playerLevelFolder(), data + "/level");
    checkPlayerFolder(playerLevelFolder());
    return true;
}

}  // namespace platform
