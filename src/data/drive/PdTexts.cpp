// Drive state, AU and column texts and the drive-table legends.
#include "data/drive/PdTexts.h"

#include <cstdio>

#include "data/CodeTexts.h"

namespace pdtext {
namespace {

// Turns numeric drive codes into the words of the drive tables, with no state kept between calls.
// driveState splits a state word into a base in the low byte and a condition in the high byte,
// then joins the base text with the matching suffix from kFlags. The other lookups map one code
// each, with a fallback text for codes they do not list, while decodeLun yields the number that
// lunNsid can print. legend joins shared and wording-specific lines, whose abbreviations have to
// be kept in step by hand with the texts driveState builds.
struct Flag {
    U16 bit;
    const char* suffix;
};
constexpr Flag kFlags[] = {
    {0x0100, "Depop"}, {0x1000, "Shld"}, {0x2000, "Sntz"}, {0x4000, "Dgrd"}, {0x8000, "Format"},
};
// The one base that takes no condition: alone it gives "Unusbl", with any high-byte bit set
// driveState gives "Unknown".
constexpr U16 kUnusable = 6;

// The status code is the index, so the order is fixed; lunStatus takes its bound from the array
// size and answers "-" beyond it.
const char* const kLunStatus[] = {"Unknown", "Unusable", "Missing", "Good",   "Bad",
                                  "Rebuild", "Replace",  "Offline", "Failed", "Online"};

// Lines of the legends that every wording shares.
constexpr const char* kLine2 =
    "UConf-Unconfigured|UConfUnsp-Unconfigured Unsupported|Conf-Configured|Unusbl-Unusable\n";
constexpr const char* kLine3 = "GHS-Global Hot Spare|DHS-Dedicated Hot Spare|UConfShld-Unconfigured Shielded|\n";
// Spelled with JBOD, so the Quor legend cannot use these lines and carries its own NonRAID copy; a
// change here usually needs the same change there.
constexpr const char* kLines5And6 =
    "UConfSntz-Unconfigured Sanitize|ConfSntz-Configured Sanitize|JBODSntz-JBOD Sanitize|GHSSntz-GHS Sanitize\n"
    "DHSSntz-DHS Sanitize|UConfDgrd-Unconfigured Degraded|ConfDgrd-Configured Degraded|JBODDgrd-JBOD Degraded\n";
constexpr const char* kLines7To9 =
    "GHSDgrd-GHS Degraded|DHSDgrd-DHS Degraded|Various-Multiple LU/NS Status|Med-Media|SED-Self Encryptive Drive\n"
    "SeSz-Logical Sector Size|Intf-Interface|Sp-Power state|U-Up/On|D-Down/PowerSave|T-Transitioning|F-Foreign\n"
    "NS-Namespace|LU-Logical Unit|LUN-Logical Unit Number|NSID-Namespace ID|Alt-EID-Alternate Enclosure Persistent "
    "ID\n";
constexpr const char* kLine1 = "EID-Enclosure Persistent ID|Slt-Slot Number|PID-Persistent ID|DG-DriveGroup\n";
constexpr const char* kLastLine = "UConfDepop-Unconfigured Depopulation\n";

}  // namespace

std::string driveState(U16 state, const StateContext& c, bool* isHostDrive)
{
    // Cleared first, so that every early "Unknown" return leaves the caller with false, even for
    // base 4 or 5 with an unlisted condition.
    if (isHostDrive)
        *isHostDrive = false;
    // For example 0x4002 splits into base 2 and condition 0x4000, which gives "ConfDgrd".
    const U16 base = state & 0x00FF;
    const U16 flagBits = state & 0xFF00;
    const char* suffix = "";
    if (flagBits) {
        // Null marks "no match yet". The whole high byte must equal one entry, so two conditions
        // together, such as 0x5000, match nothing and end as "Unknown".
        suffix = nullptr;
        for (const Flag& f : kFlags)
            if (flagBits == f.bit)
                suffix = f.suffix;
        if (!suffix || base == kUnusable)
            return "Unknown";
    }
    std::string text;
    switch (base) {
    case 1:
        // The unsupported wording appears only without a condition: an unsupported drive in state
        // 0x1001 still reads "UConfShld".
        text = !flagBits && !c.supported ? "UConfUnsp" : "UConf";
        break;
    case 2:
        text = "Conf";
        break;
    case 3:
        // The global flag wins when both spare flags are set; "HSP" is left for a spare with
        // neither.
        text = c.globalSpare ? "GHS" : c.spare ? "DHS" : "HSP";
        break;
    case 4:
    case 5:
        text = c.quor ? "NonRAID" : "JBOD";
        if (isHostDrive)
            *isHostDrive = true;
        break;
    case kUnusable:
        return "Unusbl";
    default:
        return "Unknown";
    }
    return text + suffix;
}

std::string lunStatus(U16 status)
{
    return status < sizeof kLunStatus / sizeof kLunStatus[0] ? kLunStatus[status] : "-";
}

bool decodeLun(const U8 lun[8], U64* out)
{
    // The top two bits of the first byte choose the addressing method. Bytes 0x41 0x05 are method
    // 1 and give (1 << 8) | 5 = 261; for methods 2 and 3 *out is left untouched.
    switch (lun[0] >> 6) {
    case 0:
        *out = lun[1];
        return true;
    case 1:
        *out = (static_cast<U64>(lun[0] & 0x3F) << 8) | lun[1];
        return true;
    default:
        return false;
    }
}

std::string lunNsid(bool hasLun, U64 lun, U32 ns)
{
    char text[48];
    if (hasLun && ns)
        snprintf(text, sizeof text, "%llu/%d", static_cast<unsigned long long>(lun), static_cast<int>(ns));
    else if (hasLun)
        snprintf(text, sizeof text, "%llu/-", static_cast<unsigned long long>(lun));
    else if (ns)
        snprintf(text, sizeof text, "-/%d", static_cast<int>(ns));
    else
        snprintf(text, sizeof text, "-/-");
    return text;
}

U64 sizeKiB(U64 size, U16 blockSize)
{
    if (!size || !blockSize)
        return 0;
    // 512-byte blocks are halved, dropping an odd last block: 5 blocks give 2 KiB. Blocks of 4096
    // bytes count 4 KiB each, so 100 of them give 400.
    return blockSize == 512 ? size >> 1 : static_cast<U64>(blockSize / 1024) * size;
}

const char* interfaceText(U8 interfaceType)
{
    static constexpr CodeText kTexts[] = {{1, "SAS"}, {2, "SATA"}, {3, "NVMe"}};
    return codeText(kTexts, interfaceType, "Unknown");
}

const char* mediaText(U8 mediaType)
{
    static constexpr CodeText kTexts[] = {{1, "HDD"}, {2, "SSD"}, {3, "Tape"}};
    return codeText(kTexts, mediaType, "Unknown");
}

const char* sedTypeText(U8 sedType)
{
    static constexpr CodeText kTexts[] = {{0, "None"}, {1, "Enterprise"}, {2, "Opal"}, {3, "Ruby"}};
    return codeText(kTexts, sedType, "Unknown");
}

const char* powerStateText(U8 powerState)
{
    static constexpr CodeText kTexts[] = {{0, "U"}, {1, "D"}, {0xFF, "T"}};
    return codeText(kTexts, powerState, "-");
}

std::string legend(U8 ctrlOem, bool quor)
{
    std::string s;
    // Tested before the edition, so `quor` has no effect for this OEM id.
    if (ctrlOem == 3) {
        s = "EID-Enclosure Persistent ID|Slt-Drive Bay No|PD-Drive|PID-Persistent ID|DG-Array\n";
        s += kLine2;
        s += "GHS-Global Spare Drive|DHS-Dedicated Spare Drive|UConfShld-Unconfigured Shielded|\n";
        s += "ConfShld-Configured Shielded|JBODShld-JBOD Shielded|GHSShld-GHS Shielded|DHSShld-DHS Shielded\n";
        s += kLines5And6;
        s += kLines7To9;
        // No newline here on purpose of layout: the last line continues on the same printed line.
        s += "Connector-Port|";
        s += kLastLine;
        return s;
    }
    s = kLine1;
    s += kLine2;
    s += kLine3;
    if (quor) {
        s += "ConfShld-Configured Shielded|NonRAIDShld-NonRAID Shielded|GHSShld-GHS Shielded|DHSShld-DHS Shielded\n";
        s += "UConfSntz-Unconfigured Sanitize|ConfSntz-Configured Sanitize|NonRAIDSntz-NonRAID Sanitize|GHSSntz-GHS "
             "Sanitize\n";
        s += "DHSSntz-DHS Sanitize|UConfDgrd-Unconfigured Degraded|ConfDgrd-Configured Degraded|NonRAIDDgrd-NonRAID "
             "Degraded\n";
    } else {
        s += "ConfShld-Configured Shielded|Shld-JBOD Shielded|GHSShld-GHS Shielded|DHSShld-DHS Shielded\n";
        s += kLines5And6;
    }
    s += kLines7To9;
    s += kLastLine;
    return s;
}

}  // namespace pdtext
