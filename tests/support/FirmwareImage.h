#pragma once
// A drive or SES firmware image in the simulated devices' format: "ZFW1", its whole
// length (little-endian, 32 bits), its revision in bytes 8-15, then a pattern that no
// two offsets share within a chunk. Shorter than 16 bytes: the pattern alone.
#include <cstdint>
#include <cstring>
#include <string>

inline std::string firmwareImage(uint32_t length, const std::string& revision)
{
    std::string b(length, '\0');
    for (uint32_t i = 0; i < length; ++i)
        b[i] = static_cast<char>(i * 13 + (i >> 9));
    if (length >= 16) {
        memcpy(b.data(), "ZFW1", 4);
        memcpy(b.data() + 4, &length, 4);
        memset(b.data() + 8, ' ', 8);
        memcpy(b.data() + 8, revision.data(), revision.size() < 8 ? revision.size() : 8);
    }
    return b;
}
