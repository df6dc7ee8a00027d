// Enclosure requests: all enclosure records in up to two passes, the current
// reference of one enclosure, and the power of a drive slot.
#include <cstring>

#include "facade/ArkLIBFacade.h"
#include "facade/FacadeRequest.h"
#include "wire/Qk8Opcodes.h"

using namespace facadereq;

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

int ArkLIBFacade::getEnclInfo(U32 ctrlId, DCMD_MBOX mbox, QK8_ENCL_INFO_ARRAY** enclInfo,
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
    U32 bytes[kEnclosureArrays];
    auto releaseAll = [&]() {
        for (void** s : slots)
            qk8req::release(s);
    };
    auto pass = [&]() {
        _AK8_DATA_BUF_T r[kEnclosureArrays];
        for (U32 i = 0; i < kEnclosureArrays; ++i) {
            *slots[i] = qk8AllocRecord(bytes[i]);
            r[i] = fillAKDataBuf(addr(*slots[i]), bytes[i], AK8_DIR_READ);
        }
        int code = sendDcmd(t.name, ctrlId, QK8_DCMD_ENCL_INFO_GET, m, r, kEnclosureArrays);
        if (code != 0)
            releaseAll();
        return code;
    };
    // The arrays stand only when each holds what its header says it placed.
    auto stand = [&]() {
        _AK8_DATA_BUF_T r[kEnclosureArrays];
        for (U32 i = 0; i < kEnclosureArrays; ++i)
            r[i] = fillAKDataBuf(addr(*slots[i]), bytes[i], AK8_DIR_READ);
        int code = checkArrayReplies(t.name, std::span<const _AK8_DATA_BUF_T>(r, kEnclosureArrays));
        if (code != 0)
            releaseAll();
        return code;
    };
    for (U32& b : bytes)
        b = kFirstPassBytes;
    int code = pass();
    if (code != 0)
        return t.exit(code);

    const QK8_ARRAY_HEADER* h[kEnclosureArrays];
    for (U32 i = 0; i < kEnclosureArrays; ++i)
        h[i] = static_cast<const QK8_ARRAY_HEADER*>(*slots[i]);
    DEBUG_LOG(4,
              "ArkLIBFacade::getEnclInfo - EnclCount:%d EnclSlotMapCount:%d EnclPartnerListCount:%d "
              "SizeOfEachEnclPartnerList:%d EnclReceptacleMapCount:%d enclOEMCount:%d",
              h[0]->availableNumberOfElements, h[1]->availableNumberOfElements, h[2]->availableNumberOfElements,
              h[2]->sizeOfEachElementInBytes, h[3]->availableNumberOfElements, h[4]->availableNumberOfElements);
    _AK8_DATA_BUF_T first[kEnclosureArrays];
    for (U32 i = 0; i < kEnclosureArrays; ++i)
        first[i] = fillAKDataBuf(addr(*slots[i]), kFirstPassBytes, AK8_DIR_READ);
    if (recordsFit(std::span<const _AK8_DATA_BUF_T>(first, kEnclosureArrays)))
        return t.exit(stand());

    // One array too large re-reads all five at their exact sizes.
    bool refused = false;
    for (U32 i = 0; i < kEnclosureArrays; ++i) {
        bytes[i] = secondPassBytes(*h[i], kMaxElementBytes[i]);
        refused = refused || bytes[i] == 0;
    }
    releaseAll();
    if (refused)
        return t.exit(refuseReply(t.name, kQk8ReplyTooLarge));
    code = pass();
    return t.exit(code != 0 ? code : stand());
}

int ArkLIBFacade::getUpdatedEnclRef(int ctrlId, U16 enclID, U32* EnclRef)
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

int ArkLIBFacadeQK::setDriveDfcState(U32 ctrlId, DCMD_MBOX mbox)
{
    Trace t("ArkLIBFacadeQK::setDriveDfcState");
    DCMD_MBOX m = zeroMbox();
    m.w[0] = mbox.w[0];
    m.s[2] = mbox.s[2];
    m.b[6] = mbox.b[6];
    return t.exit(sendDcmd(t.name, ctrlId, QK8_DCMD_PD_DFC_POWER_STATE_SET, m, nullptr, 0));
}
