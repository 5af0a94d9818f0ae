// The replay tool: its input scripts, its state digest, and golden traces of
// small levels played through the real tool.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "levels.h"
#include "model/globals.h"
#include "platform/platform.h"
#include "replay.h"

namespace {

TEST(ReplayScript, ReadsHeldKeysPerFrame) {
    // Three entries come out of five lines, because the comment and the blank line count for
    // nothing and blanks before a frame number are allowed.
    std::istringstream in("# a comment\n\n1 up right\n  12\n30 esc kpplus minus down left\n");
    std::vector<HeldKeys> script;
    std::string error;
    ASSERT_TRUE(parseInputScript(in, script, error)) << error;
    ASSERT_EQ(script.size(), 3u);
    EXPECT_EQ(script[0].frame, 1);
    EXPECT_EQ(script[0].scanCodes, (std::vector<int>{0x48, 0x4D}));
    EXPECT_EQ(script[1].frame, 12);
    EXPECT_TRUE(script[1].scanCodes.empty()) << "an empty key list releases all";
    // The codes keep the order in which the keys stand on the line; they are not sorted.
    EXPECT_EQ(script[2].scanCodes, (std::vector<int>{0x01, 0x4E, 0x0C, 0x50, 0x4B}));
}

TEST(ReplayScript, RefusesBadLinesNamingTheLine) {
    // The cases are an unknown key name, a repeated frame, a falling frame number, frame zero, a
    // word in place of the number, and a number with a letter stuck to it. Frame numbers must
    // therefore start at 1 or above and rise strictly.
    for (const char* bad : {"1 up\n2 jump\n", "5 up\n5 down\n", "7\n3\n", "0 up\n", "x up\n", "2a up\n"}) {
        std::istringstream in(bad);
        std::vector<HeldKeys> script;
        std::string error;
        EXPECT_FALSE(parseInputScript(in, script, error)) << bad;
        EXPECT_NE(error.find("line "), std::string::npos) << error;
    }
}

// The digest as the tool documents it, computed here byte by byte.
uint64_t referenceDigest() {
    std::vector<uint8_t> bytes;
    // Low byte first, whatever the byte order of the machine: 0x1234 goes in as 0x34, 0x12.
    const auto u16 = [&](uint16_t v) {
        bytes.push_back(static_cast<uint8_t>(v));
        bytes.push_back(static_cast<uint8_t>(v >> 8));
    };
    // The border cells are hashed too, 34 by 26 cells, column after column. Swapping the two loops
    // would give another digest for the same board.
    for (int x = 0; x <= 33; ++x)
        for (int y = 0; y <= 25; ++y) u16(board[x][y]);
    for (int x = 0; x <= 32; ++x)
        for (int y = 0; y <= 24; ++y) u16(beamGrid[x][y]);
    // The bound is inclusive, so slot 0 goes into the hash even when jobCount is 0. A job adds ten
    // bytes: five signed ones, the role, and two 16-bit values.
    for (int i = 0; i <= jobCount; ++i) {
        const Job& j = jobs[i];
        // The cast keeps the bit pattern of a negative value, so x = -3 is hashed as 0xFD.
        for (int8_t v : {j.x, j.y, j.period, j.dx, j.dy}) bytes.push_back(static_cast<uint8_t>(v));
        bytes.push_back(j.role);
        u16(j.piece);
        u16(j.phase);
    }
    // 64-bit FNV-1a: the byte is xored in before the multiplication, and unsigned overflow wraps
    // as the hash needs.
    uint64_t h = 0xcbf29ce484222325ull;
    for (uint8_t b : bytes) h = (h ^ b) * 0x100000001b3ull;
    return h;
}

TEST(ReplayDigest, HashesBoardBeamsAndTheSteppedJobs) {
    clearBoardState();
    EXPECT_EQ(stateDigest(), referenceDigest());
    // The last cells of both grids are set, so a loop that stops one short shows up. The two bytes
    // of 0x1234 differ, which also catches a swapped byte order.
    board[33][25] = 0x1234;
    board[1][0] = 7;
    beamGrid[32][24] = 9;
    jobCount = 2;
    jobs[2].x = -3;
    jobs[2].role = wreck;
    jobs[2].piece = 804;
    jobs[1].phase = 0xBEEF;
    const uint64_t withJobs = stateDigest();
    EXPECT_EQ(withJobs, referenceDigest());
    jobs[3].x = 5;   // above jobCount: not part of the state
    EXPECT_EQ(stateDigest(), withJobs);
    jobs[2].dy = 1;
    EXPECT_NE(stateDigest(), withJobs);
    // Leading zeros are kept, so the text is 16 digits long even for a small digest.
    EXPECT_EQ(hex16(0x00ab00000000000full), "00ab00000000000f");
    // The board and jobs are globals that outlive this test, so they are emptied again for
    // whatever runs next in the process.
    clearBoardState();
}

// The status stays -1 when the tool could not be started or did not exit normally, so a check for
// 0 fails in those cases too.
struct ToolRun {
    int status = -1;
    std::string out;
};

// The command goes through the shell, which splits the arguments at blanks and drops the error
// output; out holds standard output alone. Relative paths such as inputs.txt are looked up in the
// test's own working directory, which the child inherits.
ToolRun runTool(const std::string& arguments) {
    ToolRun r;
    const std::string command = std::string(QUARZ_REPLAY_TOOL) + " " + arguments + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) r.out.append(buffer, n);
    // The exit status is known only after pclose has waited for the child. Reading to the end
    // first keeps the tool from writing into a closed pipe.
    const int status = pclose(pipe);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// A final newline makes no difference: "a\nb" and "a\nb\n" both give two lines, and empty text
// gives none.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The temporary stream closes at the end of the statement, so the text is in the file before a
// tool run can read it. An existing file is replaced.
void writeText(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

class ReplayTool : public PlayTest {
protected:
    // Plays the level through the tool and compares its output with the
    // golden trace; QUARZ_UPDATE_GOLDEN=1 writes the trace instead.
    void expectGoldenTrace(const std::string& golden, const std::string& arguments) {
        expectGoldenTraceOf(golden, arguments, true);
        // The rules alone print the same lines.
        expectGoldenTraceOf(golden, arguments + " --no-screen", false);
    }
    // A failed assertion or a skip leaves this helper but not its caller, so the second comparison
    // runs even after the first has failed or written the trace.
    void expectGoldenTraceOf(const std::string& golden, const std::string& arguments, bool mayUpdate) {
        const ToolRun run = runTool(arguments);
        ASSERT_EQ(run.status, 0);
        const std::string path = std::string(QUARZ_PLAY_GOLDEN_DIR) + "/" + golden;
        const char* update = std::getenv("QUARZ_UPDATE_GOLDEN");
        if (update && std::string(update) == "1") {
            // When updating, the run without a screen must still exit with 0, but it neither
            // writes nor compares.
            if (!mayUpdate) return;
            writeText(path, run.out);
            GTEST_SKIP() << "wrote " << path;
        }
        std::ifstream in(path);
        ASSERT_TRUE(in) << "missing " << path;
        std::stringstream expected;
        expected << in.rdbuf();
        const auto want = linesOf(expected.str());
        const auto got = linesOf(run.out);
        // Only the common length is compared here, stopping at the first line that differs. If 14
        // lines match a golden trace of 15, the loop passes and the count check below fails.
        for (size_t i = 0; i < want.size() && i < got.size(); ++i)
            ASSERT_EQ(got[i], want[i]) << arguments << ", line " << i + 1;
        EXPECT_EQ(got.size(), want.size()) << arguments;
    }
};

TEST_F(ReplayTool, GoldenTraceOfAWonLevel) {
    writeLevel("push.lev", pushMirrorLevel());
    writeText("inputs.txt", "# one push up wins\n1 up\n2\n");
    expectGoldenTrace("push_mirror_leicht.jsonl", scratch + "/level/push.lev 1 leicht inputs.txt");
}

TEST_F(ReplayTool, GoldenTraceOfAWinAndALossInOneFrame) {
    TestLevel level = turningMirrorLevel(20, 15);
    level.cells.push_back({21, 15, 36});
    // The start position and keys are those of the win-and-loss test in run_loop_test.cpp, played
    // on "mittel" instead of "leicht".
    writeLevel("turn.lev", level);
    writeText("inputs.txt", "7 right\n8\n");
    expectGoldenTrace("turning_mirror_mittel.jsonl", scratch + "/level/turn.lev 1 mittel inputs.txt");
}

TEST_F(ReplayTool, StopsAfterMaxFramesAndDumpsTheTables) {
    writeLevel("push.lev", pushMirrorLevel());
    writeText("inputs.txt", "");
    const ToolRun run = runTool(scratch + "/level/push.lev 1 frei inputs.txt --max-frames 3 --dump");
    ASSERT_EQ(run.status, 0);
    const auto lines = linesOf(run.out);
    // Three frame lines and the closing result line.
    ASSERT_EQ(lines.size(), 4u);
    // rfind with position 0 looks at the start of the line only, so this is a prefix test.
    EXPECT_EQ(lines[2].rfind("{\"frame\":3,\"endCode\":0,", 0), 0u) << lines[2];
    EXPECT_NE(lines[0].find("\"timeLeft\":1,"), std::string::npos) << "\" frei \" keeps the clock at 1";
    EXPECT_NE(lines[0].find("\"board\":[["), std::string::npos);
    EXPECT_NE(lines[0].find("\"jobs\":[{"), std::string::npos);
    EXPECT_EQ(lines[3], "{\"result\":{\"frames\":3,\"endCode\":0,\"livesLost\":0,\"score\":0}}");
}

TEST_F(ReplayTool, TestGameRunModeKeepsTheClockRunningBelowZero) {
    writeLevel("push.lev", pushMirrorLevel());
    writeText("inputs.txt", "");
    for (const char* screen : {"", " --no-screen"}) {
        const ToolRun run = runTool(scratch + "/level/push.lev 1 leicht inputs.txt --runmode 10 --max-frames 60" + screen);
        ASSERT_EQ(run.status, 0);
        const auto lines = linesOf(run.out);
        ASSERT_EQ(lines.size(), 61u) << screen;
        EXPECT_NE(lines[59].find("\"timeLeft\":-1,"), std::string::npos) << screen << lines[59];
    }
}

TEST_F(ReplayTool, RefusesBadArguments) {
    writeLevel("push.lev", pushMirrorLevel());
    writeText("inputs.txt", "1 up\n");
    writeText("bad.txt", "1 fly\n");
    const std::string set = scratch + "/level/push.lev";
    // In order: unknown difficulty, level number too high, missing script, script with an unknown
    // key, run mode that is not accepted, unknown option, missing set file, too few arguments.
    for (const std::string& arguments :
         {set + " 1 extrem inputs.txt", set + " 256 leicht inputs.txt", set + " 1 leicht missing.txt",
          set + " 1 leicht bad.txt", set + " 1 leicht inputs.txt --runmode 3", set + " 1 leicht inputs.txt --speed",
          scratch + "/level/none.lev 1 leicht inputs.txt", set + " 1"}) {
        const ToolRun run = runTool(arguments);
        EXPECT_NE(run.status, 0) << arguments;
        // The refusal has to come before the first trace line, so a caller never gets half a
        // trace.
        EXPECT_TRUE(run.out.empty()) << arguments;
    }
}

TEST_F(ReplayTool, LeavesTheSetFileUnchanged) {
    writeLevel("push.lev", pushMirrorLevel());
    writeText("inputs.txt", "1 up\n2\n");
    std::vector<uint8_t> before, after;
    ASSERT_TRUE(platform::readWholeFile("level/push.lev", before));
    // The run must succeed, otherwise an untouched file would prove nothing.
    ASSERT_EQ(runTool(scratch + "/level/push.lev 1 schwer inputs.txt").status, 0);
    ASSERT_TRUE(platform::readWholeFile("level/push.lev", after));
    EXPECT_EQ(after, before);
}

}  // namespace
