// Rows of the host diagnostic buffer status and of the driver's buffer triggers.
#include <cstdio>

#include "output/CLIHelper.h"
#include "wire/Bytes.h"
#include "wire/DiagTriggerRecords.h"

namespace {

const U8 TRIGGER_TYPE_ELEMENT = 2;

const char* bufferTypeName(U8 type)
{
    switch (type) {
    case 1:
        return "Trace";
    case 2:
        return "Firmware";
    case 3:
        return "Reserved";
    case 16:
        return "Driver";
    default:
        return "Unknown";
    }
}

const char* bufferStatusName(U8 status)
{
    static const char* const names[] = {"Unknown", "NotAllocated", "Resumed", "Paused", "Released"};
    return status < sizeof(names) / sizeof(names[0]) ? names[status] : "Unknown";
}

const char* triggerTypeName(U8 type)
{
    static const char* const names[] = {"Unknown", "DiagnosticFault", "Element", "Global", "SoftReset", "FWReleased"};
    return type < sizeof(names) / sizeof(names[0]) ? names[type] : "Unknown";
}

// The text of a buffer's trigger. An element of a kind this program does not know, or
// element data the driver gave no format for, has nothing to show: "-".
std::string triggerText(U8 triggerType, U8 trigFormat, const AK8_HOST_DIAG_BUFFER_TRIGGER_DATA& data)
{
    char text[100];
    const U8* b = data.bytes;
    if (triggerType != TRIGGER_TYPE_ELEMENT) {
        std::snprintf(text, sizeof(text), "0x%llX", static_cast<unsigned long long>(wireLe64(b)));
        return text;
    }
    if (trigFormat == 0) {
        return "-";
    }
    switch (b[0] & 0x0F) {
    case MPI3_DRIVER2_TRIGGER_TYPE_EVENT:
        std::snprintf(text, sizeof(text), "EventTrigger: Type=0x%x Flags=0x%x Event=0x%x", b[0], b[1], b[3]);
        return text;
    case MPI3_DRIVER2_TRIGGER_TYPE_SCSI_SENSE:
        std::snprintf(text, sizeof(text), "SCSISenseInfo: Type=0x%x Flags=0x%x ASCQ=0x%x ASC=0x%x SenseKey=0x%x", b[0],
                      b[1], b[4], b[5], b[6]);
        return text;
    case MPI3_DRIVER2_TRIGGER_TYPE_REPLY:
        std::snprintf(text, sizeof(text),
                      "ReplyInfo: Type=0x%x Flags=0x%x IOCStatus=0x%x IOCLogInfo=0x%x IOCLogInfoMask=0x%x", b[0], b[1],
                      static_cast<unsigned>(wireLe16(b + 2)), wireLe32(b + 4), wireLe32(b + 8));
        return text;
    default:
        return "-";
    }
}

json::String releaseFlags(U8 flags)
{
    if (flags & 0x01) {
        return json::String("FWReleased");
    }
    if (flags & 0x02) {
        return json::String("TraceReleased");
    }
    return json::String("NotReleased");
}

// 0xFF (0xFFFF for a status) in a trigger matches anything.
json::UnknownElement valueOrAll(unsigned int value, unsigned int wildcard)
{
    if (value == wildcard) {
        return json::String("All");
    }
    return json::Number(static_cast<long>(value));
}

}  // namespace

void CLIHelper::formDiagBufferQueryObj(json::Object& objStat, U8 bufType, U8 bufStatus, U8 bufTriggerType, U16 bufSize,
                                       U8 trigFormat, AK8_HOST_DIAG_BUFFER_TRIGGER_DATA trigData)
{
    objStat.Clear();
    objStat["BufferType"] = json::String(bufferTypeName(bufType));
    objStat["Status"] = json::String(bufferStatusName(bufStatus));
    objStat["TriggerType"] = json::String(triggerTypeName(bufTriggerType));
    char size[32];
    std::snprintf(size, sizeof(size), "%d KiB", bufSize);
    objStat["BufferSize"] = json::String(size);
    objStat["TriggerData"] = json::String(triggerText(bufTriggerType, trigFormat, trigData));
}

void CLIHelper::formDiagEventObj(json::Object& objStat, int index, U8 flags, U8 event)
{
    objStat["Index"] = json::Number(index);
    objStat["Flags"] = releaseFlags(flags);
    objStat["Event"] = json::Number(event);
}

void CLIHelper::formDiagScsiObj(json::Object& objStat, int index, U8 flags, U8 senseKey, U8 asc, U8 ascq)
{
    objStat["Index"] = json::Number(index);
    objStat["Flags"] = releaseFlags(flags);
    objStat["SenseKey"] = valueOrAll(senseKey, 0xFF);
    objStat["ASC"] = valueOrAll(asc, 0xFF);
    objStat["ASCQ"] = valueOrAll(ascq, 0xFF);
}

void CLIHelper::formDiagMpiObj(json::Object& objStat, int index, U8 flags, U32 iocLogInfo, U16 iocstatus)
{
    objStat["Index"] = json::Number(index);
    objStat["Flags"] = releaseFlags(flags);
    objStat["IOCLogInfo"] = json::Number(static_cast<long>(iocLogInfo));
    objStat["IOCStatus"] = valueOrAll(iocstatus, 0xFFFF);
}
