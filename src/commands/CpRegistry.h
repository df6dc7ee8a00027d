#pragma once
// The registration table of the command processors.
#include "base/Types.h"

struct CpRegistryRow {
    const char* className;
    U16 id;
    U8 types;         // accepted controller types (bit set), 0xFF any
    void (*enter)();  // cpRegisterProcessor<T>, or null while the class is missing
};

// Rows 2 onwards of the registration order (the version command registers first).
extern const CpRegistryRow kCpRegistry[];
extern const unsigned kCpRegistryCount;

bool cpRegistryRowAccepts(const CpRegistryRow& row, U16 controllerType);

void registerGenericCmdPro();

// Registers every processor: the factory's registration hook.
void registerAllCmdPro();
