#pragma once
// The enclosure show command: the enclosure table, every enclosure's slot map and
// properties ("show all"), SES element status ("show status") or expander phy error
// counters ("show phyerrorcounters").
#include "base/Types.h"
#include "data/enclosure/EnclosureInfo.h"
#include "frontend/dispatch/CpOf.h"
#include "grammar/TokenNumbers.h"

class ShowEncInfoCp : public CpOf<ShowEncInfoCp> {
 public:
    static constexpr const char* kCpName = "ShowEncInfoCp";
    static constexpr U16 kCpId = TOKEN_CPID_SHOW_ENCL_INFO;
    static constexpr U8 kCpTypes = cptype::kRaid | cptype::kHba;

    int process(CpController* cpController, ParsedObject* parsed) override;
    ~ShowEncInfoCp() override {}

    // The table rows of the primary enclosures of the list; the last failing row's
    // status, or -1 with "No Enclosure Found!" for an empty list.
    int getListOfEncls(DriveDataManager* drives, json::Array& rows, ArrayList<CLI_ENCL_INFO*>* list);
};
