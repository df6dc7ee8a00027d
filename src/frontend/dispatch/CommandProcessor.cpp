/*
 * Helpers for the command processors: hexadecimal parsing, the accepted controller type check and
 * the token id list. The type check works on a list its caller passes in, so the first call fills
 * it and later calls only search it.
 */
#include "frontend/dispatch/CommandProcessor.h"

#include "base/StringUtils.h"

int CommandProcessor::validateEnclId(CpController* /*cpController*/, U16* /*enclId*/)
{
    return 0;
}

U64 atoh(const char* str)
{
    U64 value = 0;
    if (str == nullptr) {
        return 0;
    }
    while (*str == ' ') {
        ++str;
    }
    if (str[0] == '0' && (str[1] == 'x' || str[1] == 'X')) {
        str += 2;
    }
    unsigned digit;
    for (; isHexDigit(*str, digit); ++str) {
        // Each digit moves the earlier ones up four bits: "1F" gives 1, then 16 + 15 = 31.
        value = (value << 4) + digit;
    }
    return value;
}

bool cpAcceptsControllerType(ArrayList<unsigned short>& supportedCtlTypeList, U8 types, U16 controllerType)
{
    if (types == cptype::kAny) {
        return true;
    }
    // A type set of 6 (kRaid and kHba) stores 17 and 18, so type 0 is refused below.
    if (supportedCtlTypeList.getCount() == 0) {
        for (U16 type : {U16(0), U16(17), U16(18)}) {
            if (cptype::accepts(types, type)) {
                supportedCtlTypeList.add(type);
            }
        }
    }
    for (U16 i = 0; i < supportedCtlTypeList.getCount(); ++i) {
        if (supportedCtlTypeList.get(i) == controllerType) {
            return true;
        }
    }
    return false;
}

ArrayList<unsigned short>* cpSupportedTokenIds(U16 id)
{
    auto* ids = new ArrayList<unsigned short>(4);
    ids->add(id);
    return ids;
}
