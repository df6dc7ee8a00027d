#pragma once
// Fields of the firmware records read by a name fixed in the code, found when the
// program is built: a name missing from the record's field table stops the build
// instead of reading 0 at run time.
#include <cstddef>
#include <string_view>
#include <type_traits>

#include "wire/qk8/Common.h"

void qk8NoSuchField();  // never defined: naming a field a table lacks does not build

// The field of that name (the first when a name repeats).
consteval const QK8_FIELD& qk8TableField(const QK8_FIELD_TABLE& table, std::string_view name)
{
    for (size_t i = 0; i < table.count; ++i)
        if (std::string_view(table.fields[i].name) == name)
            return table.fields[i];
    qk8NoSuchField();
    return table.fields[0];
}

// A name of Table's, turned into its field when the program is built; a parameter of
// this type takes the name as a literal.
template <const QK8_FIELD_TABLE& Table>
struct Qk8FieldName {
    consteval Qk8FieldName(const char* name) : field(&qk8TableField(Table, name)) {}
    const QK8_FIELD* field;
};

// The value of a field of `record` named in the call, 0 for no record:
// qk8Field<kTable>(&r, "name").
template <const QK8_FIELD_TABLE& Table>
U32 qk8Field(const void* record, std::type_identity_t<Qk8FieldName<Table>> name)
{
    return record ? qk8GetField(record, *name.field) : 0;
}
