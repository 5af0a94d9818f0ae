// The folders behind "level/" when the game runs installed: the shipped sets
// in the data folder, which the game never writes, and the player's own sets,
// which are listed and opened first and take every write. The storage code
// keeps opening "level/" + name; this file decides which folder that reaches.
// See docs/decisions.md, "The player's own level sets".
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/internal.h"

namespace platform {

using detail::state;

namespace {

const std::string levelPrefix = "level/";

detail::LevelFolders& folders() { return state().levelFolders; }

bool isRegular(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool exists(const std::string& path) {
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0;
}

// The part of a "level/" path after the prefix; false for any other path or
// while the folders are not in use.
bool nameInLevelFolder(const std::string& path, std::string& name) {
    if (!folders().mapped || path.compare(0, levelPrefix.size(), levelPrefix) != 0) return false;
    name = path.substr(levelPrefix.size());
    return true;
}

std::string inPlayerFolder(const std::string& name) { return folders().player + "/" + name; }
std::string inShippedFolder(const std::string& name) { return folders().shipped + "/" + name; }

// Makes the player's folder when it is missing; says why when it cannot.
bool preparePlayerFolder() {
    const std::string& dir = folders().player;
    if (dir.empty()) {
        detail::tellAboutFolders(
            "Eigene Levelsets koennen nicht gespeichert werden: weder XDG_DATA_HOME noch HOME ist gesetzt.");
        return false;
    }
    if (makeDirectories(dir)) return true;
    detail::tellAboutFolders("Der Ordner fuer eigene Levelsets " + dir +
                                " kann nicht angelegt werden: " + std::strerror(errno) + ".");
    return false;
}

bool writeAll(int fd, const std::vector<uint8_t>& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        done += static_cast<size_t>(put);
    }
    return true;
}

bool readAll(int fd, std::vector<uint8_t>& bytes) {
    struct stat info;
    if (::fstat(fd, &info) != 0) return false;
    bytes.resize(static_cast<size_t>(info.st_size));
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t got = ::pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        done += static_cast<size_t>(got);
    }
    return true;
}

// Opens an existing ordinary file for reading and writing; anything else (a
// named pipe, which would wait for a writer) is refused with -1.
int openOrdinaryReadWrite(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

// Copies what `from` holds into a hidden file beside `target` and renames it
// into place, so that a half-made copy never shadows the shipped set.
// Returns a read-write descriptor on the copy, or -1.
int copyIntoPlace(int from, const std::string& target) {
    std::vector<uint8_t> bytes;
    if (!readAll(from, bytes)) return -1;
    const size_t slash = target.rfind('/');
    const std::string partial = target.substr(0, slash + 1) + "." + target.substr(slash + 1) + ".kopie";
    // A stale partial copy goes first; a fresh one can only be an ordinary file.
    ::unlink(partial.c_str());
    int fd = ::open(partial.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return -1;
    if (!writeAll(fd, bytes) || ::fdatasync(fd) != 0 || ::rename(partial.c_str(), target.c_str()) != 0) {
        const int saved = errno;
        ::close(fd);
        ::unlink(partial.c_str());
        errno = saved;
        return -1;
    }
    return fd;
}

}  // namespace

void useLevelFolders(const std::string& playerLevels, const std::string& shippedLevels) {
    auto& f = folders();
    f.mapped = true;
    f.player = playerLevels;
    f.shipped = shippedLevels;
    f.copyOnWrite.clear();
}

void useLevelFolderBesideProgram() {
    folders() = detail::LevelFolders{};
}

namespace detail {

void tellAboutFolders(const std::string& message) { std::fprintf(stderr, "Quarz: %s\n", message.c_str()); }

bool isMappedLevelPath(const std::string& path) {
    std::string name;
    return nameInLevelFolder(path, name);
}

bool listLevelFolders(const std::string& pattern, std::vector<std::string>& names) {
    std::string rest;
    if (!nameInLevelFolder(pattern, rest)) return false;
    names.clear();
    if (!folders().player.empty()) names = listFiles(inPlayerFolder(rest));
    // A shipped set the player has a copy of is reached through the copy.
    for (const std::string& name : listFiles(inShippedFolder(rest)))
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    return true;
}

std::string levelPathForReading(const std::string& path) {
    std::string name;
    if (!nameInLevelFolder(path, name)) return path;
    const std::string own = inPlayerFolder(name);
    if (!folders().player.empty() && exists(own)) return own;
    return inShippedFolder(name);
}

std::string levelPathForWriting(const std::string& path) {
    std::string name;
    if (!nameInLevelFolder(path, name)) return path;
    // Without a player's folder nothing is written: a path that cannot exist.
    return folders().player.empty() ? std::string() : inPlayerFolder(name);
}

int openLevelFile(const std::string& path) {
    std::string name;
    nameInLevelFolder(path, name);
    const std::string own = inPlayerFolder(name);
    const std::string shipped = inShippedFolder(name);
    if (folders().player.empty() || !exists(own)) {
        if (isRegular(shipped)) {
            const int handle = openFileReadOnly(shipped);
            if (handle) folders().copyOnWrite[handle] = own;
            return handle;
        }
        if (!preparePlayerFolder()) return 0;
    }
    const int handle = openFile(own);
    if (!handle && !exists(own)) {
        // The folder's permissions tell why; the open's own errno is that of
        // its read-only second try.
        const int why = ::access(folders().player.c_str(), W_OK | X_OK) != 0 ? errno : EACCES;
        tellAboutFolders("Das Levelset " + own + " kann nicht angelegt werden: " + std::strerror(why) + ".");
    }
    return handle;
}

bool copyBeforeFirstWrite(int handle) {
    auto& pending = folders().copyOnWrite;
    const auto it = pending.find(handle);
    if (it == pending.end()) return true;
    const std::string target = it->second;
    // Whatever comes of it, the handle is asked once: after a failure it
    // stays on the shipped set, where writes fail without more messages.
    pending.erase(it);
    if (!preparePlayerFolder()) return false;
    // Another handle may have made the copy meanwhile: then this one moves
    // onto it, and the copy is not made twice.
    const bool copying = !exists(target);
    int fd = copying ? copyIntoPlace(descriptorOfHandle(handle), target) : openOrdinaryReadWrite(target);
    // Where the changes went, so that the player finds them again.
    if (fd >= 0 && copying) tellAboutFolders("Das mitgelieferte Levelset wird als eigene Kopie in " + target +
                                                " gespeichert.");
    if (fd < 0) {
        tellAboutFolders("Das Levelset kann nicht nach " + target + " kopiert werden: " + std::strerror(errno) +
                            ".");
        return false;
    }
    replaceDescriptor(handle, fd);
    return true;
}

void forgetCopyOnWrite(int handle) { folders().copyOnWrite.erase(handle); }

}  // namespace detail

}  // namespace platform
