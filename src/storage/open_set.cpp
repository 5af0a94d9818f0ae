/*
 * Opens level files by name; a handle of 0 means failure.
 */
#include "storage/open_set.h"

#include "storage/setfile.h"

int openForWriting(const std::string& name) { return platform::openFile(levelPath(name)); }

int openForReading(const std::string& name) {
    int handle = platform::openFile(levelPath(name));
    // A set that refuses writing can still be opened for reading.
    return handle ? handle : platform::openFileReadOnly(levelPath(name));
}

int openExisting(const std::string& name) {
    if (!setFileExists(name)) return 0;
    return platform::openFileReadOnly(levelPath(name));
}
