#pragma once
// Framing pieces of the controller's firmware-interface records (the QK8_ wire
// format): headers, bitmaps, references, generic data, and the named-field tables
// through which bit fields are read and written.
//
// Bit fields are not declared as C bit fields (their layout is the compiler's):
// each record has a table of named fields (offset, first bit, width), read and
// written with qk8GetField / qk8SetField.
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

#include "base/Types.h"
#include "wire/Ak8Types.h"
#include "wire/Bytes.h"

#pragma pack(push, 1)

// The header of every regular record (type 1 and its whole size).
inline void qk8SetRegularHeader(QK8_API_HEADER& h, U32 size)
{
    h.info = ak8HeaderInfo(AK8_API_HEADER_TYPE_REGULAR, 0);
    h.reserved[0] = h.reserved[1] = 0;
    h.availableSizeInBytes = size;
}

// Bytes an array reply needs to hold every element the firmware has.
inline U32 qk8ArrayNeededBytes(const QK8_ARRAY_HEADER& h)
{
    return static_cast<U32>(h.availableNumberOfElements) * h.sizeOfEachElementInBytes + sizeof(QK8_ARRAY_HEADER);
}

struct QK8_BITMAP {
    U16 numberOfValidBits;
    U8 pad[2];
    U32 w[1];
};
static_assert(sizeof(QK8_BITMAP) == 8);
static_assert(offsetof(QK8_BITMAP, w) == 4);

// Bytes of a bitmap with n valid bits: the words that hold them plus the count word.
// The quotient is taken in single precision, as the firmware interface sizes it.
inline U32 qk8BitmapBytes(U32 validBits)
{
    U32 words = static_cast<U32>(std::ceil(static_cast<float>(validBits) / 32.0f));
    return (words + 1) * 4;
}
inline bool qk8BitmapTest(const QK8_BITMAP* b, U32 k)
{
    const U8* bytes = reinterpret_cast<const U8*>(b) + 4;
    return (bytes[k / 8] >> (k % 8)) & 1;
}
inline void qk8BitmapSet(QK8_BITMAP* b, U32 k)
{
    U8* bytes = reinterpret_cast<U8*>(b) + 4;
    bytes[k / 8] = static_cast<U8>(bytes[k / 8] | (1u << (k % 8)));
}

struct QK8_BITMAP_BUFFER {
    QK8_API_HEADER header;
    QK8_BITMAP bitmap;
};
static_assert(sizeof(QK8_BITMAP_BUFFER) == 16);

union QK8_REF {
    struct {
        U16 reserved;
        U16 seqNum;
    } qkCtrlRef;
    struct {
        U16 persistentId;
        U16 seqNum;
    } qkDevRef;
    struct {
        U16 index;
        U16 seqNum;
    } qkArrRef;
    struct {
        U16 index;
        U16 reserved;
    } qkCreateIndex;
    struct {
        U8 ctrlFuncId;
        U8 pad;
        U16 seqNum;
    } qkCtrlFuncRef;
    U32 ref;
};
static_assert(sizeof(QK8_REF) == 4);
static_assert(offsetof(QK8_REF, qkCtrlRef.seqNum) == 2);
static_assert(offsetof(QK8_REF, qkCtrlFuncRef.seqNum) == 2);

struct QK8_REF_ARRAY {
    QK8_ARRAY_HEADER arrayHeader;
    QK8_REF refArray[1];
};
static_assert(sizeof(QK8_REF_ARRAY) == 12);

struct QK8_GENERIC_DATA {
    QK8_API_HEADER header;
    U8 data[4];
};
static_assert(sizeof(QK8_GENERIC_DATA) == 12);
static_assert(offsetof(QK8_GENERIC_DATA, data) == 8);

struct QK8_GENERIC_DATA_ARRAY {
    QK8_ARRAY_HEADER arrayHeader;
    QK8_GENERIC_DATA genericData[1];
};
static_assert(sizeof(QK8_GENERIC_DATA_ARRAY) == 20);

struct QK8_GENERIC_NUMBER_ARRAY {
    QK8_ARRAY_HEADER arrayHeader;
    U32 number[1];
};
static_assert(sizeof(QK8_GENERIC_NUMBER_ARRAY) == 12);

struct QK8_GENERIC_BIGNUMBER_ARRAY {
    QK8_ARRAY_HEADER arrayHeader;
    U64 number[1];
};
static_assert(sizeof(QK8_GENERIC_BIGNUMBER_ARRAY) == 16);

// What a progress record's status (info bits 0-1) says is usable: the share done, or
// the share done and the time elapsed. The firmware's other values are passed through.
enum QK8_PROGRESS_STATUS : U8 {
    QK8_PROGRESS_STATUS_PERCENT = 1,
    QK8_PROGRESS_STATUS_PERCENT_AND_TIME = 3,
};

// info: bits 0-1 status, bit 2 suspended.
union QK8_PROGRESS {
    struct {
        U16 info;
        U16 progress;
        U32 elapsedSecs;
    } qkProgress;
};
static_assert(sizeof(QK8_PROGRESS) == 8);
static_assert(offsetof(QK8_PROGRESS, qkProgress.progress) == 2);
static_assert(offsetof(QK8_PROGRESS, qkProgress.elapsedSecs) == 4);

enum QK8_PROT_INFO_TYPE : U8 {
    QK8_PROT_INFO_TYPE_NONE = 0,
    QK8_PROT_INFO_TYPE_1 = 1,
    QK8_PROT_INFO_TYPE_2 = 2,
    QK8_PROT_INFO_TYPE_3 = 3,
    QK8_PROT_INFO_TYPE_RES_4 = 4,
    QK8_PROT_INFO_TYPE_RES_5 = 5,
    QK8_PROT_INFO_TYPE_RES_6 = 6,
    QK8_PROT_INFO_TYPE_RES_7 = 7,
    QK8_PROT_INFO_TYPE_CONTROLLER = 8,
};

// DCMD status values that the facade itself acts on (the rest are translated by
// the response handlers).
enum QK8_DCMD_STAT_EXT : U16 {
    QK8_DCMD_STAT_EXT_HOST_REBOOT_REQUIRED = 2,
    QK8_DCMD_STAT_EXT_CTRL_RESET_REQUIRED = 3,
    QK8_DCMD_STAT_EXT_LOCKED_FOREIGN_CONFIG = 4,
};
constexpr U16 QK8_DCMD_STAT_INVALID_SEQUENCE_NUMBER = 0x09;
constexpr U16 QK8_DCMD_STAT_CMD_UNSUPPORTED_FOR_CTRL = 0x0D;

#pragma pack(pop)

// ---------------------------------------------------------------------------
// Named fields: offset within the record, first bit, width in bits (at most 32,
// read little-endian from the offset on).

struct QK8_FIELD {
    const char* name;
    U16 offset;
    U8 bit;
    U8 width;
};

inline U32 qk8GetField(const void* record, const QK8_FIELD& f)
{
    U8 raw[5] = {};
    memcpy(raw, static_cast<const U8*>(record) + f.offset, (f.bit + f.width + 7) / 8);
    U64 v = wireLe(raw, 5) >> f.bit;
    return static_cast<U32>(f.width >= 32 ? v : v & ((U64(1) << f.width) - 1));
}

inline void qk8SetField(void* record, const QK8_FIELD& f, U32 value)
{
    U8* p = static_cast<U8*>(record) + f.offset;
    size_t n = (f.bit + f.width + 7) / 8;
    U8 raw[5] = {};
    memcpy(raw, p, n);
    U64 v = wireLe(raw, 5);
    U64 mask = (f.width >= 32 ? U64(0xFFFFFFFF) : ((U64(1) << f.width) - 1)) << f.bit;
    v = (v & ~mask) | ((static_cast<U64>(value) << f.bit) & mask);
    for (size_t i = 0; i < n; ++i)
        raw[i] = static_cast<U8>(v >> (8 * i));
    memcpy(p, raw, n);
}

struct QK8_FIELD_TABLE {
    const QK8_FIELD* fields;
    size_t count;
    U32 recordSize;
};

namespace qk8detail {

// Names are compared without measuring every name of the table first; a name from
// outside may hold any byte, a NUL too.
inline bool sameFieldName(const char* f, std::string_view name)
{
    return !name.empty() && f[0] == name[0] && std::strncmp(f, name.data(), name.size()) == 0 &&
           strnlen(f, name.size() + 1) == name.size();
}

// Names are hashed for every field of every request: by their length and their first
// and last eight bytes (which tell the names of one table apart nearly always; the
// index compares the names of what it finds).
inline U32 fieldNameHash(std::string_view name)
{
    U64 head = 0, tail = 0;
    size_t n = name.size();
    if (n >= 8) {
        std::memcpy(&head, name.data(), sizeof head);
        std::memcpy(&tail, name.data() + n - 8, sizeof tail);
    } else {
        for (size_t k = 0; k < n; ++k)
            head |= static_cast<U64>(static_cast<U8>(name[k])) << (8 * k);
    }
    U64 h = (head * 0x9E3779B97F4A7C15ull) ^ (tail * 0xff51afd7ed558ccdull) ^ (n * 0xc4ceb9fe1a85ec53ull);
    h ^= h >> 31;
    h *= 0xff51afd7ed558ccdull;
    return static_cast<U32>(h ^ (h >> 32));
}

// A hash index over the names of one table: per slot the field's position + 1 (0:
// empty), its name's length and hash, so that a name is compared only with its match.
struct FieldSlot {
    U16 position;
    U16 length;
    U32 hash;
};

struct FieldIndex {
    const QK8_FIELD* fields;
    size_t count;
    size_t mask;
    std::unique_ptr<FieldSlot[]> slots;
    const FieldIndex* next;
};

inline std::atomic<const FieldIndex*>& fieldIndexes()
{
    static std::atomic<const FieldIndex*> head{nullptr};
    return head;
}

}  // namespace qk8detail

extern "C" char __executable_start[];
extern "C" char _end[];

// The field of that name, or null; the first of the table when a name repeats.
inline const QK8_FIELD* qk8FindField(const QK8_FIELD_TABLE& t, std::string_view name)
{
    using namespace qk8detail;
    // Records are encoded and read field by field, by name, on every request: large
    // tables get a hash index, made on first use and kept for the run. Only tables of
    // the program image are indexed, as only those can never change under it.
    constexpr size_t kIndexedFrom = 16;
    const char* at = reinterpret_cast<const char*>(t.fields);
    if (t.count >= kIndexedFrom && t.count < 0x8000 && at >= __executable_start && at < _end) {
        // Requests read one table many times in a row: the thread's last one is tried first.
        static thread_local const FieldIndex* last = nullptr;
        const FieldIndex* index = last;
        if (!index || index->fields != t.fields || index->count != t.count) {
            index = fieldIndexes().load(std::memory_order_acquire);
            while (index && !(index->fields == t.fields && index->count == t.count))
                index = index->next;
        }
        if (!index) {
            auto* made = new FieldIndex{t.fields, t.count, 0, nullptr, nullptr};
            size_t size = 1;
            while (size < 2 * t.count)
                size *= 2;
            made->mask = size - 1;
            made->slots = std::make_unique<FieldSlot[]>(size);
            for (size_t i = 0; i < t.count; ++i) {
                std::string_view n = t.fields[i].name;
                U32 h = fieldNameHash(n);
                size_t s = h & made->mask;
                bool repeated = false;
                for (; made->slots[s].position && !repeated; s = (s + 1) & made->mask) {
                    const FieldSlot& o = made->slots[s];
                    repeated = o.hash == h && o.length == n.size() &&
                               std::memcmp(t.fields[o.position - 1].name, n.data(), n.size()) == 0;
                }
                if (!repeated)
                    made->slots[s] = FieldSlot{static_cast<U16>(i + 1), static_cast<U16>(n.size()), h};
            }
            const FieldIndex* head = fieldIndexes().load(std::memory_order_relaxed);
            do
                made->next = head;
            while (!fieldIndexes().compare_exchange_weak(head, made, std::memory_order_release,
                                                         std::memory_order_relaxed));
            index = made;
        }
        last = index;
        U32 h = fieldNameHash(name);
        for (size_t s = h & index->mask; index->slots[s].position; s = (s + 1) & index->mask) {
            const FieldSlot& slot = index->slots[s];
            if (slot.hash == h && slot.length == name.size() &&
                std::memcmp(t.fields[slot.position - 1].name, name.data(), name.size()) == 0)
                return &t.fields[slot.position - 1];
        }
        return nullptr;
    }
    for (size_t i = 0; i < t.count; ++i)
        if (sameFieldName(t.fields[i].name, name))
            return &t.fields[i];
    return nullptr;
}
