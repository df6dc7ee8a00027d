// The link error counters of the SAS phys and PCIe links: read from their
// configuration pages (SAS PHY page 1 per phy, PCIe LINK page 0 per link) and reset
// through IO unit control. A failure of one phy or link is a row of its own and the
// walk goes on.
#include <algorithm>
#include <cstring>

#include "data/controller/CtrlDataManager.h"
#include "data/controller/CtrlPhyTables.h"
#include "facade/ArkLIBFacadePassthru.h"
#include "output/DebugFileLogger.h"
#include "output/messages/CliStatus.h"
#include "output/rows/RowValues.h"
#include "wire/MpiPhyPages.h"

namespace {

constexpr U8 kMpiFunctionIoUnitControl = MPI3_FUNCTION_IO_UNIT_CONTROL;
constexpr U8 kToController = 1;
// The row of a counter page whose header reports length 0: nothing was read.
constexpr const char* kEmptyCounterPage = "Error counter page is empty";

template <typename Page>
bool pageInto(U8* page, U16 bytes, Page* out)
{
    memset(out, 0, sizeof *out);
    if (page == nullptr)
        return false;
    memcpy(out, page, std::min<size_t>(bytes, sizeof *out));
    return true;
}

}  // namespace

void CtrlDataManager::formSASPhyerrcounterObject(U8 phyNumber, MPI3_SAS_PHY_PAGE1* sasPhyPage1Data,
                                                 json::Object& sasPhyerrObj)
{
    const MPI3_SAS_PHY_PAGE1& p = *sasPhyPage1Data;
    sasPhyerrObj["PhyNum"] = json::Number(phyNumber);
    sasPhyerrObj["InvalDwdCnt"] = json::Number(static_cast<long>(p.InvalidDwordCount));
    sasPhyerrObj["RungDispartyErrCnt"] = json::Number(static_cast<long>(p.RunningDisparityErrorCount));
    sasPhyerrObj["LosOfDwrdSynCnt"] = json::Number(static_cast<long>(p.LossDwordSynchCount));
    sasPhyerrObj["PhyResetPrbCnt"] = json::Number(static_cast<long>(p.PhyResetProblemCount));
}

void CtrlDataManager::formPCIePhyerrcounterObject(U8 linkNumber, MPI3_PCIE_LINK_PAGE0* pcieLinkPage0,
                                                  json::Object& pciePhyObj)
{
    const MPI3_PCIE_LINK_PAGE0& p = *pcieLinkPage0;
    pciePhyObj["LinkNum"] = json::Number(linkNumber);
    pciePhyObj["RecErrCnt"] = json::Number(static_cast<long>(p.ReceiverErrorCount));
    pciePhyObj["RecovCnt"] = json::Number(static_cast<long>(p.RecoveryCount));
    pciePhyObj["CorrErrMsgCnt"] = json::Number(static_cast<long>(p.CorrErrorMsgCount));
    pciePhyObj["NonFatalErrMsgCnt"] = json::Number(static_cast<long>(p.NonFatalErrorMsgCount));
    pciePhyObj["FatalErrMsgCnt"] = json::Number(static_cast<long>(p.FatalErrorMsgCount));
    pciePhyObj["NonFatalErrCnt"] = json::Number(static_cast<long>(p.NonFatalErrorCount));
    pciePhyObj["FatalErrCnt"] = json::Number(static_cast<long>(p.FatalErrorCount));
    pciePhyObj["BadDLLPCnt"] = json::Number(static_cast<long>(p.BadDLLPCount));
    pciePhyObj["BadTLPCnt"] = json::Number(static_cast<long>(p.BadTLPCount));
}

void CtrlDataManager::phyFailureRow(int status, U16 phyNumber, const std::string& cliText, json::Array& arrErr)
{
    json::Object row;
    if (status != 0) {
        std::string text;
        getfwerrordescription(status, text, errTypeStr);
        formPhyShowOpStat(-1, phyNumber, text, row, errTypeStr);
    } else {
        formPhyShowOpStat(-1, phyNumber, cliText, row, "CLI");
    }
    arrErr.Insert(std::move(row));
}

void CtrlDataManager::sasPhyCounters(QK8_SAS_PHY_CONNECTION* phy, json::Array& sasPhyArr, json::Array& arrErr,
                                     int* lastRead)
{
    if (sasPhyDisabled(phy)) {
        phyFailureRow(0, phy->phyNumber, rows::words()->getCliMessage(CLI_CTRL_SAS_PHY_DISABLED), arrErr);
        return;
    }
    U8* page = nullptr;
    U16 bytes = 0;
    *lastRead = GetConfigPageByPagenum(1, MPI3_CONFIG_ACTION_READ_CURRENT, MPI3_CONFIG_PAGETYPE_SAS_PHY, &page, bytes,
                                       phy->phyNumber);
    MPI3_SAS_PHY_PAGE1 counters;
    if (*lastRead != 0) {
        phyFailureRow(*lastRead, phy->phyNumber, "", arrErr);
    } else if (!pageInto(page, bytes, &counters)) {
        phyFailureRow(0, phy->phyNumber, kEmptyCounterPage, arrErr);
    } else {
        json::Object obj;
        formSASPhyerrcounterObject(phy->phyNumber, &counters, obj);
        sasPhyArr.Insert(std::move(obj));
    }
    qk8FreeRecord(page);
}

void CtrlDataManager::pcieLinkCounters(QK8_PCIE_LANE_CONNECTION* lane, json::Array& pciePhyArr, json::Array& arrErr,
                                       int* lastRead)
{
    if (pcieLaneDisabled(lane)) {
        phyFailureRow(0, lane->phyNumber, rows::words()->getCliMessage(CLI_CTRL_PCIE_PHY_DISABLED), arrErr);
        return;
    }
    U8* page = nullptr;
    U16 bytes = 0;
    *lastRead = GetConfigPageByPagenum(0, MPI3_CONFIG_ACTION_READ_CURRENT, MPI3_CONFIG_PAGETYPE_PCIE_LINK, &page, bytes,
                                       MPI3_PCIE_LINK_PAGE_ADDRESS | lane->pcieLinkNumber);
    MPI3_PCIE_LINK_PAGE0 counters;
    if (*lastRead != 0) {
        phyFailureRow(*lastRead, lane->phyNumber, "", arrErr);
    } else if (!pageInto(page, bytes, &counters)) {
        phyFailureRow(0, lane->phyNumber, kEmptyCounterPage, arrErr);
    } else {
        json::Object obj;
        formPCIePhyerrcounterObject(lane->pcieLinkNumber, &counters, obj);
        pciePhyArr.Insert(std::move(obj));
    }
    qk8FreeRecord(page);
}

int CtrlDataManager::readSASPhyerrorcounters(KeyValueAdapter keyValues, json::Array& sasPhyArr, json::Array& arrErr)
{
    DEBUG_LOG(3, "CtrlDataManager::readSASPhyerrorcounters Entering");
    int status = getSASPhyInformation();
    if (status != 0) {
        DEBUG_LOG(3, "CtrlDataManager::readSASPhyerrorcounters Exiting retCode:%d", status);
        return status;
    }
    int lastRead = 0;
    PhySelection s = selectPhys(keyValues);
    if (s.all) {
        for (U32 i = 0; i < phyCount(m_sasPhyConnectionsArray); ++i)
            sasPhyCounters(sasPhyAt(m_sasPhyConnectionsArray, i), sasPhyArr, arrErr, &lastRead);
    }
    for (U16 number : s.numbers) {
        QK8_SAS_PHY_CONNECTION* phy = nullptr;
        if (isSASPhyValid(number, &phy))
            sasPhyCounters(phy, sasPhyArr, arrErr, &lastRead);
        else
            phyFailureRow(0, number, rows::words()->getCliMessage(CLI_CTRL_SAS_PHY_INVALID), arrErr);
    }
    DEBUG_LOG(3, "CtrlDataManager::readSASPhyerrorcounters Exiting retCode:%d", lastRead);
    return lastRead;
}

int CtrlDataManager::readPCIePhyerrorcounters(KeyValueAdapter keyValues, json::Array& pciePhyArr, json::Array& arrErr)
{
    DEBUG_LOG(3, "CtrlDataManager::readPCIePhyerrorcounters Entering");
    int status = getPCIeLaneInformation();
    if (status != 0) {
        DEBUG_LOG(3, "CtrlDataManager::readPCIePhyerrorcounters Exiting retCode:%d", status);
        return status;
    }
    int lastRead = 0;
    PhySelection s = selectPhys(keyValues);
    if (s.all) {
        // Per link: the link's first lane stands for it.
        ArrayList<unsigned char> links;
        status = createPCIeLinknumberList(&links);
        if (status != 0) {
            DEBUG_LOG(3, "CtrlDataManager::readPCIePhyerrorcounters Exiting retCode:%d", status);
            return status;
        }
        for (U32 k = 0; k < links.getCount(); ++k) {
            QK8_PCIE_LANE_CONNECTION* lane = nullptr;
            if (isPCIeLinkNumValid(links.get(k), &lane))
                pcieLinkCounters(lane, pciePhyArr, arrErr, &lastRead);
        }
    }
    for (U16 number : s.numbers) {
        QK8_PCIE_LANE_CONNECTION* lane = nullptr;
        if (isPCIeLaneValid(number, &lane))
            pcieLinkCounters(lane, pciePhyArr, arrErr, &lastRead);
        else
            phyFailureRow(0, number, rows::words()->getCliMessage(CLI_CTRL_PCIE_PHY_INVALID), arrErr);
    }
    DEBUG_LOG(3, "CtrlDataManager::readPCIePhyerrorcounters Exiting retCode:%d", lastRead);
    return lastRead;
}

int CtrlDataManager::resetSASorPCIeErrorcounters(U8 phyNum, U8 operation)
{
    DEBUG_LOG(3, "CtrlDataManager::resetSASorPCIeErrorcounters Entering");
    MPI3_IOUNIT_CONTROL_REQUEST request{};
    request.Function = kMpiFunctionIoUnitControl;
    request.Operation = operation;
    request.Param8[MPI3_CTRL_ACTION_PARAM8] = MPI3_CTRL_ACTION_CLEAR_ERROR_COUNTERS;
    request.Param8[MPI3_CTRL_PHY_OR_LINK_PARAM8] = phyNum;
    MPI3_IOUNIT_CONTROL_REPLY reply{};
    int status = ArkLIBFacadePassthru::getInstance()->issueMPIMessagePassthru(
        getTriModeCtrlId(), reinterpret_cast<U8*>(&request), reinterpret_cast<U8*>(&reply), kMpiFunctionIoUnitControl,
        kToController, nullptr, 0);
    DEBUG_LOG(3, "CtrlDataManager::resetSASorPCIeErrorcounters Exiting retCode:%d", status);
    return status;
}

bool CtrlDataManager::resetRow(int status, U16 phyNumber, json::Array& done, json::Array& failed)
{
    json::Object row;
    if (status == 0) {
        formPhyResetOpStat(0, phyNumber, "-", row, "-");
        done.Insert(std::move(row));
        return false;
    }
    std::string text;
    getfwerrordescription(status, text, errTypeStr);
    formPhyResetOpStat(status, phyNumber, text, row, errTypeStr);
    failed.Insert(std::move(row));
    return true;
}

void CtrlDataManager::resetRefusedRow(U16 number, int text, json::Array& failed)
{
    json::Object row;
    formPhyResetOpStat(-1, number, rows::words()->getCliMessage(text), row, "CLI");
    failed.Insert(std::move(row));
}

int CtrlDataManager::resetSASPhyErrors(KeyValueAdapter keyValues, json::Array& sasPhyArr, json::Array& sasPhyArrErr)
{
    DEBUG_LOG(3, "CtrlDataManager::resetSASPhyErrors Entering");
    int status = getSASPhyInformation();
    if (status != 0) {
        DEBUG_LOG(3, "CtrlDataManager::resetSASPhyErrors Exiting retCode:%d", status);
        return status;
    }
    bool partial = false;
    PhySelection s = selectPhys(keyValues);
    if (s.all) {
        for (U32 i = 0; i < phyCount(m_sasPhyConnectionsArray); ++i) {
            const U8 number = sasPhyAt(m_sasPhyConnectionsArray, i)->phyNumber;
            partial |= resetRow(resetSASorPCIeErrorcounters(number, MPI3_CTRL_OP_SAS_PHY_CONTROL), number, sasPhyArr,
                                sasPhyArrErr);
        }
    }
    for (U16 number : s.numbers) {
        QK8_SAS_PHY_CONNECTION* phy = nullptr;
        if (isSASPhyValid(number, &phy)) {
            partial |= resetRow(resetSASorPCIeErrorcounters(phy->phyNumber, MPI3_CTRL_OP_SAS_PHY_CONTROL), number,
                                sasPhyArr, sasPhyArrErr);
            continue;
        }
        partial = true;
        resetRefusedRow(number, CLI_CTRL_SAS_PHY_INVALID, sasPhyArrErr);
    }
    DEBUG_LOG(3, "CtrlDataManager::resetSASPhyErrors Exiting retCode:%d", partial ? 1 : 0);
    return partial ? 1 : 0;
}

int CtrlDataManager::resetPCIeLinkErrors(KeyValueAdapter keyValues, json::Array& pcieLnkArr, json::Array& pcieLnkArrErr)
{
    DEBUG_LOG(3, "CtrlDataManager::resetPCIeLinkErrors Entering");
    int status = getPCIeLaneInformation();
    if (status != 0) {
        DEBUG_LOG(3, "CtrlDataManager::resetPCIeLinkErrors Exiting retCode:%d", status);
        return status;
    }
    bool partial = false;
    PhySelection s = selectPhys(keyValues);
    if (s.all) {
        // Every lane resets its link: a link of four lanes is reset four times.
        for (U32 i = 0; i < phyCount(m_pcieLaneConnectionsArray); ++i) {
            const QK8_PCIE_LANE_CONNECTION* lane = laneAt(m_pcieLaneConnectionsArray, i);
            partial |= resetRow(resetSASorPCIeErrorcounters(lane->pcieLinkNumber, MPI3_CTRL_OP_PCIE_LINK_CONTROL),
                                lane->phyNumber, pcieLnkArr, pcieLnkArrErr);
        }
    }
    for (U16 number : s.numbers) {
        QK8_PCIE_LANE_CONNECTION* lane = nullptr;
        if (isPCIeLaneValid(number, &lane)) {
            partial |= resetRow(resetSASorPCIeErrorcounters(lane->pcieLinkNumber, MPI3_CTRL_OP_PCIE_LINK_CONTROL),
                                number, pcieLnkArr, pcieLnkArrErr);
            continue;
        }
        partial = true;
        resetRefusedRow(number, CLI_CTRL_PCIE_PHY_INVALID, pcieLnkArrErr);
    }
    DEBUG_LOG(3, "CtrlDataManager::resetPCIeLinkErrors Exiting retCode:%d", partial ? 1 : 0);
    return partial ? 1 : 0;
}
