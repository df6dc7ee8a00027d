#pragma once
// "/cx/vx set <property>=<value>": the write-cache, read-cache and drive-cache
// policies, the name, power saving, automatic background initialisation, unmap,
// write-same unmap and cache bypass of virtual drives, each written on its own.
#include <string>

#include "base/Types.h"
#include "commands/configuration/ConfigCp.h"
#include "grammar/TokenNumbers.h"
#include "output/json/Elements.h"

class VirtualDisk;
struct VdPropertyRule;

class SetVdPropCp : public ConfigCpOf<SetVdPropCp> {
 public:
    static constexpr const char* kCpName = "SetVdPropCp";
    static constexpr U16 kCpId = TOKEN_CPID_SET_VD_PROPERTY;
    static constexpr U8 kCpTypes = cptype::kRaid;

    int process(CpController* cpController, ParsedObject* parsed) override;
    void crtDtldStatus(U16 ldNumber, std::string label, std::string value, int code, std::string message,
                       json::Object& objStat, std::string errType);
    ~SetVdPropCp() override {}

 private:
    // What one property option did: go on, skip the drive's other options, or stop the
    // command with a status.
    enum class Next { Option, Drive, Stop };
    Next setProperty(CpStart& s, VirtualDisk& vd, U16 ld, const VdPropertyRule& rule, KeyValueAdapter& options,
                     int& index);
    Next setUnmap(CpStart& s, VirtualDisk& vd, U16 ld, bool scsi, KeyValueAdapter& options, int& index);
    bool flashRuleRefuses(CpStart& s, VirtualDisk& vd, U16 ld, const std::string& label);
    void row(U16 ld, const std::string& label, const std::string& value, int code, const std::string& message,
             const std::string& type);
    // A row of the firmware's answer: its text, or the catalogue's message when it has none.
    void responseRow(U16 ld, const std::string& label, const std::string& value, int status, int message);

    bool partial_ = false;
    bool writeThroughNote_ = false;
    int stopStatus_ = 0;
};
