#pragma once
// Firmware component image records of the library's image commands: what a download
// or an upload asks, the components of a flash or a package with their versions, and
// a package manifest with its component list.
#include <cstddef>

#include "base/Types.h"
#include "wire/Ak8Types.h"

#pragma pack(push, 1)

enum AK8_CI_DOWNLOAD_ACTION : U8 {
    AK8_CI_DOWNLOAD = 1,
    AK8_CI_ONLINE_ACTIVATION = 2,
    AK8_CI_OFFLINE_ACTIVATION = 3,
    AK8_CI_GET_STATUS = 4,
    AK8_CI_CANCEL_OFFLINE_ACTIVATION = 5,
};

enum AK8_CI_TYPE : U8 {
    AK8_COMP_IMG_APP = 1,
    AK8_COMP_IMG_FMC = 2,
    AK8_COMP_IMG_BSP = 3,
    AK8_COMP_IMG_BIOS = 4,
    AK8_COMP_IMG_HIIM = 5,
    AK8_COMP_IMG_HIIA = 6,
    AK8_COMP_IMG_MANF = 7,
    AK8_COMP_IMG_OEM = 8,
};

// flags: bits 0-1 writeCacheFlushRate.
struct _AK8_COMPONENT_IMAGE_DOWNLOAD_INFO_T {
    _AK8_API_HEADER header;  // 0
    U8 flags;                // 8
    U8 action;               // 9: AK8_CI_DOWNLOAD_ACTION
    U8 reserved1[6];         // 10
};
static_assert(sizeof(_AK8_COMPONENT_IMAGE_DOWNLOAD_INFO_T) == 16);
static_assert(offsetof(_AK8_COMPONENT_IMAGE_DOWNLOAD_INFO_T, flags) == 8);
static_assert(offsetof(_AK8_COMPONENT_IMAGE_DOWNLOAD_INFO_T, action) == 9);

// flags: bit 5 format, bits 6-7 location (0 primary, 1 secondary copy).
struct _AK8_COMPONENT_IMAGE_UPLOAD_INFO_T {
    _AK8_API_HEADER header;  // 0
    U8 flags;                // 8
    U8 componentType;        // 9: AK8_CI_TYPE
    U8 reserved1[6];         // 10
};
static_assert(sizeof(_AK8_COMPONENT_IMAGE_UPLOAD_INFO_T) == 16);
static_assert(offsetof(_AK8_COMPONENT_IMAGE_UPLOAD_INFO_T, flags) == 8);
static_assert(offsetof(_AK8_COMPONENT_IMAGE_UPLOAD_INFO_T, componentType) == 9);

struct _AK8_FLASH_COMPONENT_VERSION_T {
    U16 buildNum;    // 0
    U16 customerID;  // 2
    U8 phaseMinor;   // 4
    U8 phaseMajor;   // 5
    U8 genMinor;     // 6
    U8 genMajor;     // 7
};
static_assert(sizeof(_AK8_FLASH_COMPONENT_VERSION_T) == 8);
static_assert(offsetof(_AK8_FLASH_COMPONENT_VERSION_T, phaseMinor) == 4);
static_assert(offsetof(_AK8_FLASH_COMPONENT_VERSION_T, genMajor) == 7);

union _AK8_VERSION_UNION {
    struct {
        U8 dev;
        U8 unit;
        U8 minor;
        U8 major;
    } s;
    U32 w;
};
static_assert(sizeof(_AK8_VERSION_UNION) == 4);

// flags: bit 29 requireActivation, bit 30 compressed, bit 31 flash.
struct _AK8_FLASH_COMPONENT_INFO_T {
    U8 signature[4];                         // 0
    U32 imageSize;                           // 4
    U8 name[32];                             // 8
    _AK8_FLASH_COMPONENT_VERSION_T version;  // 40
    U8 buildDate[32];                        // 48
    U8 buildTime[32];                        // 80
    U8 buildVersion[128];                    // 112
    U32 flags;                               // 240
    _AK8_VERSION_UNION securityVersion;      // 244
};
static_assert(sizeof(_AK8_FLASH_COMPONENT_INFO_T) == 248);
static_assert(offsetof(_AK8_FLASH_COMPONENT_INFO_T, imageSize) == 4);
static_assert(offsetof(_AK8_FLASH_COMPONENT_INFO_T, name) == 8);
static_assert(offsetof(_AK8_FLASH_COMPONENT_INFO_T, version) == 40);
static_assert(offsetof(_AK8_FLASH_COMPONENT_INFO_T, buildDate) == 48);
static_assert(offsetof(_AK8_FLASH_COMPONENT_INFO_T, buildTime) == 80);
static_assert(offsetof(_AK8_FLASH_COMPONENT_INFO_T, buildVersion) == 112);
static_assert(offsetof(_AK8_FLASH_COMPONENT_INFO_T, flags) == 240);
static_assert(offsetof(_AK8_FLASH_COMPONENT_INFO_T, securityVersion) == 244);

struct _AK8_FLASH_COMPONENT_INFO_LIST_T {
    _AK8_ARRAY_HEADER_T arrayHeader;
    _AK8_FLASH_COMPONENT_INFO_T _compInfoArray[1];
};
static_assert(sizeof(_AK8_FLASH_COMPONENT_INFO_LIST_T) == 256);

// A manifest of n components occupies 148 + 248 x n bytes.
struct _AK8_CI_MANIFEST_DETAILS_T {
    U32 packageVersionPresent;                              // 0
    U8 packageVersionString[128];                           // 4
    _AK8_FLASH_COMPONENT_VERSION_T packageVersion;          // 132
    _AK8_FLASH_COMPONENT_INFO_LIST_T ak8FlashCompInfoList;  // 140
};
static_assert(sizeof(_AK8_CI_MANIFEST_DETAILS_T) == 396);
static_assert(offsetof(_AK8_CI_MANIFEST_DETAILS_T, packageVersionString) == 4);
static_assert(offsetof(_AK8_CI_MANIFEST_DETAILS_T, packageVersion) == 132);
static_assert(offsetof(_AK8_CI_MANIFEST_DETAILS_T, ak8FlashCompInfoList) == 140);
static_assert(offsetof(_AK8_CI_MANIFEST_DETAILS_T, ak8FlashCompInfoList.arrayHeader.availableNumberOfElements) == 142);
static_assert(offsetof(_AK8_CI_MANIFEST_DETAILS_T, ak8FlashCompInfoList._compInfoArray) == 148);

// The MPI 3 component image header that the first pass of an upload reads: 256 bytes,
// the image's size at offset 24.
constexpr U32 AK8_CI_HEADER_BYTES = 256;
constexpr U32 AK8_CI_HEADER_IMAGE_SIZE_OFFSET = 24;

#pragma pack(pop)
