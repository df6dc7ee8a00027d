// Virtual-drive texts: levels, states, policies, operations and property keys.
#include "data/volume/VdTexts.h"

#include <cstdio>

#include "data/CodeTexts.h"
#include "data/PdOutputTexts.h"
#include "wire/qk8/Common.h"

namespace vdtext {
namespace {

// Turns the codes and counters of virtual-drive records into display text, using fixed tables and
// switches and keeping no state. Table lookups check their index first, but an unknown code comes
// back as "Unknown", an empty string or null depending on the function, so a caller has to know
// which. The progress texts share one test for whether the counter means anything and one
// conversion to percent. timeLeft estimates seconds and leaves their wording to durationText.
constexpr U8 kPrlMirrorOverMore = 17;

struct Key {
    const char* key;
    const char* kle;  // null: the same
};
// Indexed by VdProperty, so the order must match the enum exactly; an entry added in one place
// only would shift the keys after it. Too many entries fail to compile, while too few would leave
// null keys at the end.
constexpr Key kKeys[VD_PROP_COUNT] = {
    {"Strip Size", nullptr},
    {"Block Size", nullptr},
    {"Number of Blocks", nullptr},
    {"VD has Emulated PD", "Volume has Emulated Drive"},
    {"Span Depth", nullptr},
    {"Number of Drives", nullptr},
    {"Drive Write Cache Policy", nullptr},
    {"Default Power Save Policy", nullptr},
    {"Current Power Save Policy", nullptr},
    {"Access Policy Status", nullptr},
    {"Auto BGI", nullptr},
    {"Secured", nullptr},
    {"Init State", nullptr},
    {"Consistent", nullptr},
    {"Morphing", nullptr},
    {"Cache Preserved", nullptr},
    {"Bad Block Exists", nullptr},
    {"VD Ready for OS Requests", "Volume Ready for OS Requests"},
    {"Reached LD BBM failure threshold", nullptr},
    {"Background Operations", nullptr},
    {"Supported Erase Types", nullptr},
    {"Exposed to OS", nullptr},
    {"Creation Time(LocalTime yyyy/mm/dd hh:mm:sec)", nullptr},
    {"Default Cachebypass Mode", nullptr},
    {"Default Cachebypass size", nullptr},
    {"Current Cachebypass Mode", nullptr},
    {"Current Cachebypass size", nullptr},
    {"SCSI NAA Id", nullptr},
    {"OS Drive Name", nullptr},
    {"Default Unmap Policy", nullptr},
    {"Current Unmap Status", nullptr},
    {"Default WriteSame Unmap Policy", nullptr},
    {"Current WriteSame Unmap Status", nullptr},
    {"LU/NS Count used per PD", "LU/NS Count used per Drive"},
    {"Data Format for I/O", nullptr},
    {"Serial Number", nullptr},
    {"Mapped Function ID", nullptr},
    {"Host Namespace", nullptr},
};

// Explains the short codes that state, access and cachePolicy return. A code renamed there needs
// the same change here.
constexpr const char* kLegend =
    "Rec=Recovery|OfLn=OffLine|Pdgd=Partially Degraded|Dgrd=Degraded\n"
    "Optl=Optimal|RO=Read Only|RW=Read Write|CurrentCache-Current Cache Status\n"
    "R=Read Ahead Always|NR=No Read Ahead|WB=WriteBack|\n"
    "AWB=Always WriteBack|WT=WriteThrough|Access-Access Policy\n";

// True for the two statuses whose progress counter can be read as a percentage. For others the
// counter must not be shown.
bool usable(const Progress& p)
{
    return p.status == QK8_PROGRESS_STATUS_PERCENT || p.status == QK8_PROGRESS_STATUS_PERCENT_AND_TIME;
}

int percentOf(U16 progress)
{
    // Rounds down, so 100 appears only at the full count: 13107 gives 20, 65534 gives 99 and 65535
    // gives 100.
    return static_cast<int>(static_cast<U32>(progress) * 100 / 65535);
}

}  // namespace

bool raidLevel(U8 prl, U8 spanDepth, std::string* out)
{
    // Two or more spans put a zero after the level: level 5 with depth 2 gives "50", with depth 1
    // "5".
    bool spanned = spanDepth >= 2;
    switch (prl) {
    case 0:
        *out = spanned ? "00" : "0";
        return true;
    case 1:
        *out = spanned ? "10" : "1";
        return true;
    case 5:
        *out = spanned ? "50" : "5";
        return true;
    case 6:
        *out = spanned ? "60" : "6";
        return true;
    // Reads "10" whatever the span depth, unlike level 1, which needs two spans for that.
    case kPrlMirrorOverMore:
        *out = "10";
        return true;
    default:
        return false;
    }
}

// Bit 2 is read ahead and the two low bits are the write policy: 5 gives "R,WB", 7 gives "R,AWB"
// and 2 gives "NR,WT".
std::string cachePolicy(U8 byte)
{
    std::string s = (byte & 4) ? "R" : "NR";
    s += ",";
    // Both low bits have to be tested before bit 0 alone, or "AWB" would come out as "WB".
    s += (byte & 3) == 3 ? "AWB" : (byte & 1) ? "WB" : "WT";
    return s;
}

const char* state(U8 state)
{
    static const char* const kStates[] = {"OfLn", "Pdgd", "Dgrd", "Optl"};
    return state < 4 ? kStates[state] : "Unknown";
}

const char* access(U8 access)
{
    static const char* const kAccess[] = {"RW", "RO", "B"};
    return access < 3 ? kAccess[access] : "Unknown";
}

// Never answers "Unknown": any value but 1 and 2 reads as "RW", including 3 and above, which
// access rejects.
const char* foreignAccess(U8 access)
{
    return access == 1 ? "RO" : access == 2 ? "B" : "RW";
}

std::string legend(bool kle)
{
    // The std::string is needed for the joining, since two character pointers can't be added.
    return std::string(kle ? "VD-Volume|Virtual Drive-Volume|PD-Drive|" : "") + kLegend;
}

const char* operation(U8 operation, const char* migrateWord)
{
    switch (operation) {
    case 1:
        return "Consistency Check";
    case 2:
        return "Background Initialization";
    case 3:
        return "Initialization";
    case 4:
        // Hands back the caller's own pointer, so that word must outlive the use of the result.
        // The other results are literals.
        return migrateWord;
    case 5:
        return "Erase";
    default:
        return "None";
    }
}

std::string progressPercent(const Progress& p)
{
    // No percent sign is added, because the column title already carries it.
    return usable(p) ? std::to_string(percentOf(p.progress)) : "-";
}

// Assumes the rest runs at the average rate so far. With 13107 of 65535 done (20 %) after 60
// seconds, each percent took 3 seconds, so 80 more need 240 and the text is "4 Minutes". A
// finished counter gives "-".
std::string timeLeft(const Progress& p)
{
    if (p.status != QK8_PROGRESS_STATUS_PERCENT_AND_TIME || p.progress == 0xFFFF)
        return "-";
    float percent = static_cast<float>(p.progress) * 100.0f / 65535.0f;
    // Nothing done yet gives no rate to go by. A long run at a tiny percentage leaves more
    // seconds than an int holds (up to about 2.8e14): they are counted in 64 bits.
    long long seconds =
        percent > 0.0f ? static_cast<long long>(static_cast<float>(p.elapsedSecs) / percent * (100.0f - percent)) : 0;
    return durationText(seconds);
}

// Drops what is smaller than a minute once a minute is reached: 59 gives "59 Seconds", 3661 gives
// "1 Hours 1 Minutes" and 90000 gives "1 Days 1 Hours 0 Minutes". The units are always plural.
std::string durationText(long long seconds)
{
    char text[96];
    if (seconds <= 59) {
        snprintf(text, sizeof text, "%lld Seconds", seconds);
        return text;
    }
    long long minutes = seconds / 60;
    if (minutes <= 59)
        snprintf(text, sizeof text, "%lld Minutes", minutes);
    else if (minutes <= 1439)
        snprintf(text, sizeof text, "%lld Hours %lld Minutes", minutes / 60, minutes % 60);
    else
        snprintf(text, sizeof text, "%lld Days %lld Hours %lld Minutes", minutes / 1440, (minutes % 1440) / 60,
                 minutes % 60);
    return text;
}

// Differs from operation in two ways: the word for operation 4 is chosen here by kle, and an
// unknown code reads "Unknown" instead of "None". An erase at 13107 gives "Erase (20%)", or "Erase
// (Suspended) (20%)" when paused.
std::string backgroundOperation(const Progress& p, bool kle)
{
    const char* name = nullptr;
    switch (p.operation) {
    case 0:
        return "None";
    case 1:
        name = "Consistency Check";
        break;
    case 2:
        name = "Background Initialization";
        break;
    case 3:
        name = "Initialization";
        break;
    case 4:
        name = kle ? "Transformation" : "Online Capacity Expansion";
        break;
    case 5:
        name = "Erase";
        break;
    default:
        return "Unknown";
    }
    char text[96];
    // Both conditions together come first; tested singly, one of the two facts would be lost from
    // the text.
    if (p.suspended && usable(p))
        snprintf(text, sizeof text, "%s (Suspended) (%d%%)", name, percentOf(p.progress));
    else if (p.suspended)
        snprintf(text, sizeof text, "%s (Suspended)", name);
    else if (usable(p))
        snprintf(text, sizeof text, "%s (%d%%)", name, percentOf(p.progress));
    else
        snprintf(text, sizeof text, "%s (Active)", name);
    // "(Active)" appears just for a running operation whose status carries no percentage.
    return text;
}

const char* eraseType(U8 type)
{
    return pdEraseTypeText(type);
}

const char* driveWriteCache(U8 policy)
{
    // There is no unknown case: values from 2 up read "Disabled".
    return policy == 0 ? "Default" : policy == 1 ? "Enabled" : "Disabled";
}

const char* powerSave(U8 policy)
{
    // The codes are not consecutive, so they are searched by value instead of used as an index.
    // Without a match the result is null, which callers must test before making a string.
    static constexpr CodeText kTexts[] = {{1, "None"}, {2, "Default"}, {4, "T10"}};
    return codeText(kTexts, policy, nullptr);
}

std::string accessPolicyStatus(U16 status, const char* vdWord)
{
    char text[160];
    // The status is compared as a whole and not bit by bit, so 5 gives "Unknown" and not the texts
    // of 1 and 4.
    switch (status) {
    case 0:
        snprintf(text, sizeof text, "%s has desired access", vdWord);
        break;
    case 1:
        snprintf(text, sizeof text, "%s access has been reduced due to preserved cache", vdWord);
        break;
    case 4:
        snprintf(text, sizeof text, "%s access has been reduced due to %s state Offline", vdWord, vdWord);
        break;
    case 8:
        snprintf(text, sizeof text, "%s access has been reduced due to controller in safe mode", vdWord);
        break;
    default:
        return "Unknown";
    }
    return text;
}

const char* initState(U8 state)
{
    static const char* const kStates[] = {"No Init", "Quick Init", "Full Init"};
    // Null instead of "Unknown" tells the caller there is no value to print.
    return state < 3 ? kStates[state] : nullptr;
}

const char* secured(U8 encryptionType)
{
    // From 2 up the text is empty, not null, so it can be used directly as a string.
    return encryptionType == 0 ? "No" : encryptionType == 1 ? "Yes" : "";
}

const char* cacheBypassMode(U8 mode)
{
    static const char* const kModes[] = {"Cachebypass Not Performed For Any IOs",
                                         "Cachebypass Based on Cachebypass size", "Cachebypass All Write IOs"};
    return mode < 3 ? kModes[mode] : "Unknown";
}

const char* cacheBypassSize(U8 size)
{
    // Each step doubles the size, so index 3 is 512 KiB.
    static const char* const kSizes[] = {"Cachebypass-64KiB", "Cachebypass-128KiB", "Cachebypass-256KiB",
                                         "Cachebypass-512KiB", "Cachebypass-1024KiB"};
    return size < 5 ? kSizes[size] : "Unknown";
}

const char* dataFormat(U8 sglType)
{
    return sglType == 1 ? "PRP" : sglType == 2 ? "SGL" : "None";
}

const char* yesNo(bool yes)
{
    return yes ? "Yes" : "No";
}

// VD_PROP_COUNT and above give an empty key instead of a read past the table. With kle set, a
// property without its own wording falls back to the default one.
const char* propertyKey(VdProperty p, bool kle)
{
    if (p >= VD_PROP_COUNT)
        return "";
    return kle && kKeys[p].kle ? kKeys[p].kle : kKeys[p].key;
}

}  // namespace vdtext
