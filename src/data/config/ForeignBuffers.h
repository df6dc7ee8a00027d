#pragma once
// The two buffers a foreign configuration read has the firmware fill: the bitmap of
// the drives that cannot be imported and their reason codes by persistent id. They
// are sized from the controller's maximum persistent id M and read only within what
// was allocated, whatever the firmware writes into their headers.
#include <vector>

#include "base/Types.h"
#include "wire/qk8/Common.h"

// A foreign read's buffers, allocated and preset for M; each knows its own size.
struct ForeignBuffers {
    QK8_BITMAP_BUFFER* bitmap = nullptr;
    U32 bitmapBytes = 0;
    QK8_GENERIC_NUMBER_ARRAY* reasons = nullptr;
    U32 reasonEntries = 0;
};
// Bitmap of 8 + 4 x (ceil(M / 32) + 1) bytes with availableSizeInBytes set; reasons of
// (M + 2) x 4 bytes holding M entries of 4 bytes. False when memory runs out.
bool allocForeignBuffers(U16 maxPersistentId, ForeignBuffers& out);
void freeForeignBuffers(ForeignBuffers& b);

// A buffer the firmware filled: status SUCCESS (7) in bits 3-5 of its first byte.
bool foreignBufferFilled(const void* buffer);

// Persistent ids whose bit is set, ascending: at most numberOfValidBits of them, and
// no bit beyond the `bitmapBytes` allocated.
std::vector<U16> decodeNonImportableIds(const QK8_BITMAP_BUFFER* bitmap, U32 bitmapBytes);

// The reason code of persistent id `id`; false for an id at or above the entries held.
bool nonImportableReasonOf(const QK8_GENERIC_NUMBER_ARRAY* reasons, U32 reasonEntries, U16 id, U32& code);
