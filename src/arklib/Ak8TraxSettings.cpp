// Capture, filter, condition and trigger settings of a PTrace core: fixed
// capability records, and settings records read from and written to the core's
// registers through mapping tables (record field and bits <-> register and bits).
#include <cstring>

#include "arklib/Ak8Debug.h"
#include "arklib/Ak8Status.h"
#include "arklib/Ak8Trax.h"

namespace {

// ---------------------------------------------------------------------------
// Mapping tables.

// A record field and the register bits it mirrors. `field` is the flag bit that
// selects the row (TLP or ordered-set field number); offsets of condition
// registers are relative to B + 80 * CID, all others to B.
struct TraxBits {
    // Index into the 32-bit select and clear words that matchSet takes. Get runs ignore it, and
    // the capture and trigger tables leave it 0.
    U8 field;
    // Byte offset in the settings record. Several rows may name the same offset with different
    // recLo, because putField changes just the bits of its own row.
    U16 rec;
    // Width of the record word in bytes. recGet and recSet copy into and out of a U32, so it must
    // not exceed 4.
    U8 recBytes;
    U8 recLo;
    U16 reg;
    // Lowest register bit of the field. The row {2, 36, 1, 0, 144, 5, 3} ties record byte 36, bits
    // 0-2, to bits 5-7 of register 144, so a record value of 5 becomes 0xA0 there.
    U8 lo;
    // Field width, the same on both sides. 32 is a legal value because mask() treats it
    // separately.
    U8 bits;
};

// Match values of the condition's TLP fields (first and second register).
constexpr TraxBits kConditionTlpMatch[] = {
    {0, 32, 1, 0, 160, 16, 8},  {0, 33, 1, 0, 164, 16, 8},  {1, 34, 1, 0, 144, 0, 5},   {1, 35, 1, 0, 148, 0, 5},
    {2, 36, 1, 0, 144, 5, 3},   {2, 37, 1, 0, 148, 5, 3},   {3, 38, 1, 0, 144, 8, 3},   {3, 39, 1, 0, 148, 8, 3},
    {4, 40, 1, 0, 144, 11, 3},  {4, 41, 1, 0, 148, 11, 3},  {5, 42, 2, 0, 144, 16, 16}, {5, 44, 2, 0, 148, 16, 16},
    {6, 46, 2, 0, 152, 0, 8},   {6, 48, 2, 0, 156, 0, 8},   {7, 50, 2, 0, 152, 16, 16}, {7, 52, 2, 0, 156, 16, 16},
    {8, 54, 1, 0, 160, 0, 8},   {8, 55, 1, 0, 164, 0, 8},   {9, 56, 4, 0, 192, 0, 32},  {9, 60, 4, 0, 200, 0, 32},
    {9, 64, 4, 0, 196, 0, 32},  {9, 68, 4, 0, 204, 0, 32},  {10, 72, 4, 0, 208, 0, 32}, {10, 76, 4, 0, 216, 0, 32},
    {10, 80, 4, 0, 212, 0, 32}, {10, 84, 4, 0, 220, 0, 32},
};

// Match values of the condition's ordered-set fields (o5 has none).
constexpr TraxBits kConditionOsMatch[] = {
    {0, 100, 1, 0, 160, 24, 8}, {0, 101, 1, 0, 164, 24, 8}, {1, 102, 1, 0, 160, 8, 4},  {1, 103, 1, 0, 164, 8, 4},
    {2, 104, 1, 0, 168, 0, 8},  {2, 105, 1, 0, 172, 0, 8},  {3, 106, 1, 0, 168, 8, 8},  {3, 107, 1, 0, 172, 8, 8},
    {4, 108, 1, 0, 168, 16, 8}, {4, 109, 1, 0, 172, 16, 8}, {6, 112, 1, 0, 176, 0, 8},  {6, 113, 1, 0, 180, 0, 8},
    {7, 114, 1, 0, 176, 8, 8},  {7, 115, 1, 0, 180, 8, 8},  {8, 116, 1, 0, 176, 16, 8}, {8, 117, 1, 0, 180, 16, 8},
    {9, 118, 1, 0, 176, 24, 8}, {9, 119, 1, 0, 180, 24, 8}, {10, 120, 1, 0, 184, 0, 8}, {10, 121, 1, 0, 188, 0, 8},
    {11, 122, 1, 0, 184, 8, 8}, {11, 123, 1, 0, 188, 8, 8},
};

// Match values of the filter's TLP fields.
constexpr TraxBits kFilterTlpMatch[] = {
    {0, 32, 1, 0, 96, 16, 8},  {0, 33, 1, 0, 100, 16, 8}, {1, 34, 1, 0, 80, 0, 5},   {1, 35, 1, 0, 84, 0, 5},
    {2, 36, 1, 0, 80, 5, 3},   {2, 37, 1, 0, 84, 5, 3},   {3, 38, 1, 0, 80, 8, 3},   {3, 39, 1, 0, 84, 8, 3},
    {4, 40, 1, 0, 80, 11, 3},  {4, 41, 1, 0, 84, 11, 3},  {5, 42, 2, 0, 80, 16, 16}, {5, 44, 2, 0, 84, 16, 16},
    {6, 46, 2, 0, 88, 0, 10},  {6, 48, 2, 0, 92, 0, 10},  {7, 50, 2, 0, 88, 16, 16}, {7, 52, 2, 0, 92, 16, 16},
    {8, 54, 1, 0, 96, 0, 8},   {8, 55, 1, 0, 100, 0, 8},  {9, 56, 4, 0, 112, 0, 32}, {9, 60, 4, 0, 120, 0, 32},
    {9, 64, 4, 0, 116, 0, 32}, {9, 68, 4, 0, 124, 0, 32},
};
// The filter item governed by the words at 72 and 76 (enable bit 10).
constexpr TraxBits kFilterItemMatch[] = {{10, 84, 1, 0, 96, 24, 8}, {10, 85, 1, 0, 100, 24, 8}};

// Field flag -> enable register bit.
struct FlagBit {
    U8 flag;
    U8 regBit;
};
// The register order differs from the flag order: flags 1-8 sit one bit lower, flag 0 goes to bit
// 9, and flags 9 and 10 go to bits 20 and 21. None of these bits appears in kOsEnable, so both
// field groups can share one condition register and be updated one after the other.
constexpr FlagBit kTlpEnable[] = {{0, 9}, {1, 0}, {2, 1}, {3, 2},  {4, 3},  {5, 4},
                                  {6, 5}, {7, 6}, {8, 7}, {9, 20}, {10, 21}};
constexpr U32 kFilterTlpFields = 10;  // f0-f9; f10 is the condition's only
// Flag 5 has no row, so a set leaves the register alone for it and a get does not report it. Bit
// 10 is flag 0 here, while the filter registers use bit 10 for the item at 72 and 76.
constexpr FlagBit kOsEnable[] = {{0, 10}, {1, 8},  {2, 11}, {3, 12},  {4, 13}, {6, 14},
                                 {7, 15}, {8, 16}, {9, 17}, {10, 18}, {11, 19}};

// Capture settings read straight from registers.
constexpr TraxBits kCaptureGet[] = {
    {0, 44, 4, 0, 516, 0, 32}, {0, 48, 4, 0, 24, 0, 32},  {0, 52, 4, 0, 352, 0, 32}, {0, 56, 4, 0, 356, 0, 32},
    {0, 60, 4, 0, 336, 0, 32}, {0, 64, 4, 0, 340, 0, 32}, {0, 68, 4, 0, 344, 0, 11}, {0, 76, 4, 0, 368, 0, 23},
    {0, 28, 4, 0, 12, 30, 1},  {0, 28, 4, 1, 12, 31, 1},  {0, 100, 1, 0, 8, 9, 1},   {0, 100, 1, 1, 8, 0, 1},
    {0, 102, 1, 0, 4, 2, 1},   {0, 102, 1, 1, 4, 4, 1},
};

// Trigger settings read straight from registers; the event counter rows are for
// counter 0 (counter 1: record + 16, register + 8).
constexpr TraxBits kTriggerGet[] = {{0, 20, 4, 0, 36, 0, 24}, {0, 36, 4, 0, 372, 0, 31}};
// The select register carries its selector in the top six bits. The second row copies the 26 bits
// below it, and the selector itself is decoded separately in ak8TRAXTriggerEventCounterGet.
constexpr TraxBits kCounterGet[] = {{0, 48, 4, 0, 308, 0, 26}, {0, 52, 4, 0, 304, 0, 26}};

// Selector value ranges and the flag each reports.
struct SelRange {
    // Both ends of the range are inclusive.
    U8 lo;
    U8 hi;
    U8 flag;
};
// The ranges cover the whole six-bit selector, 0 to 63, without a gap. Values 10-31 report the
// same flag as value 1, so the raw number cannot be recovered from the flag word.
constexpr SelRange kTriggerSourceGet[] = {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 4, 4},   {5, 5, 5},
                                          {6, 6, 6}, {7, 7, 7}, {8, 8, 8}, {9, 9, 9}, {10, 31, 1}, {32, 63, 10}};
// Priority when a caller sets several flags: the first one listed here wins. Flags 1 and 7
// together program 7, and flag 0 beats everything else.
constexpr U8 kTriggerSourceSetOrder[] = {0, 3, 4, 5, 6, 8, 10, 9, 7, 1, 2};
// Values 0, 5 and 7-31 are in no range, and a counter that holds one of them reports a flag word
// of 0.
constexpr SelRange kCounterSelectGet[] = {{1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 4, 4}, {6, 6, 6}, {32, 63, 10}};
// The offset flag comes first, so flag 10 wins over a plain selector that is set with it.
constexpr U8 kCounterSelectSetOrder[] = {10, 6, 3, 4, 2, 1};
constexpr U8 kOffsetSelectFlag = 10;  // the value lies at 32 + the record's offset word
// Selector values from here up carry an offset: 37 means offset 5. The get handlers subtract this
// base and selectorValue adds it back.
constexpr U32 kSelectBase = 32;
constexpr U32 kSelectMask = 0x3F;

// The capability records: one table of constants (bytes not named are 0).
struct CapConst {
    // Record type the row belongs to. capabilities() walks the whole table and applies the rows
    // whose type matches.
    U32 type;
    U8 off;
    U8 bytes;
    U32 even;  // for an even PID
    U32 odd;   // for an odd PID
};
// One-letter aliases for the record types, which keep the table rows below short.
constexpr U32 C = TRAX_RECORD_CAPTURE_CAPABILITIES, F = TRAX_RECORD_FILTER_CAPABILITIES,
              K = TRAX_RECORD_CONDITION_CAPABILITIES, T = TRAX_RECORD_TRIGGER_CAPABILITIES;
// Two rows depend on the parity of the PID, the bytes at 16 and 77 of the capture record. At 16,
// 0x7D lacks bit 1 and 0x7B lacks bit 2, the same split as between kModeBitMode1Odd and
// kModeBitMode1Even. Values that depend on the target or the command are not in the table;
// capabilities() writes them afterwards.
constexpr CapConst kCapabilities[] = {
    {C, 16, 1, 0x7D, 0x7B},     {C, 20, 4, 1, 1},           {C, 24, 4, 31, 31},
    {C, 28, 4, 16, 16},         {C, 32, 4, 1, 1},           {C, 36, 4, 0x24000, 0x24000},
    {C, 44, 4, 0x7FFF, 0x7FFF}, {C, 48, 4, 0xFFFF, 0xFFFF}, {C, 52, 4, 32, 32},
    {C, 56, 1, 3, 3},           {C, 60, 4, 1, 1},           {C, 64, 4, 1, 1},
    {C, 68, 4, 9, 9},           {C, 72, 1, 0xFF, 0xFF},     {C, 73, 1, 0xFF, 0xFF},
    {C, 74, 1, 0x7F, 0x7F},     {C, 76, 1, 29, 29},         {C, 77, 1, 0, 1},
    {C, 86, 1, 0x3F, 0x3F},     {F, 16, 4, 0x3FF, 0x3FF},   {F, 24, 4, 0, 0},
    {K, 20, 4, 2, 2},           {K, 24, 2, 0x07FF, 0x07FF}, {K, 28, 2, 0x0FDF, 0x0FDF},
    {K, 32, 4, 0, 0},           {T, 16, 4, 2, 2},           {T, 20, 4, 2, 2},
    {T, 24, 4, 26, 26},         {T, 28, 2, 0x0FFF, 0x0FFF}, {T, 32, 2, 0x045F, 0x045F},
    {T, 36, 4, 1, 1},           {T, 40, 4, 1, 1},           {T, 44, 4, 1, 1},
    {T, 48, 4, 9, 9},           {T, 52, 4, 1, 1},           {T, 56, 4, 1, 1},
    {T, 60, 4, 9, 9},           {T, 64, 4, 0, 0},
};
constexpr U32 kFilterCapHwVersionOff = 20;  // bit 0: the analyzer reported a hardware version
// Receives the command's CID. The table has no row for this offset.
constexpr U32 kConditionCapCidOff = 16;

// Register offsets.
enum : U32 {
    kRegEnable = TRAX_REG_CORE_ENABLE,
    kRegStatus = TRAX_REG_CORE_STATUS,
    kRegConfig = 8,
    kRegWindow = 12,
    kRegTriggerArm = 20,
    kRegTriggerData = 24,
    kRegTriggerSrcSel = 32,
    kRegTriggerParam = 36,
    kRegCaptureLimit = 44,
    kRegFilterEnable = 48,
    kRegFilterInverted = 52,
    kRegConditionEnable = 56,    // + 8 * CID
    kRegConditionInverted = 60,  // + 8 * CID
    kRegFilterMatchFirst = 80,
    // Inclusive end: a clear from 80 to 124 in steps of 4 covers twelve registers, including 104
    // and 108, which no filter table row uses.
    kRegFilterMatchLast = 124,
    // Distance between the match registers of CID 0 and CID 1. CID 0 uses 144-220 and CID 1 uses
    // 224-300. A CID of 2 would start at 304, which is kRegCounterSelect, so the condition
    // handlers must refuse a CID above 1 before they compute a block.
    kRegConditionBlockStride = 80,
    kRegCaptureWord128 = 128,
    kRegCounterSelect = 304,  // + 8 * counter
    kRegCounterValue = 308,   // + 8 * counter
    kRegTriggerWord320 = 320,
    kRegTriggerProbe = 328,
    kRegCaptureScale = 368,
    kRegTriggerWord372 = 372,
};
// Upper bound on status reads while waiting for the RAM to initialize. It keeps the capture set
// handler from waiting forever on a core that does not come up.
constexpr U32 kRamInitPolls = 1000;

// Settings record offsets used by name.
enum : U32 {
    kRecDid = 8,
    kRecPid = 12,
    kCapMode = 24,
    kCapWindowFlags = 28,
    kCapWindowHigh = 32,
    kCapWindowLow = 36,
    kCapLimit = 72,
    kCapScale = 76,
    kCapScaleBase = 80,
    kCapSixteen = 92,
    kCapPage2Bytes = 93,
    kCapWord98 = 98,
    // Read as one 32-bit word when settings are written, so kModify for this group is the top bit
    // of byte 103 and kCapFlags102 is bits 16-23 of the same word.
    kCapFlags100 = 100,
    kCapFlags102 = 102,
    kCapTriggerData = 48,
    kFltControl = 16,
    kTlpFlags = 20,
    kTlpInvFlags = 24,
    kTlpClear = 28,
    kFltItem = 72,
    kFltItemInv = 76,
    kFltItemClear = 80,
    kCndCid = 16,
    kOsFlags = 88,
    kOsInvFlags = 92,
    kOsClear = 96,
    kTrgSource = 16,
    kTrgParam = 20,
    kTrgData = 24,
    kTrgSourceOffset = 28,
    kTrgWord32 = 32,
    kTrgCounterFlags = 40,   // + 16 * counter (u16)
    kTrgCounterOffset = 44,  // + 16 * counter
    kTrgCounterValue = 48,   // + 16 * counter
    kTrgCounterStride = 16,
};
// Set by the caller in a flag word to say that the group should be changed. Without it the group's
// values in the record are mostly ignored, but some capture settings then fall back to defaults;
// see ak8TRAXCmdCaptureSetSettings.
constexpr U32 kModify = 1u << 31;
constexpr U32 kTriggerArmFlag = 1u << 11;  // trigger source word: arm B+20 bit 0

// Capture modes (B+8 bits 12-13) and the mode bits of the settings record.
enum : U32 {
    // The numbers are bit positions in the record's mode word and differ from the two-bit mode in
    // the config register: record bit 0 stands for register mode 2, and bits 1 and 2 both stand
    // for register mode 1.
    kModeBitMode2 = 0,
    kModeBitMode1Odd = 1,
    kModeBitMode1Even = 2,
    // Register mode 0 with kConfigMarked set. kModeBitMode0 is the same register mode with that
    // bit clear.
    kModeBitMode0Marked = 3,
    kModeBitMode0 = 4,
    // Refused by the set handler and not reported by the get handler.
    kModeBitRemoved = 5,
    // Reflects the core's enable bit and not the mode field, so a get can report it together with
    // a mode bit.
    kModeBitInactive = 6,
};
constexpr U32 kModeShift = 12;
constexpr U32 kModeMask = 3u << kModeShift;
constexpr U32 kConfigMarked = 1u << 5;
constexpr U32 kConfigScaleShift = 8;

// ---------------------------------------------------------------------------
// Bit helpers.

constexpr U32 mask(U32 bits)
{
    // Shifting a 32-bit value by 32 is undefined in C++, so full-width fields need their own
    // branch. mask(3) is 7 and mask(0) is 0.
    return bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1;
}

// Uses memcpy because record fields may lie at unaligned addresses. Bytes not copied stay 0, so a
// one- or two-byte field comes back zero-extended; this relies on a little-endian host.
U32 recGet(const U8* rec, U32 off, U32 bytes)
{
    U32 v = 0;
    memcpy(&v, rec + off, bytes);
    return v;
}

// Stores the low `bytes` bytes of the value and drops the rest, again assuming a little-endian
// host.
void recSet(U8* rec, U32 off, U32 bytes, U32 v)
{
    memcpy(rec + off, &v, bytes);
}

U32 fieldOf(const U8* rec, const TraxBits& m)
{
    return (recGet(rec, m.rec, m.recBytes) >> m.recLo) & mask(m.bits);
}

// Reads, changes and stores the record word so that rows sharing a word do not erase each other.
// The capture word at 28, for example, is built from two rows, which take bits 30 and 31 of
// register 12.
void putField(U8* rec, const TraxBits& m, U32 v)
{
    U32 word = recGet(rec, m.rec, m.recBytes);
    word = (word & ~(mask(m.bits) << m.recLo)) | ((v & mask(m.bits)) << m.recLo);
    recSet(rec, m.rec, m.recBytes, word);
}

U32 regBits(U32 reg, const TraxBits& m)
{
    return (reg >> m.lo) & mask(m.bits);
}

// Replaces one field and keeps the neighbouring bits. A value too wide for the field is cut: 9 in
// a three-bit field is stored as 1.
U32 withRegBits(U32 reg, const TraxBits& m, U32 v)
{
    return (reg & ~(mask(m.bits) << m.lo)) | ((v & mask(m.bits)) << m.lo);
}

bool bit(U32 word, U32 n)
{
    return (word >> n) & 1;
}

U32 withBit(U32 word, U32 n, bool on)
{
    return on ? word | (1u << n) : word & ~(1u << n);
}

// Index of the lowest set bit; 0 for 0.
U32 lowestBit(U32 v)
{
    // __builtin_ctz is undefined for 0, hence the test. An input of 0x10 gives 4, but 0 and 1 both
    // give 0, so a caller that must tell them apart has to test the input as well.
    return v ? static_cast<U32>(__builtin_ctz(v)) : 0;
}

// ---------------------------------------------------------------------------
// Register access of one core.

// A set of register values by offset.
class RegImage {
 public:
    // Finds the slot of an offset by linear search and creates it with value 0 if it is new. Slots
    // do not move, so the returned reference stays good while others are added; readAll depends on
    // that when it reads straight into the image. There is room for 40 distinct offsets and no
    // bounds test, so a new user must stay below that; the condition get handler uses 20.
    U32& operator[](U32 off)
    {
        for (U32 i = 0; i < n_; ++i)
            if (slot_[i].off == off)
                return slot_[i].value;
        // A register that was not read first starts at 0. The match registers of f9 and f10 rely
        // on this, since they are written whole without a read.
        slot_[n_] = {off, 0};
        return slot_[n_++].value;
    }

 private:
    struct Slot {
        U32 off;
        U32 value;
    };
    Slot slot_[40] = {};
    U32 n_ = 0;
};

// Binds one command's core so that the handlers can work with offsets from its PTrace base. It
// borrows the target and the response status and must not outlive them.
class Core {
 public:
    // Looks the base up once from the target and the command; later accesses add their offset to
    // it.
    Core(const TRAX_TARGET* t, const TRAX_COMMAND* cmd, _AK8_RSP_STATUS_T* rsp) : t_(t), rsp_(rsp)
    {
        ak8PdiGetPtraceBaseAddress(t, cmd, &base_);
    }
    // Turns the transport's 0-for-success into true, so calls can be chained with || and stop at
    // the first failure.
    bool read(U32 off, U32& v) { return ak8TRAXDeviceRegisterRead(t_, base_ + off, &v, rsp_) == 0; }
    // The transport pauses 100 ms after a write, so the number of writes decides how long a set
    // handler takes. A filter set that also clears the filter makes at least 23 writes, more than
    // two seconds.
    bool write(U32 off, U32 v) { return ak8TRAXDeviceRegisterWrite(t_, base_ + off, v, rsp_) == 0; }
    // Reads into the image, each offset + `at`; false at the first failure, with its
    // number (counted on from `number`) in the log.
    bool readAll(RegImage& img, const U32* offs, U32 n, U32 at, U32 number, const char* fn)
    {
        for (U32 i = 0; i < n; ++i) {
            // The image is keyed by the plain offset and `at` moves the hardware address alone.
            // One mapping table therefore serves both conditions: with CID 1, register 224 is
            // stored under 144.
            if (!read(at + offs[i], img[offs[i]])) {
                debugLog(AK8_LOG_ERROR, "%s: register read %u failed", fn, number + i);
                return false;
            }
        }
        return true;
    }
    // Ignores the results and goes on after a failed write, so callers cannot tell from it whether
    // the registers were updated.
    void writeAll(RegImage& img, const U32* offs, U32 n, U32 at)
    {
        for (U32 i = 0; i < n; ++i)
            write(at + offs[i], img[offs[i]]);
    }

 private:
    const TRAX_TARGET* t_;
    _AK8_RSP_STATUS_T* rsp_;
    // Stays 0 until the constructor's lookup fills it in.
    U32 base_ = 0;
};

// Match values between a record and a register image, for the rows of `table`
// whose field `select` names (all rows for a get).
template <size_t N>
void matchGet(const TraxBits (&table)[N], RegImage& img, U8* rec)
{
    // Takes the rows regardless of their field number. A register the caller did not read shows up
    // as 0, so the reads must come before this call.
    for (const TraxBits& m : table)
        putField(rec, m, regBits(img[m.reg], m));
}

// Changes the image and not the hardware; the caller writes it out. Rows whose field is not
// selected keep their register bits, and a selected field with its clear bit set gets 0 in place
// of the record value. With field 4 selected and record byte 40 holding 5, bits 11-13 of register
// 144 become 5, which is 0x2800.
template <size_t N>
void matchSet(const TraxBits (&table)[N], RegImage& img, const U8* rec, U32 select, U32 clear)
{
    for (const TraxBits& m : table)
        if (bit(select, m.field))
            img[m.reg] = withRegBits(img[m.reg], m, bit(clear, m.field) ? 0 : fieldOf(rec, m));
}

// Translates register bits to record flags. A register value of 0x201 has bits 0 and 9 set, which
// kTlpEnable maps to flags 1 and 0, giving 0x3. `fields` hides flags from that number up, so the
// filter can use the shared table without reporting f10.
template <size_t N>
U32 enableToFlags(const FlagBit (&map)[N], U32 reg, U32 fields = 32)
{
    U32 flags = 0;
    for (const FlagBit& f : map)
        if (f.flag < fields && bit(reg, f.regBit))
            flags |= 1u << f.flag;
    return flags;
}

// Every mapped enable bit becomes (flag set and not cleared); the rest stay.
template <size_t N>
U32 flagsToEnable(const FlagBit (&map)[N], U32 reg, U32 flags, U32 clear, U32 fields = 32)
{
    // With kTlpEnable, flags 0x3 and clear 0x1 turn register bit 0 on and bit 9 off. No map has a
    // row for bit 31, so kModify may stay in the flag word.
    for (const FlagBit& f : map)
        if (f.flag < fields)
            reg = withBit(reg, f.regBit, bit(flags, f.flag) && !bit(clear, f.flag));
    return reg;
}

// `found` is needed because 0 is also a real flag number: the trigger source value 0 reports flag
// 0.
template <size_t N>
U32 selectorFlag(const SelRange (&ranges)[N], U32 value, bool* found)
{
    for (const SelRange& r : ranges)
        if (value >= r.lo && value <= r.hi) {
            *found = true;
            return r.flag;
        }
    *found = false;
    return 0;
}

// The value programmed for a flag word: the first set flag in `order`, 0 for none.
template <size_t N>
U32 selectorValue(const U8 (&order)[N], U32 flags, U32 offsetWord)
{
    // Flag 10 with an offset word of 5 gives 37. The sum is cut to six bits, so offsets 0-31 give
    // 32-63 and an offset of 32 wraps to 0.
    for (U8 f : order)
        if (bit(flags, f))
            return f == kOffsetSelectFlag ? (offsetWord + kSelectBase) & kSelectMask : f;
    return 0;
}

// Fills the first 16 bytes, which the settings and capability records built here share: type,
// total size, DID and PID.
void recordHeader(U8* rec, U32 type, U32 size, const TRAX_COMMAND* cmd)
{
    const U32 head[4] = {type, size, cmd->DID, cmd->PID};
    memcpy(rec, head, sizeof head);
}

// The handler's result is the same for this and for invalid(); the caller tells the cases apart by
// Status and ExtStatus. Several handlers pass 0 as `ext`, so the default must not be taken for
// granted.
U32 failed(TRAX_COMMAND_STATUS* st, U32 ext = TRAX_STATUS_FAILED)
{
    return ak8TraxFail(st, TRAX_STATUS_FAILED, ext, AK8_STATUS_FW_TRAX);
}

U32 invalid(TRAX_COMMAND_STATUS* st, U32 ext = TRAX_STATUS_INVALID_PARAMETER)
{
    return ak8TraxFail(st, TRAX_STATUS_INVALID_PARAMETER, ext, AK8_STATUS_FW_TRAX);
}

// Common end of the set handlers; get handlers end in ak8TraxOutput. Resetting AKStatus matters
// because some writes are allowed to fail on the way, and a value left by one of them should not
// accompany a successful command.
U32 done(TRAX_COMMAND* cmd, TRAX_COMMAND_STATUS* st, _AK8_RSP_STATUS_T* rsp)
{
    cmd->Result = 0;
    st->Status = TRAX_STATUS_SUCCESS;
    st->ExtStatus = 0;
    rsp->AKStatus = 0;
    return 0;
}

// Sets Status but leaves ExtStatus as it was.
U32 cidInvalid(const TRAX_COMMAND* cmd, TRAX_COMMAND_STATUS* st, const char* fn)
{
    debugLog(AK8_LOG_ERROR, "%s: Invalid CID value specified. CID=%x, PID=%x and DID = %x", fn, cmd->CID, cmd->PID,
             cmd->DID);
    st->Status = TRAX_STATUS_INVALID_CID;
    return AK8_STATUS_FW_TRAX;
}

// ---------------------------------------------------------------------------
// Condition and filter helpers.

U32 ak8TRAXConditionMapRegisterToTlpFields(U32 reg)
{
    return enableToFlags(kTlpEnable, reg);
}
// The inverted register has the same bit layout as the enable register, so the same map serves
// both.
U32 ak8TRAXConditionMapRegisterToTlpInvFields(U32 reg)
{
    return enableToFlags(kTlpEnable, reg);
}
U32 ak8TRAXConditionMapRegisterToOsFields(U32 reg)
{
    return enableToFlags(kOsEnable, reg);
}
U32 ak8TRAXConditionMapRegisterToOsInvFields(U32 reg)
{
    return enableToFlags(kOsEnable, reg);
}
// Used for the enable and the inverted register alike. It touches the TLP bits alone, so the
// ordered-set bits of the same register come through unchanged.
U32 ak8TRAXConditionSetSettingsTlpFields(U32 reg, U32 flags, U32 clear)
{
    return flagsToEnable(kTlpEnable, reg, flags, clear);
}
// Can be applied to the result of the TLP step because the two maps have no register bit in
// common.
U32 ak8TRAXConditionSetSettingsOsFields(U32 reg, U32 flags, U32 clear)
{
    return flagsToEnable(kOsEnable, reg, flags, clear);
}
// Stops at f9, so bit 21 of a filter register is not reported as a field.
U32 ak8TRAXFilterGetTlpFields(U32 reg)
{
    return enableToFlags(kTlpEnable, reg, kFilterTlpFields);
}
U32 ak8TRAXFilterGetTlpInvFields(U32 reg)
{
    return enableToFlags(kTlpEnable, reg, kFilterTlpFields);
}
// Leaves bit 21, which stands for f10 in the shared map, and the item's bit 10 as they are.
U32 ak8TRAXFilterSetSettingsTlpFields(U32 reg, U32 flags, U32 clear)
{
    return flagsToEnable(kTlpEnable, reg, flags, clear, kFilterTlpFields);
}

// The condition's TLP match registers: CB144-CB164 read, changed and written back;
// f9 and f10 written whole.
void ak8TRAXConditionSetSettingsTlpAttributeMasks(Core& core, U32 block, const U8* rec)
{
    // These registers pack several fields together, and 160 and 164 also hold ordered-set fields,
    // so they must be read first or the unselected fields would be lost.
    static constexpr U32 kRmw[] = {144, 148, 152, 156, 160, 164};
    static constexpr U32 kWhole9[] = {192, 196, 200, 204};
    static constexpr U32 kWhole10[] = {208, 212, 216, 220};
    const U32 flags = recGet(rec, kTlpFlags, 4);
    const U32 clear = recGet(rec, kTlpClear, 2);
    RegImage img;
    for (U32 off : kRmw)
        core.read(block + off, img[off]);
    matchSet(kConditionTlpMatch, img, rec, flags, clear);
    // The image holds 0 for these registers unless matchSet filled them, so writing them for an
    // unselected field would wipe its match values.
    if (bit(flags, 9))
        core.writeAll(img, kWhole9, 4, block);
    if (bit(flags, 10))
        core.writeAll(img, kWhole10, 4, block);
    // Written back even if no field in them was selected; in that case the values just read go out
    // again.
    core.writeAll(img, kRmw, 6, block);
}

// Registers 160 and 164 are shared with the TLP fields, which use bits 0-7 and 16-23, while this
// group uses bits 8-11 and 24-31. This function does its own reads after the TLP step has written,
// and so keeps what that step stored.
void ak8TRAXConditionSetSettingsOsAttributeMasks(Core& core, U32 block, const U8* rec)
{
    static constexpr U32 kRmw[] = {160, 164, 168, 172, 176, 180, 184, 188};
    RegImage img;
    for (U32 off : kRmw)
        core.read(block + off, img[off]);
    // The flag word can go in unmasked: table rows use fields up to 11, so kModify in bit 31
    // selects nothing.
    matchSet(kConditionOsMatch, img, rec, recGet(rec, kOsFlags, 4), recGet(rec, kOsClear, 2));
    core.writeAll(img, kRmw, 8, block);
}

void ak8TRAXFilterSetSettingsExecuteOverAll(Core& core, const U8* rec)
{
    U32 control = recGet(rec, kFltControl, 4);
    U32 config = 0;
    core.read(kRegConfig, config);
    // Sets bit 1 whatever the control word says. Control bits 31 and 0 go to the log line below
    // and change no register here.
    core.write(kRegConfig, withBit(config, 1, true));
    debugLog(AK8_LOG_ENTRY_EXIT, "%s: Overall Enable is modify = '%d', filter enable = '%d'", __func__,
             bit(control, 31) ? 1 : 0, bit(control, 0) ? 1 : 0);
    // Control bit 2 wipes the filter. The enable words go to 0 before the match values, so no
    // field is enabled while its values are being erased. The handler's later steps read the
    // registers again and build on the zeros.
    if (bit(control, 2)) {
        core.write(kRegFilterEnable, 0);
        core.write(kRegFilterInverted, 0);
        for (U32 off = kRegFilterMatchFirst; off <= kRegFilterMatchLast; off += 4)
            core.write(off, 0);
    }
}

// Runs after the enable words are written and loads the values they are compared with. The item
// shares registers 96 and 100 with f0 and f8, so both groups change one image, which is then
// written once.
void ak8TRAXFilterSetSettingsAttributeMasks(Core& core, const U8* rec)
{
    static constexpr U32 kRmw[] = {80, 84, 88, 92, 96, 100};
    static constexpr U32 kWhole9[] = {112, 116, 120, 124};
    const U32 flags = recGet(rec, kTlpFlags, 4), inv = recGet(rec, kTlpInvFlags, 4);
    const U32 item = recGet(rec, kFltItem, 4), itemInv = recGet(rec, kFltItemInv, 4);
    const U32 clear = recGet(rec, kTlpClear, 2);
    RegImage img;
    for (U32 off : kRmw)
        core.read(off, img[off]);
    // kModify in the enable word alone decides here, although the selection below also includes
    // fields from the inverted word.
    if (flags & kModify) {
        // A field enabled in either word gets its values.
        U32 select = (flags | inv) & mask(kFilterTlpFields);
        matchSet(kFilterTlpMatch, img, rec, select, clear);
        // As in the condition code, f9 is written whole and starts from 0 in the image, so it may
        // go out only when it was selected.
        if (bit(select, 9))
            core.writeAll(img, kWhole9, 4, 0);
    }
    // The item's rows carry field number 10, while the record marks the item with bit 0 of its own
    // words. The select and clear words are therefore rebuilt with bit 10.
    if ((item & kModify) && (bit(item, 0) || bit(itemInv, 0)))
        matchSet(kFilterItemMatch, img, rec, 1u << 10, bit(recGet(rec, kFltItemClear, 4), 0) ? 1u << 10 : 0);
    core.writeAll(img, kRmw, 6, 0);
}

// ---------------------------------------------------------------------------
// Trigger event counters.

U32 ak8TRAXTriggerEventCounterGet(Core& core, U32 i, U8* rec)
{
    // Reads one counter's registers into its 16-byte section of the trigger record. The value of
    // kRegTriggerProbe is not used; a failed read of it still fails the call.
    U32 param = 0, select = 0, value = 0, probe = 0;
    if (!core.read(kRegTriggerParam, param) || !core.read(kRegCounterSelect + 8 * i, select) ||
        !core.read(kRegCounterValue + 8 * i, value) || !core.read(kRegTriggerProbe, probe))
        return 1;
    recSet(rec, kTrgParam, 4, param & mask(24));
    RegImage img;
    // Stored under the offsets of counter 0, whichever counter was read, so the table rows fit
    // both.
    img[kRegCounterSelect] = select;
    img[kRegCounterValue] = value;
    // The row is copied by value because its record offset is moved for counter 1: 48 becomes 64.
    for (TraxBits m : kCounterGet) {
        m.rec = static_cast<U16>(m.rec + kTrgCounterStride * i);
        putField(rec, m, regBits(img[m.reg], m));
    }
    // A select register of 0x94000000 gives 37. That reports flag 10, so the flag word is 0x400
    // and the offset is 5.
    const U32 sel = select >> 26;
    bool found = false;
    U32 flag = selectorFlag(kCounterSelectGet, sel, &found);
    // An unknown selector gives 0 and not flag 0, which would be the value 1.
    recSet(rec, kTrgCounterFlags + kTrgCounterStride * i, 2, found ? 1u << flag : 0);
    recSet(rec, kTrgCounterOffset + kTrgCounterStride * i, 4, sel >= kSelectBase ? sel - kSelectBase : 0);
    return 0;
}

// Has no modify bit to look at: the counter is reprogrammed whenever trigger settings are written,
// and an empty flag word selects 0. The write results are not checked.
void ak8TRAXTriggerEventCounterSet(Core& core, U32 i, const U8* rec)
{
    const U32 stride = kTrgCounterStride * i;
    U32 sel = selectorValue(kCounterSelectSetOrder, recGet(rec, kTrgCounterFlags + stride, 2),
                            recGet(rec, kTrgCounterOffset + stride, 4));
    // The parameter register is common to both counters, so it gets the same value twice.
    core.write(kRegTriggerParam, recGet(rec, kTrgParam, 4) & mask(24));
    // Writes the selector alone; the 26 bits below it become 0.
    core.write(kRegCounterSelect + 8 * i, sel << 26);
    core.write(kRegCounterValue + 8 * i, recGet(rec, kTrgCounterValue + stride, 4) & mask(26));
}

// ---------------------------------------------------------------------------
// Capability records.

U32 capabilities(TRAX_COMMAND* cmd, TRAX_COMMAND_STATUS* st, _AK8_RSP_STATUS_T* rsp, U32 type, U32 size)
{
    TRAX_TARGET* t = ak8TraxTargetOf(cmd, rsp);
    if (!t)
        return AK8_STATUS_INVALID_CTRL_ID;
    // Sized for the capture capabilities and shared by the four record types, so no other caller's
    // `size` may exceed it. Bytes without a table row go out as 0.
    U8 rec[TRAX_CAPTURE_CAPABILITIES_BYTES] = {};
    recordHeader(rec, type, size, cmd);
    const bool odd = cmd->PID & 1;
    for (const CapConst& c : kCapabilities)
        if (c.type == type)
            recSet(rec, c.off, c.bytes, odd ? c.odd : c.even);
    if (type == TRAX_RECORD_FILTER_CAPABILITIES)
        recSet(rec, kFilterCapHwVersionOff, 4, t->hwVersion ? 1 : 0);
    if (type == TRAX_RECORD_CONDITION_CAPABILITIES)
        recSet(rec, kConditionCapCidOff, 4, cmd->CID);
    return ak8TraxOutput(cmd, st, rec, size);
}

}  // namespace

// ---------------------------------------------------------------------------
// Handlers.

U32 ak8TRAXCmdCaptureCapabilities(TRAX_COMMAND* cmd, TRAX_COMMAND_STATUS* st, _AK8_RSP_STATUS_T* rsp)
{
    return capabilities(cmd, st, rsp, TRAX_RECORD_CAPTURE_CAPABILITIES, TRAX_CAPTURE_CAPABILITIES_BYTES);
}
U32 ak8TRAXCmdFilterCapabilities(TRAX_COMMAND* cmd, TRAX_COMMAND_STATUS* st, _AK8_RSP_STATUS_T* rsp)
{
    return capabilities(cmd, st, rsp, TRAX_RECORD_FILTER_CAPABILITIES, TRAX_FILTER_CAPABILITIES_BYTES);
}
U32 ak8TRAXCmdConditionCapabilities(TRAX_COMMAND* cmd, TRAX_COMMAND_STATUS* st, _AK8_RSP_STATUS_T* rsp)
{
    return capabilities(cmd, st, rsp, TRAX_RECORD_CONDITION_CAPABILITIES, TRAX_CONDITION_CAPABILITIES_BYTES);
}
U32 ak8TRAXCmdTriggerCapabilities(TRAX_COMMAND* cmd, TRAX_COMMAND_STATUS* st, _AK8_RSP_STATUS_T* rsp)
{
    return capabilities(cmd, st, rsp, TRAX_RECORD_TRIGGER_CAPABILITIES, TRAX_TRIGGER_CAPABILITIES_BYTES);
}

// Collects the registers in an image, converts it to the record by table, then adds the values
// that need more than a bit copy. The target and the receive buffer are checked before the first
// register access.
U32 ak8TRAXCmdCaptureGetSettings(TRAX_COMMAND* cmd, TRAX_COMMAND_STATUS* st, _AK8_RSP_STATUS_T* rsp)
{
    TRAX_TARGET* t = ak8TraxTargetOf(cmd, rsp);
    if (!t)
        return AK8_STATUS_INVALID_CTRL_ID;
    if (!ak8TraxHasReceiveBuffer(cmd))
        return invalid(st);
    Core core(t, cmd, rsp);
    RegImage img;
    static constexpr U32 kFirst[] = {kRegConfig, kRegStatus, kRegWindow, 516};
    if (!core.readAll(img, kFirst, 4, 0, 1, __func__))
        return failed(st, 0);
    AK8_PDI_COPY page;
    if (ak8PdiGetPage2(t, &page, rsp)) {
        debugLog(AK8_LOG_ERROR, "%s: Unable to get the Page2 from the target manager. DID = %x", __func__, cmd->DID);
        return failed(st, 0);
    }
    U8 rec[TRAX_CAPTURE_SETTINGS_BYTES] = {};
    recordHeader(rec, TRAX_RECORD_CAPTURE_SETTINGS, sizeof rec, cmd);
    // A core the page does not describe leaves the two bytes 0.
    const U64 entry = PDI_PAGE2_ENTRIES_OFF + static_cast<U64>(PDI_PAGE2_ENTRY_BYTES) * cmd->PID;
    // A page too short to hold the count is treated as describing no cores.
    const U32 cores = page.length >= PDI_PAGE2_CORE_COUNT_OFF + 2 ? recGet(page.data, PDI_PAGE2_CORE_COUNT_OFF, 2) : 0;
    // Bytes 2 and 3 of the entry are copied, so the page must reach at least four bytes past the
    // entry's start.
    if (cmd->PID < cores && entry + 4 <= page.length)
        memcpy(rec + kCapPage2Bytes, page.data + entry + 2, 2);
    page.release();
    // These reads are not reported; a failed one reads as 0.
    static constexpr U32 kQuiet[] = {368, 352, 356, 336, 340, 344};
    for (U32 off : kQuiet)
        if (!core.read(off, img[off]))
            img[off] = 0;
    // kRegConfig is read a second time and replaces the first value in the image, so the mode
    // below is taken from the later read.
    static constexpr U32 kLast[] = {kRegTriggerData, kRegEnable, kRegConfig};
    if (!core.readAll(img, kLast, 3, 0, 4, __func__))
        return failed(st, 0);

    matchGet(kCaptureGet, img, rec);
    const U32 window = img[kRegWindow];
    // The top two bits say which halves of the window are in use; an unused half is reported as 0.
    // A register of 0x80120000 gives high 0x12 and low 0.
    recSet(rec, kCapWindowHigh, 4, bit(window, 31) ? (window >> 16) & mask(11) : 0);
    recSet(rec, kCapWindowLow, 4, bit(window, 30) ? window & mask(16) : 0);
    // The limit register is not read; the record carries the constant 1.
    recSet(rec, kCapLimit, 4, 1);
    // Turns the four-bit exponent back into a power of two: a top digit of 3 gives 8. The set
    // handler does the reverse with lowestBit.
    recSet(rec, kCapScaleBase, 4, 1u << (img[kRegCaptureScale] >> 28));
    rec[kCapSixteen] = 16;
    rec[kCapFlags100] = static_cast<U8>(rec[kCapFlags100] & ~(1u << 2));
    // Bit 7 of byte 103 is kModify of the word at 100, which thus goes out clear.
    rec[kCapFlags100 + 3] = static_cast<U8>(rec[kCapFlags100 + 3] & 0x7F);

    const U32 config = img[kRegConfig];
    const bool enabled = bit(img[kRegEnable], 0), odd = cmd->PID & 1;
    U32 mode = 0;
    // Added next to the mode bit and not in place of it. A disabled core with an odd PID in mode 1
    // reports 0x42, while the set handler accepts a single mode bit.
    if (!enabled)
        mode |= 1u << kModeBitInactive;
    switch ((config & kModeMask) >> kModeShift) {
    case 1:
        mode |= 1u << (odd ? kModeBitMode1Odd : kModeBitMode1Even);
        break;
    case 2:
        mode |= 1u << kModeBitMode2;
        break;
    // The marked form is reported even for a disabled core, the plain form just for an enabled
    // one. A disabled, unmarked core in mode 0 therefore reports 0x40 alone.
    case 0:
        if (config & kConfigMarked)
            mode |= 1u << kModeBitMode0Marked;
        else if (enabled)
            mode |= 1u << kModeBitMode0;
        break;
    default:
        debugLog(AK8_LOG_ERROR, "%s: capture mode 3 of PID %x", __func__, cmd->PID);
        return TRAX_STATUS_INVALID_PARAMETER;
    }
    recSet(rec, kCapMode, 4, mode);
    return ak8TraxOutput(cmd, st, rec, sizeof rec);
}

// Works on local copies of the enable and config registers and checks the mode before the first
// write, so a refused mode leaves the core as it was. From there the order is enable, wait for the
// RAM, config, then the remaining registers; a failure later on leaves the earlier writes in
// place.
U32 ak8TRAXCmdCaptureSetSettings(TRAX_COMMAND* cmd, TRAX_COMMAND_STATUS* st, _AK8_RSP_STATUS_T* rsp)
{
    TRAX_TARGET* t = ak8TraxTargetOf(cmd, rsp);
    if (!t)
        return AK8_STATUS_INVALID_CTRL_ID;
    const U8* rec = ak8TraxSendRecord(cmd, st, TRAX_CAPTURE_SETTINGS_BYTES);
    if (!rec)
        return AK8_STATUS_FW_TRAX;
    Core core(t, cmd, rsp);
    // The function name is spelled out because __func__ inside a lambda names the lambda's call
    // operator.
    auto fail = [&]() {
        debugLog(AK8_LOG_ERROR, "%s: ak8TRAXDeviceRegisterWrite failed status=0x%x", "ak8TRAXCmdCaptureSetSettings",
                 TRAX_STATUS_FAILED);
        return ak8TraxFail(st, TRAX_STATUS_FAILED, 0, AK8_STATUS_FW_TRAX);
    };
    U32 r8 = 0, r0 = 0;
    if (!core.read(kRegConfig, r8) || !core.read(kRegEnable, r0))
        return fail();

    const U32 scaleBase = recGet(rec, kCapScaleBase, 4);
    // A scale base of 8 gives exponent 3, which puts 0x300 into the config register. This is done
    // whether or not kModify is set in the mode or scale word.
    const U32 exponent = lowestBit(scaleBase);
    r8 &= ~(mask(4) << kConfigScaleShift);
    r8 |= (exponent & mask(4)) << kConfigScaleShift;
    // Cleared before the mode word is looked at, so a record without kModify there ends up with
    // mode 0 and the marked bit off.
    r8 &= ~(kModeMask | (mask(4) << 16) | kConfigMarked);

    const U32 modeWord = recGet(rec, kCapMode, 4);
    if (modeWord & kModify) {
        const U32 bits = modeWord & mask(7);
        // The mode bits exclude one another, so none or several of them is an error.
        if (__builtin_popcount(bits) != 1) {
            debugLog(AK8_LOG_ERROR, "%s: count %d", __func__, __builtin_popcount(bits));
            return invalid(st, 0);
        }
        const U32 which = lowestBit(bits);
        const bool odd = cmd->PID & 1;
        if (which == kModeBitRemoved) {
            debugLog(AK8_LOG_ERROR, "%s: DLLP_TLP_DataRemoved", __func__);
            return invalid(st, 0);
        }
        // Bit 1 is meant for odd PIDs and bit 2 for even ones. Both program register mode 1, so
        // the parity has to be checked here, before the difference is lost.
        if ((which == kModeBitMode1Odd && !odd) || (which == kModeBitMode1Even && odd)) {
            debugLog(AK8_LOG_ERROR, "%s: Inactive", __func__);
            return invalid(st, 0);
        }
        U32 mode = 0;
        if (which == kModeBitMode2)
            mode = 2;
        else if (which == kModeBitMode1Odd || which == kModeBitMode1Even)
            mode = 1;
        r8 |= mode << kModeShift;
        if (which == kModeBitMode0Marked)
            r8 |= kConfigMarked;
        // Going inactive clears the enable bit and leaves bit 16 alone; the other modes set both.
        if (which == kModeBitInactive)
            r0 &= ~TRAX_CORE_ENABLE_BIT;
        else
            r0 |= TRAX_CORE_ENABLE_BIT | (1u << 16);

        const U32 flags100 = recGet(rec, kCapFlags100, 4);
        // Sits inside the mode branch, so these flags take effect only when the mode is being
        // changed as well.
        if (flags100 & kModify) {
            const U8 b102 = rec[kCapFlags102];
            // Record bit 2 is inverted on its way to config bit 0, while bits 0 and 1 go to config
            // bits 2 and 4 unchanged. A byte of 0x05 thus turns config bit 0 off, bit 2 on and bit
            // 4 off.
            r8 = withBit(r8, 0, !bit(b102, 2));
            r8 = withBit(r8, 2, bit(b102, 0));
            r8 = withBit(r8, 4, bit(b102, 1));
        }
        if (!core.write(kRegEnable, r0))
            return fail();
        // A core that was just disabled is not waited for.
        if (which != kModeBitInactive) {
            bool ready = false;
            // Ends as soon as the done bit is seen; a failed status read gives up at once instead
            // of using up the remaining polls.
            for (U32 i = 0; i < kRamInitPolls && !ready; ++i) {
                debugLog(AK8_LOG_ERROR, "%s: Checking 'RAM Initialization Done' bit...", __func__);
                U32 status = 0;
                if (!core.read(kRegStatus, status))
                    return fail();
                ready = status & TRAX_CORE_RAM_INIT_DONE;
            }
            if (!ready)
                return fail();
            debugLog(AK8_LOG_ERROR, "%s: Init done..................", __func__);
        }
    }
    if (!core.write(kRegConfig, r8))
        return fail();

    // Starts from 0 and is written in either case, so a record without kModify in the window flags
    // removes the window.
    U32 r12 = 0;
    const U32 windowFlags = recGet(rec, kCapWindowFlags, 4);
    if (windowFlags & kModify) {
        if (bit(windowFlags, 1))
            r12 |= (1u << 31) | ((recGet(rec, kCapWindowHigh, 4) & mask(11)) << 16);
        if (bit(windowFlags, 0))
            r12 |= (1u << 30) | (recGet(rec, kCapWindowLow, 4) & mask(16));
    }
    core.write(kRegWindow, r12);
    U32 limit = recGet(rec, kCapLimit, 4);
    // Values outside 1 to 0xFFFFE, including 0, become 0xFFFFF.
    if (limit < 1 || limit > 0xFFFFE)
        limit = 0xFFFFF;
    // This write and the next are logged on failure but do not fail the command.
    if (!core.write(kRegCaptureLimit, limit))
        debugLog(AK8_LOG_ERROR, "%s: capture limit not written", __func__);
    if (!core.write(kRegTriggerData, recGet(rec, kCapTriggerData, 4)))
        debugLog(AK8_LOG_ERROR, "%s: trigger data not written", __func__);

    const U32 scale = recGet(rec, kCapScale, 4);
    if (scale & kModify) {
        // lowestBit gives 0 for a scale base of 0 as well as of 1, hence the separate test. The
        // exponent is cut to four bits because it goes into bits 28-31, above the 28-bit scale: a
        // base of 8 adds 0x30000000.
        U32 e = scaleBase && exponent >= 1 && exponent <= 30 ? exponent & mask(4) : 0;
        if (!core.write(kRegCaptureScale, (scale & mask(28)) | (e << 28)))
            return fail();
    }
    if (!core.write(kRegCaptureWord128, recGet(rec, kCapWord98, 2)))
        return fail();
    return done(cmd, st, rsp);
}

// Translates the source selector into a flag and an offset, copies the plain registers by table,
// then lets each of the two counters fill its own section.
U32 ak8TRAXCmdTriggerGetSettings(TRAX_COMMAND* cmd, TRAX_COMMAND_STATUS* st, _AK8_RSP_STATUS_T* rsp)
{
    TRAX_TARGET* t = ak8TraxTargetOf(cmd, rsp);
    if (!t)
        return AK8_STATUS_INVALID_CTRL_ID;
    if (!ak8TraxHasReceiveBuffer(cmd))
        return invalid(st);
    Core core(t, cmd, rsp);
    RegImage img;
    if (!core.read(kRegTriggerSrcSel, img[kRegTriggerSrcSel]))
        return failed(st);
    U8 rec[TRAX_TRIGGER_SETTINGS_BYTES] = {};
    recordHeader(rec, TRAX_RECORD_TRIGGER_SETTINGS, sizeof rec, cmd);
    const U32 sel = img[kRegTriggerSrcSel] & kSelectMask;
    bool found = false;
    U32 flag = selectorFlag(kTriggerSourceGet, sel, &found);
    // The offset is reported separately below: selector 37 gives flag word 0x400 and offset 5.
    recSet(rec, kTrgSource, 4, found ? 1u << flag : 0);
    static constexpr U32 kRegs[] = {kRegTriggerParam, kRegTriggerData, kRegTriggerWord372};
    if (!core.readAll(img, kRegs, 3, 0, 2, __func__))
        return failed(st, 0);
    matchGet(kTriggerGet, img, rec);
    // The data register is read in any case but reported just for source 8, the one source for
    // which the set handler writes it.
    recSet(rec, kTrgData, 4, sel == 8 ? img[kRegTriggerData] : 0);
    recSet(rec, kTrgSourceOffset, 4, sel >= kSelectBase ? sel - kSelectBase : 0);
    recSet(rec, kTrgWord32, 4, 0);
    for (U32 i = 0; i < 2; ++i)
        if (ak8TRAXTriggerEventCounterGet(core, i, rec))
            return failed(st);
    return ak8TraxOutput(cmd, st, rec, sizeof rec);
}

// Programs the source, its parameter and data before the arm bit, so arming does not happen with
// the old source still selected. The counters come last.
U32 ak8TRAXCmdTriggerSetSettings(TRAX_COMMAND* cmd, TRAX_COMMAND_STATUS* st, _AK8_RSP_STATUS_T* rsp)
{
    TRAX_TARGET* t = ak8TraxTargetOf(cmd, rsp);
    if (!t)
        return AK8_STATUS_INVALID_CTRL_ID;
    const U8* rec = ak8TraxSendRecord(cmd, st, TRAX_TRIGGER_SETTINGS_BYTES);
    if (!rec)
        return AK8_STATUS_FW_TRAX;
    Core core(t, cmd, rsp);
    U32 sel = 0;
    if (!core.read(kRegTriggerSrcSel, sel))
        return failed(st);
    debugLog(AK8_LOG_ERROR, "%s: Pre setting TriggerSrcSel: 0x%x ", __func__, sel);
    const U32 source = recGet(rec, kTrgSource, 4);
    if (source & kModify)
        sel = (sel & ~kSelectMask) |
              selectorValue(kTriggerSourceSetOrder, source & mask(11), recGet(rec, kTrgSourceOffset, 4));
    debugLog(AK8_LOG_ERROR, "%s: TriggerSrcSel: 0x%x ", __func__, sel);
    if (!core.write(kRegTriggerSrcSel, sel) || !core.write(kRegTriggerParam, recGet(rec, kTrgParam, 4)))
        return failed(st);
    if ((sel & kSelectMask) == 8)
        core.write(kRegTriggerData, recGet(rec, kTrgData, 4));
    if (!core.write(kRegTriggerWord320, recGet(rec, kTrgWord32, 4)))
        return failed(st);
    U32 status = 0;
    if (!core.read(kRegStatus, status))
        return failed(st);
    // Skipped when status bit 8 is already set. The arm register is read first so that its other
    // bits survive.
    if ((source & kTriggerArmFlag) && !bit(status, 8)) {
        U32 arm = 0;
        if (!core.read(kRegTriggerArm, arm) || !core.write(kRegTriggerArm, arm | 1))
            return failed(st);
    }
    for (U32 i = 0; i < 2; ++i)
        ak8TRAXTriggerEventCounterSet(core, i, rec);
    return done(cmd, st, rsp);
}

// Reads the match registers of one condition block and converts them by table. The enable and
// inverted words lie outside the block, 8 bytes apart per CID.
U32 ak8TRAXCmdConditionGetSettings(TRAX_COMMAND* cmd, TRAX_COMMAND_STATUS* st, _AK8_RSP_STATUS_T* rsp)
{
    TRAX_TARGET* t = ak8TraxTargetOf(cmd, rsp);
    if (!t)
        return AK8_STATUS_INVALID_CTRL_ID;
    if (cmd->CID > 1)
        return cidInvalid(cmd, st, __func__);
    if (!ak8TraxHasReceiveBuffer(cmd))
        return invalid(st);
    Core core(t, cmd, rsp);
    const U32 block = kRegConditionBlockStride * cmd->CID;
    RegImage img;
    static constexpr U32 kMatch[] = {144, 148, 152, 156, 160, 164, 168, 172, 176, 180, 184, 188};
    static constexpr U32 kWide[] = {192, 200, 196, 204, 208, 216, 212, 220};
    if (!core.readAll(img, kMatch, 12, block, 1, __func__) || !core.readAll(img, kWide, 8, block, 14, __func__))
        return failed(st, 0);
    U8 rec[TRAX_CONDITION_SETTINGS_BYTES] = {};
    recordHeader(rec, TRAX_RECORD_CONDITION_SETTINGS, sizeof rec, cmd);
    recSet(rec, kCndCid, 4, cmd->CID);
    // The two tables fill separate parts of the record, 32-87 and 100-123, so their order does not
    // matter.
    matchGet(kConditionTlpMatch, img, rec);
    matchGet(kConditionOsMatch, img, rec);
    U32 e = 0, i = 0;
    // Unlike the match registers, a failed read here does not fail the command; the flag words
    // concerned stay 0.
    if (core.read(kRegConditionEnable + 8 * cmd->CID, e)) {
        recSet(rec, kTlpFlags, 4, ak8TRAXConditionMapRegisterToTlpFields(e));
        recSet(rec, kOsFlags, 4, ak8TRAXConditionMapRegisterToOsFields(e));
    }
    if (core.read(kRegConditionInverted + 8 * cmd->CID, i)) {
        recSet(rec, kTlpInvFlags, 4, ak8TRAXConditionMapRegisterToTlpInvFields(i));
        recSet(rec, kOsInvFlags, 4, ak8TRAXConditionMapRegisterToOsInvFields(i));
    }
    return ak8TraxOutput(cmd, st, rec, sizeof rec);
}

// Updates the enable word, the inverted word and then the match values. Each of the four flag
// words has its own kModify, so TLP and ordered-set fields can be changed independently.
U32 ak8TRAXCmdConditionSetSettings(TRAX_COMMAND* cmd, TRAX_COMMAND_STATUS* st, _AK8_RSP_STATUS_T* rsp)
{
    TRAX_TARGET* t = ak8TraxTargetOf(cmd, rsp);
    if (!t)
        return AK8_STATUS_INVALID_CTRL_ID;
    if (cmd->CID > 1)
        return cidInvalid(cmd, st, __func__);
    const U8* rec = ak8TraxSendRecord(cmd, st, TRAX_CONDITION_SETTINGS_BYTES);
    if (!rec)
        return AK8_STATUS_FW_TRAX;
    Core core(t, cmd, rsp);
    const U32 tlp = recGet(rec, kTlpFlags, 4), tlpInv = recGet(rec, kTlpInvFlags, 4);
    const U32 os = recGet(rec, kOsFlags, 4), osInv = recGet(rec, kOsInvFlags, 4);
    const U32 tlpClear = recGet(rec, kTlpClear, 2), osClear = recGet(rec, kOsClear, 2);

    U32 e = 0;
    core.read(kRegConditionEnable + 8 * cmd->CID, e);
    // The two steps work on one copy of the register, so a group without kModify keeps its bits.
    if (tlp & kModify)
        e = ak8TRAXConditionSetSettingsTlpFields(e, tlp, tlpClear);
    if (os & kModify)
        e = ak8TRAXConditionSetSettingsOsFields(e, os, osClear);
    // Stops here on failure, before the inverted word or a match value is touched.
    if (!core.write(kRegConditionEnable + 8 * cmd->CID, e))
        return failed(st, 0);

    U32 inv = 0;
    core.read(kRegConditionInverted + 8 * cmd->CID, inv);
    if (tlpInv & kModify)
        inv = ak8TRAXConditionSetSettingsTlpFields(inv, tlpInv, tlpClear);
    if (osInv & kModify)
        inv = ak8TRAXConditionSetSettingsOsFields(inv, osInv, osClear);
    core.write(kRegConditionInverted + 8 * cmd->CID, inv);

    const U32 block = kRegConditionBlockStride * cmd->CID;
    // Match values follow the enable words alone: a field flagged just in the inverted word does
    // not get its values loaded, whereas the filter code loads them for either word.
    if (tlp & kModify)
        ak8TRAXConditionSetSettingsTlpAttributeMasks(core, block, rec);
    if (os & kModify)
        ak8TRAXConditionSetSettingsOsAttributeMasks(core, block, rec);
    return done(cmd, st, rsp);
}

// Reads the registers, fills the match values by table and reports the item separately from the
// TLP flags, since it has its own words in the record.
U32 ak8TRAXCmdFilterGetSettings(TRAX_COMMAND* cmd, TRAX_COMMAND_STATUS* st, _AK8_RSP_STATUS_T* rsp)
{
    TRAX_TARGET* t = ak8TraxTargetOf(cmd, rsp);
    if (!t)
        return AK8_STATUS_INVALID_CTRL_ID;
    if (!ak8TraxHasReceiveBuffer(cmd))
        return invalid(st);
    Core core(t, cmd, rsp);
    RegImage img;
    static constexpr U32 kRegs[] = {kRegFilterEnable, kRegFilterInverted, 80, 84, 88, 92, 96, 100, 112, 116, 120, 124};
    if (!core.readAll(img, kRegs, 12, 0, 1, __func__))
        return failed(st);
    U8 rec[TRAX_FILTER_SETTINGS_BYTES] = {};
    recordHeader(rec, TRAX_RECORD_FILTER_SETTINGS, sizeof rec, cmd);
    matchGet(kFilterTlpMatch, img, rec);
    matchGet(kFilterItemMatch, img, rec);
    // Register bit 10 becomes bit 0 of the item's word, the position the set handler reads.
    recSet(rec, kFltItem, 4, bit(img[kRegFilterEnable], 10) ? 1 : 0);
    recSet(rec, kFltItemInv, 4, bit(img[kRegFilterInverted], 10) ? 1 : 0);
    // The two enable registers are read again, so the TLP flags come from this second read and the
    // item words from the first.
    static constexpr U32 kAgain[] = {kRegFilterEnable, kRegFilterInverted};
    if (!core.readAll(img, kAgain, 2, 0, 13, __func__))
        return failed(st);
    recSet(rec, kTlpFlags, 4, ak8TRAXFilterGetTlpFields(img[kRegFilterEnable]));
    recSet(rec, kTlpInvFlags, 4, ak8TRAXFilterGetTlpInvFields(img[kRegFilterInverted]));
    return ak8TraxOutput(cmd, st, rec, sizeof rec);
}

U32 ak8TRAXCmdFilterSetSettings(TRAX_COMMAND* cmd, TRAX_COMMAND_STATUS* st, _AK8_RSP_STATUS_T* rsp)
{
    TRAX_TARGET* t = ak8TraxTargetOf(cmd, rsp);
    if (!t)
        return AK8_STATUS_INVALID_CTRL_ID;
    const U8* rec = ak8TraxSendRecord(cmd, st, TRAX_FILTER_SETTINGS_BYTES);
    if (!rec)
        return AK8_STATUS_FW_TRAX;
    Core core(t, cmd, rsp);
    // Must come first: it may zero the filter registers, and run later it would erase the settings
    // written below.
    ak8TRAXFilterSetSettingsExecuteOverAll(core, rec);
    const U32 clear = recGet(rec, kTlpClear, 2);
    const bool itemClear = bit(recGet(rec, kFltItemClear, 4), 0);
    // One pass over an enable register: the register, the record offset of its TLP flags and the
    // offset of its item word. The enable and inverted registers need the same treatment and
    // differ just in these three numbers.
    struct EnableStep {
        U32 reg;
        U32 flagsOff;
        U32 itemOff;
    };
    static constexpr EnableStep kSteps[] = {{kRegFilterEnable, kTlpFlags, kFltItem},
                                            {kRegFilterInverted, kTlpInvFlags, kFltItemInv}};
    for (const EnableStep& s : kSteps) {
        U32 reg = 0;
        core.read(s.reg, reg);
        const U32 flags = recGet(rec, s.flagsOff, 4), item = recGet(rec, s.itemOff, 4);
        if (flags & kModify)
            reg = ak8TRAXFilterSetSettingsTlpFields(reg, flags, clear);
        // The item has its own modify bit and clear flag, so it can change while the TLP fields
        // stay as they are, and the reverse.
        if (item & kModify)
            reg = withBit(reg, 10, bit(item, 0) && !itemClear);
        core.write(s.reg, reg);
    }
    // Comes after the enable words, so a newly enabled field compares with its old values until
    // this step has written the new ones.
    ak8TRAXFilterSetSettingsAttributeMasks(core, rec);
    return done(cmd, st, rsp);
}
