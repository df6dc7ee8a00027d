#pragma once
// Fields of little-endian records at any byte offset, without alignment: the one place
// their byte order is written (BigEndian.h holds the other order).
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

// The `bytes` (1 to 8) bytes at `p`, least significant first.
inline U64 wireLe(const U8* p, int bytes)
{
    U64 v = 0;
    for (int i = bytes; i-- > 0;)
        v = v << 8 | p[i];
    return v;
}

inline U16 wireLe16(const U8* p)
{
    return static_cast<U16>(p[0] | p[1] << 8);
}

inline U32 wireLe32(const U8* p)
{
    return static_cast<U32>(p[0]) | static_cast<U32>(p[1]) << 8 | static_cast<U32>(p[2]) << 16 |
           static_cast<U32>(p[3]) << 24;
}

inline U64 wireLe64(const U8* p)
{
    return static_cast<U64>(wireLe32(p + 4)) << 32 | wireLe32(p);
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
