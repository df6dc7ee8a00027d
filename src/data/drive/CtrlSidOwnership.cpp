// The drives' SID credential ownership: the controller's credentials and, in detail,
// the drives whose SID the firmware manages or that are in the security default
// state, as drive rows. It reads the drive data, so it sits with it.
#include <algorithm>
#include <vector>

#include "data/Qk8Release.h"
#include "data/config/ConfigDataManager.h"
#include "data/controller/CtrlDataManager.h"
#include "data/drive/DriveDataManager.h"
#include "facade/ArkLIBFacadePlatformSecurity.h"
#include "output/DebugFileLogger.h"
#include "wire/qk8/PlatformSecurity.h"

namespace {

// Asks the library for two credential records and two drive bitmaps, turns the credential codes
// into texts and, when detail is wanted, the bitmaps into drive rows. The controller's highest
// persistent id is needed first, because it goes into the request and also sets how many bytes of
// each bitmap may be read. A code that is neither of the two known ones becomes an empty text.
const char* credentialName(U8 code)
{
    return code == QK8_DCMD_CTRL_SID_CREDENTIAL_MSID ? "MSID" : code == QK8_DCMD_CTRL_SID_CREDENTIAL_FW ? "FW" : "";
}

// The persistent ids of the set bits, in ascending order: at most the valid bits, and
// only bits inside the buffer of `bufferBytes` that arrived.
std::vector<int> idsOf(const QK8_BITMAP_BUFFER* map, U32 bufferBytes)
{
    std::vector<int> ids;
    // This test has to precede the computation of room, which is unsigned and would wrap to a huge
    // value for a buffer shorter than its headers.
    if (map == nullptr || bufferBytes < sizeof(QK8_BITMAP_BUFFER) - sizeof(U32))
        return ids;
    const U32 valid = map->bitmap.numberOfValidBits;
    const U8* bytes = reinterpret_cast<const U8*>(map->bitmap.w);
    const U32 room = bufferBytes - (sizeof(QK8_API_HEADER) + 4);
    // The smaller of what the map claims and what the buffer holds: 100 valid bits need 16 bytes,
    // but with room for 8 only ids 0 to 63 can be found.
    const U32 length = std::min<U32>((valid + 31) / 32 * 4, room);
    for (U32 b = 0; b < length && ids.size() < valid; ++b)
        for (U32 j = 0; j < 8 && ids.size() < valid; ++j)
            if ((bytes[b] >> j) & 1)
                ids.push_back(static_cast<int>(8 * b + j));
    return ids;
}

}  // namespace

// Returns -1 when there is no drive manager or no highest persistent id, otherwise the library's
// status. If the call succeeds without both credential records, the result is 0 and objResp is
// unchanged.
int CtrlDataManager::getCtrlSIDOwnershipInfo(json::Object& objResp, bool isDet)
{
    DriveDataManager* drives = DriveDataManager::getInstance(controllerPtr_);
    if (drives == nullptr)
        return -1;
    U16 maxPersistentId = 0;
    if (getMaxPersistentId(&maxPersistentId) != 0)
        return -1;
    QK8_CTRL_SID_CREDENTIAL_INFO *info = nullptr, *pop = nullptr;
    QK8_BITMAP_BUFFER *byFw = nullptr, *bySidSet = nullptr;
    int status = static_cast<int>(ArkLIBFacadePlatformSecurity::getInstance()->getCtrlSIDOwnershipInfo(
        getTriModeCtrlId(), &info, &pop, &byFw, &bySidSet, maxPersistentId));
    DEBUG_LOG(4, "CtrlDataManager::getCtrlSIDOwnershipInfo - retCode:%d maxPersistentId:%u", status, maxPersistentId);
    // Takes the pointer values, so it must come after the call that sets them, and before the
    // first return that follows.
    Qk8Release release{static_cast<void*>(info), static_cast<void*>(pop), static_cast<void*>(byFw),
                       static_cast<void*>(bySidSet)};
    if (status != 0 || info == nullptr || pop == nullptr)
        return status;
    DEBUG_LOG(4, "CtrlDataManager::getCtrlSIDOwnershipInfo - current:%u requested:%u supported:0x%x default:%u",
              info->currentSIDCredential, info->requestedSIDCredential, info->supportedSIDCredential,
              info->defaultSIDCredential);
    // The supported mask decides for all the credential members; when it is not populated none of
    // them is shown, but the drive lists below still can be.
    if (pop->supportedSIDCredential != 0) {
        objResp["Current SID Credential"] = json::String(credentialName(info->currentSIDCredential));
        // Anything but the firmware credential reads "None" here, where credentialName would give
        // "MSID" or an empty text.
        objResp["Requested SID Credential"] =
            json::String(info->requestedSIDCredential == QK8_DCMD_CTRL_SID_CREDENTIAL_FW ? "FW" : "None");
        objResp["Default SID Credential"] = json::String(credentialName(info->defaultSIDCredential));
        std::string supported;
        // The mask is indexed by credential code, one bit for each. With both bits set the text is
        // "MSID, FW", with only the second "FW".
        if (info->supportedSIDCredential & (1u << QK8_DCMD_CTRL_SID_CREDENTIAL_MSID))
            supported = "MSID";
        if (info->supportedSIDCredential & (1u << QK8_DCMD_CTRL_SID_CREDENTIAL_FW))
            supported += supported.empty() ? "FW" : ", FW";
        if (!supported.empty())
            objResp["Supported SID Credential"] = json::String(supported);
    }
    if (!isDet)
        return 0;
    status = 0;
    // Computed from the same id that went into the request, so that idsOf stays within the buffer.
    const U32 bufferBytes = qk8BitmapBytes(maxPersistentId) + sizeof(QK8_API_HEADER);
    const std::pair<const QK8_BITMAP_BUFFER*, const char*> maps[] = {{byFw, "Drive Security Firmware Managed"},
                                                                     {bySidSet, "Drive Security Default"}};
    for (const auto& [map, member] : maps) {
        if (map == nullptr || map->bitmap.numberOfValidBits == 0)
            continue;
        std::vector<int> ids = idsOf(map, bufferBytes);
        DEBUG_LOG(4, "CtrlDataManager::getCtrlSIDOwnershipInfo - %s: %zu drives of %u bits", member, ids.size(),
                  map->bitmap.numberOfValidBits);
        if (ids.empty())
            continue;
        // Runs only when there are ids to show, just before the rows are built from the drive
        // data.
        ConfigDataManager::getInstance(controllerPtr_)->updateConfig(controllerPtr_, false, false, true, false, false);
        json::Array rows;
        status = drives->showDriveFromBitMap(ids.data(), static_cast<int>(ids.size()), rows);
        // A list without rows adds no member, so a missing title means there was nothing to show.
        if (!rows.Empty())
            objResp[member] = rows;
    }
    return status;
}
