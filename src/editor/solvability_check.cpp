// "v": searches the level on the board for a solution with the game's own
// rules, says how many moves it takes, and can play it as a test game.
#include "editor/edit_history.h"
#include "editor/editor_actions.h"
#include "editor/editor_questions.h"
#include "editor/editor_screen.h"
#include "editor/level_probe.h"
#include "editor/solver.h"
#include "platform/platform.h"
#include "play/run_loop.h"

namespace {

// The editor's bounds: a designer waits a few seconds at most.
SolverLimits editorLimits() {
    SolverLimits limits;
    limits.maxMoves = 100;
    limits.maxPositions = 1000000;
    limits.maxSeconds = 10.0;
    // The window stays alive while the search runs.
    limits.onProgress = [] { platform::sleepMs(0); };
    return limits;
}

std::string movesText(int moves) { return std::to_string(moves) + " Zuegen"; }

void playSolution(const SolverResult& result) {
    const KeyScript keys = solutionKeys(result.moves);
    setRunInputScript(&keys);
    testPlay();
    setRunInputScript(nullptr);
}

}  // namespace

EditorStep checkSolvability() {
    showEditorMessage("Suche eine Loesung ...");
    platform::sleepMs(0);
    SolverResult result;
    if (!withLevelStarted([&] { result = solveStartedLevel(editorLimits()); })) {
        showStoreFailure();
        return EditorStep::keepEditing;
    }
    if (result.outcome == SolverOutcome::none) {
        showEditorMessage("Keine Loesung in " + movesText(result.movesSearched));
    } else if (result.outcome == SolverOutcome::stopped) {
        // Every position up to that many moves was searched.
        showEditorMessage("Keine Loesung in " + movesText(result.movesSearched) + " (Suche begrenzt)");
    } else {
        const std::string found = "Loesung in " + movesText(result.moveCount) + " gefunden";
        const Answer answer = askYesNo(found + ". Zeigen? (j/n)");
        if (answer == Answer::windowClosed) return EditorStep::leaveEditor;
        if (answer == Answer::yes) playSolution(result);
        showEditorMessage(found);
    }
    return EditorStep::keepEditing;
}
