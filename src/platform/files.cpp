// Files for the level sets and pictures: a small table of open descriptors,
// positioned reads and writes, and the wildcard listing of the level folder.
// Installed, "level/" paths reach the player's and the shipped sets through
// level_folders.cpp.
#include <dirent.h>
#include <stdio.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/internal.h"

namespace platform {

using detail::state;

namespace {

constexpr int maxOpenFiles = 64;
// Storing fd + 1 lets descriptor 0 be kept while the zero-filled table starts out with all handles
// free.
int openDescriptors[maxOpenFiles + 1];   // index = handle; 0 = free; fd + 1 otherwise

// The one place where handles are checked: a handle out of range or already closed gives -1, which
// the callers test for.
int descriptorOf(int handle) {
    if (handle < 1 || handle > maxOpenFiles || openDescriptors[handle] == 0) return -1;
    return openDescriptors[handle] - 1;
}

// Takes over the descriptor in either case: when the table is full it is closed here, so callers
// may return the result directly, 0 being failure.
int takeHandle(int fd) {
    for (int h = 1; h <= maxOpenFiles; ++h) {
        if (openDescriptors[h] == 0) {
            openDescriptors[h] = fd + 1;
            return h;
        }
    }
    ::close(fd);
    return 0;
}

// '*' matches any run of characters, '?' any one; everything else itself.
bool wildcardMatches(const char* pattern, const char* name) {
    // These remember the latest star and where its run began. Going back to that one star is
    // enough, so no recursion is needed.
    const char* starPattern = nullptr;
    const char* starName = nullptr;
    while (*name) {
        if (*pattern == '*') {
            // A star first matches nothing and grows only when the rest fails to fit.
            starPattern = ++pattern;
            starName = name;
        } else if (*pattern == '?' || *pattern == *name) {
            ++pattern;
            ++name;
        } else if (starPattern) {
            // The star takes one more character and the rest is tried again. For "a*c" and "abcc"
            // it grows from nothing to "b" and then to "bc", after which the last c matches.
            pattern = starPattern;
            name = ++starName;
        } else {
            return false;
        }
    }
    while (*pattern == '*') ++pattern;
    // The name is used up, so only stars, which can match nothing, may be left in the pattern.
    return *pattern == 0;
}

// Opening never waits: a named pipe or a device would block the open itself
// before its type could be checked. Only ordinary files are kept, and they
// are read and written blocking as usual.
// See docs/decisions.md, "Only ordinary files are opened".
int openOrdinaryFile(const std::string& path, int flags, mode_t mode = 0) {
    int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode);
    if (fd < 0) return -1;
    struct stat info;
    // The check is made on the open descriptor, so it concerns the very file that was opened even
    // if the path changes meanwhile.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

bool isRegularFile(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// "game" gives ".", "/game" gives "/", and "/opt/x/game" gives "/opt/x".
std::string directoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

}  // namespace

namespace detail {
void closeAllFiles() {
    // Free handles need no test here, because closeFile ignores them.
    for (int h = 1; h <= maxOpenFiles; ++h) closeFile(h);
}

int descriptorOfHandle(int handle) { return descriptorOf(handle); }

// Puts another file behind a handle that callers keep using, and closes the one it had. If the
// handle is not open nothing happens, and fd still belongs to the caller.
void replaceDescriptor(int handle, int fd) {
    if (descriptorOf(handle) < 0) return;
    ::close(openDescriptors[handle] - 1);
    openDescriptors[handle] = fd + 1;
}
}  // namespace detail

bool changeToProgramDirectory(const char* argv0) {
    char buffer[PATH_MAX];
    // readlink adds no terminating zero, so the text is taken by its length below.
    ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    std::string program;
    if (length > 0) {
        program.assign(buffer, static_cast<size_t>(length));
    } else if (argv0 && std::strchr(argv0, '/')) {
        char* resolved = ::realpath(argv0, nullptr);
        if (!resolved) return false;
        program = resolved;
        std::free(resolved);
    } else {
        return false;
    }
    return ::chdir(directoryOf(program).c_str()) == 0;
}

// Outside the level folders the names come without their directory and in the order the system
// lists them, so a caller that needs an order must sort. A directory that cannot be opened gives
// an empty list.
std::vector<std::string> listFiles(const std::string& pattern) {
    std::vector<std::string> names;
    if (detail::listLevelFolders(pattern, names)) return names;
    size_t slash = pattern.rfind('/');
    std::string directory = slash == std::string::npos ? "." : (slash == 0 ? "/" : pattern.substr(0, slash));
    std::string wanted = slash == std::string::npos ? pattern : pattern.substr(slash + 1);
    if (wanted.empty()) return names;
    DIR* dir = ::opendir(directory.c_str());
    if (!dir) return names;
    while (const dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        // Leaves out hidden files as well as "." and "..", even when the pattern is "*".
        if (name[0] == '.') continue;
        if (!wildcardMatches(wanted.c_str(), name)) continue;
        // Directories are dropped, while links to ordinary files stay, since stat follows them.
        // This system call comes last, for matching names only.
        if (!isRegularFile(directory + "/" + name)) continue;
        names.emplace_back(name);
    }
    ::closedir(dir);
    return names;
}

int openFile(const std::string& path) {
    if (detail::isMappedLevelPath(path)) return detail::openLevelFile(path);
    // Creates a missing file but does not shorten an existing one; to start afresh, delete it
    // first as writeBmp24 does.
    int fd = openOrdinaryFile(path, O_RDWR | O_CREAT, 0644);
    // A read-only level set can still be played: open it for reading, and
    // let writes to it fail (docs/decisions.md, "A read-only level set can be
    // played").
    if (fd < 0 && (errno == EACCES || errno == EROFS)) fd = openOrdinaryFile(path, O_RDONLY);
    if (fd < 0) return 0;
    return takeHandle(fd);
}

int openFileReadOnly(const std::string& given) {
    const std::string path = detail::levelPathForReading(given);
    int fd = openOrdinaryFile(path, O_RDONLY);
    if (fd < 0) return 0;
    return takeHandle(fd);
}

// Closing a handle twice does no harm as long as its number has not been given out again in
// between.
void closeFile(int handle) {
    int fd = descriptorOf(handle);
    if (fd < 0) return;
    ::close(fd);
    openDescriptors[handle] = 0;
    detail::forgetCopyOnWrite(handle);
}

int64_t fileLength(int handle) {
    int fd = descriptorOf(handle);
    struct stat info;
    if (fd < 0 || ::fstat(fd, &info) != 0) return -1;
    return static_cast<int64_t>(info.st_size);
}

// Fails only for a bad handle or a negative position. A read past the end succeeds with zeros in
// the rest of the buffer, so callers to whom the real length matters must ask fileLength.
bool readAt(int handle, int64_t position, void* buffer, size_t count) {
    int fd = descriptorOf(handle);
    if (fd < 0 || position < 0) return false;
    auto* bytes = static_cast<uint8_t*>(buffer);
    size_t done = 0;
    while (done < count) {
        ssize_t got = ::pread(fd, bytes + done, count - done, static_cast<off_t>(position + done));
        // A signal interrupted the call before it read anything, so it is repeated.
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;   // end of file (or an unreadable stretch): the rest reads as zero
        done += static_cast<size_t>(got);
    }
    if (done < count) std::memset(bytes + done, 0, count - done);
    return true;
}

bool writeAt(int handle, int64_t position, const void* buffer, size_t count) {
    // Has to come before the descriptor is looked up, because replaceDescriptor can change what
    // stands behind a handle.
    if (!detail::copyBeforeFirstWrite(handle)) return false;
    int fd = descriptorOf(handle);
    if (fd < 0 || position < 0) return false;
    // A negative budget means no limit, 0 refuses the write at once, and a positive one goes down
    // by one per call.
    int& calls = state().writeCallBudget;
    if (calls == 0) return false;
    if (calls > 0) --calls;
    int64_t& budget = state().writeBudget;
    size_t allowed = count;
    // The byte budget cuts a write short: with 10 bytes left, a write of 16 puts 10 into the file,
    // leaves a budget of 0 and returns false.
    if (budget >= 0 && static_cast<uint64_t>(budget) < count) allowed = static_cast<size_t>(budget);
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    size_t done = 0;
    while (done < allowed) {
        ssize_t put = ::pwrite(fd, bytes + done, allowed - done, static_cast<off_t>(position + done));
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) break;
        done += static_cast<size_t>(put);
    }
    if (budget >= 0) budget -= static_cast<int64_t>(done);
    // A false result can therefore leave part of the data written.
    return done == count;
}

bool flushFile(int handle) {
    int fd = descriptorOf(handle);
    return fd >= 0 && ::fdatasync(fd) == 0;
}

// Says only that the path exists, so a directory counts too; isDirectory tells them apart.
bool fileExists(const std::string& path) {
    struct stat info;
    return ::stat(detail::levelPathForReading(path).c_str(), &info) == 0;
}

bool deleteFile(const std::string& path) { return ::unlink(detail::levelPathForWriting(path).c_str()) == 0; }

// Replaces an existing target. Both names go through the level folder mapping, whereas
// renameFileNoReplace takes its paths as given.
bool renameFile(const std::string& from, const std::string& to) {
    return ::rename(detail::levelPathForWriting(from).c_str(), detail::levelPathForWriting(to).c_str()) == 0;
}

// Stricter than readAt: a read error, or a file that became shorter after its length was taken, is
// a failure, and `bytes` is then empty instead of partly filled.
bool readWholeFile(const std::string& path, std::vector<uint8_t>& bytes) {
    bytes.clear();
    int handle = openFileReadOnly(path);
    if (!handle) return false;
    int64_t length = fileLength(handle);
    bool ok = length >= 0;
    if (ok) {
        bytes.resize(static_cast<size_t>(length));
        int fd = descriptorOf(handle);
        size_t done = 0;
        while (ok && done < bytes.size()) {
            ssize_t got = ::pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) ok = false;
            else done += static_cast<size_t>(got);
        }
    }
    closeFile(handle);
    if (!ok) bytes.clear();
    return ok;
}

bool isDirectory(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool renameFileNoReplace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    // Only these two errors mean that the kind of rename is not supported; others, such as a name
    // already taken, are final.
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without the no-replace rename: a hard link fails just as
    // safely when the name is taken.
    if (::link(from.c_str(), to.c_str()) != 0) return false;
    ::unlink(from.c_str());
    return true;
}

// Makes changes of names in the directory, such as a finished rename, last through a power
// failure; flushing the file itself covers its data only.
bool flushDirectory(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

namespace headless {
// Any negative number removes the limit. The count starts afresh with each call of this function.
void failWritesAfter(int64_t bytes) { state().writeBudget = bytes < 0 ? -1 : bytes; }
void failWritesAfterCalls(int calls) { state().writeCallBudget = calls < 0 ? -1 : calls; }
}  // namespace headless

}  // namespace platform
