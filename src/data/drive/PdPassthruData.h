#pragma once
// What the drive's own answers mean: sense data in both formats and its descriptors,
// self-test progress, power-on hours of the self-test log, the NVMe self-test text,
// the progress row's figures, the telemetry log's chunks, the LU/NS id text, and the
// wait between self-test polls (replaceable by tests).
#include <string>
#include <vector>

#include "base/Types.h"

// The first sense descriptor of `desc_type` in descriptor-format sense data, or null.
// A descriptor whose type byte is the last byte of the span is still compared.
const U8* sg_scsi_sense_desc_find(const U8* sensep, int sense_len, int desc_type);
// The descriptor found whole within the sense data's descriptor span: `length` bytes
// after its type and length bytes.
bool pdSenseDescriptorWhole(const U8* sense, U32 senseLen, const U8* desc);

// Value of a hexadecimal text; any other character adds its low four bits.
unsigned hex2int(const char* hex);
// The big-endian 16-bit value at `offset`, read through its hexadecimal text.
U64 extractPOHFromInquiryData(const U8* data, int offset);

// Sense key, additional sense code and qualifier of REQUEST SENSE data of either
// format; false when the data is shorter than its format needs for them.
struct PdSense {
    int key = 0;
    int asc = 0;
    int ascq = 0;
};
bool pdDecodeSense(const U8* sense, U32 senseLen, PdSense& out);

// Self-test progress of sense data (fixed or descriptor format): true, with
// `progress` set, only when the data reports one, whole.
bool pdSenseProgress(const U8* sense, U32 senseLen, U16& progress);

// The current-operation text of an NVMe device self-test log; false (and `out`
// unchanged) for an operation without text.
bool pdNvmeSelfTestText(const U8* log, std::string& out);

// Seconds left of an operation at `progress` (1/65535) after `elapsed` seconds.
U32 pdEstimateSeconds(U16 progress, U32 elapsed);
// "%d Seconds", "%d Minutes", "%d Hours %d Minutes" or "%d Days %d Hours %d Minutes".
std::string pdTimeLeftText(U32 seconds);

// One Get Log Page request of a telemetry read: dwords at a byte offset.
struct PdTelemetryChunk {
    U32 dwords;
    U32 offset;
};
// The requests that read `blocks` 512-byte blocks of a telemetry log, 4096 bytes each.
std::vector<PdTelemetryChunk> pdTelemetryChunks(U32 blocks);

// LUN number of a stored eight-byte LUN; kPdInvalidLun for addressing methods 2 and 3.
constexpr U64 kPdInvalidLun = ~0ull;
U64 pdLunId(U64 lun);
// The LU/NS id text: "lun/ns", "lun/-", "-/ns" or empty; sized for any LUN and id.
std::string pdLuNsIdText(U32 nsId, U64 lunId);

// The wait between self-test polls: 3 seconds, through a hook tests replace.
constexpr U32 kPdDelaySeconds = 3;
// The longest a power-on-hours read waits for its self-test before it gives up.
constexpr U32 kPdSelfTestWaitLimitSeconds = 600;
void pdIssueDelay();
using PdDelayHook = void (*)(U32 seconds);
// Null restores the real wait.
void setPdDelayHookForTest(PdDelayHook hook);

// The SMART feature set as ATA IDENTIFY DEVICE data tells it: words 83 and 87 valid
// (bits 15:14 = 01), the set supported (word 82 bit 0) and enabled (word 85 bit 0).
bool pdAtaSmartEnabled(const U8* identify);
// Makes the informational-exceptions mode page read by MODE SENSE (a header and block
// descriptor, then the page) ready for MODE SELECT with reporting on or off; false
// when the page already says so and nothing needs to be sent.
bool pdSasSmartPagePrepare(U8* page, bool on);

// Clears a record holding a secret so that the compiler keeps the stores.
void pdWipe(void* p, size_t bytes);
