// The two kinds of job step that stepJob dispatches to.
#pragma once

// One frame of a moving job (a pushed or sliding piece). Returns false when
// the job was ended at once and the common end of the step is skipped.
bool stepMovingJob(int index);
// One frame of a timed job (a turn, an automatic cell, an impulse stone, a
// wreck).
void stepTimedJob(int index);
