#include "editor/solver.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <memory>
#include <new>
#include <cstdlib>

#include <sys/mman.h>

#include "mechanics/beams.h"
#include "model/catalogue.h"
#include "model/globals.h"
#include "platform/platform.h"
#include "play/player_control.h"
#include "play/simulation.h"

namespace {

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
// number of moves, one after the other in one block of words, taken out
// earliest first: a wait adds a later one to the same layer.
struct Layer {
    std::vector<uint64_t> words;
    std::vector<size_t> starts;     // where each position begins in `words`
    std::vector<uint32_t> trails;   // each position's step of the trail
    std::vector<int32_t> lefts;     // each position's time left (timeLeftOf)
    // (frame, index) of the positions not yet searched from, a heap with the
    // earliest frame on top.
    std::vector<std::pair<int, uint32_t>> waiting;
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

// What the search remembers of a position: the ways it was reached that no
// other way beats (fewer or as many moves with at least as much time left),
// and whether it was searched from (or walked through) that way already. The
// first way is kept in the map, any further ones in a chain beside it.
struct Seen {
    uint16_t moves;
    bool done;
    int32_t left;
    uint32_t next;   // 1 + the next way's index in Search::moreSeen_, or 0
};

// The positions seen, by key: one open table of slots (a key of 0 marks an
// empty one), as the search looks one up for every cell the figure walks to.
class SeenTable {
public:
    SeenTable() = default;
    SeenTable(const SeenTable&) = delete;
    SeenTable& operator=(const SeenTable&) = delete;
    ~SeenTable() { release(slots_, size_); }

    // The first way of `key`, or a new one made of `way` (then `added`).
    Seen& findOrAdd(uint64_t key, const Seen& way, bool& added) {
        if (used_ + 1 > size_ / 10 * 7) grow();
        key = key ? key : 1;
        for (size_t at = slotOf(key);; at = (at + 1) & mask_) {
            Slot& slot = slots_[at];
            if (slot.key == key) {
                added = false;
                return slot.way;
            }
            if (slot.key == 0) {
                slot = {key, way};
                ++used_;
                added = true;
                return slot.way;
            }
        }
    }
    // Asks for the slot of `key` to be brought in, for a look-up soon.
    void prefetch(uint64_t key) const {
        if (size_ != 0) __builtin_prefetch(&slots_[slotOf(key ? key : 1)]);
    }
    size_t size() const { return used_; }
    Seen* find(uint64_t key) {
        key = key ? key : 1;
        if (size_ == 0) return nullptr;
        for (size_t at = slotOf(key);; at = (at + 1) & mask_) {
            Slot& slot = slots_[at];
            if (slot.key == key) return &slot.way;
            if (slot.key == 0) return nullptr;
        }
    }

private:
    struct Slot {
        uint64_t key;
        Seen way;
    };
    size_t slotOf(uint64_t key) const { return static_cast<size_t>(key ^ (key >> 29)) & mask_; }
    // Zeroed slots (all empty), in memory of their own that is asked to sit
    // in large pages: every look-up lands somewhere else in the table.
    static size_t bytesFor(size_t count) {
        constexpr size_t largePage = size_t{1} << 21;
        return (count * sizeof(Slot) + largePage - 1) / largePage * largePage;
    }
    static Slot* emptySlots(size_t count) {
        const size_t bytes = bytesFor(count);
        void* memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (memory == MAP_FAILED) throw std::bad_alloc();
        madvise(memory, bytes, MADV_HUGEPAGE);
        return static_cast<Slot*>(memory);
    }
    static void release(Slot* slots, size_t count) {
        if (slots) munmap(slots, bytesFor(count));
    }
    void grow() {
        Slot* const old = slots_;
        const size_t oldSize = size_;
        size_ = oldSize == 0 ? size_t{1} << 16 : oldSize * 2;
        slots_ = emptySlots(size_);
        mask_ = size_ - 1;
        for (size_t i = 0; i < oldSize; ++i) {
            const Slot& slot = old[i];
            if (slot.key == 0) continue;
            size_t at = slotOf(slot.key);
            while (slots_[at].key != 0) at = (at + 1) & mask_;
            slots_[at] = slot;
        }
        release(old, oldSize);
    }
    Slot* slots_ = nullptr;
    size_t size_ = 0;
    size_t mask_ = 0;
    size_t used_ = 0;
};

constexpr int cellCount = boardColumns * boardRows;
int cellOf(int x, int y) { return x * boardRows + y; }
constexpr int16_t unreached = INT16_MAX;

struct Win {
    int moves = -1;
    int frame = 0;   // the frame the level was won in
    uint32_t trail = 0;
    int lastFrames = 0;
};

// The frames left until the clock runs out, up to a constant: more is never
// worse.
int32_t timeLeftOf(int16_t units, uint8_t ticks) { return int32_t{units} * 256 - ticks; }

class Search {
public:
    explicit Search(const SolverLimits& limits) : limits_(limits) {
        start_ = std::make_unique<StateWords>();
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
        restoreLevelState(*state_);   // the whole level as it was found
    }

    SolverResult run();

private:
    void keep(Layer& layer, uint32_t trail);
    // Decodes a kept position into node_.
    void bringBack(const Layer& layer, size_t index);
    // Plays one move from the position now set up; the end code of the
    // frame that ended the level, or 0, and the frames it took.
    int8_t play(SolverMove move, int& frames);
    bool outOfTime() const { return limits_.maxSeconds > 0 && clock_() - startedAt_ > limits_.maxSeconds; }
    SolverResult finish(SolverOutcome outcome);

    // The position `key` reached with `moves` moves and `left` time left:
    // false when a way already known beats it or is as good.
    bool admit(uint64_t key, int moves, int32_t left, bool done);
    // The way a kept position was reached, while no better one is known.
    Seen* wayOf(uint64_t key, int moves, int32_t left);

    // Searches from node_, reached with `moves` moves along `trail`.
    void searchFrom(int moves, uint32_t trail);
    void searchWhileRunning(int moves, uint32_t trail);
    void searchByWalking(int moves, uint32_t trail);
    void searchAlongTheClock(int moves, uint32_t trail);
    // The moves and waits that led to `cell` at step `step` of the clock
    // walk, `last` after them.
    void pathAlongTheClock(int step, int cell, SolverMove last, std::vector<SolverMove>& path) const;
    // The position now set up, reached with `moves` moves: kept for later
    // unless it was reached as well before.
    void offer(int moves, uint32_t before, const SolverMove* path, size_t pathLength);
    // The level was won in the frame now set up, `lastFrames` into the last
    // of the moves along `path` after `before`.
    void noteWin(int moves, uint32_t before, const SolverMove* path, size_t pathLength, int lastFrames);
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
    uint32_t addTrail(uint32_t before, const SolverMove* path, size_t pathLength);

    const SolverLimits& limits_;
    std::unique_ptr<StateWords> start_;
    std::unique_ptr<LevelState> state_;
    std::unique_ptr<LevelState> node_;    // the position being searched from
    std::unique_ptr<LevelState> probe_;   // node_ with the figure elsewhere
    double (*clock_)();
    double startedAt_ = 0;
    std::vector<TrailStep> trail_;
    std::vector<SolverMove> trailMoves_;
    std::vector<Layer> layers_;   // by the moves that reached them
    SeenTable seen_;
    std::vector<Seen> moreSeen_;
    std::vector<Spot> spots_;
    std::vector<Spot> clocks_;                     // by moves walked
    std::unique_ptr<LevelState> standing_;         // node_ after standing still
    std::vector<int> impulses_;            // the waiting impulse stones' jobs
    std::vector<uint16_t> spotPhases_;     // their counts at each spot
    // The cells walked to from the position being searched from: the walk
    // goes breadth first, so the first way to a cell is a shortest one.
    uint32_t walkedTo_[boardColumns][boardRows] = {};
    uint32_t walk_ = 0;
    // The clock walk: the scene after each step of standing still, and for
    // each step and cell the fewest moves the figure gets there with and the
    // move or wait that brought it.
    std::vector<LevelState> timeline_;
    std::vector<std::array<int16_t, cellCount>> fewest_;
    std::vector<std::array<SolverMove, cellCount>> cameBy_;
    std::vector<bool> hitDuringStep_;   // the cells reached that a beam touched in the step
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

int lastJob() { return std::min<int>(jobCount, jobSlots - 1); }

// The words of a level state that the rules read: those up to the last job
// slot in use, and those from the job count on.
bool liveWord(size_t w, size_t jobsEnd) {
    return 8 * w < jobsEnd || 8 * (w + 1) > offsetof(LevelState, jobCount);
}

void Search::keep(Layer& layer, uint32_t trail) {
    captureLiveLevelState(*state_);
    const size_t jobsEnd = offsetof(LevelState, jobs) + sizeof(Job) * static_cast<size_t>(lastJob() + 1);
    const uint64_t* was = start_->words;
    std::vector<uint64_t>& out = layer.words;
    const auto index = static_cast<uint32_t>(layer.starts.size());
    layer.starts.push_back(out.size());
    layer.trails.push_back(trail);
    layer.lefts.push_back(timeLeftOf(state_->timeLeft, state_->secondTicks));
    layer.waiting.emplace_back(state_->frame, index);
    std::push_heap(layer.waiting.begin(), layer.waiting.end(), std::greater<>());
    const size_t countAt = out.size();
    out.push_back(0);
    uint64_t runs = 0;
    size_t runAt = 0;
    for (size_t w = 0; w < stateWords; ++w) {
        const uint64_t now = liveWord(w, jobsEnd) ? wordOf(*state_, w) : was[w];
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
    auto* bytes = reinterpret_cast<uint8_t*>(node_.get());
    std::memcpy(bytes, start_->words, sizeof(LevelState));
    const uint64_t* at = layer.words.data() + layer.starts[index];
    const uint64_t runs = *at++;
    for (uint64_t r = 0; r < runs; ++r) {
        const size_t offset = static_cast<size_t>(*at >> 32), length = static_cast<size_t>(*at & 0xFFFFFFFFu);
        ++at;
        const size_t from = 8 * offset;
        std::memcpy(bytes + from, at, std::min(8 * length, sizeof(LevelState) - from));
        at += length;
    }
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

// A position: the scene and figure 1 in it.
uint64_t positionKey(uint64_t scene, const Player& figure, uint8_t latch) {
    const uint8_t bytes[6] = {figure.x, figure.y, figure.step, static_cast<uint8_t>(figure.dx),
                              static_cast<uint8_t>(figure.dy), latch};
    return mixBytes(scene, bytes, sizeof bytes);
}

uint64_t positionKey() { return positionKey(sceneKey(), players[1], turnLatch[1]); }

int32_t timeLeftNow() { return timeLeftOf(timeLeft, levelClockTicks()); }

bool beats(const Seen& a, int moves, int32_t left) { return a.moves <= moves && a.left >= left; }

bool Search::admit(uint64_t key, int moves, int32_t left, bool done) {
    const Seen way{static_cast<uint16_t>(moves), done, left, 0};
    bool added = false;
    Seen& first = seen_.findOrAdd(key, way, added);
    if (added) {
        if (seen_.size() > limits_.maxRemembered) full_ = true;
        return true;
    }
    // A way beaten by the new one makes room for it; any further beaten
    // ways are struck out (no way is ever reached again as none).
    Seen* room = nullptr;
    for (Seen* known = &first; known; known = known->next ? &moreSeen_[known->next - 1] : nullptr) {
        if (beats(*known, moves, left)) return false;
        if (known->moves >= moves && known->left <= left) {
            if (room) {
                known->moves = UINT16_MAX;
                known->left = INT32_MIN;
            } else {
                room = known;
            }
        }
    }
    if (room) {
        *room = {way.moves, done, left, room->next};
        return true;
    }
    moreSeen_.push_back(way);   // may move the chain: its end is found again
    Seen* tail = &first;
    while (tail->next) tail = &moreSeen_[tail->next - 1];
    tail->next = static_cast<uint32_t>(moreSeen_.size());
    return true;
}

Seen* Search::wayOf(uint64_t key, int moves, int32_t left) {
    for (Seen* known = seen_.find(key); known; known = known->next ? &moreSeen_[known->next - 1] : nullptr)
        if (known->moves == moves && known->left == left) return known;
    return nullptr;
}

SolverResult Search::finish(SolverOutcome outcome) {
    SolverResult result;
    result.outcome = outcome;
    result.positions = kept_;
    result.framesRun = frames_;
    result.remembered = seen_.size();
    result.movesSearched = movesSearched_;
    if (outcome == SolverOutcome::found) {
        for (uint32_t t = win_.trail; t != 0; t = trail_[t].before)
            for (int m = trail_[t].moveCount - 1; m >= 0; --m) result.moves.push_back(trailMoves_[trail_[t].movesAt + m]);
        std::reverse(result.moves.begin(), result.moves.end());
        result.lastMoveFrames = win_.lastFrames;
        result.moveCount = win_.moves;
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

uint32_t Search::addTrail(uint32_t before, const SolverMove* path, size_t pathLength) {
    trail_.push_back({before, static_cast<uint32_t>(trailMoves_.size()), static_cast<uint16_t>(pathLength)});
    trailMoves_.insert(trailMoves_.end(), path, path + pathLength);
    return static_cast<uint32_t>(trail_.size() - 1);
}

void Search::noteWin(int moves, uint32_t before, const SolverMove* path, size_t pathLength, int lastFrames) {
    const int frame = levelFrame();
    if (win_.moves >= 0 && (win_.moves < moves || (win_.moves == moves && win_.frame <= frame))) return;
    win_ = {moves, frame, addTrail(before, path, pathLength), lastFrames};
}

void Search::offer(int moves, uint32_t before, const SolverMove* path, size_t pathLength) {
    if (moves > limits_.maxMoves || (win_.moves >= 0 && moves > win_.moves)) return;
    if (!admit(positionKey(), moves, timeLeftNow(), false)) return;
    keep(layers_[static_cast<size_t>(moves)], addTrail(before, path, pathLength));
    if (kept_ > limits_.maxPositions) full_ = true;
    if (limits_.onProgress && kept_ % 4096 == 0) limits_.onProgress();
}

// While something runs by itself, every move is played frame by frame, and
// so is a wait, which costs no move: the position after it is searched in
// the same layer, later.
void Search::searchWhileRunning(int moves, uint32_t trail) {
    const bool canWait = anythingRunning();
    for (SolverMove move : allMoves) {
        if (move == SolverMove::wait && !canWait) continue;
        const int after = move == SolverMove::wait ? moves : moves + 1;
        restoreLiveLevelState(*node_);
        int frames = 0;
        const int8_t end = play(move, frames);
        if (end == endWon) noteWin(after, trail, &move, 1, frames);
        if (end != 0) continue;   // won, lost, or out of time
        offer(after, trail, &move, 1);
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
        restoreLiveLevelState(*standing_);
        int frames = 0;
        const int8_t end = play(SolverMove::wait, frames);
        captureLiveLevelState(*standing_);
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
    restoreLiveLevelState(*probe_);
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
    if (++walk_ == 0) {
        std::memset(walkedTo_, 0, sizeof walkedTo_);
        walk_ = 1;
    }
    walkedTo_[node_->players[1].x][node_->players[1].y] = walk_;
    std::vector<SolverMove> path;
    bool played = false;
    for (size_t s = 0; s < spots_.size(); ++s) {
        if (moves + spots_[s].moves >= limits_.maxMoves) break;
        if (win_.moves >= 0 && moves + spots_[s].moves + 1 > win_.moves) break;
        for (SolverMove move : {SolverMove::up, SolverMove::down, SolverMove::left, SolverMove::right}) {
            const Spot spot = spots_[s];
            // Only a played move changes the board and the beams; standing
            // still for the clock leaves them as they are.
            if (played) restoreLiveLevelState(*node_);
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
                uint32_t& walked = walkedTo_[next.figure.x][next.figure.y];
                if (walked == walk_) continue;
                walked = walk_;
                if (!admit(positionKey(scene, next.figure, 0), moves + next.moves,
                           timeLeftOf(next.timeLeft, next.secondTicks), true))
                    continue;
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
                walkTo();
                noteWin(total, trail, path.data(), path.size(), frames);
                continue;
            }
            if (end != 0) continue;
            if (onlyWalked(spot)) {
                // Walked through, or kept to be searched from, as well
                // before: that search walks on from here itself.
                uint32_t& walked = walkedTo_[players[1].x][players[1].y];
                if (walked == walk_) continue;
                walked = walk_;
                if (!admit(positionKey(scene, players[1], 0), total, timeLeftNow(), true)) continue;
                captureLiveLevelState(*state_);
                spots_.push_back({state_->players[1], state_->timeLeft, state_->secondTicks, state_->frame,
                                  notePhases(), spot.moves + 1, static_cast<int>(s), move});
                continue;
            }
            walkTo();
            offer(total, trail, path.data(), path.size());
        }
    }
}

bool anythingGliding() {
    for (int j = 0; j <= lastJob(); ++j)
        if (jobs[j].x != 0 && isMovingJob(jobs[j])) return true;
    return false;
}

// The cells that turn or open by themselves again and again are the only
// jobs running (impulse stones with nothing in front to launch aside), and
// both figures stand, figure 1 on a free cell that no job changes. Then the
// scene runs on as it would without the figure (a job changes its own cell
// only, a beam does not stop at a figure, and no piece glides, which would
// stop for one) until the figure pushes or turns something, and a walk onto
// another such cell changes nothing else.
bool runsOnItsOwn() {
    const Player& figure = players[1];
    if (figure.step != 0 || turnLatch[1] != 0 || (figure.x == 0 && figure.y == 0)) return false;
    if (players[2].step != 0 || turnLatch[2] != 0) return false;
    if (board[figure.x][figure.y] != kind::empty) return false;
    bool periodic = false;
    for (int j = 0; j <= lastJob(); ++j) {
        const Job& job = jobs[j];
        if (job.x == 0) continue;
        if (idleImpulse(j)) {
            // Nothing in front to launch either: a gliding piece stops for
            // a figure in its way, so a glide would not run on its own.
            const int fx = job.x + job.dx, fy = job.y + job.dy;
            if (onTheBoard(fx, fy) && board[fx][fy] != kind::empty) return false;
            continue;
        }
        if (job.period <= 0 || job.dx != 0 || job.dy != 0 || job.role != plain) return false;
        if (job.x == figure.x && job.y == figure.y) return false;
        periodic = true;
    }
    return periodic;
}

void Search::pathAlongTheClock(int step, int cell, SolverMove last, std::vector<SolverMove>& path) const {
    path.clear();
    path.push_back(last);
    for (int k = step; k > 0; --k) {
        const SolverMove came = cameBy_[static_cast<size_t>(k)][static_cast<size_t>(cell)];
        path.push_back(came);
        switch (came) {
        case SolverMove::up: cell += 1; break;
        case SolverMove::down: cell -= 1; break;
        case SolverMove::left: cell += boardRows; break;
        case SolverMove::right: cell -= boardRows; break;
        case SolverMove::wait: break;
        }
    }
    std::reverse(path.begin(), path.end());
}

// Where the scene runs on its own, the figure's walks and waits are followed
// along the clock: the scene is played standing still, a step of eleven
// frames at a time, and for each step the search knows the fewest moves the
// figure can stand on each free cell with (a walk is one move and costs the
// figure nothing while it walks, as it can only be hit standing; a wait is
// none and needs the cell clear of beams in every frame). Every push, turn or
// other press from one of those cells is played as it is; the cells walked
// to are remembered as positions of their own but not kept.
void Search::searchAlongTheClock(int moves, uint32_t trail) {
    const Player figure = node_->players[1];
    bool jobCell[cellCount] = {};
    for (int j = 0; j <= lastJob(); ++j)
        if (jobs[j].x != 0) jobCell[cellOf(jobs[j].x, jobs[j].y)] = true;
    if (timeline_.empty()) timeline_.resize(1);
    timeline_[0] = *node_;
    timeline_[0].players[1].x = timeline_[0].players[1].y = 0;   // the scene without the figure
    fewest_.resize(1);
    cameBy_.resize(1);
    fewest_[0].fill(unreached);
    fewest_[0][static_cast<size_t>(cellOf(figure.x, figure.y))] = 0;
    std::vector<SolverMove> path;
    std::vector<int> standing;   // the cells reached at this step
    std::vector<int> reached;
    std::vector<uint64_t> keys;
    for (size_t k = 0;; ++k) {
        if (timeline_.size() <= k + 1) timeline_.resize(k + 2);
        if (fewest_.size() <= k + 1) {
            fewest_.resize(k + 2);
            cameBy_.resize(k + 2);
        }
        const LevelState& scene = timeline_[k];
        restoreLiveLevelState(scene);
        const uint64_t sceneAt = sceneKey();
        const int32_t left = timeLeftOf(scene.timeLeft, scene.secondTicks);
        reached.clear();
        keys.clear();
        for (int c = 0; c < cellCount; ++c) {
            if (fewest_[k][static_cast<size_t>(c)] == unreached) continue;
            Player at = figure;
            at.x = static_cast<uint8_t>(c / boardRows);
            at.y = static_cast<uint8_t>(c % boardRows);
            reached.push_back(c);
            keys.push_back(positionKey(sceneAt, at, 0));
            seen_.prefetch(keys.back());
        }
        standing.clear();
        for (size_t i = 0; i < reached.size(); ++i) {
            const int c = reached[i];
            int16_t& fewest = fewest_[k][static_cast<size_t>(c)];
            // The position searched from is known; any other cell of any
            // step was perhaps reached as well or better before.
            if ((k > 0 || fewest > 0) && !admit(keys[i], moves + fewest, left, true)) {
                fewest = unreached;
                continue;
            }
            standing.push_back(c);
        }
        if (standing.empty()) return;
        // Presses that the rules have to play, from every cell reached.
        bool played = false;
        for (int c : standing) {
            const int16_t fewest = fewest_[k][static_cast<size_t>(c)];
            const int total = moves + fewest + 1;
            if (total > limits_.maxMoves || (win_.moves >= 0 && total > win_.moves)) continue;
            Player at = figure;
            at.x = static_cast<uint8_t>(c / boardRows);
            at.y = static_cast<uint8_t>(c % boardRows);
            for (SolverMove move : {SolverMove::up, SolverMove::down, SolverMove::left, SolverMove::right}) {
                if (played) restoreLiveLevelState(scene);
                played = false;
                const PressEffect effect = pressEffect(at, move);
                if (effect == PressEffect::nothing) continue;
                const int ax = at.x + (move == SolverMove::right) - (move == SolverMove::left);
                const int ay = at.y + (move == SolverMove::down) - (move == SolverMove::up);
                if (board[ax][ay] == kind::empty && !jobCell[cellOf(ax, ay)]) continue;   // a walk, followed below
                played = true;
                players[1] = at;
                int frames = 0;
                const int8_t end = play(move, frames);
                if (end == endWon) {
                    pathAlongTheClock(static_cast<int>(k), c, move, path);
                    noteWin(total, trail, path.data(), path.size(), frames);
                    continue;
                }
                if (end != 0) continue;
                pathAlongTheClock(static_cast<int>(k), c, move, path);
                offer(total, trail, path.data(), path.size());
            }
        }
        if (full_ || outOfTime()) return;
        // The next step of the scene, and which cells stay clear of beams in
        // every frame of it.
        if (played) restoreLiveLevelState(scene);
        std::vector<bool>& hit = hitDuringStep_;
        hit.assign(standing.size(), false);
        int8_t end = 0;
        int frames = 0;
        for (frames = 1; frames <= framesPerMove && end == 0; ++frames) {
            end = stepScreenlessFrame(FrameInput{}).endCode;
            ++frames_;
            for (size_t i = 0; i < standing.size(); ++i)
                if (beamsAt(standing[i] / boardRows, standing[i] % boardRows) != 0) hit[i] = true;
        }
        if (end == endWon) {
            // Won while standing: by the figure on the cell with the fewest
            // moves that stayed clear until then.
            int best = -1;
            for (size_t i = 0; i < standing.size(); ++i)
                if (!hit[i] && (best < 0 || fewest_[k][static_cast<size_t>(standing[i])] <
                                                 fewest_[k][static_cast<size_t>(standing[best])]))
                    best = static_cast<int>(i);
            if (best >= 0) {
                const int c = standing[static_cast<size_t>(best)];
                pathAlongTheClock(static_cast<int>(k), c, SolverMove::wait, path);
                noteWin(moves + fewest_[k][static_cast<size_t>(c)], trail, path.data(), path.size(), frames - 1);
            }
            return;
        }
        if (end != 0) return;   // out of time
        LevelState& next = timeline_[k + 1];
        captureLiveLevelState(next);
        if (settled() || anythingGliding()) {
            // The jobs ended, or a piece glides: from here on the cells
            // reached are positions of their own. Keep each.
            for (size_t i = 0; i < standing.size(); ++i) {
                if (hit[i]) continue;
                const int c = standing[i];
                players[1] = figure;
                players[1].x = static_cast<uint8_t>(c / boardRows);
                players[1].y = static_cast<uint8_t>(c % boardRows);
                pathAlongTheClock(static_cast<int>(k), c, SolverMove::wait, path);
                offer(moves + fewest_[k][static_cast<size_t>(c)], trail, path.data(), path.size());
                restoreLiveLevelState(next);
            }
            return;
        }
        auto& fewestNext = fewest_[k + 1];
        auto& cameNext = cameBy_[k + 1];
        fewestNext.fill(unreached);
        for (size_t i = 0; i < standing.size(); ++i) {
            const int c = standing[i];
            const int16_t fewest = fewest_[k][static_cast<size_t>(c)];
            if (!hit[i] && fewest < fewestNext[static_cast<size_t>(c)]) {
                fewestNext[static_cast<size_t>(c)] = fewest;
                cameNext[static_cast<size_t>(c)] = SolverMove::wait;
            }
            if (moves + fewest + 1 > limits_.maxMoves || (win_.moves >= 0 && moves + fewest + 1 > win_.moves)) continue;
            const int x = c / boardRows, y = c % boardRows;
            for (SolverMove move : {SolverMove::up, SolverMove::down, SolverMove::left, SolverMove::right}) {
                const int ax = x + (move == SolverMove::right) - (move == SolverMove::left);
                const int ay = y + (move == SolverMove::down) - (move == SolverMove::up);
                if (!onTheBoard(ax, ay) || jobCell[cellOf(ax, ay)]) continue;
                // Free when pressed and still free on arrival (no job
                // changes it), and no beam there when the figure stands.
                if (scene.board[ax][ay] != kind::empty || board[ax][ay] != kind::empty || beamsAt(ax, ay) != 0) continue;
                const int to = cellOf(ax, ay);
                if (fewest + 1 < fewestNext[static_cast<size_t>(to)]) {
                    fewestNext[static_cast<size_t>(to)] = static_cast<int16_t>(fewest + 1);
                    cameNext[static_cast<size_t>(to)] = move;
                }
            }
        }
    }
}

void Search::searchFrom(int moves, uint32_t trail) {
    restoreLiveLevelState(*node_);
    if (!limits_.followWalks)
        searchWhileRunning(moves, trail);
    else if (standingStill())
        searchByWalking(moves, trail);
    else if (runsOnItsOwn())
        searchAlongTheClock(moves, trail);
    else
        searchWhileRunning(moves, trail);
}

SolverResult Search::run() {
    trail_.push_back({0, 0, 0});   // the start; index 0 ends every trail
    layers_.resize(static_cast<size_t>(limits_.maxMoves) + 1);
    admit(positionKey(), 0, timeLeftNow(), false);
    keep(layers_[0], 0);
    for (int moves = 0; moves <= limits_.maxMoves; ++moves) {
        Layer& layer = layers_[static_cast<size_t>(moves)];
        while (!layer.waiting.empty()) {
            // Nothing left here can win with fewer moves, or as many moves
            // and earlier.
            if (win_.moves >= 0 && (win_.moves < moves || layer.waiting.front().first >= win_.frame))
                return finish(SolverOutcome::found);
            std::pop_heap(layer.waiting.begin(), layer.waiting.end(), std::greater<>());
            const uint32_t index = layer.waiting.back().second;
            layer.waiting.pop_back();
            bringBack(layer, index);
            restoreLiveLevelState(*node_);
            // Reached as well since, or walked through already.
            Seen* way = wayOf(positionKey(), moves, layer.lefts[index]);
            if (!way || way->done) continue;
            way->done = true;
            searchFrom(moves, layer.trails[index]);
            if (full_ || outOfTime()) {
                movesSearched_ = std::max(moves - 1, 0);
                return finish(win_.moves >= 0 ? SolverOutcome::found : SolverOutcome::stopped);
            }
        }
        layer = Layer{};
        movesSearched_ = moves;
        if (win_.moves >= 0 && win_.moves <= moves + 1) return finish(SolverOutcome::found);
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
