#include "play/level_screen.h"

#include <algorithm>
#include <vector>

#include "mechanics/level_changes.h"
#include "model/board.h"
#include "model/catalogue.h"
#include "model/globals.h"
#include "platform/fmod.h"
#include "platform/platform.h"
#include "play/drawing.h"
#include "play/hud.h"

namespace {

constexpr uint16_t changePhase = 4;
constexpr uint16_t arrivalPhase = 24;

bool onBoard(int x, int y) { return x >= 0 && x < boardColumns && y >= 0 && y < boardRows; }
int lastJobIndex() { return std::min<int>(jobCount, jobSlots - 1); }

// --- What each cell shows.

struct CellLook {
    uint16_t value;   // as drawCell takes it
    uint8_t frame;    // 255 the plain picture, 0..4 an animation frame
    bool beams;       // with the beam lines of its kind
};

// The animation frames the jobs show, by cell; a later job's frame covers an
// earlier one's, as it is drawn later in the frame.
struct Animation {
    bool shown = false;
    uint16_t value = 0;
    uint8_t frame = 0;
};
Animation animations[boardColumns][boardRows];
std::vector<NotedCell> animatedCells;

void setAnimation(int x, int y, uint16_t value, int frame) {
    if (!onBoard(x, y)) return;
    Animation& a = animations[x][y];
    if (!a.shown) animatedCells.push_back({static_cast<uint8_t>(x), static_cast<uint8_t>(y)});
    a = {true, value, static_cast<uint8_t>(frame)};
}

void collectAnimations() {
    for (const NotedCell& c : animatedCells) animations[c.x][c.y] = Animation{};
    animatedCells.clear();
    for (int i = 0; i <= lastJobIndex(); ++i) {
        const Job& j = jobs[i];
        if (isMovingJob(j) || j.x <= 0 || !onBoard(j.x, j.y)) continue;
        const uint16_t value = board[j.x][j.y];
        if (j.role == plain && j.phase < changePhase)
            setAnimation(j.x, j.y, value, j.phase + 1);
        else if (j.role == impulse)
            setAnimation(j.x, j.y, value, ((static_cast<int>(j.phase) - 1) / 4) % 5);
        else if (j.role == wreck && j.phase < changePhase && value == kind::breakingStone)
            setAnimation(j.x, j.y, kind::breakableStone, j.phase + 1);
    }
}

CellLook lookOf(int x, int y) {
    const Animation& a = animations[x][y];
    if (a.shown) return {a.value, a.frame, true};
    const uint16_t value = board[x][y];
    // The piece gliding out of the cell is drawn on its way; the cell shows the
    // floor. (A cell a piece glides into keeps showing what it holds.)
    if ((value & movingFlag) && kindOf(value) != kind::empty) return {kind::empty, 255, false};
    return {value, 255, true};
}

// --- The automatic marks of the first picture.

bool automaticMark[boardColumns][boardRows];

// --- Pictures laid over the board.

struct Overlay {
    int px, py;
    const platform::Image* image;
    bool operator==(const Overlay&) const = default;
};
std::vector<Overlay> shownOverlays;   // as they are on the screen now
std::vector<Overlay> nextOverlays;

void collectOverlays(std::vector<Overlay>& out) {
    out.clear();
    for (int i = 0; i <= lastJobIndex(); ++i) {
        const Job& j = jobs[i];
        if (!isMovingJob(j) || j.phase <= changePhase || j.phase >= arrivalPhase || !onBoard(j.x, j.y)) continue;
        const platform::Image* picture = elementKinds[kindOf(j.piece)].frames[0];
        const int way = j.phase - 4;
        if (picture) out.push_back({20 * j.x + j.dx * way - 20, 20 * j.y + j.dy * way - 20, picture});
    }
    for (int p = 1; p <= 2; ++p) {
        const Player& pl = players[p];
        if (pl.sprite == nullptr || (pl.x == 0 && pl.y == 0)) continue;
        const int way = 2 * (pl.step - 1);
        out.push_back({20 * pl.x + pl.dx * way - 20, 20 * pl.y + pl.dy * way - 20, pl.sprite});
    }
}

void drawOverlay(const Overlay& o) {
    drawSprite(static_cast<uint16_t>(o.px), static_cast<uint16_t>(o.py), o.image, drawXor);
}

// Calls f(x, y) for every board cell of the playfield's picture that the
// overlay covers.
template <typename F>
void forCellsUnder(const Overlay& o, F f) {
    const int x0 = std::max(1, o.px / 20 + 1), x1 = std::min(lastPlayColumn, (o.px + o.image->width - 1) / 20 + 1);
    const int y0 = std::max(1, o.py / 20 + 1), y1 = std::min(lastPlayRow, (o.py + o.image->height - 1) / 20 + 1);
    if (o.px < 0 || o.py < 0) return;   // drawn nowhere: a negative position wraps off the screen
    for (int x = x0; x <= x1; ++x)
        for (int y = y0; y <= y1; ++y) f(x, y);
}

bool anyCellNoted(const Overlay& o) {
    bool noted = false;
    forCellsUnder(o, [&](int x, int y) { noted = noted || levelChanges.noted[x][y]; });
    return noted;
}

void noteCellsUnder(const Overlay& o) {
    forCellsUnder(o, [](int x, int y) { noteCell(x, y); });
}

// True when `o` is as often in `a` as in `b` (two equal pictures on one
// place cancel each other out).
bool sameCount(const Overlay& o, const std::vector<Overlay>& a, const std::vector<Overlay>& b) {
    return std::count(a.begin(), a.end(), o) == std::count(b.begin(), b.end(), o);
}

// The cells under an overlay that is gone, new or moved are drawn anew, and
// so are all cells under an overlay that stands on a cell drawn anew, until
// no overlay is left half on fresh tiles: exclusive-or over a fresh tile is
// the picture, exclusive-or over one that still shows it would take it away.
void noteCellsUnderChangedOverlays() {
    for (const Overlay& o : shownOverlays)
        if (!sameCount(o, shownOverlays, nextOverlays)) noteCellsUnder(o);
    for (const Overlay& o : nextOverlays)
        if (!sameCount(o, shownOverlays, nextOverlays)) noteCellsUnder(o);
    for (bool grew = true; grew;) {
        grew = false;
        for (const Overlay& o : nextOverlays) {
            const int before = levelChanges.cellCount;
            if (anyCellNoted(o)) noteCellsUnder(o);
            grew = grew || levelChanges.cellCount != before;
        }
    }
}

// --- Drawing.

ScreenWork work;

void drawCellAsShown(int x, int y) {
    const CellLook look = lookOf(x, y);
    drawCell(x, y, look.value, look.frame);
    if (look.beams) drawCellBeams(x, y);
    if (automaticMark[x][y]) drawAutomaticMark(x, y);
    work.tileDraws += 1;
}

void drawNotedCells() {
    for (int i = 0; i < levelChanges.cellCount; ++i) {
        const NotedCell c = levelChanges.cells[i];
        // A cell drawn anew loses the mark of the first picture.
        automaticMark[c.x][c.y] = false;
        drawCellAsShown(c.x, c.y);
    }
}

void drawAllCells() {
    for (int x = 1; x <= lastPlayColumn; ++x)
        for (int y = 1; y <= lastPlayRow; ++y) drawCellAsShown(x, y);
}

void printHeadUpLines() {
    if (levelChanges.scoreChanged) printScoreLine();
    if (levelChanges.clockChanged) printClockLine(levelChanges.clockValue, levelChanges.clockBlank);
}

void startSounds() {
    if (!soundReady) return;
    for (int i = 0; i < levelChanges.soundCount; ++i)
        FSOUND_PlaySound(FSOUND_FREE, levelChanges.sounds[i] == LevelSound::turning ? turnSample : breakSample);
}

// The spare lives stand seated in the top strip; the life being played is
// not shown.
void drawLives() {
    for (int i = 1; i <= lives - 1; ++i)
        drawSprite(static_cast<uint16_t>(30 * i - 10), 20, players[1].sprites[0][2], drawXor);
}

void startWork() { work = ScreenWork{0, levelChanges.cellCount, 0}; }

}  // namespace

void drawLevelPicture() {
    startWork();
    collectAnimations();
    collectOverlays(shownOverlays);
    drawAllCells();
    for (const Overlay& o : shownOverlays) drawOverlay(o);
    work.overlays = static_cast<int>(shownOverlays.size());
}

void showLevelStart() {
    for (int x = 0; x < boardColumns; ++x)
        for (int y = 0; y < boardRows; ++y) automaticMark[x][y] = levelChanges.automaticAtStart[x][y];
    drawLevelPicture();
    drawLives();
    platform::setColour(0xFFFFFF);
    printHeadUpLines();
    startSounds();
    forgetChanges(levelChanges);
}

void showLevelFrame() {
    startWork();
    collectAnimations();
    collectOverlays(nextOverlays);
    noteCellsUnderChangedOverlays();
    drawNotedCells();
    for (const Overlay& o : nextOverlays)
        if (anyCellNoted(o)) {
            drawOverlay(o);
            work.overlays += 1;
        }
    shownOverlays.swap(nextOverlays);
    printHeadUpLines();
    startSounds();
    forgetChanges(levelChanges);
}

void redrawWholeLevel() {
    forgetChanges(levelChanges);
    drawLevelPicture();
    drawLives();
    platform::setColour(0xFFFFFF);
    printScoreLine();
    printClockLine(timeLeft, true);
}

void showNotedCells() {
    startWork();
    for (int i = 0; i < levelChanges.cellCount; ++i) {
        const NotedCell c = levelChanges.cells[i];
        drawCell(c.x, c.y, 255, 255);
        drawCellBeams(c.x, c.y);
        work.tileDraws += 1;
    }
    printHeadUpLines();
    startSounds();
    forgetChanges(levelChanges);
}

const ScreenWork& lastScreenWork() { return work; }
