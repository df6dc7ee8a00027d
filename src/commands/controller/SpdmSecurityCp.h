#pragma once
// SPDM platform security: "/cx show security spdm [slotgroup=G slot=S]", and for one
// certificate slot "export ... subject=FILE file=FILE" (the controller's signing
// request for the distinguished name of the subject file), "import ... file=FILE" (a
// signed chain stored in the slot), "get ... file=FILE" (the slot's chain) and
// "set ... invalidate force".
#include <string>

#include "base/Types.h"
#include "frontend/dispatch/CpOf.h"
#include "grammar/TokenNumbers.h"

class SpdmSecurityCp : public CpOf<SpdmSecurityCp> {
 public:
    static constexpr const char* kCpName = "SpdmSecurityCp";
    static constexpr U16 kCpId = TOKEN_CPID_SPDM_SECURITY;
    static constexpr U8 kCpTypes = cptype::kRaid | cptype::kHba;

    int process(CpController* cpController, ParsedObject* parsed) override;
    ~SpdmSecurityCp() override {}

    // Reads subjectFile into subjectName: 0, or non-zero once it has reported why.
    int validateAndReadSubject();
    // The name's trims, in place; each returns its argument.
    static char* trim(char* text);
    static char* trim_nl(char* text);
    static char* ltrim(char* text);
    static char* rtrim(char* text);

    U16 operation = 0;
    U8 slotGroup = 0;
    U8 slot = 0;
    std::string fileName;
    std::string subjectFile;
    std::string subjectName;
    std::string opStat;
};
