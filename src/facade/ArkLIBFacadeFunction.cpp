// Controller function requests: the function list, each function's properties, the
// maps of drives and logical drives to functions, the function profiles and the
// auto-assign policy.
#include "facade/ArkLIBFacadeFunction.h"
#include "facade/RequestParts.h"
#include "wire/Address.h"
#include "wire/Qk8Opcodes.h"

using namespace qk8req;

namespace {

constexpr U32 kFunctionListBytes = 4096;
constexpr U32 kMaxFunctions = 512;
constexpr U32 kPropBytes = sizeof(QK8_CTRL_FUNC_PROPERTIES);
constexpr U32 kPolicyBytes = sizeof(QK8_CTRL_FUNC_AUTO_ASSIGN_POLICY_PROPERTIES);

// The function list's own test: every element it has was placed, in a record of
// known element size that its 4096 bytes hold.
bool functionListFits(const QK8_ARRAY_HEADER& h)
{
    return h.availableNumberOfElements == h.numberOfArrayElements && h.sizeOfEachElementInBytes != 0 &&
           static_cast<U32>(h.numberOfArrayElements) * h.sizeOfEachElementInBytes + sizeof(QK8_ARRAY_HEADER) <=
               kFunctionListBytes;
}

// A list never claims more functions than its buffer holds, so that its readers may
// walk it by its count.
void clampToBuffer(QK8_CTRL_FUNC_INFO_ARRAY* a, U32 bytes)
{
    QK8_ARRAY_HEADER& h = a->arrayHeader;
    U32 room = h.sizeOfEachElementInBytes ? (bytes - sizeof(QK8_ARRAY_HEADER)) / h.sizeOfEachElementInBytes : 0;
    if (h.availableNumberOfElements > room)
        h.availableNumberOfElements = static_cast<U16>(room);
    if (h.numberOfArrayElements > room)
        h.numberOfArrayElements = static_cast<U16>(room);
}

}  // namespace

ArkLIBFacadeFunction* ArkLIBFacadeFunction::getInstance()
{
    static ArkLIBFacadeFunction instance;
    return &instance;
}

U32 ArkLIBFacadeFunction::getControllerFunctionInfo(U32 ctrlId, QK8_CTRL_FUNC_INFO_ARRAY** functionInfoArray,
                                                    QK8_CTRL_FUNC_INFO_ARRAY** functionPopInfoArray,
                                                    QK8_CTRL_LIMITED_INFO** funcLtdInfo,
                                                    QK8_CTRL_LIMITED_INFO** funcpopLtdInfo)
{
    Trace t("ArkLIBFacade::getControllerFunctionInfo");
    if (!functionInfoArray || !functionPopInfoArray)
        return t.exit(static_cast<U32>(-1));
    U32 bytes[2] = {kFunctionListBytes, kFunctionListBytes};
    QK8_CTRL_FUNC_INFO_ARRAY** arrays[2] = {functionInfoArray, functionPopInfoArray};
    for (U32 i = 0; i < 2; ++i)
        *arrays[i] = alloc<QK8_CTRL_FUNC_INFO_ARRAY>(bytes[i]);
    auto send = [&]() {
        const Qk8Entry e[] = {in(*functionInfoArray, bytes[0]), in(*functionPopInfoArray, bytes[1]),
                              in(target(funcLtdInfo), sizeof(QK8_CTRL_LIMITED_INFO)),
                              in(target(funcpopLtdInfo), sizeof(QK8_CTRL_LIMITED_INFO))};
        int code = sendEntries(t.name, ctrlId, QK8_DCMD_CTRL_FUNC_INFO_GET, qk8req::zeroMbox(), e);
        if (code != 0)
            for (auto* a : arrays)
                release(a);
        return code;
    };
    auto done = [&]() {
        for (U32 i = 0; i < 2; ++i)
            clampToBuffer(*arrays[i], bytes[i]);
        return t.exit(0u);
    };
    int code = send();
    if (code != 0)
        return t.exit(static_cast<U32>(code));
    if (functionListFits((*functionInfoArray)->arrayHeader) && functionListFits((*functionPopInfoArray)->arrayHeader))
        return done();
    U32 counts[2];
    for (U32 i = 0; i < 2; ++i) {
        counts[i] = (*arrays[i])->arrayHeader.availableNumberOfElements;
        if (counts[i] > kMaxFunctions)
            counts[i] = kMaxFunctions;
    }
    if (counts[0] == 0)
        return done();
    for (U32 i = 0; i < 2; ++i) {
        U64 needed =
            static_cast<U64>((*arrays[i])->arrayHeader.sizeOfEachElementInBytes) * counts[i] + sizeof(QK8_ARRAY_HEADER);
        if (needed > kQk8MaxRecordBytes) {
            for (auto* a : arrays)
                release(a);
            return t.exit(static_cast<U32>(refuseReply(t.name, kQk8ReplyTooLarge)));
        }
        bytes[i] = static_cast<U32>(needed);
    }
    for (U32 i = 0; i < 2; ++i) {
        release(arrays[i]);
        *arrays[i] = alloc<QK8_CTRL_FUNC_INFO_ARRAY>(bytes[i]);
    }
    code = send();
    if (code != 0)
        return t.exit(static_cast<U32>(code));
    return done();
}

U32 ArkLIBFacadeFunction::getControllerFuncProperties(U32 ctrlId, DCMD_MBOX mbox, QK8_CTRL_FUNC_PROPERTIES** funcProp,
                                                      QK8_CTRL_FUNC_PROPERTIES** populatedFuncProp,
                                                      QK8_CTRL_FUNC_PROPERTIES** modifiableFuncProp)
{
    Trace t("ArkLIBFacade::getControllerFuncProperties");
    DCMD_MBOX m = qk8req::zeroMbox();
    m.s[0] = mbox.s[0];
    const Qk8Entry e[] = {in(target(funcProp), kPropBytes), in(target(populatedFuncProp), kPropBytes),
                          in(target(modifiableFuncProp), kPropBytes)};
    return t.exit(static_cast<U32>(sendEntries(t.name, ctrlId, QK8_DCMD_CTRL_FUNC_PROP_GET, m, e)));
}

U32 ArkLIBFacadeFunction::setControllerFuncProperties(U32 ctrlId, DCMD_MBOX mbox,
                                                      QK8_CTRL_FUNC_PROPERTIES* qkCtrlFuncProperties)
{
    Trace t("ArkLIBFacade::setControllerFuncProperties");
    if (!qkCtrlFuncProperties)
        return t.exit(static_cast<U32>(-1));
    DCMD_MBOX m = qk8req::zeroMbox();
    m.w[0] = mbox.w[0];
    const Qk8Entry e[] = {out(qkCtrlFuncProperties, kPropBytes)};
    return t.exit(static_cast<U32>(sendEntries(t.name, ctrlId, QK8_DCMD_CTRL_FUNC_PROP_SET, m, e)));
}

U32 ArkLIBFacadeFunction::getControllerFuncPDMapInfo(U32 ctrlId, U8 ctrlFuncID,
                                                     QK8_CTRL_FUNC_PD_AU_MAP_ARRAY** pdFuncMapArray,
                                                     QK8_PD_AU_REF_ARRAY** auRefArray)
{
    Trace t("ArkLIBFacade::getControllerFuncPDMapInfo");
    if (!pdFuncMapArray || !auRefArray)
        return t.exit(static_cast<U32>(-1));
    DCMD_MBOX m = qk8req::zeroMbox();
    m.s[0] = ctrlFuncID;
    const Qk8Entry e[] = {var(0), var(1)};
    const Qk8Out o[] = {{slot(pdFuncMapArray), kFirstPassBytes, sizeof(QK8_CTRL_FUNC_PD_AU_MAP)},
                        {slot(auRefArray), kFunctionListBytes, sizeof(QK8_PD_AU_REF)}};
    return t.exit(static_cast<U32>(
        sendArrayReads(t.name, ctrlId, QK8_DCMD_FUNC_TO_PD_MAP_GET, m, e, o, Qk8OnFailure::Null, false, 0)));
}

U32 ArkLIBFacadeFunction::setControllerFuncPDMap(U32 ctrlId, DCMD_MBOX mbox, QK8_PD_AU_REF_ARRAY* qkPdFuncRefArr)
{
    Trace t("ArkLIBFacade::setControllerFuncPDMap");
    if (!qkPdFuncRefArr)
        return t.exit(static_cast<U32>(-1));
    DCMD_MBOX m = qk8req::zeroMbox();
    m.w[0] = mbox.w[0];
    m.w[1] = mbox.w[1];
    markArray(qkPdFuncRefArr->arrayHeader);
    const Qk8Entry e[] = {out(qkPdFuncRefArr, sentArrayBytes(qkPdFuncRefArr->arrayHeader, sizeof(QK8_PD_AU_REF)))};
    return t.exit(static_cast<U32>(sendEntries(t.name, ctrlId, QK8_DCMD_FUNC_TO_PD_MAP_SET, m, e)));
}

U32 ArkLIBFacadeFunction::getControllerFuncLDMapInfo(U32 ctrlId, U8 ctrlFuncID,
                                                     QK8_CTRL_FUNC_LD_MAP_ARRAY** ldFuncMapArray,
                                                     QK8_REF_ARRAY** auRefArray)
{
    Trace t("ArkLIBFacade::getControllerFuncLDMapInfo");
    if (!ldFuncMapArray || !auRefArray)
        return t.exit(static_cast<U32>(-1));
    DCMD_MBOX m = qk8req::zeroMbox();
    m.s[0] = ctrlFuncID;
    const Qk8Entry e[] = {var(0), var(1)};
    const Qk8Out o[] = {{slot(ldFuncMapArray), kFirstPassBytes, sizeof(QK8_CTRL_FUNC_LD_MAP)},
                        {slot(auRefArray), kFirstPassBytes, sizeof(QK8_REF)}};
    return t.exit(static_cast<U32>(
        sendArrayReads(t.name, ctrlId, QK8_DCMD_FUNC_TO_LD_MAP_GET, m, e, o, Qk8OnFailure::Null, false, 0)));
}

U32 ArkLIBFacadeFunction::setControllerFuncLDMap(U32 ctrlId, DCMD_MBOX mbox, QK8_REF_ARRAY* qkLdRefArr)
{
    Trace t("ArkLIBFacade::setControllerFuncLDMap");
    if (!qkLdRefArr)
        return t.exit(static_cast<U32>(-1));
    DCMD_MBOX m = qk8req::zeroMbox();
    m.w[0] = mbox.w[0];
    m.w[1] = mbox.w[1];
    markArray(qkLdRefArr->arrayHeader);
    const Qk8Entry e[] = {out(qkLdRefArr, sentArrayBytes(qkLdRefArr->arrayHeader, sizeof(QK8_REF)))};
    return t.exit(static_cast<U32>(sendEntries(t.name, ctrlId, QK8_DCMD_FUNC_TO_LD_MAP_SET, m, e)));
}

U32 ArkLIBFacadeFunction::getControllerFuncProfileInfo(U32 ctrlId, QK8_CTRL_FUNC_PROFILE_INFO_ARRAY** qkProfileArr)
{
    Trace t("ArkLIBFacade::getControllerFuncProfileInfo");
    if (!qkProfileArr)
        return t.exit(static_cast<U32>(-1));
    // One pass whatever the count: the array is only checked.
    const Qk8Entry e[] = {var(0)};
    Qk8Out list{slot(qkProfileArr), kFirstPassBytes, sizeof(QK8_CTRL_FUNC_PROFILE_INFO)};
    list.standsUpTo = 0xFFFF;
    Qk8ArrayRules rules = placedFirst();
    rules.byOutputs = true;
    return t.exit(static_cast<U32>(sendArrayReads(t.name, ctrlId, QK8_DCMD_FUNC_PROFILE_INFO_GET, qk8req::zeroMbox(), e,
                                                  std::span<const Qk8Out>(&list, 1), rules)));
}

U32 ArkLIBFacadeFunction::setControllerFuncProfileInfo(U32 ctrlId, U8 profileID, bool optForce)
{
    Trace t("ArkLIBFacade::setControllerFuncProfileInfo");
    DCMD_MBOX m = qk8req::zeroMbox();
    m.b[4] = profileID;
    m.b[5] = optForce ? 1 : 0;
    return t.exit(static_cast<U32>(sendRefDcmd(t.name, ctrlId, QK8_DCMD_FUNC_PROFILE_SELECT, m, nullptr, 0)));
}

U32 ArkLIBFacadeFunction::getFunctionAutoAssignInfo(
    U32 ctrlId, QK8_CTRL_FUNC_AUTO_ASSIGN_POLICY_PROPERTIES* autoAssPol_,
    QK8_CTRL_FUNC_AUTO_ASSIGN_POLICY_PROPERTIES* autoAssPolPop_,
    QK8_CTRL_FUNC_AUTO_ASSIGN_POLICY_PROPERTIES* autoAssPolMod_,
    QK8_CTRL_FUNC_AUTO_ASSIGN_POLICY_PROPERTIES_ARRAY** suppAutoAssPol,
    QK8_CTRL_FUNC_AUTO_ASSIGN_POLICY_PROPERTIES_ARRAY** suppAutoAssPolImm,
    QK8_CTRL_FUNC_AUTO_ASSIGN_POLICY_PROPERTIES* autoAssPolDefault_)
{
    Trace t("ArkLIBFacade::getFunctionAutoAssignInfo");
    if (!suppAutoAssPol || !suppAutoAssPolImm)
        return t.exit(static_cast<U32>(-1));
    const Qk8Entry e[] = {in(autoAssPol_, kPolicyBytes),
                          in(autoAssPolPop_, kPolicyBytes),
                          in(autoAssPolMod_, kPolicyBytes),
                          var(0),
                          var(1),
                          in(autoAssPolDefault_, kPolicyBytes)};
    const Qk8Out o[] = {{slot(suppAutoAssPol), kFirstPassBytes, kPolicyBytes},
                        {slot(suppAutoAssPolImm), kFirstPassBytes, kPolicyBytes}};
    return t.exit(static_cast<U32>(sendArrayReads(t.name, ctrlId, QK8_DCMD_FUNC_AUTO_ASSIGN_GET, qk8req::zeroMbox(), e,
                                                  o, Qk8OnFailure::Null, true)));
}

U32 ArkLIBFacadeFunction::setAutoAssignPolicy(U32 ctrlId, QK8_CTRL_FUNC_AUTO_ASSIGN_POLICY_PROPERTIES* cfgParams)
{
    Trace t("ArkLIBFacade::setAutoAssignPolicy");
    if (!cfgParams)
        return t.exit(static_cast<U32>(-1));
    qk8SetRegularHeader(cfgParams->header, kPolicyBytes);
    const _AK8_DATA_BUF_T r = fillAKDataBuf(addr(cfgParams), kPolicyBytes, AK8_DIR_WRITE);
    return t.exit(
        static_cast<U32>(sendRefDcmd(t.name, ctrlId, QK8_DCMD_FUNC_AUTO_ASSIGN_SET, qk8req::zeroMbox(), &r, 1)));
}

U32 ArkLIBFacadeFunction::setImmedAutoAssignPolicy(U32 ctrlId, QK8_CTRL_FUNC_AUTO_ASSIGN_POLICY_PROPERTIES* cfgParams,
                                                   QK8_BITMAP_BUFFER* m_immDrives, QK8_BITMAP_BUFFER** m_succDrives)
{
    Trace t("ArkLIBFacade::setImmedAutoAssignPolicy");
    if (!cfgParams || !m_immDrives || !m_succDrives || !*m_succDrives)
        return t.exit(static_cast<U32>(-1));
    qk8SetRegularHeader(cfgParams->header, kPolicyBytes);
    U32 bytes = m_immDrives->header.availableSizeInBytes;
    const _AK8_DATA_BUF_T r[] = {fillAKDataBuf(addr(cfgParams), kPolicyBytes, AK8_DIR_WRITE),
                                 fillAKDataBuf(addr(m_immDrives), bytes, AK8_DIR_WRITE),
                                 fillAKDataBuf(addr(*m_succDrives), bytes, AK8_DIR_READ)};
    return t.exit(static_cast<U32>(
        sendRefDcmd(t.name, ctrlId, QK8_DCMD_FUNC_AUTO_ASSIGN_SET_IMMEDIATE, qk8req::zeroMbox(), r, 3)));
}
