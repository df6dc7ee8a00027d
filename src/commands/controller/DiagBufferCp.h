#pragma once
// "/cx db register|query|get|manage|refresh ..." and "/cx trigger get|delete|set ...":
// the host diagnostic buffers and the firmware's diagnostic triggers.
#include <string>

#include "base/Types.h"
#include "frontend/dispatch/CpOf.h"
#include "grammar/TokenNumbers.h"

class DiagBufferCp : public CpOf<DiagBufferCp> {
 public:
    static constexpr const char* kCpName = "DiagBufferCp";
    static constexpr U16 kCpId = TOKEN_CPID_DIAG_BUFF;
    static constexpr U8 kCpTypes = cptype::kRaid | cptype::kHba;

    int process(CpController* cpController, ParsedObject* parsed) override;
    // Fills the members from the options: 0, or the result of the refusal it printed.
    int parseArguements(KeyValueAdapter& options);
    ~DiagBufferCp() override {}

 private:
    U8 diagType = 255;
    U8 diagAction = 255;
    U8 diagRegion = 255;
    U32 diagBufSize = 0;
    U32 bufOffset = 0;
    std::string fileName;
};
