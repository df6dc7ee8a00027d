#pragma once
// The drives the controller has marked unusable: shown with their recovery details,
// and the firmware's recovery of selected drives started or stopped.
#include <vector>

#include "base/ArrayList.h"
#include "base/Types.h"
#include "frontend/dispatch/CpOf.h"
#include "grammar/TokenNumbers.h"
#include "output/json/Elements.h"

class PhysicalDevice;
struct QK8_BITMAP;

// The persistent ids whose bits are set, ascending: the words of `bitmap` are walked
// byte by byte for as many words as its valid bits need, never past `bytes` (the whole
// record), and at most that many ids are taken.
std::vector<int> unusableDriveIds(const QK8_BITMAP* bitmap, U32 bytes);

class DrvRecoveryCp : public CpOf<DrvRecoveryCp> {
 public:
    static constexpr const char* kCpName = "DrvRecoveryCp";
    static constexpr U16 kCpId = TOKEN_CPID_DRIVE_RECOVERY;
    static constexpr U8 kCpTypes = cptype::kRaid | cptype::kHba;

    int process(CpController* cpController, ParsedObject* parsed) override;
    ~DrvRecoveryCp() override {}

    // One object per id with a drive (sorting `drives`), keyed by its path in text and
    // listed under "Drive Information" in JSON; the status of the last read made.
    int showUnusableDriveDetails(int* ids, int count, ArrayList<PhysicalDevice*>* drives, json::Object& details);
};
