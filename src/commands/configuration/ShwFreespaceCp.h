#pragma once
// "/cx show freespace": every free extent of every drive group, with the virtual
// drive it follows and its usable size; the drive-group show takes the same rows for
// the groups of its object path.
#include <string>

#include "base/Types.h"
#include "commands/configuration/ConfigCp.h"
#include "grammar/TokenNumbers.h"
#include "output/json/Elements.h"

class ShwFreespaceCp : public ConfigCpOf<ShwFreespaceCp> {
 public:
    static constexpr const char* kCpName = "ShwFreespaceCp";
    static constexpr U16 kCpId = TOKEN_CPID_SHOW_FREESPACE;
    static constexpr U8 kCpTypes = cptype::kRaid;

    int process(CpController* cpController, ParsedObject* parsed) override;
    // The readers below take the managers of `start` (the controller's, found by begin
    // of this processor or of the drive-group show) and add those it lacks.
    // Rows of all drive groups, numbered from 1; the count, -1 without a
    // configuration manager, or the failed read's status.
    int getAllFreespace(CpStart& start, json::Array& freespace);
    // Rows of drive group `dg`; the count, 0 without drive groups, -1 when `dg` names
    // none or cannot be read, or the failed read's status.
    int getFreespace(CpStart& start, json::Array& freespace, U32 dg);
    // Rows of the drive groups of the object path (all for "dall"), numbered from 1.
    int getFreeSpaceForDgs(CpStart& start, json::Array& freespace, KeyValueAdapter& keyValues);
    std::string getLegends();
    int returnStatus(int retCode, std::string opStat);
    ~ShwFreespaceCp() override {}
};
