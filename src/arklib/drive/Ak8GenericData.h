#pragma once
// Per-AU raw data of the drive AU answer that the library fills when the firmware
// leaves it: standard INQUIRY (buffer 5), the identify data of the drive's interface
// (buffer 6) and the device identification VPD page (buffer 7), one element per AU.
#include <vector>

#include "arklib/drive/Ak8DriveInfo.h"

// A caller's array buffer: its address and length.
struct AK8_ARRAY_BUF {
    U8* data = nullptr;
    U32 length = 0;
};

// The standard INQUIRY answers of one AU answer, kept while buffer 5 is filled so
// that a SAS drive's buffer 6 needs no second INQUIRY. `filled`: the library's own
// INQUIRY produced them in this answer.
struct AK8_INQUIRY_SCRATCH {
    struct Entry {
        U32 length = 0;
        U8 data[512] = {};
    };
    std::vector<Entry> entries;
    bool filled = false;
};

// The element sizes the caller asks for (number array of buffer 4), 0 where the
// array does not hold them.
U32 ak8GenericElementSize(const AK8_ARRAY_BUF& numbers, U32 index);

U32 fillSCSIInquiry(U32 ctrlId, U8 interfaceType, const AK8_ARRAY_BUF& refs, const AK8_ARRAY_BUF& numbers,
                    const AK8_ARRAY_BUF& out, AK8_INQUIRY_SCRATCH* scratch, _AK8_DATA_BUFFER_STATUS* entry,
                    U64 context);
U32 fillGenDataByInterfaceType(U32 ctrlId, U8 ses, U8 interfaceType, U8 inquiryGood, const AK8_ARRAY_BUF& refs,
                               const AK8_ARRAY_BUF& numbers, const AK8_ARRAY_BUF& out,
                               const AK8_INQUIRY_SCRATCH* scratch, _AK8_DATA_BUFFER_STATUS* entry, U64 context);
U32 fillVPDPage83(U32 ctrlId, U8 interfaceType, const AK8_ARRAY_BUF& refs, const AK8_ARRAY_BUF& numbers,
                  const AK8_ARRAY_BUF& out, _AK8_DATA_BUFFER_STATUS* entry, U64 context);
