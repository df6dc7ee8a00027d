#pragma once
// The drive status command: how far each drive's rebuild, clear, erase, copyback,
// patrol read or reconfiguration has come, per drive and per LUN or namespace, and the
// drive diagnostics shows (phy error counters, key id, power-on hours, raw SMART data,
// NVMe telemetry logs, decoded SMART information).
#include <optional>
#include <string>

#include "base/Types.h"
#include "frontend/dispatch/CpOf.h"
#include "grammar/TokenNumbers.h"
#include "output/json/Elements.h"
#include "wire/qk8/DriveAu.h"

class PhysicalDevice;

class ShowDrvOpStatus : public CpOf<ShowDrvOpStatus> {
 public:
    static constexpr const char* kCpName = "ShowDrvOpStatus";
    static constexpr U16 kCpId = TOKEN_CPID_SHOW_DRV_OPER_STAT;
    static constexpr U8 kCpTypes = cptype::kRaid | cptype::kHba;

    ShowDrvOpStatus();
    ~ShowDrvOpStatus() override {}
    int process(CpController* cpController, ParsedObject* parsed) override;

    // Appends one progress row of a progress record: the drive's (`type` 0) or its
    // logical unit's with the "LUN/NSID" column.
    int formProgressData(KeyValueAdapter kValHelper, U8 type, char* drvStr, U16 drivePid,
                         QK8_PD_AU_PROGRESS* pdAUProgress);
    // The legend of the SAS phy counter rows.
    static std::string getLegends();

    // The state of the drive at hand.
    struct Drive {
        PhysicalDevice* pd = nullptr;
        U16 enclId = 0, slotId = 0, devId = 0;
        char drvStr[32] = {};
        std::string headDrvStr;
        json::Object drvStatObj;
        char opStat[512] = {};
    };

 private:
    // Each show of one drive; a value is the status of a command that ended there.
    std::optional<int> phyErrorCounters(Drive& d);
    std::optional<int> keyId(Drive& d);
    void powerOnHours(Drive& d, bool ignoreSelfTest);
    void smartData(Drive& d);
    std::optional<int> telemetryLogs(Drive& d, KeyValueAdapter& o, U16 drives);
    void progress(Drive& d, KeyValueAdapter& o, QK8_PD_AU_PROGRESS_ARRAY* records);
    // The SMART information show and its paths (ShowDrvOpStatusSmart.cpp); each path
    // returns the drive's recorded status, or nothing when the end step is skipped.
    void smartInformation(Drive& d);
    std::optional<int> smartScsi(Drive& d, json::Object& info);
    std::optional<int> smartSata(Drive& d, json::Object& info);
    std::optional<int> smartNvme(Drive& d, json::Object& info);
    // A failure row of the drive: the last response's text, or `fixed` when it has none.
    void failRow(Drive& d, int status, const char* fixed);

    CtrlDataManager* ctrl_ = nullptr;
    int overallStat_ = 0;
    bool printLegends_ = false;
    json::Array arrSmart_;
};

// Seconds left of an operation at `progress` (1/65535) after `elapsed` seconds, in
// single precision as the firmware's figures are.
U32 drvOpEstimateSeconds(U16 progress, U32 elapsed);
