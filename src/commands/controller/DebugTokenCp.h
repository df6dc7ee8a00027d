#pragma once
// The debug token: "/cx show debugtoken" (the token nonces and the diagnostic
// authorization id), "/cx set debugtoken file=PATH" (the token file written into the
// token page, which enables it), "/cx set debugtoken disableall" and "/cx get
// debugtoken" (the claims of the active token as the controller decoded them). The
// token's bytes go to the controller unchanged and nowhere else.
#include <cstddef>

#include "base/Types.h"
#include "frontend/dispatch/CpOf.h"
#include "grammar/TokenNumbers.h"

class CtrlDataManager;

class DebugTokenCp : public CpOf<DebugTokenCp> {
 public:
    static constexpr const char* kCpName = "DebugTokenCp";
    static constexpr U16 kCpId = TOKEN_CPID_DEBUG_TOKEN;
    static constexpr U8 kCpTypes = cptype::kRaid | cptype::kHba;

    // The text buffer a rendered claim value is written into.
    static constexpr size_t kValueBytes = 512;

    int process(CpController* cpController, ParsedObject* parsed) override;
    ~DebugTokenCp() override {}

    // Renders one claim value into outputBuf (kValueBytes); featureData holds the
    // 64 bytes of a claim's data. Null outputBuf or featureData: nothing rendered.
    void getClaimKeyValue(S32 id, char* outputBuf, U8 featureType, const U8* featureData, U8 featureSize);

    CtrlDataManager* ctrlDataMgr = nullptr;
};
