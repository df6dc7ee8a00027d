// Vital product data of manufacturing page 1: resources with large tags, keyword
// lists inside them, read into one object of texts; data in another form is shown
// as a hexadecimal dump of the area. Nothing is read beyond the page or the area.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "data/controller/CtrlDataManager.h"
#include "facade/ArkLIBFacade.h"
#include "output/DebugFileLogger.h"
#include "wire/Bytes.h"
#include "wire/MpiWire.h"

namespace {

constexpr U8 kVpdPageNumber = 1;
constexpr U32 kVpdAreaBytes = 512;
// The page header and the eight reserved bytes come before the area.
constexpr U32 kVpdAreaOffset = 16;
constexpr U8 kIdentifierTag = 0x82;
constexpr U8 kFirstLargeTag = 0x81;
constexpr U8 kEndTag = 0x78;
// Resources start only in the first 256 bytes; the identifier gives at most 256.
constexpr U32 kResourceWindow = 256;
constexpr U32 kMaxIdentifierBytes = 256;

std::string textOf(const U8* data, U32 bytes)
{
    const U8* end = std::find(data, data + bytes, 0);
    return std::string(reinterpret_cast<const char*>(data), static_cast<size_t>(end - data));
}

}  // namespace

int CtrlDataManager::getVpdInfo(json::Object& response, std::string& displayMessage)
{
    DEBUG_LOG(3, "CtrlDataManager::getVpdInfo Entering");
    U8* page = nullptr;
    U16 pageBytes = 0;
    int status = GetConfigPageByPagenum(kVpdPageNumber, MPI3_CONFIG_ACTION_READ_CURRENT,
                                        MPI3_CONFIG_PAGETYPE_MANUFACTURING, &page, pageBytes, 0);
    if (status != 0) {
        DEBUG_LOG(3, "CtrlDataManager::getVpdInfo Failed to read MAN_PAGE_1");
        qk8FreeRecord(page);
        return status;
    }
    // A page shorter than its area (or none, length 0) counts with zeros after its end.
    U8 area[kVpdAreaBytes] = {};
    if (page != nullptr && pageBytes > kVpdAreaOffset)
        memcpy(area, page + kVpdAreaOffset, std::min<U32>(pageBytes - kVpdAreaOffset, kVpdAreaBytes));
    qk8FreeRecord(page);
    bool programmed = false;
    bool invalid = getFormatedData(response, area, &programmed);
    if (!programmed) {
        displayMessage = "VPD information is not programmed on this controller.";
        errTypeStr = "CLI";
        DEBUG_LOG(3, "CtrlDataManager::getVpdInfo Exiting retCode:-1");
        return -1;
    }
    if (invalid) {
        std::string dump;
        dump.reserve(3 * kVpdAreaBytes);
        char hex[4];
        for (U8 b : area) {
            snprintf(hex, sizeof hex, "%02x ", b);
            dump += hex;
        }
        response["VPD Data"] = json::String(dump);
    }
    DEBUG_LOG(3, "CtrlDataManager::getVpdInfo Exiting retCode:0");
    return 0;
}

bool CtrlDataManager::getFormatedData(json::Object& response, U8* area, bool* programmed)
{
    if (area[0] != kIdentifierTag) {
        *programmed = false;
        return true;
    }
    *programmed = true;
    U32 length = wireLe16(area + 1);
    U32 position = 3;
    response["Product Name"] =
        json::String(textOf(area + position, std::min({length, kMaxIdentifierBytes, kVpdAreaBytes - position})));
    bool invalid = false;
    for (;;) {
        position += length;
        if (position >= kResourceWindow)
            break;
        U8 tag = area[position];
        if (tag < kFirstLargeTag) {
            invalid = tag != kEndTag;
            break;
        }
        length = wireLe16(area + position + 1);
        position += 3;
        // A resource that runs past the area is read up to its end and shown raw.
        if (position + length > kVpdAreaBytes) {
            parseVpdTagsAndPrepareKeyValuePair(response, static_cast<U16>(kVpdAreaBytes - position), area + position);
            invalid = true;
            break;
        }
        parseVpdTagsAndPrepareKeyValuePair(response, static_cast<U16>(length), area + position);
    }
    return invalid;
}

void CtrlDataManager::parseVpdTagsAndPrepareKeyValuePair(json::Object& response, U16 length, U8* keywordList)
{
    U32 offset = 0;
    // Every keyword needs its two characters and its length byte inside the list.
    while (offset + 3 <= length) {
        std::string keyword(reinterpret_cast<const char*>(keywordList + offset), 2);
        U32 n = keywordList[offset + 2];
        offset += 3;
        U32 bytes = std::min<U32>(n, length - offset);
        U8 data[256] = {};
        memcpy(data, keywordList + offset, bytes);
        offset += n;
        if (keyword == "RV") {
            char text[8];
            snprintf(text, sizeof text, "0x%02x", data[0]);
            response["RV"] = json::String(text);
        } else {
            response[keyword] = json::String(textOf(data, bytes));
        }
    }
}
