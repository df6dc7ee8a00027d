// NVMe drives reformatted (their capacity, namespace limits, current formats and the
// formats they can take) and unusable drives explained (why the firmware holds them
// back and whether recovery can bring them back).
#include <cstdio>
#include <utility>

#include "base/StringUtils.h"
#include "data/PdOutputTexts.h"
#include "data/controller/CtrlDataManager.h"
#include "data/drive/PdDataQki.h"
#include "facade/ArkLIBFacade.h"
#include "facade/ArkLIBFacadeDriveInfo.h"
#include "facade/ArkLIBFacadeDriveOps.h"
#include "model/ControllerId.h"
#include "output/messages/Resource.h"
#include "wire/Ak8Types.h"
#include "wire/Qk8Opcodes.h"

namespace {

constexpr U8 kBufferStatusSuccess = AK8_API_BUFFER_STATUS_SUCCESS;

json::TrivialType_T<std::string> text(const std::string& s)
{
    return json::TrivialType_T<std::string>(s);
}

std::string sizeText(U64 blocks512, U8 base)
{
    char buf[64] = {};
    ConvertSizetoUnits(blocks512 / 2, buf, base);
    return buf;
}

}  // namespace

std::string PdDataQki::locationText()
{
    U16 encl = kNoId16;
    getEnclDeviceId(&encl);
    char buf[32];
    if (encl == kNoId16)
        snprintf(buf, sizeof buf, " ");
    else
        snprintf(buf, sizeof buf, "%d", encl);
    std::string out = buf;
    if (qkPdStaticInfoPopulatedPtr_ && qkPdStaticInfoPopulatedPtr_->slotNumber)
        snprintf(buf, sizeof buf, ":%d", qkPdStaticInfoPtr_->slotNumber);
    else
        snprintf(buf, sizeof buf, ":-");
    return out + buf;
}

int PdDataQki::showDriveReconfigInfo(U8 pdType, json::Array& arrReconInfo, json::Array& arrCurrFmtInfo,
                                     json::Array& arrSuppFmtInfo)
{
    int status = getQkPdInfo(false, false, false);
    if (status != 0)
        return status;
    U8 base = 1;
    if (CtrlDataManager* ctrl = CtrlDataManager::getInstance(controllerPtr_))
        ctrl->getSupportedSizeBaseUnits(&base);
    U16 pid = 0;
    getDeviceId(&pid);
    auto* id = dynamic_cast<TriModeCtrlId*>(controllerIdPtr_);
    if (id == nullptr)
        return -1;
    status = getQkPdInfo(true, true, false);
    if (status != 0)
        return status;
    DCMD_MBOX mbox{};
    mbox.s[0] = pid;
    mbox.b[2] = pdType;
    QK8_PD_NVME_RECONFIGURE_INFO info{}, populated{};
    QK8_PD_NVME_RECONFIGURE_FORMAT_INFO_ARRAY* options = nullptr;
    QK8_PD_NVME_FORMAT_INFO_ARRAY* formats = nullptr;
    status = ArkLIBFacadeDriveInfo::getInstance()->getReconfigurInfo(id->getCtrlId(), mbox, &info, &options, &formats,
                                                                     &populated);
    if (status != 0)
        return status;
    if (((info.header.info >> 3) & 7) == kBufferStatusSuccess) {
        json::Object o;
        o["EID:Slt"] = text(locationText());
        o["PID"] = json::TrivialType_T<long>(pid);
        o["TotalCapacity"] = text(populated.sizeIn512Blocks ? sizeText(info.sizeIn512Blocks, base) : "-");
        o["RemainingSize"] =
            text(populated.unallocatedSizeIn512Blocks ? sizeText(info.unallocatedSizeIn512Blocks, base) : "-");
        if (populated.nsOptions & 1)
            o["MgmtSupported"] = text((info.nsOptions & 1) ? "Yes" : "No");
        if (populated.nsOptions & 0xFE)
            o["MaxSupNS"] = json::TrivialType_T<long>((info.nsOptions >> 1) & 0x7F);
        if (populated.nsOptions & 0x100)
            o["UnfrmFmtReq"] = text((info.nsOptions & 0x100) ? "Yes" : "No");
        arrReconInfo.Insert(o);
    }
    if (options && options->arrayHeader.sizeOfEachElementInBytes >= sizeof(QK8_PD_NVME_RECONFIGURE_FORMAT_INFO)) {
        const U8* e = reinterpret_cast<const U8*>(options) + sizeof(QK8_ARRAY_HEADER);
        for (U16 i = 0; i < options->arrayHeader.availableNumberOfElements; ++i) {
            const auto* f = reinterpret_cast<const QK8_PD_NVME_RECONFIGURE_FORMAT_INFO*>(
                e + static_cast<size_t>(i) * options->arrayHeader.sizeOfEachElementInBytes);
            json::Object o;
            o["PID"] = json::TrivialType_T<long>(pid);
            o["NSID"] = json::TrivialType_T<long>(f->ns);
            o["ReconfigOptions"] = text(nvmeReconfigOptionsText(f->reconfigureOptions));
            o["MetaDataType"] = text(nvmeMetadataOptionsText(f->metadataTypeOptions));
            arrSuppFmtInfo.Insert(o);
        }
    }
    if (formats && formats->arrayHeader.sizeOfEachElementInBytes >= sizeof(QK8_PD_NVME_FORMAT_INFO)) {
        const U8* e = reinterpret_cast<const U8*>(formats) + sizeof(QK8_ARRAY_HEADER);
        for (U16 i = 0; i < formats->arrayHeader.availableNumberOfElements; ++i) {
            const auto* f = reinterpret_cast<const QK8_PD_NVME_FORMAT_INFO*>(
                e + static_cast<size_t>(i) * formats->arrayHeader.sizeOfEachElementInBytes);
            json::Object o;
            o["PID"] = json::TrivialType_T<long>(pid);
            o["NSID"] = json::TrivialType_T<long>(f->ns);
            o["Size"] = text(sizeText(f->sizeIn512Blocks, base));
            if (const char* c = nvmeConfigText(f->configuration))
                o["Config"] = text(c);
            if (const char* m = nvmeMetadataText(f->metadataType))
                o["MetaDataType"] = text(m);
            arrCurrFmtInfo.Insert(std::move(o));
        }
    }
    qk8FreeRecord(options);
    qk8FreeRecord(formats);
    return 0;
}

int PdDataQki::startDriveReconfig(QK8_PD_NVME_FORMAT_INFO_ARRAY* fmtInfo)
{
    int status = getQkPdInfo(false, false, false);
    if (status != 0)
        return status;
    auto* id = dynamic_cast<TriModeCtrlId*>(controllerIdPtr_);
    if (id == nullptr)
        return -1;
    DCMD_MBOX mbox{};
    mbox.w[0] = qkPdStaticInfoPtr_->ref.ref;
    mbox.b[4] = 1;
    return ArkLIBFacadeDriveOps::getInstance()->issueDriveReconfigure(id->getCtrlId(), mbox, fmtInfo);
}

int PdDataQki::getUnusableDriveDetails(json::Object& objPd)
{
    int status = getQkPdInfo(false, false, false);
    if (status != 0)
        return status;
    const QK8_PD_DYNAMIC_INFO& v = *qkPdDynamicInfoPtr_;
    const QK8_PD_DYNAMIC_INFO& p = *qkPdDynamicInfoPopulatedPtr_;
    if (p.ref.qkDevRef.persistentId)
        objPd["PID"] = json::TrivialType_T<long>(v.ref.qkDevRef.persistentId);
    else
        objPd["PID"] = text("-");
    auto yesNo = [&](const char* key, Qk8FieldName<kQk8PdDynamicInfoFieldTable> field) {
        if (qk8Field<kQk8PdDynamicInfoFieldTable>(&p, field))
            objPd[key] = text(qk8Field<kQk8PdDynamicInfoFieldTable>(&v, field) ? "Yes" : "No");
        else
            objPd[key] = text("-");
    };
    yesNo("Recoverable", "recover.isPossible");
    yesNo("Recovery in Progress", "recover.isInProg");
    U8 recovery = p.recover.recoveryCode ? v.recover.recoveryCode : 0;
    int messageId = pdUnusableMessageId(v.recover.errorCode, recovery);
    std::string reason = messageId > 0    ? Resource::getInstance()->getCliMessage(messageId)
                         : messageId == 0 ? "Unknown"
                                          : "";
    // An unusable error code of 0 names no error.
    if (p.recover.errorCode && v.recover.errorCode)
        objPd["Error Details"] = text(reason);
    return 0;
}
