// Configuration pages and the controller clock: every call sends its own requests;
// nothing here is cached.
#include <algorithm>
#include <cstring>

#include "data/controller/CtrlDataManager.h"
#include "facade/ArkLIBFacadePassthru.h"
#include "output/DebugFileLogger.h"
#include "wire/Bytes.h"
#include "wire/MpiWire.h"

namespace {

// Manufacturing page 5: the IOC WWID of its first phy entry is the controller's SAS
// address.
constexpr U8 kMfgPageFive = 5;
constexpr U32 kFirstPhyWwidOffset = 16;
constexpr U32 kWwidEnd = kFirstPhyWwidOffset + 8;

// Header plus room: the library wants more than the bare header for a page buffer.
constexpr U16 kHeaderRequestBytes = 10;
constexpr U32 kPageHeaderBytes = sizeof(AK8_CONFIG_PAGE_HEADER);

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

tm* dstAdjustedLocalTime(const time_t* seconds)
{
    tm* lt = localtime(seconds);
    if (lt == nullptr || lt->tm_isdst <= 0) {
        return lt;
    }
    time_t t = *seconds;
    tm copy = *lt;
    time_t back = mktime(&copy);
    t -= back - t;
    return localtime(&t);
}

}  // namespace

const tm* CtrlDataManager::getFwTimestampLocalTime(U64 milliseconds)
{
    if (milliseconds <= kFwBootTimeLimitMs) {
        return nullptr;
    }
    time_t seconds = static_cast<time_t>(milliseconds / 1000);
    return dstAdjustedLocalTime(&seconds);
}

tm* CtrlDataManager::getDstAdjustedLocalTime(time_t* seconds)
{
    return dstAdjustedLocalTime(seconds);
}

int CtrlDataManager::getMfgPageHeaderLength(U8 pageNumber, U8 pageType, U16* pageLength, U32 pageAddress)
{
    _AK8_CONFIG_PAGE_INFO* req = newPageRequest(pageNumber, MPI3_CONFIG_ACTION_PAGE_HEADER, pageType, 0, pageAddress);
    auto* page = static_cast<_AK8_CONFIG_PAGE*>(qk8AllocRecord(kHeaderRequestBytes));
    int status = ArkLIBFacadePassthru::getInstance()->issueMPIConfigPagePassthru(getTriModeCtrlId(), req, page,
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
    int status = ArkLIBFacadePassthru::getInstance()->issueMPIConfigPagePassthru(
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

int CtrlDataManager::writeMfgConfigPageData(U8 pageNumber, U8 action, U8 pageType, U16 pageLength, U8* pageData)
{
    // A page is at least its header; a shorter length has no data to send.
    if (pageLength * 4u < kPageHeaderBytes) {
        DEBUG_LOG(2, "CtrlDataManager::writeMfgConfigPageData - page of %d words is shorter than its header",
                  pageLength);
        return -1;
    }
    U32 requestLength = static_cast<U32>(pageLength) * 4;
    U32 dataLength = requestLength - kPageHeaderBytes;
    _AK8_CONFIG_PAGE_INFO* req = newPageRequest(pageNumber, action, pageType, pageLength, 0);
    auto* buffer = static_cast<_AK8_CONFIG_PAGE*>(qk8AllocRecord(requestLength));
    buffer->pageHeader.pageLength = pageLength;
    buffer->pageHeader.pageNumber = pageNumber;
    buffer->pageHeader.pageType = pageType;
    memcpy(buffer->pageData, pageData + kPageHeaderBytes, dataLength);
    int status = ArkLIBFacadePassthru::getInstance()->issueMPIConfigPagePassthru(
        getTriModeCtrlId(), req, buffer, static_cast<U16>(requestLength), AK8_DIR_WRITE);
    qk8FreeRecord(req);
    qk8FreeRecord(buffer);
    return status;
}

int CtrlDataManager::readWholePage(const char* caller, U8 pageNumber, U8 action, U8 pageType, U8** pageData, U16& words,
                                   U32 pageAddress)
{
    int status = getMfgPageHeaderLength(pageNumber, pageType, &words, pageAddress);
    if (status != 0 || words == 0) {
        DEBUG_LOG(3,
                  "CtrlDataManager::%s - Failed to get MFG page header length - MFG page:%d PageLength:%d "
                  "retCode:%d",
                  caller, pageNumber, words, status);
        return status;
    }
    return readMfgConfigPageData(pageNumber, action, pageType, words, pageData, pageAddress);
}

int CtrlDataManager::getManufacturingPage(U8 pageNumber, U8 action, U8 pageType, U8** pageData, U32 pageAddress)
{
    U16 words = 0;
    return readWholePage("getManufacturingPage", pageNumber, action, pageType, pageData, words, pageAddress);
}

int CtrlDataManager::readPageInto(U8 pageNumber, U8 pageType, void* out, size_t size, bool* read)
{
    memset(out, 0, size);
    U8* page = nullptr;
    U16 words = 0;
    int status =
        readWholePage("getManufacturingPage", pageNumber, MPI3_CONFIG_ACTION_READ_CURRENT, pageType, &page, words, 0);
    *read = status == 0 && page != nullptr;
    // The page is as long as its header said, which may be shorter than the layout.
    if (*read)
        memcpy(out, page, std::min<size_t>(size, static_cast<size_t>(words) * 4));
    qk8FreeRecord(page);
    return status;
}

int CtrlDataManager::GetConfigPageByPagenum(U8 pageNumber, U8 action, U8 pageType, U8** pageData, U16& pageLength,
                                            U32 pageAddress)
{
    int status =
        readWholePage("GetConfigPageByPagenum", pageNumber, action, pageType, pageData, pageLength, pageAddress);
    // Bytes once the page was asked for, whether or not the read succeeded.
    pageLength = static_cast<U16>(pageLength * 4);
    return status;
}

int CtrlDataManager::sasAddressFromPage5(U64* wwid)
{
    U8* page = nullptr;
    int status = getManufacturingPage(kMfgPageFive, MPI3_CONFIG_ACTION_READ_CURRENT, MPI3_CONFIG_PAGETYPE_MANUFACTURING,
                                      &page, 0);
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
    *wwid = wireLe64(page + kFirstPhyWwidOffset);
    qk8FreeRecord(page);
    return 0;
}

int CtrlDataManager::readCtrlSASAddress(Controller* controller, U64* wwid)
{
    CtrlDataManager* manager = getInstance(controller);
    return manager != nullptr ? manager->sasAddressFromPage5(wwid) : -1;
}

int CtrlDataManager::sendTimestampRequest(U8 operation, U64 param, U64* answer)
{
    auto* req = static_cast<MPI3_IOUNIT_CONTROL_REQUEST*>(qk8AllocRecord(sizeof(MPI3_IOUNIT_CONTROL_REQUEST)));
    auto* reply = static_cast<MPI3_IOUNIT_CONTROL_REPLY*>(qk8AllocRecord(sizeof(MPI3_IOUNIT_CONTROL_REPLY)));
    req->Function = MPI3_FUNCTION_IO_UNIT_CONTROL;
    req->Operation = operation;
    req->Param64[0] = param;
    int status = ArkLIBFacadePassthru::getInstance()->issueMPIMessagePassthru(
        getTriModeCtrlId(), reinterpret_cast<U8*>(req), reinterpret_cast<U8*>(reply), MPI3_FUNCTION_IO_UNIT_CONTROL,
        AK8_DIR_WRITE, nullptr, 0);
    if (status == 0 && answer != nullptr) {
        *answer = reply->Value64[0];
    }
    qk8FreeRecord(req);
    qk8FreeRecord(reply);
    return status;
}

int CtrlDataManager::getIOCTimestamp(U64* timestamp)
{
    DEBUG_LOG(3, "CtrlDataManager::getIOCTimestamp Entering");
    int status = sendTimestampRequest(MPI3_CTRL_OP_GET_TIMESTAMP, 0, timestamp);
    DEBUG_LOG(3, "CtrlDataManager::getIOCTimestamp Exiting retCode:%d", status);
    return status;
}

int CtrlDataManager::setIOCTimestamp(const tm* localTime)
{
    DEBUG_LOG(3, "CtrlDataManager::setIOCTimestamp Entering");
    if (localTime == nullptr) {
        return -1;
    }
    U64 milliseconds = 0;
    if (localTime->tm_mday != 0 || localTime->tm_year != 0) {
        tm copy = *localTime;
        copy.tm_isdst = -1;  // the system knows whether daylight saving was in effect
        time_t seconds = mktime(&copy);
        if (seconds == static_cast<time_t>(-1)) {
            DEBUG_LOG(2, "CtrlDataManager::setIOCTimestamp - the local time cannot be converted, nothing sent");
            return -1;
        }
        milliseconds = static_cast<U64>(seconds) * 1000;
    }
    int status = sendTimestampRequest(MPI3_CTRL_OP_UPDATE_TIMESTAMP, milliseconds, nullptr);
    DEBUG_LOG(3, "CtrlDataManager::setIOCTimestamp Exiting retCode:%d", status);
    return status;
}
