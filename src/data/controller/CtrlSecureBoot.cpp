// The secure boot state of IO unit page 8, and the key instances of IO unit page 17
// when the current key is held there. A page is read only as far as it arrived: a
// field past its end counts as 0 and a digest entry past it is not shown.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/StringUtils.h"
#include "data/controller/CtrlDataManager.h"
#include "data/controller/CtrlFields.h"
#include "data/controller/CtrlSecurityTexts.h"
#include "data/controller/CtrlShowText.h"
#include "facade/ArkLIBFacade.h"
#include "output/CLIHelper.h"
#include "output/DebugFileLogger.h"
#include "output/rows/RowValues.h"
#include "wire/MpiPages.h"

namespace {

using ctrlshow::kPageTypeIoUnit;
using ctrlshow::kReadCurrent;

constexpr QK8_FIELD kSupportSvn = staticInfoField("adapterOperations.supportSVN");

struct DigestSize {
    const char* size;
    const char* suffix;
    U32 bytes;
};
const DigestSize kDigestSizes[] = {
    {"Unused", "Unused", 0},
    {"SHA256", "256", 32},
    {"SHA512", "512", 64},
    {"SHA384", "384", 48},
};
const DigestSize kUnknownDigest = {"Unknown", "Unknown", 0};
const char* const kHashFamilies[] = {"None", "SHA1", "SHA2", "SHA3"};

// A page read whole; released on every way out.
struct Page {
    U8* bytes = nullptr;
    U16 length = 0;
    ~Page() { qk8FreeRecord(bytes); }
};

// Two lower-case hex digits and a blank per byte: a key shown as a hex dump.
std::string keyHex(const U8* key, size_t bytes)
{
    std::string text;
    text.reserve(bytes * 3);
    char byte[4];
    for (size_t i = 0; i < bytes; ++i) {
        snprintf(byte, sizeof byte, "%.2x ", key[i]);
        text += byte;
    }
    return text;
}

}  // namespace

namespace ctrlsecurity {

std::string secureBootStateText(U8 state)
{
    std::string text;
    if (state & 1)
        text = "Enabled";
    if (state == 0)
        text = "Disabled";
    if (state & 2)
        text += text.empty() ? "Key Update Pending" : ", Key Update Pending";
    if (state & 4)
        text += text.empty() ? "SVN Update Pending" : ", SVN Update Pending";
    return text.empty() ? "Unknown" : text;
}

std::string secureBootModeText(U8 mode)
{
    std::string text;
    if (mode & 2)
        text = "Hard Secure";
    if (mode & 1)
        text += "Configurable Secure";
    if (mode & 4)
        text += " Debug";
    if (mode & 8)
        text += " Recertified";
    return text.empty() ? "Unknown" : text;
}

const char* keySlotStatusText(U8 s)
{
    if ((s & 7) == 7)
        return "Invalid";
    if ((s & 3) == 3)
        return "Valid";
    if (s & 1)
        return "Update In Progress";
    if (s == 0)
        return "Available";
    return "-";
}

}  // namespace ctrlsecurity

int CtrlDataManager::getSecureBootDetails(json::Object& objResp, bool details)
{
    int status = getQkCtrlInfo(false);
    if (status != 0)
        return status;
    Page page;
    status = GetConfigPageByPagenum(8, kReadCurrent, kPageTypeIoUnit, &page.bytes, page.length, 0);
    DEBUG_LOG(4, "CtrlDataManager::getSecureBootDetails - page 8 retCode:%d bytes:%u", status, page.length);
    if (status != 0 || page.bytes == nullptr)
        return status;
    MPI3_IO_UNIT_PAGE8 p8{};
    memcpy(&p8, page.bytes, std::min<size_t>(page.length, sizeof p8));
    DEBUG_LOG(4, "CtrlDataManager::getSecureBootDetails - SBMode:0x%x Flags:0x%x PendingSvnTime:%u", p8.SBMode,
              p8.Flags, p8.PendingSvnTime);

    objResp["Secure Boot State"] = json::String(ctrlsecurity::secureBootStateText(p8.SBState));
    objResp["Secure Boot Mode"] = json::String(ctrlsecurity::secureBootModeText(p8.SBMode));
    objResp["Total Number Of Key Slots"] = json::Number(p8.NumSlots);
    objResp["Number Of Key Slots Used"] = json::Number(static_cast<U8>(p8.NumSlots - p8.SlotsAvailable));
    objResp["Remaining Key Slots"] = json::Number(p8.SlotsAvailable);
    const bool keyInPage17 = (p8.Flags & MPI3_IOUNIT8_FLAGS_CURRENT_KEY_IOUNIT17) != 0;
    int keySize = 0;
    if (!keyInPage17)
        objResp["Current Key Encryption Algorithm"] =
            json::String(CLIHelper::getEncAlgorithmName(p8.CurrentKeyEncryptionAlgo, &keySize));

    const U8 sizeCode = p8.KeyDigestHashAlgo & 0x1F, familyCode = p8.KeyDigestHashAlgo >> 5;
    const DigestSize& digest = sizeCode < std::size(kDigestSizes) ? kDigestSizes[sizeCode] : kUnknownDigest;
    const char* family = familyCode < std::size(kHashFamilies) ? kHashFamilies[familyCode] : "Unknown";
    objResp["Key Hash Size"] = json::String(digest.size);
    objResp["Key Hash Version"] = json::String(family);
    objResp["Key Hash Algorithm"] = json::String(std::string(family) + "-" + digest.suffix);

    char svn[100];
    snprintf(svn, sizeof svn, "%02d.%02d.%02d.%02d", p8.CurrentSvn.Major, p8.CurrentSvn.Minor, p8.CurrentSvn.Unit,
             p8.CurrentSvn.Dev);
    objResp["Security Version Number"] = json::String(svn);
    const U32 svnValue = qk8GetField(m_qkStaticCtrlInfo_, kSupportSvn);
    const U32 svnPopulated = qk8GetField(m_qkPopulatedStaticCtrlInfo_, kSupportSvn);
    DEBUG_LOG(4, "CtrlDataManager::getSecureBootDetails - supportSVN:%u populated:%u", svnValue, svnPopulated);
    if (svnValue && svnPopulated) {
        U32 days = 0, hours = 0, minutes = 0;
        convertMinutestoDayHrsMin(p8.PendingSvnTime, &days, &hours, &minutes);
        char left[40];
        snprintf(left, sizeof left, "%02u:%02u:%02u", days, hours, minutes);
        objResp["SVN Commit Time Remaining (DD:HH:MM)"] = json::String(left);
    }
    if (p8.Flags & MPI3_IOUNIT8_FLAGS_QR_CAPABLE) {
        objResp["Security QR Capable"] = json::String("Yes");
        objResp["Security QR Secured"] = rows::yesNo(p8.Flags & MPI3_IOUNIT8_FLAGS_QR_SECURED);
    } else if (p8.Flags & MPI3_IOUNIT8_FLAGS_FW_QR_CAPABLE) {
        objResp["Security FW QR Capable"] = json::String("Yes");
        objResp["Security FW QR Secured"] = rows::yesNo(p8.Flags & MPI3_IOUNIT8_FLAGS_FW_QR_SECURED);
    }
    if (!details)
        return 0;

    if (keyInPage17) {
        getCurrentKeyFromIOUnit17(objResp);
    } else if (keySize > 0) {
        objResp["Current Key"] =
            json::String(keyHex(p8.CurrentKey, static_cast<size_t>(keySize)), json::String::HexDump);
    }
    if (digest.bytes == 0)
        return 0;
    const bool metadata = (p8.Flags & MPI3_IOUNIT8_FLAGS_DIGEST_FORM_MASK) == MPI3_IOUNIT8_FLAGS_DIGEST_FORM_METADATA;
    json::Array slots;
    for (U32 k = 0; k < p8.NumSlots; ++k) {
        const U32 entry = MPI3_IOUNIT8_DIGEST_OFFSET + MPI3_IOUNIT8_DIGEST_BYTES * k;
        if (entry + MPI3_IOUNIT8_DIGEST_BYTES > page.length)
            break;
        const U8* e = page.bytes + entry;
        const U8* d = e + (metadata ? MPI3_IOUNIT8_METADATA_DIGEST_DATA : 0);
        std::string hex;
        char byte[3];
        for (U32 i = 0; i < digest.bytes; ++i) {
            snprintf(byte, sizeof byte, "%02x", d[i]);
            hex += byte;
        }
        json::Object slot;
        slot["Index"] = json::Number(k);
        slot["Key Digest"] = json::String(hex);
        if (metadata)
            slot["Slot Status"] = json::String(ctrlsecurity::keySlotStatusText(e[0]));
        slots.Insert(slot);
    }
    if (!slots.Empty())
        objResp["Security Key Information"] = slots;
    return 0;
}

int CtrlDataManager::getCurrentKeyFromIOUnit17(json::Object& objResp)
{
    U32 count = 0;
    for (U32 index = 0;; ++index) {
        Page page;
        int status = GetConfigPageByPagenum(17, kReadCurrent, kPageTypeIoUnit, &page.bytes, page.length, index);
        DEBUG_LOG(4, "CtrlDataManager::getCurrentKeyFromIOUnit17 - instance %u of %u retCode:%d", index, count, status);
        if (status != 0 || page.bytes == nullptr)
            return status;
        MPI3_IO_UNIT_PAGE17 p17{};
        memcpy(&p17, page.bytes, std::min<size_t>(page.length, sizeof p17));
        const char* algorithm = CLIHelper::getEncAlgorithmName(p17.EncryptionAlgorithm, nullptr);
        DEBUG_LOG(4, "CtrlDataManager::getCurrentKeyFromIOUnit17 - algorithm %u (%s)", p17.EncryptionAlgorithm,
                  algorithm);
        // Only the key bytes that arrived are shown.
        const size_t arrived = page.length > sizeof p17 ? page.length - sizeof p17 : 0;
        json::Object instance;
        instance["Encryption Algorithm"] = json::String(algorithm);
        instance["Encryption Key"] = json::String(
            keyHex(page.bytes + sizeof p17, std::min<size_t>(p17.KeyLength, arrived)), json::String::HexDump);
        char name[64];
        snprintf(name, sizeof name, "Encryption Key Details %u", index);
        objResp[name] = instance;
        if (index == 0)
            count = p17.NumInstances;
        if (index + 1 >= count)
            return 0;
    }
}
