#pragma once
// The registration table of the command processors: one row per command id, in
// registration order.
#include "base/Types.h"
#include "frontend/dispatch/CommandProcessor.h"
#include "frontend/dispatch/CpFactory.h"

struct CpRegistryRow {
    const char* className;  // null: the grammar makes the id, but nothing serves it
    U16 id;
    U8 types;         // accepted controller types, a cptype bit set
    void (*enter)();  // registers the class; null while the class is not built
};

// The row of a built processor class: name, id and types are the class's own
// (kCpName, kCpId, kCpTypes), entered through the registration object named.
template <class T, template <class> class Registration = CpSubRegistration>
constexpr CpRegistryRow cpBuiltRow()
{
    return {T::kCpName, T::kCpId, T::kCpTypes, [] { Registration<T> registration; }};
}

// Every row; the version command's comes first.
extern const CpRegistryRow kCpRegistry[];
extern const unsigned kCpRegistryCount;

bool cpRegistryRowAccepts(const CpRegistryRow& row, U16 controllerType);

// Registers the processors of every row but the first.
void registerGenericCmdPro();

// Registers every processor: the factory's registration hook.
void registerAllCmdPro();
