// Writes a few small level sets into <dir> as the storage fuzzer's seed
// corpus: empty, packed, with gaps and dead records, and a single level.
#include <filesystem>
#include <string>

#include "model/board.h"
#include "model/globals.h"
#include "platform/platform.h"
#include "storage/levelset.h"

namespace {

void paintLevel(int seed) {
    timeLeft = static_cast<int16_t>(60 + seed);
    // Fills about one cell in seven: with seed 1, x = 1 and y = 10 give 14 % 7 == 0 and the value
    // 2.
    for (int x = 1; x <= lastPlayColumn; ++x)
        for (int y = firstPlayRow; y <= lastPlayRow; ++y)
            board[x][y] = static_cast<uint16_t>((x * 3 + y + seed) % 7 == 0 ? (x + seed) % 42 : 0);
    board[2 + seed][9] = static_cast<uint16_t>(3 << 8 | 36);   // a hole that opens and closes
}

void newSet(const std::string& name, int levels) {
    // Starts the set empty; storing level n while n - 1 exist then appends it.
    levelCount = 0;
    writeSetHeader(name, 1, "neues Spiel", "unbekannt", 1000 + levels);
    for (int n = 1; n <= levels; ++n) {
        paintLevel(n);
        storeLevel(name, static_cast<uint16_t>(n));
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    namespace fs = std::filesystem;
    // Made absolute before the current folder changes.
    fs::path seeds = fs::absolute(argv[1]);
    fs::path work = seeds.string() + ".work";
    // Leftovers of an earlier run would be copied along as seeds.
    fs::remove_all(work);
    fs::create_directories(work / "level");
    fs::create_directories(seeds);
    fs::current_path(work);
    platform::start(platform::Backend::headless);

    newSet("leer.lev", 0);
    newSet("eins.lev", 1);
    newSet("drei.lev", 3);
    newSet("luecken.lev", 3);
    // The delete leaves two levels, so the store at 3 appends one, which the move then puts first.
    deleteLevel("luecken.lev", 2);
    paintLevel(9);
    storeLevel("luecken.lev", 3);
    moveLevel("luecken.lev", 3, 1);
    newSet("gepackt.lev", 3);
    deleteLevel("gepackt.lev", 1);
    // Packs the file after the delete, unlike the set above.
    rewriteSet("gepackt.lev");
    paintLevel(4);
    storeLevel("einzeln.export", 0);

    platform::shutdown();
    for (const fs::directory_entry& made : fs::directory_iterator(work / "level"))
        fs::copy_file(made.path(), seeds / made.path().filename(), fs::copy_options::overwrite_existing);
    // Leaves the work folder before it is removed.
    fs::current_path(seeds);
    fs::remove_all(work);
    return 0;
}
