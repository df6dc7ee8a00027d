#pragma once
// Controller firmware packages: the checksums, the checks a package passes before
// any of it is sent (component walk, PLDM header, PSOC part number, FMC key basis),
// and the component reads the download, upload and description commands share.
#include "arklib/Ak8Transport.h"
#include "base/Types.h"
#include "wire/Ak8ImageRecords.h"

// ---- Checksums ----

U32 genCrc32Seed(const U8* data, U32 length, U32 seed);
U32 genCrc32(const U8* data, U32 length, U32 seed);
U32 genPldmCrc32(const U8* data, U32 length, U32 seed);
// The component checksum: the header before its Crc field, then the bytes after it.
U32 componentCrc(const U8* component, U32 imageSize);

// ---- Package checks ----

// Whether a Signature1 is one of the kinds a package may hold.
bool isKnownComponent(U32 signature1);
// The component's name ("APP", ... "PBLP"), empty for the other kinds.
const char* componentName(U32 signature1);

U32 validateImage(U32 ctrlId, const U8* image, U32 length, U64 context);
U32 validatePLDMImage(U32 ctrlId, const U8* image, U32 length, U32* headerLength, U8* notPldm, U64 context,
                      _AK8_RSP_STATUS_T* cmdRsp);
U32 SkipPLDMheader(const U8* image, U32 length, U32* headerSize);
U32 getCIOffsetForSignature(const U8* image, U32 length, U32 signature1, U32* offset);

// Decisions of validateFmcImgForDeviceKeyBasis.
enum : U8 {
    AK8_FMC_UNDECIDED = 0,
    AK8_FMC_SKIP = 1,
    AK8_FMC_SEND = 2,
    AK8_FMC_REFUSE = 0xFF,
};
U32 validateFmcImgForDeviceKeyBasis(U32 ctrlId, const U8* image, U32 length, U8* decision, U64 context);
U32 validatePSOCPartNumber(U32 ctrlId, const U8* image, U32 length, U8* partMatches, U8* noPsoc, U64 context,
                           _AK8_RSP_STATUS_T* cmdRsp);
// The value of "key=" in a component's environment block (`block` = component +
// EnvironmentVariableOffset), never reading at or past `end`.
const char* EnvGet(const char* key, const U8* block, const U8* end);
int atoi_ak8(const char* text);

// Where a PLDM 1.1.0 package header ends and its checksum lies; false when its
// records do not fit the package (`status` then says which kind of fault).
struct AK8_PLDM_LAYOUT {
    U32 deviceArea;  // DeviceIDRecordCount
    U32 deviceCount;
    U32 downstreamArea;
    U32 componentArea;  // ComponentImageCount
    U32 checksumOffset;
};
bool isPldmPackage(const U8* image, U32 length);
bool pldmLayout(const U8* image, U32 length, AK8_PLDM_LAYOUT* layout, U32* status);
// The header checksum check, either variant.
bool pldmChecksumMatches(const U8* image, U32 coveredBytes, U32 stored);

// ---- Flash reads ----

// One CI upload of `segment` bytes at `offset` from a flash copy.
U32 uploadSegment(U32 ctrlId, U32 signature1, U8 msgFlags, U32 offset, U32 segment, U8* data,
                  MPI3_STATUS_REPLY_DESCRIPTOR* reply, U64 context, U32* comStatus);
U32 getComponentImage(U32 ctrlId, U8 type, MPI3_COMPONENT_IMAGE_HEADER* header, char* buildDate, char* buildTime,
                      char* version, U64 context);
U32 getFirmwarePackageDeatils(U32 ctrlId, _AK8_CI_MANIFEST_DETAILS_T* details, U64 context);
U32 getFlashComponentVersion(U32 ctrlId, U32 length, U8* details, U64 context);

// Copies the NUL-terminated text at `offset` of a region of `size` bytes into `out`
// (at most `room` − 1 characters, always terminated); nothing when it lies outside.
void copyRegionText(char* out, U32 room, const U8* region, U32 size, U32 offset);
