#include "grammar/TokenNumbers.h"

#include <array>

namespace {

// Name table indexed by number, built at compile time from the same rows.
constexpr std::array<const char*, TOKEN_NUMBER_MAX + 1> makeNames()
{
    std::array<const char*, TOKEN_NUMBER_MAX + 1> names{};
#define TOK(number, name) names[number] = "TOKEN_" #name;
#include "grammar/tokens.def"
#undef TOK
    return names;
}

constexpr auto kNames = makeNames();

// A row with a number out of range would not compile above (constexpr index check);
// these pin the numbers other layers hard-wire.
static_assert(TOKEN_OBJ_CONTROLLER == 452 && TOKEN_OBJ_SAS == 761 && TOKEN_OBJ_PHY == 708);
static_assert(TOKEN_OBJ_ENCLOSURE == 528 && TOKEN_OBJ_SLOT == 529 && TOKEN_OBJ_VD == 537);
static_assert(TOKEN_OBJ_DG == 562 && TOKEN_OBJ_ALL == 577 && TOKEN_UNKNOWN == 447);
static_assert(TOKEN_FILTERED == TOKEN_NUMBER_MAX);

}  // namespace

const char* tokenName(int token)
{
    if (token < 0 || token > TOKEN_NUMBER_MAX)
        return nullptr;
    return kNames[static_cast<unsigned>(token)];
}
