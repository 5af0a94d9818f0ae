// The level compiler's reading of sources and its checks before shipping.
#include <sstream>

#include "headless_fixture.h"
#include "level_check.h"
#include "level_source.h"

namespace {

// A source with one level; `rows` replace the first grid rows, the rest
// stay empty ground.
std::string source(std::vector<std::string> rows, const std::string& after = "", const std::string& time = "time 50") {
    std::string text = "comment Probe\nauthor Wir\nrelease 2.17\nlegend # stein_fest\nlegend @ mensch1u0\n"
                       "legend > laser_r\nlegend ^ laser_o\nlegend B bruchstein\nlegend N normal_dreh_lo\n"
                       "level Probe\n" + time + "\ngrid\n";
    // Fills up to 20 rows; rows given beyond that would be cut off.
    rows.resize(gridRows, std::string(gridColumns, '.'));
    for (const std::string& row : rows) text += row + "\n";
    return text + after;
}

std::string row(std::initializer_list<std::pair<int, char>> cells) {
    std::string text(gridColumns, '.');
    // Columns count from 1 as in the level sources, so {2, '>'} lands at index 1.
    for (auto [column, c] : cells) text[column - 1] = c;
    return text;
}

bool parse(const std::string& text, SetSource& set, std::string& error) {
    std::istringstream in(text);
    return parseSetSource(in, set, error);
}

class LevelSourceText : public HeadlessTest {};

TEST_F(LevelSourceText, AGoodSourceGivesItsCellsTimeAndHeader) {
    SetSource set;
    std::string error;
    ASSERT_TRUE(parse(source({row({{2, '>'}}), row({{5, 'N'}}), row({{9, '@'}})}, "auto 5 2 3\nsolution L2 W10 r\npar 3\n"),
                      set, error))
        << error;
    EXPECT_EQ(set.comment, "Probe");
    EXPECT_EQ(set.author, "Wir");
    // "2.17" is kept as one number, 2 * 1000 + 17.
    EXPECT_EQ(set.release, 2017);
    ASSERT_EQ(set.levels.size(), 1u);
    const LevelSource& level = set.levels[0];
    EXPECT_EQ(level.time, 50);
    // Cells are indexed column first and from 0, so [1][0] is column 2 of the first row.
    EXPECT_EQ(level.cells[1][0], 4);              // laser_r
    EXPECT_EQ(level.cells[8][2], 5);              // the start
    // "auto 5 2 3" names column 5, row 2 and speed 3. The speed goes into the high byte, above the
    // kind 13.
    EXPECT_EQ(level.cells[4][1], 3 << 8 | 13);    // a turnable mirror with speed 3
    EXPECT_EQ(level.cells[0][0], 0);
    // L2 becomes two moves, W10 a single entry that waits ten frames, and the lower-case r one
    // move 'R'. The par of 3 counts the moves without the wait.
    ASSERT_EQ(level.solution.size(), 4u);
    EXPECT_EQ(level.solution[0].direction, 'L');
    EXPECT_EQ(level.solution[2].frames, 10);
    EXPECT_EQ(level.solution[3].direction, 'R');
    EXPECT_EQ(level.par, 3);
    EXPECT_TRUE(levelProblems(level).empty());
}

TEST_F(LevelSourceText, FaultsNameTheirLine) {
    struct Case {
        std::string text, expected;
    };
    std::string good = row({{2, '>'}});
    const Case cases[] = {
        {source({good, std::string(31, '.')}), "line 14: a grid row has 32 characters"},
        {source({good, row({{3, 'x'}})}), "line 14: 'x' is not in the legend"},
        {"legend q quarzstein\n", "line 1: \"quarzstein\" is no kind the editor offers"},
        {"legend q bruchstein\nlegend q loch\n", "line 2: 'q' already stands for another kind"},
        {"time 10\n", "line 1: \"time\" belongs to a level"},
        {source({row({{1, '#'}})}, "auto 1 1 2\n"), "line 33: a cell of kind stein_fest never changes"},
        {source({good}, "auto 33 1 2\n"), "line 33: auto wants a column 1..32"},
        {source({good}, "solution L2 X\n"), "line 33: unknown solution step \"X\""},
        {source({good}, "", "time 1000"), "line 11: time is 1..999"},
        {source({good}, "solution L2 W10 U\npar 2\n"), "line 10: par 2, but the solution has 3 moves"},
        {source({good}, "par -1\n"), "line 33: par is the number of moves"},
        {"level Leer\ntime 5\ngrid\n....\n", "line 4: a grid row has 32 characters"},
        {"level Kurz\ntime 5\ngrid\n" + std::string(32, '.') + "\n", "the grid ends after 1 of 20 rows"},
        {"level Ohne\ntime 5\n", "the level has no grid"},
        {"comment x\n", "the set has no level"},
        {"release 64.0\n", "line 1: release is major.minor"},
    };
    for (const Case& c : cases) {
        SetSource set;
        std::string error;
        EXPECT_FALSE(parse(c.text, set, error)) << c.expected;
        // Only a part of the message has to match, so its wording around the expected text may
        // change.
        EXPECT_NE(error.find(c.expected), std::string::npos) << "got: " << error;
    }
}

TEST_F(LevelSourceText, LevelsThatCannotShipAreRefused) {
    struct Case {
        std::vector<std::string> rows;
        std::string expected;
    };
    // In the fourth case the '^' in row 3 fires up through the player in row 2 of column 9. In the
    // last two the '>' in column 2 fires along row 1 and reaches the piece in column 20.
    const Case cases[] = {
        {{row({{2, '>'}})}, "exactly one start"},
        {{row({{2, '>'}, {9, '@'}, {12, '@'}})}, "exactly one start of player 1, this one has 2"},
        {{row({{9, '@'}})}, "needs a cannon"},
        {{row({{2, '>'}}), row({{9, '@'}}), row({{9, '^'}})}, "starts in a beam at column 9, row 2"},
        {{row({{2, '>'}, {20, '^'}}), row({{9, '@'}})}, "a cannon is hit"},
        {{row({{2, '>'}, {20, 'B'}}), row({{9, '@'}})}, "a breakable stone is hit"},
    };
    for (const Case& c : cases) {
        SetSource set;
        std::string error;
        // These sources are well formed; their faults show only in levelProblems, so a parse
        // failure here would mean a broken test case.
        ASSERT_TRUE(parse(source(c.rows), set, error)) << error;
        std::string problems;
        // A level may have several problems, so they are joined and the expected one may stand
        // anywhere among them.
        for (const std::string& p : levelProblems(set.levels[0])) problems += p + "\n";
        EXPECT_NE(problems.find(c.expected), std::string::npos) << "expected " << c.expected << ", got: " << problems;
    }
}

// --show draws the levels read before a fault, the faulty one too: its rows
// after the fault were never read and stay blank.
TEST_F(LevelSourceText, ALevelCutShortByAFaultIsDrawnOnlyAsFarAsItWasRead) {
    std::string text = source({row({{2, '>'}}), row({{9, '@'}})});
    text.replace(text.find(std::string(gridColumns, '.')), gridColumns, std::string(gridColumns + 1, '.'));
    SetSource set;
    std::string error;
    ASSERT_FALSE(parse(text, set, error));
    EXPECT_NE(error.find("33"), std::string::npos) << error;
    // The unfinished level stays in the set although the parse failed; otherwise there would be
    // nothing to draw.
    ASSERT_EQ(set.levels.size(), 1u);
    std::string picture = beamPicture(set.levels[0]);
    std::istringstream lines(picture);
    std::string line;
    std::vector<std::string> rows;
    while (std::getline(lines, line)) rows.push_back(line);
    ASSERT_EQ(rows.size(), static_cast<size_t>(gridRows));
    EXPECT_EQ(rows[0], ".>------------------------------");
    EXPECT_EQ(rows[1], "........@.......................");
    // Unread rows are blanks, while empty ground that was read is drawn as dots, so the two can be
    // told apart.
    for (int r = 2; r < gridRows; ++r) EXPECT_EQ(rows[r], std::string(gridColumns, ' ')) << "row " << r + 1;
}

}  // namespace
