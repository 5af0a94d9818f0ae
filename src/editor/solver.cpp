#include "editor/solver.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <unordered_set>

#include "model/globals.h"
#include "platform/platform.h"
#include "play/player_control.h"
#include "play/simulation.h"

namespace {

// The frames a level may take after the last move to fall to a hit.
constexpr int maxFramesAfterMove = 30;

constexpr SolverMove allMoves[] = {SolverMove::up, SolverMove::down, SolverMove::left, SolverMove::right,
                                   SolverMove::wait};

// Positions are kept as their difference from the level's start: the words
// of the level state that differ from it, in runs. Most of a state (the
// board's walls, the beams, the empty job slots) stays as it started.
constexpr size_t stateWords = (sizeof(LevelState) + 7) / 8;

struct StateWords {
    uint64_t words[stateWords];
};

// One layer of the search: the positions reached with the same number of
// moves, one after the other in one block of words.
struct Layer {
    std::vector<uint64_t> words;
    std::vector<size_t> starts;     // where each position begins in `words`
    std::vector<uint32_t> trails;   // each position's step of the trail
    size_t size() const { return starts.size(); }
};

// How each position was reached: the move and the position before it.
struct TrailStep {
    uint32_t before;
    SolverMove move;
};

class Search {
public:
    explicit Search(const SolverLimits& limits) : limits_(limits) {
        start_ = std::make_unique<StateWords>();
        scratch_ = std::make_unique<StateWords>();
        state_ = std::make_unique<LevelState>(captureLevelState());
        node_ = std::make_unique<LevelState>(*state_);
        std::memcpy(start_->words, state_.get(), sizeof(LevelState));
        clock_ = limits.clock ? limits.clock : platform::clockSeconds;
        startedAt_ = clock_();
    }
    ~Search() {
        std::memcpy(state_.get(), start_->words, sizeof(LevelState));
        restoreLevelState(*state_);
    }

    SolverResult run();

private:
    void keep(Layer& layer, uint32_t trail);
    // Decodes a kept position into node_.
    void bringBack(const Layer& layer, size_t index);
    // Plays one move from the position now set up; the end code of the
    // frame that ended the level, or 0, and the frames it took.
    int8_t play(SolverMove move, int& frames);
    uint64_t positionKey() const;
    // A cannon hit in the last move falls a few frames after it: standing
    // still until then may win. The frames past the move it took, or 0.
    int winAfterHits();
    bool outOfTime() const { return limits_.maxSeconds > 0 && clock_() - startedAt_ > limits_.maxSeconds; }
    SolverResult finish(SolverOutcome outcome, uint32_t trail, int lastFrames);

    const SolverLimits& limits_;
    std::unique_ptr<StateWords> start_, scratch_;
    std::unique_ptr<LevelState> state_;
    std::unique_ptr<LevelState> node_;   // the position being searched from
    double (*clock_)();
    double startedAt_ = 0;
    std::vector<TrailStep> trail_;
    std::unordered_set<uint64_t> seen_;
    uint64_t frames_ = 0;
    int movesSearched_ = 0;
};

// Word i of a level state (the last one padded with zeros).
uint64_t wordOf(const LevelState& state, size_t i) {
    uint64_t word = 0;
    const auto* bytes = reinterpret_cast<const uint8_t*>(&state);
    std::memcpy(&word, bytes + 8 * i, std::min<size_t>(8, sizeof(LevelState) - 8 * i));
    return word;
}

void Search::keep(Layer& layer, uint32_t trail) {
    *state_ = captureLevelState();
    const uint64_t* was = start_->words;
    std::vector<uint64_t>& out = layer.words;
    layer.starts.push_back(out.size());
    layer.trails.push_back(trail);
    const size_t countAt = out.size();
    out.push_back(0);
    uint64_t runs = 0;
    size_t runAt = 0;
    for (size_t w = 0; w < stateWords; ++w) {
        const uint64_t now = wordOf(*state_, w);
        if (now == was[w]) {
            runAt = 0;
            continue;
        }
        if (runAt == 0) {
            runAt = out.size();
            out.push_back(static_cast<uint64_t>(w) << 32);
            ++runs;
        }
        out[runAt] += 1;
        out.push_back(now);
    }
    out[countAt] = runs;
}

void Search::bringBack(const Layer& layer, size_t index) {
    std::memcpy(scratch_->words, start_->words, sizeof(StateWords));
    const uint64_t* at = layer.words.data() + layer.starts[index];
    const uint64_t runs = *at++;
    for (uint64_t r = 0; r < runs; ++r) {
        const size_t offset = static_cast<size_t>(*at >> 32), length = static_cast<size_t>(*at & 0xFFFFFFFFu);
        ++at;
        std::memcpy(scratch_->words + offset, at, length * sizeof(uint64_t));
        at += length;
    }
    std::memcpy(node_.get(), scratch_->words, sizeof(LevelState));
}

FrameInput inputFor(SolverMove move) {
    FrameInput in;
    switch (move) {
    case SolverMove::up: in.keys = keyUp; break;
    case SolverMove::down: in.keys = keyDown; break;
    case SolverMove::left: in.keys = keyLeft; break;
    case SolverMove::right: in.keys = keyRight; break;
    case SolverMove::wait: break;
    }
    return in;
}

int8_t Search::play(SolverMove move, int& frames) {
    const FrameInput pressed = inputFor(move);
    for (frames = 1; frames <= framesPerMove; ++frames) {
        const RunResult r = stepScreenlessFrame(frames == 1 ? pressed : FrameInput{});
        ++frames_;
        if (r.endCode != 0) return r.endCode;
    }
    frames = framesPerMove;
    return 0;
}

bool cannonFalling() {
    for (int j = 0; j <= std::min<int>(jobCount, jobSlots - 1); ++j)
        if (jobs[j].role == wreck && jobs[j].x != 0) return true;
    return false;
}

int Search::winAfterHits() {
    for (int extra = 1; extra <= maxFramesAfterMove && cannonFalling(); ++extra) {
        const RunResult r = stepScreenlessFrame(FrameInput{});
        ++frames_;
        if (r.endCode == endWon) return extra;
        if (r.endCode != 0) return 0;
    }
    return 0;
}

// A quick hash of a block of memory, eight bytes at a time.
uint64_t mixBytes(uint64_t h, const void* data, size_t size) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    const size_t whole = size / 8;
    for (size_t i = 0; i < whole; ++i) {
        uint64_t word;
        std::memcpy(&word, bytes + 8 * i, 8);
        h = (h ^ word) * 0x9e3779b97f4a7c15ull;
    }
    uint64_t tail = 0;
    std::memcpy(&tail, bytes + 8 * whole, size - 8 * whole);
    h = (h ^ tail) * 0x9e3779b97f4a7c15ull;
    return h ^ (h >> 31);
}

// Where everything stands, whatever the clock says: a position reached again
// later can do nothing the earlier one could not. The board, the beams, the
// running jobs (with their phases), the figures and the cannons.
uint64_t Search::positionKey() const {
    uint64_t h = mixBytes(0x243f6a8885a308d3ull, board, sizeof board);
    h = mixBytes(h, beamGrid, sizeof beamGrid);
    h = mixBytes(h, jobs, sizeof(Job) * (std::min<int>(jobCount, jobSlots - 1) + 1));
    for (int p = 1; p <= 2; ++p) {
        const Player& pl = players[p];
        const uint8_t figure[6] = {pl.x, pl.y, pl.step, static_cast<uint8_t>(pl.dx), static_cast<uint8_t>(pl.dy),
                                   turnLatch[p]};
        h = mixBytes(h, figure, sizeof figure);
    }
    const uint8_t counts[3] = {cannonCount, static_cast<uint8_t>(jobCount), static_cast<uint8_t>(jobCount >> 8)};
    return mixBytes(h, counts, sizeof counts);
}

SolverResult Search::finish(SolverOutcome outcome, uint32_t trail, int lastFrames) {
    SolverResult result;
    result.outcome = outcome;
    result.positions = seen_.size();
    result.framesRun = frames_;
    result.movesSearched = movesSearched_;
    if (outcome == SolverOutcome::found) {
        for (uint32_t t = trail; t != 0; t = trail_[t].before) result.moves.push_back(trail_[t].move);
        std::reverse(result.moves.begin(), result.moves.end());
        result.lastMoveFrames = lastFrames;
    }
    return result;
}

// Something may change by itself: a job is running.
bool anythingRunning() {
    for (int j = 0; j <= std::min<int>(jobCount, jobSlots - 1); ++j)
        if (jobs[j].x != 0) return true;
    return false;
}

SolverResult Search::run() {
    trail_.push_back({0, SolverMove::wait});   // the start; index 0 ends every trail
    seen_.insert(positionKey());
    Layer layer;
    keep(layer, 0);
    for (int depth = 0; depth < limits_.maxMoves && layer.size() > 0; ++depth) {
        Layer next;
        for (size_t i = 0; i < layer.size(); ++i) {
            bringBack(layer, i);
            restoreLevelState(*node_);
            // Waiting where nothing runs gives the same position again.
            const bool canWait = anythingRunning();
            for (SolverMove move : allMoves) {
                if (move == SolverMove::wait && !canWait) continue;
                if (move != allMoves[0]) restoreLevelState(*node_);
                int frames = 0;
                const int8_t end = play(move, frames);
                if (end == endWon) {
                    trail_.push_back({layer.trails[i], move});
                    return finish(SolverOutcome::found, static_cast<uint32_t>(trail_.size() - 1), frames);
                }
                if (end != 0) continue;   // lost, or out of time
                if (!seen_.insert(positionKey()).second) continue;
                if (seen_.size() > limits_.maxPositions || outOfTime())
                    return finish(SolverOutcome::stopped, 0, 0);
                if (limits_.onProgress && seen_.size() % 4096 == 0) limits_.onProgress();
                trail_.push_back({layer.trails[i], move});
                keep(next, static_cast<uint32_t>(trail_.size() - 1));
                if (const int extra = winAfterHits())
                    return finish(SolverOutcome::found, static_cast<uint32_t>(trail_.size() - 1), frames + extra);
            }
        }
        layer = std::move(next);
        movesSearched_ = depth + 1;
    }
    SolverResult none = finish(SolverOutcome::none, 0, 0);
    // With nothing left to search, no number of moves would do.
    if (layer.size() == 0) none.movesSearched = limits_.maxMoves;
    return none;
}

char letterOf(SolverMove move) {
    switch (move) {
    case SolverMove::up: return 'U';
    case SolverMove::down: return 'D';
    case SolverMove::left: return 'L';
    case SolverMove::right: return 'R';
    case SolverMove::wait: return 'W';
    }
    return '?';
}

}  // namespace

SolverResult solveStartedLevel(const SolverLimits& limits) {
    Search search(limits);
    return search.run();
}

std::string solutionText(const std::vector<SolverMove>& moves, int lastMoveFrames) {
    std::string text;
    for (size_t i = 0; i < moves.size();) {
        size_t j = i;
        while (j < moves.size() && moves[j] == moves[i]) ++j;
        const int count = static_cast<int>(j - i);
        if (!text.empty()) text += ' ';
        text += letterOf(moves[i]);
        if (moves[i] == SolverMove::wait) {
            const bool last = j == moves.size();
            text += std::to_string(framesPerMove * (count - 1) + (last ? lastMoveFrames : framesPerMove));
        } else if (count > 1) {
            text += std::to_string(count);
        }
        i = j;
    }
    return text;
}

KeyScript solutionKeys(const std::vector<SolverMove>& moves) {
    KeyScript script;
    int frame = 1;
    for (SolverMove move : moves) {
        if (move != SolverMove::wait) {
            script.changes.push_back({frame, inputFor(move)});
            script.changes.push_back({frame + 1, FrameInput{}});
        }
        frame += framesPerMove;
    }
    script.lastFrame = frame;
    return script;
}
