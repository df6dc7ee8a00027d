#include "model/ControllerExplorer.h"

#include <cstdlib>
#include <cstring>

#include "arklib/Ak8Library.h"
#include "base/StringUtils.h"
#include "facade/ArkLIBFacadeCtrl.h"
#include "facade/ArkLIBFacadeFunction.h"
#include "facade/FacadeSend.h"
#include "facade/response/ResponseHandler.h"
#include "output/DebugFileLogger.h"
#include "wire/ControllerFunctionRecords.h"
#include "wire/MpiWire.h"
#include "wire/Qk8Records.h"
#include "wire/qk8/FieldNames.h"
#include "wire/qk8/Function.h"

bool isAnyMFCtrlPresent = false;

namespace {

PROCESSLIBCOMMANDPTR g_testEntry = nullptr;

constexpr U32 kFirstListBytes = 1024;
constexpr U32 kInitBlockBytes = static_cast<U32>(ak8LibCmdSize(2));
constexpr U32 kExitBlockBytes = static_cast<U32>(ak8LibCmdSize(1));
static_assert(kInitBlockBytes == 1536 && kExitBlockBytes == 1512);
static_assert(sizeof(_AK8_CTRL_INFO_T) == 32);
static_assert(sizeof(QK8_CTRL_FUNC_INFO) == 96);

constexpr U32 kLimitedInfoOemOffset = 12;
static_assert(offsetof(QK8_CTRL_LIMITED_INFO, oem) == kLimitedInfoOemOffset);

// A 32-byte firmware text as the program shows it.
std::string convertText(const U8* field)
{
    char buffer[37] = {};
    handleUT8CharArray(reinterpret_cast<const char*>(field), 32, buffer, 0);
    return std::string(buffer);
}

void fillInitBlock(_AK8_LIB_CMD_PARAM_T* block, void* list, U32 length)
{
    std::memset(block, 0, kInitBlockBytes);
    block->numDataBufElements = 2;
    block->cmdType = 0;
    block->cmd = 0;
    block->cmdParam0.cmdParam_1b[0] = 1;  // initiator type
    block->databuf[1].address = reinterpret_cast<U64>(list);
    block->databuf[1].length = length;
    block->databuf[1].flags = AK8_DIR_READ;
}

}  // namespace

VurEzezIrodererirEdezaror* VurEzezIrodererirEdezaror::getInstance()
{
    static VurEzezIrodererirEdezaror explorer;
    return &explorer;
}

VurEzezIrodererirEdezaror::VurEzezIrodererirEdezaror()
    : m_akCtrlList(nullptr), m_ctrlIdListPtr(nullptr), pLibCmdPtr_(nullptr), akInitStatus_(false)
{
}

U32 VurEzezIrodererirEdezaror::facadeEntry(_AK8_LIB_CMD_PARAM_T* block)
{
    return getInstance()->processLibCommand(block);
}

VurEzezIrodererirEdezaror::~VurEzezIrodererirEdezaror()
{
    std::free(m_akCtrlList);
}

PROCESSLIBCOMMANDPTR VurEzezIrodererirEdezaror::libraryEntry() const
{
    return g_testEntry != nullptr ? g_testEntry : ProcessLibCommand8;
}

void VurEzezIrodererirEdezaror::setLibraryEntryForTest(PROCESSLIBCOMMANDPTR entry)
{
    g_testEntry = entry;
}

void VurEzezIrodererirEdezaror::resetForTest()
{
    VurEzezIrodererirEdezaror* e = getInstance();
    std::free(e->m_akCtrlList);
    e->m_akCtrlList = nullptr;
    e->m_ctrlIdListPtr = nullptr;
    e->pLibCmdPtr_ = nullptr;
    e->akInitStatus_ = false;
    e->initFailureStatus_ = 0;
    e->initFailureText_.clear();
    isAnyMFCtrlPresent = false;
}

U32 VurEzezIrodererirEdezaror::processLibCommand(_AK8_LIB_CMD_PARAM_T* block)
{
    if (pLibCmdPtr_ == nullptr) {
        return 1;
    }
    return pLibCmdPtr_(block);
}

int VurEzezIrodererirEdezaror::initLibrary(_AK8_CTRL_LIST_T** list)
{
    if (akInitStatus_) {
        return 0;
    }
    auto* block = static_cast<_AK8_LIB_CMD_PARAM_T*>(std::calloc(1, kInitBlockBytes));
    U32 length = kFirstListBytes;
    void* buffer = std::calloc(1, length);
    pLibCmdPtr_ = libraryEntry();
    fillInitBlock(block, buffer, length);
    U32 status = processLibCommand(block);
    if (status == 0) {
        QK8_ARRAY_HEADER header;
        std::memcpy(&header, buffer, sizeof header);
        // No more than 65535 controller entries: a larger claim sizes nothing.
        U32 needed = qk8ArrayReplyBytes(header, sizeof(_AK8_CTRL_INFO_T));
        if (needed > kFirstListBytes) {
            std::free(buffer);
            length = needed;
            buffer = std::calloc(1, length);
            fillInitBlock(block, buffer, length);
            status = processLibCommand(block);
        }
    }
    if (status != 0) {
        akInitStatus_ = false;
        initFailureStatus_ = status;
        ResponseHandler::checkAk8Response(block);
        __RESP_PARAMS response;
        ResponseHandler::getAk8ResponseData(&response);
        initFailureText_ = response.messageToReturn.empty() ? "Initialization failed" : response.messageToReturn;
        DEBUG_LOG(1, "VurEzezIrodererirEdezaror::initLibrary failed, status 0x%X", status);
        std::free(buffer);
        std::free(block);
        return static_cast<int>(status);
    }
    std::free(block);
    *list = static_cast<_AK8_CTRL_LIST_T*>(buffer);
    akInitStatus_ = true;
    return 0;
}

ControllerIdList* VurEzezIrodererirEdezaror::explore()
{
    DEBUG_LOG(3, "Entering VurEzezIrodererirEdezaror::explore");
    _AK8_CTRL_LIST_T* list = nullptr;
    int status = initLibrary(&list);
    if (status != 0 || list == nullptr) {
        return nullptr;
    }
    if (list->header.availableNumberOfElements == 0) {
        std::free(list);
        return nullptr;
    }
    std::free(m_akCtrlList);
    m_akCtrlList = list;
    fillCtrlIdList();
    ControllerIdList* ids = m_ctrlIdListPtr;
    m_ctrlIdListPtr = nullptr;
    if (ids != nullptr && ids->getCount() == 0) {
        delete ids;
        ids = nullptr;
    }
    DEBUG_LOG(3, "Exiting VurEzezIrodererirEdezaror::explore");
    return ids;
}

U32 VurEzezIrodererirEdezaror::getCtrlWorkingState(const _AK8_ADAPTER_STAT* stat)
{
    switch (stat->state) {
    case AK8_ADAPTER_STATE_READY:
        return kAdapterOperational;
    case AK8_ADAPTER_STATE_RESET:
        return kAdapterReset;
    case AK8_ADAPTER_STATE_UNKNOWN:
        return kAdapterBusy;
    case AK8_ADAPTER_STATE_FAULT:
        // Boot mode decides before the condition.
        if (stat->bootMode == AK8_ADAPTER_BOOT_MODE_TAMPERED) {
            return kAdapterTampered;
        }
        if (stat->bootMode == AK8_ADAPTER_BOOT_MODE_INVALID) {
            return kAdapterInvalid;
        }
        if (stat->condition == AK8_ADAPTER_CONDITION_UNRECOVERABLE) {
            return kAdapterUnrecoverable;
        }
        return kAdapterUnknownFault;
    default:
        return kAdapterUnknown;
    }
}

bool VurEzezIrodererirEdezaror::bitmapHasBitFrom(const QK8_BITMAP* bitmap, U32 firstBit)
{
    if (bitmap == nullptr || bitmap->numberOfValidBits == 0) {
        return false;
    }
    U32 words = (static_cast<U32>(bitmap->numberOfValidBits) + 31) / 32;
    const U8* base = reinterpret_cast<const U8*>(bitmap) + 4;
    for (U32 w = 0; w < words; ++w) {
        U32 word = 0;
        std::memcpy(&word, base + 4 * w, 4);
        for (U32 k = 0; k < 32; ++k) {
            if ((word >> k & 1U) != 0 && 32 * w + k >= firstBit) {
                return true;
            }
        }
    }
    return false;
}

int VurEzezIrodererirEdezaror::getControllerMode(_AK8_CTRL_INFO_T* entry, U8* mode, U8* oem, U8* safeMode,
                                                 bool* multiFunction, std::string* serial)
{
    auto* st = new QK8_CTRL_STATIC_INFO();
    auto* dyn = new QK8_CTRL_DYNAMIC_INFO();
    auto* oemInfo = new QK8_CTRL_OEM_INFO();
    auto* pst = new QK8_CTRL_STATIC_INFO();
    auto* pdyn = new QK8_CTRL_DYNAMIC_INFO();
    QK8_CTRL_RECEPTACLE_INFO_ARRAY* receptacles = nullptr;
    int status = ArkLIBFacadeCtrl::getInstance()->getControllerInfo(entry->uID, &st, &dyn, &receptacles, &oemInfo, &pst,
                                                                    &pdyn, nullptr, nullptr);
    if (status == 0) {
        U16 maxLDs = st->supportedFWConfig.maxLDs;
        *oem = st->oem;
        *safeMode = static_cast<U8>(qk8Field<kQk8CtrlDynamicInfoFieldTable>(dyn, "adapterStatus.safeModeBoot"));
        if (pst->serialNumber[0] != 0 && st->serialNumber[0] != 0) {
            *serial = convertText(st->serialNumber);
        }
        *mode = maxLDs != 0 ? 2 : 0;
        if (qk8Field<kQk8CtrlStaticInfoFieldTable>(st, "adapterOperations.supportMultiFunction") != 0) {
            *multiFunction = true;
            isAnyMFCtrlPresent = true;
        }
        DEBUG_LOG(3, "VurEzezIrodererirEdezaror::getControllerMode firmware interface %u.%u.%u.%u",
                  qk8Field<kQk8CtrlStaticInfoFieldTable>(st, "qk8APIVersion.major"),
                  qk8Field<kQk8CtrlStaticInfoFieldTable>(st, "qk8APIVersion.minor"),
                  qk8Field<kQk8CtrlStaticInfoFieldTable>(st, "qk8APIVersion.unit"),
                  qk8Field<kQk8CtrlStaticInfoFieldTable>(st, "qk8APIVersion.development"));
    }
    delete st;
    delete dyn;
    delete oemInfo;
    delete pst;
    delete pdyn;
    qk8FreeRecord(receptacles);
    if ((entry->personality & 0xFF) == MPI3_IOCFACTS_PERSONALITY_RAID) {
        *mode = MPI3_IOCFACTS_PERSONALITY_RAID;
    }
    return status;
}

int VurEzezIrodererirEdezaror::getFWCompatibility(_AK8_CTRL_INFO_T* entry, U8* compatibilityError,
                                                  U8* compatibilityWarning)
{
    ArkLIBFacadeCtrl* facade = ArkLIBFacadeCtrl::getInstance();
    auto query = [&](U8 type, QK8_BITMAP** bitmap) {
        DCMD_MBOX mbox;
        std::memset(&mbox, 0, sizeof mbox);
        mbox.b[0] = type;
        *bitmap = nullptr;
        return facade->getQueryList(entry->uID, mbox, bitmap);
    };
    QK8_BITMAP* bitmap = nullptr;
    int status = query(QK8_QUERY_TYPE_QUERY_LIST, &bitmap);
    qk8FreeRecord(bitmap);
    if (status != 0) {
        *compatibilityError = 1;
        return status;
    }
    *compatibilityError = 0;
    status = query(QK8_QUERY_TYPE_FEATURE_COMPATIBILITY_ERROR, &bitmap);
    if (status != 0) {
        qk8FreeRecord(bitmap);
        *compatibilityError = 1;
        return status;
    }
    bool error = bitmapHasBitFrom(bitmap, 0);
    qk8FreeRecord(bitmap);
    if (error) {
        *compatibilityError = 1;
        return 0;
    }
    status = query(QK8_QUERY_TYPE_FEATURE_COMPATIBILITY_WARNING, &bitmap);
    if (status != 0) {
        qk8FreeRecord(bitmap);
        *compatibilityWarning = 1;
        return status;
    }
    // Bits 0 and 1 carry no warning.
    *compatibilityWarning = bitmapHasBitFrom(bitmap, 2) ? 1 : 0;
    qk8FreeRecord(bitmap);
    return 0;
}

CtrlFunctionIdentity VurEzezIrodererirEdezaror::readFunctionIdentity(const U8* funcInfoArray, const U8* limitedInfo,
                                                                     const U8* populatedLimitedInfo)
{
    CtrlFunctionIdentity identity;
    if (funcInfoArray != nullptr) {
        QK8_ARRAY_HEADER header;
        std::memcpy(&header, funcInfoArray, sizeof header);
        U32 count = header.availableNumberOfElements;
        U32 stride = header.sizeOfEachElementInBytes;
        if (count > 0 && stride >= sizeof(QK8_CTRL_FUNC_INFO)) {
            for (U32 i = 0; i < count; ++i) {
                QK8_CTRL_FUNC_INFO element;
                std::memcpy(&element, funcInfoArray + 8 + i * stride, sizeof element);
                if (element.status.isCurrentCtrlFunc != 0 && element.serialNumber[0] != 0) {
                    identity.haveSerial = true;
                    identity.serial = convertText(element.serialNumber);
                }
            }
        }
    }
    if (limitedInfo != nullptr && populatedLimitedInfo != nullptr) {
        U16 info = 0;
        std::memcpy(&info, limitedInfo, 2);
        if (ak8HeaderStatus(info) == AK8_API_BUFFER_STATUS_SUCCESS &&
            populatedLimitedInfo[kLimitedInfoOemOffset] != 0) {
            identity.haveOem = true;
            identity.oem = limitedInfo[kLimitedInfoOemOffset];
        }
    }
    return identity;
}

int VurEzezIrodererirEdezaror::getControllerSerialNo(_AK8_CTRL_INFO_T* entry, std::string* serial, U8* oem)
{
    QK8_CTRL_LIMITED_INFO limited{};
    QK8_CTRL_LIMITED_INFO populatedLimited{};
    QK8_CTRL_LIMITED_INFO* limitedPtr = &limited;
    QK8_CTRL_LIMITED_INFO* populatedLimitedPtr = &populatedLimited;
    QK8_CTRL_FUNC_INFO_ARRAY* array = nullptr;
    QK8_CTRL_FUNC_INFO_ARRAY* populatedArray = nullptr;
    U32 status = ArkLIBFacadeFunction::getInstance()->getControllerFunctionInfo(entry->uID, &array, &populatedArray,
                                                                                &limitedPtr, &populatedLimitedPtr);
    if (status == 0 && array != nullptr) {
        CtrlFunctionIdentity identity =
            readFunctionIdentity(reinterpret_cast<const U8*>(array), reinterpret_cast<const U8*>(&limited),
                                 reinterpret_cast<const U8*>(&populatedLimited));
        if (identity.haveSerial) {
            *serial = identity.serial;
        }
        if (identity.haveOem) {
            *oem = identity.oem;
        }
    }
    qk8FreeRecord(array);
    qk8FreeRecord(populatedArray);
    // The function path never fails the controller.
    return 0;
}

int VurEzezIrodererirEdezaror::fillCtrlIdList()
{
    U32 count = m_akCtrlList->header.availableNumberOfElements;
    U32 stride = m_akCtrlList->header.sizeOfEachElementInBytes;
    // Only the entries the library copied are read, whatever count it announced.
    U32 copied = m_akCtrlList->header.numberOfArrayElements;
    if (copied < count) {
        count = copied;
    }
    if (stride < sizeof(_AK8_CTRL_INFO_T)) {
        stride = sizeof(_AK8_CTRL_INFO_T);
    }
    m_ctrlIdListPtr = new ControllerIdList(static_cast<U16>(count > 0 ? count : 1));
    bool multiFunctionNoted = false;
    for (U32 i = 0; i < count; ++i) {
        _AK8_CTRL_INFO_T entry;
        std::memcpy(&entry, reinterpret_cast<const U8*>(m_akCtrlList) + 8 + i * stride, sizeof entry);
        std::string errorText;
        U8 oem = 0;
        bool multiFunction = false;
        U32 status = 0;
        U8 safeMode = 0;
        U8 compatibilityError = 0;
        U8 compatibilityWarning = 0;
        std::string serial;
        U8 mode = static_cast<U8>(entry.personality & 0xFF);
        U32 adapterState = getCtrlWorkingState(&entry.adapterStat);
        if (adapterState == kAdapterOperational) {
            status = static_cast<U32>(getControllerMode(&entry, &mode, &oem, &safeMode, &multiFunction, &serial));
            if (status == 0) {
                status = static_cast<U32>(getFWCompatibility(&entry, &compatibilityError, &compatibilityWarning));
            }
        }
        if (multiFunction) {
            multiFunctionNoted = true;
        }
        if (status != 0) {
            __RESP_PARAMS response;
            ResponseHandler::getAk8ResponseData(&response);
            if (!response.messageToReturn.empty()) {
                errorText = response.messageToReturn;
            }
        }
        if (adapterState == kAdapterOperational && status != 0) {
            getControllerSerialNo(&entry, &serial, &oem);
            multiFunction = true;
        }
        _AK8_PCI_INFORMATION pci;
        std::memset(&pci, 0, sizeof pci);
        _AK8_PCI_INFORMATION* pciPtr = &pci;
        ArkLIBFacadeCtrl::getInstance()->getPCIInfo(static_cast<int>(entry.uID), &pciPtr);
        auto initRetCode = static_cast<U64>(static_cast<S64>(static_cast<S32>(status)));
        auto* id = new TriModeCtrlId(entry.uID, pci.busNumber, pci.deviceNumber, pci.functionNumber, mode, oem,
                                     safeMode, serial, compatibilityError, compatibilityWarning, adapterState, 255,
                                     initRetCode, errorText);
        if (adapterState != kAdapterOperational) {
            id->setControllerType(IOC_TRIMODE_CONTROLLER);
        } else if (mode == MPI3_IOCFACTS_PERSONALITY_RAID) {
            id->setControllerType(QK_TRIMODE_CONTROLLER);
        } else if (mode == MPI3_IOCFACTS_PERSONALITY_EHBA) {
            id->setControllerType(IOC_TRIMODE_CONTROLLER);
        }
        id->setMFSupp(multiFunction);
        m_ctrlIdListPtr->add(id);
        DEBUG_LOG(3,
                  "VurEzezIrodererirEdezaror::fillCtrlIdList ctrl %u personality %u state %u status 0x%X mf %d oem %u",
                  entry.uID, entry.personality, adapterState, status, multiFunction ? 1 : 0, oem);
    }
    if (multiFunctionNoted) {
        updateCtrlOEMInfo(m_ctrlIdListPtr);
    }
    return 0;
}

void VurEzezIrodererirEdezaror::updateCtrlOEMInfo(ControllerIdList* ids)
{
    for (U32 i = 0; i < ids->getCount(); ++i) {
        auto* a = static_cast<TriModeCtrlId*>(ids->get(static_cast<U16>(i)));
        // An unread serial number identifies nothing: empty ones never match.
        if (!a->getMFSupp() || a->getCtrlSrNumber().empty()) {
            continue;
        }
        for (U32 j = 0; j < ids->getCount(); ++j) {
            auto* b = static_cast<TriModeCtrlId*>(ids->get(static_cast<U16>(j)));
            if (j != i && b->getCtrlSrNumber() == a->getCtrlSrNumber()) {
                b->setCtrlOEM(a->getCtrlOEM());
            }
        }
    }
}

int VurEzezIrodererirEdezaror::cleanUp()
{
    if (!akInitStatus_) {
        return 0;
    }
    pLibCmdPtr_ = libraryEntry();
    auto* block = static_cast<_AK8_LIB_CMD_PARAM_T*>(std::calloc(1, kExitBlockBytes));
    block->cmdType = 0;
    block->cmd = 6;
    DEBUG_LOG(1, "VurEzezIrodererirEdezaror::cleanUp sending the library exit");
    U32 status = processLibCommand(block);
    DEBUG_LOG(1, "VurEzezIrodererirEdezaror::cleanUp library exit status 0x%X", status);
    std::free(block);
    return static_cast<int>(status);
}
