#pragma once
// Fields of big-endian frames (SCSI CDBs and pages, SMP frames, image headers) at any
// byte offset: the one place their byte order is written.
#include "base/Types.h"

// The `bytes` (1 to 8) bytes at `p`, most significant first.
inline U64 wireBe(const U8* p, int bytes)
{
    U64 v = 0;
    for (int i = 0; i < bytes; ++i)
        v = v << 8 | p[i];
    return v;
}

inline U16 wireBe16(const U8* p)
{
    return static_cast<U16>(p[0] << 8 | p[1]);
}

inline U32 wireBe32(const U8* p)
{
    return static_cast<U32>(p[0]) << 24 | static_cast<U32>(p[1]) << 16 | static_cast<U32>(p[2]) << 8 | p[3];
}

inline U64 wireBe64(const U8* p)
{
    return static_cast<U64>(wireBe32(p)) << 32 | wireBe32(p + 4);
}

// Writes the low `bytes` (1 to 8) bytes of `v` at `p`, most significant first.
inline void wirePutBe(U8* p, U64 v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        p[i] = static_cast<U8>(v >> (8 * (bytes - 1 - i)));
}

// The writers keep the low 16, 32 or 64 bits of `v`.
inline void wirePutBe16(U8* p, U64 v)
{
    p[0] = static_cast<U8>(v >> 8);
    p[1] = static_cast<U8>(v);
}

inline void wirePutBe32(U8* p, U64 v)
{
    wirePutBe(p, v, 4);
}

inline void wirePutBe64(U8* p, U64 v)
{
    wirePutBe(p, v, 8);
}
