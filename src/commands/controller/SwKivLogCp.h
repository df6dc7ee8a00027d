#pragma once
// The detailed controller log: the show-all result, then one result per section (every
// drive's and virtual drive's detail, the enclosures, the energy pack, the phys and
// lanes, the snapshot dumps, which it also saves in the working directory).
#include "base/Types.h"
#include "frontend/dispatch/CpOf.h"
#include "grammar/TokenNumbers.h"

class SwKivLogCp : public CpOf<SwKivLogCp> {
 public:
    static constexpr const char* kCpName = "SwKivLogCp";
    static constexpr U16 kCpId = TOKEN_CPID_CTRL_KIVLOG;
    static constexpr U8 kCpTypes = cptype::kRaid | cptype::kHba;

    int process(CpController* cpController, ParsedObject* parsed) override;
    ~SwKivLogCp() override {}

 private:
    // Empties the response for the next section; `withStatus` also the detailed status.
    void sectionReset(bool withStatus);
    // One headless result of the current response; one that is lost fails the log.
    void writeSection()
    {
        if (handleOutput(0, "") != 0) {
            sectionLost_ = true;
        }
    }

    bool sectionLost_ = false;
};
