// The options of the virtual-drive operations: erase patterns, the erase types a
// drive's list offers with their patterns, and the operations of stop, suspend and
// resume with their requests and messages.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "commands/vdrive/ResumeVdOpCp.h"
#include "commands/vdrive/StartVdOpCp.h"
#include "commands/vdrive/StopVdOpCp.h"
#include "commands/vdrive/SuspendVdOpCp.h"
#include "data/config/VirtualDisk.h"
#include "output/messages/CliStatus.h"

namespace {

// Digits are read as binary with the leftmost most significant, so "101" gives 4 + 1 = 5. The
// limit is on the number of digits, not on the value: "000000001" is worth only 1 but has nine
// digits and is refused. A character other than 0 or 1, a blank included, gets a different code
// from a pattern that is too long.
TEST(VdOperationsTest, ErasePatterns)
{
    struct Case {
        const char* digits;
        int refusal;
        unsigned char value;
    };
    const Case cases[] = {
        {"101", 0, 5},
        {"00000001", 0, 1},
        {"0", 0, 0},
        {"11111111", 0, 255},
        {"10000000", 0, 128},
        {"000000001", CLI_VD_INVALID_ERASE_PAT, 0},
        {"111111111", CLI_VD_INVALID_ERASE_PAT, 0},
        {"12", CLI_STAT_INVALID_BINARY_PATTERN, 0},
        {"1 0", CLI_STAT_INVALID_BINARY_PATTERN, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.digits);
        // 0x77 is 119, which no accepted row expects, so a call that returns 0 without storing a
        // pattern fails. Starting from 0 would hide that for the "0" row.
        unsigned char pattern = 0x77;
        EXPECT_EQ(vdErasePattern(c.digits, pattern), c.refusal);
        if (c.refusal == 0) {
            EXPECT_EQ(pattern, c.value);
        }
    }
}

// An erase list as the firmware sends it: its header, then `count` entries `stride`
// bytes apart, of which `filled` are counted as placed.
struct EraseEntry {
    U8 type;
    U8 patternA;
    U8 patternB;
};

// Builds the list in raw bytes so that the stride and the filled count can disagree with the
// struct size and the number of entries.
std::vector<U8> eraseList(const std::vector<EraseEntry>& entries, U16 stride, U16 filled)
{
    // Each copy below writes a whole struct even when the stride is shorter, so the last one can
    // run past entries * stride; the extra struct at the end leaves room for it.
    std::vector<U8> bytes(sizeof(QK8_ARRAY_HEADER) + entries.size() * stride + sizeof(QK8_SECURE_ERASE_INFO));
    auto* header = reinterpret_cast<QK8_ARRAY_HEADER*>(bytes.data());
    header->availableNumberOfElements = static_cast<U16>(entries.size());
    // Entries beyond this count are still written to the buffer, so a reader that ignores the
    // count would find them and fail the test.
    header->numberOfArrayElements = filled;
    header->sizeOfEachElementInBytes = stride;
    for (size_t i = 0; i < entries.size(); ++i) {
        QK8_SECURE_ERASE_INFO e{};
        e.eraseType = entries[i].type;
        e.first = entries[i].patternA;
        e.second = entries[i].patternB;
        std::memcpy(bytes.data() + sizeof(QK8_ARRAY_HEADER) + i * stride, &e, sizeof e);
    }
    return bytes;
}

TEST(VdOperationsTest, EraseTypesOfTheList)
{
    // Type 0 takes no pattern, type 1 takes pattern A only, and type 2 takes both.
    const std::vector<EraseEntry> three = {{0, 0, 0}, {1, 1, 0}, {2, 1, 1}};
    const U16 whole = sizeof(QK8_SECURE_ERASE_INFO);
    struct Case {
        const char* name;
        std::vector<EraseEntry> entries;
        U16 stride;
        U16 filled;
        U8 type;
        // Whether the user gave pattern A and pattern B.
        bool a, b;
        // 1 when the type is offered with the patterns given, 0 when no readable entry has the
        // type, -1 when the entry refuses a pattern; only -1 comes with a reason.
        int result;
        const char* reason;
    };
    // With stride 40 the third entry starts 80 bytes after the header, so the walk must step by
    // the header's size and not by the struct's. With 2 of 3 entries filled, type 2 sits in the
    // third and gives 0 although its bytes are there. Where type 1 is listed twice, the first
    // entry has no pattern A, so A is refused even though the second entry would take it.
    const std::vector<Case> cases = {
        {"SimpleWithoutPatterns", three, whole, 3, 0, false, false, 1, ""},
        {"SimpleRefusesPatternA", three, whole, 3, 0, true, false, -1,
         "Pattern A is not supported for the requested erase type"},
        {"NormalTakesPatternA", three, whole, 3, 1, true, false, 1, ""},
        {"NormalRefusesPatternB", three, whole, 3, 1, true, true, -1,
         "Pattern B is not supported for the requested erase type"},
        {"ThoroughTakesBoth", three, whole, 3, 2, true, true, 1, ""},
        {"TypeNotOffered", three, whole, 3, 0x20, false, false, 0, ""},
        {"WiderEntriesStepped", three, 40, 3, 2, true, true, 1, ""},
        {"EntriesShorterThanOneReadNone", three, 16, 3, 0, false, false, 0, ""},
        {"OnlyTheEntriesThatArrived", three, whole, 2, 2, false, false, 0, ""},
        {"FirstEntryOfTheTypeDecides",
         {{1, 0, 0}, {1, 1, 1}},
         whole,
         2,
         1,
         true,
         false,
         -1,
         "Pattern A is not supported for the requested erase type"},
    };
    StartVdOpCp cp;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<U8> bytes = eraseList(c.entries, c.stride, c.filled);
        // Cleared for each case, so the comparison with "" also proves that results 0 and 1 leave
        // no message.
        char reason[256] = {};
        unsigned char a = 0, b = 0;
        EXPECT_EQ(cp.validateUserOptions(reinterpret_cast<QK8_SECURE_ERASE_INFO_ARRAY*>(bytes.data()), c.type, c.a, a,
                                         c.b, b, reason),
                  c.result);
        EXPECT_STREQ(reason, c.reason);
    }
    char reason[256] = {};
    unsigned char a = 0, b = 0;
    // A null list gives the same answer as a type that is not offered.
    EXPECT_EQ(cp.validateUserOptions(nullptr, 0, 0, a, 0, b, reason), 0);
}

TEST(VdOperationsTest, OperationsOfStopSuspendResume)
{
    using VD = VirtualDisk;
    struct Expected {
        U16 token;
        const char* word;
        const char* rowWord;
        // Compared as a member pointer and never called, so the test needs no virtual drive.
        int (VirtualDisk::*request)();
        int failure;
        int success;
    };
    struct Command {
        const char* name;
        const VdOperationCommand& command;
        std::vector<Expected> operations;
        int generic;
        bool needsSuspendResume;
        // Compared only when needsSuspendResume is true; the 0 in the Stop row is not checked.
        int unsupported;
    };
    // The order of the operations is part of the expectation, because they are compared index by
    // index. LOCATE is the one operation whose row word differs in case from its option word.
    const Command commands[] = {
        {"Stop",
         StopVdOpCp::command(),
         {{TOKEN_INIT, "INIT", "INIT", &VD::abortInit, 20707, 20716},
          {TOKEN_CC, "CC", "CC", &VD::abortCc, 20709, 20717},
          {TOKEN_BGI, "BGI", "BGI", &VD::abortBgi, 20711, 20718},
          {TOKEN_ERASE, "ERASE", "ERASE", &VD::stopSecureErase, 20712, 20719},
          {TOKEN_LOCATE, "LOCATE", "Locate", &VD::abortLocate, 20713, 20720}},
         20715,
         false,
         0},
        {"Suspend",
         SuspendVdOpCp::command(),
         {{TOKEN_CURRENT, "CURRENT", "CURRENT", &VD::suspendCurrent, 20723, 20736},
          {TOKEN_CC, "CC", "CC", &VD::suspendCC, 20724, 20734},
          {TOKEN_BGI, "BGI", "BGI", &VD::suspendBGI, 20726, 20735},
          {TOKEN_INIT, "INIT", "INIT", &VD::suspendInit, 20730, 20731}},
         20732,
         true,
         20890},
        {"Resume",
         ResumeVdOpCp::command(),
         {{TOKEN_CC, "CC", "CC", &VD::resumeCC, 20739, 20749},
          {TOKEN_CURRENT, "CURRENT", "CURRENT", &VD::resumeCurrent, 20741, 20751},
          {TOKEN_BGI, "BGI", "BGI", &VD::resumeBGI, 20742, 20750},
          {TOKEN_INIT, "INIT", "INIT", &VD::resumeInit, 20745, 20746}},
         20747,
         true,
         20891},
    };
    for (const Command& c : commands) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.command.generic, c.generic);
        EXPECT_EQ(c.command.needsSuspendResume, c.needsSuspendResume);
        if (c.needsSuspendResume) {
            EXPECT_EQ(c.command.unsupported, c.unsupported);
        }
        // Must stop the test on a mismatch, since the loop indexes the command's list with the
        // expected count.
        ASSERT_EQ(c.command.operations.size(), c.operations.size());
        for (size_t i = 0; i < c.operations.size(); ++i) {
            const VdOperation& got = c.command.operations[i];
            const Expected& want = c.operations[i];
            SCOPED_TRACE(want.word);
            EXPECT_EQ(got.token, want.token);
            EXPECT_STREQ(got.word, want.word);
            EXPECT_STREQ(got.rowWord, want.rowWord);
            EXPECT_TRUE(got.request == want.request);
            EXPECT_EQ(got.failure, want.failure);
            EXPECT_EQ(got.success, want.success);
        }
    }
}

}  // namespace
