#pragma once
// Controller functions of a multi-function controller: the function list with the
// controller's reduced identity, maps of drives and logical drives to functions,
// function profiles and the auto-assign policy. One function and its properties are
// in wire/ControllerFunctionRecords.h.
#include <cstddef>

#include "wire/ControllerFunctionRecords.h"
#include "wire/qk8/Common.h"
#include "wire/qk8/Drive.h"

#pragma pack(push, 1)

enum QK8_CTRL_FUNC_AUTO_ASSIGN_POLICY : U8 {
    QK8_AUTO_ASSIGN_POLICY_UNASSIGNED = 0,
    QK8_AUTO_ASSIGN_POLICY_SUPERVISOR = 1,
    QK8_AUTO_ASSIGN_POLICY_WRR = 2,
};

struct QK8_CTRL_FUNC_INFO_ARRAY {
    QK8_ARRAY_HEADER arrayHeader;
    QK8_CTRL_FUNC_INFO _ctrlFuncInfoArray[1];
};
static_assert(sizeof(QK8_CTRL_FUNC_INFO_ARRAY) == 104);

struct QK8_CTRL_LIMITED_INFO {
    QK8_API_HEADER header;  // 0
    QK8_REF ref;            // 8: qkCtrlRef
    U8 oem;                 // 12
    U8 subOem;              // 13
    U8 reserved[2];         // 14
};
static_assert(sizeof(QK8_CTRL_LIMITED_INFO) == 16);
static_assert(offsetof(QK8_CTRL_LIMITED_INFO, oem) == 12);
static_assert(offsetof(QK8_CTRL_LIMITED_INFO, subOem) == 13);

// exposure: bit 0 host, bit 1 managementOnly.
struct QK8_CTRL_FUNC_LD_MAP {
    QK8_REF ctrlFuncRef;  // 0
    U8 exposure;          // 4
    U8 pad[3];            // 5
    QK8_REF ldRef;        // 8
    U8 reserved[4];       // 12
};
static_assert(sizeof(QK8_CTRL_FUNC_LD_MAP) == 16);
static_assert(offsetof(QK8_CTRL_FUNC_LD_MAP, exposure) == 4);
static_assert(offsetof(QK8_CTRL_FUNC_LD_MAP, ldRef) == 8);

struct QK8_CTRL_FUNC_LD_MAP_ARRAY {
    QK8_ARRAY_HEADER arrayHeader;
    QK8_CTRL_FUNC_LD_MAP _ctrlFuncLdMapArray[1];
};
static_assert(sizeof(QK8_CTRL_FUNC_LD_MAP_ARRAY) == 24);

// exposure: bit 0 host, bit 1 managementOnly, bit 2 auAssociation.
struct QK8_CTRL_FUNC_PD_AU_MAP {
    QK8_REF ctrlFuncRef;  // 0
    U8 exposure;          // 4
    U8 pad[3];            // 5
    QK8_REF pdRef;        // 8
    U32 ns;               // 12
    U64 lun;              // 16
};
static_assert(sizeof(QK8_CTRL_FUNC_PD_AU_MAP) == 24);
static_assert(offsetof(QK8_CTRL_FUNC_PD_AU_MAP, exposure) == 4);
static_assert(offsetof(QK8_CTRL_FUNC_PD_AU_MAP, pdRef) == 8);
static_assert(offsetof(QK8_CTRL_FUNC_PD_AU_MAP, ns) == 12);
static_assert(offsetof(QK8_CTRL_FUNC_PD_AU_MAP, lun) == 16);

struct QK8_CTRL_FUNC_PD_AU_MAP_ARRAY {
    QK8_ARRAY_HEADER arrayHeader;
    QK8_CTRL_FUNC_PD_AU_MAP _ctrlFuncPdAuMapArray[1];
};
static_assert(sizeof(QK8_CTRL_FUNC_PD_AU_MAP_ARRAY) == 32);

// One function kind of a profile.
struct QK8_CTRL_FUNC_PROFILE_PARAMS {
    U8 ctrlFuncType;           // 0
    U8 minCtrlFunc;            // 1
    U8 maxCtrlFunc;            // 2
    U8 pad;                    // 3
    U16 queue;                 // 4
    U16 vector;                // 6
    U8 startCtrlFuncId;        // 8
    U8 maxSingleJBODCtrlFunc;  // 9
    U8 reserved[14];           // 10
};
static_assert(sizeof(QK8_CTRL_FUNC_PROFILE_PARAMS) == 24);
static_assert(offsetof(QK8_CTRL_FUNC_PROFILE_PARAMS, queue) == 4);
static_assert(offsetof(QK8_CTRL_FUNC_PROFILE_PARAMS, vector) == 6);
static_assert(offsetof(QK8_CTRL_FUNC_PROFILE_PARAMS, startCtrlFuncId) == 8);
static_assert(offsetof(QK8_CTRL_FUNC_PROFILE_PARAMS, maxSingleJBODCtrlFunc) == 9);

// flags: bit 0 isSelectable, 1 isSelectableWithForce, 2 currentProfile, 3
// requestedProfile, 4 defaultProfile.
struct QK8_CTRL_FUNC_PROFILE_INFO {
    QK8_API_HEADER header;                   // 0
    U32 flags;                               // 8
    U8 profile;                              // 12
    U8 dmhi;                                 // 13
    QK8_CTRL_FUNC_PROFILE_PARAMS params[2];  // 14
    U8 reserved[2];                          // 62
};
static_assert(sizeof(QK8_CTRL_FUNC_PROFILE_INFO) == 64);
static_assert(offsetof(QK8_CTRL_FUNC_PROFILE_INFO, flags) == 8);
static_assert(offsetof(QK8_CTRL_FUNC_PROFILE_INFO, profile) == 12);
static_assert(offsetof(QK8_CTRL_FUNC_PROFILE_INFO, dmhi) == 13);
static_assert(offsetof(QK8_CTRL_FUNC_PROFILE_INFO, params) == 14);
static_assert(offsetof(QK8_CTRL_FUNC_PROFILE_INFO, params[1]) == 38);
static_assert(offsetof(QK8_CTRL_FUNC_PROFILE_INFO, reserved) == 62);

struct QK8_CTRL_FUNC_PROFILE_INFO_ARRAY {
    QK8_ARRAY_HEADER arrayHeader;
    QK8_CTRL_FUNC_PROFILE_INFO _ctrlprofileInfoArray[1];
};
static_assert(sizeof(QK8_CTRL_FUNC_PROFILE_INFO_ARRAY) == 72);

// policy: a QK8_CTRL_FUNC_AUTO_ASSIGN_POLICY in the value and default copies, the set
// of policies that may be chosen in the modifiable copy.
struct QK8_CTRL_FUNC_AUTO_ASSIGN_POLICY_PROPERTIES {
    QK8_API_HEADER header;  // 0
    QK8_REF ref;            // 8
    U8 policy;              // 12
    U8 reserved[3];         // 13
};
static_assert(sizeof(QK8_CTRL_FUNC_AUTO_ASSIGN_POLICY_PROPERTIES) == 16);
static_assert(offsetof(QK8_CTRL_FUNC_AUTO_ASSIGN_POLICY_PROPERTIES, policy) == 12);

struct QK8_CTRL_FUNC_AUTO_ASSIGN_POLICY_PROPERTIES_ARRAY {
    QK8_ARRAY_HEADER arrayHeader;
    QK8_CTRL_FUNC_AUTO_ASSIGN_POLICY_PROPERTIES _ctrlFuncAutoAssignPolicyArray[1];
};
static_assert(sizeof(QK8_CTRL_FUNC_AUTO_ASSIGN_POLICY_PROPERTIES_ARRAY) == 24);

#pragma pack(pop)
