#pragma once
// Fields of big-endian frames (SCSI CDBs and pages, SMP frames, image headers) at any
// byte offset, read as base/ByteOrder.h reads them.
#include "base/ByteOrder.h"
#include "base/Types.h"

// The `bytes` (1 to 8) bytes at `p`, most significant first.
inline U64 wireBe(const U8* p, int bytes)
{
    return byteOrderBe(p, bytes);
}

inline U16 wireBe16(const U8* p)
{
    return byteOrderBe16(p);
}

inline U32 wireBe32(const U8* p)
{
    return byteOrderBe32(p);
}

inline U64 wireBe64(const U8* p)
{
    return byteOrderBe64(p);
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
