// Rows of a multi-function controller: functions and their properties with supplied and
// missing fields, drive and virtual-drive maps (with the LUN decoding), profiles, and the
// status rows of function commands, in each wording.
#include <cstring>
#include <string>
#include <vector>

#include "output/rows_fixture.h"
#include "wire/ControllerFunctionRecords.h"

using namespace json;
using namespace rowtest;

namespace {

class FunctionRowsTest : public RowsTest {};

QK8_CTRL_FUNC_INFO zeroInfo()
{
    QK8_CTRL_FUNC_INFO info;
    std::memset(&info, 0, sizeof(info));
    return info;
}

QK8_CTRL_FUNC_PROPERTIES zeroProps()
{
    QK8_CTRL_FUNC_PROPERTIES props;
    std::memset(&props, 0, sizeof(props));
    return props;
}

// Every field marked as supplied.
QK8_CTRL_FUNC_INFO allSupplied()
{
    QK8_CTRL_FUNC_INFO info;
    std::memset(&info, 0xFF, sizeof(info));
    return info;
}

U16 bdf(unsigned bus, unsigned device, unsigned function)
{
    return static_cast<U16>(bus | device << 8 | function << 13);
}

// A function record with values; name and serial copied without a terminator.
QK8_CTRL_FUNC_INFO function(U8 id, U16 segment, U16 busDevFn, bool enabled, bool supervisor, bool current, U8 type,
                            const std::string& name, const std::string& serial)
{
    QK8_CTRL_FUNC_INFO info = zeroInfo();
    info.ref.qkCtrlFuncRef.ctrlFuncId = id;
    info.pciSegment = segment;
    info.bdf = busDevFn;
    info.status.isEnabled = enabled;
    info.status.isSupervisor = supervisor;
    info.status.isCurrentCtrlFunc = current;
    info.ctrlFuncType = type;
    std::memcpy(info.name, name.data(), name.size() < 32 ? name.size() : 32);
    std::memcpy(info.serialNumber, serial.data(), serial.size() < 32 ? serial.size() : 32);
    return info;
}

}  // namespace

TEST_F(FunctionRowsTest, FunctionInfoRows)
{
    const std::string fullName(32, 'N');
    struct Case {
        const char* what;
        QK8_CTRL_FUNC_INFO curr;
        QK8_CTRL_FUNC_INFO pop;
        std::vector<Cell> row;
    };
    const Case cases[] = {
        {"nothing supplied",
         function(2, 7, bdf(0x3b, 0, 1), true, true, true, 2, "F", "S"),
         zeroInfo(),
         {N("FuncID", 2), S("PCI-Info", "----:3b:00:1"), S("State", "-"), S("Supervisor", "-"), S("IsCurrent", "-"),
          S("FuncType", "-"), S("Name", "-"), S("SerialNo", "-")}},
        {"everything supplied and set",
         function(0, 1, bdf(0x3b, 0, 1), true, true, true, 2, "Function0", "SN123"),
         allSupplied(),
         {N("FuncID", 0), S("PCI-Info", "0001:3b:00:1"), S("State", "Enabled"), S("Supervisor", "Yes"),
          S("IsCurrent", "Yes"), S("FuncType", "NVMe"), S("Name", "Function0"), S("SerialNo", "SN123")}},
        {"supplied and clear; a 32-character name has no terminator",
         function(1, 0x10, bdf(0xff, 0x1f, 7), false, false, false, 1, fullName, ""),
         allSupplied(),
         {N("FuncID", 1), S("PCI-Info", "0010:ff:1f:7"), S("State", "Disabled"), S("Supervisor", "No"),
          S("IsCurrent", "No"), S("FuncType", "MPI"), S("Name", fullName), S("SerialNo", "-")}},
        {"a function type other than NVMe reads MPI",
         function(3, 0, bdf(1, 2, 3), false, false, false, 0, "", ""),
         allSupplied(),
         {N("FuncID", 3), S("PCI-Info", "0000:01:02:3"), S("State", "Disabled"), S("Supervisor", "No"),
          S("IsCurrent", "No"), S("FuncType", "MPI"), S("Name", ""), S("SerialNo", "-")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QK8_CTRL_FUNC_INFO curr = c.curr;
        QK8_CTRL_FUNC_INFO pop = c.pop;
        Object row;
        helper.formFuncInfoOpStat(row, &curr, &pop);
        expectRow(row, c.row);
    }
}

TEST_F(FunctionRowsTest, FunctionPropertiesRows)
{
    QK8_CTRL_FUNC_INFO curr = zeroInfo();
    curr.status.isIOCapable = 1;
    curr.status.supportAUAssignment = 0;
    curr.maxQueues = 64;
    curr.maxMsixVectors = 128;
    curr.maxAssociatedJBODs = 32;
    curr.maxAssociatedLDs = 16;
    QK8_CTRL_FUNC_INFO limitsOnly = zeroInfo();
    limitsOnly.maxAssociatedJBODs = 1;
    limitsOnly.maxAssociatedLDs = 1;

    QK8_CTRL_FUNC_PROPERTIES none = zeroProps();
    none.firstDevicePersistentId = 0xFFFF;
    QK8_CTRL_FUNC_PROPERTIES five = zeroProps();
    five.firstDevicePersistentId = 5;
    QK8_CTRL_FUNC_PROPERTIES marked = zeroProps();
    marked.firstDevicePersistentId = 0xFFFF;

    struct Case {
        const char* what;
        int wording;
        QK8_CTRL_FUNC_INFO pop;
        QK8_CTRL_FUNC_PROPERTIES props;
        QK8_CTRL_FUNC_PROPERTIES popProps;
        std::vector<Cell> row;
    };
    const Case cases[] = {
        {"nothing supplied: five keys",
         1,
         zeroInfo(),
         none,
         zeroProps(),
         {S("IOCapable", "-"), S("AUAssignCapable", "-"), S("MaxQueues", "-"), S("MaxMSIXVector", "-"),
          S("First Reporting Device Persistent Id", "-")}},
        {"everything supplied: seven keys, the JBOD limit first",
         1,
         allSupplied(),
         none,
         marked,
         {S("IOCapable", "Yes"), S("AUAssignCapable", "No"), S("MaxQueues", "64"), S("MaxMSIXVector", "128"),
          S("First Reporting Device Persistent Id", "None"), S("Maximum Allowed JBODs for Mapping", "32"),
          S("Maximum Allowed Virtual Drives for Mapping", "16")}},
        {"a reporting device, volume wording",
         3,
         limitsOnly,
         five,
         marked,
         {S("IOCapable", "-"), S("AUAssignCapable", "-"), S("MaxQueues", "-"), S("MaxMSIXVector", "-"),
          S("First Reporting Device Persistent Id", "5"), S("Maximum Allowed JBODs for Mapping", "32"),
          S("Maximum Allowed Volumes for Mapping", "16")}},
        {"NonRAID wording",
         2,
         limitsOnly,
         five,
         zeroProps(),
         {S("IOCapable", "-"), S("AUAssignCapable", "-"), S("MaxQueues", "-"), S("MaxMSIXVector", "-"),
          S("First Reporting Device Persistent Id", "-"), S("Maximum Allowed NonRAIDs for Mapping", "32"),
          S("Maximum Allowed Virtual Drives for Mapping", "16")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Resource::getInstance()->setOemString(c.wording);
        QK8_CTRL_FUNC_INFO pop = c.pop;
        Object row;
        row["Stale"] = String("x");
        helper.formFuncDetInfoOpStat(row, &curr, &pop, c.props, c.popProps);
        expectRow(row, c.row);
    }
}

TEST_F(FunctionRowsTest, VirtualDriveMapRows)
{
    struct Case {
        const char* what;
        int wording;
        U8 funcId;
        bool state;
        bool mgmt;
        std::vector<Cell> row;
    };
    const Case cases[] = {
        {"mapped to the host",
         1,
         1,
         true,
         false,
         {N("FuncID", 1), S("FuncState", "Enabled"), N("VD-ID", 4), S("State", "Optl"), S("Mapped", "Yes")}},
        {"management only",
         1,
         0,
         false,
         true,
         {N("FuncID", 0), S("FuncState", "Disabled"), N("VD-ID", 4), S("State", "Optl"), S("Mapped", "No")}},
        {"no function named",
         1,
         255,
         true,
         true,
         {S("FuncID", "-"), S("FuncState", "Enabled"), N("VD-ID", 4), S("State", "Optl"), S("Mapped", "-")}},
        {"volume wording",
         3,
         2,
         true,
         false,
         {N("FuncID", 2), S("FuncState", "Enabled"), N("Volume-ID", 4), S("State", "Optl"), S("Mapped", "Yes")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Resource::getInstance()->setOemString(c.wording);
        Object row;
        helper.formLDFuncMapOpStat(row, c.funcId, c.state, 4, "Optl", c.mgmt);
        expectRow(row, c.row);
    }

    Object ref;
    helper.formVDFuncRefOpStat(ref, 9, "Dgrd");
    expectRow(ref, {N("Volume-ID", 9), S("State", "Dgrd")});
    Resource::getInstance()->setOemString(1);
    ref.Clear();
    helper.formVDFuncRefOpStat(ref, 9, "Dgrd");
    expectRow(ref, {N("VD-ID", 9), S("State", "Dgrd")});
}

TEST_F(FunctionRowsTest, DriveMapRowsDecodeTheLun)
{
    struct Case {
        const char* what;
        U8 funcId;
        bool mgmt;
        bool au;
        U32 ns;
        U64 lun;
        std::vector<Cell> tail;  // after "Mapped"
    };
    const Case cases[] = {
        {"whole drive: no LUN/NSID key", 1, false, false, 1, 0x0500, {}},
        {"peripheral addressing and a namespace", 1, false, true, 1, 0x0500, {S("LUN/NSID", "5/1")}},
        {"peripheral addressing without a namespace", 1, false, true, 0, 0x0500, {S("LUN/NSID", "5/-")}},
        {"flat space addressing", 1, false, true, 3, 0x0241, {S("LUN/NSID", "258/3")}},
        {"flat space, highest LUN; higher bytes are not the first level",
         1,
         false,
         true,
         0,
         0xFFFF0000000FF7FULL,
         {S("LUN/NSID", "16383/-")}},
        {"logical unit addressing carries no LUN", 1, false, true, 0, 0x0580, {S("LUN/NSID", "-")}},
        {"extended addressing with a namespace", 1, false, true, 7, 0x05C0, {S("LUN/NSID", "-/7")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Object row;
        helper.formPDFuncMapOpStat(row, c.funcId, true, "252:1", 12, "Onln", c.mgmt, c.au, c.ns, c.lun);
        std::vector<Cell> expected = {N("FuncID", 1), S("FuncState", "Enabled"), S("EID:Slt", "252:1"),
                                      N("PID", 12),   S("State", "Onln"),        S("Mapped", "Yes")};
        expected.insert(expected.end(), c.tail.begin(), c.tail.end());
        expectRow(row, expected);
    }

    Object row;
    helper.formPDFuncMapOpStat(row, 255, false, "-:-", 0xFFFF, "UGood", true, true, 0, 0);
    expectRow(row, {S("FuncID", "-"), S("FuncState", "Disabled"), S("EID:Slt", "-:-"), N("PID", 65535),
                    S("State", "UGood"), S("Mapped", "-"), S("LUN/NSID", "0/-")});

    row.Clear();
    helper.formPDFuncRefOpStat(row, "252:2", 13, "JBOD");
    expectRow(row, {S("EID:Slt", "252:2"), N("PID", 13), S("State", "JBOD")});
}

TEST_F(FunctionRowsTest, ProfileRows)
{
    struct Case {
        const char* what;
        int wording;
        U8 dmhi;
        U8 type;
        bool flag;
        std::vector<Cell> row;
    };
    auto row = [](const char* yes, const char* dmhi, const char* type, const char* jbodKey) {
        return std::vector<Cell>{N("ProfileID ", 3),   S("IsCurrent", yes),  S("IsRequested", yes),
                                 S("IsDefault", yes),  S("Selectable", yes), S("SelectableWithForce", yes),
                                 S("DMHI", dmhi),      S("FuncType", type),  N("MinCtrlFuncs", 1),
                                 N("MaxCtrlFuncs", 8), N("StartFuncID", 0),  N("Queues/Vectors", 64),
                                 N(jbodKey, 2)};
    };
    const Case cases[] = {
        {"MPI, all set", 1, 1, 1, true, row("Yes", "Enabled", "MPI", "MaxSingleJBODFuncs")},
        {"NVMe, none set", 1, 0, 2, false, row("No", "Disabled", "NVMe", "MaxSingleJBODFuncs")},
        {"no function type", 1, 0, 0, false, row("No", "Disabled", "None", "MaxSingleJBODFuncs")},
        {"unknown function type", 1, 7, 3, true, row("Yes", "Enabled", "None", "MaxSingleJBODFuncs")},
        {"volume wording keeps JBOD", 3, 1, 1, true, row("Yes", "Enabled", "MPI", "MaxSingleJBODFuncs")},
        {"NonRAID wording", 2, 1, 1, true, row("Yes", "Enabled", "MPI", "MaxSingleNonRAIDFuncs")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Resource::getInstance()->setOemString(c.wording);
        Object out;
        helper.formProfInfoOpStat(3, c.flag, c.flag, c.flag, c.flag, c.dmhi, c.type, 1, 8, 64, 0, 2, c.flag, out);
        expectRow(out, c.row);
    }
}

TEST_F(FunctionRowsTest, FunctionStatusRows)
{
    struct Case {
        const char* what;
        int wording;
        std::string drive;
        U16 pid;
        std::string type;
        std::vector<Cell> row;
    };
    const Case mapCases[] = {
        {"a drive",
         1,
         "252:1",
         12,
         "DCMD",
         {S("Prop", "Map"), S("EID:Slt", "252:1"), S("Status", "Failed"), S("ErrType", "DCMD"), H("ErrCd", 4, "0x4"),
          S("ErrMsg", "Not allowed")}},
        {"a virtual drive",
         1,
         "",
         3,
         "",
         {S("Prop", "Map"), N("VD", 3), S("Status", "Failed"), S("ErrType", "-"), H("ErrCd", 4, "0x4"),
          S("ErrMsg", "Not allowed")}},
        {"a virtual drive in the volume wording",
         3,
         "",
         3,
         "CLI",
         {S("Prop", "Map"), N("Volume", 3), S("Status", "Failed"), S("ErrType", "CLI"), H("ErrCd", 4, "0x4"),
          S("ErrMsg", "Not allowed")}},
    };
    for (const Case& c : mapCases) {
        SCOPED_TRACE(c.what);
        Resource::getInstance()->setOemString(c.wording);
        Object row;
        helper.formFuncMapStat(4, "Map", "Not allowed", row, c.type, c.drive, c.pid);
        expectRow(row, c.row);
    }

    struct StatCase {
        const char* what;
        U16 funcId;
        int retCode;
        std::string type;
        std::vector<Cell> row;
    };
    const StatCase statCases[] = {
        {"no function, success",
         255,
         0,
         "DCMD",
         {S("Prop", "Enable"), S("Status", "Success"), S("Description", "Function enabled")}},
        {"function 2, failure",
         2,
         0x1F,
         "DCMD",
         {N("FunctionID", 2), S("Prop", "Enable"), S("Status", "Failed"), S("ErrType", "DCMD"), H("ErrCd", 31, "0x1F"),
          S("ErrMsg", "Function enabled")}},
        {"function 0, failure without a type",
         0,
         1,
         "",
         {N("FunctionID", 0), S("Prop", "Enable"), S("Status", "Failed"), S("ErrType", "-"), H("ErrCd", 1, "0x1"),
          S("ErrMsg", "Function enabled")}},
        {"function id above one byte is shown",
         256,
         0,
         "",
         {N("FunctionID", 256), S("Prop", "Enable"), S("Status", "Success"), S("Description", "Function enabled")}},
    };
    for (const StatCase& c : statCases) {
        SCOPED_TRACE(c.what);
        Object row;
        helper.formFuncStat(c.funcId, c.retCode, "Enable", "Function enabled", row, c.type);
        expectRow(row, c.row);
    }
}

TEST_F(FunctionRowsTest, FunctionInfoAsATable)
{
    QK8_CTRL_FUNC_INFO supplied = allSupplied();
    QK8_CTRL_FUNC_INFO first = function(0, 0, bdf(0x3b, 0, 0), true, true, true, 1, "Mgmt", "SN-A");
    QK8_CTRL_FUNC_INFO second = function(1, 0, bdf(0x3b, 0, 1), false, false, false, 2, "Data", "SN-B");
    Array list;
    Object row;
    helper.formFuncInfoOpStat(row, &first, &supplied);
    list.Insert(row);
    row.Clear();
    helper.formFuncInfoOpStat(row, &second, &supplied);
    list.Insert(row);
    Object page;
    page["Function Info"] = list;
    Writer::Write(page);
    EXPECT_EQ(
        "\n"
        "Function Info :\n"
        "=============\n"
        "\n"
        "-------------------------------------------------------------------------\n"
        "FuncID PCI-Info     State    Supervisor IsCurrent FuncType Name SerialNo \n"
        "-------------------------------------------------------------------------\n"
        "     0 0000:3b:00:0 Enabled  Yes        Yes       MPI      Mgmt SN-A     \n"
        "     1 0000:3b:00:1 Disabled No         No        NVMe     Data SN-B     \n"
        "-------------------------------------------------------------------------\n"
        "\n",
        out());
}
