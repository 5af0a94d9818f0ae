#include "editor/beam_view.h"

#include <memory>

#include "editor/edit_history.h"
#include "editor/editor_questions.h"
#include "editor/editor_screen.h"
#include "editor/editor_state.h"
#include "editor/level_probe.h"
#include "mechanics/beams.h"
#include "play/drawing.h"
#include "model/board.h"
#include "model/catalogue.h"

namespace {

bool shown = false;
// The beams drawn now, and the level they belong to; not `drawn` when the
// screen does not show them (yet).
std::unique_ptr<StartBeams> beams = std::make_unique<StartBeams>();
LevelSnapshot level{};
bool drawn = false;
// The level's beams could not be worked out (no scratch file in "level/");
// tried again once the level changes.
bool failed = false;

void drawLines(int x, int y, const StartBeams& b) {
    if (b.shown[x][y] & (up | down)) drawBeamSegment(x, y, true);
    if (b.shown[x][y] & (left | right)) drawBeamSegment(x, y, false);
}

void drawPlayfieldCell(int x, int y, const StartBeams* b) {
    drawCell(x, y, 255, 255);
    if (b) drawLines(x, y, *b);
    if (x == cursorX && y == cursorY) drawCursorBox();
}

// Draws the cells whose tile or lines differ from what the screen shows.
void showBeams(const StartBeams& now, const LevelSnapshot& nowLevel) {
    for (int x = 1; x <= lastPlayColumn; ++x)
        for (int y = firstPlayRow; y <= lastPlayRow; ++y) {
            const int cx = x - 1, cy = y - firstPlayRow;
            if (drawn && now.shown[x][y] == beams->shown[x][y] && nowLevel.cells[cx][cy] == level.cells[cx][cy])
                continue;
            drawPlayfieldCell(x, y, &now);
        }
    *beams = now;
    level = nowLevel;
    drawn = true;
}

}  // namespace

bool beamViewShown() { return shown; }

void hideBeamView() {
    shown = false;
    drawn = false;
}

void toggleBeamView() {
    shown = !shown;
    if (shown) {
        drawn = false;
        failed = false;
        keepBeamViewUpToDate();
        showEditorMessage(drawn ? "Strahlen beim Start" : "Strahlen: Speicherfehler");
        return;
    }
    for (int x = 1; x <= lastPlayColumn; ++x)
        for (int y = firstPlayRow; y <= lastPlayRow; ++y) drawPlayfieldCell(x, y, nullptr);
    drawn = false;
    showEditorMessage("Strahlen aus");
}

void keepBeamViewUpToDate() {
    if (!shown) return;
    const LevelSnapshot now = snapshotLevel();
    if ((drawn || failed) && now == level) return;
    auto started = std::make_unique<StartBeams>();
    failed = !startBeams(*started);
    if (failed) {
        level = now;
        return;
    }
    showBeams(*started, now);
}

void beamViewDrawnOver() { drawn = false; }

void drawBeamViewLines(int x, int y) {
    if (shown && drawn && y >= firstPlayRow && y <= lastPlayRow) drawLines(x, y, *beams);
}
