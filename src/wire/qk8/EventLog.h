#pragma once
// Records of the library's event-log commands as the facade sets and reads them:
// sequence numbers, the filter of a count or read, the count, the boot-event
// acknowledgement and the four lists a read fills. The layout of the listed events
// and texts is the library's.
#include <cstddef>

#include "base/Types.h"
#include "wire/Ak8Types.h"

#pragma pack(push, 1)

enum AK8_EVENT_LOCALE : U16 {
    AK8_LOCALE_VD = 0x0001,
    AK8_LOCALE_PD = 0x0002,
    AK8_LOCALE_ENCLOSURE = 0x0004,
    AK8_LOCALE_EPACK = 0x0008,
    AK8_LOCALE_SAS = 0x0010,
    AK8_LOCALE_CONTROLER = 0x0020,
    AK8_LOCALE_CONFIGURATION = 0x0040,
    AK8_LOCALE_PCIE = 0x0080,
    AK8_LOCALE_BLOCKING_BOOT_EVENT = 0x0100,
    AK8_LOCALE_NON_BLOCKING_BOOT_EVENT = 0x0200,
    AK8_LOCALE_ARKLIB = 0x8000,
    AK8_LOCALE_ALL = 0xFFFF,
};

enum AK8_EVENT_CLASS : U8 {
    AK8_CLASS_DEBUG = 0,
    AK8_CLASS_PROGRESS = 1,
    AK8_CLASS_INFORMATIONAL = 2,
    AK8_CLASS_WARNING = 3,
    AK8_CLASS_CRITICAL = 4,
    AK8_CLASS_FATAL = 5,
    AK8_CLASS_FAULT = 6,
};

struct _AK8_EVENT_SEQ_NUM {
    _AK8_API_HEADER header;  // 0
    U32 newest;              // 8
    U32 oldest;              // 12
    U32 clear;               // 16
    U32 shutdown;            // 20
    U32 boot;                // 24
    U32 lastAcknowledged;    // 28
};
static_assert(sizeof(_AK8_EVENT_SEQ_NUM) == 32);
static_assert(offsetof(_AK8_EVENT_SEQ_NUM, newest) == 8);
static_assert(offsetof(_AK8_EVENT_SEQ_NUM, oldest) == 12);
static_assert(offsetof(_AK8_EVENT_SEQ_NUM, clear) == 16);
static_assert(offsetof(_AK8_EVENT_SEQ_NUM, shutdown) == 20);
static_assert(offsetof(_AK8_EVENT_SEQ_NUM, boot) == 24);
static_assert(offsetof(_AK8_EVENT_SEQ_NUM, lastAcknowledged) == 28);

// eventLocale: AK8_EVENT_LOCALE bits; eventClass: the lowest class wanted.
struct _AK8_EVENT_IN {
    _AK8_API_HEADER header;  // 0
    U32 startingSeqNumber;   // 8
    U16 eventLocale;         // 12
    U8 eventClass;           // 14
    U8 pad;                  // 15
};
static_assert(sizeof(_AK8_EVENT_IN) == 16);
static_assert(offsetof(_AK8_EVENT_IN, startingSeqNumber) == 8);
static_assert(offsetof(_AK8_EVENT_IN, eventLocale) == 12);
static_assert(offsetof(_AK8_EVENT_IN, eventClass) == 14);

struct _AK8_EVENT_COUNT {
    _AK8_API_HEADER header;  // 0
    U32 eventCount;          // 8
    U8 pad[4];               // 12
};
static_assert(sizeof(_AK8_EVENT_COUNT) == 16);
static_assert(offsetof(_AK8_EVENT_COUNT, eventCount) == 8);

struct _AK8_BOOT_EVENT_IN {
    _AK8_API_HEADER header;  // 0
    U32 sequenceNumber;      // 8: acknowledge up to this event
    U8 safeModeExit;         // 12
    U8 pad[3];               // 13
};
static_assert(sizeof(_AK8_BOOT_EVENT_IN) == 16);
static_assert(offsetof(_AK8_BOOT_EVENT_IN, sequenceNumber) == 8);
static_assert(offsetof(_AK8_BOOT_EVENT_IN, safeModeExit) == 12);

// One listed event; its fields are the library's.
struct _AK8_EVENT_INFO {
    U8 bytes[24];
};
static_assert(sizeof(_AK8_EVENT_INFO) == 24);

// The caller sets availableNumberOfElements to the events it has room for.
struct _AK8_EVENT_INFO_LIST {
    _AK8_ARRAY_HEADER_T arrayHeader;
    _AK8_EVENT_INFO _eventInfoArray[1];
};
static_assert(sizeof(_AK8_EVENT_INFO_LIST) == 32);
static_assert(offsetof(_AK8_EVENT_INFO_LIST, _eventInfoArray) == 8);

// Descriptions, argument details and format strings: the caller sets
// availableSizeInBytes to the room after the header.
struct _AK8_EVENT_TEXT_LIST {
    _AK8_API_HEADER header;
    U8 data[1];
};
static_assert(offsetof(_AK8_EVENT_TEXT_LIST, data) == 8);
typedef _AK8_EVENT_TEXT_LIST _AK8_EVENT_DESCRIPTION_LIST;
typedef _AK8_EVENT_TEXT_LIST _AK8_EVENT_ARG_DETAIL_LIST;
typedef _AK8_EVENT_TEXT_LIST _AK8_EVENT_FORMAT_STRING_LIST;

#pragma pack(pop)
