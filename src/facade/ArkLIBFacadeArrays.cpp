// The DCMD shapes many requests share: a list of entries sent once, and reads whose
// counted arrays may need a second pass sized from the first reply.
#include <vector>

#include "facade/ArkLIBFacade.h"
#include "facade/RequestParts.h"
#include "wire/Address.h"

using namespace qk8req;

namespace {

std::vector<_AK8_DATA_BUF_T> buffersOf(ArkLIBFacade& f, std::span<const Qk8Entry> entries,
                                       const std::vector<void*>& outs, const std::vector<U32>& lengths)
{
    std::vector<_AK8_DATA_BUF_T> r;
    for (const Qk8Entry& e : entries) {
        if (e.out >= 0)
            r.push_back(f.fillAKDataBuf(addr(outs[e.out]), lengths[e.out], AK8_DIR_READ));
        else
            r.push_back(f.fillAKDataBuf(e.record ? addr(e.record) : 0, e.record ? e.length : 0, e.dir));
    }
    return r;
}

void releaseAll(std::vector<void*>& outs)
{
    for (void*& p : outs) {
        qk8FreeRecord(p);
        p = nullptr;
    }
}

}  // namespace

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
    std::vector<void*> cur(outs.size(), nullptr);
    std::vector<U32> lengths(outs.size());
    for (size_t i = 0; i < outs.size(); ++i) {
        lengths[i] = outs[i].firstBytes;
        cur[i] = qk8AllocRecord(lengths[i]);
    }
    auto fail = [&](int code, bool secondPass) {
        if (secondPass && onFailure == Qk8OnFailure::HandOverSecond) {
            for (size_t i = 0; i < outs.size(); ++i)
                *outs[i].slot = cur[i];
            return code;
        }
        releaseAll(cur);
        if (onFailure == Qk8OnFailure::Null)
            for (const Qk8Out& o : outs)
                *o.slot = nullptr;
        return code;
    };
    auto handOver = [&]() {
        std::vector<_AK8_DATA_BUF_T> arrays;
        for (size_t i = 0; i < outs.size(); ++i)
            if (outs[i].elementBytes != 0)
                arrays.push_back(fillAKDataBuf(addr(cur[i]), lengths[i], AK8_DIR_READ));
        if (int refused = checkArrayReplies(method, arrays))
            return fail(refused, false);
        for (size_t i = 0; i < outs.size(); ++i)
            *outs[i].slot = cur[i];
        return 0;
    };

    std::vector<_AK8_DATA_BUF_T> r = buffersOf(*this, entries, cur, lengths);
    int code = sendDcmd(method, ctrlId, opcode, mbox, r.data(), static_cast<U32>(r.size()));
    if (code != 0)
        return fail(code, false);
    if (recordsFit(r))
        return handOver();
    if (firstStandsWhenEmpty >= 0) {
        QK8_ARRAY_HEADER h;
        memcpy(&h, cur[firstStandsWhenEmpty], sizeof h);
        if (h.availableNumberOfElements == 0)
            return handOver();
    }

    // Each array at the size its own header reports, bounded by the element size its
    // record declares; a fixed-size output keeps its first-pass record.
    std::vector<U32> needed(outs.size());
    for (size_t i = 0; i < outs.size(); ++i) {
        if (outs[i].elementBytes == 0) {
            needed[i] = lengths[i];
            continue;
        }
        QK8_ARRAY_HEADER h;
        memcpy(&h, cur[i], sizeof h);
        needed[i] = qk8ArrayReplyBytes(h, outs[i].elementBytes);
        if (needed[i] == 0)
            return fail(refuseReply(method, kQk8ReplyTooLarge), false);
        DEBUG_LOG(4, "%s - output %u: %u elements of %u bytes", method, static_cast<unsigned>(i),
                  h.availableNumberOfElements, h.sizeOfEachElementInBytes);
    }
    for (size_t i = 0; i < outs.size(); ++i) {
        if (outs[i].elementBytes == 0) {
            memset(cur[i], 0, lengths[i]);
            continue;
        }
        qk8FreeRecord(cur[i]);
        lengths[i] = needed[i];
        cur[i] = qk8AllocRecord(lengths[i]);
    }
    if (zeroFixed)
        for (const Qk8Entry& e : entries)
            if (e.out < 0 && e.record && e.dir == AK8_DIR_READ)
                memset(const_cast<void*>(e.record), 0, e.length);
    r = buffersOf(*this, entries, cur, lengths);
    code = sendDcmd(method, ctrlId, opcode, mbox, r.data(), static_cast<U32>(r.size()));
    if (code != 0)
        return fail(code, true);
    return handOver();
}
