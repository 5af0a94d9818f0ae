// The rules apart from the screen: every shipped level, played through the
// real run loop with its pictures drawn and played by the rules alone, must
// leave the same state after every frame, for its written solution and for a
// stretch of random steering; and on screen, the picture after every frame
// must be the state drawn afresh. The run loop records the input it gave the
// rules, and a state taken away and put back runs on the same.
#include <cstdio>
#include <random>

#include "frontend/sprites.h"
#include "headless_fixture.h"
#include "level_source.h"
#include "shipped_level_copies.h"
#include "model/board.h"
#include "model/catalogue.h"
#include "model/globals.h"
#include "platform/platform.h"
#include "mechanics/level_changes.h"
#include "play/level_screen.h"
#include "play/player_control.h"
#include "play/run_loop.h"
#include "play/simulation.h"


namespace {

struct FrameState {
    uint64_t digest = 0;
    int endCode = 0, livesLost = 0, score = 0, timeLeft = 0, cannons = 0;
    int playerX = 0, playerY = 0, playerStep = 0;
    bool operator==(const FrameState&) const = default;
};

void PrintTo(const FrameState& s, std::ostream* os) {
    *os << "digest " << std::hex << s.digest << std::dec << " end " << s.endCode << " lost " << s.livesLost << " score "
        << s.score << " time " << s.timeLeft << " cannons " << s.cannons << " player " << s.playerX << "," << s.playerY
        << " step " << s.playerStep;
}

FrameState stateAfter(const RunResult& r) {
    return {levelStateDigest(), r.endCode,  r.livesLost,   score,          timeLeft,
            cannonCount,        players[1].x, players[1].y, players[1].step};
}

// Arrow keys held for random stretches, now and then two at once.
KeyScript randomScript(unsigned seed, int frames) {
    std::mt19937 random(seed);
    const uint16_t choices[] = {0, keyUp, keyDown, keyLeft, keyRight, keyUp | keyLeft, keyDown | keyRight};
    KeyScript script;
    for (int frame = 1; frame <= frames; frame += 1 + static_cast<int>(random() % 23))
        script.changes.push_back({frame, {choices[random() % 7], {}}});
    return script;
}

// What a run saw, frame by frame.
std::vector<FrameState> observed;
int frameLimit = 0;

bool observe(int frame, const RunResult& r) {
    observed.push_back(stateAfter(r));
    return frame < frameLimit;
}

void startGame(const std::string& level) {
    difficulty = level;
    runMode = runGame;
    lives = 3;
    score = 0;
    for (uint8_t& owner : inputOwner) owner = 0;
    inputOwner[arrowKeys] = 1;
    for (uint8_t& latch : turnLatch) latch = 0;
}

std::vector<FrameState> playOnScreen(const std::string& setName, int level, const std::string& difficultyText,
                                     const KeyScript& script, int maxFrames) {
    startGame(difficultyText);
    observed.clear();
    frameLimit = maxFrames;
    frameObserver = observe;
    setRunInputScript(&script);
    playLevel(setName, static_cast<uint16_t>(level));
    setRunInputScript(nullptr);
    frameObserver = nullptr;
    return observed;
}

std::vector<FrameState> playScreenless(const std::string& setName, int level, const std::string& difficultyText,
                                       const KeyScript& script, int maxFrames) {
    startGame(difficultyText);
    startScreenlessLevel(setName, static_cast<uint16_t>(level), difficultyText);
    std::vector<FrameState> states;
    RunResult r;
    for (int frame = 1; r.endCode == 0 && frame <= maxFrames; ++frame) {
        r = stepScreenlessFrame(script.at(frame));
        states.push_back(stateAfter(r));
    }
    return states;
}

void expectSameFrames(const std::vector<FrameState>& onScreen, const std::vector<FrameState>& screenless,
                      const std::string& what) {
    ASSERT_EQ(onScreen.size(), screenless.size()) << what;
    for (size_t i = 0; i < onScreen.size(); ++i) ASSERT_EQ(screenless[i], onScreen[i]) << what << " frame " << i + 1;
}

class ScreenlessPlay : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        graphicsDir = std::string(QUARZ_LEVEL_SETS) + "/../grafik/bmp/";
        loadAllPictures();
        std::string error;
        ASSERT_TRUE(copyShippedSets(levels, error)) << error;
        ASSERT_FALSE(levels.empty());
    }
    void TearDown() override {
        releasePictures();
        graphicsDir = "grafik/bmp/";
        HeadlessTest::TearDown();
    }
    std::vector<PlayableLevel> levels;
};

TEST_F(ScreenlessPlay, EveryPlayableLevelLeavesTheSameStateAfterEveryFrame) {
    const char* difficulties[] = {"schwer", "leicht", "mittel", " frei "};
    for (size_t i = 0; i < levels.size(); ++i) {
        const PlayableLevel& level = levels[i];
        const std::string name = level.setName + " level " + std::to_string(level.number);
        const KeyScript solution = solutionScript(level.source);
        const std::vector<FrameState> won = playOnScreen(level.setName, level.number, "schwer", solution, 20000);
        ASSERT_FALSE(won.empty());
        EXPECT_EQ(won.back().endCode, endWon) << name << ": the solution wins on screen";
        expectSameFrames(won, playScreenless(level.setName, level.number, "schwer", solution, 20000),
                         name + ", solution");

        const KeyScript wander = randomScript(static_cast<unsigned>(i + 1), 1200);
        const char* d = difficulties[i % 4];
        expectSameFrames(playOnScreen(level.setName, level.number, d, wander, 1200),
                         playScreenless(level.setName, level.number, d, wander, 1200), name + ", random steering");
    }
}

TEST_F(ScreenlessPlay, TheRunLoopRecordsTheInputItGaveTheRules) {
    const PlayableLevel& level = levels.front();
    const KeyScript wander = randomScript(7, 400);
    const std::vector<FrameState> frames = playOnScreen(level.setName, level.number, "leicht", wander, 400);
    const KeyScript& recorded = lastRunInput();
    EXPECT_EQ(recorded.lastFrame, static_cast<int>(frames.size()));
    for (int frame = 1; frame <= recorded.lastFrame; ++frame)
        ASSERT_EQ(recorded.at(frame), wander.at(frame)) << "frame " << frame;
    // Fed back in, the recording plays the same run.
    const KeyScript copy = recorded;
    expectSameFrames(playOnScreen(level.setName, level.number, "leicht", copy, 400), frames, "recording fed back");
}

TEST_F(ScreenlessPlay, AStatePutBackRunsOnTheSame) {
    const PlayableLevel& level = levels.back();
    const KeyScript solution = solutionScript(level.source);
    startGame("schwer");
    startScreenlessLevel(level.setName, static_cast<uint16_t>(level.number), "schwer");
    const int half = solution.changes.back().frame / 2;
    for (int frame = 1; frame <= half; ++frame) stepScreenlessFrame(solution.at(frame));
    const LevelState middle = captureLevelState();
    const uint64_t middleDigest = levelStateDigest();
    std::vector<FrameState> first, second;
    RunResult r;
    for (int frame = half + 1; r.endCode == 0; ++frame) first.push_back(stateAfter(r = stepScreenlessFrame(solution.at(frame))));
    ASSERT_EQ(r.endCode, endWon);
    EXPECT_NE(levelStateDigest(), middleDigest);
    restoreLevelState(middle);
    EXPECT_EQ(levelStateDigest(), middleDigest);
    EXPECT_EQ(levelFrame(), half);
    r = {};
    for (int frame = half + 1; r.endCode == 0; ++frame) second.push_back(stateAfter(r = stepScreenlessFrame(solution.at(frame))));
    expectSameFrames(first, second, "after putting the state back");

    // The solver's copies take only the job slots in use: the slots past
    // them, left from the end of the run in the copy and filled with
    // anything in the level, change nothing.
    LevelState live = captureLevelState();
    restoreLevelState(middle);
    captureLiveLevelState(live);
    r = {};
    for (int frame = half + 1; r.endCode == 0; ++frame) r = stepScreenlessFrame(solution.at(frame));
    for (Job& job : jobs) job = Job{3, 3, 1, 0, 0, plain, 1, 7};   // nothing the rules may read
    restoreLiveLevelState(live);
    EXPECT_EQ(levelStateDigest(), middleDigest);
    EXPECT_EQ(levelFrame(), half);
    std::vector<FrameState> third;
    r = {};
    for (int frame = half + 1; r.endCode == 0; ++frame) third.push_back(stateAfter(r = stepScreenlessFrame(solution.at(frame))));
    expectSameFrames(first, third, "after putting the live slots back");
}

// The playfield's pixels (board rows 5 to 24), into a buffer kept between
// frames.
void copyPlayfield(std::vector<uint32_t>& pixels) {
    pixels.resize(400 * 640);
    for (int py = 80; py < 480; ++py) {
        const auto* row = reinterpret_cast<const uint32_t*>(platform::screenPixels() + platform::screenPitch() * py);
        std::copy(row, row + 640, pixels.begin() + (py - 80) * 640);
    }
}

// The cells whose pixels differ, as "(x,y)" texts.
std::string cellsThatDiffer(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    std::string cells;
    for (int x = 1; x <= 32; ++x)
        for (int y = 5; y <= 24; ++y) {
            bool same = true;
            for (int py = 20 * y - 20; py < 20 * y && same; ++py)
                for (int px = 20 * x - 20; px < 20 * x && same; ++px)
                    same = a[(py - 80) * 640 + px] == b[(py - 80) * 640 + px];
            if (!same) cells += "(" + std::to_string(x) + "," + std::to_string(y) + ")";
        }
    return cells;
}

struct PictureCheck {
    int frames = 0;
    int compared = 0;
    int mismatchFrame = 0;
    std::string cells;
    int glidingFrames = 0;   // frames with a piece on its way
    int walkingFrames = 0;   // frames with the figure between two cells
};
PictureCheck pictureCheck;

// Each frame of the first 200 is compared, then every seventh (a wrong cell
// stays wrong until it is drawn anew; seven is prime to the walk's ten frames
// and the twelve of an automatic cell).
bool comparePictureAfterFrame(int frame, const RunResult&) {
    pictureCheck.frames = frame;
    if (frame > 200 && frame % 7 != 0) return frame < frameLimit;
    static std::vector<uint32_t> shown, fresh;
    copyPlayfield(shown);
    drawLevelPicture();
    copyPlayfield(fresh);
    pictureCheck.compared += 1;
    for (int i = 0; i <= jobCount && i < jobSlots; ++i)
        if (isMovingJob(jobs[i]) && jobs[i].phase > 4 && jobs[i].phase < 24) {
            pictureCheck.glidingFrames += 1;
            break;
        }
    if (players[1].step != 0) pictureCheck.walkingFrames += 1;
    if (shown != fresh) {
        pictureCheck.mismatchFrame = frame;
        pictureCheck.cells = cellsThatDiffer(shown, fresh);
        return false;
    }
    return frame < frameLimit;
}

PictureCheck checkPictures(const std::string& setName, int level, const std::string& difficultyText,
                           const KeyScript& script, int maxFrames) {
    startGame(difficultyText);
    pictureCheck = PictureCheck{};
    frameLimit = maxFrames;
    frameObserver = comparePictureAfterFrame;
    setRunInputScript(&script);
    playLevel(setName, static_cast<uint16_t>(level));
    setRunInputScript(nullptr);
    frameObserver = nullptr;
    return pictureCheck;
}

TEST_F(ScreenlessPlay, ThePictureAfterEveryFrameIsTheStateDrawnAfresh) {
    int gliding = 0, walking = 0, frames = 0;
    for (size_t i = 0; i < levels.size(); ++i) {
        const PlayableLevel& level = levels[i];
        const std::string name = level.setName + " level " + std::to_string(level.number);
        // Every solution, and random steering on every fourth level (each
        // frame's fresh picture is costly).
        std::vector<KeyScript> scripts{solutionScript(level.source)};
        if (i % 4 == 0) scripts.push_back(randomScript(static_cast<unsigned>(100 + i), 600));
        for (const KeyScript& script : scripts) {
            const PictureCheck check = checkPictures(level.setName, level.number, "leicht", script, 600);
            EXPECT_EQ(check.mismatchFrame, 0) << name << ": cells " << check.cells;
            gliding += check.glidingFrames;
            frames += check.compared;
            walking += check.walkingFrames;
        }
    }
    // The levels pushed and slid pieces and walked the figure.
    EXPECT_GT(gliding, 100);
    EXPECT_GT(walking, 500);
    EXPECT_GT(frames, 5000);
}

std::vector<uint8_t> screenBytes() {
    const uint8_t* pixels = platform::screenPixels();
    return {pixels, pixels + platform::screenPitch() * 480};
}

TEST_F(ScreenlessPlay, NothingReachesTheScreen) {
    const PlayableLevel& level = levels.front();
    platform::clearScreen();
    const std::vector<uint8_t> blank = screenBytes();
    startGame("leicht");
    startScreenlessLevel(level.setName, static_cast<uint16_t>(level.number), "leicht");
    const KeyScript solution = solutionScript(level.source);
    for (int frame = 1; frame <= 300; ++frame) stepScreenlessFrame(solution.at(frame));
    EXPECT_TRUE(screenBytes() == blank);
    EXPECT_EQ(changeSink, &levelChanges) << "the screen's notes are given back after each call";
    EXPECT_EQ(levelChanges.cellCount, 0) << "a screenless run notes nothing for the screen";
}

}  // namespace
