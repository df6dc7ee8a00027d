#pragma once
// Fixed-width names used across the program and its firmware-interface records.
#include <cstdint>

typedef std::uint8_t U8;
typedef std::uint16_t U16;
typedef std::uint32_t U32;
typedef std::uint64_t U64;
typedef std::int8_t S8;
typedef std::int16_t S16;
typedef std::int32_t S32;
typedef std::int64_t S64;
