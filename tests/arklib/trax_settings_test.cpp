// Capture, filter, condition and trigger settings of the analyzer: the capability
// records and the settings mappings both ways. The expected register and record
// layouts are written out here, field by field, not taken from the library.
#include "arklib/TraxTestSupport.h"

using namespace ak8test;

namespace {

// Drives the analyzer's settings commands in both directions: a test loads registers with setReg
// and compares the record that get returns, or builds a record with settings, sends it with set
// and reads the registers back. Registers are addressed from a base chosen by PID parity, kEven or
// kOdd, called B in the comments and messages here. Opcodes ending in 1 return capabilities, those
// ending in 2 read settings and those ending in 3 write them. Failures are checked through
// lastResult_ and lastStatus_. Bit 31, kModify, marks a flag word of a record as one to be
// applied.
constexpr U32 kModify = 1u << 31;

// Extracts n bits of v starting at bit lo. A width of 32 is handled apart because shifting a
// 32-bit value by 32 is undefined; for example, bitsOf(0x2201, 12, 2) gives 2.
U32 bitsOf(U32 v, U32 lo, U32 n)
{
    return (v >> lo) & (n >= 32 ? 0xFFFFFFFFu : (1u << n) - 1);
}

class TraxSettingsTest : public TraxTest {
 protected:
    // Both counters are running totals for the fixture, so tests take a reading before the command
    // and compare the difference.
    unsigned writes() { return pdiRequests(PDI_OP_REGISTER_WRITE); }
    unsigned reads() { return pdiRequests(PDI_OP_REGISTER_READ); }
};

// ---- capabilities ----

struct CapByte {
    // One value in the expected record: its offset, how many of its low bytes are stored, and the
    // value for even and for odd PIDs.
    U32 off, bytes, even, odd;
};
struct CapCase {
    U32 opcode;
    U32 type;
    U32 size;
    std::vector<CapByte> values;
};

// Whole records are compared, so a byte that the table does not list must come back as zero. The
// four PIDs show that the contents follow parity while the header word at 12 carries the PID
// itself.
TEST_F(TraxSettingsTest, CapabilityRecords)
{
    // The word at 16 of the first record differs by parity: 0x7D lacks bit 1 and 0x7B lacks bit 2.
    // This agrees with CaptureModeSet, where mode bit 0x02 is refused for PID 0 and 0x04 for PID
    // 1.
    const CapCase cases[] = {
        {0x2000001,
         0x1A150100,
         90,
         {{16, 1, 0x7D, 0x7B},
          {20, 4, 1, 1},
          {24, 4, 31, 31},
          {28, 4, 16, 16},
          {32, 4, 1, 1},
          {36, 4, 0x24000, 0x24000},
          {44, 4, 0x7FFF, 0x7FFF},
          {48, 4, 0xFFFF, 0xFFFF},
          {52, 4, 32, 32},
          {56, 1, 3, 3},
          {60, 4, 1, 1},
          {64, 4, 1, 1},
          {68, 4, 9, 9},
          {72, 1, 0xFF, 0xFF},
          {73, 1, 0xFF, 0xFF},
          {74, 1, 0x7F, 0x7F},
          {76, 1, 29, 29},
          {77, 1, 0, 1},
          {86, 1, 0x3F, 0x3F}}},
        // Bit 0 at 20: the analyzer reported a hardware version (2 on this host).
        {0x3000001, 0x1A150200, 28, {{16, 4, 0x3FF, 0x3FF}, {20, 4, 1, 1}}},
        {0x4000001, 0x1A150300, 36, {{16, 4, 1, 1}, {20, 4, 2, 2}, {24, 2, 0x07FF, 0x07FF}, {28, 2, 0x0FDF, 0x0FDF}}},
        {0x5000001,
         0x1A150400,
         68,
         {{16, 4, 2, 2},
          {20, 4, 2, 2},
          {24, 4, 26, 26},
          {28, 2, 0x0FFF, 0x0FFF},
          {32, 2, 0x045F, 0x045F},
          {36, 4, 1, 1},
          {40, 4, 1, 1},
          {44, 4, 1, 1},
          {48, 4, 9, 9},
          {52, 4, 1, 1},
          {56, 4, 1, 1},
          {60, 4, 9, 9}}},
    };
    for (const CapCase& c : cases) {
        for (U32 pid : {0u, 1u, 2u, 3u}) {
            std::vector<U8> expected(c.size, 0);
            wr32(expected, 0, c.type);
            wr32(expected, 4, c.size);
            wr32(expected, 8, 0);
            wr32(expected, 12, pid);
            for (const CapByte& b : c.values) {
                U32 v = pid & 1 ? b.odd : b.even;
                // Copies the low b.bytes of the value, which relies on a little-endian host:
                // 0x07FF with two bytes is stored as FF 07.
                memcpy(expected.data() + b.off, &v, b.bytes);
            }
            EXPECT_EQ(get(c.opcode, pid, 1), expected) << std::hex << c.opcode << " PID " << pid;
            EXPECT_EQ(lastResult_, 0u);
        }
    }
}

// A buffer larger than the record yields 90 bytes, not 100, and a smaller one yields a plain
// prefix. A clipped record therefore keeps the header of the full one, including its size word at
// 4.
TEST_F(TraxSettingsTest, CapabilitiesClippedToTheReceiveBuffer)
{
    std::vector<U8> whole = get(0x2000001, 0, 0, 100);
    ASSERT_EQ(whole.size(), 90u) << "ReceiveBuffLen 90";
    std::vector<U8> part = get(0x2000001, 0, 0, 36);
    EXPECT_EQ(part, std::vector<U8>(whole.begin(), whole.begin() + 36));

    // Without a hardware version, bit 0 of the word at 20 goes away, and since no other bit is
    // expected there the word becomes 0.
    ctrl(0)->traxTarget.hwVersion = 0;
    EXPECT_EQ(rd32(get(0x3000001), 20), 0u) << "no hardware version";
}

// ---- capture settings ----

TEST_F(TraxSettingsTest, CaptureGetFromRegisters)
{
    // The enable bit matters for the mode check below: with the core disabled, mode 2 would be
    // reported as 0x41 rather than 1.
    setReg(kEven + 0, 1);
    setReg(kEven + 4, (1u << 2) | (1u << 4));
    setReg(kEven + 8, (2u << 12) | (1u << 9) | 1u);
    // 0xC7FF1234 packs three things: flags in bits 31 and 30, 0x7FF in bits 16-26 and 0x1234 in
    // bits 0-15. They come back as 3, 0x7FF and 0x1234 in the words at 28, 32 and 36.
    setReg(kEven + 12, 0xC7FF1234);
    setReg(kEven + 516, 0x51651600);
    setReg(kEven + 24, 0x24242424);
    setReg(kEven + 352, 0x35200352);
    setReg(kEven + 356, 0x35600356);
    setReg(kEven + 336, 0x33600336);
    setReg(kEven + 340, 0x34000340);
    // The bits above the field are set on purpose: nine bits are reported, so 0xFFFFF9AB must come
    // back as 0x1AB.
    setReg(kEven + 344, 0xFFFFF9AB);
    // The top nibble is an exponent, so 3 is reported as 1 << 3 = 8 at offset 80. The word at 76
    // takes the low 23 bits, here 0x3CDEF1.
    setReg(kEven + 368, 0x3ABCDEF1);
    std::vector<U8> r = get(0x2000002);
    ASSERT_EQ(r.size(), 116u);
    EXPECT_EQ(rd32(r, 0), 0x1A150101u);
    EXPECT_EQ(rd32(r, 4), 116u);
    EXPECT_EQ(rd64(r, 16), 0u);
    EXPECT_EQ(rd32(r, 24), 1u) << "mode 2";
    EXPECT_EQ(rd32(r, 28), 3u);
    EXPECT_EQ(rd32(r, 32), 0x7FFu);
    EXPECT_EQ(rd32(r, 36), 0x1234u);
    EXPECT_EQ(rd32(r, 44), 0x51651600u);
    EXPECT_EQ(rd32(r, 48), 0x24242424u);
    // Two 32-bit registers form one 64-bit value, the lower address holding the low half: B+352
    // gives 0x35200352 and B+356 gives 0x35600356.
    EXPECT_EQ(rd64(r, 52), 0x3560035635200352ull);
    EXPECT_EQ(rd64(r, 60), 0x3400034033600336ull);
    EXPECT_EQ(rd32(r, 68), 0x1ABu);
    EXPECT_EQ(rd32(r, 72), 1u);
    EXPECT_EQ(rd32(r, 76), 0x3ABCDEF1u & 0x7FFFFF);
    EXPECT_EQ(rd32(r, 80), 8u) << "1 << 3";
    EXPECT_EQ(r[92], 16);
    EXPECT_EQ(r[93], 0x10) << "page 2 entry of PID 0, byte 2";
    EXPECT_EQ(r[94], 0x20);
    EXPECT_EQ(rd16(r, 98), 0);
    EXPECT_EQ(r[100], 3) << "B+8 bits 9 and 0";
    EXPECT_EQ(r[102], 3) << "B+4 bits 2 and 4";
    EXPECT_EQ(r[103] & 0x80, 0);

    // The two value fields still hold 0x7FF and 0x1234, but with bits 31 and 30 clear they must be
    // reported as zero, so stale window values do not leak into the record.
    setReg(kEven + 12, 0x07FF1234);  // neither window flag
    r = get(0x2000002);
    EXPECT_EQ(rd32(r, 28), 0u);
    EXPECT_EQ(rd32(r, 32), 0u);
    EXPECT_EQ(rd32(r, 36), 0u);
}

// The reported word combines several register bits. Mode 2 gives 0x01; mode 1 gives 0x02 on an odd
// PID and 0x04 on an even one; mode 0 gives 0x08 when marked. A disabled core adds 0x40, except
// that unmarked mode 0 gives 0x10 when enabled and plain 0x40 when disabled, not 0x50.
TEST_F(TraxSettingsTest, CaptureModeReported)
{
    struct Case {
        U32 mode;
        bool marked;  // B+8 bit 5
        bool enabled;
        U32 pid;
        U32 bits;
    };
    const Case cases[] = {
        {2, false, true, 0, 0x01}, {1, false, true, 1, 0x02},  {1, false, true, 0, 0x04},  {0, true, true, 0, 0x08},
        {0, false, true, 0, 0x10}, {0, false, false, 0, 0x40}, {2, false, false, 1, 0x41}, {0, true, false, 0, 0x48},
    };
    for (const Case& c : cases) {
        const U32 base = c.pid & 1 ? kOdd : kEven;
        setReg(base + 0, c.enabled ? 1 : 0);
        setReg(base + 8, (c.mode << 12) | (c.marked ? 1u << 5 : 0));
        std::vector<U8> r = get(0x2000002, c.pid);
        ASSERT_EQ(r.size(), 116u);
        EXPECT_EQ(rd32(r, 24), c.bits) << "mode " << c.mode << " PID " << c.pid;
    }
    // Mode 3 has no reported form, so the command returns no record and result 2.
    setReg(kEven + 8, 3u << 12);
    EXPECT_TRUE(get(0x2000002).empty());
    EXPECT_EQ(lastResult_, 2u) << "mode 3";
}

// The reverse of the mapping in CaptureModeReported. A request must name exactly one mode that
// suits the PID's parity: 0x02 and 0x04 both select mode 1, but the first is accepted for odd PIDs
// and the second for even ones.
TEST_F(TraxSettingsTest, CaptureModeSet)
{
    struct Case {
        U32 modeBits;
        U32 pid;
        // The last three members keep their defaults in the refused cases, where the loop leaves
        // before reading them.
        U32 expected;
        U32 mode = 0;         // B+8 bits 12-13
        bool marked = false;  // B+8 bit 5
        bool enable = false;  // B+0 bit 0
    };
    const Case cases[] = {
        {0x01, 0, 0, 2, false, true},  {0x02, 1, 0, 1, false, true},
        {0x04, 0, 0, 1, false, true},  {0x08, 0, 0, 0, true, true},
        {0x10, 0, 0, 0, false, true},  {0x40, 0, 0, 0, false, false},
        {0x02, 0, AK8_STATUS_FW_TRAX},  // mode 1 of an odd core on an even one
        {0x04, 1, AK8_STATUS_FW_TRAX}, {0x20, 0, AK8_STATUS_FW_TRAX},
        {0x09, 0, AK8_STATUS_FW_TRAX},  // two modes at once
        {0x00, 0, AK8_STATUS_FW_TRAX},  // none
    };
    for (const Case& c : cases) {
        const U32 base = c.pid & 1 ? kOdd : kEven;
        setReg(base + 0, 1);
        // Setting the low 16 bits beforehand makes the clearing visible: mode 0 passes only if
        // bits 12 and 13 were really rewritten to zero, and an unmarked mode only if bit 5 was.
        setReg(base + 8, 0xFFFF);
        std::vector<U8> rec = settings(0x1A150101, 116, 0, c.pid);
        wr32(rec, 24, kModify | c.modeBits);
        unsigned before = writes();
        EXPECT_EQ(set(0x2000003, rec, c.pid), c.expected) << std::hex << c.modeBits << " PID " << c.pid;
        if (c.expected) {
            EXPECT_EQ(lastStatus_, TRAX_STATUS_INVALID_PARAMETER);
            // The mode is checked before anything is changed, so a refused request must leave the
            // write count where it was.
            EXPECT_EQ(writes(), before) << "refused before any write";
            continue;
        }
        const U32 r8 = reg(base + 8);
        EXPECT_EQ(bitsOf(r8, 12, 2), c.mode) << std::hex << c.modeBits;
        EXPECT_EQ(bitsOf(r8, 5, 1), c.marked ? 1u : 0u) << std::hex << c.modeBits;
        EXPECT_EQ(bitsOf(reg(base + 0), 0, 1), c.enable ? 1u : 0u) << std::hex << c.modeBits;
        // Enabling a core must also leave bit 16 of B+0 set. For the disabled case nothing is
        // required of that bit.
        if (c.enable) {
            EXPECT_EQ(bitsOf(reg(base + 0), 16, 1), 1u);
        }
    }
}

// A record without any modify flag is not a no-op. Mode, mark and window fields are cleared, and
// plain words such as those at 48 and 98 are copied, so a caller must fill in the whole record
// even to change one value. The core's enable register is the exception.
TEST_F(TraxSettingsTest, CaptureSetWithoutModeFlagStillRewrites)
{
    setReg(kEven + 8, (2u << 12) | (1u << 5) | (0xFu << 16));
    setReg(kEven + 12, 0xFFFFFFFF);
    std::vector<U8> rec = settings(0x1A150101, 116);
    wr32(rec, 48, 0x48484848);
    wr16(rec, 98, 0x9898);
    ASSERT_EQ(set(0x2000003, rec), 0u);
    const U32 r8 = reg(kEven + 8);
    EXPECT_EQ(bitsOf(r8, 12, 2), 0u);
    EXPECT_EQ(bitsOf(r8, 5, 1), 0u);
    EXPECT_EQ(bitsOf(r8, 16, 4), 0u);
    EXPECT_EQ(reg(kEven + 12), 0u);
    // The word at 72 was left zero, which stands for the largest limit, 0xFFFFF, and not for a
    // limit of zero.
    EXPECT_EQ(reg(kEven + 44), 0xFFFFFu);
    EXPECT_EQ(reg(kEven + 24), 0x48484848u);
    EXPECT_EQ(reg(kEven + 128), 0x9898u);
    EXPECT_EQ(reg(kEven + 0), 0u) << "the core is left alone";
}

TEST_F(TraxSettingsTest, CaptureSetFields)
{
    struct Case {
        U32 limit;  // word at 72
        U32 b44;
    };
    // The limit is a 20-bit value: zero and 0x100000, one above the maximum, both become 0xFFFFF,
    // while 5 and 0xFFFFE pass unchanged.
    for (const Case& c : {Case{0, 0xFFFFF}, Case{0x100000, 0xFFFFF}, Case{5, 5}, Case{0xFFFFE, 0xFFFFE}}) {
        std::vector<U8> rec = settings(0x1A150101, 116);
        wr32(rec, 72, c.limit);
        ASSERT_EQ(set(0x2000003, rec), 0u);
        EXPECT_EQ(reg(kEven + 44), c.b44) << c.limit;
    }

    // The fourth argument puts PID 1 in the record, and set is given the same PID, so the results
    // are looked for at kOdd.
    std::vector<U8> rec = settings(0x1A150101, 116, 0, 1);
    wr32(rec, 28, kModify | 3);
    wr32(rec, 32, 0x7FF);
    wr32(rec, 36, 0xBEEF);
    wr32(rec, 76, kModify | 0x0ABCDEF);
    wr32(rec, 80, 8);
    ASSERT_EQ(set(0x2000003, rec, 1), 0u);
    // The inverse of the layout read in CaptureGetFromRegisters: the two window flags, 0x7FF and
    // 0xBEEF combine to 0xC7FFBEEF.
    EXPECT_EQ(reg(kOdd + 12), (1u << 31) | (1u << 30) | (0x7FFu << 16) | 0xBEEF);
    EXPECT_EQ(bitsOf(reg(kOdd + 8), 8, 4), 3u);
    // The size 8 at offset 80 is stored as its exponent, 3, in the top nibble above the value from
    // offset 76.
    EXPECT_EQ(reg(kOdd + 368), 0x0ABCDEFu | (3u << 28));

    // Byte 102 with both modify flags.
    setReg(kEven + 0, 1);
    rec = settings(0x1A150101, 116);
    wr32(rec, 24, kModify | 0x01);
    wr32(rec, 100, kModify);
    // Must follow the write of the word at 100, which covers bytes 100 to 103 and would otherwise
    // set this byte back to zero. The modify flag itself lies in byte 103.
    rec[102] = 0x03;
    ASSERT_EQ(set(0x2000003, rec), 0u);
    // Byte 102 is 0x03: its bits 0 and 1 go to bits 2 and 4 of B+8, and its clear bit 2 appears
    // inverted as a set bit 0.
    const U32 r8 = reg(kEven + 8);
    EXPECT_EQ(bitsOf(r8, 0, 1), 1u) << "NOT bit 2";
    EXPECT_EQ(bitsOf(r8, 2, 1), 1u);
    EXPECT_EQ(bitsOf(r8, 4, 1), 1u);
}

// Fixes the order used when a core is enabled: B+0 is written, B+4 is polled, and B+8 is written
// after that. The first half shows that switching the core off needs no poll, which keeps the read
// count at two.
TEST_F(TraxSettingsTest, CaptureSetPollsRamInitialisation)
{
    std::vector<U8> rec = settings(0x1A150101, 116);
    wr32(rec, 24, kModify | 0x40);  // core off: no poll
    unsigned before = reads();
    ASSERT_EQ(set(0x2000003, rec), 0u);
    EXPECT_EQ(reads() - before, 2u) << "B+8 and B+0 only";

    setReg(kEven + 8, 0x1111);
    // Makes the poll of B+4 fail. There is no rollback: the enable bit stays set, while B+8 still
    // holds the 0x1111 put there beforehand.
    probe().faults.failingReads.insert(kEven + 4);
    wr32(rec, 24, kModify | 0x10);
    EXPECT_EQ(set(0x2000003, rec), AK8_STATUS_FW_TRAX);
    EXPECT_EQ(lastStatus_, TRAX_STATUS_FAILED);
    EXPECT_EQ(bitsOf(reg(kEven + 0), 0, 1), 1u) << "written before the failure";
    EXPECT_EQ(reg(kEven + 8), 0x1111u) << "not written after it";
}

TEST_F(TraxSettingsTest, EveryWritePausesThroughTheSleepHook)
{
    setReg(kEven + 0, 1);
    std::vector<U8> rec = settings(0x1A150101, 116);
    wr32(rec, 24, kModify | 0x01);
    wr32(rec, 76, kModify | 1);
    // Dropping the earlier pauses lets the list be matched against this one command. The
    // comparison is exact: one entry of 100 per register write and no other sleeps.
    gSleeps.clear();
    unsigned before = writes();
    ASSERT_EQ(set(0x2000003, rec), 0u);
    // Guards against an empty match, since zero writes and zero sleeps would also compare equal.
    ASSERT_GT(writes() - before, 5u);
    EXPECT_EQ(gSleeps, std::vector<unsigned>(writes() - before, 100));
}

// A missing record and one that is a single byte short are refused alike, before any register is
// written. The sizes are the full lengths of the four settings records, for example 115 bytes sent
// where 116 are needed.
TEST_F(TraxSettingsTest, SetCommandsNeedTheWholeRecord)
{
    struct Case {
        U32 opcode;
        U32 size;
    };
    for (const Case& c : {Case{0x2000003, 116}, Case{0x3000003, 88}, Case{0x4000003, 124}, Case{0x5000003, 72}}) {
        Trax none(c.opcode);
        EXPECT_EQ(none.run(), AK8_STATUS_FW_TRAX) << std::hex << c.opcode;
        EXPECT_EQ(none.status(), TRAX_STATUS_INVALID_PARAMETER);
        unsigned before = writes();
        Trax shortRecord(c.opcode);
        shortRecord.sending(std::vector<U8>(c.size - 1, 0));
        EXPECT_EQ(shortRecord.run(), AK8_STATUS_FW_TRAX) << std::hex << c.opcode;
        EXPECT_EQ(shortRecord.status(), TRAX_STATUS_INVALID_PARAMETER);
        EXPECT_EQ(writes(), before);
    }
}

// ---- trigger settings ----

TEST_F(TraxSettingsTest, TriggerSourceSet)
{
    struct Case {
        U32 flags;
        U32 offset;  // word at 28
        U32 sel;
    };
    const Case cases[] = {
        {(1u << 0) | (1u << 3), 0, 0},
        {1u << 3, 0, 3},
        {(1u << 7) | (1u << 9), 0, 9},
        {(1u << 1) | (1u << 2), 0, 1},
        {1u << 10, 5, 37},
        {(1u << 10) | (1u << 9), 5, 37},
        {1u << 8, 0, 8},
        {0, 0, 0},
    };
    for (const Case& c : cases) {
        // Starting from all ones shows that just the low six bits are replaced: select 9 must
        // leave 0xFFFFFFC9.
        setReg(kEven + 32, 0xFFFFFFFF);
        setReg(kEven + 24, 0);
        std::vector<U8> rec = settings(0x1A150401, 72);
        wr32(rec, 16, kModify | c.flags);
        wr32(rec, 24, 0xDA7A);
        wr32(rec, 28, c.offset);
        ASSERT_EQ(set(0x5000003, rec), 0u);
        EXPECT_EQ(reg(kEven + 32), 0xFFFFFFC0u | c.sel) << std::hex << c.flags;
        // The data word at 24 is written for select 8 alone. With another source B+24 must keep
        // the zero set before the command.
        EXPECT_EQ(reg(kEven + 24), c.sel == 8 ? 0xDA7Au : 0u) << std::hex << c.flags;
    }
    setReg(kEven + 32, 0x15);
    std::vector<U8> rec = settings(0x1A150401, 72);
    // Without the modify flag the select must stay at 0x15, although flag 3 is set in the record.
    wr32(rec, 16, 1u << 3);  // no modify flag
    ASSERT_EQ(set(0x5000003, rec), 0u);
    EXPECT_EQ(reg(kEven + 32), 0x15u);
}

// The two counters use the same select scheme as the trigger source, placed in bits 26-31 above a
// 26-bit value. For the first, flag 6 gives 6; for the second, flag 10 beats flag 1 and adds the
// word at 60, so 32 + 3 = 35.
TEST_F(TraxSettingsTest, TriggerSetWordsAndCounters)
{
    std::vector<U8> rec = settings(0x1A150401, 72);
    wr32(rec, 16, 1u << 11);
    wr32(rec, 20, 0xAB123456);
    wr32(rec, 32, 0x320320);
    wr16(rec, 40, 1u << 6);
    wr32(rec, 48, 0xFFFFFFFF);
    wr16(rec, 56, (1u << 10) | (1u << 1));
    wr32(rec, 60, 3);
    wr32(rec, 64, 0x1234);
    // A bit that is already set shows that arming adds bit 0 and keeps the rest, giving 0x21.
    setReg(kEven + 20, 0x20);
    ASSERT_EQ(set(0x5000003, rec), 0u);
    EXPECT_EQ(reg(kEven + 36), 0x123456u) << "bits 0-23 again with the counters";
    EXPECT_EQ(reg(kEven + 320), 0x320320u);
    EXPECT_EQ(reg(kEven + 20), 0x21u) << "armed";
    EXPECT_EQ(reg(kEven + 304), 6u << 26);
    EXPECT_EQ(reg(kEven + 308), 0x3FFFFFFu);
    EXPECT_EQ(reg(kEven + 312), 35u << 26);
    EXPECT_EQ(reg(kEven + 316), 0x1234u);

    // With bit 8 of B+4 set, the same record must not set bit 0 of B+20 again.
    setReg(kEven + 4, 1u << 8);  // already armed
    setReg(kEven + 20, 0x20);
    ASSERT_EQ(set(0x5000003, rec), 0u);
    EXPECT_EQ(reg(kEven + 20), 0x20u);
}

// Selects are turned back into flags. From 32 up they become flag 10 with the remainder as offset,
// so 37 gives 5 and 63 gives 31. Select 20 has no flag of its own and is reported as flag 1.
TEST_F(TraxSettingsTest, TriggerGetFromRegisters)
{
    struct Case {
        U32 sel;
        U32 flags;
        U32 offset;
    };
    const Case cases[] = {{0, 1u << 0, 0}, {1, 1u << 1, 0},  {5, 1u << 5, 0},   {8, 1u << 8, 0},
                          {9, 1u << 9, 0}, {20, 1u << 1, 0}, {37, 1u << 10, 5}, {63, 1u << 10, 31}};
    // The registers are filled beyond their fields, so the masks show: 24 bits of B+36, 31 bits of
    // B+372 and 26 bits of B+308 are reported.
    setReg(kEven + 24, 0x2424);
    setReg(kEven + 36, 0xFF363636);
    setReg(kEven + 372, 0xFFFFFFFF);
    // Select 5 is valid as a trigger source but has no flag for a counter, so the halfword at 40
    // stays 0 while the value 0x123 is still reported at 52.
    setReg(kEven + 304, (5u << 26) | 0x123);
    setReg(kEven + 308, 0xFFFFFFFF);
    // Select 40 lies in the offset range and comes back as flag 10 with 40 - 32 = 8 at offset 60.
    setReg(kEven + 312, (40u << 26) | 0x3FFFFFF);
    setReg(kEven + 316, 0x316);
    for (const Case& c : cases) {
        setReg(kEven + 32, 0xFFFFFFC0 | c.sel);
        std::vector<U8> r = get(0x5000002);
        ASSERT_EQ(r.size(), 72u);
        EXPECT_EQ(rd32(r, 16), c.flags) << c.sel;
        EXPECT_EQ(rd32(r, 20), 0x363636u);
        EXPECT_EQ(rd32(r, 24), c.sel == 8 ? 0x2424u : 0u) << c.sel;
        EXPECT_EQ(rd32(r, 28), c.offset) << c.sel;
        EXPECT_EQ(rd32(r, 32), 0u);
        EXPECT_EQ(rd32(r, 36), 0x7FFFFFFFu);
        EXPECT_EQ(rd16(r, 40), 0) << "select 5 reports no flag";
        EXPECT_EQ(rd32(r, 44), 0u);
        EXPECT_EQ(rd32(r, 48), 0x3FFFFFFu);
        EXPECT_EQ(rd32(r, 52), 0x123u);
        EXPECT_EQ(rd16(r, 56), 1u << 10);
        EXPECT_EQ(rd32(r, 60), 8u);
        EXPECT_EQ(rd32(r, 64), 0x316u);
        EXPECT_EQ(rd32(r, 68), 0x3FFFFFFu);
    }
    // One failed register read must fail the whole command, with no partly filled record returned.
    probe().faults.failingReads.insert(kEven + 32);
    EXPECT_TRUE(get(0x5000002).empty());
    EXPECT_EQ(lastStatus_, TRAX_STATUS_FAILED);
}

// ---- condition settings ----

// One match field: the enable bit its flag sets, its two registers (offsets in the
// condition's block or from B for the filter), bit range, record offsets and width.
struct MatchField {
    // Number of the field's flag bit in the record, which differs from enableBit in the register:
    // field 0 of the condition table has enable bit 9.
    U32 field;
    int enableBit;  // -1: none
    U32 first, second;
    U32 lo, bits;
    U32 firstOff, secondOff, bytes;
};

// Fields 9 and 10 have two rows because they are 64 bits wide. Each row covers one 32-bit half,
// and both halves share a flag and an enable bit. The row for field 2, for instance, maps record
// bytes 36 and 37 to bits 5-7 of the registers at 144 and 148.
const MatchField kConditionTlp[] = {
    {0, 9, 160, 164, 16, 8, 32, 33, 1},   {1, 0, 144, 148, 0, 5, 34, 35, 1},   {2, 1, 144, 148, 5, 3, 36, 37, 1},
    {3, 2, 144, 148, 8, 3, 38, 39, 1},    {4, 3, 144, 148, 11, 3, 40, 41, 1},  {5, 4, 144, 148, 16, 16, 42, 44, 2},
    {6, 5, 152, 156, 0, 8, 46, 48, 2},    {7, 6, 152, 156, 16, 16, 50, 52, 2}, {8, 7, 160, 164, 0, 8, 54, 55, 1},
    {9, 20, 192, 196, 0, 32, 56, 64, 4},  {9, 20, 200, 204, 0, 32, 60, 68, 4}, {10, 21, 208, 212, 0, 32, 72, 80, 4},
    {10, 21, 216, 220, 0, 32, 76, 84, 4},
};
// These fields have a flag word of their own, at 88, but share the enable registers with
// kConditionTlp, so the enable bits of the two tables must not overlap. Field 5 is absent because
// it has no enable bit.
const MatchField kConditionOs[] = {
    {0, 10, 160, 164, 24, 8, 100, 101, 1}, {1, 8, 160, 164, 8, 4, 102, 103, 1},   {2, 11, 168, 172, 0, 8, 104, 105, 1},
    {3, 12, 168, 172, 8, 8, 106, 107, 1},  {4, 13, 168, 172, 16, 8, 108, 109, 1}, {6, 14, 176, 180, 0, 8, 112, 113, 1},
    {7, 15, 176, 180, 8, 8, 114, 115, 1},  {8, 16, 176, 180, 16, 8, 116, 117, 1}, {9, 17, 176, 180, 24, 8, 118, 119, 1},
    {10, 18, 184, 188, 0, 8, 120, 121, 1}, {11, 19, 184, 188, 8, 8, 122, 123, 1},
};

// Gives the first and second register of a field different non-zero values at the widths used, so
// that swapped or skipped writes show. A 3-bit field gets 3 and 5, an 8-bit field 0x5B and 0xA5.
U32 pattern(const MatchField& m, U32 which)
{
    U32 mask = m.bits >= 32 ? 0xFFFFFFFFu : (1u << m.bits) - 1;
    return (which ? 0xA5A5A5A5u : 0x5A5A5A5Bu) & mask;
}

class ConditionTest : public TraxSettingsTest {
 protected:
    // Clears the enable registers of both conditions but the match registers of just one. Match
    // blocks are 80 bytes apart, so condition 0 ends at 220 and condition 1 starts at 224; the
    // enables are 8 apart.
    void clearCondition(U32 cid)
    {
        for (U32 off = 56; off <= 68; off += 4)
            setReg(kEven + off, 0);
        for (U32 off = 144; off <= 220; off += 4)
            setReg(kEven + 80 * cid + off, 0);
    }
    // Sets one field of one group (flag word at `flagsOff`) and checks its registers.
    void checkSet(const MatchField& m, U32 cid, U32 flagsOff, U32 enableReg)
    {
        // Needed on each call, because a set keeps register bits it does not own and values from
        // the previous field would remain.
        clearCondition(cid);
        std::vector<U8> rec = settings(0x1A150301, 124);
        wr32(rec, 16, cid);
        wr32(rec, flagsOff, kModify | (1u << m.field));
        U32 v1 = pattern(m, 0), v2 = pattern(m, 1);
        memcpy(rec.data() + m.firstOff, &v1, m.bytes);
        memcpy(rec.data() + m.secondOff, &v2, m.bytes);
        ASSERT_EQ(set(0x4000003, rec, 0, cid), 0u);
        // Compares the whole register, so an enable bit set for any other field fails as well. For
        // CID 1 the register is at 56 + 8 = 64.
        EXPECT_EQ(reg(kEven + enableReg + 8 * cid), 1u << m.enableBit) << "field " << m.field << " CID " << cid;
        EXPECT_EQ(bitsOf(reg(kEven + 80 * cid + m.first), m.lo, m.bits), v1) << "field " << m.field;
        EXPECT_EQ(bitsOf(reg(kEven + 80 * cid + m.second), m.lo, m.bits), v2) << "field " << m.field;
    }
};

TEST_F(ConditionTest, TlpFieldsSet)
{
    for (U32 cid : {0u, 1u})
        for (const MatchField& m : kConditionTlp)
            checkSet(m, cid, 20, 56);
}

TEST_F(ConditionTest, OrderedSetFieldsSet)
{
    for (U32 cid : {0u, 1u})
        for (const MatchField& m : kConditionOs)
            checkSet(m, cid, 88, 56);
}

TEST_F(ConditionTest, InvertedEnables)
{
    clearCondition(0);
    std::vector<U8> rec = settings(0x1A150301, 124);
    // The words at 24 and 92 feed the second enable register, B+60. Flags 1 and 9 become bits 0
    // and 20, and flag 11 of the other group becomes bit 19.
    wr32(rec, 24, kModify | (1u << 1) | (1u << 9));
    wr32(rec, 92, kModify | (1u << 5) | (1u << 11));  // o5 has no enable bit
    ASSERT_EQ(set(0x4000003, rec), 0u);
    EXPECT_EQ(reg(kEven + 60), (1u << 0) | (1u << 20) | (1u << 19));
    EXPECT_EQ(reg(kEven + 56), 0u);
    EXPECT_EQ(reg(kEven + 144), 0u) << "match values follow the word at 20 only";
}

TEST_F(ConditionTest, ClearMaskZeroesAField)
{
    setReg(kEven + 56, 0xFFFFFFFF);
    setReg(kEven + 144, 0xFFFFFFFF);
    setReg(kEven + 148, 0xFFFFFFFF);
    std::vector<U8> rec = settings(0x1A150301, 124);
    wr32(rec, 20, kModify | (1u << 1));
    // The clear mask wins over the flag and the values supplied for the same field: field 1 is
    // flagged and given 0x1F twice, yet its match bits and its enable end up zero.
    wr16(rec, 28, 1u << 1);
    rec[34] = 0x1F;
    rec[35] = 0x1F;
    ASSERT_EQ(set(0x4000003, rec), 0u);
    EXPECT_EQ(bitsOf(reg(kEven + 144), 0, 5), 0u);
    EXPECT_EQ(bitsOf(reg(kEven + 148), 0, 5), 0u);
    EXPECT_EQ(reg(kEven + 144) >> 5, 0xFFFFFFFFu >> 5) << "other fields kept";
    EXPECT_EQ(bitsOf(reg(kEven + 56), 0, 1), 0u);
    // Every mapped TLP bit follows the flags; unmapped bits (8, 10-19, 22-31) stay.
    EXPECT_EQ(reg(kEven + 56), 0xFFFFFFFFu & ~((1u << 0) | (0x7Fu << 1) | (1u << 9) | (1u << 20) | (1u << 21)));
}

TEST_F(ConditionTest, GetFromRegisters)
{
    for (U32 cid : {0u, 1u}) {
        clearCondition(cid);
        for (const MatchField* table : {kConditionTlp, kConditionOs}) {
            size_t n = table == kConditionTlp ? std::size(kConditionTlp) : std::size(kConditionOs);
            for (size_t k = 0; k < n; ++k) {
                const MatchField& m = table[k];
                for (U32 which = 0; which < 2; ++which) {
                    U32 a = kEven + 80 * cid + (which ? m.second : m.first);
                    // Fields share registers, as fields 1 to 5 do at 144, so a pattern is merged
                    // into what is already there. That is why the condition is cleared first.
                    setReg(a, reg(a) | (pattern(m, which) << m.lo));
                }
            }
        }
        // Mixes bits of both groups in one register: 9 and 21 must be reported as flags 0 and 10
        // at offset 20, and 10 and 19 as flags 0 and 11 at offset 88.
        setReg(kEven + 56 + 8 * cid, (1u << 9) | (1u << 21) | (1u << 10) | (1u << 19));
        setReg(kEven + 60 + 8 * cid, (1u << 0) | (1u << 8));
        std::vector<U8> r = get(0x4000002, 0, cid);
        ASSERT_EQ(r.size(), 124u);
        EXPECT_EQ(rd32(r, 0), 0x1A150301u);
        EXPECT_EQ(rd32(r, 16), cid);
        EXPECT_EQ(rd32(r, 20), (1u << 0) | (1u << 10));
        EXPECT_EQ(rd32(r, 24), 1u << 1);
        EXPECT_EQ(rd32(r, 88), (1u << 0) | (1u << 11));
        EXPECT_EQ(rd32(r, 92), 1u << 1);
        for (const MatchField* table : {kConditionTlp, kConditionOs}) {
            size_t n = table == kConditionTlp ? std::size(kConditionTlp) : std::size(kConditionOs);
            for (size_t k = 0; k < n; ++k) {
                const MatchField& m = table[k];
                // Zeroed because the copies below fill just the low one or two bytes for narrow
                // fields.
                U32 v1 = 0, v2 = 0;
                memcpy(&v1, r.data() + m.firstOff, m.bytes);
                memcpy(&v2, r.data() + m.secondOff, m.bytes);
                EXPECT_EQ(v1, pattern(m, 0)) << "field " << m.field << " at " << m.firstOff << " CID " << cid;
                EXPECT_EQ(v2, pattern(m, 1)) << "field " << m.field << " at " << m.secondOff << " CID " << cid;
            }
        }
    }
}

// There are two conditions, so CID 2 is the first invalid one. Reading and writing must both
// refuse it with the status for a bad CID.
TEST_F(ConditionTest, ConditionIndexAboveOne)
{
    EXPECT_TRUE(get(0x4000002, 0, 2).empty());
    EXPECT_EQ(lastResult_, AK8_STATUS_FW_TRAX);
    EXPECT_EQ(lastStatus_, TRAX_STATUS_INVALID_CID);
    std::vector<U8> rec = settings(0x1A150301, 124);
    EXPECT_EQ(set(0x4000003, rec, 0, 2), AK8_STATUS_FW_TRAX);
    EXPECT_EQ(lastStatus_, TRAX_STATUS_INVALID_CID);
}

// PIDs 2 and 3 reach the same registers as 0 and 1: byte 34 reads 3 for even PIDs and 5 for odd
// ones.
TEST_F(ConditionTest, PtraceBaseFollowsPidParity)
{
    setReg(kEven + 144, 0x3);
    setReg(kOdd + 144, 0x5);
    for (U32 pid : {0u, 1u, 2u, 3u}) {
        std::vector<U8> r = get(0x4000002, pid);
        ASSERT_EQ(r.size(), 124u);
        EXPECT_EQ(r[34], pid & 1 ? 5 : 3) << "PID " << pid;
    }
}

// ---- filter settings ----

const MatchField kFilterTlp[] = {
    {0, 9, 96, 100, 16, 8, 32, 33, 1},   {1, 0, 80, 84, 0, 5, 34, 35, 1},     {2, 1, 80, 84, 5, 3, 36, 37, 1},
    {3, 2, 80, 84, 8, 3, 38, 39, 1},     {4, 3, 80, 84, 11, 3, 40, 41, 1},    {5, 4, 80, 84, 16, 16, 42, 44, 2},
    {6, 5, 88, 92, 0, 10, 46, 48, 2},    {7, 6, 88, 92, 16, 16, 50, 52, 2},   {8, 7, 96, 100, 0, 8, 54, 55, 1},
    {9, 20, 112, 116, 0, 32, 56, 64, 4}, {9, 20, 120, 124, 0, 32, 60, 68, 4},
};

// Filter registers have no per-condition copies. One set of match registers at 80-124 serves both
// enable words, at 48 and 52.
class FilterTest : public TraxSettingsTest {
 protected:
    void clearFilter()
    {
        for (U32 off = 48; off <= 124; off += 4)
            setReg(kEven + off, 0);
    }
};

// Unlike a condition, the filter takes its match values whichever of the two words carries the
// flag. The word at 20 sets the enable in B+48 and the word at 24 the one in B+52.
TEST_F(FilterTest, TlpFieldsSetFromEitherWord)
{
    for (U32 flagsOff : {20u, 24u}) {
        for (const MatchField& m : kFilterTlp) {
            clearFilter();
            std::vector<U8> rec = settings(0x1A150201, 88);
            wr32(rec, 20, kModify | (flagsOff == 20 ? 1u << m.field : 0));
            wr32(rec, 24, kModify | (flagsOff == 24 ? 1u << m.field : 0));
            U32 v1 = pattern(m, 0), v2 = pattern(m, 1);
            memcpy(rec.data() + m.firstOff, &v1, m.bytes);
            memcpy(rec.data() + m.secondOff, &v2, m.bytes);
            ASSERT_EQ(set(0x3000003, rec), 0u);
            EXPECT_EQ(reg(kEven + (flagsOff == 20 ? 48 : 52)), 1u << m.enableBit) << "field " << m.field;
            EXPECT_EQ(bitsOf(reg(kEven + m.first), m.lo, m.bits), v1) << "field " << m.field << " word " << flagsOff;
            EXPECT_EQ(bitsOf(reg(kEven + m.second), m.lo, m.bits), v2) << "field " << m.field << " word " << flagsOff;
            EXPECT_TRUE(reg(kEven + 8) & 2) << "overall enable";
        }
    }
}

// This item lies outside the ordinary flag words: bit 0 of the words at 72 and 76 controls enable
// bit 10 in B+48 and B+52, and bytes 84 and 85 go to the top bytes of B+96 and B+100.
TEST_F(FilterTest, ItemGovernedByWords72And76)
{
    clearFilter();
    std::vector<U8> rec = settings(0x1A150201, 88);
    wr32(rec, 72, kModify | 1);
    wr32(rec, 76, kModify | 1);
    rec[84] = 0xAB;
    rec[85] = 0xCD;
    ASSERT_EQ(set(0x3000003, rec), 0u);
    EXPECT_EQ(reg(kEven + 48), 1u << 10);
    EXPECT_EQ(reg(kEven + 52), 1u << 10);
    EXPECT_EQ(bitsOf(reg(kEven + 96), 24, 8), 0xABu);
    EXPECT_EQ(bitsOf(reg(kEven + 100), 24, 8), 0xCDu);

    // The item is still flagged in both words, but the clear request takes precedence and removes
    // the enables and the values.
    wr32(rec, 80, 1);  // clears the item
    ASSERT_EQ(set(0x3000003, rec), 0u);
    EXPECT_EQ(reg(kEven + 48), 0u);
    EXPECT_EQ(reg(kEven + 52), 0u);
    EXPECT_EQ(reg(kEven + 96), 0u);
    EXPECT_EQ(reg(kEven + 100), 0u);
}

// The record asks for a reset and for field 1 at once. Clearing must come first; the other way
// round, 0x11, 0x12 and the enable bit would be wiped out with the old contents.
TEST_F(FilterTest, ResetZeroesBeforeTheNewValues)
{
    for (U32 off = 48; off <= 124; off += 4)
        setReg(kEven + off, 0xFFFFFFFF);
    std::vector<U8> rec = settings(0x1A150201, 88);
    wr32(rec, 16, kModify | (1u << 2));
    wr32(rec, 20, kModify | (1u << 1));
    rec[34] = 0x11;
    rec[35] = 0x12;
    ASSERT_EQ(set(0x3000003, rec), 0u);
    EXPECT_EQ(reg(kEven + 48), 1u << 0);
    EXPECT_EQ(reg(kEven + 52), 0u);
    EXPECT_EQ(reg(kEven + 80), 0x11u);
    EXPECT_EQ(reg(kEven + 84), 0x12u);
    for (U32 off = 88; off <= 124; off += 4)
        EXPECT_EQ(reg(kEven + off), 0u) << off;
}

TEST_F(FilterTest, GetFromRegisters)
{
    clearFilter();
    for (const MatchField& m : kFilterTlp)
        for (U32 which = 0; which < 2; ++which) {
            U32 a = kEven + (which ? m.second : m.first);
            setReg(a, reg(a) | (pattern(m, which) << m.lo));
        }
    // Adds the top byte of the two registers whose lower bytes already hold the patterns of fields
    // 0 and 8.
    setReg(kEven + 96, reg(kEven + 96) | (0x84u << 24));
    setReg(kEven + 100, reg(kEven + 100) | (0x85u << 24));
    // Bit 10 must appear in the word at 72 and not at 20. Bit 21 belongs to field 10 of a
    // condition, which the filter does not have, so it must be dropped.
    setReg(kEven + 48, (1u << 9) | (1u << 20) | (1u << 10) | (1u << 21));
    setReg(kEven + 52, 1u << 7);
    std::vector<U8> r = get(0x3000002);
    ASSERT_EQ(r.size(), 88u);
    EXPECT_EQ(rd32(r, 0), 0x1A150201u);
    EXPECT_EQ(rd32(r, 16), 0u);
    EXPECT_EQ(rd32(r, 20), (1u << 0) | (1u << 9)) << "bit 21 is no filter field";
    EXPECT_EQ(rd32(r, 24), 1u << 8);
    EXPECT_EQ(rd32(r, 72), 1u);
    EXPECT_EQ(rd32(r, 76), 0u);
    EXPECT_EQ(r[84], 0x84);
    EXPECT_EQ(r[85], 0x85);
    for (const MatchField& m : kFilterTlp) {
        U32 v1 = 0, v2 = 0;
        memcpy(&v1, r.data() + m.firstOff, m.bytes);
        memcpy(&v2, r.data() + m.secondOff, m.bytes);
        EXPECT_EQ(v1, pattern(m, 0)) << "field " << m.field << " at " << m.firstOff;
        EXPECT_EQ(v2, pattern(m, 1)) << "field " << m.field << " at " << m.secondOff;
    }

    // The failing register is among the match values, showing that errors there are reported too
    // and not just those of the enable words.
    probe().faults.failingReads.insert(kEven + 100);
    EXPECT_TRUE(get(0x3000002).empty());
    EXPECT_EQ(lastStatus_, TRAX_STATUS_FAILED);
}

}  // namespace
