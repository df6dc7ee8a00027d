// Rows of the host diagnostic buffer status and of the driver's buffer triggers: the
// name tables, the trigger data texts of each element kind, the release flags and the
// wildcards.
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "output/rows_fixture.h"
#include "wire/DiagTriggerRecords.h"

using namespace json;
using namespace rowtest;

namespace {

class DiagBufferRowsTest : public RowsTest {};

AK8_HOST_DIAG_BUFFER_TRIGGER_DATA triggerBytes(std::initializer_list<int> bytes)
{
    AK8_HOST_DIAG_BUFFER_TRIGGER_DATA data;
    std::memset(&data, 0, sizeof(data));
    std::size_t i = 0;
    for (int b : bytes) {
        data.bytes[i++] = static_cast<U8>(b);
    }
    return data;
}

}  // namespace

TEST_F(DiagBufferRowsTest, NameTables)
{
    struct Case {
        U8 type, status, trigger;
        const char* typeName;
        const char* statusName;
        const char* triggerName;
    };
    const Case cases[] = {
        {1, 1, 1, "Trace", "NotAllocated", "DiagnosticFault"},
        {2, 2, 3, "Firmware", "Resumed", "Global"},
        {3, 3, 4, "Reserved", "Paused", "SoftReset"},
        {16, 4, 5, "Driver", "Released", "FWReleased"},
        {0, 0, 0, "Unknown", "Unknown", "Unknown"},
        {4, 5, 6, "Unknown", "Unknown", "Unknown"},
        {15, 255, 255, "Unknown", "Unknown", "Unknown"},
        {17, 2, 1, "Unknown", "Resumed", "DiagnosticFault"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typeName + std::string("/") + std::to_string(c.type));
        Object row;
        helper.formDiagBufferQueryObj(row, c.type, c.status, c.trigger, 2048, 0, triggerBytes({}));
        expectRow(row, {S("BufferType", c.typeName), S("Status", c.statusName), S("TriggerType", c.triggerName),
                        S("BufferSize", "2048 KiB"), S("TriggerData", "0x0")});
    }
}

TEST_F(DiagBufferRowsTest, TriggerDataTexts)
{
    struct Case {
        const char* what;
        U8 triggerType;
        U8 format;
        AK8_HOST_DIAG_BUFFER_TRIGGER_DATA data;
        std::string text;
    };
    const Case cases[] = {
        {"global value, little-endian, upper-case, no leading zeros", 3, 1,
         triggerBytes({0x00, 0xCD, 0xAB, 0x34, 0x12}), "0x1234ABCD00"},
        {"all eight bytes set; the last eight bytes are not part of it", 3, 0,
         triggerBytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x11, 0x22}), "0xFFFFFFFFFFFFFFFF"},
        {"fault code", 1, 0, triggerBytes({0x34, 0x12}), "0x1234"},
        {"firmware trigger with zero data", 5, 0, triggerBytes({}), "0x0"},
        {"event element prints the whole type byte", 2, 1, triggerBytes({0x10, 0x01, 0x00, 0x2A}),
         "EventTrigger: Type=0x10 Flags=0x1 Event=0x2a"},
        {"SCSI sense element", 2, 1, triggerBytes({0x01, 0x02, 0x00, 0x00, 0x03, 0x29, 0x06}),
         "SCSISenseInfo: Type=0x1 Flags=0x2 ASCQ=0x3 ASC=0x29 SenseKey=0x6"},
        {"reply element", 2, 2, triggerBytes({0x02, 0x00, 0x44, 0x00, 0x03, 0x03, 0x12, 0x31, 0xFF, 0xFF, 0xFF, 0xFF}),
         "ReplyInfo: Type=0x2 Flags=0x0 IOCStatus=0x44 IOCLogInfo=0x31120303 IOCLogInfoMask=0xffffffff"},
        {"element without a format", 2, 0, triggerBytes({0x00, 0x01, 0x00, 0x2A}), "-"},
        {"element of an unknown kind", 2, 1, triggerBytes({0x03, 0x01}), "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Object row;
        row["Stale"] = String("x");
        helper.formDiagBufferQueryObj(row, 2, 2, c.triggerType, 65535, c.format, c.data);
        const char* triggerNames[] = {"Unknown", "DiagnosticFault", "Element", "Global", "SoftReset", "FWReleased"};
        expectRow(row,
                  {S("BufferType", "Firmware"), S("Status", "Resumed"), S("TriggerType", triggerNames[c.triggerType]),
                   S("BufferSize", "65535 KiB"), S("TriggerData", c.text)});
    }
}

TEST_F(DiagBufferRowsTest, TriggerElementRows)
{
    struct Case {
        const char* what;
        int kind;  // 0 event, 1 SCSI, 2 MPI
        int index;
        U8 flags;
        U32 a, b, c;
        std::vector<Cell> row;
    };
    const Case cases[] = {
        {"event, not released", 0, 0, 0x00, 0x2A, 0, 0, {N("Index", 0), S("Flags", "NotReleased"), N("Event", 42)}},
        {"event, firmware released wins over trace",
         0,
         1,
         0x03,
         0,
         0,
         0,
         {N("Index", 1), S("Flags", "FWReleased"), N("Event", 0)}},
        {"SCSI with wildcards",
         1,
         0,
         0x02,
         0xFF,
         0x29,
         0xFF,
         {N("Index", 0), S("Flags", "TraceReleased"), S("SenseKey", "All"), N("ASC", 41), S("ASCQ", "All")}},
        {"SCSI without wildcards",
         1,
         2,
         0x01,
         6,
         0xFF,
         0,
         {N("Index", 2), S("Flags", "FWReleased"), N("SenseKey", 6), S("ASC", "All"), N("ASCQ", 0)}},
        {"MPI: a full log info is a number, not a wildcard",
         2,
         0,
         0x00,
         0xFFFFFFFFu,
         0xFFFF,
         0,
         {N("Index", 0), S("Flags", "NotReleased"), N("IOCLogInfo", 4294967295L), S("IOCStatus", "All")}},
        {"MPI: a status below the wildcard",
         2,
         3,
         0x04,
         0x31120303,
         0xFF,
         0,
         {N("Index", 3), S("Flags", "NotReleased"), N("IOCLogInfo", 0x31120303), N("IOCStatus", 255)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Object row;
        if (c.kind == 0) {
            helper.formDiagEventObj(row, c.index, c.flags, static_cast<U8>(c.a));
        } else if (c.kind == 1) {
            helper.formDiagScsiObj(row, c.index, c.flags, static_cast<U8>(c.a), static_cast<U8>(c.b),
                                   static_cast<U8>(c.c));
        } else {
            helper.formDiagMpiObj(row, c.index, c.flags, c.a, static_cast<U16>(c.b));
        }
        expectRow(row, c.row);
    }
}

TEST_F(DiagBufferRowsTest, QueryStatusAsATable)
{
    Array list;
    Object row;
    helper.formDiagBufferQueryObj(row, 1, 2, 3, 1024, 0, triggerBytes({0x05}));
    list.Insert(row);
    helper.formDiagBufferQueryObj(row, 16, 4, 2, 4096, 1, triggerBytes({0x10, 0x01, 0x00, 0x2A}));
    list.Insert(row);
    Object page;
    page["Diagnostic Buffer Query Status"] = list;
    Writer::Write(page);
    EXPECT_EQ(
        "\n"
        "Diagnostic Buffer Query Status :\n"
        "==============================\n"
        "\n"
        "----------------------------------------------------------------------------------------\n"
        "BufferType Status   TriggerType BufferSize TriggerData                                  \n"
        "----------------------------------------------------------------------------------------\n"
        "Trace      Resumed  Global      1024 KiB   0x5                                          \n"
        "Driver     Released Element     4096 KiB   EventTrigger: Type=0x10 Flags=0x1 Event=0x2a \n"
        "----------------------------------------------------------------------------------------\n"
        "\n",
        out());
}
