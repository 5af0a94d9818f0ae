// fuzz-storage: the level-set operations over arbitrary set files. Each input
// is a whole set file; its last bytes choose which levels are stored, moved
// and deleted. Besides the sanitizers' checks, the run stops on any level that
// an operation on another level changed, and on a rewrite that lost a level.
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "model/board.h"
#include "model/globals.h"
#include "platform/platform.h"
#include "storage/levelset.h"

namespace {

const std::string setName = "fuzz.lev";
const std::string exportName = "fuzz.export";
std::filesystem::path scratch;

struct Level {
    int16_t time = 0;
    std::array<uint16_t, 640> cells{};
    bool operator==(const Level&) const = default;
};

void require(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "storage fuzzer: %s\n", what);
    std::abort();
}

Level levelOnBoard() {
    Level level;
    level.time = timeLeft;
    // The cells go column by column, 20 rows to a column: x = 2 in the fourth row is index 20 * 1
    // + 3 = 23.
    for (int x = 1; x <= lastPlayColumn; ++x)
        for (int y = firstPlayRow; y <= lastPlayRow; ++y) level.cells[20 * (x - 1) + (y - firstPlayRow)] = board[x][y];
    return level;
}

// Cells and time both depend on the seed, so that levels written with different seeds can be told
// apart: seed 7 gives time 21, seed 8 gives 24. Cell values wrap at 16 bits.
void putOnBoard(int seed) {
    timeLeft = static_cast<int16_t>(seed * 3);
    for (int x = 1; x <= lastPlayColumn; ++x)
        for (int y = firstPlayRow; y <= lastPlayRow; ++y)
            board[x][y] = static_cast<uint16_t>(seed * 977 + x * 31 + y);
}

// Relies on levelCount from the last readSetHeader, and overwrites the board and timeLeft.
std::vector<Level> readAllLevels() {
    std::vector<Level> levels;
    for (int n = 1; n <= levelCount; ++n) {
        loadLevel(setName, static_cast<uint16_t>(n));
        levels.push_back(levelOnBoard());
    }
    return levels;
}

// Reads the header again so that the count comes from the file, and compares it before loading the
// levels.
void requireLevels(const std::vector<Level>& expected, const char* after) {
    uint8_t flag;
    std::string comment, author;
    uint16_t release;
    readSetHeader(setName, flag, comment, author, release);
    require(levelCount == expected.size(), after);
    require(readAllLevels() == expected, after);
}

void writeInput(const std::string& name, const uint8_t* data, size_t size) {
    std::string path = "level/" + name;
    // Without the delete, the tail of a longer earlier input would remain behind a shorter one.
    platform::deleteFile(path);
    int file = platform::openFile(path);
    require(file != 0, "cannot write the input file");
    if (size) platform::writeAt(file, 0, data, size);
    platform::closeFile(file);
}

int64_t lengthOf(const std::string& name) {
    int file = platform::openFileReadOnly("level/" + name);
    int64_t length = platform::fileLength(file);
    platform::closeFile(file);
    return length;
}

void fuzzSingleLevel(const uint8_t* data, size_t size) {
    writeInput(exportName, data, size);
    loadLevel(exportName, 0);
    putOnBoard(7);
    Level level = levelOnBoard();
    storeLevel(exportName, 0);
    // Storing must not shorten the file: an input of 5000 bytes stays at 5000, one of 10 grows to
    // 1284.
    require(lengthOf(exportName) == std::max<int64_t>(static_cast<int64_t>(size), 1284), "export length");
    // Different contents, so that a load which leaves the board alone fails the comparison.
    putOnBoard(8);
    loadLevel(exportName, 0);
    require(levelOnBoard() == level, "export round trip");
}

void fuzzSet(const uint8_t* data, size_t size) {
    uint8_t choose[3] = {};
    // The last byte comes first: an input ending in 5, 6, 7 gives choose = {7, 6, 5}. Missing
    // bytes stay 0.
    for (size_t i = 0; i < 3 && i < size; ++i) choose[i] = data[size - 1 - i];

    writeInput(setName, data, size);
    uint8_t flag;
    std::string comment, author;
    uint16_t release;
    readSetHeader(setName, flag, comment, author, release);
    require(levelCount <= tableEntries, "level count beyond the table");
    // What the arbitrary file yields now is the reference; the operations below are repeated on
    // this list, and the file must agree with it.
    std::vector<Level> levels = readAllLevels();
    int count = static_cast<int>(levels.size());

    if (count > 0) {
        int n = 1 + choose[0] % count;
        putOnBoard(n);
        require(storeLevel(setName, static_cast<uint16_t>(n)), "replacing a level");
        levels[n - 1] = levelOnBoard();
    }
    if (count < maxLevelsPerSet) {
        putOnBoard(500);
        require(storeLevel(setName, static_cast<uint16_t>(count + 1)), "appending a level");
        levels.push_back(levelOnBoard());
        ++count;
    }
    requireLevels(levels, "storing a level changed another");
    if (count >= 2) {
        int from = 1 + choose[1] % count, to = 1 + choose[2] % count;
        moveLevel(setName, static_cast<uint16_t>(from), static_cast<uint16_t>(to));
        // Erase first, then insert into the shortened list, so that the level ends at position to
        // in either direction. With A B C D, from = 3 and to = 2 give A C B D; the delete then
        // leaves A B D.
        Level moved = levels[from - 1];
        levels.erase(levels.begin() + (from - 1));
        levels.insert(levels.begin() + (to - 1), moved);

        deleteLevel(setName, static_cast<uint16_t>(to));
        levels.erase(levels.begin() + (to - 1));
        requireLevels(levels, "moving and deleting levels");
    }
    // Rewriting must leave exactly the header and one record per level, with contents and order
    // unchanged.
    rewriteSet(setName);
    require(lengthOf(setName) == setHeaderSize + levelRecordSize * static_cast<int64_t>(levels.size()),
            "packed length");
    requireLevels(levels, "rewriting the set");
}

void removeScratch() {
    std::error_code ignored;
    // Leaves the folder before removing it. The error_code forms keep file errors from throwing in
    // the exit handler.
    std::filesystem::current_path("/", ignored);
    std::filesystem::remove_all(scratch, ignored);
}

// The harness works in a scratch folder of its own: the corpus folders and
// inputs named on the command line, and the crash inputs, stay where the
// fuzzer was started.
void keepPathsHere(int* argc, char*** argv) {
    // Static, because libFuzzer goes on using argv after this returns.
    static std::vector<std::string> texts;
    static std::vector<char*> arguments;
    bool hasPrefix = false;
    texts.clear();
    for (int i = 0; i < *argc; ++i) {
        std::string argument = (*argv)[i];
        if (argument.rfind("-artifact_prefix=", 0) == 0) hasPrefix = true;
        if (i > 0 && !argument.empty() && argument[0] != '-') argument = std::filesystem::absolute(argument).string();
        texts.push_back(argument);
    }
    // By default libFuzzer writes crash inputs to the current folder, which will soon be the
    // scratch folder that removeScratch deletes.
    if (!hasPrefix) texts.push_back("-artifact_prefix=" + std::filesystem::current_path().string() + "/");
    arguments.clear();
    // Pointers are taken only once texts is complete, as growing it could move the strings. The
    // closing null is not counted in argc.
    for (std::string& text : texts) arguments.push_back(text.data());
    arguments.push_back(nullptr);
    *argc = static_cast<int>(texts.size());
    *argv = arguments.data();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Must come before current_path changes, since relative paths are resolved against the
    // starting folder.
    keepPathsHere(argc, argv);
    // Memory-backed when the machine has it: every rewrite flushes to disk.
    std::error_code ignored;
    std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ignored)
                                     ? std::filesystem::path("/dev/shm")
                                     : std::filesystem::temp_directory_path();
    // The process id keeps fuzzers running side by side apart.
    scratch = base / ("quarz-storage-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(scratch / "level");
    std::filesystem::current_path(scratch);
    std::atexit(removeScratch);
    platform::start(platform::Backend::headless);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzSingleLevel(data, size);
    fuzzSet(data, size);
    return 0;
}
