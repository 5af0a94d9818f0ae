// Levels are never lost: appending after a deletion, a rewrite that cannot be
// completed, a full disk, and the 255th table entry that shares its byte with
// the set flag.
#include "headless_fixture.h"
#include "level_files.h"
#include "model/board.h"
#include "model/globals.h"
#include "platform/platform.h"
#include "storage/levelset.h"

namespace {

class SetSafety : public HeadlessTest {};

void expectLevels(const std::string& name, std::initializer_list<int> seeds) {
    int n = 1;
    for (int seed : seeds) {
        EXPECT_EQ(loadedLevel(name, static_cast<uint16_t>(n)), patternLevel(seed)) << "level " << n;
        ++n;
    }
}

TEST_F(SetSafety, SavingAfterADeletionKeepsTheOtherLevels) {
    // "k" 2 in a set of 3 while editing level 3, then "s" 3.
    makeSet("ks.lev", 3);
    deleteLevel("ks.lev", 2);
    ASSERT_EQ(levelCount, 2);
    putOnBoard(patternLevel(30));
    EXPECT_TRUE(storeLevel("ks.lev", 3));
    EXPECT_EQ(levelCount, 3);
    expectLevels("ks.lev", {1, 3, 30});
    Bytes file = fileBytes("ks.lev");
    EXPECT_EQ(file.size(), 1344u + 1282 * 4);   // appended behind the dead record
    EXPECT_EQ(u32At(file, 12), 1344u + 1282 * 3 + 1);

    rewriteSet("ks.lev");
    EXPECT_EQ(fileBytes("ks.lev").size(), 1344u + 1282 * 3);
    expectLevels("ks.lev", {1, 3, 30});
}

TEST_F(SetSafety, AppendingToAPackedSetUsesItsSlot) {
    makeSet("dicht.lev", 2);
    deleteLevel("dicht.lev", 2);   // the dead record of level 2 is in no one's way
    putOnBoard(patternLevel(12));
    storeLevel("dicht.lev", 2);
    EXPECT_EQ(u32At(fileBytes("dicht.lev"), 8), 1282u * 2 + 63);
    EXPECT_EQ(fileBytes("dicht.lev").size(), 1344u + 1282 * 2);
    expectLevels("dicht.lev", {1, 12});
}

TEST_F(SetSafety, AnInterruptedRewriteLeavesTheOldFileWhole) {
    makeSet("halb.lev", 4);
    deleteLevel("halb.lev", 1);
    Bytes before = fileBytes("halb.lev");
    for (int64_t budget : {0, 10, 1344, 1344 + 1282 + 5}) {
        platform::headless::failWritesAfter(budget);
        rewriteSet("halb.lev");
        platform::headless::failWritesAfter(-1);
        EXPECT_EQ(fileBytes("halb.lev"), before) << budget;
        EXPECT_EQ(platform::listFiles("level/*"), std::vector<std::string>{"halb.lev"});
        EXPECT_FALSE(platform::fileExists("level/.halb.lev.neu"));
    }
    rewriteSet("halb.lev");   // with room on the disk it goes through
    EXPECT_EQ(fileBytes("halb.lev").size(), 1344u + 1282 * 3);
    expectLevels("halb.lev", {2, 3, 4});
}

TEST_F(SetSafety, AStaleCopyFromAnEarlierCrashIsReplaced) {
    makeSet("alt.lev", 2);
    writeFileBytes(".alt.lev.neu", Bytes(50000, 0xEE));
    rewriteSet("alt.lev");
    EXPECT_EQ(fileBytes("alt.lev").size(), 1344u + 1282 * 2);
    expectLevels("alt.lev", {1, 2});
}

TEST_F(SetSafety, AFailedAppendLeavesTheSetAsItWas) {
    makeSet("voll.lev", 2);
    Bytes before = fileBytes("voll.lev");
    putOnBoard(patternLevel(3));
    platform::headless::failWritesAfter(100);
    EXPECT_FALSE(storeLevel("voll.lev", 3));
    platform::headless::failWritesAfter(-1);
    Bytes after = fileBytes("voll.lev");
    EXPECT_EQ(Bytes(after.begin(), after.begin() + 1344), Bytes(before.begin(), before.begin() + 1344));
    EXPECT_EQ(u16At(after, 2), 2);
    EXPECT_EQ(levelCount, 2);
    expectLevels("voll.lev", {1, 2});
}

TEST_F(SetSafety, ASetHoldsAtMost254Levels) {
    makeSet("gross.lev", 254);
    Bytes before = fileBytes("gross.lev");
    putOnBoard(patternLevel(999));
    EXPECT_FALSE(storeLevel("gross.lev", 255));
    EXPECT_FALSE(storeLevel("gross.lev", 256));
    EXPECT_EQ(fileBytes("gross.lev"), before);
    EXPECT_EQ(levelCount, 254);
    EXPECT_TRUE(storeLevel("gross.lev", 254));   // replacing still works
    EXPECT_EQ(loadedLevel("gross.lev", 254), patternLevel(999));
    EXPECT_EQ(loadedLevel("gross.lev", 253), patternLevel(253));
}

// A set of 255 levels as other tools may write it: entry 255's top byte is
// the set flag.
Bytes setOf255(uint8_t setFlag) {
    Bytes file(1344 + 1282 * 255, 0);
    file[2] = 255;
    for (int n = 1; n <= 255; ++n) {
        putU32At(file, 4 * n, 1282u * n + 63);
        Bytes record = recordBytes(patternLevel(n));
        std::copy(record.begin(), record.end(), file.begin() + 1344 + 1282 * (n - 1));
    }
    file[1023] = setFlag;
    return file;
}

TEST_F(SetSafety, A255thLevelFromElsewhereIsReadAndKept) {
    writeFileBytes("fremd.lev", setOf255(1));
    uint8_t flag = 0;
    std::string comment, author;
    uint16_t release = 0;
    readSetHeader("fremd.lev", flag, comment, author, release);
    EXPECT_EQ(levelCount, 255);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(loadedLevel("fremd.lev", 255), patternLevel(255));

    putOnBoard(patternLevel(500));
    EXPECT_TRUE(storeLevel("fremd.lev", 255));   // in place: the flag byte stays
    writeSetHeader("fremd.lev", 1, comment, author, release);
    rewriteSet("fremd.lev");
    Bytes file = fileBytes("fremd.lev");
    EXPECT_EQ(file.size(), 1344u + 1282 * 255);
    EXPECT_EQ(file[1023], 1);
    EXPECT_EQ(loadedLevel("fremd.lev", 255), patternLevel(500));
    EXPECT_EQ(loadedLevel("fremd.lev", 254), patternLevel(254));

    moveLevel("fremd.lev", 255, 1);
    EXPECT_EQ(loadedLevel("fremd.lev", 1), patternLevel(500));
    EXPECT_EQ(loadedLevel("fremd.lev", 255), patternLevel(254));
    EXPECT_EQ(fileBytes("fremd.lev")[1023], 1);
    deleteLevel("fremd.lev", 1);
    EXPECT_EQ(levelCount, 254);
    EXPECT_EQ(loadedLevel("fremd.lev", 254), patternLevel(254));
}

TEST_F(SetSafety, AFarRecordMovedToNumber255KeepsTheSetFlag) {
    Bytes file = setOf255(1);
    putU32At(file, 4, 0x20000000);   // level 1 points far past the end: an empty level
    writeFileBytes("weit.lev", file);
    moveLevel("weit.lev", 1, 255);
    Bytes moved = fileBytes("weit.lev");
    EXPECT_EQ(moved[1023], 1);
    EXPECT_EQ(loadedLevel("weit.lev", 255), emptyLevel());
    EXPECT_EQ(loadedLevel("weit.lev", 1), patternLevel(2));
    EXPECT_EQ(loadedLevel("weit.lev", 254), patternLevel(255));
}

// levelCount tells the count of the set read last, which need not be the set
// an operation is given: every operation reads the count from its own file.
TEST_F(SetSafety, EachOperationTakesTheCountFromItsOwnFile) {
    makeSet("zwei.lev", 2);
    makeSet("fuenf.lev", 5);
    ASSERT_EQ(levelCount, 5);
    putOnBoard(patternLevel(40));
    EXPECT_TRUE(storeLevel("zwei.lev", 3));   // an append, not a replacement of a level 3
    EXPECT_EQ(levelCount, 3);
    expectLevels("zwei.lev", {1, 2, 40});
    levelCount = 5;
    deleteLevel("zwei.lev", 3);   // the last but one of its own three
    EXPECT_EQ(levelCount, 2);
    levelCount = 1;
    moveLevel("zwei.lev", 2, 1);   // allowed: the file has two levels
    expectLevels("zwei.lev", {2, 1});
    loadedLevel("zwei.lev", 3);
    EXPECT_TRUE(boardHoldsSentinel()) << "no level 3 any more";
    expectLevels("fuenf.lev", {1, 2, 3, 4, 5});
}

// Every level of the set, in number order, as loadLevel gives it.
std::vector<Level> setLevels(const std::string& name) {
    uint8_t flag = 0;
    std::string comment, author;
    uint16_t release = 0;
    readSetHeader(name, flag, comment, author, release);
    std::vector<Level> levels;
    for (uint16_t n = 1; n <= levelCount; ++n) levels.push_back(loadedLevel(name, n));
    return levels;
}

struct Renumbering {
    const char* what;
    bool fullSet;   // 255 levels as other tools write them, else 5 of our own
    void (*apply)();
};

// The disk fills or the program stops after any of the writes of a delete or
// a move (or before the first): the set reads as it was or as it is to be,
// never as a mix, and packing it afterwards keeps every level.
TEST_F(SetSafety, ADeleteOrMoveCutShortLeavesTheSetAsBeforeOrAsAfter) {
    const Renumbering cases[] = {
        {"delete 2 of 5", false, [] { deleteLevel("stop.lev", 2); }},
        {"delete 1 of 5", false, [] { deleteLevel("stop.lev", 1); }},
        {"move 2 to 5", false, [] { moveLevel("stop.lev", 2, 5); }},
        {"move 4 to 1", false, [] { moveLevel("stop.lev", 4, 1); }},
        {"move 255 to 1", true, [] { moveLevel("stop.lev", 255, 1); }},
    };
    for (const Renumbering& c : cases) {
        auto freshSet = [&] {
            if (c.fullSet)
                writeFileBytes("stop.lev", setOf255(1));
            else
                makeSet("stop.lev", 5);
        };
        freshSet();
        const std::vector<Level> before = setLevels("stop.lev");
        c.apply();
        const std::vector<Level> after = setLevels("stop.lev");
        ASSERT_NE(before, after) << c.what;
        for (int writes = 0; writes <= 5; ++writes) {
            for (bool byBytes : {false, true}) {
                if (byBytes && writes > 0) continue;   // a full disk before the first byte
                freshSet();
                if (byBytes)
                    platform::headless::failWritesAfter(0);
                else
                    platform::headless::failWritesAfterCalls(writes);
                c.apply();
                platform::headless::failWritesAfter(-1);
                platform::headless::failWritesAfterCalls(-1);
                const std::vector<Level> cut = setLevels("stop.lev");
                EXPECT_TRUE(cut == before || cut == after) << c.what << ", stopped after " << writes << " writes";
                rewriteSet("stop.lev");
                EXPECT_EQ(setLevels("stop.lev"), cut) << c.what << ", packed after " << writes << " writes";
                EXPECT_EQ(fileBytes("stop.lev")[1023], 1) << c.what;
            }
        }
    }
}

}  // namespace
