#include "commands/controller/CtPhyCp.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <optional>
#include <utility>

#include "data/controller/CtrlDataManager.h"
#include "frontend/dispatch/CpController.h"
#include "grammar/CmdObject.h"
#include "grammar/KeyValue.h"
#include "output/DebugFileLogger.h"
#include "output/messages/CliStatus.h"
#include "output/rows/RowValues.h"

enum class PhyVerb : U8 { kShow, kShowAll, kState, kSasSpeed, kPcieSpeed, kReset };

struct CtPhyCp::Step {
    PhyVerb verb;
    bool pcie;
    int (CtrlDataManager::*query)(bool*);
    int (CtrlDataManager::*operation)(KeyValueAdapter, json::Array&, json::Array&);
    const char* resultSection;
    const char* failureSection;  // null: the rows go to the Detailed Status
    const char* label;
    const char* unsupportedLabel;
};

namespace {

using Step = CtPhyCp::Step;
using DM = CtrlDataManager;

const Step kSteps[] = {
    {PhyVerb::kShow, false, &DM::isSASConfigSupported, &DM::readSASPhyInfo, "SAS Phy Information",
     "SAS Phy Failure Information", "SAS Phy Information", "SAS Phy Information"},
    {PhyVerb::kShowAll, false, &DM::isSASConfigSupported, &DM::readSASPhyerrorcounters,
     "SAS Phyerrorcounters Information", "SAS Phyerrorcounters Failure Information", "SAS Phyerrorcounters",
     "SAS Phy Information"},
    {PhyVerb::kShow, true, &DM::isPCIeConfigSupported, &DM::readPCIeLaneInfo, "PCIe Lane Information",
     "PCIe Lane Failure Information", "PCIe Lane Information", "PCIe Lane Information"},
    {PhyVerb::kShowAll, true, &DM::isPCIeConfigSupported, &DM::readPCIePhyerrorcounters,
     "PCIe Phyerrorcounters Information", "PCIe Phyerrorcounters Failure Information", "PCIe Phyerrorcounters",
     "PCIe Lane Information"},
    {PhyVerb::kState, false, &DM::isSASConfigSupported, &DM::setSASPhyState, "Change SAS Phy state", nullptr,
     "Change SAS Phy state", "SAS Phy Information"},
    {PhyVerb::kState, true, &DM::isPCIeConfigSupported, &DM::setPCIePhyState, "Change PCIe Phy state", nullptr,
     "Change PCIe Phy state", "PCIe Lane Information"},
    {PhyVerb::kSasSpeed, false, &DM::isSASLinkSpeedSetSupported, &DM::setSASPhyLinkSpeed, "SAS Phy Linkspeed", nullptr,
     "SAS Phy Linkspeed", "SAS Phy Linkspeed"},
    {PhyVerb::kPcieSpeed, true, &DM::isPCIeLinkSpeedSetSupported, &DM::setPCIePhyLaneSpeed, "PCIe Linkspeed", nullptr,
     "PCIe Linkspeed", "PCIe Linkspeed"},
    {PhyVerb::kReset, false, &DM::isSASConfigSupported, &DM::resetSASPhyErrors, "Reset SAS Phy Error", nullptr,
     "Reset SAS Phy Error", "Reset SAS Phy Error"},
    {PhyVerb::kReset, true, &DM::isPCIeConfigSupported, &DM::resetPCIeLinkErrors, "Reset PCIe Link Error", nullptr,
     "Reset PCIe Link Error", "Reset PCIe Link Error"},
};

const Step& stepOf(PhyVerb verb, bool pcie)
{
    return *std::find_if(std::begin(kSteps), std::end(kSteps),
                         [&](const Step& s) { return s.verb == verb && s.pcie == pcie; });
}

// What one handler carries from step to step.
struct PhyRun {
    CLIHelper& out;
    CtrlDataManager& ctrl;
    KeyValueAdapter options;
    bool sas = true, pcie = true, typeGiven = false;
    bool legend = false;
    bool& partialErr;
    int last = 0;  // the status of the last step

    void failureRow(int status, const char* label, const std::string& text, const std::string& type)
    {
        json::Object row;
        out.formOpStat(status, label, text, row, type, "", 0xFFFF);
        out.arrStat.Insert(std::move(row));
        partialErr = true;
    }

    // A failed call's row: its status with the text and type of that status.
    void statusRow(int status, const char* label)
    {
        std::string text;
        out.getfwerrordescription(status, text, out.errTypeStr);
        failureRow(status, label, text, out.errTypeStr);
    }

    // Whether the step's type may run; an unsupported type is reported only when it
    // was asked for by name (or always, for a link-speed set).
    bool gate(const Step& step, bool reportAlways)
    {
        bool supported = false;
        const int status = (ctrl.*step.query)(&supported);
        if (status == 0 && supported) {
            return true;
        }
        if (typeGiven || reportAlways) {
            last = -1;
            failureRow(-1, step.unsupportedLabel, "Not supported", "CLI");
        } else {
            last = status;
        }
        return false;
    }

    void run(const Step& step)
    {
        json::Array results, failures;
        const int status = (ctrl.*step.operation)(options, results, failures);
        const bool show = step.failureSection != nullptr;
        if (!failures.Empty()) {
            if (show) {
                out.objObj[step.failureSection] = std::move(failures);
                legend = true;
            } else {
                for (auto it = failures.Begin(); it != failures.End(); ++it) {
                    out.arrStat.Insert(std::move(*it));
                }
            }
            partialErr = true;
        }
        if (!results.Empty()) {
            out.objObj[step.resultSection] = std::move(results);
            legend = legend || show;
        } else if (status != 0 && failures.Empty()) {
            statusRow(status, step.label);
        }
        last = status;
    }

    int result() const { return partialErr ? -1 : last; }
};

}  // namespace

std::string CtPhyCp::getLegends()
{
    return "PhyNum-Phy Number|PortNum-Port Number|LinkNum-Link Number|NegSpeed-Negotiated Speed|DevType-Device Type\n"
           "MinSpeed-Minimum Speed|MaxSpeed-Maximum Speed|SupportedSpeeds-Supported Link Speeds|ConnName-Connector "
           "Name\n"
           "CurrClkMode-Current Clock Mode|InvalDwdCnt-Invalid dword count|RungDispartyErrCnt-Running Disparity error "
           "count\n"
           "LosOfDwrdSynCnt-Loss of dword synchronization count|PhyResetPrbCnt-Phy reset problem count|RecErrCnt-"
           "Receiver Error count\n"
           "RecovCnt-Recovery Count|CorrErrMsgCnt-Correctable error message count|NonFatalErrMsgCnt-Non fatal error "
           "message count\n"
           "FatalErrMsgCnt-Fatal error message count|NonFatalErrCnt-Non fatal error count|FatalErrCnt-Fatal error "
           "count\n"
           "BadDLLPCnt-Bad data link layer packet count|BadTLPCnt-Bad transaction layer packet count";
}

namespace {

// The manager and the phy types of a handler: false, with *status set, when the
// handler ends here (no manager: -1 and nothing written; a phy type it does not
// know: the output written).
bool startPhyRun(CLIHelper& out, CpController* cpController, ParsedObject* parsed, CpStart& s, bool& partialErr,
                 std::optional<PhyRun>& run, int* status)
{
    // The log collection calls the show without process and writes nothing of a failed one.
    const auto quiet = [](int) {
        DEBUG_LOG(3, "CtPhyCp - no controller data manager");
        return -1;
    };
    if ((*status = cpBegin(out, cpController, parsed, cpneeds::kCtrl, s, {}, quiet)) != 0) {
        return false;
    }
    run.emplace(PhyRun{out, *s.ctrl, *s.options, true, true, false, false, partialErr});
    if (KeyValue* type = s.options->get(TOKEN_PHY_TYPE, 0)) {
        std::string word = type->getValue();
        std::transform(word.begin(), word.end(), word.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        run->typeGiven = true;
        run->sas = word == "SAS";
        run->pcie = word == "PCIE";
        if (!run->sas && !run->pcie) {
            *status = out.handleOutput(-1, rows::words()->getCliMessage(CLI_CTRL_INVALID_PHY_TYPE));
            return false;
        }
    }
    return true;
}

}  // namespace

namespace {

// One handler: the manager and phy types, then the body's steps; -1 when a part
// failed, else the last step's status.
int runPhySteps(CLIHelper& out, CpController* cpController, ParsedObject* parsed, bool& partialErr,
                const std::function<void(PhyRun&, const KeyValueAdapter&)>& body)
{
    CpStart s;
    std::optional<PhyRun> run;
    int status = 0;
    if (!startPhyRun(out, cpController, parsed, s, partialErr, run, &status)) {
        return status;
    }
    body(*run, *s.options);
    return run->result();
}

// The state change and the counter reset: the SAS step, then the PCIe step. A change
// that neither type of the controller takes is refused for each, as a named type is:
// it would do nothing.
void bothTypes(PhyRun& run, PhyVerb verb)
{
    bool ran = false;
    int queried[2] = {0, 0};  // the capability query's status of a type that did not run
    for (bool pcie : {false, true}) {
        const Step& step = stepOf(verb, pcie);
        if (!(pcie ? run.pcie : run.sas)) {
            continue;
        }
        if (run.gate(step, false)) {
            run.run(step);
            ran = true;
        } else {
            queried[pcie] = run.last;
        }
    }
    if (ran || run.typeGiven) {
        return;
    }
    for (bool pcie : {false, true}) {
        const Step& step = stepOf(verb, pcie);
        if (queried[pcie] != 0) {
            // The capability could not be read: that failure, not a missing feature.
            run.statusRow(queried[pcie], step.label);
        } else {
            run.failureRow(-1, step.unsupportedLabel, "Not supported", "CLI");
        }
    }
    run.last = -1;
}

}  // namespace

int CtPhyCp::handleShowCommand(CpController* cpController, ParsedObject* parsed)
{
    DEBUG_LOG(3, "CtPhyCp::handleShowCommand Entering");
    return runPhySteps(*this, cpController, parsed, partialErr, [&](PhyRun& run, const KeyValueAdapter&) {
        for (bool pcie : {false, true}) {
            if (!(pcie ? run.pcie : run.sas) || !run.gate(stepOf(PhyVerb::kShow, pcie), false)) {
                continue;
            }
            run.run(stepOf(PhyVerb::kShow, pcie));
            if (pTknAll) {
                run.run(stepOf(PhyVerb::kShowAll, pcie));
            }
        }
        if (run.legend) {
            objObj["Legacy Message"] = json::String(getLegends());
        }
    });
}

int CtPhyCp::handleSetCommand(CpController* cpController, ParsedObject* parsed)
{
    DEBUG_LOG(3, "CtPhyCp::handleSetCommand Entering");
    return runPhySteps(*this, cpController, parsed, partialErr, [](PhyRun& run, const KeyValueAdapter& options) {
        if (options(TOKEN_STATE) > 0) {
            bothTypes(run, PhyVerb::kState);
        }
        const std::pair<U16, PhyVerb> speeds[] = {{TOKEN_PHY_LINK_SPEED, PhyVerb::kSasSpeed},
                                                  {TOKEN_PCI_LANE_SPEED, PhyVerb::kPcieSpeed}};
        for (const auto& [token, verb] : speeds) {
            const Step& step = stepOf(verb, verb == PhyVerb::kPcieSpeed);
            if (options(token) > 0 && run.gate(step, true)) {
                run.run(step);
            }
        }
    });
}

int CtPhyCp::handleResetCommand(CpController* cpController, ParsedObject* parsed)
{
    DEBUG_LOG(3, "CtPhyCp::handleResetCommand Entering");
    return runPhySteps(*this, cpController, parsed, partialErr,
                       [](PhyRun& run, const KeyValueAdapter&) { bothTypes(run, PhyVerb::kReset); });
}

int CtPhyCp::process(CpController* cpController, ParsedObject* parsed)
{
    DEBUG_LOG(3, "CtPhyCp::process Entering");
    CpStart s;
    if (const int failure = begin(cpController, parsed, cpneeds::kNone, s)) {
        return failure;
    }
    pTknAll = (*s.options)(TOKEN_ALL) > 0;
    int status = 0;
    switch (parsed->getTokenId()) {
    case TOKEN_SHOW:
        status = handleShowCommand(cpController, parsed);
        break;
    case TOKEN_SET:
        status = handleSetCommand(cpController, parsed);
        break;
    case TOKEN_RESET:
        status = handleResetCommand(cpController, parsed);
        break;
    default:
        break;
    }
    DEBUG_LOG(3, "CtPhyCp::process Exiting status:%d", status);
    return handleOutput(status, "");
}
