#include "commands/drive/DrvPhyCounters.h"

#include <cstdio>

#include "base/StringUtils.h"
#include "commands/drive/DrvDiagTables.h"
#include "wire/BigEndian.h"
#include "wire/Bytes.h"

namespace {

constexpr U8 kProtocolSpecificPage = 0x18;
constexpr U32 kParamHeader = 8;  // parameter header up to the first phy descriptor
constexpr U32 kPhyCounterEnd = 48;

json::Number number(U64 v)
{
    return json::Number(static_cast<long>(v));
}

}  // namespace

const char* find_phy_desc(U16 id)
{
    for (const phy_event_t* p = phy_event_arr; p->desc != nullptr; ++p)
        if (p->id == (id & 0xFFF))
            return p->desc;
    return nullptr;
}

bool sasPhyCounterRows(const U8* page, U32 length, json::Object& row, json::Array& rows)
{
    if (length < 4 || page[0] != kProtocolSpecificPage)
        return false;
    U32 pageLength = static_cast<U32>(wireBe16(page + 2));
    U32 end = 4 + pageLength < length ? 4 + pageLength : length;
    U32 p = 4;
    while (p < end) {
        if (p + kParamHeader > end)
            break;
        const U8* param = page + p;
        U32 paramLength = param[3] + 4u;
        // A parameter claiming more than arrived ends the walk.
        if (p + paramLength > end)
            break;
        row["PortNum"] = number(wireBe16(param));
        U32 paramEnd = p + paramLength;
        U32 d = p + kParamHeader;
        for (U32 i = 0; i < param[7]; ++i) {
            if (d + kPhyCounterEnd > paramEnd || d + page[d + 3] + 4u > paramEnd)
                return true;
            const U8* desc = page + d;
            row["PhyNo"] = number(desc[1]);
            row["InvalDwdCnt"] = number(wireBe32(desc + 32));
            row["RungDispartyErrCnt"] = number(wireBe32(desc + 36));
            row["LosOfDwrdSynCnt"] = number(wireBe32(desc + 40));
            row["PhyResetPrbCnt"] = number(wireBe32(desc + 44));
            rows.Insert(row);
            d += desc[3] + 4u;
        }
        p = paramEnd;
    }
    return true;
}

json::Object sataPhyCounters(const U8* log, U32 length)
{
    json::Object counters;
    json::Array details;
    for (U32 k = 4; k + 2 <= length;) {
        U16 id = wireLe16(log + k);
        if (id == 0)
            break;
        U32 len = ((id >> 12) & 7) * 2u;
        bool vendor = id >> 15;
        U16 counterId = id & 0xFFF;
        // A value claiming more than arrived ends the walk.
        if (k + 2 + len > length)
            break;
        U64 value = 0;
        for (U32 b = 0; b < len && b < 8; ++b)
            value |= static_cast<U64>(log[k + 2 + b]) << (8 * b);
        const char* name = vendor ? nullptr : find_phy_desc(id);
        char text[32];
        if (name != nullptr) {
            snprintf(text, sizeof text, "%ld", static_cast<long>(value));
            counters[name] = json::String(text);
        } else if (counterId != 1) {
            json::Object row;
            snprintf(text, sizeof text, "0x%x", counterId);
            row["ID"] = json::String(text);
            row["Vendor"] = json::Number(vendor ? 1 : 0);
            row["Data Length"] = json::Number(static_cast<long>(len));
            snprintf(text, sizeof text, "%4ld", static_cast<long>(value));
            row["Value"] = json::String(text);
            details.Insert(std::move(row));
        }
        k += len + 2;
    }
    if (!details.Empty())
        counters["Details"] = std::move(details);
    return counters;
}
