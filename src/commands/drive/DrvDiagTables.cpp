/*
 * Holds the fixed diagnostic texts and the small lookups that turn raw codes, bit fields and
 * version words into them. Dense codes index an array through a bounds-checked helper, sparse ones
 * are searched in code and text pairs, and version words are first reduced to their highest set
 * bit. Most lookups answer null for a value without text, which callers must test before printing.
 * The strings are constants, so nobody frees them.
 */
#include "commands/drive/DrvDiagTables.h"

#include <iterator>

// The ids have gaps (0x00C, 0x00E and 0x011 have no row), so a reader has to search by id and
// cannot use it as an index. The last row must stay last, as its null text is what stops such a
// search.
const phy_event_t phy_event_arr[] = {
    {0x002, "Response for data FIS"},
    {0x003, "Response for device-to-host data FIS"},
    {0x004, "Response for host-to-device data FIS"},
    {0x005, "Response for non-data FIS"},
    {0x006, "Response for device-to-host non-data FIS"},
    {0x007, "Response for host-to-device non-data FIS"},
    {0x008, "Device-to-host non-data FIS retries"},
    {0x009, "Transition from drive PHYRDY to drive PHYRDYn"},
    {0x00A, "Signature device-to-host register FISes due to COMRESET"},
    {0x00B, "CRC errors within host-to-device FIS"},
    {0x00D, "Non CRC errors within host-to-device FIS"},
    {0x00F, "Response for host-to-device data FIS, CRC"},
    {0x010, "Response for host-to-device data FIS, non-CRC"},
    {0x012, "Response for host-to-device non-data FIS, CRC"},
    {0x013, "Response for host-to-device non-data FIS, non-CRC"},
    {0xC00, "PM: host-to-device non-data FIS, R_ERR(p) due to collision"},
    {0xC01, "PM: signature register - device-to-host FISes"},
    {0xC02, "PM: corrupts CRC propagation of device-to-host FISes"},
    {0, nullptr},
};

// The position is the code, so the reserved rows have to stay: removing one would shift the texts
// after it.
const char* const smart_selftest_code_arr[8] = {
    "Default",          "Background short", "Background long", "Reserved(3)",
    "Abort background", "Foreground short", "Foreground long", "Reserved(7)",
};

const char* const smart_selftest_result_arr[16] = {
    "Completed",
    "Aborted (by user command)",
    "Aborted (device reset ?)",
    "Unknown error, incomplete",
    "Completed, segment failed",
    "Failed in first segment",
    "Failed in second segment",
    "Failed in segment",
    "Reserved(8)",
    "Reserved(9)",
    "Reserved(10)",
    "Reserved(11)",
    "Reserved(12)",
    "Reserved(13)",
    "Reserved(14)",
    "Self test in progress ...",
};

const char* const transport_proto_arr[16] = {
    "Fibre channel (FCP-4)",
    "Parallel SCSI (SPI-4)",
    "SSA",
    "IEEE 1394 (SBP-3)",
    "RDMA (SRP)",
    "iSCSI",
    "SAS (SPL-3)",
    "ADT",
    "ATA (ACS-2)",
    "UAS",
    "SOP",
    "PCIe",
    "0xc",
    "0xd",
    "0xe",
    "None given [0xf]",
};

namespace {

// Bounds-checked read of a text table. N comes from the array itself, so a table that gains rows
// needs no change here. An index outside the table and a null entry inside it look the same to the
// caller, and the -1 that highestBit gives for an empty word also ends as null.
template <size_t N>
const char* at(const char* const (&table)[N], long index)
{
    return index >= 0 && static_cast<size_t>(index) < N ? table[index] : nullptr;
}

// A row for codes too scattered to serve as an array index.
struct Coded {
    U16 code;
    const char* text;
};

// The leading null makes 0 read like a value past the end: 3 gives "2.5", while 0 and 6 give null.
const char* const kFormFactors[] = {nullptr, "5.25", "3.5", "2.5", "1.8", "< 1.8"};

const char* const kAtaFormFactors[] = {nullptr,        "5.25 inches", "3.5 inches", "2.5 inches", "1.8 inches",
                                       "< 1.8 inches", "mSATA",       "M.2",        "MicroSSD",   "CFast"};

// Indexed by bit number, not by a version number: bit 5 is "SATA 3.0". The twelve entries match
// the twelve bits getSATAVersion lets through.
const char* const kSataVersions[] = {"ATA8-AST", "SATA 1.0a", "SATA II Ext", "SATA 2.5", "SATA 2.6", "SATA 3.0",
                                     "SATA 3.1", "SATA 3.2",  "SATA 3.3",    "SATA 3.4", "SATA 3.5", "SATA >3.5 (11)"};

const char* const kSataSpeeds[] = {nullptr,         "1.5 Gb/s",      "3.0 Gb/s",      "6.0 Gb/s",
                                   ">6.0 Gb/s (4)", ">6.0 Gb/s (5)", ">6.0 Gb/s (6)", ">6.0 Gb/s (7)"};

// Indexed by bit number, with one entry for each bit of a 16-bit word. Bit 0 names no version, so
// a word with only that bit set gives null.
const char* const kAtaMajorVersions[] = {
    nullptr,    "ATA-1", "ATA-2", "ATA-3", "ATA/ATAPI-4", "ATA/ATAPI-5", "ATA/ATAPI-6", "ATA/ATAPI-7",
    "ATA8-ACS", "ACS-2", "ACS-3", "ACS-4", "ACS-5",       "ACS >5 (13)", "ACS >5 (14)", "ACS >5 (15)",
};

// Rows stand in code order for the reader only; the lookup walks them all, so a new code may go
// anywhere as long as it is not there twice.
const Coded kAtaMinorVersions[] = {
    {0x0001, "ATA-1 X3T9.2/781D prior to revision 4"},
    {0x0002, "ATA-1 published, ANSI X3.221-1994"},
    {0x0003, "ATA-1 X3T9.2/781D revision 4"},
    {0x0004, "ATA-2 published, ANSI X3.279-1996"},
    {0x0005, "ATA-2 X3T10/948D prior to revision 2k"},
    {0x0006, "ATA-3 X3T10/2008D revision 1"},
    {0x0007, "ATA-2 X3T10/948D revision 2k"},
    {0x0008, "ATA-3 X3T10/2008D revision 0"},
    {0x0009, "ATA-2 X3T10/948D revision 3"},
    {0x000A, "ATA-3 published, ANSI X3.298-1997"},
    {0x000B, "ATA-3 X3T10/2008D revision 6"},
    {0x000C, "ATA-3 X3T13/2008D revision 7 and 7a"},
    {0x000D, "ATA/ATAPI-4 X3T13/1153D revision 6"},
    {0x000E, "ATA/ATAPI-4 T13/1153D revision 13"},
    {0x000F, "ATA/ATAPI-4 X3T13/1153D revision 7"},
    {0x0010, "ATA/ATAPI-4 T13/1153D revision 18"},
    {0x0011, "ATA/ATAPI-4 T13/1153D revision 15"},
    {0x0012, "ATA/ATAPI-4 published, ANSI NCITS 317-1998"},
    {0x0013, "ATA/ATAPI-5 T13/1321D revision 3"},
    {0x0014, "ATA/ATAPI-4 T13/1153D revision 14"},
    {0x0015, "ATA/ATAPI-5 T13/1321D revision 1"},
    {0x0016, "ATA/ATAPI-5 published, ANSI NCITS 340-2000"},
    {0x0017, "ATA/ATAPI-4 T13/1153D revision 17"},
    {0x0018, "ATA/ATAPI-6 T13/1410D revision 0"},
    {0x0019, "ATA/ATAPI-6 T13/1410D revision 3a"},
    {0x001A, "ATA/ATAPI-7 T13/1532D revision 1"},
    {0x001B, "ATA/ATAPI-6 T13/1410D revision 2"},
    {0x001C, "ATA/ATAPI-6 T13/1410D revision 1"},
    {0x001D, "ATA/ATAPI-7 published, ANSI INCITS 397-2005"},
    {0x001E, "ATA/ATAPI-7 T13/1532D revision 0"},
    {0x001F, "ACS-3 T13/2161-D revision 3b"},
    {0x0021, "ATA/ATAPI-7 T13/1532D revision 4a"},
    {0x0022, "ATA/ATAPI-6 published, ANSI INCITS 361-2002"},
    {0x0027, "ATA8-ACS T13/1699-D revision 3c"},
    {0x0028, "ATA8-ACS T13/1699-D revision 6"},
    {0x0029, "ATA8-ACS T13/1699-D revision 4"},
    {0x0030, "ACS-5 T13/BSR INCITS 558 revision 10"},
    {0x0031, "ACS-2 T13/2015-D revision 2"},
    {0x0033, "ATA8-ACS T13/1699-D revision 3e"},
    {0x0039, "ATA8-ACS T13/1699-D revision 4c"},
    {0x0042, "ATA8-ACS T13/1699-D revision 3f"},
    {0x0052, "ATA8-ACS T13/1699-D revision 3b"},
    {0x005E, "ACS-4 T13/BSR INCITS 529 revision 5"},
    {0x006D, "ACS-3 T13/2161-D revision 5"},
    {0x0073, "ACS-6 T13/BSR INCITS 558 revision 2"},
    {0x0082, "ACS-2 published, ANSI INCITS 482-2012"},
    {0x009C, "ACS-4 published, ANSI INCITS 529-2018"},
    {0x0107, "ATA8-ACS T13/1699-D revision 2d"},
    {0x010A, "ACS-3 published, ANSI INCITS 522-2014"},
    {0x0110, "ACS-2 T13/2015-D revision 3"},
    {0x011B, "ACS-3 T13/2161-D revision 4"},
};

// Neighbouring literals join into one text, so only the commas separate entries. A lost comma
// would merge two texts and shift all that follow.
const char* const kSelfExecStatus[] = {
    "The previous self-test routine completed without error or no self-test has ever been run.",
    "The self-test routine was aborted by the host.",
    "The self-test routine was interrupted by the host with a hard or soft reset.",
    "A fatal error or unknown test error occurred while the device was executing its self-test routine and the "
    "device was unable to complete the self-test routine.",
    "The previous self-test completed having a test element that failed and the test element that failed is not "
    "known.",
    "The previous self-test completed having the electrical element of the test failed.",
    "The previous self-test completed having the servo (and/or seek) element of the test failed.",
    "The previous self-test completed having the read element of the test failed.",
    "The previous self-test completed having a test element that failed and the device is suspected of having "
    "handling damage.",
};

// This array and the next are paired by position: entry n of both describes the same capability
// bit, once present and once absent. They have to keep the same length and order.
const char* const kOfflineCapabilitySet[] = {
    "SMART execute Offline immediate.",
    "Auto Offline data collection on/off support.",
    "Abort Offline collection upon new command.",
    "Offline surface scan supported.",
    "Self-test supported.",
    "Conveyance Self-test supported.",
    "Selective Self-test supported.",
};
const char* const kOfflineCapabilityClear[] = {
    "No SMART execute Offline immediate.",
    "No Auto Offline data collection support.",
    "Suspend Offline collection upon new command.",
    "No Offline surface scan supported.",
    "No Self-test supported.",
    "No Conveyance Self-test supported.",
    "No Selective Self-test supported.",
};

// The captive form of a test has the code of its offline form plus 0x80, as in 0x01 and 0x81. 0x00
// and 0x7F have no captive row.
const Coded kAtaTestTypes[] = {
    {0x00, "Offline"},
    {0x01, "Short offline"},
    {0x02, "Extended offline"},
    {0x03, "Conveyance offline"},
    {0x04, "Selective offline"},
    {0x7F, "Abort offline test"},
    {0x81, "Short captive"},
    {0x82, "Extended captive"},
    {0x83, "Conveyance captive"},
    {0x84, "Selective captive"},
};

// Ends at status 8. Status 15 is answered before the table is read, and 9 to 14 fall past its end
// and give null.
const char* const kAtaTestStatus[] = {
    "Completed without error",       "Aborted by host",
    "Interrupted (host reset)",      "Fatal or unknown error",
    "Completed: unknown failure",    "Completed: electrical failure",
    "Completed: servo/seek failure", "Completed: read failure",
    "Completed: handling damage??",
};

// The same nine states as above, written without blanks so that each text stays one word in a
// column.
const char* const kAtaSelectiveStatus[] = {
    "Completed",
    "Aborted_by_host",
    "Interrupted",
    "Fatal_error",
    "Completed_unknown_failure",
    "Completed_electrical_failure",
    "Completed_servo/seek_failure",
    "Completed_read_failure",
    "Completed_handling_damage??",
};

// Linear search for an exact code; the first match wins and an unlisted code gives null.
template <size_t N>
const char* coded(const Coded (&table)[N], U16 code)
{
    for (const Coded& c : table)
        if (c.code == code)
            return c.text;
    return nullptr;
}

// Number of the highest set bit among bits 0 to 15, or -1 when none is set. The loop runs upwards
// and overwrites its result, so the last hit is the highest: 0x0030 gives 4, then 5.
int highestBit(unsigned word)
{
    int n = -1;
    for (int b = 0; b < 16; ++b)
        if (word & (1u << b))
            n = b;
    return n;
}

}  // namespace

const char* calculateFormFactor(int formFactor)
{
    return at(kFormFactors, formFactor);
}

// Bits above the low four are dropped first: 0x0013 becomes 3, "2.5 inches". Values 10 to 15 lie
// past the table and give null.
const char* getATAFormFactor(U16 ff_word168)
{
    return at(kAtaFormFactors, ff_word168 & 0x0F);
}

// Bits 12 to 15 are masked off because a set one would win as the highest bit and point past the
// table. 0x107F becomes 0x007F, whose highest bit 6 gives "SATA 3.1".
const char* getSATAVersion(U16 sata_word222)
{
    return at(kSataVersions, highestBit(sata_word222 & 0x0FFF));
}

const char* getSATASpeed(int speed)
{
    if (speed <= 0)
        return nullptr;
    // Speeds above 7 share the last entry.
    return at(kSataSpeeds, speed > 7 ? 7 : speed);
}

// The word is a set of supported versions and the highest one is reported: 0x07F0 has bits 4 to 10
// set and gives "ACS-3".
const char* getATAMajorVersion(U16 word80)
{
    return at(kAtaMajorVersions, highestBit(word80));
}

const char* getATAMinorVersion(U16 word81)
{
    return coded(kAtaMinorVersions, word81);
}

const char* getOfflineDataCollectionStatus(U8 status_byte)
{
    // The top bit is left out of the choice, so 0x02 and 0x82 read the same.
    switch (status_byte & 0x7F) {
    case 0:
        return "was never started";
    case 2:
        return "was completed without error";
    case 3:
        // Here the top bit counts: 0x03 is in progress, 0x83 is reserved.
        return status_byte == 0x03 ? "is in progress" : "is in a Reserved state";
    case 4:
        return "was suspended by an interrupting command from host";
    case 5:
        return "was aborted by an interrupting command from host";
    case 6:
        return "was aborted by the device with a fatal error";
    default:
        // After masking, 0x40 to 0x7F are vendor specific; what is left, 0x01 and 0x07 to 0x3F, is
        // reserved.
        return (status_byte & 0x7F) > 0x3F ? "is in a Vendor Specific state" : "is in a Reserved state";
    }
}

// Unlike most lookups here this one never answers null: a value of 9 or more reads "Reserved".
const char* smartSelfExecStatusText(U8 value)
{
    const char* t = at(kSelfExecStatus, value);
    return t ? t : "Reserved";
}

const char* offlineCapabilityText(int bit, bool set)
{
    return set ? at(kOfflineCapabilitySet, bit) : at(kOfflineCapabilityClear, bit);
}

const char* ataSelfTestTypeName(U8 type)
{
    return coded(kAtaTestTypes, type);
}

// 15 must be tested first, since the table stops at 8 and would give null for it.
const char* ataSelfTestStatusText(U8 status)
{
    if (status == 15)
        return "Self-test routine in progress";
    return at(kAtaTestStatus, status);
}

const char* ataSelectiveStatusText(U8 status)
{
    if (status == 15)
        return "Self_test_in_progress";
    return at(kAtaSelectiveStatus, status);
}
