#include "commands/controller/DriveBitmaps.h"

#include <cstdio>

#include "data/config/PhysicalDevice.h"

namespace drivebits {

namespace {

constexpr size_t kListChars = 2047;

void append(std::string& list, const char* item)
{
    if (!list.empty()) {
        list += ", ";
    }
    list += item;
    if (list.size() > kListChars) {
        list.resize(kListChars);
    }
}

}  // namespace

void appendDrive(std::string& list, PhysicalDevice* pd)
{
    U16 encl = kNoId, slot = kNoId;
    pd->getEnclDeviceId(&encl);
    pd->getSlotNumber(&slot);
    if (encl == kNoId || slot == kNoId) {
        return;
    }
    char item[16];
    snprintf(item, sizeof item, "%d:%d", encl, slot);
    append(list, item);
}

void appendNumber(std::string& list, U32 number)
{
    char item[16];
    snprintf(item, sizeof item, "%u", number);
    append(list, item);
}

}  // namespace drivebits
