// Damaged set files: every operation stays within the file and its tables,
// levels that can be read are never changed by work on other levels, and a
// rewrite keeps them all. Run under the sanitizers in CI.
#include <functional>
#include <vector>

#include "headless_fixture.h"
#include "level_files.h"
#include "model/board.h"
#include "model/globals.h"
#include "storage/levelset.h"

namespace {

constexpr size_t header = 1344;
constexpr size_t record = 1282;

// Builds an intact set whose records lie back to back in level order, as the base that most cases
// then damage. Only the low byte of the count is written, so count must stay at 255 or below.
Bytes packedSet(int count) {
    Bytes file(header + record * count, 0);
    file[2] = static_cast<uint8_t>(count);
    for (int n = 1; n <= count; ++n) {
        // Entry n sits at byte 4 * n and holds a position counted from 1. Level 1 gives 1282 + 63
        // = 1345, which is index 1344, the first byte after the header.
        putU32At(file, 4 * n, 1282u * n + 63);
        Bytes level = recordBytes(patternLevel(n));
        std::copy(level.begin(), level.end(), file.begin() + header + record * (n - 1));
    }
    return file;
}

struct CorruptCase {
    const char* what;
    std::function<Bytes()> make;
};

const std::vector<CorruptCase>& corruptCases() {
    // Bytes 4, 8 and 12 are the entries of levels 1, 2 and 3. The bytes 0x2C and 0x01 make a count
    // of 300, and 1345 + 641 points to the middle of the first record.
    static const std::vector<CorruptCase> cases = {
        {"empty file", [] { return Bytes{}; }},
        {"three bytes", [] { return Bytes{0, 0, 5}; }},
        {"header cut short", [] { Bytes f = packedSet(3); f.resize(100); return f; }},
        {"last record cut short", [] { Bytes f = packedSet(3); f.resize(f.size() - 700); return f; }},
        {"count above 255", [] { Bytes f = packedSet(3); f[2] = 0x2C; f[3] = 0x01; return f; }},
        {"count 0xFFFF", [] { Bytes f = packedSet(2); f[2] = f[3] = 0xFF; return f; }},
        {"entry of 0", [] { Bytes f = packedSet(3); putU32At(f, 8, 0); return f; }},
        {"entry past the end", [] { Bytes f = packedSet(3); putU32At(f, 8, 90000); return f; }},
        {"entry at 4 GiB", [] { Bytes f = packedSet(3); putU32At(f, 12, 0xFFFFFFFF); return f; }},
        {"entry into the header", [] { Bytes f = packedSet(3); putU32At(f, 4, 1); return f; }},
        {"entry across the header's end", [] { Bytes f = packedSet(3); putU32At(f, 4, 1000); return f; }},
        {"two entries, one record", [] { Bytes f = packedSet(3); putU32At(f, 12, u32At(f, 4)); return f; }},
        {"overlapping records", [] { Bytes f = packedSet(3); putU32At(f, 8, 1345 + 641); return f; }},
        {"count beyond the records", [] { Bytes f = packedSet(2); f[2] = 9; return f; }},
        {"255 levels, no records", [] { Bytes f(header, 0xFF); f[2] = 255; f[3] = 0; return f; }},
    };
    return cases;
}

// The parameter is an index into corruptCases. The vector levels is the expected state: each test
// applies its operation to the file and to the vector, then compares the two.
class CorruptSet : public HeadlessTest, public ::testing::WithParamInterface<size_t> {
protected:
    const std::string name = "kaputt.lev";
    uint16_t count = 0;
    std::vector<Level> levels;   // index n - 1

    void SetUp() override {
        HeadlessTest::SetUp();
        writeFileBytes(name, corruptCases()[GetParam()].make());
        readCount();
        // The yardstick is what loads from the damaged file before any change, not the patterns
        // that packedSet wrote. A level with a bad entry must therefore go on giving the same
        // result.
        for (int n = 1; n <= count; ++n) levels.push_back(loadedLevel(name, static_cast<uint16_t>(n)));
    }
    void readCount() {
        uint8_t flag;
        std::string comment, author;
        uint16_t release;
        readSetHeader(name, flag, comment, author, release);
        // Keeps the count found at the start, because the global levelCount follows later
        // operations.
        count = levelCount;
    }
    void expectLevels(const std::vector<Level>& expected) {
        // Stops here on a wrong count, before levels are compared that may not be there.
        ASSERT_EQ(levelCount, expected.size());
        for (size_t n = 1; n <= expected.size(); ++n)
            EXPECT_EQ(loadedLevel(name, static_cast<uint16_t>(n)), expected[n - 1]) << "level " << n;
    }
};

TEST_P(CorruptSet, TheCountNeverExceedsTheTable) { EXPECT_LE(count, 255); }

TEST_P(CorruptSet, StoringALevelChangesOnlyThatLevel) {
    // The step limits a large set to a few samples: 255 levels give a step of 64 and test 1, 65,
    // 129 and 193, while a set of three tests them all.
    for (uint16_t n = 1; n <= count; n += 1 + count / 4) {
        // Patterns from 101 up differ in number from those of packedSet, so that a store without
        // effect can be noticed.
        putOnBoard(patternLevel(100 + n));
        ASSERT_TRUE(storeLevel(name, n)) << n;
        levels[n - 1] = patternLevel(100 + n);
        expectLevels(levels);
    }
    // Storing one past the last level appends it, which needs a free place in the table.
    if (count < maxLevelsPerSet) {
        putOnBoard(patternLevel(300));
        ASSERT_TRUE(storeLevel(name, static_cast<uint16_t>(count + 1)));
        levels.push_back(patternLevel(300));
        expectLevels(levels);
    }
}

TEST_P(CorruptSet, DeletingAndMovingRenumberWhatIsThere) {
    if (count >= 2) {
        moveLevel(name, 1, count);
        // Moving level 1 to the end shifts the others down by one: 1, 2, 3 becomes 2, 3, 1. The
        // deletion then leaves 3, 1.
        std::rotate(levels.begin(), levels.begin() + 1, levels.end());
        expectLevels(levels);
        deleteLevel(name, 1);
        levels.erase(levels.begin());
        expectLevels(levels);
    } else {
        // With fewer than two levels neither call may change a byte, so a lone level is not
        // deleted.
        Bytes before = fileBytes(name);
        deleteLevel(name, 1);
        moveLevel(name, 1, 2);
        EXPECT_EQ(fileBytes(name), before);
    }
}

TEST_P(CorruptSet, RewriteKeepsEveryReadableLevel) {
    rewriteSet(name);
    // Each level gets a full record of its own, even where entries shared one or records
    // overlapped. A set without levels shrinks or grows to the bare header.
    EXPECT_EQ(fileBytes(name).size(), header + record * count);
    expectLevels(levels);
    rewriteSet(name);   // a packed set rewrites to the same bytes
    Bytes once = fileBytes(name);
    rewriteSet(name);
    EXPECT_EQ(fileBytes(name), once);
}

TEST_P(CorruptSet, LevelsBeyondTheCountLoadNothing) {
    // The returned level does not matter here. The untouched sentinel on the board shows that
    // nothing was loaded.
    loadedLevel(name, static_cast<uint16_t>(count + 1));
    EXPECT_TRUE(boardHoldsSentinel());
}

INSTANTIATE_TEST_SUITE_P(Files, CorruptSet, ::testing::Range<size_t>(0, corruptCases().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             // GoogleTest accepts only letters, digits and underscores in a
                             // parameter's name, and each name must be unique. Two descriptions
                             // that differ only in punctuation would therefore clash.
                             std::string label = corruptCases()[info.param].what;
                             for (char& c : label)
                                 if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                             return label;
                         });

}  // namespace
