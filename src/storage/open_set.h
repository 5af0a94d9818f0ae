// A level file held open for the length of one operation.
#pragma once

#include <string>

#include "platform/platform.h"

struct OpenSet {
    int handle = 0;
    explicit OpenSet(int h) : handle(h) {}
    OpenSet(const OpenSet&) = delete;
    OpenSet& operator=(const OpenSet&) = delete;
    ~OpenSet() {
        if (handle) platform::closeFile(handle);
    }
    explicit operator bool() const { return handle != 0; }
};

// Opens "level/" + name for reading and writing, creating it when missing.
int openForWriting(const std::string& name);
// Opens it for reading and writing, or for reading alone when it is
// write-protected (a shipped set may be); creates it when missing.
int openForReading(const std::string& name);
// Opens an existing file for reading alone; 0 when it is not there.
int openExisting(const std::string& name);
