// The controller's self test: the run for a number of seconds, then one row per test
// with its kind, name, start and completion time, passes and outcome.
#include <cstdio>
#include <cstring>
#include <string>

#include "data/Qk8Walk.h"
#include "data/controller/CtrlDataManager.h"
#include "data/controller/CtrlFields.h"
#include "data/controller/CtrlShowText.h"
#include "facade/ArkLIBFacadeSchedule.h"
#include "wire/qk8/Schedule.h"

namespace {

constexpr QK8_FIELD kSelfDiag = staticInfoField("adapterOperations.supportSelfDiagCheck");
constexpr U16 kMaxTests = 255;

const char* typeText(U16 type)
{
    static const char* const kTypes[] = {"Unknown", "DMA", "XOR", "DISK", "Memory", "NVRAM", "LINK"};
    U8 low = static_cast<U8>(type & 0xFF);
    return low < sizeof kTypes / sizeof kTypes[0] ? kTypes[low] : "Unknown";
}

const char* statusText(U8 status)
{
    static const char* const kStatuses[] = {"Success", "Failure", "Timed out", "Unsupported", "Resource Unavailable"};
    return status < sizeof kStatuses / sizeof kStatuses[0] ? kStatuses[status] : nullptr;
}

}  // namespace

void CtrlDataManager::putFwTime(json::Object& row, const char* name, U64 milliseconds, const char* localKey)
{
    if (milliseconds > kFwBootTimeLimitMs) {
        row[std::string(name) + localKey] =
            json::String(ctrlshow::localTimeText(getFwTimestampLocalTime(milliseconds)));
    } else {
        char text[24];
        snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(milliseconds));
        row[std::string(name) + "(Milliseconds after boot)"] = json::String(text);
    }
}

int CtrlDataManager::startDiag(unsigned duration, json::Array* objResp)
{
    int status = getQkCtrlInfo(false);
    if (status != 0)
        return status;
    bool supported =
        qk8GetField(m_qkPopulatedStaticCtrlInfo_, kSelfDiag) != 0 && qk8GetField(m_qkStaticCtrlInfo_, kSelfDiag) != 0;
    DCMD_MBOX mbox;
    memset(&mbox, 0, sizeof mbox);
    mbox.w[0] = m_qkStaticCtrlInfo_->ref.ref;
    mbox.w[1] = duration;
    QK8_DIAG_INFO_ARRAY* info = nullptr;
    QK8_GENERIC_DATA_ARRAY* names = nullptr;
    status = static_cast<int>(
        ArkLIBFacadeSchedule::getInstance()->startAdapterDiag(getTriModeCtrlId(), mbox, &info, &names));
    if (status == 0 && supported && objResp != nullptr) {
        Qk8Walk<QK8_DIAG_INFO> tests(info);
        Qk8Walk<QK8_API_HEADER> texts(names);
        for (U16 k = 0; k < tests.count() && k < kMaxTests; ++k) {
            const QK8_DIAG_INFO* t = tests.at(k);
            json::Object row;
            row["Type"] = json::String(typeText(t->diagType));
            std::string name;
            if (k < texts.count() && texts.stride() > sizeof(QK8_API_HEADER)) {
                const char* p = reinterpret_cast<const char*>(texts.at(k)) + sizeof(QK8_API_HEADER);
                name.assign(p, strnlen(p, texts.stride() - sizeof(QK8_API_HEADER)));
            }
            row["Name"] = json::String(name);
            putFwTime(row, "StartTime", t->diagStartTime, "(LocalTime yyyy/mm/dd hh:mm:sec)");
            putFwTime(row, "CompletionTime", t->diagCompletionTime, "(LocalTime yyyy/mm/dd hh:mm:sec)");
            row["PassCount"] = json::Number(static_cast<long>(t->passCount));
            if (const char* s = statusText(t->status))
                row["Status"] = json::String(s);
            objResp->Insert(std::move(row));
        }
    }
    qk8FreeRecord(info);
    qk8FreeRecord(names);
    return status;
}
