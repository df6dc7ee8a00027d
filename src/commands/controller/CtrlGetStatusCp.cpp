#include "commands/controller/CtrlGetStatusCp.h"

#include <string>
#include <utility>

#include "commands/controller/MaintenanceRows.h"
#include "data/controller/CtrlDataManager.h"
#include "output/DebugFileLogger.h"

namespace {

constexpr maintenance::RowKeys kKeys{"Operation", "Status", false};

}  // namespace

std::string CtrlGetStatusCp::getLegends()
{
    return "Cache Dirty - Percentage of the write cache that is dirty (0 to 100)\n"
           "Pending Count - Number of Component Images that have been downloaded and require activation\n";
}

int CtrlGetStatusCp::process(CpController* cpController, ParsedObject* parsed)
{
    CpStart s;
    if (const int failure = begin(cpController, parsed, cpneeds::kCtrl, s)) {
        return failure;
    }
    DEBUG_LOG(3, "CtrlGetStatusCp::process Entering");
    json::Array activation;
    int status = s.ctrl->getActivationStatus(activation);
    std::string description;
    if (status != 0) {
        getfwerrordescription(status, description, errTypeStr);
        arrStat.Insert(maintenance::statusRow(kKeys, "Activation Status", status, errTypeStr, description));
        handleOutput(1, description);
        return status;
    }
    objObj["Activation Status Information"] = std::move(activation);
    json::Object versions;
    status = s.ctrl->getVersion(versions);
    if (status == 0 && !versions.Empty()) {
        objObj["Current Component Version Information"] = std::move(versions);
    }
    objObj["Legacy Message"] = json::String(getLegends());
    if (status != 0) {
        // The activation rows stand; the versions that could not be read are a failure.
        getfwerrordescription(status, description, errTypeStr);
        arrStat.Insert(
            maintenance::statusRow(kKeys, "Current Component Version Information", status, errTypeStr, description));
    }
    const int printed = handleOutput(status != 0 ? 1 : 0, description);
    DEBUG_LOG(3, "CtrlGetStatusCp::process Exiting retCode:%d", status);
    return status != 0 ? status : printed;
}
