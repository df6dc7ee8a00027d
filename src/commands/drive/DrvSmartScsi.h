#pragma once
// What a SCSI drive's health pages mean (SPC, SBC): the Device Identification page's
// descriptors, the error counter and non-medium error log pages, the start-stop cycle
// counter page and the self-test results page, whose rows NVMe drives give too. Every
// walk stops at the bytes that arrived.
#include "base/Types.h"
#include "output/json/Elements.h"

struct scsiErrorCounter {
    U8 gotPC[7];
    U8 gotExtraPC;
    U64 counter[8];
};

struct scsiNonMediumError {
    U8 gotPC0;
    U8 gotExtraPC;
    U64 counterPC0;
};

// Steps `*off` (from -1: the first) to the next designation descriptor of a Device
// Identification page body matching the filters (-1: any): 0 found, -1 the walk ended
// at `page_len`, -2 elsewhere.
int scsiVPDDevIdIter(const unsigned char* initial_desig_desc, int page_len, int* off, int m_assoc, int m_desig_type,
                     int m_code_set);
// The protocol identifier of the first target-port or target-device descriptor with
// PIV set into `*transport`; -1 with an empty `s` when `slen` is below 32, or with
// "error: designator length" when a descriptor runs past the page.
int getSCSIDecodeludevid(const unsigned char* b, int blen, char* s, int slen, int* transport);

// `allocLen`: the bytes of the page that arrived, header included.
void getSmartDecodeErrorCounterPage(unsigned char* resp, scsiErrorCounter* ecp, int allocLen);
void getSmartscsiDecodeNonMediumErrPage(unsigned char* resp, scsiNonMediumError* nmep, int allocLen);

// The seven members of one error counter page.
json::Object scsiErrorCounterMembers(const scsiErrorCounter& ec);
// Whether a verify page has any counter of codes 0-6 that is not 0.
bool scsiErrorCounterAnySet(const scsiErrorCounter& ec);

// The start-stop cycle counter page's members, in page order, added to `info`.
void scsiStartStopMembers(const U8* page, U32 length, json::Object& info);

// The rows of a self-test results page (at most 20 entries).
json::Array scsiSelfTestRows(const U8* page, U32 length);

// "Long (extended) Self-test duration" of the Control mode page read with its mode
// header and block descriptor; false when the page is too short to tell.
bool scsiExtendedSelfTestText(const U8* modeData, U32 length, std::string& text);
