#include "play/simulation.h"

#include <algorithm>
#include <cstring>

#include "mechanics/beams.h"
#include "mechanics/jobs.h"
#include "mechanics/level_changes.h"
#include "model/catalogue.h"
#include "model/difficulty.h"
#include "model/globals.h"
#include "play/player_control.h"
#include "play/setup.h"

namespace {

uint8_t secondTicks = 0;
int framesRun = 0;

void stepAllJobs() {
    // Jobs appended during the loop are first stepped in the next frame.
    const int last = std::min<int>(jobCount, jobSlots - 1);
    for (int j = 0; j <= last; ++j) stepJob(j);
}

// Every 50 frames a unit of the level's time passes (where the clock runs).
void tickLevelClock() {
    secondTicks += 1;
    if (secondTicks <= 49) return;
    secondTicks = 0;
    if (difficultyRules(difficulty).clockRuns) timeLeft = static_cast<int16_t>(timeLeft - 1);
    noteClock(timeLeft, true);
}

// A standing player is lost on any beam or in a hole; a walking one is tested
// again once it has reached the next cell.
bool playerLost(const Player& p) {
    const bool onBoard = p.x < boardColumns && p.y < boardRows;
    return p.step == 0 && (beamsAt(p.x, p.y) != 0 || (onBoard && board[p.x][p.y] == kind::hole));
}

// Later checks win over earlier ones: Escape over everything.
void checkEnds(const FrameInput& input, RunResult& r) {
    if (playerLost(players[1])) {
        r.endCode = endPlayer1Lost;
        r.livesLost = 1;
    }
    if (playerLost(players[2])) {
        r.endCode = endPlayer2Lost;
        r.livesLost = -1;
    }
    if (cannonCount == 0) r.endCode = endWon;
    if (input.held(keyPlus)) r.endCode = endSkipForward;
    if (input.held(keyMinus)) r.endCode = endSkipBack;
    if (input.held(keyEscape)) {
        r.endCode = endQuit;
        r.livesLost = 127;
    }
}

// Runs `step` with nothing noted for the screen and the speakers.
template <typename Step>
void withoutScreen(Step step) {
    LevelChanges* const sink = changeSink;
    changeSink = nullptr;
    step();
    changeSink = sink;
}

constexpr uint64_t fnvOffsetBasis = 0xcbf29ce484222325ull;
constexpr uint64_t fnvPrime = 0x100000001b3ull;

struct Fnv {
    uint64_t hash = fnvOffsetBasis;
    void byte(uint8_t b) {
        hash ^= b;
        hash *= fnvPrime;
    }
    void u16(uint16_t v) {
        byte(static_cast<uint8_t>(v & 0xFF));
        byte(static_cast<uint8_t>(v >> 8));
    }
    void s8(int8_t v) { byte(static_cast<uint8_t>(v)); }
};

}  // namespace

namespace {

// The job slots past the last in use are never read by the rules: a job
// appended there is written whole first.
int liveJobSlots(uint16_t count) { return std::min<int>(count, jobSlots - 1) + 1; }

// Everything of the level's state, the first `slots` job slots of it.
void copyStateOut(LevelState& s, int slots) {
    std::memcpy(s.board, board, sizeof board);
    std::memcpy(s.beamGrid, beamGrid, sizeof beamGrid);
    std::copy(jobs, jobs + slots, s.jobs);
    s.jobCount = jobCount;
    std::copy(std::begin(players), std::end(players), s.players);
    std::memcpy(s.turnLatch, turnLatch, sizeof turnLatch);
    std::memcpy(s.countedCannons, countedCannon, sizeof countedCannon);
    s.cannonCount = cannonCount;
    s.timeLeft = timeLeft;
    s.score = score;
    s.secondTicks = secondTicks;
    s.frame = framesRun;
}

void copyStateIn(const LevelState& s, int slots) {
    std::memcpy(board, s.board, sizeof board);
    std::memcpy(beamGrid, s.beamGrid, sizeof beamGrid);
    std::copy(s.jobs, s.jobs + slots, jobs);
    jobCount = s.jobCount;
    std::copy(std::begin(s.players), std::end(s.players), players);
    std::memcpy(turnLatch, s.turnLatch, sizeof turnLatch);
    std::memcpy(countedCannon, s.countedCannons, sizeof countedCannon);
    cannonCount = s.cannonCount;
    timeLeft = s.timeLeft;
    score = s.score;
    secondTicks = s.secondTicks;
    framesRun = s.frame;
}

}  // namespace

LevelState captureLevelState() {
    LevelState s;
    copyStateOut(s, jobSlots);
    return s;
}

void restoreLevelState(const LevelState& s) { copyStateIn(s, jobSlots); }

void captureLiveLevelState(LevelState& s) { copyStateOut(s, liveJobSlots(jobCount)); }

void restoreLiveLevelState(const LevelState& s) { copyStateIn(s, liveJobSlots(s.jobCount)); }

uint64_t levelStateDigest() {
    Fnv f;
    for (int x = 0; x < boardColumns; ++x)
        for (int y = 0; y < boardRows; ++y) f.u16(board[x][y]);
    for (int x = 0; x < beamColumns; ++x)
        for (int y = 0; y < beamRows; ++y) f.u16(beamGrid[x][y]);
    const int last = std::min<int>(jobCount, jobSlots - 1);
    for (int i = 0; i <= last; ++i) {
        const Job& j = jobs[i];
        f.s8(j.x);
        f.s8(j.y);
        f.s8(j.period);
        f.s8(j.dx);
        f.s8(j.dy);
        f.byte(j.role);
        f.u16(j.piece);
        f.u16(j.phase);
    }
    return f.hash;
}

void startLevelRules(const std::string& setName, uint16_t level) {
    setupLevel(setName, level);
    if (runMode == runTestGame) {
        // The editor's test game runs on the hard rules with an open clock.
        difficulty = "schwer";
        timeLeft = 0;
    }
    secondTicks = 0;
    framesRun = 0;
}

void stepLevelRules(const FrameInput& input, RunResult& result) {
    framesRun += 1;
    updatePlayer(1, input);
    updatePlayer(2, input);
    stepAllJobs();
    tickLevelClock();
    checkEnds(input, result);
}

void checkTimeOut(RunResult& result) {
    if (timeLeft < 1 && runMode < 10) {
        result.endCode = endPlayer1Lost;
        result.livesLost = 1;
    }
}

void startScreenlessLevel(const std::string& setName, uint16_t level, const std::string& difficultyText) {
    difficulty = difficultyText;
    withoutScreen([&] { startLevelRules(setName, level); });
}

RunResult stepScreenlessFrame(const FrameInput& input) {
    RunResult result;
    withoutScreen([&] {
        stepLevelRules(input, result);
        checkTimeOut(result);
    });
    return result;
}

void payScreenlessTimeBonus(const RunResult& result) {
    if (result.endCode != endWon) return;
    const int perUnit = difficultyRules(difficulty).bonusPerClockUnit;
    for (int t = timeLeft - 1; t >= 0; --t) score = static_cast<uint16_t>(score + perUnit);
}

int levelFrame() { return framesRun; }
uint8_t levelClockTicks() { return secondTicks; }
