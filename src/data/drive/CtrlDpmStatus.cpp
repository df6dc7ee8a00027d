// Drive performance monitoring's state and the drives of each phase: the controller's
// answer that reads the drive data, so it sits with it.
#include <vector>

#include "data/controller/CtrlDataManager.h"
#include "data/drive/DriveDataManager.h"
#include "facade/ArkLIBFacadePerfMonitor.h"
#include "wire/qk8/PerfMonitor.h"

namespace {

// Fetches the monitoring state and four drive bitmaps in one library call, turns each bitmap into
// persistent ids and has DriveDataManager build the rows for them. The state record stays in
// m_dpmStatus until the next call, while the bitmaps are freed before returning, on success and on
// failure.
const char* stateText(U8 state)
{
    static const char* const kStates[] = {"Ready", "Active", "Stopped"};
    return state < sizeof kStates / sizeof kStates[0] ? kStates[state] : "";
}

// The persistent ids of a bitmap's set bits, in ascending order, at most its valid bits.
std::vector<int> idsOf(const QK8_BITMAP* map)
{
    std::vector<int> ids;
    const U32 valid = map->numberOfValidBits;
    const U8* bytes = reinterpret_cast<const U8*>(map->w);
    // Bits are stored in whole 32-bit words, so the length is rounded up: 40 valid bits take two
    // words, 8 bytes. Bit 3 of byte 1 gives id 11.
    const U32 length = (valid + 31) / 32 * 4;
    for (U32 b = 0; b < length && ids.size() < valid; ++b)
        for (U32 j = 0; j < 8 && ids.size() < valid; ++j)
            if ((bytes[b] >> j) & 1)
                ids.push_back(static_cast<int>(8 * b + j));
    return ids;
}

}  // namespace

int CtrlDataManager::getDPMStatus(json::Object& objResp)
{
    DriveDataManager* drives = DriveDataManager::getInstance(getController());
    if (drives == nullptr)
        return -1;
    QK8_BITMAP* maps[4] = {};
    // The record of an earlier call is released before the pointer is reused, or it would leak.
    qk8FreeRecord(m_dpmStatus);
    m_dpmStatus = nullptr;
    int status = ArkLIBFacadePerfMonitor::getInstance()->getDPMStatus(getTriModeCtrlId(), &m_dpmStatus, &maps[0],
                                                                      &maps[1], &maps[2], &maps[3]);
    if (status != 0) {
        for (QK8_BITMAP* m : maps)
            qk8FreeRecord(m);
        return status;
    }
    objResp["DPM State"] = json::String(stateText(m_dpmStatus->state));
    // In the order in which the maps are passed to the library call; the index ties each title to
    // its map.
    static const char* const kLists[] = {"Ongoing Drives", "Completed Drives", "Pending Drives", "Failed Drives"};
    int result = 0;
    for (int i = 0; i < 4; ++i) {
        if (maps[i] == nullptr || maps[i]->numberOfValidBits == 0)
            continue;
        std::vector<int> ids = idsOf(maps[i]);
        // A map can have valid bits with none set; its list is then left out of the answer.
        if (ids.empty())
            continue;
        json::Array rows;
        result = drives->showDriveFromBitMap(ids.data(), static_cast<int>(ids.size()), rows);
        if (!rows.Empty())
            objResp[kLists[i]] = std::move(rows);
    }
    for (QK8_BITMAP* m : maps)
        qk8FreeRecord(m);
    return result;
}
