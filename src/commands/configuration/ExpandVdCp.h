#pragma once
// Online capacity expansion of virtual drives: "/cx/vx show expansion" (how far each
// drive can grow, without and with its arrays grown), "/cx/vx show ocedriveinfo" (the
// drives an expansion is adding), "/cx/vx expand [percent=] [expandvdandarray]"
// (growth into free space, after growing the arrays when asked) and "/cx/vx expand
// drives=" (growth by added drives, one virtual drive at a time).
#include <string>

#include "base/ArrayList.h"
#include "base/Types.h"
#include "commands/configuration/ConfigCp.h"
#include "grammar/TokenNumbers.h"
#include "output/json/Elements.h"

class ArraySpaceInfo;
class Controller;
class VirtualDisk;

class ExpandVdCp : public ConfigCpOf<ExpandVdCp> {
 public:
    static constexpr const char* kCpName = "ExpandVdCp";
    static constexpr U16 kCpId = TOKEN_CPID_VD_EXPANSION;
    static constexpr U8 kCpTypes = cptype::kRaid;

    int process(CpController* cpController, ParsedObject* parsed) override;
    int process_show(KeyValueAdapter& KeyValues);
    int process_oce_driveInfo_show(KeyValueAdapter& KeyValues);
    int process_percent_expand(KeyValueAdapter& KeyValues);
    int process_add_drives(KeyValueAdapter& KeyValues);

    bool isVdInUsrList(VirtualDisk* vd, KeyValueAdapter& KeyValues);
    int returnStatus(int retCode, std::string opStat);
    void crtDtldStatus(U16 ldNumber, int retCode, std::string opStat, json::Object& objStat, std::string errType);
    int deleteArrSpInfoList(ArrayList<ArraySpaceInfo*>* list);
    ~ExpandVdCp() override {}

 private:
    // Rows of "Detailed Status" for the numbers typed that name no virtual drive; true
    // when there was one. `clearFirst`: each row on a cleared object (the drive form).
    bool invalidNumberRows(KeyValueAdapter& KeyValues, bool viaLdOp, bool clearFirst);
    // The result of a failed configuration read.
    int refreshFailure(int status);
    // The result of a failed virtual-drive count.
    int vdCountFailure(int status, int printed);

    // What begin found; the steps add the managers they work with.
    CpStart start_;
    Controller* controllerPtr = nullptr;
    U8 ctrlOEM = 0;
};
