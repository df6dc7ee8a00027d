#pragma once
// The version command: prints the program's banner itself, in text whatever writer
// the run chose.
#include <string>

#include "base/ArrayList.h"
#include "base/Types.h"
#include "frontend/dispatch/CommandProcessor.h"
#include "grammar/TokenNumbers.h"

class AppVersionCp : public CommandProcessor {
 public:
    // What the registration table reads: the class's name, command id and types.
    static constexpr const char* kCpName = "AppVersionCp";
    static constexpr U16 kCpId = TOKEN_CPID_APP_VERSION;
    static constexpr U8 kCpTypes = cptype::kAny;

    AppVersionCp() : oem_(0) {}
    int process(CpController* cpController, ParsedObject* parsed) override;
    ~AppVersionCp() override {}

    static AppVersionCp* create(unsigned short controllerType);
    static ArrayList<unsigned short>* getSupportedTokenId();

    // The banner for a version text, with the program name of the build's edition.
    static std::string banner(const char* version);

 private:
    U8 oem_;
};
