#pragma once
// Snapdumps: "/cx show snapdump", "/cx get snapdump all|id=N|ondemand ...", "/cx set
// snapdump faultcode=.. debugfile=..", "/cx delete snapdump [force]|enhanced". The data
// manager talks to the firmware and writes the zip files; this processor checks the
// options and the support and reports.
#include <string>

#include "base/Types.h"
#include "frontend/dispatch/CpOf.h"
#include "grammar/TokenNumbers.h"

class SnapdumpCp : public CpOf<SnapdumpCp> {
 public:
    static constexpr const char* kCpName = "SnapdumpCp";
    static constexpr U16 kCpId = TOKEN_CPID_SNAPDUMP;
    static constexpr U8 kCpTypes = cptype::kRaid | cptype::kHba;

    int process(CpController* cpController, ParsedObject* parsed) override;
    ~SnapdumpCp() override {}

    // {"Property", "Status", "ErrType", "ErrCd", "ErrMsg"}, "-" for what a success lacks.
    static json::Object formOpStat(int status, const std::string& operation, const std::string& message,
                                   const std::string& errType);

 private:
    int handleShowSnapdump(CpStart& s);
    int handleSetSnapdump(CpStart& s);
    int handleGetSnapdump(CpStart& s, std::string& message);
    int handleDelete(CpStart& s);
    // A failed request's row: the status with its text and type.
    json::Object failureRow(int status, const std::string& operation);

    std::string opStat;
    bool isDriverDumpReq = true;
};
