#pragma once
// "/cx show preservedcache" and "/cx/vx delete preservedcache [force]": the virtual
// drives whose unwritten cache the controller keeps (missing drives and offline ones),
// and the discarding of that cache, deleting an offline drive after it on "force".
#include <string>
#include <vector>

#include "base/Types.h"
#include "commands/configuration/ConfigCp.h"
#include "grammar/TokenNumbers.h"
#include "output/json/Elements.h"
#include "wire/Qk8Records.h"

class Controller;

class PreservedCacheCp : public ConfigCpOf<PreservedCacheCp> {
 public:
    static constexpr const char* kCpName = "PreservedCacheCp";
    static constexpr U16 kCpId = TOKEN_CPID_PRESERVED_CACHE;
    static constexpr U8 kCpTypes = cptype::kRaid;

    int process(CpController* cpController, ParsedObject* parsed) override;
    // Both bitmaps read and their lists filled; the status of the pinned read.
    int getPrsrvdCacheBitmap(VolumeDataManager* volumes);
    void populateMissingLDIDList();
    void populatePinnedLDIDList();
    bool isLDinMissingBitMap(int ldid) const;
    bool isLDinPinnedBitMap(int ldid) const;
    void PartialOpStatus(U16 ldNumber, int retCode, std::string opStat, std::string errType, json::Object& objStat);
    ~PreservedCacheCp() override;

 private:
    QK8_BITMAP* ldMissingBitmap = nullptr;
    QK8_BITMAP* ldPinnedBitmap = nullptr;
    std::vector<int> missingLdIdList, pinnedLdIdList;
    bool missingListFilled_ = false, pinnedListFilled_ = false;
    U64 missingPreservedLds = 0;
    U64 pinnedPreservedLds = 0;
};
