/*
 * Keeps log entries and print strings in memory and answers each event log request from them
 * according to its action code. addEvent() splits an event into entries, appends them and widens
 * the sequence range, so the range, the log and the count agree unless a test overrides one.
 * addDriverEvent() feeds a separate list that only the log data callback returns. install() hooks
 * both paths into the driver with lambdas that capture this, so the object has to outlive their
 * use.
 */
#pragma once
// A persistent event log played by the fake driver: sequence numbers, log entries,
// print strings in 4096-byte pages, the driver's log data, and injected statuses.
#include <algorithm>
#include <string>
#include <vector>

#include "arklib/Ak8FakeDriver.h"
#include "wire/Ak8EventRecords.h"

namespace ak8test {

struct FakePrintString {
    U16 code;
    std::vector<AK8_EVENT_ARG_MAP> maps;
    std::string text;  // sent with its NUL
};

struct FakeEvent {
    U32 seq;
    U16 code;
    U16 locale = AK8_LOCALE_PD;
    U8 cls = AK8_CLASS_INFORMATIONAL;
    std::vector<U8> args;   // a multiple of 4
    std::vector<U8> fixed;  // NUL-separated strings, padded to 4
};

// Each string keeps its own NUL and only the total is padded: {"ab", "c"} takes 5 bytes and
// becomes 8. An empty list gives no bytes.
inline std::vector<U8> fixedStrings(const std::vector<std::string>& strings)
{
    std::vector<U8> out;
    for (const std::string& s : strings) {
        out.insert(out.end(), s.begin(), s.end());
        out.push_back(0);
    }
    while (out.size() % 4)
        out.push_back(0);
    return out;
}

// The 128-byte entries of an event: the first with ExtNum 0, then continuations.
inline std::vector<MPI3_PEL_ENTRY> entriesOf(const FakeEvent& e)
{
    std::vector<U8> data = e.args;
    data.insert(data.end(), e.fixed.begin(), e.fixed.end());
    std::vector<MPI3_PEL_ENTRY> out;
    size_t at = 0;
    U8 ext = 0;
    // The loop body runs at least once, so an event without arguments or strings still yields its
    // first entry.
    do {
        MPI3_PEL_ENTRY x{};
        x.TimeStamp = 1000 + e.seq;
        x.SequenceNumber = e.seq;
        x.LogCode = e.code;
        x.Locale = e.locale;
        x.Class = e.cls;
        x.ExtNum = ext++;
        // Both sizes are counted in 4-byte units and describe the whole event, so each
        // continuation repeats them: 12 argument bytes give 3. The byte-wide field limits either
        // part to 1020 bytes.
        x.ArgDataSize = static_cast<U8>(e.args.size() / 4);
        x.FixedFormatStringsSize = static_cast<U8>(e.fixed.size() / 4);
        size_t n = std::min<size_t>(data.size() - at, MPI3_PEL_ENTRY_DATA_BYTES);
        // An empty vector may return a null data(), which memcpy must not be given even for zero
        // bytes.
        if (n)
            memcpy(x.PELInfo, data.data() + at, n);
        at += n;
        out.push_back(x);
    } while (at < data.size());
    return out;
}

class FakePel {
 public:
    MPI3_PEL_SEQ seq{};
    std::vector<MPI3_PEL_ENTRY> log;
    std::vector<FakePrintString> strings;
    std::vector<AK8_LOG_DATA_ENTRY> driverLog;
    // Changes only the number stated at the start of the buffer; the entries sent stay the same.
    U32 logCountOverride = 0;     // claims this many entries when non-zero
    // These three maps inject reply values; an action without an entry gets 0. The data is sent
    // all the same.
    std::map<U8, U16> iocStatus;  // by action
    std::map<U8, U32> logInfo;
    std::map<U8, U16> pelStatus;
    std::vector<U8> rawPrintPage;  // when set, answers every print-string request with it
    unsigned printRequests = 0;

    void addEvent(const FakeEvent& e)
    {
        for (const MPI3_PEL_ENTRY& x : entriesOf(e))
            log.push_back(x);
        seq.Newest = std::max(seq.Newest, e.seq);
        // Oldest 0 stands for "not set yet", so events should be numbered from 1.
        if (!seq.Oldest || e.seq < seq.Oldest)
            seq.Oldest = e.seq;
    }
    void addDriverEvent(const FakeEvent& e, U8 valid = 1)
    {
        // Only the first entry is kept, so data that would need a continuation is dropped.
        MPI3_PEL_ENTRY x = entriesOf(e)[0];
        AK8_LOG_DATA_ENTRY d{};
        d.valid = valid;
        memcpy(d.event, &x, sizeof d.event);
        driverLog.push_back(d);
    }

    void install(FakeDriver& drv)
    {
        drv.mpi[MPI3_FUNCTION_PERSISTENT_EVENT_LOG] = [this](FakeMpi& m) { answer(m); };
        drv.callbacks[DIRIRE_GET_LOG_DATA] = [this](void* block) {
            auto* b = static_cast<AK8_DRV_GET_LOG_DATA*>(block);
            // Copies whole entries only; those that do not fit the caller's buffer are left out
            // and the call still succeeds.
            size_t n = std::min<size_t>(driverLog.size(), b->log_data_buf_size / sizeof(AK8_LOG_DATA_ENTRY));
            memcpy(at<U8>(b->address), driverLog.data(), n * sizeof(AK8_LOG_DATA_ENTRY));
            b->ret_val = 0;
            return 0;
        };
    }

 private:
    void answer(FakeMpi& m)
    {
        U8 action = m.field<U8>(10);
        MPI3_PEL_REPLY r{};
        r.IOCStatus = iocStatus.count(action) ? iocStatus[action] : 0;
        r.IOCLogInfo = logInfo.count(action) ? logInfo[action] : 0;
        r.PELogStatus = pelStatus.count(action) ? pelStatus[action] : 0;
        switch (action) {
        case MPI3_PEL_ACTION_GET_SEQNUM:
            m.dataIn(&seq, sizeof seq);
            break;
        case MPI3_PEL_ACTION_GET_LOG: {
            U32 start = m.field<U32>(12);
            std::vector<U8> out(MPI3_PEL_LOG_BUFFER_BYTES, 0);
            U32 n = 0;
            // Entries start at byte 8, behind the count. Those past the maximum are neither copied
            // nor counted.
            for (const MPI3_PEL_ENTRY& x : log)
                if (x.SequenceNumber >= start && n < MPI3_PEL_LOG_MAX_ENTRIES)
                    memcpy(&out[8 + sizeof x * n++], &x, sizeof x);
            U32 claimed = logCountOverride ? logCountOverride : n;
            memcpy(out.data(), &claimed, 4);
            m.dataIn(out.data(), out.size());
            break;
        }
        case MPI3_PEL_ACTION_GET_COUNT: {
            U32 start = m.field<U32>(12), n = 0;
            // Counts events, not entries: an event with two continuations counts once here but
            // three times in the log answer.
            for (const MPI3_PEL_ENTRY& x : log)
                n += x.ExtNum == 0 && x.SequenceNumber >= start;
            m.dataIn(&n, 4);
            break;
        }
        case MPI3_PEL_ACTION_GET_PRINT_STRINGS:
            ++printRequests;
            printPage(m);
            break;
        default:
            break;
        }
        m.fullReply(&r, sizeof r);
    }

    void printPage(FakeMpi& m)
    {
        std::vector<U8> page(MPI3_PEL_PRINT_STRING_PAGE_BYTES, 0);
        // Sent unchanged and at its own length, so a test can give a malformed or short page.
        if (!rawPrintPage.empty()) {
            m.dataIn(rawPrintPage.data(), rawPrintPage.size());
            return;
        }
        U16 start = m.field<U16>(16);
        MPI3_PEL_PRINT_STRING_LIST head{};
        size_t at = sizeof head;
        size_t k = 0;
        for (; k < strings.size(); ++k) {
            const FakePrintString& s = strings[k];
            // A request names only a start code, so strings has to be in ascending code order for
            // a later request to reach what did not fit.
            if (s.code < start)
                continue;
            // The room for one string is its header, 4 bytes per map and the text with its NUL:
            // two maps and "disk" need 8 + 5 bytes after the header.
            size_t need = sizeof(MPI3_PEL_PRINT_STRING) + 4 * s.maps.size() + s.text.size() + 1;
            if (at + need > page.size())
                break;
            MPI3_PEL_PRINT_STRING ps{s.code, static_cast<U16>(s.text.size() + 1), static_cast<U8>(s.maps.size()), {}};
            memcpy(&page[at], &ps, sizeof ps);
            at += sizeof ps;
            if (!s.maps.empty())
                memcpy(&page[at], s.maps.data(), 4 * s.maps.size());
            at += 4 * s.maps.size();
            memcpy(&page[at], s.text.c_str(), s.text.size() + 1);
            at += s.text.size() + 1;
            head.NumPrintStrings++;
        }
        // Only says whether strings are left over; the 1 is a flag and not a byte count.
        head.ResidualBytesRemain = k < strings.size() ? 1 : 0;
        memcpy(page.data(), &head, sizeof head);
        m.dataIn(page.data(), page.size());
    }
};

}  // namespace ak8test
