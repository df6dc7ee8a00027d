#pragma once
// A code -> text table and its look-up, for the display words of firmware codes.
#include <cstddef>

#include "base/Types.h"

struct CodeText {
    U32 code;
    const char* text;
};

template <size_t N>
const char* codeText(const CodeText (&table)[N], U32 code, const char* otherwise)
{
    for (const CodeText& e : table)
        if (e.code == code)
            return e.text;
    return otherwise;
}
