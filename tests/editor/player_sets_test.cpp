// The installed game's editor: new sets and changed shipped sets land in the
// player's folder, the shipped sets stay as they were, and the menu's list
// shows both.
#include <gtest/gtest.h>

#include <filesystem>

#include "editor/editor.h"
#include "editor_fixture.h"
#include "frontend/level_sets.h"
#include "platform/platform.h"
#include "storage/levelset.h"

namespace {

namespace fs = std::filesystem;

class PlayerSetsTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        writeSet("Knobelei.lev", 2);   // made in the plain folder, then shipped
        own = scratch + "/home/quarz/level";
        shipped = scratch + "/data/level";
        fs::create_directories(shipped);
        fs::rename("level/Knobelei.lev", shipped + "/Knobelei.lev");
        shippedBytes = fileBytes(shipped + "/Knobelei.lev");
        platform::useLevelFolders(own, shipped);
    }
    std::vector<std::string> menuList() {
        EXPECT_TRUE(listLevelSets());
        return std::vector<std::string>(setFileNames + 1, setFileNames + 1 + setCount);
    }
    std::string own, shipped;
    std::vector<uint8_t> shippedBytes;
};

TEST_F(PlayerSetsTest, ANewSetIsMadeInThePlayersFolderAndTheMenuListsIt) {
    EXPECT_EQ(menuList(), (std::vector<std::string>{"Knobelei.lev"}));
    type("Meins");
    press(enterKey);
    type("j");
    press(enterKey);
    press(escapeKey);
    press(escapeKey);
    std::string setName;
    uint16_t level = 1;
    editLevelSet(setName, level);

    EXPECT_EQ(fileBytes(own + "/Meins.lev").size(), 1344u + 1282u);
    EXPECT_FALSE(fs::exists(shipped + "/Meins.lev"));
    EXPECT_FALSE(fs::exists("level/Meins.lev"));
    EXPECT_EQ(menuList(), (std::vector<std::string>{"Knobelei.lev", "Meins.lev"}));
    EXPECT_EQ(fileBytes(shipped + "/Knobelei.lev"), shippedBytes);
}

TEST_F(PlayerSetsTest, EditingAShippedSetSavesACopyAndLeavesTheShippedOneAlone) {
    const LevelPicture level2 = storedLevel("Knobelei.lev", 2);
    // Open the set, paint a fixed stone on level 1 and save it in place.
    press(enterKey);
    platform::headless::setMouseAfter(0.00, pixelOf(20), pixelOf(2), 1);   // palette: fixed stone
    platform::headless::setMouseAfter(0.02, pixelOf(20), pixelOf(2), 0);
    platform::headless::setMouseAfter(0.04, pixelOf(9), pixelOf(9), 1);
    platform::headless::setMouseAfter(0.06, pixelOf(9), pixelOf(9), 0);
    platform::headless::queueKeyAfter(0.10, "s");
    platform::headless::queueKeyAfter(0.12, enterKey);
    platform::headless::queueKeyAfter(0.14, escapeKey);
    platform::headless::queueKeyAfter(0.16, escapeKey);
    std::string setName = "Knobelei";
    uint16_t level = 1;
    editLevelSet(setName, level);

    EXPECT_EQ(fileBytes(shipped + "/Knobelei.lev"), shippedBytes);
    ASSERT_TRUE(fs::exists(own + "/Knobelei.lev"));
    EXPECT_EQ(storedLevel("Knobelei.lev", 1).cells[8 * 20 + (9 - 5)], 30);   // read from the copy
    EXPECT_EQ(storedLevel("Knobelei.lev", 2), level2);
    EXPECT_EQ(menuList(), (std::vector<std::string>{"Knobelei.lev"}));
}

}  // namespace
