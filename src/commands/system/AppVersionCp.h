#pragma once
// The version command: prints the program's banner itself, in text whatever writer
// the run chose.
#include <string>

#include "base/Types.h"
#include "frontend/dispatch/CpOf.h"
#include "grammar/TokenNumbers.h"

class AppVersionCp : public CpOf<AppVersionCp> {
 public:
    // What the registration table reads: the class's name, command id and types.
    static constexpr const char* kCpName = "AppVersionCp";
    static constexpr U16 kCpId = TOKEN_CPID_APP_VERSION;
    static constexpr U8 kCpTypes = cptype::kAny;

    AppVersionCp() : oem_(0) {}
    // Needs only the parsed command; without it, -1 and nothing printed: the version
    // writes no status document, not even a failure.
    int process(CpController* cpController, ParsedObject* parsed) override;
    ~AppVersionCp() override {}

    // The banner for a version text, with the program name of the build's edition.
    static std::string banner(const char* version);

 private:
    U8 oem_;
};
