/*
 * Checks how level set files become the menu's list: names are shortened for display, sorted, and
 * collected from the level folder. The listing tests put files into that folder and call
 * listLevelSets, which leaves its result in globals whose entries count from 1 up to setCount.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "frontend/level_sets.h"
#include "headless_fixture.h"

namespace {

TEST(MenuNames, DropNumberPrefixAndExtension) {
    struct Case { const char* file; const char* shown; };
    // Up to three digits followed by a dash are dropped, so 123-X.lev gives X but 1234-X.lev keeps
    // its number. The last four characters go as the extension, and at most 12 characters are
    // shown.
    const Case cases[] = {
        {"01-Anfang.lev", "Anfang"},
        {"7-Test.lev", "Test"},
        {"123-X.lev", "X"},
        {"1234-X.lev", "1234-X"},
        {"Meine.lev", "Meine"},
        {"2024.lev", "2024"},
        {"12ab.lev", "12ab"},
        {"Sehr_langer_Name.lev", "Sehr_langer_"},
        {".lev", ""},
        {"-x.lev", "-x"},
        {"1-.lev", ""},
        {"ab", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(menuNameFor(c.file), c.shown) << c.file;
}

std::vector<std::string> sorted(std::vector<std::string> names) {
    // sortNames takes inclusive bounds, so slot 0 stays unused and the names occupy slots 1 to n.
    std::vector<std::string> list(names.size() + 1);
    for (size_t i = 0; i < names.size(); ++i) list[i + 1] = names[i];
    sortNames(list.data(), 1, static_cast<int>(names.size()));
    return {list.begin() + 1, list.end()};
}

TEST(SortNames, IgnoresCaseOfLettersAndPutsPrefixesFirst) {
    EXPECT_EQ(sorted({"b.lev", "A.lev", "c.lev"}), (std::vector<std::string>{"A.lev", "b.lev", "c.lev"}));
    EXPECT_EQ(sorted({"abc", "ab", "a"}), (std::vector<std::string>{"a", "ab", "abc"}));
    // Digits compare as characters, so 10 precedes 9. The underscore (95 in ASCII) lies between
    // the upper and lower case letters; its place before alpha shows that letters are compared as
    // lower case.
    EXPECT_EQ(sorted({"Zeta", "_x", "alpha", "10-x", "9-y"}),
              (std::vector<std::string>{"10-x", "9-y", "_x", "alpha", "Zeta"}));
    EXPECT_EQ(sorted({"one"}), (std::vector<std::string>{"one"}));
}

TEST(SortNames, KeepsEveryEntryOfALongList) {
    std::vector<std::string> names;
    // 7919 and 1000 share no factor, so the 255 names all differ.
    for (int i = 0; i < 255; ++i) names.push_back("set" + std::to_string((i * 7919) % 1000));
    std::vector<std::string> out = sorted(names);
    ASSERT_EQ(out.size(), names.size());
    for (size_t i = 1; i < out.size(); ++i) EXPECT_LE(out[i - 1], out[i]);
}

class LevelSetListing : public HeadlessTest {
protected:
    void touch(const std::string& path) { std::ofstream(path).put('\0'); }
};

TEST_F(LevelSetListing, FindsOrdinaryLevFilesSortedWithMenuNames) {
    touch("level/c.lev");
    touch("level/02-Zwei.lev");
    touch("level/b.lev");
    touch("level/.versteckt.lev");
    touch("level/notes.txt");
    std::filesystem::create_directory("level/dir.lev");
    ASSERT_TRUE(listLevelSets());
    ASSERT_EQ(setCount, 3);
    // The file name decides the order: by menu name, Zwei would come last.
    EXPECT_EQ(setFileNames[1], "02-Zwei.lev");
    EXPECT_EQ(setFileNames[2], "b.lev");
    EXPECT_EQ(setFileNames[3], "c.lev");
    EXPECT_EQ(setDisplayNames[1], "Zwei");
    EXPECT_EQ(setDisplayNames[3], "c");
}

TEST_F(LevelSetListing, ReportsAnEmptyFolder) { EXPECT_FALSE(listLevelSets()); }

TEST_F(LevelSetListing, StopsAtTwoHundredFiftyFiveSets) {
    for (int i = 0; i < 260; ++i) touch("level/s" + std::to_string(i) + ".lev");
    ASSERT_TRUE(listLevelSets());
    EXPECT_EQ(setCount, 255);
}

}  // namespace
