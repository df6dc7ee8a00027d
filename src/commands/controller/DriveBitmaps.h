#pragma once
// The drive and object bitmaps that auto-configuration and auto-assignment hand to the
// firmware and get back. An id is set or read only when it lies inside the bitmap's
// words (and, read, below its valid bits); an unpopulated drive's id 0xFFFF never does.
#include <string>

#include "base/Types.h"
#include "wire/qk8/Common.h"

class PhysicalDevice;

namespace drivebits {

constexpr U16 kNoId = 0xFFFF;

// The ids the words of a bitmap of `bytes` bytes can hold.
inline U32 room(U32 bytes)
{
    return bytes > 4 ? (bytes - 4) * 8 : 0;
}

// Sets the bit of `id`; false when the id does not fit.
inline bool set(QK8_BITMAP* map, U32 bytes, U32 id)
{
    if (map == nullptr || id == kNoId || id >= room(bytes)) {
        return false;
    }
    qk8BitmapSet(map, id);
    return true;
}

// The valid bits that may be read: no more than the words hold.
inline U32 readable(const QK8_BITMAP* map, U32 bytes)
{
    if (map == nullptr) {
        return 0;
    }
    return map->numberOfValidBits < room(bytes) ? map->numberOfValidBits : room(bytes);
}

inline bool test(const QK8_BITMAP* map, U32 bytes, U32 id)
{
    return id != kNoId && id < readable(map, bytes) && qk8BitmapTest(map, id);
}

// Appends a drive as "enclosure:slot" (", " between entries, the text cut at 2047
// characters); a drive whose enclosure or slot reads 0xFFFF is left out.
void appendDrive(std::string& list, PhysicalDevice* pd);
void appendNumber(std::string& list, U32 number);

// "-" for an empty list.
inline std::string orDash(const std::string& list)
{
    return list.empty() ? "-" : list;
}

}  // namespace drivebits
