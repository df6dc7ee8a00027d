#pragma once
// Fields of little-endian records at any byte offset, without alignment.
#include <cstring>

#include "base/Types.h"

template <typename T>
T wireGet(const U8* record, U32 offset)
{
    T v;
    memcpy(&v, record + offset, sizeof v);
    return v;
}

template <typename T>
void wirePut(U8* record, U32 offset, T value)
{
    memcpy(record + offset, &value, sizeof value);
}
