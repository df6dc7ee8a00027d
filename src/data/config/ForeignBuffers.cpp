/*
 * Allocates the two buffers as zeroed C memory, checks whether they were filled and decodes them
 * into ids and reason codes. The sizes recorded at allocation travel in ForeignBuffers and bound
 * the later reads. The decoders do not look at the status bits, so foreignBufferFilled has to be
 * asked separately, and freeForeignBuffers ends the cycle.
 */
#include "data/config/ForeignBuffers.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

constexpr U8 kStatusMask = 0x38;  // buffer status bits 3-5
constexpr U32 kBitmapWordsAt = sizeof(QK8_API_HEADER) + 4;

}  // namespace

bool allocForeignBuffers(U16 maxPersistentId, ForeignBuffers& out)
{
    // Rounds up to whole words: a maximum id of 240 gives 8. The extra word added below holds the
    // valid-bit count.
    U32 words = (static_cast<U32>(maxPersistentId) + 31) / 32;
    U32 bitmapBytes = static_cast<U32>(sizeof(QK8_API_HEADER)) + 4 * (words + 1);
    U32 reasonsBytes = (static_cast<U32>(maxPersistentId) + 2) * 4;
    auto* bitmap = static_cast<QK8_BITMAP_BUFFER*>(calloc(1, std::max<U32>(bitmapBytes, sizeof(QK8_BITMAP_BUFFER))));
    auto* reasons = static_cast<QK8_GENERIC_NUMBER_ARRAY*>(calloc(1, reasonsBytes));
    // free accepts null, so one path covers either failure, and out is untouched.
    if (!bitmap || !reasons) {
        free(bitmap);
        free(reasons);
        return false;
    }
    bitmap->header.availableSizeInBytes = bitmapBytes;
    reasons->arrayHeader.availableNumberOfElements = maxPersistentId;
    reasons->arrayHeader.numberOfArrayElements = maxPersistentId;
    reasons->arrayHeader.sizeOfEachElementInBytes = 4;
    out.bitmap = bitmap;
    out.bitmapBytes = bitmapBytes;
    out.reasons = reasons;
    out.reasonEntries = maxPersistentId;
    return true;
}

void freeForeignBuffers(ForeignBuffers& b)
{
    free(b.bitmap);
    free(b.reasons);
    // Clearing the pointers makes a second call harmless.
    b = ForeignBuffers{};
}

bool foreignBufferFilled(const void* buffer)
{
    return buffer && (*static_cast<const U8*>(buffer) & kStatusMask) == kStatusMask;
}

std::vector<U16> decodeNonImportableIds(const QK8_BITMAP_BUFFER* bitmap, U32 bitmapBytes)
{
    std::vector<U16> ids;
    // Also keeps the subtraction below from wrapping around.
    if (!bitmap || bitmapBytes <= kBitmapWordsAt)
        return ids;
    U32 valid = bitmap->bitmap.numberOfValidBits;
    // The firmware's count is taken only as far as the buffer holds words.
    U32 bytes = std::min<U32>(4 * ((valid + 31) / 32), bitmapBytes - kBitmapWordsAt);
    const U8* w = reinterpret_cast<const U8*>(bitmap) + kBitmapWordsAt;
    for (U32 p = 0; p < bytes; ++p)
        for (U32 b = 0; b < 8; ++b) {
            // Bits count from the lowest: byte 2, bit 3 is id 19.
            U32 id = 8 * p + b;
            if (id < valid && ((w[p] >> b) & 1))
                ids.push_back(static_cast<U16>(id));
        }
    return ids;
}

bool nonImportableReasonOf(const QK8_GENERIC_NUMBER_ARRAY* reasons, U32 reasonEntries, U16 id, U32& code)
{
    if (!reasons || id >= reasonEntries)
        return false;
    // Copies bytes, so the entry's alignment does not matter.
    memcpy(&code, reinterpret_cast<const U8*>(reasons) + sizeof(QK8_ARRAY_HEADER) + 4u * id, 4);
    return true;
}
