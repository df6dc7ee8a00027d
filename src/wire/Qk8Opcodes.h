#pragma once
// Every DCMD opcode the facade sends, in one table that the
// facade and the simulated firmware both read: the firmware checks the controller
// reference of exactly the requests marked here as carrying it.
#include <cstddef>

#include "base/Types.h"
#include "wire/Ak8Types.h"

enum : U8 {
    QK8_OP_SENDS = 1,    // records follow buffer 1
    QK8_OP_RETURNS = 2,  // records come back
    QK8_OP_REF = 4,      // controller reference in mailbox w[0], refreshed first
    QK8_OP_REF_W1 = 8,   // controller reference in mailbox w[1]
};

struct QK8_OPCODE_ENTRY {
    U32 opcode;
    const char* request;
    const char* method;
    U8 flags;
};

// The opcodes by name.
enum : U32 {
#define QK8_OPCODE(name, opcode, flags, description, method) name = opcode,
#define QK8_LIBRARY_OPCODE(name, opcode) name = opcode,
#include "wire/Qk8Opcodes.def"
#undef QK8_LIBRARY_OPCODE
#undef QK8_OPCODE
};

inline constexpr QK8_OPCODE_ENTRY kQk8Opcodes[] = {
#define QK8_OPCODE(name, opcode, flags, description, method) {name, description, method, flags},
#include "wire/Qk8Opcodes.def"
#undef QK8_OPCODE
};

// The entry of an opcode, or null when the facade never sends it.
constexpr const QK8_OPCODE_ENTRY* qk8FindOpcode(U32 opcode)
{
    for (const QK8_OPCODE_ENTRY& e : kQk8Opcodes)
        if (e.opcode == opcode)
            return &e;
    return nullptr;
}

// Whether the table holds the opcode with all of the given flags.
constexpr bool qk8OpcodeHas(U32 opcode, U8 flags)
{
    for (const QK8_OPCODE_ENTRY& e : kQk8Opcodes)
        if (e.opcode == opcode)
            return (e.flags & flags) == flags;
    return false;
}
static_assert(qk8OpcodeHas(QK8_DCMD_CTRL_INFO_GET, QK8_OP_RETURNS) &&
                  qk8OpcodeHas(QK8_DCMD_CTRL_PERSONALITY_SET, QK8_OP_REF) &&
                  qk8OpcodeHas(QK8_DCMD_CTRL_PROPERTIES_SET, QK8_OP_SENDS) &&
                  qk8OpcodeHas(QK8_DCMD_QUERY_LIST_GET, QK8_OP_RETURNS) &&
                  qk8OpcodeHas(QK8_DCMD_PD_INFO_GET, QK8_OP_RETURNS) &&
                  qk8OpcodeHas(QK8_DCMD_PD_AU_INFO_GET, QK8_OP_RETURNS) &&
                  qk8OpcodeHas(QK8_DCMD_CTRL_FUNC_INFO_GET, QK8_OP_RETURNS),
              "the named opcodes come from the table");
static_assert(!qk8FindOpcode(QK8_DCMD_CMD_TIMEOUTS_GET), "the library's own opcode is not the facade's");
