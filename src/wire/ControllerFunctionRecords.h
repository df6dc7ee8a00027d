#pragma once
// The controller-function records that the function rows read: one PCI function and the
// changeable properties of one function, as the firmware lays them out (little-endian,
// packed). They are defined here, below the request layer, because the rows of this
// library take them as arguments; the request layer fills them and uses this one
// definition. The leading 8 bytes are the record's API header, which the rows never read.
#include <cstddef>

#include "base/Types.h"

#pragma pack(push, 1)

// The function view of a firmware object reference.
union QK8_CTRL_FUNC_REF_VIEW {
    U32 value;
    struct {
        U8 ctrlFuncId;
        U8 pad;
        U16 seqNum;
    } qkCtrlFuncRef;
};
static_assert(sizeof(QK8_CTRL_FUNC_REF_VIEW) == 4);

enum QK8_CTRL_FUNC_TYPE : U8 {
    QK8_MF_TYPE_NONE = 0,
    QK8_MF_TYPE_MPI = 1,
    QK8_MF_TYPE_NVME = 2,
};

struct QK8_CTRL_FUNC_INFO {
    U8 header[8];
    QK8_CTRL_FUNC_REF_VIEW ref;
    U16 pciSegment;
    // bus bits 0-7, device bits 8-12, function bits 13-15.
    U16 bdf;
    struct {
        U8 baseClassCode;
        U8 subClassCode;
        U8 programmingInterface;
    } classCode;
    U8 ctrlFuncType;
    U16 maxAssociatedLDs;
    U16 maxAssociatedJBODs;
    struct {
        U32 isCurrentCtrlFunc : 1;
        U32 isSupervisor : 1;
        U32 isEnabled : 1;
        U32 isIOCapable : 1;
        U32 supportAUAssignment : 1;
        U32 reserved : 27;
    } status;
    U16 maxQueues;
    U16 maxMsixVectors;
    // Not necessarily NUL-terminated.
    char name[32];
    U8 serialNumber[32];
};
static_assert(sizeof(QK8_CTRL_FUNC_INFO) == 96);
static_assert(offsetof(QK8_CTRL_FUNC_INFO, ref) == 8);
static_assert(offsetof(QK8_CTRL_FUNC_INFO, pciSegment) == 12);
static_assert(offsetof(QK8_CTRL_FUNC_INFO, bdf) == 14);
static_assert(offsetof(QK8_CTRL_FUNC_INFO, classCode) == 16);
static_assert(offsetof(QK8_CTRL_FUNC_INFO, ctrlFuncType) == 19);
static_assert(offsetof(QK8_CTRL_FUNC_INFO, maxAssociatedLDs) == 20);
static_assert(offsetof(QK8_CTRL_FUNC_INFO, maxAssociatedJBODs) == 22);
static_assert(offsetof(QK8_CTRL_FUNC_INFO, status) == 24);
static_assert(offsetof(QK8_CTRL_FUNC_INFO, maxQueues) == 28);
static_assert(offsetof(QK8_CTRL_FUNC_INFO, maxMsixVectors) == 30);
static_assert(offsetof(QK8_CTRL_FUNC_INFO, name) == 32);
static_assert(offsetof(QK8_CTRL_FUNC_INFO, serialNumber) == 64);

struct QK8_CTRL_FUNC_PROPERTIES {
    U8 header[8];
    QK8_CTRL_FUNC_REF_VIEW ref;
    U8 ctrlFuncType;
    U8 pad[3];
    struct {
        U32 isEnabled : 1;
        U32 isIOCapable : 1;
        U32 reserved : 30;
    } status;
    char name[32];
    // 0xFFFF: no reporting device.
    U16 firstDevicePersistentId;
    U8 reserved[2];
};
static_assert(sizeof(QK8_CTRL_FUNC_PROPERTIES) == 56);
static_assert(offsetof(QK8_CTRL_FUNC_PROPERTIES, ref) == 8);
static_assert(offsetof(QK8_CTRL_FUNC_PROPERTIES, ctrlFuncType) == 12);
static_assert(offsetof(QK8_CTRL_FUNC_PROPERTIES, status) == 16);
static_assert(offsetof(QK8_CTRL_FUNC_PROPERTIES, name) == 20);
static_assert(offsetof(QK8_CTRL_FUNC_PROPERTIES, firstDevicePersistentId) == 52);

#pragma pack(pop)
