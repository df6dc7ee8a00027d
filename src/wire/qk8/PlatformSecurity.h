#pragma once
// Platform security of the controller: its SPDM identity and certificate slots, the
// key-encryption-key HMAC key, the security version number, the drives' SID credential
// and the hardware debug ports.
#include <cstddef>

#include "wire/qk8/Common.h"

#pragma pack(push, 1)

enum QK8_PSEC_SLOT_MANAGEMENT_ACTION : U8 {
    QK8_PSEC_SLOT_MANAGEMENT_ACTION_FREE_SLOT = 1,
};

enum QK8_DCMD_CTRL_SID_CREDENTIAL : U8 {
    QK8_DCMD_CTRL_SID_CREDENTIAL_MSID = 1,
    QK8_DCMD_CTRL_SID_CREDENTIAL_FW = 2,
};

// capabilities: bit 0 exportCSR, 1 importCertificate, 2 readCertificate, 3
// slotManagement; flags: bits 0-1 certificateProvisioned.
struct QK8_CTRL_PSEC_INFO {
    QK8_API_HEADER header;          // 0
    QK8_REF ref;                    // 8
    U16 capabilities;               // 12
    U8 slotGroupCount;              // 14
    U8 slotCount;                   // 15
    U32 maxCertChainLengthInBytes;  // 16
    U8 authenticationAPI;           // 20
    U8 isAuthSessionsRequired;      // 21
    U8 flags;                       // 22
    U8 reserved;                    // 23
};
static_assert(sizeof(QK8_CTRL_PSEC_INFO) == 24);
static_assert(offsetof(QK8_CTRL_PSEC_INFO, capabilities) == 12);
static_assert(offsetof(QK8_CTRL_PSEC_INFO, slotGroupCount) == 14);
static_assert(offsetof(QK8_CTRL_PSEC_INFO, slotCount) == 15);
static_assert(offsetof(QK8_CTRL_PSEC_INFO, maxCertChainLengthInBytes) == 16);
static_assert(offsetof(QK8_CTRL_PSEC_INFO, authenticationAPI) == 20);
static_assert(offsetof(QK8_CTRL_PSEC_INFO, isAuthSessionsRequired) == 21);
static_assert(offsetof(QK8_CTRL_PSEC_INFO, flags) == 22);

// status: bit 0 isInUse, bit 1 isWriteOnce.
struct QK8_CTRL_PSEC_SLOT_STATUS {
    U32 status;          // 0
    U8 slotGroupNumber;  // 4
    U8 slotNumber;       // 5
    U8 reserved[2];      // 6
};
static_assert(sizeof(QK8_CTRL_PSEC_SLOT_STATUS) == 8);
static_assert(offsetof(QK8_CTRL_PSEC_SLOT_STATUS, slotGroupNumber) == 4);
static_assert(offsetof(QK8_CTRL_PSEC_SLOT_STATUS, slotNumber) == 5);

// version: bits 0-3 major, 4-7 minor, 8-11 update, 12-15 alpha.
struct QK8_CTRL_PSEC_VERSION {
    U16 version;     // 0
    U8 reserved[6];  // 2
};
static_assert(sizeof(QK8_CTRL_PSEC_VERSION) == 8);

struct QK8_CTRL_PSEC_CERTIFICATE_ALGO {
    U8 slotGroupNumber;  // 0
    U8 pad[3];           // 1
    U32 baseAsymAlgo;    // 4
    U32 baseHashAlgo;    // 8
    U32 pqcAsymAlgo;     // 12
};
static_assert(sizeof(QK8_CTRL_PSEC_CERTIFICATE_ALGO) == 16);
static_assert(offsetof(QK8_CTRL_PSEC_CERTIFICATE_ALGO, baseAsymAlgo) == 4);
static_assert(offsetof(QK8_CTRL_PSEC_CERTIFICATE_ALGO, baseHashAlgo) == 8);
static_assert(offsetof(QK8_CTRL_PSEC_CERTIFICATE_ALGO, pqcAsymAlgo) == 12);

struct QK8_CTRL_PSEC_MEASUREMENT_HASH_ALGO {
    U8 measSpecification;     // 0
    U8 pad[3];                // 1
    U32 measurementHashAlgo;  // 4
};
static_assert(sizeof(QK8_CTRL_PSEC_MEASUREMENT_HASH_ALGO) == 8);
static_assert(offsetof(QK8_CTRL_PSEC_MEASUREMENT_HASH_ALGO, measurementHashAlgo) == 4);

struct QK8_CTRL_PSEC_SLOT_STATUS_ARRAY {
    QK8_ARRAY_HEADER arrayHeader;
    QK8_CTRL_PSEC_SLOT_STATUS _slotStatus[1];
};
static_assert(sizeof(QK8_CTRL_PSEC_SLOT_STATUS_ARRAY) == 16);

struct QK8_CTRL_PSEC_VERSION_ARRAY {
    QK8_ARRAY_HEADER arrayHeader;
    QK8_CTRL_PSEC_VERSION _version[1];
};
static_assert(sizeof(QK8_CTRL_PSEC_VERSION_ARRAY) == 16);

struct QK8_CTRL_PSEC_CERTIFICATE_ALGO_ARRAY {
    QK8_ARRAY_HEADER arrayHeader;
    QK8_CTRL_PSEC_CERTIFICATE_ALGO _certificateAlgo[1];
};
static_assert(sizeof(QK8_CTRL_PSEC_CERTIFICATE_ALGO_ARRAY) == 24);

struct QK8_CTRL_PSEC_MEASUREMENT_HASH_ALGO_ARRAY {
    QK8_ARRAY_HEADER arrayHeader;
    QK8_CTRL_PSEC_MEASUREMENT_HASH_ALGO _measurementAlgo[1];
};
static_assert(sizeof(QK8_CTRL_PSEC_MEASUREMENT_HASH_ALGO_ARRAY) == 16);

// capabilities: bit 0 rekey.
struct QK8_KEK_HMAC_KEY_INFO {
    QK8_API_HEADER header;  // 0
    QK8_REF ref;            // 8
    U16 capabilities;       // 12
    U8 slotCount;           // 14
    U8 usedSlotCount;       // 15
};
static_assert(sizeof(QK8_KEK_HMAC_KEY_INFO) == 16);
static_assert(offsetof(QK8_KEK_HMAC_KEY_INFO, capabilities) == 12);
static_assert(offsetof(QK8_KEK_HMAC_KEY_INFO, slotCount) == 14);
static_assert(offsetof(QK8_KEK_HMAC_KEY_INFO, usedSlotCount) == 15);

// capabilities: bit 0 supportSVNDeferredCommit.
struct QK8_CTRL_SVN_INFO {
    QK8_API_HEADER header;          // 0
    QK8_REF ref;                    // 8
    U16 capabilities;               // 12
    U16 currentSVN;                 // 14
    U16 pendingSVN;                 // 16
    U16 maxSVNCommitTimeInMinutes;  // 18
    U16 pendingSVNTimeInMinutes;    // 20
    U8 reserved[2];                 // 22
};
static_assert(sizeof(QK8_CTRL_SVN_INFO) == 24);
static_assert(offsetof(QK8_CTRL_SVN_INFO, currentSVN) == 14);
static_assert(offsetof(QK8_CTRL_SVN_INFO, pendingSVN) == 16);
static_assert(offsetof(QK8_CTRL_SVN_INFO, maxSVNCommitTimeInMinutes) == 18);
static_assert(offsetof(QK8_CTRL_SVN_INFO, pendingSVNTimeInMinutes) == 20);

struct QK8_CTRL_SID_CREDENTIAL_INFO {
    QK8_API_HEADER header;      // 0
    QK8_REF ref;                // 8
    U8 currentSIDCredential;    // 12: QK8_DCMD_CTRL_SID_CREDENTIAL
    U8 requestedSIDCredential;  // 13
    U8 supportedSIDCredential;  // 14
    U8 defaultSIDCredential;    // 15
};
static_assert(sizeof(QK8_CTRL_SID_CREDENTIAL_INFO) == 16);
static_assert(offsetof(QK8_CTRL_SID_CREDENTIAL_INFO, currentSIDCredential) == 12);
static_assert(offsetof(QK8_CTRL_SID_CREDENTIAL_INFO, requestedSIDCredential) == 13);
static_assert(offsetof(QK8_CTRL_SID_CREDENTIAL_INFO, supportedSIDCredential) == 14);
static_assert(offsetof(QK8_CTRL_SID_CREDENTIAL_INFO, defaultSIDCredential) == 15);

// debugState: bit 0 dbgEnabledSinceLastReset, bit 1 dbgEnabledDeviceLifeTime.
struct QK8_DEBUG_STATE_INFO {
    QK8_API_HEADER header;  // 0
    QK8_REF ref;            // 8
    U16 debugState;         // 12
    U16 dbgMethod;          // 14
};
static_assert(sizeof(QK8_DEBUG_STATE_INFO) == 16);
static_assert(offsetof(QK8_DEBUG_STATE_INFO, debugState) == 12);
static_assert(offsetof(QK8_DEBUG_STATE_INFO, dbgMethod) == 14);

// hwDebugPort: the port flags of kQk8HwDebugPortFields as one word.
struct QK8_HW_DEBUG_PORT_INFO {
    QK8_API_HEADER header;  // 0
    QK8_REF ref;            // 8
    U32 hwDebugPort;        // 12
};
static_assert(sizeof(QK8_HW_DEBUG_PORT_INFO) == 16);
static_assert(offsetof(QK8_HW_DEBUG_PORT_INFO, hwDebugPort) == 12);

#pragma pack(pop)

inline constexpr QK8_FIELD kQk8HwDebugPortFields[] = {
    {"mdioEnabled", 12, 0, 1},         {"srkJtagEnabled", 12, 1, 1},     {"mfgJtagEnabled", 12, 2, 1},
    {"sdbEnabled", 12, 3, 1},          {"i2cSlvEnabled", 12, 4, 1},      {"pcieDiagEnabled", 12, 5, 1},
    {"mdioDataPathEnabled", 12, 6, 1}, {"csJtagEnabled", 12, 7, 1},      {"csDevEnabled", 13, 0, 1},
    {"nonSecDbgEnabled", 13, 1, 1},    {"nonSecNiDbgEnabled", 13, 2, 1}, {"secDbgEnabled", 13, 3, 1},
    {"secNiDbgEnabled", 13, 4, 1},     {"tmuxEnabled", 13, 5, 1},        {"tbufRdEnabled", 13, 6, 1},
};
inline constexpr QK8_FIELD_TABLE kQk8HwDebugPortFieldTable = {
    kQk8HwDebugPortFields, sizeof(kQk8HwDebugPortFields) / sizeof(kQk8HwDebugPortFields[0]),
    sizeof(QK8_HW_DEBUG_PORT_INFO)};
