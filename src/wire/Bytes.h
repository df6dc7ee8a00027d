#pragma once
// Fields of little-endian records at any byte offset, without alignment, read as
// base/ByteOrder.h reads them (BigEndian.h holds the other order).
#include <cstring>

#include "base/ByteOrder.h"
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

// The `bytes` (1 to 8) bytes at `p`, least significant first.
inline U64 wireLe(const U8* p, int bytes)
{
    return byteOrderLe(p, bytes);
}

inline U16 wireLe16(const U8* p)
{
    return byteOrderLe16(p);
}

inline U32 wireLe32(const U8* p)
{
    return byteOrderLe32(p);
}

inline U64 wireLe64(const U8* p)
{
    return byteOrderLe64(p);
}

// Writes the low `bytes` (1 to 8) bytes of `v` at `p`, least significant first.
inline void wirePutLe(U8* p, U64 v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        p[i] = static_cast<U8>(v >> (8 * i));
}

inline void wirePutLe32(U8* p, U64 v)
{
    wirePutLe(p, v, 4);
}

inline void wirePutLe64(U8* p, U64 v)
{
    wirePutLe(p, v, 8);
}
