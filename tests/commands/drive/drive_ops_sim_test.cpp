// The drive operation commands in process over the simulated default site and the
// recovery host: what the firmware receives (erase requests, spare records and their
// array maps, the reconfiguration array, suspend and resume selectors, the inserted
// row), the refusals that end a command before any drive is touched, and the plain
// decoding the commands rely on (erase options against capability lists, the unusable
// bitmap walk, the self-test times of a drive's pages); the codes that start and stop
// each interface's self-test.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "commands/ProcessorRun.h"
#include "commands/drive/AddHSPCp.h"
#include "commands/drive/DrvReconfigCp.h"
#include "commands/drive/DrvRecoveryCp.h"
#include "commands/drive/DrvSelfTest.h"
#include "commands/drive/PauseDrvOps.h"
#include "commands/drive/ResumeDrvOps.h"
#include "commands/drive/StartDrvOps.h"
#include "commands/drive/StopDrvOps.h"
#include "data/CtrlSimSupport.h"
#include "data/config/ConfigDataManager.h"
#include "data/drive/DriveDataManager.h"
#include "platform/sim/SimHost.h"
#include "wire/MpiDevice.h"
#include "wire/qk8/Config.h"
#include "wire/qk8/DriveOps.h"
#include "wire/qk8/SecureErase.h"

namespace {

// Opcodes of the firmware commands. The tests hand them to dcmds for a count, to sent for the
// records and to mailboxes for the mailbox bytes.
constexpr U32 kEraseInfo = 0x020E0100, kEraseStart = 0x020E0200, kSpareCreate = 0x04040000, kReconfigure = 0x02120200,
              kSuspend = 0x020C0100, kResume = 0x020C0200, kReprovision = 0x020D0300;

using Options = std::vector<std::pair<int, std::string>>;

// Returns the host's text unparsed, because run takes text and the capability edits below work on
// text. An empty string would make run start the default site.
std::string readHost(const std::string& name)
{
    std::ifstream in(std::string(ZYL_SOURCE_DIR) + "/platform/hosts/" + name + ".json");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Each run drops the cached data and starts the simulator afresh, so whatever dcmds, sent and
// mailboxes report afterwards belongs to the latest run alone. The simulator stays up after run
// returns, which lets a test read it until the next run or the teardown.
class DriveOpsSimTest : public ctrltest::CtrlSimTest {
 protected:
    void TearDown() override
    {
        endRun();
        CtrlSimTest::TearDown();
    }
    // One run of processor T on controller 0 over drives `slots` of `enclosure`, from a
    // state no earlier run wrote; the firmware keeps the records of `kept`.
    template <class T>
    int run(const Options& options, std::vector<int> slots, U16 verb = TOKEN_START, const std::string& host = "",
            std::vector<U32> kept = {}, int enclosure = 252)
    {
        // The configuration, drive and CLI state is held outside the fixture and would otherwise
        // carry over from the run before, so it goes before the new host starts.
        endRun();
        startClean(host.empty() ? simDefaultHostText() : host);
        {
            // The opcodes are registered after the start, on the instance that will serve this
            // run, and before the command is sent. The block ends the lock before the processor
            // runs.
            std::lock_guard<std::recursive_mutex> g(SimHost::instance().lock());
            for (U32 op : kept)
                SimHost::instance().find(0)->keepSentRecordsOf.insert(op);
        }
        // The enclosure comes first, then the slots, then the case's own options, whatever the
        // processor.
        cptest::Command command{verb, {{TOKEN_OBJ_ENCLOSURE, std::to_string(enclosure)}}};
        for (int s : slots)
            command.options.emplace_back(TOKEN_OBJ_SLOT, std::to_string(s));
        command.options.insert(command.options.end(), options.begin(), options.end());
        // The processor lives only for this call. What a test can check afterwards is the returned
        // status and what the simulator recorded.
        std::unique_ptr<T> processor(T::create(17));
        return cptest::runProcessor(*processor, command);
    }
    void endRun()
    {
        ConfigDataManager::freeList();
        DriveDataManager::resetForTest();
        CLIHelper::resetForTest();
    }
    // One entry per command received, each holding the byte buffers sent with it in their order.
    // Only opcodes passed to run as `kept` are registered for this, so a test that reads records
    // must name them there. The copy is made under the lock and can be read without it.
    std::vector<std::vector<SimBytes>> sent(U32 opcode)
    {
        std::lock_guard<std::recursive_mutex> g(SimHost::instance().lock());
        return SimHost::instance().find(0)->dcmdSentRecords[opcode];
    }
    // One 32-byte mailbox per command received. Unlike the records, these need no entry in `kept`:
    // the suspend and resume test reads them without one.
    std::vector<std::array<U8, 32>> mailboxes(U32 opcode)
    {
        std::lock_guard<std::recursive_mutex> g(SimHost::instance().lock());
        return SimHost::instance().find(0)->dcmdMailboxes[opcode];
    }
};

// Copies the bytes into a typed record, which avoids reading through a pointer that may not be
// aligned. A buffer shorter than R leaves the remaining fields 0 and a longer one is cut, so a
// test that cares about the length has to check it separately.
template <class R>
R recordOf(const SimBytes& b)
{
    R r{};
    memcpy(&r, b.data(), std::min(sizeof r, b.size()));
    return r;
}

// ---- Erase --------------------------------------------------------------------------

struct EraseSent {
    const char* name;
    Options options;
    // Also the persistent id expected in the request, which holds for the slots 6 and 8 used here.
    int slot;
    int status;
    // The expected bytes of the request, not the user's input: a pattern that was not given shows
    // here as its default.
    U8 type, patternA, patternB, uninterrupted;
    U16 sanitize;  // overwrite count in bits 0-4, invert in bit 5
};

TEST_F(DriveOpsSimTest, EraseRequestsCarryWhatTheOptionsAndTheDriveAllow)
{
    const int T = TOKEN_CLI_TYPE, F = TOKEN_FORCE, E = TOKEN_ERASE;
    // Patterns are given as binary digits and sent as a byte: "01001101" is 64 + 8 + 4 + 1 = 0x4D,
    // and "1" is 0x01. The type name is accepted in capitals too.
    const std::vector<EraseSent> cases = {
        // A disk takes pattern A for a normal erase: 0xAA stands for none and for 0.
        {"NormalDefaultPattern", {{E, ""}, {T, "normal"}, {F, ""}}, 6, 0, QK8_ERASE_NORMAL, 0xAA, 0, 0, 0},
        {"NormalZeroPattern",
         {{E, ""}, {T, "normal"}, {TOKEN_ERASEPATTERN_A, "00000000"}, {F, ""}},
         6,
         0,
         QK8_ERASE_NORMAL,
         0xAA,
         0,
         0,
         0},
        {"ThoroughBothPatterns",
         {{E, ""}, {T, "THOROUGH"}, {TOKEN_ERASEPATTERN_A, "01001101"}, {TOKEN_ERASEPATTERN_B, "1"}, {F, ""}},
         6,
         0,
         QK8_ERASE_THOROUGH,
         0x4D,
         0x01,
         0,
         0},
        {"SimpleTakesNoPattern", {{E, ""}, {T, "simple"}, {F, ""}}, 6, 0, QK8_ERASE_SIMPLE, 0, 0, 0, 0},
        // Sanitize overwrite without count and invert: one pass, not inverted.
        {"SanitizeOverwriteDefaults",
         {{E, ""}, {T, "sanitize"}, {TOKEN_MODE, "1"}, {F, ""}},
         8,
         0,
         QK8_ERASE_SANITIZE_OVERWRITE,
         0xAA,
         0,
         0,
         1},
        {"SanitizeOverwriteCountInvertAue",
         {{E, ""},
          {T, "sanitize"},
          {TOKEN_MODE, "1"},
          {TOKEN_AUE, "1"},
          {TOKEN_OVERWRITE_COUNT, "31"},
          {TOKEN_INVERT, "1"},
          {F, ""}},
         8,
         0,
         QK8_ERASE_SANITIZE_OVERWRITE,
         0xAA,
         0,
         1,
         31 | 0x20},
        {"SanitizeBlockErase",
         {{E, ""}, {T, "sanitize"}, {TOKEN_MODE, "2"}, {F, ""}},
         8,
         0,
         QK8_ERASE_SANITIZE_BLOCK_ERASE,
         0,
         0,
         0,
         0},
        {"CryptoOnASelfEncryptingDrive",
         {{E, ""}, {T, "crypto"}, {F, ""}},
         8,
         0,
         QK8_ERASE_CRYPTOGRAPHIC_ERASE,
         0,
         0,
         0,
         0},
    };
    for (const EraseSent& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(run<StartDrvOps>(c.options, {c.slot}, TOKEN_START, "", {kEraseStart}), c.status);
        const auto requests = sent(kEraseStart);
        // Stops this test when the number differs, since the lines below index the first request
        // and its first record.
        ASSERT_EQ(requests.size(), 1u);
        ASSERT_EQ(requests[0].size(), 1u);
        const auto r = recordOf<QK8_SECURE_ERASE_INFO>(requests[0][0]);
        EXPECT_EQ(r.ref.qkDevRef.persistentId, c.slot);
        EXPECT_EQ(r.eraseType, c.type);
        EXPECT_EQ(r.first, c.patternA);
        EXPECT_EQ(r.second, c.patternB);
        EXPECT_EQ(r.uninterruptedErase, c.uninterrupted);
        // The count and the invert flag share this field: a count of 31 with invert gives 31 |
        // 0x20 = 0x3F, and neither option gives a count of 1. The other erase types expect 0.
        EXPECT_EQ(r.sanitizeErase, c.sanitize);
    }
}

// Refusals of the whole command come in their order, and those before the capability
// list leave the drives untouched.
TEST_F(DriveOpsSimTest, EraseRefusalsEndTheCommandBeforeAnyDriveIsTouched)
{
    const int T = TOKEN_CLI_TYPE, F = TOKEN_FORCE, E = TOKEN_ERASE;
    struct Refusal {
        const char* name;
        Options options;
        // The command runs over two drives, so a 1 also shows that the refusal at the first
        // drive's list ends the command before the second drive's list is read.
        unsigned infoReads;  // capability lists read before the end
    };
    // The first pattern has nine digits where a byte holds eight, and the second contains a 2.
    const std::vector<Refusal> cases = {
        {"PatternTooLong", {{E, ""}, {T, "normal"}, {TOKEN_ERASEPATTERN_A, "010011010"}, {F, ""}}, 0},
        {"PatternNotBinary", {{E, ""}, {T, "normal"}, {TOKEN_ERASEPATTERN_B, "0102"}, {F, ""}}, 0},
        {"NoForce", {{E, ""}, {T, "simple"}}, 0},
        {"AueTwo", {{E, ""}, {T, "simple"}, {TOKEN_AUE, "2"}, {F, ""}}, 0},
        // Overwrite count with another type than sanitize overwrite: before the list.
        {"CountWithBlockErase",
         {{E, ""}, {T, "sanitize"}, {TOKEN_MODE, "2"}, {TOKEN_OVERWRITE_COUNT, "3"}, {F, ""}},
         0},
        // A count or invert value out of range: after the list.
        {"CountTooLarge", {{E, ""}, {T, "sanitize"}, {TOKEN_MODE, "1"}, {TOKEN_OVERWRITE_COUNT, "32"}, {F, ""}}, 1},
        {"InvertTwo", {{E, ""}, {T, "sanitize"}, {TOKEN_MODE, "1"}, {TOKEN_INVERT, "2"}, {F, ""}}, 1},
        {"ReprovisionWithoutSecurity", {{E, ""}, {T, "reprovision"}, {F, ""}}, 0},
        {"PsidWithoutForce", {{E, ""}, {T, "reprovision"}, {TOKEN_PSID, "AB12cd"}}, 0},
    };
    std::string noSecurity = simDefaultHostText();
    const std::string vaultin = "\"adapterOperations.supportVaultin\": 1";
    // Switches one capability off in the host's text. If the text no longer held this exact
    // string, find would return npos and replace would throw, so the test cannot go on with the
    // capability still on.
    noSecurity.replace(noSecurity.find(vaultin), vaultin.size(), "\"adapterOperations.supportVaultin\": 0");
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(run<StartDrvOps>(c.options, {8, 9}, TOKEN_START, noSecurity), -1);
        EXPECT_EQ(dcmds(0, kEraseInfo), c.infoReads);
        // Counted for every row, so a row that reads a list must still start no erase on either
        // drive.
        EXPECT_EQ(dcmds(0, kEraseStart), 0u);
        EXPECT_EQ(dcmds(0, kReprovision), 0u);
    }
}

// ---- validateUserOptions against capability lists ------------------------------------

struct CapabilityList {
    // An 8-byte array header followed by elements of `stride` bytes, laid out as the firmware's
    // answer. It stays empty until the first method call.
    std::vector<U8> bytes;
    // One method: type, the pattern bytes it takes, its overwrite-count and invert flags.
    CapabilityList& method(U8 type, U8 a, U8 b, bool count, bool invert, U16 stride = 24)
    {
        // The first method makes room for a zeroed header, so the count starts from 0.
        if (bytes.empty()) {
            bytes.resize(8);
        }
        // The element takes the full stride and is zero past the record. With a stride below the
        // record's size only the part that fits is copied.
        std::vector<U8> e(stride, 0);
        QK8_SECURE_ERASE_INFO m{};
        m.eraseType = type;
        m.first = a;
        m.second = b;
        // Here bits 0 and 5 say whether a count and an invert flag are accepted: 0x21 for both,
        // 0x01 for a count alone. In a request the same field carries the values themselves.
        m.sanitizeErase = static_cast<U16>((count ? 1 : 0) | (invert ? 0x20 : 0));
        memcpy(e.data(), &m, std::min<size_t>(sizeof m, stride));
        bytes.insert(bytes.end(), e.begin(), e.end());
        // Taken after the insert, which may move the bytes and would leave an earlier pointer
        // dangling.
        auto* h = reinterpret_cast<QK8_ARRAY_HEADER*>(bytes.data());
        h->availableNumberOfElements = static_cast<U16>(h->availableNumberOfElements + 1);
        // The header has one stride for the whole list and the last call sets it, so all methods
        // of one list must use the same stride.
        h->sizeOfEachElementInBytes = stride;
        return *this;
    }
    // Points into `bytes`: it is valid until the next method call or the end of the list.
    const QK8_SECURE_ERASE_INFO_ARRAY* array() const
    {
        return reinterpret_cast<const QK8_SECURE_ERASE_INFO_ARRAY*>(bytes.data());
    }
};

struct OptionCase {
    const char* name;
    CapabilityList list;
    U8 type;
    // Tells a pattern the user gave from a missing one, which the pattern byte alone cannot do
    // because 0 is a possible value.
    bool aGiven;
    U8 a;
    bool bGiven;
    U8 b;
    // Count and invert take kNotGiven when the option is absent; aue has no such value in the
    // table and is 0 or 1.
    U8 aue, count, invert;
    // 1 for a request that was filled, 0 when the list offers no such type or cannot be used, -1
    // for an option the drive does not take.
    int result;
    const char* refusal;  // opStat after -1
    // Compared only in rows with result 1; the loop leaves the other rows before it reaches these
    // fields.
    U8 sentA, sentB;
    U16 sentSanitize;
};

TEST(ValidateUserOptionsTest, TheRequestFollowsTheDrivesCapabilityForTheType)
{
    const U8 N = StartDrvOps::kNotGiven;
    const U8 overwrite = QK8_ERASE_SANITIZE_OVERWRITE;
    CapabilityList disk;
    // One type for each way of taking patterns: simple takes none, normal takes A, thorough takes
    // A and B.
    disk.method(QK8_ERASE_SIMPLE, 0, 0, false, false)
        .method(QK8_ERASE_NORMAL, 1, 0, false, false)
        .method(QK8_ERASE_THOROUGH, 1, 1, false, false);
    CapabilityList sanitize;
    sanitize.method(overwrite, 1, 0, true, true);
    CapabilityList noInvert;
    noInvert.method(overwrite, 1, 0, true, false);
    CapabilityList wide;  // elements longer than a record, each found at its stride
    // The second element starts at byte 8 + 40 = 48. A walk in fixed steps of 24 would look at
    // byte 32, inside the first element's zero padding, and miss it.
    wide.method(QK8_ERASE_SIMPLE, 0, 0, false, false, 40).method(QK8_ERASE_NORMAL, 2, 0, false, false, 40);
    CapabilityList narrow;  // a stride shorter than a record is no list
    narrow.method(QK8_ERASE_SIMPLE, 0, 0, false, false, 16);
    // DefaultsForBoth gives pattern B as 0 and still expects 0x55, so a given 0 reads like no
    // pattern. A count of 7 with invert is sent as 7 | 0x20 = 0x27.
    const std::vector<OptionCase> cases = {
        {"TypeListed", disk, QK8_ERASE_NORMAL, true, 0x4D, false, 0, 0, N, N, 1, "", 0x4D, 0, 0},
        {"TypeNotListed", disk, QK8_ERASE_CRYPTOGRAPHIC_ERASE, false, 0, false, 0, 0, N, N, 0, "", 0, 0, 0},
        {"PatternANotTaken", disk, QK8_ERASE_SIMPLE, true, 1, false, 0, 0, N, N, -1,
         "Pattern A is not supported for the requested erase type", 0, 0, 0},
        {"PatternBNotTaken", disk, QK8_ERASE_NORMAL, false, 0, true, 1, 0, N, N, -1,
         "Pattern B is not supported for the requested erase type", 0, 0, 0},
        {"DefaultsForBoth", disk, QK8_ERASE_THOROUGH, false, 0, true, 0, 0, N, N, 1, "", 0xAA, 0x55, 0},
        {"OverwriteDefaultCount", sanitize, overwrite, false, 0, false, 0, 1, N, N, 1, "", 0xAA, 0, 1},
        {"OverwriteCountAndInvert", sanitize, overwrite, false, 0, false, 0, 0, 7, 1, 1, "", 0xAA, 0, 7 | 0x20},
        {"CountNotTaken", disk, QK8_ERASE_NORMAL, false, 0, false, 0, 0, 3, N, -1,
         "OverwriteCount option is not supported for this erase type.", 0xAA, 0, 0},
        {"InvertNotTaken", noInvert, overwrite, false, 0, false, 0, 0, N, 1, -1,
         "Invert option is not supported for this erase type.", 0xAA, 0, 1},
        // A capability byte other than 0 and 1 neither refuses nor fills the pattern.
        {"OtherCapabilityValue", wide, QK8_ERASE_NORMAL, true, 5, false, 0, 0, N, N, 1, "", 0, 0, 0},
        {"StrideBelowARecord", narrow, QK8_ERASE_SIMPLE, false, 0, false, 0, 0, N, N, 0, "", 0, 0, 0},
    };
    for (const OptionCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The text starts out filled, so the comparison below also shows that a refusal replaces
        // it and does not append to it.
        char opStat[512] = "tmp";
        QK8_SECURE_ERASE_INFO request{};
        U8 a = c.a, b = c.b, aue = c.aue;
        EXPECT_EQ(StartDrvOps::validateUserOptions(c.list.array(), c.type, c.aGiven, a, c.bGiven, b, aue, c.count,
                                                   c.invert, opStat, &request),
                  c.result);
        // A refused request is not sent, so only the message counts and the request's contents are
        // left unchecked.
        if (c.result < 0) {
            EXPECT_STREQ(opStat, c.refusal);
            continue;
        }
        if (c.result == 0) {
            // The request was zeroed above, so a type that is not listed must leave its erase type
            // as it was.
            EXPECT_EQ(request.eraseType, 0);
            continue;
        }
        EXPECT_EQ(request.eraseType, c.type);
        EXPECT_EQ(request.first, c.sentA);
        EXPECT_EQ(request.second, c.sentB);
        EXPECT_EQ(request.uninterruptedErase, c.aue);
        EXPECT_EQ(request.sanitizeErase, c.sentSanitize);
    }
    U8 a = 0, b = 0, aue = 0;
    char opStat[512] = "tmp";
    QK8_SECURE_ERASE_INFO request{};
    // A missing list reads like one without the type: the result is 0 and not a refusal.
    EXPECT_EQ(StartDrvOps::validateUserOptions(nullptr, 0, false, a, false, b, aue, N, N, opStat, &request), 0);
}

// At most 255 elements are looked at, whatever the count claims.
TEST(ValidateUserOptionsTest, AtMostTheLow8BitsOfTheCountAreWalked)
{
    // The count ends at 257, which is 0x101 with a low byte of 1. A walk over the low byte stops
    // after the first simple erase, so the normal erase at index 256 is not found and the result
    // is 0, as for a type not listed.
    CapabilityList list;
    for (int i = 0; i < 256; ++i)
        list.method(QK8_ERASE_SIMPLE, 0, 0, false, false);
    // Element 256 (index 256, past the low 8 bits of 257) would be the listed type.
    list.method(QK8_ERASE_NORMAL, 0, 0, false, false);
    U8 a = 0, b = 0, aue = 0;
    char opStat[512] = "tmp";
    QK8_SECURE_ERASE_INFO request{};
    EXPECT_EQ(StartDrvOps::validateUserOptions(list.array(), QK8_ERASE_NORMAL, false, a, false, b, aue,
                                               StartDrvOps::kNotGiven, StartDrvOps::kNotGiven, opStat, &request),
              0);
}

// ---- Hot spares, insertion, suspend and resume, reconfiguration ------------------------

TEST_F(DriveOpsSimTest, SpareRecordsNameTheArraysOfTheGroupsGiven)
{
    struct SpareCase {
        const char* name;
        Options options;
        // Dedicated is 1 and enclosure affinity is 2, and they add up: a dedicated spare with
        // affinity expects 3, a global one without it 0.
        U16 spareType;
        // Entries expected in the array map; with 0 the request must carry the spare record alone.
        size_t arrays;
    };
    const std::vector<SpareCase> cases = {
        {"Global", {}, 0, 0},
        {"GlobalWithAffinity", {{TOKEN_ENCL_AFFINITY, ""}}, 2, 0},
        {"DedicatedToGroupOne", {{TOKEN_ARRAYS, "1"}, {TOKEN_DG, ""}}, 1, 1},
        // A group given twice adds its arrays twice.
        {"GroupGivenTwice",
         {{TOKEN_ARRAYS, "1"}, {TOKEN_ARRAYS, "1"}, {TOKEN_DG, ""}, {TOKEN_ENCL_AFFINITY, ""}},
         3,
         2},
    };
    for (const SpareCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The status is not looked at here; the row is judged by the records the firmware
        // received.
        run<AddHSPCp>(c.options, {6}, TOKEN_ADD, "", {kSpareCreate});
        const auto requests = sent(kSpareCreate);
        ASSERT_EQ(requests.size(), 1u);
        // A global spare goes without a map.
        ASSERT_EQ(requests[0].size(), c.arrays ? 2u : 1u);
        const auto spare = recordOf<QK8_SPARE>(requests[0][0]);
        EXPECT_EQ(spare.pdRef.qkDevRef.persistentId, 6);
        EXPECT_EQ(spare.spareType, c.spareType);
        if (c.arrays == 0)
            continue;
        // The second record is the map: an 8-byte header, then one 8-byte entry per array.
        const auto header = recordOf<QK8_ARRAY_HEADER>(requests[0][1]);
        EXPECT_EQ(header.availableNumberOfElements, c.arrays);
        EXPECT_EQ(header.sizeOfEachElementInBytes, 8);
        for (size_t i = 0; i < c.arrays; ++i) {
            QK8_SPARE_QKARRAY_MAP m;
            // Entry i starts at 8 + 8 * i, so the two entries of the group given twice lie at
            // bytes 8 and 16.
            memcpy(&m, requests[0][1].data() + 8 + 8 * i, sizeof m);
            EXPECT_EQ(m.pdRef.qkDevRef.persistentId, 6);
            // Every row with a map names group 1 and expects array index 1, in both entries when
            // the group is given twice.
            EXPECT_EQ(m.associatedArrayRef.qkArrRef.index, 1);
        }
    }
    // A group number past the last, or one more group than a limited controller takes:
    // no spare request.
    EXPECT_EQ(run<AddHSPCp>({{TOKEN_ARRAYS, "5"}, {TOKEN_DG, ""}}, {6}, TOKEN_ADD), -1);
    EXPECT_EQ(dcmds(0, kSpareCreate), 0u);
    std::string limited = simDefaultHostText();
    // The nine characters replaced are the found text itself, which is written back with the
    // capability behind it. If the text were missing, replace would throw.
    limited.replace(limited.find("\"oem\": 1,"), 9, "\"oem\": 1, \"adapterOperations.supportLimitedDedHSP\": 1,");
    EXPECT_EQ(run<AddHSPCp>({{TOKEN_ARRAYS, "0"}, {TOKEN_ARRAYS, "1"}, {TOKEN_DG, ""}}, {6}, TOKEN_ADD, limited), -1);
    EXPECT_EQ(dcmds(0, kSpareCreate), 0u);
}

TEST_F(DriveOpsSimTest, SuspendAndResumeNameTheOperationBySelector)
{
    struct SelectorCase {
        const char* name;
        int token;
        // Chooses the processor and verb as well as the opcode whose mailbox is read.
        bool resume;
        U8 selector;
    };
    const std::vector<SelectorCase> cases = {
        {"SuspendRebuild", TOKEN_REBUILD, false, 1},        {"SuspendCurrent", TOKEN_CURRENT, false, 0},
        {"SuspendCopyback", TOKEN_REPLACE_DRIVE, false, 2}, {"ResumeRebuild", TOKEN_REBUILD, true, 1},
        {"ResumeCurrent", TOKEN_CURRENT, true, 0},          {"ResumeCopyback", TOKEN_REPLACE_DRIVE, true, 2},
    };
    for (const SelectorCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.resume) {
            run<ResumeDrvOps>({{c.token, ""}}, {3}, TOKEN_RESUME);
        } else {
            run<PauseDrvOps>({{c.token, ""}}, {3}, TOKEN_SUSPEND);
        }
        const auto sentBoxes = mailboxes(c.resume ? kResume : kSuspend);
        ASSERT_EQ(sentBoxes.size(), 1u);
        // The id lies in the first two mailbox bytes, low byte first: 19 arrives as 0x13, 0x00. It
        // differs from the slot number here, unlike for slots 6 and 8.
        EXPECT_EQ(sentBoxes[0][0] | sentBoxes[0][1] << 8, 19);  // the persistent id of the drive in slot 3
        // Byte 4 tells the operations apart, with the same value for suspend and resume: 0
        // current, 1 rebuild, 2 copyback.
        EXPECT_EQ(sentBoxes[0][4], c.selector);
    }
    // Without the capability nothing is sent.
    std::string off = simDefaultHostText();
    const std::string bit = "\"adapterOperations.supportSuspendResumeBGops\": 1";
    off.replace(off.find(bit), bit.size(), "\"adapterOperations.supportSuspendResumeBGops\": 0");
    // Refused with -1, so the drive never sees a suspend that the controller does not offer.
    EXPECT_EQ(run<PauseDrvOps>({{TOKEN_REBUILD, ""}}, {3}, TOKEN_SUSPEND, off), -1);
    EXPECT_EQ(dcmds(0, kSuspend), 0u);
}

TEST_F(DriveOpsSimTest, ReconfigurationSendsOneFormatElement)
{
    // The drive to be reformatted is in enclosure 250 of this host, which is why the runs below do
    // not use the default enclosure.
    const std::string host = readHost("drive-recovery");
    struct ReconfigCase {
        const char* name;
        Options options;
        U32 ns;
        // The values expected in the element, not the option as typed: option 1 becomes
        // configuration 4, option 0 becomes 1, and no option becomes 0. An absent option therefore
        // differs from option 0. The metadata type is 1 unless given.
        U8 configuration, metadata;
    };
    const std::vector<ReconfigCase> cases = {
        {"FourKiB", {{TOKEN_RECONFIG, ""}, {TOKEN_NS, "1"}, {TOKEN_OPTION, "1"}}, 1, 4, 1},
        {"Bytes512", {{TOKEN_RECONFIG, ""}, {TOKEN_NS, "2"}, {TOKEN_OPTION, "0"}}, 2, 1, 1},
        {"NoOption", {{TOKEN_RECONFIG, ""}, {TOKEN_NS, "1"}}, 1, 0, 1},
        {"MetadataPiType3",
         {{TOKEN_RECONFIG, ""}, {TOKEN_NS, "1"}, {TOKEN_OPTION, "1"}, {TOKEN_METADATATYPE, "4"}},
         1,
         4,
         4},
    };
    for (const ReconfigCase& c : cases) {
        SCOPED_TRACE(c.name);
        run<DrvReconfigCp>(c.options, {6}, TOKEN_START, host, {kReconfigure}, 250);
        const auto requests = sent(kReconfigure);
        ASSERT_EQ(requests.size(), 1u);
        ASSERT_EQ(requests[0].size(), 1u);
        // Checked before recordOf, which would fill a shorter record with zeros and hide the
        // missing bytes.
        ASSERT_EQ(requests[0][0].size(), sizeof(QK8_PD_NVME_FORMAT_INFO_ARRAY));
        const auto a = recordOf<QK8_PD_NVME_FORMAT_INFO_ARRAY>(requests[0][0]);
        // Only the low three bits of the field are compared.
        EXPECT_EQ(a.arrayHeader.info & 7, 2);
        EXPECT_EQ(a.arrayHeader.availableNumberOfElements, 1);
        // Both counts in the header must say 1, since the command formats one namespace at a time.
        EXPECT_EQ(a.arrayHeader.numberOfArrayElements, 1);
        EXPECT_EQ(a.arrayHeader.sizeOfEachElementInBytes, 24);
        EXPECT_EQ(a._formatInfoArray[0].ns, c.ns);
        EXPECT_EQ(a._formatInfoArray[0].configuration, c.configuration);
        EXPECT_EQ(a._formatInfoArray[0].metadataType, c.metadata);
        EXPECT_EQ(a._formatInfoArray[0].sizeIn512Blocks, 0u);
        const auto boxes = mailboxes(kReconfigure);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0][0] | boxes[0][1] << 8, 6);
        // The same in every row, also where the namespace is 2, so this byte does not carry the
        // namespace.
        EXPECT_EQ(boxes[0][4], 1);
    }
    // An option other than 0 and 1, or a metadata type outside 1 to 4 (300 would go as
    // its low byte 44, 257 as 1), ends the command after the selection, before any request.
    const Options refused[] = {
        {{TOKEN_RECONFIG, ""}, {TOKEN_OPTION, "2"}},
        {{TOKEN_RECONFIG, ""}, {TOKEN_METADATATYPE, "300"}},
        {{TOKEN_RECONFIG, ""}, {TOKEN_METADATATYPE, "257"}},
        {{TOKEN_RECONFIG, ""}, {TOKEN_METADATATYPE, "0"}},
    };
    for (const Options& options : refused) {
        // No opcode is kept because the count of commands is enough: nothing may have been sent.
        EXPECT_EQ(run<DrvReconfigCp>(options, {6}, TOKEN_START, host, {}, 250), -1);
        EXPECT_EQ(dcmds(0, kReconfigure), 0u);
    }
}

// ---- Plain decoding ------------------------------------------------------------------

TEST(UnusableDriveIdsTest, SetBitsAreIdsInAscendingOrderInsideTheRecord)
{
    struct BitmapCase {
        const char* name;
        // The count the record claims, which the size below may contradict.
        U16 validBits;
        std::vector<U32> words;
        // Includes the 4-byte header: 8 for one word of bits, 12 for two.
        U32 bytes;  // the record's size
        // An id is 32 times the word's index plus the bit's number: bit 4 of the second word is 32
        // + 4 = 36.
        std::vector<int> ids;
    };
    // In AtMostValidBitsIds three bits are set and two ids are allowed, so bit 2 is dropped. In
    // ClaimBeyondTheRecord 4096 bits would need 128 words, but 12 bytes hold two, giving 1 and 32
    // + 2 = 34.
    const std::vector<BitmapCase> cases = {
        {"BitsThreeAndSeventeen", 32, {(1u << 3) | (1u << 17)}, 8, {3, 17}},
        {"SecondWord", 64, {0, 1u << 4}, 12, {36}},
        // Bits past the valid ones in the last word still count, up to as many ids.
        {"AtMostValidBitsIds", 2, {0x7}, 8, {0, 1}},
        {"NoBitSet", 32, {0}, 8, {}},
        // A count beyond the record: the walk stops at its end.
        {"ClaimBeyondTheRecord", 4096, {1u << 1, 1u << 2}, 12, {1, 34}},
        {"ShorterThanAHeader", 32, {}, 2, {}},
    };
    for (const BitmapCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The buffer is 8 zero bytes longer than header and words, so the limit under test is the
        // size passed to the call and not the end of the allocation.
        std::vector<U8> record(4 + 4 * c.words.size() + 8, 0);
        memcpy(record.data(), &c.validBits, 2);
        if (!c.words.empty())
            memcpy(record.data() + 4, c.words.data(), 4 * c.words.size());
        EXPECT_EQ(unusableDriveIds(reinterpret_cast<const QK8_BITMAP*>(record.data()), c.bytes), c.ids);
    }
    // A missing record gives no ids, even with a size that claims some bytes.
    EXPECT_TRUE(unusableDriveIds(nullptr, 64).empty());
}

TEST(DrvSelfTestTest, PagesTellSmartStateAndTestTimes)
{
    U8 page[512] = {};
    EXPECT_FALSE(sasSmartDisabled(page));
    // Bit 3 of byte 14 alone decides; the all-zero page before it reads as not disabled.
    page[14] = 0x08;
    EXPECT_TRUE(sasSmartDisabled(page));
    U8 control[512] = {};
    control[13] = 9;  // too short for the completion time
    // The time is in seconds, high byte first: 0x2EE0 is 12000. It is already in place while the
    // length in byte 13 is still 9, so the 0 below comes from the length and not from a missing
    // time.
    control[22] = 0x2E;
    control[23] = 0xE0;
    EXPECT_EQ(sasExtendedSelfTestMinutes(control), 0u);
    control[13] = 10;
    EXPECT_EQ(sasExtendedSelfTestMinutes(control), 200u);  // 12000 s
    U8 smart[512] = {};
    // Byte 372 holds the minutes of the short test and byte 373 those of the extended one; the
    // second argument picks the short test.
    smart[372] = 2;
    smart[373] = 90;
    EXPECT_EQ(sataSelfTestPollMinutes(smart, true), 2u);
    EXPECT_EQ(sataSelfTestPollMinutes(smart, false), 90u);
    // 0xFF in byte 373 sends the reader to the 16-bit time in bytes 375 and 376, low byte first:
    // 0x01BC is 444 minutes.
    smart[373] = 0xFF;
    smart[375] = 0xBC;
    smart[376] = 0x01;
    EXPECT_EQ(sataSelfTestPollMinutes(smart, false), 444u);
    // Neither value of the word counts as a time, so the result falls back to the 0xFF of byte
    // 373.
    for (U16 word : {0, 0xFFFF}) {
        smart[375] = static_cast<U8>(word);
        smart[376] = static_cast<U8>(word >> 8);
        EXPECT_EQ(sataSelfTestPollMinutes(smart, false), 0xFFu);
    }
}

// ---- Self-tests ---------------------------------------------------------------------

struct SelfTestSent {
    const char* name;
    U16 verb;
    bool shortTest;
    int slot;  // the drive's persistent id too
    bool ata;  // SMART EXECUTE OFF-LINE IMMEDIATE, else SEND DIAGNOSTIC
    U8 code;   // the subcommand, or CDB byte 1
};

// What each interface's drive receives to start and to stop its self-test.
TEST_F(DriveOpsSimTest, SelfTestsAreStartedAndStoppedWithTheirInterfacesCodes)
{
    // In SEND DIAGNOSTIC the self-test code sits in the top three bits of CDB byte 1: 0x20 is a
    // background short test, 0x40 a background extended one and 0x80 the abort. NVMe drives get
    // the same command as SAS drives; SATA drives get a SMART subcommand.
    const std::vector<SelfTestSent> cases = {
        {"SasExtended", TOKEN_START, false, 10, false, 0x40}, {"SasShort", TOKEN_START, true, 10, false, 0x20},
        {"SasAbort", TOKEN_STOP, false, 10, false, 0x80},     {"NvmeExtended", TOKEN_START, false, 8, false, 0x40},
        {"NvmeShort", TOKEN_START, true, 8, false, 0x20},     {"NvmeAbort", TOKEN_STOP, false, 8, false, 0x80},
        {"SataExtended", TOKEN_START, false, 6, true, 0x02},  {"SataShort", TOKEN_START, true, 6, true, 0x01},
        {"SataAbort", TOKEN_STOP, false, 6, true, 0x7F},
    };
    for (const SelfTestSent& c : cases) {
        SCOPED_TRACE(c.name);
        Options options = {{TOKEN_SMART_SELF_TEST, ""}};
        if (c.shortTest)
            options.push_back({TOKEN_SHORT, ""});
        // The stop rows send no start first, and the abort must reach the drive and succeed all
        // the same.
        const int status = c.verb == TOKEN_START ? run<StartDrvOps>(options, {c.slot}, c.verb)
                                                 : run<StopDrvOps>(options, {c.slot}, c.verb);
        EXPECT_EQ(status, 0);
        // Gathered under the lock and checked after it is released.
        std::vector<SimBytes> tests;
        {
            std::lock_guard<std::recursive_mutex> g(SimHost::instance().lock());
            // The drive in slot 10 has persistent id 11; for slots 6 and 8 the two numbers are
            // equal.
            const U16 pid = static_cast<U16>(c.slot == 10 ? 11 : c.slot);
            for (const SimDeviceCommand& cmd : SimHost::instance().find(0)->deviceLog) {
                const SimBytes& cdb = cmd.command;
                // The log also holds what the command sends for other purposes. The size check
                // comes before the indexing below, which reads up to byte 14.
                if (cmd.function != MPI3_FUNCTION_SCSI_IO || cmd.persistentId != pid || cdb.size() < 16)
                    continue;
                // SEND DIAGNOSTIC, or an ATA PASS-THROUGH (16) whose command byte 14 is SMART and
                // whose features byte 4 is EXECUTE OFF-LINE IMMEDIATE. Other SMART commands, such
                // as reading the data page, share 0x85 and 0xB0 and are told apart by byte 4.
                if (cdb[0] == 0x1D || (cdb[0] == 0x85 && cdb[14] == 0xB0 && cdb[4] == 0xD4))
                    tests.push_back(cdb);
            }
        }
        // One start or stop per run; a repeated command would fail here as well as a missing one.
        ASSERT_EQ(tests.size(), 1u);
        EXPECT_EQ(tests[0][0], c.ata ? 0x85 : 0x1D);
        // For SATA the subcommand travels in the low LBA byte, which is byte 8 of the 16-byte
        // pass-through CDB.
        EXPECT_EQ(c.ata ? tests[0][8] : tests[0][1], c.code);
    }
}

}  // namespace
