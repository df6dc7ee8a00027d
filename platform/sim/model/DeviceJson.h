#pragma once
// The energy pack, the SAS phys and PCIe lanes and what the drives are doing, to and
// from their JSON form (the host description and the state file).
#include <string>

#include "platform/sim/model/JsonIo.h"

struct SimKeyTableView;
// The key tables of the objects above, for the test that walks every table.
void simDeviceKeyTables(std::vector<SimKeyTableView>& out);

bool simEnergyPackFromJson(const SimJsonIn& in, SimEnergyPack& p);
SimJson simEnergyPackToJson(const SimEnergyPack& p);

bool simSasPhysFromJson(const SimJsonIn& in, std::vector<SimSasPhy>& phys);
SimJson simSasPhysToJson(const std::vector<SimSasPhy>& phys);

bool simPcieLanesFromJson(const SimJsonIn& in, std::vector<SimPcieLane>& lanes);
SimJson simPcieLanesToJson(const std::vector<SimPcieLane>& lanes);

bool simPcieLinksFromJson(const SimJsonIn& in, std::vector<SimPcieLink>& links);
SimJson simPcieLinksToJson(const std::vector<SimPcieLink>& links);

bool simDriveActivityFromJson(const SimJsonIn& in, SimDriveActivity& a);
SimJson simDriveActivityToJson(const SimDriveActivity& a);

// Checks what the objects above must agree on: powered-off slots within their
// enclosure and holding no configured drive, drives marked missing in an array,
// phy, lane and link numbers given once.
bool simValidateDevices(const SimController& c, std::string& why);
