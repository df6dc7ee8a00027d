// The property cases of the controller show command, one row per keyword token, in
// token order. Rows that follow the common pattern name their getter and rendering;
// the others name their own small function.
#include <algorithm>

#include "commands/controller/CtrlPropCommon.h"
#include "grammar/TokenNumbers.h"

namespace {

constexpr CtrlPropCase kCases[] = {
    {0, nullptr, nullptr},  // placeholder until the first case lands
};

}  // namespace

std::span<const CtrlPropCase> ctrlPropCases()
{
    return {kCases + 1, kCases + std::size(kCases)};
}

const CtrlPropCase* findCtrlPropCase(U16 token)
{
    for (const CtrlPropCase& row : ctrlPropCases()) {
        if (row.token == token) {
            return &row;
        }
    }
    return nullptr;
}
