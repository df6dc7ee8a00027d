#pragma once
// IOC facts by field name: how a description names them and how the firmware lays
// them out.
#include <string_view>

#include "base/Types.h"

struct SimFactsField {
    std::string_view name;
    U32 offset;
    U32 width;  // bytes
};

const SimFactsField* simFindFactsField(std::string_view name);
