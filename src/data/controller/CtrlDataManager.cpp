#include "data/controller/CtrlDataManager.h"

#include <cstring>

#include "facade/ArkLIBFacade.h"
#include "model/Controller.h"
#include "output/DebugFileLogger.h"

namespace {

// Manufacturing page 5: the IOC WWID of its first phy entry is the controller's SAS
// address.
constexpr U8 kMfgPageFive = 5;
constexpr U8 kActionReadCurrent = 2;
constexpr U8 kPageTypeManufacturing = 1;
constexpr U32 kFirstPhyWwidOffset = 16;
constexpr U32 kWwidEnd = kFirstPhyWwidOffset + 8;

// Header plus room: the library wants more than the bare header for a page buffer.
constexpr U16 kHeaderRequestBytes = 10;
constexpr U8 kActionReadHeader = 0;

_AK8_CONFIG_PAGE_INFO* newPageRequest(U8 pageNumber, U8 action, U8 pageType, U16 pageLength, U32 pageAddress)
{
    auto* req = static_cast<_AK8_CONFIG_PAGE_INFO*>(qk8AllocRecord(sizeof(_AK8_CONFIG_PAGE_INFO)));
    req->pageNumber = pageNumber;
    req->pageType = pageType;
    req->action = action;
    req->pageAddress = pageAddress;
    req->pageLength = pageLength;
    return req;
}

// Every identity the discovery makes is a tri-mode identity.
int libraryIdOf(Controller* controller)
{
    return static_cast<int>(static_cast<TriModeCtrlId*>(controller->getControllerId())->getCtrlId());
}

}  // namespace

ControllerRegistry<CtrlDataManager, CtrlDataManager::kMaxManagers> CtrlDataManager::registry_;

CtrlDataManager* CtrlDataManager::getInstance(Controller* controller)
{
    CtrlDataManager* m =
        registry_.findOrAdd(controller, "CtrlDataManager", [](Controller* c) { return new CtrlDataManager(c); });
    if (m != nullptr) {
        m->m_TriModeCtrlId = libraryIdOf(controller);
    }
    return m;
}

void CtrlDataManager::resetForTest()
{
    registry_.releaseAll();
}

int CtrlDataManager::getMfgPageHeaderLength(U8 pageNumber, U8 pageType, U16* pageLength, U32 pageAddress)
{
    _AK8_CONFIG_PAGE_INFO* req = newPageRequest(pageNumber, kActionReadHeader, pageType, 0, pageAddress);
    auto* page = static_cast<_AK8_CONFIG_PAGE*>(qk8AllocRecord(kHeaderRequestBytes));
    int status = ArkLIBFacade::getInstance()->issueMPIConfigPagePassthru(getTriModeCtrlId(), req, page,
                                                                         kHeaderRequestBytes, AK8_DIR_READ);
    if (pageLength)
        *pageLength = status != 0 ? 0 : page->pageHeader.pageLength;
    qk8FreeRecord(page);
    qk8FreeRecord(req);
    return status;
}

int CtrlDataManager::readMfgConfigPageData(U8 pageNumber, U8 action, U8 pageType, U16 pageLength, U8** pageData,
                                           U32 pageAddress)
{
    _AK8_CONFIG_PAGE_INFO* req = newPageRequest(pageNumber, action, pageType, pageLength, pageAddress);
    U32 bytes = static_cast<U32>(pageLength) * 4;
    auto* buffer = static_cast<U8*>(qk8AllocRecord(bytes));
    int status = ArkLIBFacade::getInstance()->issueMPIConfigPagePassthru(
        getTriModeCtrlId(), req, reinterpret_cast<_AK8_CONFIG_PAGE*>(buffer), static_cast<U16>(bytes), AK8_DIR_READ);
    if (status == 0 && pageData) {
        // The buffer holds the length asked for: a page whose own header claims more
        // must not lead its reader past the buffer.
        auto* page = reinterpret_cast<_AK8_CONFIG_PAGE*>(buffer);
        if (page->pageHeader.pageLength > pageLength)
            page->pageHeader.pageLength = pageLength;
        *pageData = buffer;
    } else {
        qk8FreeRecord(buffer);
    }
    qk8FreeRecord(req);
    return status;
}

int CtrlDataManager::getManufacturingPage(U8 pageNumber, U8 action, U8 pageType, U8** pageData, U32 pageAddress)
{
    U16 length = 0;
    int status = getMfgPageHeaderLength(pageNumber, pageType, &length, pageAddress);
    if (status != 0 || length == 0) {
        DEBUG_LOG(3,
                  "CtrlDataManager::getManufacturingPage - Failed to get MFG page header length - MFG page:%d "
                  "PageLength:%d retCode:%d",
                  pageNumber, length, status);
        return status;
    }
    return readMfgConfigPageData(pageNumber, action, pageType, length, pageData, pageAddress);
}

int CtrlDataManager::getCtrlSASAddress(U64* wwid)
{
    U8* page = nullptr;
    int status = getManufacturingPage(kMfgPageFive, kActionReadCurrent, kPageTypeManufacturing, &page, 0);
    if (status != 0 || page == nullptr) {
        qk8FreeRecord(page);
        return status != 0 ? status : -1;
    }
    // The page is as long as its header says; a page too short for the first phy
    // entry carries no address.
    AK8_CONFIG_PAGE_HEADER header;
    memcpy(&header, page, sizeof header);
    if (static_cast<U32>(header.pageLength) * 4 < kWwidEnd) {
        qk8FreeRecord(page);
        return -1;
    }
    U64 value = 0;
    for (U32 i = kWwidEnd; i-- > kFirstPhyWwidOffset;) {
        value = (value << 8) | page[i];
    }
    *wwid = value;
    qk8FreeRecord(page);
    return 0;
}

int CtrlDataManager::readCtrlSASAddress(Controller* controller, U64* wwid)
{
    CtrlDataManager* manager = getInstance(controller);
    return manager != nullptr ? manager->getCtrlSASAddress(wwid) : -1;
}
