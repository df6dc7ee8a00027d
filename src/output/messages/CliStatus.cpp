#include "output/messages/CliStatus.h"

const CliQkiMsg CliStringMsg[CLI_STRING_MSG_COUNT] = {
#define CLI_MSG(code, name, text) {code, text},
#include "output/messages/cli_messages.def"
#undef CLI_MSG
};

// Every code has exactly one row: a row added to or lost from the data file
// breaks the build here rather than a lookup at run time.
#define CLI_MSG(code, name, text) +1
static_assert(0
#include "output/messages/cli_messages.def"
                  == CLI_STRING_MSG_COUNT,
              "status catalogue row count");
#undef CLI_MSG

const char* findCliText(const CliQkiMsg* rows, std::size_t count, int clistat)
{
    for (std::size_t i = 0; i < count; ++i) {
        if (rows[i].cliStat == clistat) {
            return rows[i].message;
        }
    }
    return nullptr;
}
