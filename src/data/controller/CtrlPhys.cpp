// The controller's SAS phys and PCIe lanes: the two connection tables, each read once
// and kept; the phys a command names; one object per phy and lane; lookups by phy,
// lane and link number; the speed texts both ways; and the six phy capabilities.
//
// Every walk visits the table's element count at the table's own stride. A table
// whose stride is smaller than the record is laid out again at the record's size
// (the missing bytes zero) when it is fetched, so that no walk reads past it.
#include <cstdio>
#include <cstring>

#include "data/controller/CtrlDataManager.h"
#include "data/controller/CtrlFields.h"
#include "data/controller/CtrlPhyTables.h"
#include "facade/ArkLIBFacadePhy.h"
#include "grammar/KeyValue.h"
#include "grammar/TokenNumbers.h"
#include "output/DebugFileLogger.h"
#include "output/messages/CliStatus.h"
#include "output/rows/RowValues.h"
#include "wire/MpiPages.h"

namespace {

constexpr QK8_FIELD kPcieConfig = staticInfoField("adapterOperations.supportPCIeConfig");
constexpr QK8_FIELD kSasDisabled = qk8FieldNamed(kQk8SasPhyConnectionFields, "info.disabled");
constexpr QK8_FIELD kPortValid = qk8FieldNamed(kQk8SasPhyConnectionFields, "info.portNumberValid");
constexpr QK8_FIELD kSasDeviceType = qk8FieldNamed(kQk8SasPhyConnectionFields, "attachedDevice.deviceType");
constexpr QK8_FIELD kLaneDisabled = qk8FieldNamed(kQk8PcieLaneConnectionFields, "info.disabled");
constexpr QK8_FIELD kClockMode = qk8FieldNamed(kQk8PcieLaneConnectionFields, "info.currentClockMode");
constexpr QK8_FIELD kLaneDeviceType = qk8FieldNamed(kQk8PcieLaneConnectionFields, "attachedDevice.deviceType");

// The flags of a SAS device that is none of the three device types, in the order
// they decide its text.
struct DeviceFlag {
    QK8_FIELD field;
    const char* text;
};
constexpr DeviceFlag kSasDeviceFlags[] = {
    {qk8FieldNamed(kQk8SasPhyConnectionFields, "attachedDevice.deviceIsSata"), "SATA Device"},
    {qk8FieldNamed(kQk8SasPhyConnectionFields, "attachedDevice.smpInitiator"), "SMP Initiator"},
    {qk8FieldNamed(kQk8SasPhyConnectionFields, "attachedDevice.stpInitiator"), "STP Initiator"},
    {qk8FieldNamed(kQk8SasPhyConnectionFields, "attachedDevice.sspInitiator"), "SSP Initiator"},
    {qk8FieldNamed(kQk8SasPhyConnectionFields, "attachedDevice.smpTarget"), "SMP Target"},
    {qk8FieldNamed(kQk8SasPhyConnectionFields, "attachedDevice.stpTarget"), "STP Target"},
    {qk8FieldNamed(kQk8SasPhyConnectionFields, "attachedDevice.sspTarget"), "SSP Target"},
};
const char* const kSasDeviceTypes[] = {nullptr, "End Device", "Edge Expander", "Fanout Expander"};
const char* const kLaneDeviceTypes[] = {"Unknown", "NVME", "Switch", "SCSI"};

// Display texts by speed code; user texts by code, in the order they are tried.
struct SpeedText {
    U8 code;
    const char* text;
};
constexpr SpeedText kSasSpeeds[] = {{0, "Unknown"}, {1, "6.0Gb/s"}, {2, "12.0Gb/s"}, {4, "22.5Gb/s"}};
constexpr SpeedText kPcieSpeeds[] = {{0, "Unknown"}, {1, "2.5GT/s"},  {2, "5.0GT/s"},
                                     {4, "8.0GT/s"}, {8, "16.0GT/s"}, {16, "32.0GT/s"}};
constexpr SpeedText kSasUserSpeeds[] = {{1, "6.0"}, {2, "12.0"}, {4, "22.5"}, {4, "24.0"}};
constexpr SpeedText kPcieUserSpeeds[] = {{1, "2.5"}, {2, "5.0"}, {4, "8.0"}, {8, "16.0"}, {16, "32.0"}};
// Supported-speed bits shown: SAS bits 0-2, PCIe bits 0-4.
constexpr U32 kSasShownBits = 3;
constexpr U32 kPcieShownBits = 5;

template <size_t N>
const char* speedText(const SpeedText (&table)[N], U8 code)
{
    for (const SpeedText& s : table)
        if (s.code == code)
            return s.text;
    return "-";
}

template <size_t N>
U8 speedCode(const SpeedText (&table)[N], const std::string& text)
{
    for (const SpeedText& s : table)
        if (text == s.text)
            return s.code;
    return kPhySpeedInvalid;
}

// The texts of the set bits among the first `bits`, joined by ",", or "-".
template <size_t N>
std::string supportedSpeeds(const SpeedText (&table)[N], U16 supported, U32 bits)
{
    std::string out;
    for (U32 b = 0; b < bits; ++b)
        if (supported & (1u << b)) {
            if (!out.empty())
                out += ",";
            out += speedText(table, static_cast<U8>(1u << b));
        }
    return out.empty() ? "-" : out;
}

std::string hexOrDash(U64 value)
{
    if (value == 0)
        return "-";
    char text[24];
    snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(value));
    return text;
}

// A table fetched by the facade, laid out again when its stride is below the record.
template <typename Table, typename Element>
int fetchTable(Table** member, int (ArkLIBFacadePhy::*fetch)(int, Table**), int ctrlId)
{
    if (*member != nullptr)
        return 0;
    int status = (ArkLIBFacadePhy::getInstance()->*fetch)(ctrlId, member);
    if (status != 0 || *member == nullptr)
        return status;
    const QK8_ARRAY_HEADER h = (*member)->arrayHeader;
    if (h.sizeOfEachElementInBytes >= sizeof(Element))
        return 0;
    auto* wide = static_cast<Table*>(qk8AllocRecord(sizeof h + h.availableNumberOfElements * sizeof(Element)));
    wide->arrayHeader = h;
    wide->arrayHeader.sizeOfEachElementInBytes = sizeof(Element);
    const U8* from = reinterpret_cast<const U8*>(*member) + sizeof h;
    U8* to = reinterpret_cast<U8*>(wide) + sizeof h;
    for (U32 i = 0; i < h.availableNumberOfElements; ++i)
        memcpy(to + i * sizeof(Element), from + i * h.sizeOfEachElementInBytes, h.sizeOfEachElementInBytes);
    qk8FreeRecord(*member);
    *member = wide;
    return 0;
}

// The first element of a table that matches; *found is left alone when none does.
template <typename Table, typename Element, typename Match>
bool firstWhere(Table* table, Element* (*at)(Table*, U32), Match match, Element** found)
{
    for (U32 i = 0; i < phyCount(table); ++i)
        if (Element* e = at(table, i); match(e)) {
            *found = e;
            return true;
        }
    return false;
}

}  // namespace

PhySelection selectPhys(KeyValueAdapter keyValues)
{
    PhySelection s;
    const int count = keyValues(TOKEN_OBJ_PHY);
    KeyValue* first = count > 0 ? keyValues(TOKEN_OBJ_PHY, 0) : nullptr;
    s.all = first == nullptr || static_cast<U32>(*first) == TOKEN_OBJ_ALL;
    if (s.all)
        return s;
    for (int i = 0; i < count; ++i)
        if (KeyValue* kv = keyValues(TOKEN_OBJ_PHY, i))
            s.numbers.push_back(static_cast<U16>(*kv));
    return s;
}

bool sasPhyDisabled(const QK8_SAS_PHY_CONNECTION* phy)
{
    return qk8GetField(phy, kSasDisabled) != 0;
}

bool pcieLaneDisabled(const QK8_PCIE_LANE_CONNECTION* lane)
{
    return qk8GetField(lane, kLaneDisabled) != 0;
}

int CtrlDataManager::getSASPhyInformation()
{
    return fetchTable<QK8_SAS_PHY_CONNECTION_ARRAY, QK8_SAS_PHY_CONNECTION>(
        &m_sasPhyConnectionsArray, &ArkLIBFacadePhy::getSASPhyConnectionsInfo, getTriModeCtrlId());
}

int CtrlDataManager::getPCIeLaneInformation()
{
    return fetchTable<QK8_PCIE_LANE_CONNECTION_ARRAY, QK8_PCIE_LANE_CONNECTION>(
        &m_pcieLaneConnectionsArray, &ArkLIBFacadePhy::getPCIeLaneConnectionsInfo, getTriModeCtrlId());
}

bool CtrlDataManager::isSASPhyValid(U16 phyNum, QK8_SAS_PHY_CONNECTION** sasPhyConnection)
{
    return getSASPhyInformation() == 0 &&
           firstWhere(
               m_sasPhyConnectionsArray, sasPhyAt,
               [phyNum](const QK8_SAS_PHY_CONNECTION* p) { return p->phyNumber == phyNum; }, sasPhyConnection);
}

bool CtrlDataManager::isPCIeLaneValid(U16 phyNum, QK8_PCIE_LANE_CONNECTION** pcieLaneConnection)
{
    return getPCIeLaneInformation() == 0 &&
           firstWhere(
               m_pcieLaneConnectionsArray, laneAt,
               [phyNum](const QK8_PCIE_LANE_CONNECTION* l) { return l->phyNumber == phyNum; }, pcieLaneConnection);
}

bool CtrlDataManager::isPCIeLinkNumValid(U16 linkNum, QK8_PCIE_LANE_CONNECTION** pcieLaneConnection)
{
    return getPCIeLaneInformation() == 0 &&
           firstWhere(
               m_pcieLaneConnectionsArray, laneAt,
               [linkNum](const QK8_PCIE_LANE_CONNECTION* l) { return l->pcieLinkNumber == linkNum; },
               pcieLaneConnection);
}

U8 CtrlDataManager::getPCIeLinkNumForPhy(U16 phyNum)
{
    QK8_PCIE_LANE_CONNECTION* lane = nullptr;
    return isPCIeLaneValid(phyNum, &lane) ? lane->pcieLinkNumber : kNoLink;
}

int CtrlDataManager::getValidPhys(U8 linkNo, ArrayList<unsigned char>* validPhyList)
{
    int status = getPCIeLaneInformation();
    if (status != 0)
        return status;
    for (U32 i = 0; i < phyCount(m_pcieLaneConnectionsArray); ++i) {
        const QK8_PCIE_LANE_CONNECTION* lane = laneAt(m_pcieLaneConnectionsArray, i);
        if (lane->pcieLinkNumber == linkNo)
            validPhyList->add(lane->phyNumber);
    }
    return 0;
}

int CtrlDataManager::createPCIeLinknumberList(ArrayList<unsigned char>* pcieLinkNumList)
{
    int status = getPCIeLaneInformation();
    if (status != 0)
        return status;
    const U32 lanes = phyCount(m_pcieLaneConnectionsArray);
    for (U32 i = 0; i < lanes; ++i) {
        const U8 link = laneAt(m_pcieLaneConnectionsArray, i)->pcieLinkNumber;
        bool listed = false;
        for (U32 k = 0; k < pcieLinkNumList->getCount() && !listed; ++k)
            listed = pcieLinkNumList->get(k) == link;
        if (!listed)
            pcieLinkNumList->add(link);
    }
    return 0;
}

void CtrlDataManager::getSASSpeedStr(U8 speed, char* speedStr)
{
    strcpy(speedStr, speedText(kSasSpeeds, speed));
}

void CtrlDataManager::getPCIeSpeedStr(U8 speed, char* speedStr)
{
    strcpy(speedStr, speedText(kPcieSpeeds, speed));
}

void CtrlDataManager::getSASPhyLinkspeedVal(std::string sasPhyLinkspeedStr, U8* sasPhyLinkspeedVal)
{
    *sasPhyLinkspeedVal = speedCode(kSasUserSpeeds, sasPhyLinkspeedStr);
}

void CtrlDataManager::getPCIePhyLanespeedVal(std::string pciePhyLinkspeedStr, U8* pciePhyLinkspeedVal)
{
    *pciePhyLinkspeedVal = speedCode(kPcieUserSpeeds, pciePhyLinkspeedStr);
}

std::string CtrlDataManager::connectorName(U8 receptacleIndex)
{
    bool found = false;
    char name[32] = {};
    U8 location = 0, type = 0, id = 0;
    if (getReceptacleInfo(receptacleIndex, &found, name, &location, &type, &id) != 0 || !found)
        return "-";
    return name;
}

void CtrlDataManager::formSASPhyObject(QK8_SAS_PHY_CONNECTION* sasPhyConnection, json::Object& sasPhyObj, U8 linkNum)
{
    const QK8_SAS_PHY_CONNECTION* p = sasPhyConnection;
    sasPhyObj["PhyNum"] = json::Number(p->phyNumber);
    if (qk8GetField(p, kPortValid) != 0) {
        sasPhyObj["PortNum"] = json::Number(p->sasPortNumber);
    } else {
        sasPhyObj["PortNum"] = rows::dash();
    }
    if (linkNum != kNoLink) {
        sasPhyObj["LinkNum"] = json::Number(linkNum);
    }
    sasPhyObj["State"] = json::String(sasPhyDisabled(p) ? "Off" : "On");
    sasPhyObj["NegSpeed"] = json::String(speedText(kSasSpeeds, p->currentSpeed));
    sasPhyObj["MinSpeed"] = json::String(speedText(kSasSpeeds, p->minLinkSpeed));
    sasPhyObj["MaxSpeed"] = json::String(speedText(kSasSpeeds, p->maxLinkSpeed));
    sasPhyObj["SupportedSpeeds"] = json::String(supportedSpeeds(kSasSpeeds, p->supportedLinkSpeed, kSasShownBits));
    sasPhyObj["ConnName"] = json::String(connectorName(p->receptacleIndex));
    sasPhyObj["SASAddress"] = json::String(hexOrDash(p->attachedDevice.sasAddr));
    const char* type = nullptr;
    const U32 deviceType = qk8GetField(p, kSasDeviceType);
    if (deviceType < sizeof kSasDeviceTypes / sizeof kSasDeviceTypes[0])
        type = kSasDeviceTypes[deviceType];
    for (const DeviceFlag& f : kSasDeviceFlags)
        if (type == nullptr && qk8GetField(p, f.field) != 0)
            type = f.text;
    sasPhyObj["DevType"] = json::String(type != nullptr ? type : "-");
}

void CtrlDataManager::formPCIeLaneObject(QK8_PCIE_LANE_CONNECTION* pcieLaneConnection, json::Object& pcieLaneObj)
{
    const QK8_PCIE_LANE_CONNECTION* l = pcieLaneConnection;
    pcieLaneObj["PhyNum"] = json::Number(l->phyNumber);
    pcieLaneObj["LinkNum"] = json::Number(l->pcieLinkNumber);
    pcieLaneObj["State"] = json::String(pcieLaneDisabled(l) ? "Off" : "On");
    pcieLaneObj["NegSpeed"] = json::String(speedText(kPcieSpeeds, l->currentSpeed));
    pcieLaneObj["MaxSpeed"] = json::String(speedText(kPcieSpeeds, l->maxLinkSpeed));
    pcieLaneObj["SupportedSpeeds"] = json::String(supportedSpeeds(kPcieSpeeds, l->supportedLinkSpeed, kPcieShownBits));
    pcieLaneObj["ConnName"] = json::String(connectorName(l->receptacleIndex));
    const U32 clock = qk8GetField(l, kClockMode);
    pcieLaneObj["CurrClkMode"] = json::String(clock == 0   ? "Unknown"
                                              : clock == 1 ? "Common"
                                              : clock == 2 ? "SRIS"
                                              : clock == 4 ? "SRNS"
                                                           : "-");
    pcieLaneObj["WWID"] = json::String(hexOrDash(l->attachedDevice.wwid));
    const U32 type = qk8GetField(l, kLaneDeviceType);
    pcieLaneObj["DevType"] = json::String(type < 4 ? kLaneDeviceTypes[type] : "-");
}

int CtrlDataManager::readSASPhyInfo(KeyValueAdapter keyValues, json::Array& sasPhyArr, json::Array& arrErr)
{
    DEBUG_LOG(3, "CtrlDataManager::readSASPhyInfo Entering");
    // Link numbers come with any profile but 3; a page that cannot be read shows none.
    U8* page = nullptr;
    U16 bytes = 0;
    int pageStatus =
        GetConfigPageByPagenum(0, MPI3_CONFIG_ACTION_READ_CURRENT, MPI3_CONFIG_PAGETYPE_MANUFACTURING, &page, bytes, 0);
    bool linkNumbers = pageStatus == 0 && page != nullptr && bytes > offsetof(MPI3_MAN_PAGE0, ProfileIdentifier) &&
                       page[offsetof(MPI3_MAN_PAGE0, ProfileIdentifier)] != kProfileWithoutLinks;
    qk8FreeRecord(page);
    int status = getSASPhyInformation();
    if (status == 0 && linkNumbers && getQkCtrlInfo(false) == 0 && qk8GetField(m_qkStaticCtrlInfo_, kPcieConfig) != 0)
        status = getPCIeLaneInformation();
    if (status != 0) {
        DEBUG_LOG(3, "CtrlDataManager::readSASPhyInfo Exiting retCode:%d", status);
        return status;
    }
    auto append = [&](QK8_SAS_PHY_CONNECTION* phy) {
        json::Object obj;
        formSASPhyObject(phy, obj, linkNumbers ? getPCIeLinkNumForPhy(phy->phyNumber) : kNoLink);
        sasPhyArr.Insert(std::move(obj));
    };
    PhySelection s = selectPhys(keyValues);
    if (s.all) {
        for (U32 i = 0; i < phyCount(m_sasPhyConnectionsArray); ++i)
            append(sasPhyAt(m_sasPhyConnectionsArray, i));
    }
    for (U16 number : s.numbers) {
        QK8_SAS_PHY_CONNECTION* phy = nullptr;
        if (isSASPhyValid(number, &phy)) {
            append(phy);
        } else {
            json::Object row;
            formPhyShowOpStat(-1, number, rows::words()->getCliMessage(CLI_CTRL_SAS_PHY_INVALID), row, "CLI");
            arrErr.Insert(std::move(row));
        }
    }
    DEBUG_LOG(3, "CtrlDataManager::readSASPhyInfo Exiting retCode:%d", 0);
    return 0;
}

int CtrlDataManager::readPCIeLaneInfo(KeyValueAdapter keyValues, json::Array& pcieLaneArr, json::Array& pcieLaneArrErr)
{
    DEBUG_LOG(3, "CtrlDataManager::readPCIeLaneInfo Entering");
    int status = getPCIeLaneInformation();
    if (status != 0) {
        DEBUG_LOG(3, "CtrlDataManager::readPCIeLaneInfo Exiting retCode:%d", status);
        return status;
    }
    auto append = [&](QK8_PCIE_LANE_CONNECTION* lane) {
        json::Object obj;
        formPCIeLaneObject(lane, obj);
        pcieLaneArr.Insert(std::move(obj));
    };
    PhySelection s = selectPhys(keyValues);
    if (s.all) {
        for (U32 i = 0; i < phyCount(m_pcieLaneConnectionsArray); ++i)
            append(laneAt(m_pcieLaneConnectionsArray, i));
    }
    for (U16 number : s.numbers) {
        QK8_PCIE_LANE_CONNECTION* lane = nullptr;
        if (isPCIeLaneValid(number, &lane)) {
            append(lane);
        } else {
            json::Object row;
            formPhyShowOpStat(-1, number, rows::words()->getCliMessage(CLI_CTRL_PCIE_PHY_INVALID), row, "CLI");
            pcieLaneArrErr.Insert(std::move(row));
        }
    }
    DEBUG_LOG(3, "CtrlDataManager::readPCIeLaneInfo Exiting retCode:%d", 0);
    return 0;
}
