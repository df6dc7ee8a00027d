#pragma once
// Starting an operation on the drives named by the object path: locate, rebuild, clear,
// SMART self-test, replace drive (copyback), erase in its forms (overwrite, crypto,
// sanitize, reprovision) and prepare for removal with its undo.
#include <string>

#include "base/Types.h"
#include "frontend/dispatch/CpOf.h"
#include "grammar/TokenNumbers.h"

class PhysicalDevice;
struct QK8_SECURE_ERASE_INFO;
struct QK8_SECURE_ERASE_INFO_ARRAY;
namespace drvops {
struct DriveName;
}

class StartDrvOps : public CpOf<StartDrvOps> {
 public:
    static constexpr const char* kCpName = "StartDrvOps";
    static constexpr U16 kCpId = TOKEN_CPID_START_DRV_OPERATION;
    static constexpr U8 kCpTypes = cptype::kRaid | cptype::kHba;
    // An overwrite count or invert value that was not given.
    static constexpr U8 kNotGiven = 255;

    int process(CpController* cpController, ParsedObject* parsed) override;
    ~StartDrvOps() override {}

    // Fills `request` for erase `type` from the drive's capability list: 1 when the type
    // is listed and the options fit it, 0 when it is not listed (or there is no list), -1
    // with the refusal in `opStat` (512 bytes) when an option does not fit.
    static int validateUserOptions(const QK8_SECURE_ERASE_INFO_ARRAY* capabilities, U8 type, bool patternAGiven,
                                   U8& patternA, bool patternBGiven, U8& patternB, U8& aue, U8 overwriteCount,
                                   U8 invert, char* opStat, QK8_SECURE_ERASE_INFO* request);

 private:
    struct Erase;
    // The erase of one drive; a refusal of the whole command ends it with its status.
    bool erase(const CpStart& s, Erase& e, PhysicalDevice* pd, const drvops::DriveName& d, int& overall, int& ended);
    void selfTest(const CpStart& s, PhysicalDevice* pd, const drvops::DriveName& d, int& overall);
};
