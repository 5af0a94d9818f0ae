// The automatic speed of a cell: the period, in units of 12 frames, at which
// the game turns, toggles or launches it by itself.
#include "editor/beam_view.h"
#include "editor/editor_actions.h"
#include "editor/editor_screen.h"
#include "play/drawing.h"
#include "model/board.h"
#include "model/catalogue.h"

namespace {

constexpr int maxAutoSpeed = 99;

// A fixed piece without a speed holds exactly the kind it turns into; it has
// nothing that could turn.
bool hasNoOptions(uint16_t value) { return value == elementKinds[kindOf(value)].successor; }

}  // namespace

void changeAutoSpeed(int x, int y, int step) {
    const uint16_t value = board[x][y];
    if (hasNoOptions(value)) return;
    int speed = autoSpeedOf(value);
    if (step > 0 && speed < maxAutoSpeed) ++speed;
    if (step < 0 && speed > 0) --speed;
    board[x][y] = static_cast<uint16_t>(lowByte(value) + 256 * speed);
    showAutoSpeed(x, y);
    drawCell(x, y, 255, 255);
    drawBeamViewLines(x, y);
}
