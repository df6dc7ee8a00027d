#pragma once
// "/cx/vx del|delete [discardcache] [force]" and "/cx delete config [force]": virtual
// drives deleted one at a time, or the whole configuration cleared; without "force" a
// virtual drive that carries the host's operating system, or whose boot partition
// cannot be read, is refused.
#include <string>
#include <vector>

#include "base/Types.h"
#include "commands/configuration/ConfigCp.h"
#include "grammar/TokenNumbers.h"
#include "output/json/Elements.h"

class Controller;
struct QK8_BITMAP;

class CpDelVD : public ConfigCpOf<CpDelVD> {
 public:
    static constexpr const char* kCpName = "CpDelVD";
    static constexpr U16 kCpId = TOKEN_CPID_DEL_VD;
    static constexpr U8 kCpTypes = cptype::kRaid;

    CpDelVD() = default;
    ~CpDelVD() override;

    int process(CpController* cpController, ParsedObject* parsed) override;
    int deleteConfig(CpStart& s, KeyValueAdapter& keyValues);
    // The target ids of the bitmap's set bits, ascending, within the bits it holds.
    void populateLDIDList();
    int returnStatus(int retCode, std::string opStat);
    void crtDtldStatus(U16 ldNumber, int retCode, std::string opStat, json::Object& objStat, std::string errType);

    // Test support: the bitmap the command reads (taken over).
    void setLdIdBitmapForTest(QK8_BITMAP* bitmap) { ldIdBitmap = bitmap; }
    const std::vector<S32>& ldIds() const { return ldIdList; }

 private:
    QK8_BITMAP* ldIdBitmap = nullptr;
    std::vector<S32> ldIdList;
    bool listFilled = false;
    U16 ldCount = 0;
};
