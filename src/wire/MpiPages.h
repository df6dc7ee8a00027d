#pragma once
// MPI 3 configuration pages the controller reports about itself: its PCI identity
// (IOC page 0), the IO unit (page 0) and manufacturing page 5, whose first phy
// entry carries the controller's SAS address (its IOC WWID).
#include <cstddef>

#include "base/Types.h"
#include "wire/MpiWire.h"

#pragma pack(push, 1)

struct MPI3_IOC_PAGE0 {
    AK8_CONFIG_PAGE_HEADER header;
    U8 reserved08[4];
    U16 VendorID;  // 12
    U16 DeviceID;  // 14
    U8 reserved16[8];
    U16 SubsystemVendorID;  // 24
    U16 SubsystemID;        // 26
};
static_assert(sizeof(MPI3_IOC_PAGE0) == 28);
static_assert(offsetof(MPI3_IOC_PAGE0, VendorID) == 12);
static_assert(offsetof(MPI3_IOC_PAGE0, DeviceID) == 14);
static_assert(offsetof(MPI3_IOC_PAGE0, SubsystemVendorID) == 24);
static_assert(offsetof(MPI3_IOC_PAGE0, SubsystemID) == 26);

struct MPI3_IO_UNIT_PAGE0 {
    AK8_CONFIG_PAGE_HEADER header;
    U8 reserved08[16];
};
static_assert(sizeof(MPI3_IO_UNIT_PAGE0) == 24);

struct MPI3_MAN5_PHY_ENTRY {
    U64 IOCWWID;  // the controller's SAS address on this phy
    U8 reserved08[8];
};
static_assert(sizeof(MPI3_MAN5_PHY_ENTRY) == 16);

// Declared with one phy entry; a page with n phys is 16 + 16 x n bytes.
struct MPI3_MAN_PAGE5 {
    AK8_CONFIG_PAGE_HEADER header;
    U8 NumPhys;  // 8
    U8 reserved09[7];
    MPI3_MAN5_PHY_ENTRY Phy[1];  // 16
};
static_assert(sizeof(MPI3_MAN_PAGE5) == 32);
static_assert(offsetof(MPI3_MAN_PAGE5, NumPhys) == 8);
static_assert(offsetof(MPI3_MAN_PAGE5, Phy) == 16);
static_assert(offsetof(MPI3_MAN_PAGE5, Phy[0].IOCWWID) == 16);

#pragma pack(pop)
