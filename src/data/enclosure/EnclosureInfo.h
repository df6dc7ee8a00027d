#pragma once
// The enclosure summary record every enclosure command works with, the INQUIRY fields
// of an enclosure's SES device, and the decoded SES Configuration page.
#include "base/Types.h"

// One per enclosure, made by DriveDataManager::getAllEnclosureList; the caller owns it.
// A count of 255 means not reported.
struct CLI_ENCL_INFO {
    U16 deviceId = 0;  // enclosure persistent id
    U16 enclSesDeviceId = 0xFFFF;
    U16 slotCount = 0;
    U8 index = 0;
    U8 psCount = 0;
    U8 fanCount = 0;
    U8 tempSensorCount = 0;
    U8 alarmCount = 0;
    U8 SIMCount = 0;
    U8 isFault = 0;
    U8 type = 0;
    U8 pdCountSpinup60 = 0;
    U8 enclLevel = 0;
    U8 enclConnectorIndex = 0;
    U8 subtype = 0;
    U16 slotOffset = 0;
    U16 pdCount = 0;  // slots of the slot map that hold a drive
    U8 elemMgmtType = 0;
    U8 enclState = 0;
    U16 pdId[256] = {};
};

// Texts of 8, 16, 4 and 20 characters; the caller zeroes the record first.
struct _ENCL_INQUIRY_DATA {
    char VendorID[20];
    char ProdID[20];
    char ProdRevLevel[20];
    char VendorSpecific[30];
};

constexpr U32 kEnclConfigPageBytes = 4080;

// The SES Configuration page as read, with the offsets of its type descriptor headers.
struct _ENCL_CONFIG_T {
    U32 size;
    U32 typeDsrptHdrOffset;  // bytes of all enclosure descriptors, counted from page byte 8
    U32 typeDsrptHdrLen;
    U32 typeDsrptTxtLen;
    U32 totalElemTypeCnt;
    U8 configPageBuffer[kEnclConfigPageBytes];
};

// The decoded SES status of an enclosure; built with the status show.
struct _ENCL_STATUS_EX_T;
