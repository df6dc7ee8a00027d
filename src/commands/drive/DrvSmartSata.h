#pragma once
// What an ATA drive's IDENTIFY DEVICE data, SMART READ DATA structure and SMART
// self-test and selective self-test logs mean (ATA/ACS), as the members of its SMART
// information. Buffers are 512 bytes; words are little-endian.
#include <string>

#include "base/Types.h"
#include "output/json/Elements.h"

// The firmware revision of IDENTIFY words 23-26: each word's two bytes swapped, then
// trimmed. Returns `buff_out`, which has room for `size` + 1 characters.
char* getATAFWVerString(char* buff_out, const unsigned char* buff_in, int size);
// Adds "SATA Version" from IDENTIFY words 222, 76 and 77.
void getSATAVersionandSpeed(U16 sata_word222, U16 sata_word076, U16 sata_word077, json::Object& infoObj);

// IDENTIFY tests; `data` is the SMART READ DATA structure.
bool isGeneralPurposeLoggingCapable(const U8* atainfo);
bool isSmartErrorLogCapable(const U8* data, const U8* atainfo);
bool isSmartTestLogCapable(const U8* data, const U8* atainfo);
bool isSCTCapable(const U8* atainfo);
// SMART supported and enabled, by IDENTIFY words 82, 83, 85 and 87.
bool isAtaSmartOn(const U8* atainfo);
// Offline data collection capability bits of SMART READ DATA byte 367.
bool isSupportExecuteOfflineImmediate(const U8* data);
bool isSupportAutomaticTimer(const U8* data);
bool isSupportOfflineAbort(const U8* data);
bool isSupportOfflineSurfaceScan(const U8* data);
bool isSupportSelfTest(const U8* data);
bool isSupportConveyanceSelfTest(const U8* data);
bool isSupportSelectiveSelfTest(const U8* data);

// The identify members, from "SMART Support Availability" to "TRIM Command".
void sataIdentifyMembers(const U8* atainfo, json::Object& info);
// "Self-test execution status" text of SMART READ DATA byte 363, with its value.
std::string printSmartSelfExecStatus(U8 status);
void printSmartOfflineCollectCap(U8 capability, json::Object& obj);
void printSmartCapability(U16 capability, json::Object& obj);
void printSmartErrorLogCapability(const U8* data, const U8* atainfo, json::Object& obj);
void printSCTCapability(U16 sctcapabilities, json::Object& sctCapObj);
// The SMART data members, from "Offline Data Collection Status" to "SMART Attributes
// Data Structure revision number".
void sataSmartValueMembers(const U8* data, const U8* atainfo, json::Object& info);

// The self-test log's rows, most recent first; an empty array when none is logged.
bool skipUnusedEntries(const void* data, int size);
void ataPrintSmartSelfTestEntries(unsigned testnum, U8 test_type, U8 test_status, U16 timestamp,
                                  unsigned lba_first_error, json::Object& sataSelfTestLogObj);
json::Array ataSelfTestRows(const U8* log);
// Span `value` (0-4) of the selective self-test log.
void ataPrintSmartSelectiveSelfTestEntries(const U8* data, const U8* log, json::Object& sataSelfTestLogObj, int value);
