#pragma once
// Overwrites secrets (keys, pass phrases, key ids) once they are used, so that no copy
// outlives its use in memory; the stores go through a volatile pointer, which the
// optimiser may not drop as dead.
#include <cstddef>
#include <string>

inline void wipeBytes(void* bytes, std::size_t count)
{
    volatile unsigned char* p = static_cast<volatile unsigned char*>(bytes);
    while (count-- != 0) {
        *p++ = 0;
    }
}

inline void wipeString(std::string& text)
{
    wipeBytes(text.data(), text.size());
    text.clear();
}
