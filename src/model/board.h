// The board and its per-cell state: cell values, beam directions, the table
// of running jobs and the player records.
#pragma once

#include <cstdint>

namespace platform {
struct Image;
}

// board[x][y], columns 0..33, rows 0..25. The playfield is 1..32 by 5..24.
constexpr int boardColumns = 34;
constexpr int boardRows = 26;
constexpr int firstPlayRow = 5;
constexpr int lastPlayRow = 24;
constexpr int lastPlayColumn = 32;
extern uint16_t board[boardColumns][boardRows];

// Cell value fields: kind in bits 0..6, movingFlag bit 7, autoSpeed bits 8..15.
constexpr uint16_t movingFlag = 128;
inline uint8_t kindOf(uint16_t value) { return static_cast<uint8_t>(value & 127); }
inline uint8_t lowByte(uint16_t value) { return static_cast<uint8_t>(value & 255); }
inline uint8_t autoSpeedOf(uint16_t value) { return static_cast<uint8_t>(value >> 8); }

// beamGrid[x][y], columns 0..32, rows 0..24; bits 0..3 are beam directions.
constexpr int beamColumns = 33;
constexpr int beamRows = 25;
extern uint16_t beamGrid[beamColumns][beamRows];
// Beam bits of a cell; no beam outside the grid.
uint16_t beamsAt(int x, int y);

enum JobRole : uint8_t { plain = 0, impulse = 1, slide = 2, wreck = 3 };

struct Job {
    int8_t x = 0;        // 0 marks an empty slot
    int8_t y = 0;
    int8_t period = 0;   // units of 12 frames; 0 = run once
    int8_t dx = 0;
    int8_t dy = 0;
    uint8_t role = plain;
    uint16_t piece = 0;
    uint16_t phase = 0;
};

constexpr int jobSlots = 991;   // indices 0..990
extern Job jobs[jobSlots];
extern uint16_t jobCount;

// A moving job glides a piece; every other job is timed.
inline bool isMovingJob(const Job& j) { return (j.dx != 0 || j.dy != 0) && j.role != impulse; }

// A new plain job for the cell (x, y), taking the board's value there.
Job makeJob(int x, int y, int period);
// Empties a job in place; a slide slot keeps its role.
void clearJob(Job& job);

struct Player {
    uint8_t x = 0;
    uint8_t y = 0;
    uint8_t step = 0;   // 0 standing, 1..10 walking
    int8_t dx = 0;
    int8_t dy = 0;
    platform::Image* sprite = nullptr;
    platform::Image* sprites[5][5] = {};   // [facing][frame]; facing 0 = seated
};
extern Player players[3];   // entries 1 and 2 are the two players

// Clears board, beam grid and jobs, and sets jobCount and cannonCount to 0.
void clearBoardState();
