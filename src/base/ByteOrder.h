#pragma once
// Fields of either byte order at any byte offset, without alignment: the one place their
// byte order is written. The wire formats name them for their records (wireBe*, wireLe*
// of src/wire); the base layer, below them, reads through these directly.
#include "base/Types.h"

// The `bytes` (1 to 8) bytes at `p`, most significant first.
inline U64 byteOrderBe(const U8* p, int bytes)
{
    U64 v = 0;
    for (int i = 0; i < bytes; ++i)
        v = v << 8 | p[i];
    return v;
}

inline U16 byteOrderBe16(const U8* p)
{
    return static_cast<U16>(p[0] << 8 | p[1]);
}

inline U32 byteOrderBe32(const U8* p)
{
    return static_cast<U32>(p[0]) << 24 | static_cast<U32>(p[1]) << 16 | static_cast<U32>(p[2]) << 8 | p[3];
}

inline U64 byteOrderBe64(const U8* p)
{
    return static_cast<U64>(byteOrderBe32(p)) << 32 | byteOrderBe32(p + 4);
}

// The `bytes` (1 to 8) bytes at `p`, least significant first.
inline U64 byteOrderLe(const U8* p, int bytes)
{
    U64 v = 0;
    for (int i = bytes; i-- > 0;)
        v = v << 8 | p[i];
    return v;
}

inline U16 byteOrderLe16(const U8* p)
{
    return static_cast<U16>(p[0] | p[1] << 8);
}

inline U32 byteOrderLe32(const U8* p)
{
    return static_cast<U32>(p[0]) | static_cast<U32>(p[1]) << 8 | static_cast<U32>(p[2]) << 16 |
           static_cast<U32>(p[3]) << 24;
}

inline U64 byteOrderLe64(const U8* p)
{
    return static_cast<U64>(byteOrderLe32(p + 4)) << 32 | byteOrderLe32(p);
}
