#pragma once
// Lock keys of self-encrypting drives: counted key texts, the controller's lock key
// and the key that unlocks foreign drives. Their texts are secrets: nothing that
// carries them writes them to a log.
#include <cstddef>

#include "wire/qk8/Common.h"

#pragma pack(push, 1)

enum QK8_CTRL_LOCK_KEY_BINDING : U8 {
    QK8_CTRL_LOCK_KEY_BINDING_NONE = 0,
    QK8_CTRL_LOCK_KEY_BINDING_CTRL = 1,  // a security key alone, kept by the controller
    QK8_CTRL_LOCK_KEY_BINDING_USER = 2,  // with a pass phrase
    QK8_CTRL_LOCK_KEY_BINDING_EKMS = 3,  // from an external key management server
};

// A security key, pass phrase or key identifier; the rest of keyString is zero.
struct QK8_SECURITY_STR {
    U16 length;         // 0
    U8 keyString[510];  // 2
};
static_assert(sizeof(QK8_SECURITY_STR) == 512);
static_assert(offsetof(QK8_SECURITY_STR, keyString) == 2);

struct QK8_LOCK_KEY {
    U8 lockKeyBinding;     // 0: QK8_CTRL_LOCK_KEY_BINDING
    U8 isPortable;         // 1
    U8 pad[6];             // 2
    QK8_SECURITY_STR key;  // 8
};
static_assert(sizeof(QK8_LOCK_KEY) == 520);
static_assert(offsetof(QK8_LOCK_KEY, isPortable) == 1);
static_assert(offsetof(QK8_LOCK_KEY, key) == 8);

struct QK8_SECRET_KEY {
    U8 pad[8];             // 0
    QK8_SECURITY_STR key;  // 8: the pass phrase
};
static_assert(sizeof(QK8_SECRET_KEY) == 520);
static_assert(offsetof(QK8_SECRET_KEY, key) == 8);

// validValues: bit 0 keyId, bit 1 lockKey, bit 2 secretKey.
enum : U16 {
    QK8_CTRL_LOCK_KEY_VALID_KEY_ID = 1,
    QK8_CTRL_LOCK_KEY_VALID_LOCK_KEY = 2,
    QK8_CTRL_LOCK_KEY_VALID_SECRET_KEY = 4,
};

struct QK8_CTRL_LOCK_KEY {
    QK8_API_HEADER header;     // 0
    QK8_REF ref;               // 8
    U16 validValues;           // 12
    U8 pad[2];                 // 14
    QK8_SECURITY_STR keyId;    // 16
    QK8_LOCK_KEY lockKey;      // 528
    QK8_SECRET_KEY secretKey;  // 1048
};
static_assert(sizeof(QK8_CTRL_LOCK_KEY) == 1568);
static_assert(offsetof(QK8_CTRL_LOCK_KEY, ref) == 8);
static_assert(offsetof(QK8_CTRL_LOCK_KEY, validValues) == 12);
static_assert(offsetof(QK8_CTRL_LOCK_KEY, keyId) == 16);
static_assert(offsetof(QK8_CTRL_LOCK_KEY, lockKey) == 528);
static_assert(offsetof(QK8_CTRL_LOCK_KEY, secretKey) == 1048);

struct QK8_PD_LOCK_KEY {
    QK8_API_HEADER header;   // 0
    QK8_SECURITY_STR keyId;  // 8
    QK8_LOCK_KEY lockKey;    // 520
};
static_assert(sizeof(QK8_PD_LOCK_KEY) == 1040);
static_assert(offsetof(QK8_PD_LOCK_KEY, keyId) == 8);
static_assert(offsetof(QK8_PD_LOCK_KEY, lockKey) == 520);

#pragma pack(pop)
