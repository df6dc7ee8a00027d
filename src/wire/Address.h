#pragma once
// Buffers travel through the wire records as 64-bit addresses.
#include <cstdint>

#include "base/Types.h"

// The address a record field carries for a buffer.
inline U64 addr(const void* p)
{
    return static_cast<U64>(reinterpret_cast<uintptr_t>(p));
}

// The buffer a record field's address names.
template <typename T>
T* at(U64 address)
{
    return reinterpret_cast<T*>(static_cast<uintptr_t>(address));
}
