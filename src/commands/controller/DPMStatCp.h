#pragma once
// Drive performance monitoring: "/cx start|stop|delete DPM", "/cx get DPM status|config",
// "/cx set DPM duration=.. raFactor=..", "/cx/ex/sx show DPM type=HIST|LCT|RA|EXT".
#include <string>

#include "base/Types.h"
#include "frontend/dispatch/CpOf.h"
#include "grammar/TokenNumbers.h"

class DPMStatCp : public CpOf<DPMStatCp> {
 public:
    static constexpr const char* kCpName = "DPMStatCp";
    static constexpr U16 kCpId = TOKEN_CPID_DPM;
    static constexpr U8 kCpTypes = cptype::kRaid | cptype::kHba;

    int process(CpController* cpController, ParsedObject* parsed) override;
    ~DPMStatCp() override {}

    static std::string getLegendsEXT();
    static std::string getLegendsRA();

 private:
    int startDPM(CpStart& s);
    int stopOrDelete(CpStart& s, bool stop);
    int getDPMStatus(CpStart& s);
    int setDPMProp(CpStart& s);
    int getDPMProp(CpStart& s);
    int showDPMData(CpStart& s);
    // A failed data-manager call: its text (or the fallback) in one row under "prop".
    void reportFailure(int status, const std::string& prop, const char* fallback);
    void addSuccess(const std::string& prop);
    void refuse(const std::string& prop, int message);

    int partialErr = 0;
};
