#include "editor/solver.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <cstdlib>
#include <unordered_map>

#include "mechanics/beams.h"
#include "model/catalogue.h"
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

// The positions waiting to be searched from that were reached with the same
// number of moves, one after the other in one block of words.
struct Layer {
    std::vector<uint64_t> words;
    std::vector<size_t> starts;     // where each position begins in `words`
    std::vector<uint32_t> trails;   // each position's step of the trail
    size_t size() const { return starts.size(); }
};

// How each position was reached: the moves (a walk and the move at its end,
// or one frame-exact move) after the position before it.
struct TrailStep {
    uint32_t before;
    uint32_t movesAt;   // into Search::trailMoves_
    uint16_t moveCount;
};

// A cell the figure walked to from the position being searched, with what
// the walk changed: the figure and the clock.
struct Spot {
    Player figure;
    int16_t timeLeft;
    uint8_t secondTicks;
    int frame;
    size_t phasesAt;   // into Search::spotPhases_
    int moves;        // walking moves from where the figure stood
    int from;         // the spot walked from (-1: where it stood)
    SolverMove via;   // the move from there
};

// What a position remembers of the search: the fewest moves it was reached
// with, and whether it was searched from (or walked through) already.
struct Seen {
    uint16_t moves;
    bool done;
};

struct Win {
    int moves = -1;
    uint32_t trail = 0;
    int lastFrames = 0;
};

class Search {
public:
    explicit Search(const SolverLimits& limits) : limits_(limits) {
        start_ = std::make_unique<StateWords>();
        scratch_ = std::make_unique<StateWords>();
        state_ = std::make_unique<LevelState>(captureLevelState());
        node_ = std::make_unique<LevelState>(*state_);
        probe_ = std::make_unique<LevelState>(*state_);
        standing_ = std::make_unique<LevelState>(*state_);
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
    // A cannon hit in the last move falls a few frames after it: standing
    // still until then may win. The frames past the move it took, or 0.
    int winAfterHits();
    bool outOfTime() const { return limits_.maxSeconds > 0 && clock_() - startedAt_ > limits_.maxSeconds; }
    SolverResult finish(SolverOutcome outcome);

    // Searches from node_, reached with `moves` moves along `trail`.
    void searchFrom(int moves, uint32_t trail);
    void searchWhileRunning(int moves, uint32_t trail);
    void searchByWalking(int moves, uint32_t trail);
    // The position now set up, reached with `moves` moves: kept for later
    // unless it was reached with as few before; and the win, if standing
    // still a little wins it.
    void offer(int moves, uint32_t before, const SolverMove* path, size_t pathLength);
    // The last move played (the position now set up) changed nothing but
    // where the figure stands: it walked from `from` one cell on.
    bool onlyWalked(const Spot& from) const;
    void setUpSpot(const Spot& spot);
    // The clock (and the waiting impulse stones) after `walked` moves of
    // walking from node_: the same as after standing still as long, since
    // a walk changes nothing else. False when the level is lost by then.
    bool clockAfter(int walked);
    bool sameJobs() const;
    // The counts of the waiting impulse stones after a walk.
    size_t notePhases();

    const SolverLimits& limits_;
    std::unique_ptr<StateWords> start_, scratch_;
    std::unique_ptr<LevelState> state_;
    std::unique_ptr<LevelState> node_;    // the position being searched from
    std::unique_ptr<LevelState> probe_;   // node_ with the figure elsewhere
    double (*clock_)();
    double startedAt_ = 0;
    std::vector<TrailStep> trail_;
    std::vector<SolverMove> trailMoves_;
    std::vector<Layer> layers_;   // by the moves that reached them
    std::unordered_map<uint64_t, Seen> seen_;
    std::vector<Spot> spots_;
    std::vector<Spot> clocks_;                     // by moves walked
    std::unique_ptr<LevelState> standing_;         // node_ after standing still
    std::vector<int> impulses_;            // the waiting impulse stones' jobs
    std::vector<uint16_t> spotPhases_;     // their counts at each spot
    uint64_t kept_ = 0;
    uint64_t frames_ = 0;
    int movesSearched_ = 0;
    bool full_ = false;
    Win win_;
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
    ++kept_;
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

int lastJob() { return std::min<int>(jobCount, jobSlots - 1); }

bool cannonFalling() {
    for (int j = 0; j <= lastJob(); ++j)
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

// An impulse stone with nothing to launch waits: its job counts on, but the
// count only picks its picture, so positions that differ in it alone are one.
bool idleImpulse(int j) { return jobs[j].role == impulse && jobs[j].x != 0 && j + 1 < jobSlots && jobs[j + 1].x == 0; }

// Where everything but figure 1 stands, whatever the clock says: the board,
// the beams, the running jobs (with their phases), figure 2 and the cannons.
uint64_t sceneKey() {
    uint64_t h = mixBytes(0x243f6a8885a308d3ull, board, sizeof board);
    h = mixBytes(h, beamGrid, sizeof beamGrid);
    static Job running[jobSlots];
    std::copy(jobs, jobs + lastJob() + 1, running);
    for (int j = 0; j <= lastJob(); ++j)
        if (idleImpulse(j)) running[j].phase = 0;
    h = mixBytes(h, running, sizeof(Job) * (lastJob() + 1));
    const Player& other = players[2];
    const uint8_t second[6] = {other.x, other.y, other.step, static_cast<uint8_t>(other.dx),
                               static_cast<uint8_t>(other.dy), turnLatch[2]};
    h = mixBytes(h, second, sizeof second);
    const uint8_t counts[3] = {cannonCount, static_cast<uint8_t>(jobCount), static_cast<uint8_t>(jobCount >> 8)};
    return mixBytes(h, counts, sizeof counts);
}

// A position: the scene and figure 1 in it. A position reached again later
// can do nothing the earlier one could not.
uint64_t positionKey(uint64_t scene, const Player& figure, uint8_t latch) {
    const uint8_t bytes[6] = {figure.x, figure.y, figure.step, static_cast<uint8_t>(figure.dx),
                              static_cast<uint8_t>(figure.dy), latch};
    return mixBytes(scene, bytes, sizeof bytes);
}

uint64_t positionKey() { return positionKey(sceneKey(), players[1], turnLatch[1]); }

SolverResult Search::finish(SolverOutcome outcome) {
    SolverResult result;
    result.outcome = outcome;
    result.positions = kept_;
    result.framesRun = frames_;
    result.movesSearched = movesSearched_;
    if (outcome == SolverOutcome::found) {
        for (uint32_t t = win_.trail; t != 0; t = trail_[t].before)
            for (int m = trail_[t].moveCount - 1; m >= 0; --m) result.moves.push_back(trailMoves_[trail_[t].movesAt + m]);
        std::reverse(result.moves.begin(), result.moves.end());
        result.lastMoveFrames = win_.lastFrames;
    }
    return result;
}

// Something may change by itself: a job is running.
bool anythingRunning() {
    for (int j = 0; j <= lastJob(); ++j)
        if (jobs[j].x != 0) return true;
    return false;
}

// Nothing changes while the figures stand still: only walking, pushing and
// turning do.
bool settled() {
    for (int j = 0; j <= lastJob(); ++j)
        if (jobs[j].x != 0 && !idleImpulse(j)) return false;
    return true;
}

bool standingStill() {
    return settled() && players[1].step == 0 && players[2].step == 0 && turnLatch[1] == 0 &&
           turnLatch[2] == 0 && (players[1].x != 0 || players[1].y != 0);
}

void Search::offer(int moves, uint32_t before, const SolverMove* path, size_t pathLength) {
    auto addTrail = [&] {
        trail_.push_back({before, static_cast<uint32_t>(trailMoves_.size()), static_cast<uint16_t>(pathLength)});
        trailMoves_.insert(trailMoves_.end(), path, path + pathLength);
        return static_cast<uint32_t>(trail_.size() - 1);
    };
    if (moves > limits_.maxMoves) return;
    const auto [at, added] = seen_.try_emplace(positionKey(), Seen{static_cast<uint16_t>(moves), false});
    if (!added) {
        if (at->second.moves <= moves) return;
        at->second = {static_cast<uint16_t>(moves), false};
    }
    const uint32_t trail = addTrail();
    keep(layers_[moves], trail);
    if (kept_ > limits_.maxPositions) full_ = true;
    if (limits_.onProgress && kept_ % 4096 == 0) limits_.onProgress();
    if (win_.moves >= 0 && win_.moves <= moves) return;
    if (const int extra = winAfterHits()) win_ = {moves, trail, framesPerMove + extra};
}

// While something runs by itself, every move is played frame by frame, a
// wait among them.
void Search::searchWhileRunning(int moves, uint32_t trail) {
    const bool canWait = anythingRunning();
    for (SolverMove move : allMoves) {
        if (move == SolverMove::wait && !canWait) continue;
        restoreLevelState(*node_);
        int frames = 0;
        const int8_t end = play(move, frames);
        if (end == endWon) {
            if (win_.moves < 0 || moves + 1 < win_.moves) {
                trail_.push_back({trail, static_cast<uint32_t>(trailMoves_.size()), 1});
                trailMoves_.push_back(move);
                win_ = {moves + 1, static_cast<uint32_t>(trail_.size() - 1), frames};
            }
            continue;
        }
        if (end != 0) continue;   // lost, or out of time
        offer(moves + 1, trail, &move, 1);
    }
}

size_t Search::notePhases() {
    const size_t at = spotPhases_.size();
    for (int j : impulses_) spotPhases_.push_back(jobs[j].phase);
    return at;
}

bool Search::clockAfter(int walked) {
    while (static_cast<int>(clocks_.size()) <= walked) {
        if (clocks_.back().moves < 0) return false;
        restoreLevelState(*standing_);
        int frames = 0;
        const int8_t end = play(SolverMove::wait, frames);
        *standing_ = captureLevelState();
        Spot next{standing_->players[1], standing_->timeLeft, standing_->secondTicks, standing_->frame, notePhases(),
                  static_cast<int>(clocks_.size()), -1, SolverMove::wait};
        if (end != 0) next.moves = -1;
        clocks_.push_back(next);
    }
    return clocks_[walked].moves >= 0;
}

// What a press of `move` does from `spot` where nothing runs, read from the
// board as the figure's rules read it: nothing at all (a wall, a piece that
// cannot move), a plain walk onto an empty cell without a beam, or something
// the rules have to play.
enum class PressEffect { nothing, plainWalk, play };

bool onTheBoard(int x, int y) { return x >= 0 && x < boardColumns && y >= 0 && y < boardRows; }

PressEffect pressEffect(const Player& figure, SolverMove move) {
    int dx = 0, dy = 0;
    switch (move) {
    case SolverMove::up: dy = -1; break;
    case SolverMove::down: dy = 1; break;
    case SolverMove::left: dx = -1; break;
    case SolverMove::right: dx = 1; break;
    case SolverMove::wait: return PressEffect::play;
    }
    const int ax = figure.x + dx, ay = figure.y + dy, bx = ax + dx, by = ay + dy;
    if (!onTheBoard(ax, ay)) return PressEffect::nothing;
    const uint16_t value = board[ax][ay];
    const uint8_t ahead = lowByte(value);
    if (ahead > 127) return PressEffect::nothing;
    const ElementKind& k = elementKinds[ahead];
    const bool walkOnto = (k.tileFlags & walkable) != 0;
    if (walkOnto) return value == kind::empty && beamsAt(ax, ay) == 0 ? PressEffect::plainWalk : PressEffect::play;
    const bool push = k.successor == 0 && onTheBoard(bx, by) &&
                      (board[bx][by] == kind::empty || board[bx][by] == kind::hole);
    if (push || (k.successor != 0 && k.successor != ahead)) return PressEffect::play;
    return PressEffect::nothing;
}

void Search::setUpSpot(const Spot& spot) {
    probe_->players[1] = spot.figure;
    probe_->timeLeft = spot.timeLeft;
    probe_->secondTicks = spot.secondTicks;
    probe_->frame = spot.frame;
    for (size_t i = 0; i < impulses_.size(); ++i) probe_->jobs[impulses_[i]].phase = spotPhases_[spot.phasesAt + i];
    restoreLevelState(*probe_);
}

bool Search::sameJobs() const {
    for (int j = 0; j <= lastJob(); ++j) {
        const Job& now = jobs[j];
        const Job& was = node_->jobs[j];
        if (now.x != was.x || now.y != was.y || now.period != was.period || now.dx != was.dx || now.dy != was.dy ||
            now.role != was.role || now.piece != was.piece)
            return false;
        if (now.phase != was.phase && !idleImpulse(j)) return false;
    }
    return true;
}

bool Search::onlyWalked(const Spot& from) const {
    const Player& now = players[1];
    if (now.step != 0 || turnLatch[1] != 0 || jobCount != node_->jobCount || cannonCount != node_->cannonCount ||
        score != node_->score)
        return false;
    if (std::abs(now.x - from.figure.x) + std::abs(now.y - from.figure.y) != 1) return false;
    const Player& other = players[2];
    const Player& otherWas = node_->players[2];
    if (other.x != otherWas.x || other.y != otherWas.y || other.step != otherWas.step) return false;
    return std::memcmp(board, node_->board, sizeof board) == 0 &&
           std::memcmp(beamGrid, node_->beamGrid, sizeof beamGrid) == 0 &&
           sameJobs() && std::memcmp(countedCannon, node_->countedCannons, sizeof countedCannon) == 0;
}

// Where nothing runs, the figure's walks change nothing else: every cell it
// can walk to is searched from here, each at the moves of its shortest walk,
// and every push, turn or other change at a walk's end is a move to a new
// position. The cells walked to are not kept as positions of their own: the
// scene with the figure in that region has been searched from here, at the
// fewest moves it can be reached with that the search knows.
void Search::searchByWalking(int moves, uint32_t trail) {
    *probe_ = *node_;
    const uint64_t scene = sceneKey();
    spots_.clear();
    impulses_.clear();
    spotPhases_.clear();
    for (int j = 0; j <= lastJob(); ++j)
        if (idleImpulse(j)) impulses_.push_back(j);
    spots_.push_back({node_->players[1], node_->timeLeft, node_->secondTicks, node_->frame, notePhases(), 0, -1,
                      SolverMove::wait});
    clocks_.assign(1, spots_[0]);
    *standing_ = *node_;
    std::vector<SolverMove> path;
    bool played = false;
    for (size_t s = 0; s < spots_.size(); ++s) {
        if (moves + spots_[s].moves >= limits_.maxMoves) break;
        if (win_.moves >= 0 && moves + spots_[s].moves + 1 >= win_.moves) break;
        for (SolverMove move : {SolverMove::up, SolverMove::down, SolverMove::left, SolverMove::right}) {
            const Spot spot = spots_[s];
            // Only a played move changes the board and the beams; standing
            // still for the clock leaves them as they are.
            if (played) restoreLevelState(*node_);
            played = false;
            const PressEffect effect = pressEffect(spot.figure, move);
            if (effect == PressEffect::nothing) continue;   // the same position, later
            if (effect == PressEffect::plainWalk) {
                if (!clockAfter(spot.moves + 1)) continue;   // out of time on the way
                Spot next = clocks_[static_cast<size_t>(spot.moves + 1)];
                next.figure = spot.figure;
                next.figure.x = static_cast<uint8_t>(spot.figure.x + (move == SolverMove::right) - (move == SolverMove::left));
                next.figure.y = static_cast<uint8_t>(spot.figure.y + (move == SolverMove::down) - (move == SolverMove::up));
                next.from = static_cast<int>(s);
                next.via = move;
                const int total = moves + next.moves;
                const auto [at, added] = seen_.try_emplace(positionKey(scene, next.figure, 0),
                                                           Seen{static_cast<uint16_t>(total), true});
                if (!added) {
                    if (at->second.moves <= total) continue;
                    at->second = {static_cast<uint16_t>(total), true};
                }
                spots_.push_back(next);
                continue;
            }
            setUpSpot(spot);
            played = true;
            int frames = 0;
            const int8_t end = play(move, frames);
            const int total = moves + spot.moves + 1;
            auto walkTo = [&] {
                path.clear();
                path.push_back(move);
                for (int at = static_cast<int>(s); spots_[at].from >= 0; at = spots_[at].from)
                    path.push_back(spots_[at].via);
                std::reverse(path.begin(), path.end());
            };
            if (end == endWon) {
                if (win_.moves < 0 || total < win_.moves) {
                    walkTo();
                    trail_.push_back({trail, static_cast<uint32_t>(trailMoves_.size()), static_cast<uint16_t>(path.size())});
                    trailMoves_.insert(trailMoves_.end(), path.begin(), path.end());
                    win_ = {total, static_cast<uint32_t>(trail_.size() - 1), frames};
                }
                continue;
            }
            if (end != 0) continue;
            if (onlyWalked(spot)) {
                const uint64_t key = positionKey(scene, players[1], 0);
                const auto [at, added] = seen_.try_emplace(key, Seen{static_cast<uint16_t>(total), true});
                if (!added) {
                    // Walked through or kept to be searched from with as few
                    // moves: that search walks on from here itself.
                    if (at->second.moves <= total) continue;
                    at->second = {static_cast<uint16_t>(total), true};
                }
                *state_ = captureLevelState();
                spots_.push_back({state_->players[1], state_->timeLeft, state_->secondTicks, state_->frame,
                                  notePhases(), spot.moves + 1, static_cast<int>(s), move});
                continue;
            }
            walkTo();
            offer(total, trail, path.data(), path.size());
        }
    }
}

void Search::searchFrom(int moves, uint32_t trail) {
    restoreLevelState(*node_);
    if (standingStill())
        searchByWalking(moves, trail);
    else
        searchWhileRunning(moves, trail);
}

SolverResult Search::run() {
    trail_.push_back({0, 0, 0});   // the start; index 0 ends every trail
    layers_.resize(static_cast<size_t>(limits_.maxMoves) + 1);
    seen_.emplace(positionKey(), Seen{0, false});
    keep(layers_[0], 0);
    for (int moves = 0; moves <= limits_.maxMoves; ++moves) {
        movesSearched_ = moves;
        if (win_.moves >= 0 && win_.moves <= moves + 1) return finish(SolverOutcome::found);
        Layer layer = std::move(layers_[moves]);
        for (size_t i = 0; i < layer.size(); ++i) {
            bringBack(layer, i);
            restoreLevelState(*node_);
            Seen& seen = seen_[positionKey()];
            // Reached with fewer moves since, or walked through already.
            if (seen.done || seen.moves < moves) continue;
            seen.done = true;
            searchFrom(moves, layer.trails[i]);
            if (full_ || outOfTime()) return finish(win_.moves >= 0 ? SolverOutcome::found : SolverOutcome::stopped);
        }
    }
    if (win_.moves >= 0) return finish(SolverOutcome::found);
    movesSearched_ = limits_.maxMoves;
    return finish(SolverOutcome::none);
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
