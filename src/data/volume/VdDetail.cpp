// The detailed view of one virtual drive: its list row and legend, the rows of its
// drives with their legend, the LU/NS rows of those drives and its properties.
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "base/StringUtils.h"
#include "data/DataWording.h"
#include "data/Qk8Fields.h"
#include "data/config/ConfigDataManager.h"
#include "data/config/PhysicalDevice.h"
#include "data/controller/CtrlDataManager.h"
#include "data/volume/VdDataQki.h"
#include "data/volume/VdTexts.h"
#include "data/volume/VolumeDataManager.h"
#include "facade/ArkLIBFacade.h"
#include "facade/ArkLIBFacadeConfig.h"
#include "facade/ArkLIBFacadeCtrl.h"
#include "model/ControllerId.h"
#include "output/json/Writer.h"
#include "output/rows/RowValues.h"
#include "wire/qk8/DriveAu.h"
#include "wire/qk8/SecureErase.h"

namespace {

constexpr U8 kSmallestShownStrip = 6;
constexpr U32 kNaaBytes = 16;
constexpr U8 kNoFunction = 0xFF;
constexpr size_t kEraseTextBytes = 200;

bool textWriter()
{
    return json::WriterFactory::getWriterType() == json::WriterFactory::LegacyWriter;
}

json::String yesNoText(bool yes)
{
    return json::String(vdtext::yesNo(yes));
}

DCMD_MBOX zeroMbox()
{
    DCMD_MBOX m;
    memset(&m, 0, sizeof m);
    return m;
}

}  // namespace

int VdDataQki::getVdDetldInfo(json::Object& objVd, char* ctrlID, bool osDriveName)
{
    ConfigDataManager* cdm = ConfigDataManager::getInstance(controllerPtr_);
    VolumeDataManager* vm = VolumeDataManager::getInstance(controllerPtr_);
    CtrlDataManager* ctrl = CtrlDataManager::getInstance(controllerPtr_);
    if (!cdm || !vm || !ctrl)
        return -1;
    int status = getQkLdProperties();
    if (status != 0)
        return status;
    json::Object row;
    status = getVdInfo(row);
    if (status != 0)
        return status;
    if (!vdIdQkiPtr_)
        return -1;
    const U16 target = vdIdQkiPtr_->getTargetId();
    Resource* w = rows::words();
    char key[128];
    if (textWriter()) {
        snprintf(key, sizeof key, "/%s/v%d", ctrlID ? ctrlID : "", target);
        json::Array one;
        one.Insert(row);
        objVd[key] = std::move(one);
    } else {
        objVd["VD Info"] = std::move(row);
    }
    objVd["Legacy Message"] = json::String(getLegends(0));
    status = getQkLdInfo();
    if (status != 0)
        return status;

    ArrayList<PhysicalDevice*> drives(32);
    cdm->getPdListInLd(&drives, target);
    json::Array driveRows;
    PhysicalDevice* legendDrive = nullptr;
    for (U16 i = 0; i < drives.getCount(); ++i) {
        bool missing = false;
        status = drives.get(i)->isPdMissing(&missing);
        if (status != 0)
            return status;
        if (missing)
            continue;
        json::Object pdRow;
        status = drives.get(i)->PdInfo(pdRow);
        if (status != 0)
            return status;
        legendDrive = drives.get(i);
        if (!pdRow.Empty())
            driveRows.Insert(std::move(pdRow));
    }
    if (textWriter())
        snprintf(key, sizeof key, "%ss for %s %d", w->STR_PD_OBJ, w->STR_VD_OBJ, target);
    else
        snprintf(key, sizeof key, "%ss", w->STR_PD_OBJ);
    objVd[key] = std::move(driveRows);
    if (legendDrive)
        objVd["Legacy Message"] = json::String(legendDrive->getLegends());
    json::Array luns;
    status = getVDLunInfo(luns);
    if (status != 0)
        return status;
    if (!luns.Empty()) {
        if (textWriter())
            snprintf(key, sizeof key, "LU/NS Details for %s %d", w->STR_VD_OBJ, target);
        else
            snprintf(key, sizeof key, "LU/NS Details for %s", w->STR_VD_OBJ);
        objVd[key] = std::move(luns);
    }

    json::Object props;
    status = detailProperties(props, osDriveName);
    if (status != 0)
        return status;
    if (textWriter())
        snprintf(key, sizeof key, "VD%d Properties", target);
    else
        snprintf(key, sizeof key, "VD Properties");
    objVd[key] = std::move(props);
    return 0;
}

int VdDataQki::detailProperties(json::Object& props, bool osDriveName)
{
    using namespace vdtext;
    CtrlDataManager* ctrl = CtrlDataManager::getInstance(controllerPtr_);
    VolumeDataManager* vm = VolumeDataManager::getInstance(controllerPtr_);
    if (!ctrl || !vm || !vdIdQkiPtr_)
        return -1;
    const U16 target = vdIdQkiPtr_->getTargetId();
    const U32 ctrlId = libraryId();
    // The creation time reads the drive's records afresh: read it before the records
    // are looked at (its failure still ends the detail, with nothing of it shown).
    char created[64] = {};
    const int createdStatus = getVdCreatedDateTime(created);
    const QK8_LD_PARAMETERS* p = qkLdParametersPtr_;
    const QK8_LD_PROPERTIES* v = qkLdPropertiesPtr_;
    const QK8_LD_PROPERTIES* pop = qkLdPopulatedPropertiesPtr_;
    auto key = [&](VdProperty which) { return propertyKey(which, isOEMkl); };
    auto param = [&](Qk8FieldName<kQk8LdParametersFieldTable> name) {
        return qk8Field<kQk8LdParametersFieldTable>(p, name);
    };
    char text[1024];

    U8 strip = 0;
    int status = getStripeSize(&strip);
    if (status != 0)
        return status;
    if (strip <= kSmallestShownStrip) {
        props[key(VD_PROP_STRIP_SIZE)] = json::String("-");
    } else {
        text[0] = 0;
        ConvertSizetoUnits(1ull << (strip - 1), text, 0);
        props[key(VD_PROP_STRIP_SIZE)] = json::String(text);
    }
    if (qkLdInfoPtr_) {
        props[key(VD_PROP_BLOCK_SIZE)] = json::RealNumber(qkLdInfoPtr_->userDataBlockSize, json::RealNumber::NoDecimal);
        props[key(VD_PROP_NUMBER_OF_BLOCKS)] =
            json::RealNumber(qkLdInfoPtr_->sizeInBlocks, json::RealNumber::NoDecimal);
    }
    if (ctrl->isEmulatedDrivesSupported()) {
        U16 emulated = 0;
        isVdEmulated(&emulated);
        props[key(VD_PROP_EMULATED_DRIVE)] = yesNoText(emulated != 0);
    }
    U8 depth = 0, perSpan = 0;
    status = getSpanDepth(&depth);
    if (status != 0)
        return status;
    props[key(VD_PROP_SPAN_DEPTH)] = json::Number(static_cast<long>(depth));
    status = getNumDrivesPerSpan(&perSpan);
    if (status != 0)
        return status;
    props[key(VD_PROP_NUMBER_OF_DRIVES)] = json::Number(static_cast<long>(perSpan) * depth);
    U8 diskCache = 0;
    bool populated = false, modifiable = false;
    status = getDiskCachePolicy(&diskCache, &populated, &modifiable);
    if (status != 0)
        return status;
    if (populated)
        props[key(VD_PROP_DRIVE_WRITE_CACHE)] = json::String(driveWriteCache(diskCache));
    if (v && pop && pop->psPolicy && powerSave(v->psPolicy))
        props[key(VD_PROP_DEFAULT_POWER_SAVE)] = json::String(powerSave(v->psPolicy));
    if (p && powerSave(p->currentPSPolicy))
        props[key(VD_PROP_CURRENT_POWER_SAVE)] = json::String(powerSave(p->currentPSPolicy));
    props[key(VD_PROP_ACCESS_POLICY_STATUS)] =
        json::String(p ? accessPolicyStatus(p->accessPolicyStatus, rows::words()->STR_VD_OBJ) : std::string("Unknown"));
    if (v && pop && pop->noBGI)
        props[key(VD_PROP_AUTO_BGI)] = json::String(v->noBGI ? "Off" : "On");
    U8 encryption = 0;
    status = getEncryptionType(&encryption);
    if (status != 0)
        return status;
    props[key(VD_PROP_SECURED)] = json::String(secured(encryption));
    if (p) {
        if (const char* init = initState(static_cast<U8>(param("status.initState"))))
            props[key(VD_PROP_INIT_STATE)] = json::String(init);
        props[key(VD_PROP_CONSISTENT)] = p->PRL == 0 ? json::String("N/A") : yesNoText(param("status.isConsistent"));
        props[key(VD_PROP_MORPHING)] = yesNoText(param("status.isMorphing"));
        props[key(VD_PROP_CACHE_PRESERVED)] = yesNoText(param("status.isCachePreserved"));
        props[key(VD_PROP_BAD_BLOCK_EXISTS)] = yesNoText(param("status.badBlocksExist"));
        props[key(VD_PROP_READY_FOR_OS)] = yesNoText(!param("status.notReady"));
        props[key(VD_PROP_BBM_THRESHOLD)] = yesNoText(param("status.ldbbmThresholdExceed"));
    }
    QK8_LD_PROGRESS* progress = nullptr;
    if (getProgress(&progress) == 0 && progress) {
        Progress pr;
        pr.operation = progress->operation;
        pr.status = static_cast<U8>(qk8Field<kQk8ProgressFieldTable>(&progress->progress, "info.status"));
        pr.suspended = qk8Field<kQk8ProgressFieldTable>(&progress->progress, "info.suspended") != 0;
        pr.progress = progress->progress.qkProgress.progress;
        props[key(VD_PROP_BACKGROUND_OPERATIONS)] = json::String(backgroundOperation(pr, isOEMkl));
    }
    bool eraseOffered = false;
    QK8_SECURE_ERASE_INFO_ARRAY* erase = nullptr;
    if (ctrl->isVDEraseSupported(&eraseOffered) == 0 && eraseOffered &&
        ArkLIBFacadeConfig::getInstance()->getVDSecureEraseInfo(ctrlId, target, &erase) == 0 && erase) {
        std::string names;
        const QK8_ARRAY_HEADER& h = erase->arrayHeader;
        const U8* at = reinterpret_cast<const U8*>(erase) + sizeof(QK8_ARRAY_HEADER);
        for (U16 i = 0; h.sizeOfEachElementInBytes >= sizeof(QK8_SECURE_ERASE_INFO) && i < h.availableNumberOfElements;
             ++i) {
            QK8_SECURE_ERASE_INFO e;
            memcpy(&e, at + static_cast<size_t>(i) * h.sizeOfEachElementInBytes, sizeof e);
            const char* name = eraseType(e.eraseType);
            if (!name || names.size() + strlen(name) + 2 >= kEraseTextBytes)
                continue;
            names += (names.empty() ? "" : ", ") + std::string(name);
        }
        if (!names.empty())
            props[key(VD_PROP_ERASE_TYPES)] = json::String(names);
    }
    if (erase)
        qk8FreeRecord(erase);
    DCMD_MBOX m = zeroMbox();
    if (ctrl->isQueryTypeSupported(QK8_QUERY_TYPE_LD_CTRL_FUNC_EXPOSED_TO_HOST)) {
        m.b[0] = QK8_QUERY_TYPE_LD_CTRL_FUNC_EXPOSED_TO_HOST;
        m.w[1] = 0xFF;
    } else {
        m.b[0] = QK8_QUERY_TYPE_LD_EXPOSED_TO_HOST;
    }
    QK8_BITMAP* exposed = nullptr;
    if (ArkLIBFacadeCtrl::getInstance()->getQueryList(ctrlId, m, &exposed) == 0 && exposed)
        props[key(VD_PROP_EXPOSED_TO_OS)] =
            yesNoText(target < exposed->numberOfValidBits && qk8BitmapTest(exposed, target));
    if (exposed)
        qk8FreeRecord(exposed);
    if (createdStatus != 0)
        return createdStatus;
    props[key(VD_PROP_CREATION_TIME)] = json::String(created);
    bool bypass = false;
    if (ctrl->isCbsupported(&bypass) == 0 && bypass) {
        U8 mode = 0, size = 0;
        bool modePop = false, sizePop = false;
        status = getCachebypassMode(&mode, &modePop, &modifiable);
        if (status != 0)
            return status;
        if (modePop)
            props[key(VD_PROP_DEFAULT_CB_MODE)] = json::String(cacheBypassMode(mode));
        status = getCachebypassSize(&size, &sizePop, &modifiable);
        if (status != 0)
            return status;
        if (sizePop && mode == QK8_CACHEBYPASS_MODE_SIZE)
            props[key(VD_PROP_DEFAULT_CB_SIZE)] = json::String(cacheBypassSize(size));
        U8 current = static_cast<U8>(param("characteristics.cacheBypassMode"));
        props[key(VD_PROP_CURRENT_CB_MODE)] = json::String(cacheBypassMode(current));
        if (current == QK8_CACHEBYPASS_MODE_SIZE)
            props[key(VD_PROP_CURRENT_CB_SIZE)] =
                json::String(cacheBypassSize(static_cast<U8>(param("characteristics.cacheBypassIOSize"))));
    }
    // The NAA name leads the vital product data; a shorter payload has none.
    if (qkLdVpdInfoPtr_ && qkLdVpdInfoPtr_->header.availableSizeInBytes >= kNaaBytes) {
        std::string naa;
        for (U32 i = 0; i < kNaaBytes; ++i) {
            char hex[3];
            snprintf(hex, sizeof hex, "%02x", qkLdVpdInfoPtr_->data[i]);
            naa += hex;
        }
        props[key(VD_PROP_NAA_ID)] = json::String(naa);
    }
    if (osDriveName) {
        char name[100] = {};
        U32 ns = 0;
        if (vm->getOSDriveName(target, name, ns) == 0)
            props[key(VD_PROP_OS_DRIVE_NAME)] = json::String(name[0] ? name : "N/A");
    }
    U8 unmap = 0, wsUnmap = 0;
    if (ctrl->isUnmapVDSupported(&unmap) == 0 && unmap) {
        if (qk8Field<kQk8LdPropertiesFieldTable>(pop, "unmapEnabled"))
            props[key(VD_PROP_DEFAULT_UNMAP)] = yesNoText(qk8Field<kQk8LdPropertiesFieldTable>(v, "unmapEnabled"));
        props[key(VD_PROP_CURRENT_UNMAP)] = yesNoText(param("characteristics.unmapEnabled"));
    }
    if (ctrl->isWSUnmapVDSupported(&wsUnmap) == 0 && wsUnmap) {
        if (qk8Field<kQk8LdPropertiesFieldTable>(pop, "wsUnmapEnabled"))
            props[key(VD_PROP_DEFAULT_WS_UNMAP)] = yesNoText(qk8Field<kQk8LdPropertiesFieldTable>(v, "wsUnmapEnabled"));
        props[key(VD_PROP_CURRENT_WS_UNMAP)] = yesNoText(param("characteristics.wsUnmapEnabled"));
    }
    props[key(VD_PROP_LU_NS_COUNT)] = json::Number(static_cast<long>(p ? p->numAUs : 0));
    props[key(VD_PROP_DATA_FORMAT)] = json::String(dataFormat(static_cast<U8>(param("characteristics.pdSGLType"))));
    char serial[1024] = {};
    if (getVDSerialNo(serial) == 0 && serial[0])
        props[key(VD_PROP_SERIAL_NUMBER)] = json::String(serial);
    if (ctrl->isMultiFunctionSupported() && p) {
        if (p->ctrlFuncId == kNoFunction)
            props[key(VD_PROP_MAPPED_FUNCTION)] = json::String("-");
        else
            props[key(VD_PROP_MAPPED_FUNCTION)] = json::Number(static_cast<long>(p->ctrlFuncId));
        if (p->hostns)
            props[key(VD_PROP_HOST_NAMESPACE)] = json::Number(static_cast<long>(p->hostns));
    }
    return 0;
}
