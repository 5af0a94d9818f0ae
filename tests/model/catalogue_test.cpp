/*
 * Checks the table of element kinds and the editor palette, both filled from built-in data. The
 * catalogue is global, so the fixture clears and refills it before each test, and the tests then
 * read the records directly. The callback test clears and fills once more, to watch the order in
 * which records arrive.
 */
#include <gtest/gtest.h>

#include "model/catalogue.h"

namespace {

class Catalogue : public ::testing::Test {
protected:
    void SetUp() override {
        clearCatalogue();
        fillCatalogue();
        fillEditorPalette();
    }
};

TEST_F(Catalogue, FillsKindsZeroToFortyTwoFromTheBuiltInTable) {
    // Kind 42, the error tile, has a record too but lies above the last regular kind.
    EXPECT_EQ(lastRegularKind, 41);
    EXPECT_EQ(elementKinds[0].name, "leer");
    EXPECT_EQ(elementKinds[13].name, "normal_dreh_lo");
    EXPECT_EQ(elementKinds[42].name, "fehler");
    // Both breakable stones share their pictures but not their beams.
    EXPECT_EQ(elementKinds[6].name, elementKinds[34].name);
    EXPECT_EQ(elementKinds[6].exitsUp, 0);
    EXPECT_EQ(elementKinds[34].exitsUp, 1);
}

TEST_F(Catalogue, SlotsAboveFortyTwoStayZeroed) {
    for (int k = 43; k < kindSlots; ++k) {
        const ElementKind& e = elementKinds[k];
        EXPECT_TRUE(e.name.empty()) << k;
        EXPECT_EQ(e.exitsUp | e.exitsDown | e.exitsLeft | e.exitsRight, 0) << k;
        // Only the walkable bit is tested; other flag bits may be set without failing here.
        EXPECT_EQ(e.tileFlags & walkable, 0) << k;
        EXPECT_EQ(e.successor, 0) << k;
        EXPECT_EQ(e.frames[0], nullptr) << k;
        EXPECT_EQ(e.smallImage, nullptr) << k;
    }
}

// Directions are those in which the beam travels: going up into kind 11 it leaves to the left.
// Half mirrors also let it pass, so 15 gives up and left together, and 0 as result means the beam
// is stopped.
TEST_F(Catalogue, MirrorsTurnBeamsAsTheirDiagonalSays) {
    // "_lo" runs top-left to bottom-right, "_ro" bottom-left to top-right.
    struct Case { int kind; uint8_t in; uint8_t out; };
    const Case cases[] = {
        {11, up, left}, {11, down, right}, {11, left, up}, {11, right, down},
        {12, up, right}, {12, down, left}, {12, left, down}, {12, right, up},
        {15, up, up | left}, {16, right, right | up},
        {0, up, up}, {0, left, left}, {27, right, 0}, {36, down, down},
    };
    for (const Case& c : cases) EXPECT_EQ(exitsFor(elementKinds[c.kind], c.in), c.out) << "kind " << c.kind;
}

TEST_F(Catalogue, SuccessorsPairTurnablesAndCycleTriangles) {
    EXPECT_EQ(elementKinds[13].successor, 14);
    EXPECT_EQ(elementKinds[14].successor, 13);
    EXPECT_EQ(elementKinds[31].successor, 32);
    // The four tips form a ring: 23, 24, 25, 26 and back to 23.
    for (int k = 23; k <= 26; ++k) EXPECT_EQ(elementKinds[k].successor, k == 26 ? 23 : k + 1);
    EXPECT_EQ(elementKinds[0].successor, 36);   // a turn on the floor opens a hole
    EXPECT_EQ(elementKinds[36].successor, 0);   // and one on the hole closes it
    EXPECT_TRUE(elementKinds[36].tileFlags & walkable);
    EXPECT_EQ(elementKinds[30].successor, 30);  // fixed: neither pushed nor turned
}

TEST_F(Catalogue, EditorPaletteOffersAllButTheInternalKinds) {
    // Column 1 offers kinds 0 to 5 and column 2 kinds 11 to 41, so 6 to 10 and 42 can't be picked.
    for (int r = 1; r <= 6; ++r) EXPECT_EQ(editorPalette[r][1], r - 1);
    for (int r = 7; r <= 31; ++r) EXPECT_EQ(editorPalette[r][1], 0);
    for (int r = 1; r <= 31; ++r) EXPECT_EQ(editorPalette[r][2], r + 10);
}

TEST_F(Catalogue, CallsBackOncePerKindInOrder) {
    // Static, because the lambda captures nothing and can still reach them; next is reset by hand
    // as it outlives a run.
    static int calls[builtInKinds];
    static int next;
    next = 0;
    clearCatalogue();
    fillCatalogue([](int k) {
        calls[next++] = k;
        EXPECT_FALSE(elementKinds[k].name.empty());   // the record is stored before
    });
    ASSERT_EQ(next, builtInKinds);
    for (int k = 0; k < builtInKinds; ++k) EXPECT_EQ(calls[k], k);
}

}  // namespace
