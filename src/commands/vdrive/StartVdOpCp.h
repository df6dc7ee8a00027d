#pragma once
// "/cx/vx start init|cc|erase|locate": starts an operation on each virtual drive named.
#include <string>

#include "base/Types.h"
#include "commands/configuration/ConfigCp.h"
#include "grammar/TokenNumbers.h"
#include "wire/qk8/SecureErase.h"

class VirtualDisk;
struct CpStart;

class StartVdOpCp : public ConfigCpOf<StartVdOpCp> {
 public:
    static constexpr const char* kCpName = "StartVdOpCp";
    static constexpr U16 kCpId = TOKEN_CPID_START_VD_OPERATION;
    static constexpr U8 kCpTypes = cptype::kRaid;

    int process(CpController* cpController, ParsedObject* parsed) override;
    // 1: the list offers the type and allows each pattern given; -1: its entry refuses a
    // pattern given (the reason in opStat, 256 bytes); 0: no entry of that type, or no
    // list. Only the entries that arrived are read, each at least a whole entry.
    int validateUserOptions(QK8_SECURE_ERASE_INFO_ARRAY* PtrSecureEraseInfoArray, unsigned char EraseType,
                            unsigned char IsErasePatternAProvided, unsigned char& ErasePatternA,
                            unsigned char IsErasePatternBProvided, unsigned char& ErasePatternB, char* opStat);
    ~StartVdOpCp() override {}
};

// The byte of an erase pattern written as up to 8 binary digits, most significant first:
// 0 with the byte, or the catalogue message that refuses the text.
int vdErasePattern(const std::string& digits, unsigned char& pattern);
