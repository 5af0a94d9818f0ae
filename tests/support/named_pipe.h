// Reading from a named pipe that nobody writes into: a reader that opens it
// the ordinary way waits for ever. The test waits a while, then lets such a
// reader through, so that a fault shows as a failed test instead of a hang.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

// Makes a named pipe at `path` and runs `read` on another thread. True when
// `read` came back within two seconds; otherwise the pipe is opened for
// writing and closed again until `read` has come back, and false is returned.
inline bool readsPipeWithoutWaiting(const std::string& path, const std::function<void()>& read) {
    if (::mkfifo(path.c_str(), 0644) != 0) return false;
    std::atomic<bool> done = false;
    std::thread reader([&] {
        read();
        done = true;
    });
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!done && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const bool cameBack = done;
    while (!done) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) ::close(fd);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    reader.join();
    return cameBack;
}
