#pragma once
// Counted key texts of the drive-security requests. Their texts are secrets: nothing
// that carries them writes them to a log.
#include <cstddef>

#include "wire/qk8/Common.h"

#pragma pack(push, 1)

// A security key, pass phrase or key identifier; the rest of keyString is zero.
struct QK8_SECURITY_STR {
    U16 length;         // 0
    U8 keyString[510];  // 2
};
static_assert(sizeof(QK8_SECURITY_STR) == 512);
static_assert(offsetof(QK8_SECURITY_STR, keyString) == 2);

#pragma pack(pop)
