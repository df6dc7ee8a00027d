#pragma once
// "/cx get component type=N [location=0|1] file=<path>": one component image out of the
// controller's flash into a file. The image is written beside the file and takes its
// name only when the whole upload succeeded.
#include "base/Types.h"
#include "frontend/dispatch/CpOf.h"
#include "grammar/TokenNumbers.h"

class GetImageCp : public CpOf<GetImageCp> {
 public:
    static constexpr const char* kCpName = "GetImageCp";
    static constexpr U16 kCpId = TOKEN_CPID_GET_IMAGE;
    static constexpr U8 kCpTypes = cptype::kRaid | cptype::kHba;

    int process(CpController* cpController, ParsedObject* parsed) override;
    ~GetImageCp() override {}
};
