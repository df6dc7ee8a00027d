#pragma once
// Auto-configuration: what the controller does with drives that arrive unconfigured,
// and the options it supports as a standing setting or applied at once.
#include <cstddef>

#include "wire/qk8/Common.h"

#pragma pack(push, 1)

enum QK8_AUTOCFG_OPTIONS : U32 {
    QK8_AUTOCFG_NONE = 0,
    QK8_AUTOCFG_RAID_UNCONFIGURED_GOOD = 1,
    QK8_AUTOCFG_HOSTPD = 2,
    QK8_AUTOCFG_ADV_HOSTPD = 3,
    QK8_AUTOCFG_SINGLE_PD_R0 = 4,
    QK8_AUTOCFG_SINGLE_PD_R0_WB = 5,
    // Added to an option: self-encrypting drives are secured as they are configured.
    QK8_AUTOCFG_AUTOSECURE_SED_MASK = 0x80000000u,
};

struct QK8_AUTOCFG_PROPERTIES {
    QK8_API_HEADER header;       // 0
    QK8_REF ref;                 // 8
    U32 primaryAutoCfgOption;    // 12
    U32 secondaryAutoCfgOption;  // 16
    U8 pad[4];                   // 20
};
static_assert(sizeof(QK8_AUTOCFG_PROPERTIES) == 24);
static_assert(offsetof(QK8_AUTOCFG_PROPERTIES, ref) == 8);
static_assert(offsetof(QK8_AUTOCFG_PROPERTIES, primaryAutoCfgOption) == 12);
static_assert(offsetof(QK8_AUTOCFG_PROPERTIES, secondaryAutoCfgOption) == 16);

// flags: bit 0 isSecondaryAutoCfgOption.
struct QK8_AUTOCFG_SUPPORT {
    U32 flags;          // 0
    U32 autoCfgOption;  // 4
};
static_assert(sizeof(QK8_AUTOCFG_SUPPORT) == 8);
static_assert(offsetof(QK8_AUTOCFG_SUPPORT, autoCfgOption) == 4);

struct QK8_AUTOCFG_SUPPORT_ARRAY {
    QK8_ARRAY_HEADER arrayHeader;
    QK8_AUTOCFG_SUPPORT _autoCfgSupport[1];
};
static_assert(sizeof(QK8_AUTOCFG_SUPPORT_ARRAY) == 16);

#pragma pack(pop)
