// The DCMD shapes many requests share: a list of entries sent once, and reads whose
// counted arrays may need a second pass sized from the first reply.
#include <cstddef>
#include <vector>

#include "facade/ArkLIBFacade.h"
#include "facade/RequestParts.h"
#include "wire/Address.h"

using namespace qk8req;

namespace {

std::vector<_AK8_DATA_BUF_T> buffersOf(ArkLIBFacade& f, std::span<const Qk8Entry> entries,
                                       const std::vector<void*>& outs, const std::vector<U32>& lengths,
                                       bool secondPass = false)
{
    std::vector<_AK8_DATA_BUF_T> r;
    for (const Qk8Entry& e : entries) {
        if (secondPass && e.firstPassOnly)
            continue;
        if (e.out >= 0)
            r.push_back(f.fillAKDataBuf(addr(outs[e.out]), lengths[e.out], AK8_DIR_READ));
        else
            r.push_back(f.fillAKDataBuf(e.record ? addr(e.record) : 0, e.record ? e.length : 0, e.dir));
    }
    return r;
}

U16 qk8BitsOf(const void* record, const Qk8Out& o)
{
    U16 bits;
    memcpy(&bits, static_cast<const U8*>(record) + o.headerAt + offsetof(QK8_BITMAP, numberOfValidBits), sizeof bits);
    return bits;
}

void qk8SetBits(void* record, const Qk8Out& o, U16 bits)
{
    memcpy(static_cast<U8*>(record) + o.headerAt + offsetof(QK8_BITMAP, numberOfValidBits), &bits, sizeof bits);
}

// Bytes a second pass allocates for output `o` from its first-pass record, or 0 when its
// header claims more than the record can hold.
U32 qk8SecondPassBytes(const void* record, const Qk8Out& o)
{
    if (o.form == Qk8Form::Bitmap)
        return o.headerAt + qk8BitmapBytes(qk8BitsOf(record, o));
    if (o.form == Qk8Form::Bytes) {
        QK8_API_HEADER h;
        memcpy(&h, static_cast<const U8*>(record) + o.headerAt, sizeof h);
        return h.availableSizeInBytes > kQk8MaxRecordBytes
                   ? 0
                   : o.headerAt + static_cast<U32>(sizeof(QK8_API_HEADER)) + h.availableSizeInBytes;
    }
    QK8_ARRAY_HEADER h;
    memcpy(&h, static_cast<const U8*>(record) + o.headerAt, sizeof h);
    const U64 head = o.headerAt + sizeof(QK8_ARRAY_HEADER);
    const U64 stride = o.fixedElement ? o.elementBytes : h.sizeOfEachElementInBytes;
    const U64 elements = h.availableNumberOfElements;
    U64 bytes = head + elements * stride * o.sizeFactor;
    if (o.holdsOne) {
        // The elements that follow the first are as long as it at the most.
        if (stride > o.elementBytes)
            return 0;
        bytes = o.firstBytes + (elements > 1 ? elements - 1 : 0) * stride * o.sizeFactor;
    }
    const U64 most = head + 0xFFFFull * o.elementBytes * o.sizeFactor;
    return bytes > most || (o.maxBytes != 0 && bytes > o.maxBytes) ? 0 : static_cast<U32>(bytes);
}

// Whether output `o`'s first pass is all there is: it announces no more elements than
// its rule lets stand, or needs no more than its first-pass buffer.
bool qk8FirstPassStands(const void* record, const Qk8Out& o)
{
    if (o.form == Qk8Form::Array && o.elementBytes == 0)
        return true;
    if (o.form == Qk8Form::Bitmap && qk8BitsOf(record, o) == 0)
        return true;
    if (o.form == Qk8Form::Array && o.standsUpTo != 0) {
        QK8_ARRAY_HEADER h;
        memcpy(&h, static_cast<const U8*>(record) + o.headerAt, sizeof h);
        return h.availableNumberOfElements <= o.standsUpTo;
    }
    U32 bytes = qk8SecondPassBytes(record, o);
    return bytes != 0 && bytes <= o.firstBytes;
}

void releaseAll(std::vector<void*>& outs)
{
    for (void*& p : outs) {
        qk8FreeRecord(p);
        p = nullptr;
    }
}

}  // namespace

void* qk8KeptCopy(const void* firstPass, U32 firstBytes, U32 readBytes, U32* keptBytes)
{
    QK8_ARRAY_HEADER h;
    memcpy(&h, firstPass, sizeof h);
    U32 elements = h.availableNumberOfElements ? h.availableNumberOfElements : 1;
    U32 element = h.sizeOfEachElementInBytes > readBytes ? h.sizeOfEachElementInBytes : readBytes;
    U64 wanted = sizeof(QK8_ARRAY_HEADER) + static_cast<U64>(elements) * element;
    U32 bytes = wanted < firstBytes ? static_cast<U32>(wanted) : firstBytes;
    void* copy = qk8AllocRecord(bytes);
    memcpy(copy, firstPass, bytes);
    if (keptBytes)
        *keptBytes = bytes;
    return copy;
}

bool ArkLIBFacade::recordsFit(std::span<const _AK8_DATA_BUF_T> records)
{
    ArrayList<_AK8_DATA_BUF_T> list(4);
    list.add(fillAKDataBuf(0, 0, AK8_DIR_WRITE));
    list.add(fillAKDataBuf(0, 0, AK8_DIR_WRITE));
    for (const _AK8_DATA_BUF_T& d : records)
        list.add(d);
    return isAllocatedBufferLengthEnough(&list);
}

int ArkLIBFacade::sendEntries(const char* method, U32 ctrlId, U32 opcode, const DCMD_MBOX& mbox,
                              std::span<const Qk8Entry> entries)
{
    std::vector<_AK8_DATA_BUF_T> r = buffersOf(*this, entries, {}, {});
    return sendDcmd(method, ctrlId, opcode, mbox, r.data(), static_cast<U32>(r.size()));
}

int ArkLIBFacade::sendArrayReads(const char* method, U32 ctrlId, U32 opcode, const DCMD_MBOX& mbox,
                                 std::span<const Qk8Entry> entries, std::span<const Qk8Out> outs,
                                 Qk8OnFailure onFailure, bool zeroFixed, int firstStandsWhenEmpty)
{
    Qk8ArrayRules rules;
    rules.onFailure = onFailure;
    rules.zeroFixed = zeroFixed;
    rules.firstStandsWhenEmpty = firstStandsWhenEmpty;
    return sendArrayReads(method, ctrlId, opcode, mbox, entries, outs, rules);
}

int ArkLIBFacade::sendArrayReads(const char* method, U32 ctrlId, U32 opcode, const DCMD_MBOX& mbox,
                                 std::span<const Qk8Entry> entries, std::span<const Qk8Out> outs,
                                 const Qk8ArrayRules& rules)
{
    // The mailbox is read at each send: a rule run before the second pass may renew it.
    auto send = [&](const _AK8_DATA_BUF_T* r, U32 n) {
        return rules.driveInfoResends ? sendDriveInfoDcmd(method, ctrlId, opcode, mbox, r, n, false)
                                      : sendDcmd(method, ctrlId, opcode, mbox, r, n);
    };
    return arrayReads(method, send, entries, outs, rules);
}

int ArkLIBFacade::sendArrayReads(const char* method, U32 ctrlId, U8 cmdType, U16 cmd, const CMD_PARAM_0& param,
                                 std::span<const Qk8Entry> entries, std::span<const Qk8Out> outs, Qk8ArrayRules rules)
{
    auto send = [&](const _AK8_DATA_BUF_T* r, U32 n) {
        _AK8_RSP_STATUS_T rsp;
        memset(&rsp, 0, sizeof rsp);
        return issueArklibCmd(ctrlId, cmdType, cmd, rsp, r, n, param);
    };
    // Without a DCMD frame there is no buffer list to run the first-pass test over.
    rules.byOutputs = true;
    return arrayReads(method, send, entries, outs, rules);
}

int ArkLIBFacade::arrayReads(const char* method, const std::function<int(const _AK8_DATA_BUF_T*, U32)>& send,
                             std::span<const Qk8Entry> entries, std::span<const Qk8Out> outs,
                             const Qk8ArrayRules& rules)
{
    std::vector<void*> cur(outs.size(), nullptr);
    std::vector<U32> lengths(outs.size());
    auto place = [&]() {
        if (rules.keptBeforeSending)
            for (size_t i = 0; i < outs.size(); ++i)
                *outs[i].slot = cur[i];
    };
    for (size_t i = 0; i < outs.size(); ++i) {
        lengths[i] = outs[i].firstBytes;
        cur[i] = qk8AllocRecord(lengths[i]);
        if (outs[i].placedFirst)
            *outs[i].slot = cur[i];
    }
    place();
    std::vector<U16> firstBits(outs.size(), 0);
    bool secondPass = false;
    auto fail = [&](int code, bool second) {
        if (second && rules.onFailure == Qk8OnFailure::HandOverSecond) {
            for (size_t i = 0; i < outs.size(); ++i)
                *outs[i].slot = cur[i];
            return code;
        }
        // A first-pass record placed from the start, or the caller's record a second pass
        // read into, stays the caller's.
        for (size_t i = 0; i < outs.size(); ++i)
            if ((outs[i].placedFirst || outs[i].callersOnSecond) && cur[i] == *outs[i].slot)
                cur[i] = nullptr;
        releaseAll(cur);
        if (rules.onFailure == Qk8OnFailure::Null || rules.keptBeforeSending)
            for (const Qk8Out& o : outs)
                if (!o.placedFirst)
                    *o.slot = nullptr;
        return code;
    };
    auto handOver = [&](int code) {
        std::vector<_AK8_DATA_BUF_T> arrays;
        for (size_t i = 0; i < outs.size(); ++i)
            if (outs[i].form == Qk8Form::Array && outs[i].checked && outs[i].elementBytes != 0 &&
                lengths[i] > outs[i].headerAt)
                arrays.push_back(fillAKDataBuf(addr(static_cast<U8*>(cur[i]) + outs[i].headerAt),
                                               lengths[i] - outs[i].headerAt, AK8_DIR_READ));
        if (int refused = checkArrayReplies(method, arrays))
            return fail(refused, false);
        // A bit set never claims more bits than its buffer was sized for.
        for (size_t i = 0; secondPass && i < outs.size(); ++i)
            if (outs[i].form == Qk8Form::Bitmap && qk8BitsOf(cur[i], outs[i]) > firstBits[i])
                qk8SetBits(cur[i], outs[i], firstBits[i]);
        for (size_t i = 0; i < outs.size(); ++i) {
            if (!secondPass && outs[i].secondPassOnly) {
                qk8FreeRecord(cur[i]);
                continue;
            }
            if (!secondPass && outs[i].keptElementBytes != 0) {
                void* kept = qk8KeptCopy(cur[i], lengths[i], outs[i].keptElementBytes, &lengths[i]);
                qk8FreeRecord(cur[i]);
                cur[i] = kept;
            }
            if (outs[i].placedFirst && *outs[i].slot != cur[i])
                qk8FreeRecord(*outs[i].slot);
            *outs[i].slot = cur[i];
            if (outs[i].handedBytes)
                *outs[i].handedBytes = lengths[i];
        }
        return code;
    };
    auto fits = [&](const std::vector<_AK8_DATA_BUF_T>& r) {
        if (!rules.byOutputs)
            return recordsFit(r);
        for (size_t i = 0; i < outs.size(); ++i)
            if (!qk8FirstPassStands(cur[i], outs[i]))
                return false;
        return true;
    };

    std::vector<_AK8_DATA_BUF_T> r = buffersOf(*this, entries, cur, lengths);
    int code = send(r.data(), static_cast<U32>(r.size()));
    if (code != 0 && code != rules.standingCode)
        return fail(code, false);
    if (rules.afterFirstPass)
        rules.afterFirstPass(cur);
    if (code != 0)
        return handOver(code);
    if (rules.firstStands ? rules.firstStands(cur, fits(r)) : fits(r))
        return handOver(code);
    if (rules.firstStandsWhenEmpty >= 0) {
        QK8_ARRAY_HEADER h;
        memcpy(&h, cur[rules.firstStandsWhenEmpty], sizeof h);
        if (h.availableNumberOfElements == 0)
            return handOver(0);
    }
    if (rules.beforeSecondPass)
        if (int refused = rules.beforeSecondPass())
            return fail(refused, false);

    // Each output at the size its own header reports, bounded by the element size its
    // record declares; a fixed-size output keeps its first-pass record.
    std::vector<U32> needed(outs.size());
    for (size_t i = 0; i < outs.size(); ++i) {
        const Qk8Out& o = outs[i];
        if (o.form == Qk8Form::Array && o.elementBytes == 0) {
            needed[i] = lengths[i];
            continue;
        }
        if (o.form == Qk8Form::Bitmap)
            firstBits[i] = qk8BitsOf(cur[i], o);
        needed[i] = qk8SecondPassBytes(cur[i], o);
        if (needed[i] == 0)
            return fail(refuseReply(method, kQk8ReplyTooLarge), false);
        if (o.form == Qk8Form::Array) {
            QK8_ARRAY_HEADER h;
            memcpy(&h, static_cast<const U8*>(cur[i]) + o.headerAt, sizeof h);
            DEBUG_LOG(4, "%s - output %u: %u elements of %u bytes", method, static_cast<unsigned>(i),
                      h.availableNumberOfElements, h.sizeOfEachElementInBytes);
        }
    }
    for (size_t i = 0; i < outs.size(); ++i) {
        if (outs[i].form == Qk8Form::Array && outs[i].elementBytes == 0) {
            if (outs[i].callersOnSecond) {
                qk8FreeRecord(cur[i]);
                cur[i] = *outs[i].slot;
            } else {
                memset(cur[i], 0, lengths[i]);
            }
            continue;
        }
        if (!outs[i].placedFirst)
            qk8FreeRecord(cur[i]);
        lengths[i] = needed[i];
        cur[i] = qk8AllocRecord(lengths[i]);
    }
    place();
    if (rules.zeroFixed)
        for (const Qk8Entry& e : entries)
            if (e.out < 0 && e.record && e.dir == AK8_DIR_READ)
                memset(const_cast<void*>(e.record), 0, e.length);
    secondPass = true;
    r = buffersOf(*this, entries, cur, lengths, true);
    code = send(r.data(), static_cast<U32>(r.size()));
    if (code != 0 && code != rules.standingCode)
        return fail(code, true);
    return handOver(code);
}
