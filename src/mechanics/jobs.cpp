#include "mechanics/jobs.h"

#include "mechanics/job_steps.h"
#include "model/board.h"

namespace {

// The count shrinks only here, by one per step, when the top job is empty; an
// idle slide slot keeps it up so that its impulse stone below stays stepped.
void endStep(int index) {
    const Job& j = jobs[index];
    if (index == jobCount && j.piece == 0 && jobCount > 0 && j.role != slide) jobCount = static_cast<uint16_t>(jobCount - 1);
}

}  // namespace

void stepJob(int index) {
    if (index < 0 || index >= jobSlots) return;
    const Job& j = jobs[index];
    if (isMovingJob(j)) {
        if (!stepMovingJob(index)) return;
    } else if (j.x > 0) {
        stepTimedJob(index);
    }
    endStep(index);
}
