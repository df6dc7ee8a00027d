#pragma once
// The request facade: every controller operation of the program becomes one request
// block for the controller access library. Each method returns 0 or the code of the
// response handler; the handler keeps the failure's text for the command output.
// This is its core: the frame, the records it hands over and the one send path. The
// requests are declared per family, each a class on this frame in
// `facade/ArkLIBFacade<Family>.h`, so that a new request rebuilds only the users of
// its family; declare none here.
#include <cstddef>
#include <functional>
#include <span>

#include "base/ArrayList.h"
#include "base/Types.h"
#include "wire/Ak8Types.h"
#include "wire/qk8/Common.h"

// Records of variable size that the facade allocates (zeroed) and hands over on
// success; their new owner releases them with qk8FreeRecord.
void* qk8AllocRecord(U32 bytes);
void qk8FreeRecord(void* record);

// Library status of a reply whose header claims more than its record can hold: such a
// reply is refused instead of sized ("Invalid data buffer elements").
constexpr U32 kQk8ReplyTooLarge = 0x10000014;

// The largest record the facade sizes from a byte count a reply states (vital product
// data, diagnostic names): a larger claim is refused as one that lies.
constexpr U32 kQk8MaxRecordBytes = 1u << 20;

// The bytes a counted-array reply needs (its header and every element it announces), or
// 0 when that is more than the record can hold: 65535 elements of the record's own
// element size. A lying header must never decide how much the tool allocates.
U32 qk8ArrayReplyBytes(const QK8_ARRAY_HEADER& header, U32 elementBytes);

// Whether a counted-array reply that stands in a buffer of `length` bytes describes only
// what it can have placed there: no more elements placed than the firmware holds, and the
// placed elements inside the buffer; under a header of another type than array (from
// which no pass was sized) every element it announces. Readers walk the header's counts,
// so a reply that fails this is refused, never read.
bool qk8ArrayReplyPlaced(const void* record, U32 length);

// A record of its own for a first-pass array that fitted in `firstBytes`: its header and
// every element it announces, each as long as the larger of its stride and what a reader
// takes of it (at least one element); its length in `keptBytes` when given.
void* qk8KeptCopy(const void* firstPass, U32 firstBytes, U32 readBytes, U32* keptBytes = nullptr);

// Bytes of the response status written to the trace log after a failure: the
// status up to its buffer statuses, but never past its end, whatever count of
// buffer statuses the library reported.
U32 ak8RspDumpLength(U32 numberOfElements);

// One buffer of a DCMD after buffer 1: a record of the caller (`record`, `length`,
// `dir`; a null record travels as an empty buffer of its direction) or, with `out` 0
// or above, the facade's variable-size output of that index.
struct Qk8Entry {
    const void* record;
    U32 length;
    U32 dir;
    int out = -1;
    // Sent with the first pass only: a second pass leaves the buffer out, and what the
    // first pass wrote into it stands.
    bool firstPassOnly = false;
};

// How a variable-size output is sized: a counted array (header `availableNumberOfElements`
// x `sizeOfEachElementInBytes`), a bit set (`numberOfValidBits`) or a record that states
// its bytes after its header (`QK8_API_HEADER.availableSizeInBytes`, at most
// kQk8MaxRecordBytes).
enum class Qk8Form : U8 { Array, Bitmap, Bytes };

// A variable-size output the facade allocates: the caller's slot, its first-pass
// length, and the element size its array declares (which bounds a second pass); an
// element size of 0 keeps the first-pass record (a fixed-size output). The rest
// describe the records whose header does not open them or whose second pass is not
// the header's own size.
struct Qk8Out {
    void** slot;
    U32 firstBytes;
    U32 elementBytes;
    Qk8Form form = Qk8Form::Array;
    // Where the array header (or bit set) stands in the record.
    U32 headerAt = 0;
    // A second pass holds this many times the elements' bytes.
    U32 sizeFactor = 1;
    // A second pass is sized by `elementBytes`, not by the header's stride.
    bool fixedElement = false;
    // A first pass announcing at most this many elements stands (0: judged by bytes).
    U16 standsUpTo = 0;
    // The first-pass record already holds one element: a second pass adds the others.
    bool holdsOne = false;
    // The most a second pass allocates besides 65535 elements of `elementBytes` (0: no
    // other bound).
    U32 maxBytes = 0;
    // Receives the length of the record handed over, when given.
    U32* handedBytes = nullptr;
    // Passes the array check before it is handed over (records whose header counts
    // something else, and whose readers are bounded by `handedBytes`, do not).
    bool checked = true;
    // Handed over only from a second pass: a first pass that stands releases it and
    // leaves its slot as the caller had it.
    bool secondPassOnly = false;
    // Stands in its slot from before the first send: the first-pass record is the
    // caller's whatever the outcome, replaced only by a second pass that succeeds.
    bool placedFirst = false;
    // A fixed-size output whose first pass reads into a record of the facade's (handed
    // over when that pass stands) and whose second pass reads into the record already in
    // the slot, which stays the caller's whatever the outcome.
    bool callersOnSecond = false;
    // A first pass that stands hands over a record of its own holding only the header and
    // the elements announced, each at least this long (0: the first-pass record itself),
    // so that records kept for a whole run do not each hold a first-pass buffer.
    U32 keptElementBytes = 0;
};

// What a failed pass leaves in the output slots: null, the caller's values, or the
// caller's values after a failed first pass and the new unfilled records after a
// failed second one (the caller then owns them).
enum class Qk8OnFailure { Null, Untouched, HandOverSecond };

// The request-wide rules of a two-pass read.
struct Qk8ArrayRules {
    Qk8OnFailure onFailure = Qk8OnFailure::Null;
    // Fixed read records are zeroed before a second pass.
    bool zeroFixed = false;
    // When output `firstStandsWhenEmpty` reports no element, the first pass stands.
    int firstStandsWhenEmpty = -1;
    // The slots hold the outputs from before the first send on (the caller sees them
    // whatever the firmware answers until a failure releases them).
    bool keptBeforeSending = false;
    // A code other than 0 under which a pass's outputs stand as its answer: no further
    // pass, the code is returned.
    int standingCode = 0;
    // Each output is judged against its own first-pass length rather than by the
    // first-pass test over the DCMD's array headers (always so for a library command).
    bool byOutputs = false;
    // Sees the outputs of a first pass that succeeded (in the order of the outputs).
    std::function<void(std::span<void* const>)> afterFirstPass;
    // Each send is the drive-information send, re-sent at once while the firmware asks.
    bool driveInfoResends = false;
    // Runs before a second pass; a failure ends the request with its code.
    std::function<int()> beforeSecondPass;
    // Whether a first pass that succeeded is the answer, from its outputs (in the order of
    // the outputs) and the first-pass test's verdict; unset, the verdict decides.
    std::function<bool(std::span<void* const>, bool fits)> firstStands;
};

class ArkLIBFacade {
 public:
    static ArkLIBFacade* getInstance();

    // Frame.
    _AK8_DATA_BUF_T fillAKDataBuf(U64 address, U32 length, U32 flags);
    int issueArklibCmd(U32 ctrlId, U32 numDataBufElements, U64 cmdType, U64 cmd, _AK8_RSP_STATUS_T& akResponse,
                       ArrayList<_AK8_DATA_BUF_T>* dataBufList, CMD_PARAM_0 cmdParam0);
    // The same over `count` descriptors of an array.
    int issueArklibCmd(U32 ctrlId, U64 cmdType, U64 cmd, _AK8_RSP_STATUS_T& akResponse, const _AK8_DATA_BUF_T* buffers,
                       U32 count, CMD_PARAM_0 cmdParam0);
    U32 fireArklibCommand(_AK8_LIB_CMD_PARAM_T& cmdParam);
    bool isSCSIRetryNeeded(_AK8_RSP_STATUS_T respStat);
    bool isAllocatedBufferLengthEnough(ArrayList<_AK8_DATA_BUF_T>* dataBufList);
    int getUpdatedCtrlRef(int ctrlId, U32* ctrlRef);
    // Refuses a reply the frame cannot take (kQk8ReplyTooLarge): the response handler
    // keeps the status and its text for the command output, as for a failed request.
    int refuseReply(const char* method, U32 status);
    // 0 when every array output among `arrays` (absent ones skipped) passes
    // qk8ArrayReplyPlaced, else the refusal of the reply (kQk8ReplyTooLarge).
    int checkArrayReplies(const char* method, std::span<const _AK8_DATA_BUF_T> arrays);
    // The same over the records of entries (an array a caller keeps whatever the outcome).
    int checkArrayReplies(const char* method, std::span<const Qk8Entry> arrays);

 protected:
    ArkLIBFacade() = default;

    // One DCMD: frame in buffer 0, empty write buffer 1, then `records` (address,
    // length, direction triples); a mailbox-only request passes none.
    int sendDcmd(const char* method, U32 ctrlId, U32 opcode, const DCMD_MBOX& mbox, const _AK8_DATA_BUF_T* records,
                 U32 count);
    // A DCMD that changes controller-wide state: reads the reference afresh and sends
    // it in mailbox w[0]; a failed read stops it before anything is sent.
    int sendRefDcmd(const char* method, U32 ctrlId, U32 opcode, DCMD_MBOX mbox, const _AK8_DATA_BUF_T* records,
                    U32 count);
    // A read whose outputs are counted arrays or bit sets of unknown size: the first pass
    // reads them into buffers of their first-pass length; when one outgrows the first-pass
    // test, a second pass reads each at the size its header reports (a header that claims
    // more than its record can hold is refused). An array reaches its slot only when it
    // passes the array check; a bit set never claims more bits than it was sized for.
    int sendArrayReads(const char* method, U32 ctrlId, U32 opcode, const DCMD_MBOX& mbox,
                       std::span<const Qk8Entry> entries, std::span<const Qk8Out> outs, const Qk8ArrayRules& rules);
    int sendArrayReads(const char* method, U32 ctrlId, U32 opcode, const DCMD_MBOX& mbox,
                       std::span<const Qk8Entry> entries, std::span<const Qk8Out> outs, Qk8OnFailure onFailure,
                       bool zeroFixed = false, int firstStandsWhenEmpty = -1);
    // The same over a library, controller or event command (buffers from 0).
    int sendArrayReads(const char* method, U32 ctrlId, U8 cmdType, U16 cmd, const CMD_PARAM_0& param,
                       std::span<const Qk8Entry> entries, std::span<const Qk8Out> outs, Qk8ArrayRules rules);
    // The first-pass test over the read records after buffer 1 (buffers 0 and 1 are
    // the frame and the empty write buffer).
    bool recordsFit(std::span<const _AK8_DATA_BUF_T> records);
    // The same DCMD as a list of entries (no variable outputs).
    int sendEntries(const char* method, U32 ctrlId, U32 opcode, const DCMD_MBOX& mbox,
                    std::span<const Qk8Entry> entries);

    // As sendDcmd, handing back the response status of the send.
    int sendDcmd(const char* method, U32 ctrlId, U32 opcode, const DCMD_MBOX& mbox, const _AK8_DATA_BUF_T* records,
                 U32 count, _AK8_RSP_STATUS_T& response);
    // The drive-information send with its bounded re-sends at once while the firmware
    // asks for them (extended status 0x35, reason 8).
    int sendDriveInfoDcmd(const char* method, U32 ctrlId, U32 opcode, const DCMD_MBOX& mbox,
                          const _AK8_DATA_BUF_T* records, U32 count, bool clearReasonText);

 private:
    // The two passes over `send`, which carries the request the buffers belong to.
    int arrayReads(const char* method, const std::function<int(const _AK8_DATA_BUF_T*, U32)>& send,
                   std::span<const Qk8Entry> entries, std::span<const Qk8Out> outs, const Qk8ArrayRules& rules);

    // Sends a block whose buffers are in place (`asked` descriptors were asked for,
    // `count` are there) and evaluates the response.
    int issueBlock(_AK8_LIB_CMD_PARAM_T& block, U32 ctrlId, U32 asked, U32 count, U64 cmdType, U64 cmd,
                   _AK8_RSP_STATUS_T& akResponse, CMD_PARAM_0 cmdParam0);

    ArkLIBFacade(const ArkLIBFacade&) = delete;
    ArkLIBFacade& operator=(const ArkLIBFacade&) = delete;
};
