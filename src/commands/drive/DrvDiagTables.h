#pragma once
// The fixed texts of the drive diagnostics shows, each table written once: SATA phy
// events, SCSI self-test codes, results and transport protocols, form factors, SATA
// versions and speeds, ATA major and minor versions, the SMART data's offline and
// self-test texts and capability texts, and the SATA self-test log's test types and
// statuses.
#include "base/Types.h"

struct phy_event_t {
    int id;
    const char* desc;
};
// Named SATA phy event counters; a row with a null desc ends it.
extern const phy_event_t phy_event_arr[];

// Indexed by the SCSI self-test code (0-7), result (0-15) and protocol identifier (0-15).
extern const char* const smart_selftest_code_arr[8];
extern const char* const smart_selftest_result_arr[16];
extern const char* const transport_proto_arr[16];

// Nominal form factor of a SCSI drive (Block Device Characteristics): 1-5, else null.
const char* calculateFormFactor(int formFactor);
// Form factor of IDENTIFY word 168 (bits 3-0), null for a value without text.
const char* getATAFormFactor(U16 ff_word168);
// The highest SATA version of IDENTIFY word 222, null when none is set.
const char* getSATAVersion(U16 sata_word222);
// A signalling speed number (1 and up), null for 0 or less.
const char* getSATASpeed(int speed);
// The ATA major version of IDENTIFY word 80, the minor version of word 81; null when
// there is none.
const char* getATAMajorVersion(U16 word80);
const char* getATAMinorVersion(U16 word81);

// SMART READ DATA byte 362 as text.
const char* getOfflineDataCollectionStatus(U8 status_byte);
// The text of self-test execution status values 0-8 and 9-14 (bits 7-4 of byte 363);
// 15 is formed by the caller from the byte.
const char* smartSelfExecStatusText(U8 value);
// Offline data collection capability bit `bit` (0-6) when set or clear.
const char* offlineCapabilityText(int bit, bool set);

// SATA self-test log: the test type of a descriptor and the status of bits 7-4; the
// status of the span being tested in the selective log. Null for 9-14 (the callers
// print the value).
const char* ataSelfTestTypeName(U8 type);
const char* ataSelfTestStatusText(U8 status);
const char* ataSelectiveStatusText(U8 status);
