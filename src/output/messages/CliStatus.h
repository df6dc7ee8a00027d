#pragma once
// The program's own status codes and the catalogue of their texts. Texts name the
// objects of the storage world through placeholders ("[STR_PD_OBJ]" ...) that
// Resource::getCliMessage replaces with the words of the wording in force.
#include <cstddef>

enum CLI_STAT {
    CLI_STAT_START = 2304,
#define CLI_MSG(code, name, text) name = code,
#include "output/messages/cli_messages.def"
#undef CLI_MSG
    CLI_STAT_END = 20956
};

// One catalogue row.
struct CliQkiMsg {
    int cliStat;
    char message[2048];
};
static_assert(sizeof(CliQkiMsg) == 2052, "catalogue row layout");

constexpr std::size_t CLI_STRING_MSG_COUNT = 717;

// One row per status code, each code once; not strictly ascending, so it is
// searched linearly.
extern const CliQkiMsg CliStringMsg[CLI_STRING_MSG_COUNT];

// Text of the first row of rows[0..count) whose code is clistat; null when none.
const char* findCliText(const CliQkiMsg* rows, std::size_t count, int clistat);
