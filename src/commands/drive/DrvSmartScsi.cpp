/*
 * Decodes SCSI health pages from raw big-endian bytes into small structs and JSON members. The two
 * error log pages share one bounded parameter walk that passes each parameter to a callback, and
 * the resulting counters are turned into JSON in a separate step. The identification page has its
 * own iterator, which keeps its position in the caller's offset. The start-stop, self-test and
 * control pages are read directly, each checked against the number of bytes that arrived.
 */
#include "commands/drive/DrvSmartScsi.h"

#include <cstdio>
#include <cstring>

#include "base/StringUtils.h"
#include "commands/drive/DrvDiagTables.h"
#include "wire/BigEndian.h"

namespace {

constexpr int kParamHeader = 4;
constexpr U32 kSelfTestEntries = 20, kSelfTestEntryBytes = 20;

// The value of a log parameter of `k` value bytes: big-endian, the last eight when
// there are more.
U64 parameterValue(const unsigned char* param, int k)
{
    if (k <= 0)
        return 0;
    if (k > 8)
        return wireBe(param + kParamHeader + (k - 8), 8);
    return wireBe(param + kParamHeader, k);
}

// Calls `each(code, parameter, value bytes)` for every parameter of a log page that
// arrived whole within `allocLen` bytes and the page length.
template <class Each>
void walkLogPage(const unsigned char* resp, int allocLen, Each each)
{
    // The page length leaves out the 4-byte header, so the smaller of it and the bytes that
    // arrived behind the header is walked. The header itself is read unchecked and must be there.
    // An `allocLen` below 4 gives a negative count and no callback.
    int num = wireBe16(resp + 2);
    if (allocLen - 4 < num)
        num = allocLen - 4;
    const unsigned char* p = resp + 4;
    while (num > 3) {
        int k = p[3];
        int extra = k + 4;
        // A parameter cut off by the end is dropped, not decoded in part.
        if (num < extra)
            break;
        each(wireBe16(p), p, k);
        num -= extra;
        p += extra;
    }
}

json::Number number(U64 v)
{
    return json::Number(static_cast<long>(v));
}

}  // namespace

int scsiVPDDevIdIter(const unsigned char* initial_desig_desc, int page_len, int* off, int m_assoc, int m_desig_type,
                     int m_code_set)
{
    const unsigned char* ucp = initial_desig_desc;
    int k = *off;
    while (k + 3 < page_len) {
        // A negative offset starts at the first descriptor. Otherwise the current one is stepped
        // over by its length byte plus its 4-byte header, so a descriptor at 0 with length 8 leads
        // to 12. `*off` changes only on a match, and the caller must pass it back unaltered to go
        // on.
        k = k < 0 ? 0 : k + ucp[k + 3] + 4;
        if (k + 4 > page_len)
            break;
        int codeSet = ucp[k] & 0x0F;
        int assoc = (ucp[k + 1] >> 4) & 0x03;
        int type = ucp[k + 1] & 0x0F;
        if ((m_code_set >= 0 && m_code_set != codeSet) || (m_assoc >= 0 && m_assoc != assoc) ||
            (m_desig_type >= 0 && m_desig_type != type))
            continue;
        *off = k;
        return 0;
    }
    // Landing exactly on the end means the descriptors filled the page; any other stop means the
    // lengths did not add up.
    return k == page_len ? -1 : -2;
}

int getSCSIDecodeludevid(const unsigned char* b, int blen, char* s, int slen, int* transport)
{
    // The minimum of 32 also leaves room for the 24-character error text written below.
    if (slen < 32) {
        if (slen > 0)
            s[0] = '\0';
        return -1;
    }
    s[0] = '\0';
    int off = -1;
    while (scsiVPDDevIdIter(b, blen, &off, -1, -1, -1) == 0) {
        const unsigned char* d = b + off;
        // The sum is the offset of the descriptor's last byte: with `off` 0 and length 8 it is 11,
        // so `blen` must be at least 12.
        if (off + d[3] + 3 >= blen) {
            snprintf(s, static_cast<size_t>(slen), "error: designator length");
            return -1;
        }
        bool piv = d[1] & 0x80;
        int assoc = (d[1] >> 4) & 0x03;
        // The caller must set `*transport` negative beforehand, or nothing is stored. The walk
        // goes on after a hit, so the lengths of later descriptors are checked too.
        if (*transport < 0 && assoc != 0 && piv)
            *transport = (d[0] >> 4) & 0x0F;
    }
    return 0;
}

void getSmartDecodeErrorCounterPage(unsigned char* resp, scsiErrorCounter* ecp, int allocLen)
{
    memset(ecp, 0, sizeof *ecp);
    walkLogPage(resp, allocLen, [&](int pc, const unsigned char* p, int k) {
        U64 value = parameterValue(p, k);
        // Codes 0 to 6 index their own slots. Higher codes share slot 7, where the last one read
        // wins; the test also keeps them from indexing past `gotPC`.
        if (pc > 6) {
            ecp->gotExtraPC = 1;
            ecp->counter[7] = value;
        } else {
            ecp->gotPC[pc] = 1;
            ecp->counter[pc] = value;
        }
    });
}

void getSmartscsiDecodeNonMediumErrPage(unsigned char* resp, scsiNonMediumError* nmep, int allocLen)
{
    memset(nmep, 0, sizeof *nmep);
    walkLogPage(resp, allocLen, [&](int pc, const unsigned char* p, int k) {
        // Parameters with other codes are ignored; `gotPC0` tells a reported count of 0 from no
        // count.
        if (pc == 0) {
            nmep->gotPC0 = 1;
            nmep->counterPC0 = parameterValue(p, k);
        }
    });
}

json::Object scsiErrorCounterMembers(const scsiErrorCounter& ec)
{
    json::Object o;
    o["Errors Corrected by ECCfast"] = number(ec.counter[0]);
    o["Errors Corrected by ECCdelayed"] = number(ec.counter[1]);
    o["Errors Corrected by Rereads Rewrites"] = number(ec.counter[2]);
    o["Total Errors Corrected"] = number(ec.counter[3]);
    o["Correction Algorithm Invocations"] = number(ec.counter[4]);
    char text[64];
    // Code 5 counts bytes, shown in decimal gigabytes: 1500000000 gives "1.500".
    snprintf(text, sizeof text, "%.3f", static_cast<double>(ec.counter[5]) / 1e9);
    o["GigaBytes Processed"] = json::String(text);
    o["Total Uncorrected Errors"] = number(ec.counter[6]);
    return o;
}

bool scsiErrorCounterAnySet(const scsiErrorCounter& ec)
{
    // Slot 7, which collects the higher codes, is left out on purpose of this test, so it alone
    // never makes the answer true.
    for (int k = 0; k < 7; ++k)
        if (ec.gotPC[k] && ec.counter[k] != 0)
            return true;
    return false;
}

void scsiStartStopMembers(const U8* page, U32 length, json::Object& info)
{
    static const char* const kCounters[] = {
        "Specified cycle count over device lifetime",
        "Accumulated start-stop cycles",
        "Specified load-unload count over device lifetime",
        "Accumulated load-unload cycles",
    };
    if (length < 4)
        return;
    int len = wireBe16(page + 2);
    U32 at = 4;
    // Two limits hold together: `len` is what the page claims and `length` what arrived. `len` is
    // signed so that a last parameter longer than the claim ends the loop instead of wrapping.
    while (len > 0 && at + 4 <= length) {
        const U8* p = page + at;
        U32 extra = p[3] + 4u;
        if (at + extra > length)
            break;
        int pc = wireBe16(p);
        U32 u = extra > 7 ? wireBe32(p + 4) : 0;
        bool allFfs = extra > 7 && getAllffs(p + 4, 4);
        // The date is ASCII without a terminator, a four-digit year and then a two-digit week, so
        // the precisions bound the reads. Year 2015 and week 12 give "12/2015".
        if (pc == 1 && extra == 10) {
            char text[16];
            snprintf(text, sizeof text, "%.2s/%.4s", reinterpret_cast<const char*>(p + 8),
                     reinterpret_cast<const char*>(p + 4));
            info["Manufactured in week of year"] = json::String(text);
        } else if (pc >= 3 && pc <= 6 && extra > 7 && !allFfs) {
            // A value of all FFh means the drive does not give this count, so the member is left
            // out.
            info[kCounters[pc - 3]] = number(u);
        }
        len -= static_cast<int>(extra);
        at += extra;
    }
}

json::Array scsiSelfTestRows(const U8* page, U32 length)
{
    json::Array rows;
    for (U32 i = 0; i < kSelfTestEntries; ++i) {
        U32 at = 4 + i * kSelfTestEntryBytes;
        // Ends at the first entry that did not arrive whole; entry 1, for example, takes bytes 24
        // to 43.
        if (at + kSelfTestEntryBytes > length)
            break;
        const U8* p = page + at;
        int poh = wireBe16(p + 6);
        // Zero hours together with a zero code and result byte mark an unused entry, and the rows
        // end there.
        if (poh == 0 && p[4] == 0)
            break;
        json::Object row;
        row["SmartNum"] = json::Number(wireBe16(p));
        row["TestDescription"] = json::String(smart_selftest_code_arr[(p[4] >> 5) & 7]);
        int tr = p[4] & 0x0F;
        row["Status"] = json::String(std::string(smart_selftest_result_arr[tr]) + (tr == 7 ? "-->" : ""));
        if (p[5])
            row["SegmentNumber"] = json::Number(p[5]);
        else
            row["SegmentNumber"] = json::String("-");
        // Result 15 is a test still running, which has no finishing hour yet.
        if (poh == 0 && tr == 15)
            row["LifeTime(hours)"] = json::String("Now");
        else
            row["LifeTime(hours)"] = json::Number(poh);
        char text[48];
        // An address is shown only for results 1 to 14, and all FFh means none was recorded.
        if (!getAllffs(p + 8, 8) && tr >= 1 && tr <= 14) {
            snprintf(text, sizeof text, "%llu", static_cast<unsigned long long>(wireBe64(p + 8)));
            row["LBAfirsterr"] = json::String(text);
        } else {
            row["LBAfirsterr"] = json::String("-");
        }
        if (p[16] & 0x0F)
            snprintf(text, sizeof text, "[0x%x 0x%x 0x%x]", p[16] & 0x0F, p[17], p[18]);
        else
            snprintf(text, sizeof text, "[%s %s %s]", "-", "-", "-");
        row["[SenseKey ASC ASQ]"] = json::String(text);
        rows.Insert(std::move(row));
    }
    return rows;
}

bool scsiExtendedSelfTestText(const U8* modeData, U32 length, std::string& text)
{
    // The mode header and block descriptor take 12 bytes, so byte 13 is the page's own length and
    // bytes 22-23 are its bytes 10-11. A page length of 10 or more is needed to cover them. On
    // false `text` is left as it was.
    if (length < 24 || modeData[13] <= 9)
        return false;
    unsigned duration = static_cast<unsigned>(wireBe16(modeData + 22));
    char buffer[64];
    // A duration of 600 gives "600 seconds [10.0 minutes]".
    snprintf(buffer, sizeof buffer, "%u seconds [%.1f minutes]", duration, static_cast<double>(duration / 60.0f));
    text = buffer;
    return true;
}
