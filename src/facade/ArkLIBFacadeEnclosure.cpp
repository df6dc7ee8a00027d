// Enclosure requests: all enclosure records in up to two passes, the current
// reference of one enclosure, and the power of a drive slot.
#include <cstring>

#include "facade/ArkLIBFacadeEnclosure.h"
#include "facade/RequestParts.h"
#include "wire/Qk8Opcodes.h"

using namespace qk8req;

namespace {

constexpr U32 kEnclosureArrays = 5;

// The largest element each array can have: partner lists and connector maps grow
// with the counts they carry.
constexpr U32 kMaxElementBytes[kEnclosureArrays] = {
    sizeof(QK8_ENCL_INFO),
    sizeof(QK8_ENCL_SLOT_MAP),
    offsetof(QK8_ENCL_PARTNER_LIST, enclPartnerPersistentIds) + 2 * 255,
    offsetof(QK8_ENCL_RECEPTACLE_MAP, receptacleIndex) + 255,
    sizeof(QK8_ENCL_OEM_INFO),
};

// Buffers 3 to 7 of the one-enclosure read: the outputs it does not use.
constexpr U32 kUnusedOutputs = 5;

}  // namespace

ArkLIBFacadeEnclosure* ArkLIBFacadeEnclosure::getInstance()
{
    static ArkLIBFacadeEnclosure instance;
    return &instance;
}

int ArkLIBFacadeEnclosure::getEnclInfo(U32 ctrlId, DCMD_MBOX mbox, QK8_ENCL_INFO_ARRAY** enclInfo,
                                       QK8_ENCL_SLOT_MAP_ARRAY** enclSlotMapInfo,
                                       QK8_ENCL_PARTNER_LIST_ARRAY** enclPartnerListInfo,
                                       QK8_ENCL_RECEPTACLE_MAP_ARRAY** enclReceptacleMapInfo,
                                       QK8_ENCL_OEM_INFO_ARRAY** enclOEMInfoArray)
{
    Trace t("ArkLIBFacade::getEnclInfo");
    void** slots[kEnclosureArrays] = {reinterpret_cast<void**>(enclInfo), reinterpret_cast<void**>(enclSlotMapInfo),
                                      reinterpret_cast<void**>(enclPartnerListInfo),
                                      reinterpret_cast<void**>(enclReceptacleMapInfo),
                                      reinterpret_cast<void**>(enclOEMInfoArray)};
    for (void** s : slots)
        if (!s)
            return t.exit(-1);
    DCMD_MBOX m = zeroMbox();
    m.s[0] = mbox.s[0];
    Qk8Entry e[kEnclosureArrays];
    Qk8Out o[kEnclosureArrays];
    for (U32 i = 0; i < kEnclosureArrays; ++i) {
        e[i] = var(static_cast<int>(i));
        o[i] = {slots[i], kFirstPassBytes, kMaxElementBytes[i]};
        o[i].maxBytes = kMaxSecondPassBytes;
    }
    Qk8ArrayRules rules = placedFirst();
    rules.afterFirstPass = [](std::span<void* const> first) {
        QK8_ARRAY_HEADER h[kEnclosureArrays];
        for (U32 i = 0; i < kEnclosureArrays; ++i)
            memcpy(&h[i], first[i], sizeof h[i]);
        DEBUG_LOG(4,
                  "ArkLIBFacade::getEnclInfo - EnclCount:%d EnclSlotMapCount:%d EnclPartnerListCount:%d "
                  "SizeOfEachEnclPartnerList:%d EnclReceptacleMapCount:%d enclOEMCount:%d",
                  h[0].availableNumberOfElements, h[1].availableNumberOfElements, h[2].availableNumberOfElements,
                  h[2].sizeOfEachElementInBytes, h[3].availableNumberOfElements, h[4].availableNumberOfElements);
    };
    // One array too large re-reads all five at their exact sizes.
    return t.exit(sendArrayReads(t.name, ctrlId, QK8_DCMD_ENCL_INFO_GET, m, e, o, rules));
}

int ArkLIBFacadeEnclosure::getUpdatedEnclRef(int ctrlId, U16 enclID, U32* EnclRef)
{
    Trace t("ArkLIBFacade::getUpdatedEnclRef");
    DCMD_MBOX m = zeroMbox();
    m.s[0] = enclID;
    auto* info = qk8req::alloc<QK8_ENCL_INFO_ARRAY>(kFirstPassBytes);
    auto* refs = qk8req::alloc<QK8_REF_ARRAY>(kFirstPassBytes);
    _AK8_DATA_BUF_T r[1 + kUnusedOutputs + 1];
    r[0] = fillAKDataBuf(addr(info), kFirstPassBytes, AK8_DIR_READ);
    for (U32 i = 1; i <= kUnusedOutputs; ++i)
        r[i] = fillAKDataBuf(0, 0, AK8_DIR_READ);
    r[1 + kUnusedOutputs] = fillAKDataBuf(addr(refs), kFirstPassBytes, AK8_DIR_READ);
    int code = sendDcmd(t.name, static_cast<U32>(ctrlId), QK8_DCMD_ENCL_INFO_GET, m, r, 1 + kUnusedOutputs + 1);
    if (code == 0 && EnclRef)
        *EnclRef = refs->refArray[0].ref;
    qk8FreeRecord(info);
    qk8FreeRecord(refs);
    return t.exit(code);
}

int ArkLIBFacadeEnclosure::setDriveDfcState(U32 ctrlId, DCMD_MBOX mbox)
{
    Trace t("ArkLIBFacadeQK::setDriveDfcState");
    DCMD_MBOX m = zeroMbox();
    m.w[0] = mbox.w[0];
    m.s[2] = mbox.s[2];
    m.b[6] = mbox.b[6];
    return t.exit(sendDcmd(t.name, ctrlId, QK8_DCMD_PD_DFC_POWER_STATE_SET, m, nullptr, 0));
}
