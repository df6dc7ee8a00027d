#pragma once
// Erase methods of a drive or a logical drive: what the information requests list and
// what a start request chooses.
#include <cstddef>

#include "wire/qk8/Common.h"

#pragma pack(push, 1)

enum QK8_SECURE_ERASE_TYPE : U8 {
    QK8_ERASE_SIMPLE = 0,
    QK8_ERASE_NORMAL = 1,
    QK8_ERASE_THOROUGH = 2,
    QK8_ERASE_CRYPTOGRAPHIC_ERASE = 0x20,
    QK8_ERASE_SANITIZE_OVERWRITE = 0x21,
    QK8_ERASE_SANITIZE_BLOCK_ERASE = 0x22,
    QK8_ERASE_SANITIZE_FREEZE_LOCK = 0x23,
    QK8_ERASE_SANITIZE_ANTIFREEZE_LOCK = 0x24,
};

// first / second: whether the method takes a pattern byte (information) or the pattern
// (start); ldErase: delete the logical drive after the erase; sanitizeErase: bits 0-4
// overwrite count, bit 5 invert between passes.
struct QK8_SECURE_ERASE_INFO {
    QK8_API_HEADER header;  // 0
    QK8_REF ref;            // 8
    U8 eraseType;           // 12: QK8_SECURE_ERASE_TYPE
    U8 first;               // 13: supportPatternA / patternA
    U8 second;              // 14: supportPatternB / patternB
    U8 uninterruptedErase;  // 15
    U8 ldErase;             // 16: autoDeleteLD / deleteLDAfterErase
    U8 pad0;                // 17
    U16 sanitizeErase;      // 18
    U8 pad[4];              // 20
};
static_assert(sizeof(QK8_SECURE_ERASE_INFO) == 24);
static_assert(offsetof(QK8_SECURE_ERASE_INFO, ref) == 8);
static_assert(offsetof(QK8_SECURE_ERASE_INFO, eraseType) == 12);
static_assert(offsetof(QK8_SECURE_ERASE_INFO, first) == 13);
static_assert(offsetof(QK8_SECURE_ERASE_INFO, second) == 14);
static_assert(offsetof(QK8_SECURE_ERASE_INFO, uninterruptedErase) == 15);
static_assert(offsetof(QK8_SECURE_ERASE_INFO, ldErase) == 16);
static_assert(offsetof(QK8_SECURE_ERASE_INFO, sanitizeErase) == 18);

struct QK8_SECURE_ERASE_INFO_ARRAY {
    QK8_ARRAY_HEADER arrayHeader;
    QK8_SECURE_ERASE_INFO _secureEraseInfoArray[1];
};
static_assert(sizeof(QK8_SECURE_ERASE_INFO_ARRAY) == 32);

#pragma pack(pop)
