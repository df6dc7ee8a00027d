#pragma once
// The controller records' named fields as the data manager's sources use them: found
// by name when the program is built, so that a name missing from a record's field
// table stops the build instead of a run.
#include <string_view>

#include "wire/qk8/Controller.h"
#include "wire/qk8/Properties.h"

template <size_t N>
consteval QK8_FIELD qk8FieldNamed(const QK8_FIELD (&table)[N], std::string_view name)
{
    for (const QK8_FIELD& f : table)
        if (std::string_view(f.name) == name)
            return f;
    throw "no field of that name in the record's field table";
}

consteval QK8_FIELD staticInfoField(std::string_view name)
{
    return qk8FieldNamed(kQk8CtrlStaticInfoFields, name);
}
consteval QK8_FIELD dynamicInfoField(std::string_view name)
{
    return qk8FieldNamed(kQk8CtrlDynamicInfoFields, name);
}
consteval QK8_FIELD propertyField(std::string_view name)
{
    return qk8FieldNamed(kQk8CtrlPropertiesFields, name);
}
