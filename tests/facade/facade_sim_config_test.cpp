// Configuration and feature requests through the library to the simulated firmware:
// changes checked as the firmware checks them, kept in the model and its state file,
// and read back by the next process; foreign drives, lock keys, operations that run
// over time, dumps read in pieces, and the discovery's function fallback.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "facade/ArkLIBFacade.h"
#include "facade/ArkLIBFacadeAutoConfig.h"
#include "facade/ArkLIBFacadeConfig.h"
#include "facade/ArkLIBFacadeCtrl.h"
#include "facade/ArkLIBFacadeForeign.h"
#include "facade/ArkLIBFacadeFunction.h"
#include "facade/ArkLIBFacadePerfMonitor.h"
#include "facade/ArkLIBFacadePlatformSecurity.h"
#include "facade/ArkLIBFacadeSchedule.h"
#include "facade/ArkLIBFacadeSecurity.h"
#include "facade/ArkLIBFacadeSnapdump.h"
#include "facade/FacadeSend.h"
#include "facade/SimFacade.h"
#include "facade/response/ResponseHandler.h"
#include "output/CLIHelper.h"
#include "output/DebugFileLogger.h"
#include "platform/HostJson.h"
#include "platform/sim/model/Clock.h"
#include "wire/Qk8Opcodes.h"
#include "wire/qk8/SecureErase.h"
#include "wire/qk8/Status.h"

namespace {

// One unconfigured drive as a JSON object, with its slot equal to its id. `extra` is pasted in as
// further members, without braces or a leading comma. The enclosure has 12 slots, so drives 12 and
// 13 cannot be made here and are written out in the host.
std::string drive(int id, const std::string& extra = "")
{
    return "{\"id\": " + std::to_string(id) + ", \"enclosure\": 252, \"slot\": " + std::to_string(id) +
           ", \"sizeBlocks\": 1953525168" + (extra.empty() ? "" : ", " + extra) + "}";
}

// Drives 12 and 13 (slots 0 and 1) hold RAID 1 logical drive 0; 2 to 5 are
// unconfigured (5 is small), 10 is self-encrypting; 6, 7, 8, 9 and 11 came from another controller: 8 is locked
// with the key "ForeignKey#1", 9 cannot be imported.
const std::string kHost =
    simHostOf(0, R"(
  "adapter": {"type": 1, "pciVendorId": "0x1000", "pciDeviceId": "0x7E51", "states": [1]},
  "iocFacts": {"IOCFactsDataLength": 28, "IOCRequestFrameSize": 32, "ReplyFrameSize": 32, "Flags": 2},
  "controller": {
    "reference": "0x00050000",
    "staticInfo": {"oem": 1, "maxPersistentId": 64, "supportedFWConfig.maxLDs": 16},
    "serialNumber": "SIMCFG01",
    "functions": [{"id": 0, "current": true, "stateLocked": true, "name": "fn0"}],
    "enclosures": [{"id": 252, "slots": 12, "sesId": 40}],
    "drives": [{"id": 12, "enclosure": 252, "slot": 0, "sizeBlocks": 1953525168, "state": "Onln"},
      {"id": 13, "enclosure": 252, "slot": 1, "sizeBlocks": 1953525168, "state": "Onln"}, )" +
                     drive(2) + ", " + drive(3) + ", " + drive(4) + R"(,
      {"id": 5, "enclosure": 252, "slot": 5, "sizeBlocks": 1000000},
      )" + drive(6, "\"foreign\": true") +
                     ", " + drive(7, "\"foreign\": true") + R"(,
      )" + drive(8, "\"foreign\": true, \"security\": {\"sedCapable\": true, \"secured\": true, \"locked\": true}") +
                     ", " + drive(9, "\"foreign\": true") + ", " + drive(10, "\"security\": {\"sedCapable\": true}") +
                     ", " + drive(11, "\"foreign\": true") + R"(],
    "arrays": [{"drives": [12, 13]}],
    "virtualDrives": [{"array": 0, "raid": 1, "stripKiB": 256, "name": "system", "sizeBlocks": 1048576,
                       "pinnedCache": true, "badBlocksCorrected": 3, "badBlocksUncorrected": 1}],
    "foreignConfigs": [{"drives": [6, 7, 8, 9, 11], "virtualDrives": 1, "raid": 5,
                        "nonImportable": [{"drive": 9, "reason": 6}]}],
    "features": {
      "driveKeys": [{"drive": 8, "keyId": "FOREIGN-KEY-ID",
                     "key": {"salt": "00112233445566778899aabbccddeeff",
                             "digest": "808b5f0ec3b815ce3ec66ac239283bf0c71a996e401587cbfc8f15bc0b066950"}}],
      "snapdumps": {"supported": true, "stored": [{"id": 1, "size": 70000, "time": "1767225600000"}]},
      "dpm": {"supported": true},
      "autoConfig": {"supported": [1, 2, 4], "supportedSecondary": [1], "immediate": [2]},
      "platformSecurity": {"kekSlots": 2, "kekUsed": 1},
      "functions": {"profiles": [1, 2], "profile": 1}
    }}
)");

using Config = ConfigRecords;

// Lays out a request array as the records expect it: an 8-byte header, then the elements without
// gaps. The elements are copied as bytes, so T must be a plain record. The returned vector owns
// the buffer and must outlive every pointer cast from it.
template <typename T>
std::vector<U8> arrayOf(const std::vector<T>& elements)
{
    std::vector<U8> out(8 + elements.size() * sizeof(T));
    QK8_ARRAY_HEADER h{};
    h.info = AK8_API_HEADER_TYPE_ARRAY;
    h.availableNumberOfElements = h.numberOfArrayElements = static_cast<U16>(elements.size());
    h.sizeOfEachElementInBytes = sizeof(T);
    memcpy(out.data(), &h, sizeof h);
    // The data pointer of an empty vector may be null, which memcpy does not accept even for zero
    // bytes. An empty list is thus the header alone.
    if (!elements.empty())
        memcpy(out.data() + 8, elements.data(), elements.size() * sizeof(T));
    return out;
}

// The most a drive of the host offers an array: 1953525168 blocks cut to whole MiB.
constexpr U64 kWholeDrive = 1953523712;

// A create request for one logical drive on one new array of these drives, of
// `perDrive` blocks on each (0: all a drive offers).
int createLd(const std::vector<std::pair<U16, U16>>& drives, U8 raid, U64 perDrive, const char* name,
             QK8_REF_ARRAY** refs)
{
    QK8_QKARRAY a{};
    qk8SetRegularHeader(a.header, sizeof a);
    a.stripSize = 9;
    a.state = 3;
    std::vector<QK8_QKARRAY_PD_MAP> maps;
    // Each pair is a persistent id and the sequence number the caller believes is current. A test
    // passes a wrong second number to make the reference stale.
    for (auto [id, seq] : drives) {
        QK8_QKARRAY_PD_MAP m{};
        m.pdRef.qkDevRef.persistentId = id;
        m.pdRef.qkDevRef.seqNum = seq;
        m.enclPersistentId = 252;
        m.slot = id;
        maps.push_back(m);
    }
    if (!perDrive)
        perDrive = kWholeDrive;
    QK8_LD_INFO info{};
    qk8SetRegularHeader(info.header, sizeof info);
    info.userDataBlockSize = 4096;
    // This size counts blocks of 4096 bytes, eight of the drive's 512-byte blocks, plus one: a
    // whole drive gives 1953523712 / 8 + 1 = 244190465. The RAID level plays no part in it.
    info.sizeInBlocks = perDrive / 8 + 1;
    QK8_LD_PROPERTIES props{};
    qk8SetRegularHeader(props.header, sizeof props);
    // strncpy fills the rest of the field with zeros but adds no terminator to a name as long as
    // the field, so the names given must be shorter.
    strncpy(reinterpret_cast<char*>(props.name), name, sizeof props.name);
    props.cachePolicy = QK8_LD_CACHE_READ_AHEAD;
    QK8_LD_PARAMETERS params{};
    qk8SetRegularHeader(params.header, sizeof params);
    params.PRL = raid;
    params.RLQ = raid == 5 || raid == 6 ? 3 : 0;
    params.stripSize = 9;
    // All the drives go into a single span, so the number of drives is also the width of the span.
    params.numDrivesPerSpan = static_cast<U16>(drives.size());
    params.spanDepth = 1;
    params.numBlocks = perDrive;
    QK8_SPAN span{};
    // Each buffer gets a name of its own because the call receives raw pointers into it; a
    // temporary passed directly through a cast would be harder to keep alive correctly.
    auto bArrays = arrayOf(std::vector<QK8_QKARRAY>{a});
    auto bMaps = arrayOf(maps);
    auto bInfo = arrayOf(std::vector<QK8_LD_INFO>{info});
    auto bProps = arrayOf(std::vector<QK8_LD_PROPERTIES>{props});
    auto bParams = arrayOf(std::vector<QK8_LD_PARAMETERS>{params});
    auto bSpans = arrayOf(std::vector<QK8_SPAN>{span});
    DCMD_MBOX m{};
    return ArkLIBFacadeConfig::getInstance()->createVirtualDisk(
        0, reinterpret_cast<QK8_QKARRAY_ARRAY*>(bArrays.data()),
        reinterpret_cast<QK8_QKARRAY_PD_MAP_ARRAY*>(bMaps.data()), reinterpret_cast<QK8_LD_INFO_ARRAY*>(bInfo.data()),
        reinterpret_cast<QK8_LD_PROPERTIES_ARRAY*>(bProps.data()),
        reinterpret_cast<QK8_LD_PARAMETERS_ARRAY*>(bParams.data()), reinterpret_cast<QK8_SPAN_ARRAY*>(bSpans.data()),
        refs, m);
}

// Reads the status that the response handler holds from the last request, so it must be called
// directly after the call under test, before another request replaces it.
U16 firmwareStatus()
{
    __RESP_PARAMS out;
    ResponseHandler::getAk8ResponseData(&out);
    return static_cast<U16>(out.errorToReturn);
}

// Drives 12, 13 and 2 as a start of drive performance monitoring lists them.
std::vector<U8> monitoredDrives()
{
    std::vector<QK8_REF> drives;
    // The order counts: with two drives monitored at a time, 12 and 13 run and 2 is the one that
    // waits.
    for (U16 id : {12, 13, 2}) {
        QK8_REF r{};
        r.qkDevRef.persistentId = id;
        r.qkDevRef.seqNum = 1;
        drives.push_back(r);
    }
    return arrayOf(drives);
}

// The model is handed a plain function as its clock, so the time has to live outside any test
// object. A test sets it before start() and then moves it by adding milliseconds.
U64 gClockMs = 0;
U64 testClock()
{
    return gClockMs;
}

// The model clock the test moves, for as long as it lives.
struct TestClock {
    TestClock() { simSetWallClockForTest(testClock); }
    // Takes testClock out again however the test ends; a failed ASSERT returns early and still
    // runs this, so the standing clock does not leak into the next test.
    ~TestClock() { simSetWallClockForTest(nullptr); }
};

// A test may call start() several times. What is still there after the second call has come
// through the state file, which is how these tests tell kept settings from ones held only in
// memory.
class SimConfigTest : public SimFacadeTest {
 protected:
    // A library started over the host and the state file, as a new process would.
    void start(const std::string& host = kHost) { startHost(host); }
    // Reads the file afresh on each call. A file that cannot be opened gives an empty text, so a
    // test that looks for the absence of a string should first find one that must be there.
    std::string stateText()
    {
        std::ifstream in(state_);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

}  // namespace

// One process creates a logical drive and ends; the next reads it in its
// configuration, with the references the creation returned.
TEST_F(SimConfigTest, ConfigurationMadeByOneProcessIsReadByTheNext)
{
    // The fork comes before the library is started, so parent and child share no library state and
    // the state file is the only way from one to the other.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        start();
        QK8_REF_ARRAY* refs = nullptr;
        int code = createLd({{2, 1}, {3, 1}, {4, 1}}, 5, 0, "data", &refs);
        // `refs` is read only after the code is known to be 0. The outcome is gathered in a flag
        // because a failed assertion in the child would not reach the parent's test run; only the
        // exit status does.
        bool ok = code == 0 && refs->arrayHeader.availableNumberOfElements == 1 &&
                  refs->refArray[0].qkDevRef.persistentId == 1;
        qk8FreeRecord(refs);
        // _exit ends the child without running exit handlers or the rest of the test program,
        // which belong to the parent.
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child killed by a signal has no exit status, so this is checked before WEXITSTATUS is
    // used.
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);

    start();
    Config c;
    ASSERT_EQ(c.read(), 0);
    ASSERT_EQ(c.infos->arrayHeader.availableNumberOfElements, 2);
    ASSERT_EQ(c.arrays->arrayHeader.availableNumberOfElements, 2);
    // Element 0 is the mirror the host starts with; the drive made by the child follows as element
    // 1.
    const QK8_LD_PARAMETERS& p = c.params->_ldParametersArray[1];
    EXPECT_EQ(p.ref.qkDevRef.persistentId, 1);
    EXPECT_EQ(p.PRL, 5);
    EXPECT_EQ(p.numDrivesPerSpan, 3);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(c.props->_ldPropertiesArray[1].name)), "data");
    // The rest of the array: whole 256 KiB rows of two data drives.
    EXPECT_EQ(c.infos->_ldInfoArray[1].sizeInBlocks % (2 * 512), 0u);
    // Two data drives of up to 1953523712 blocks give about 3.9 billion. The bound lies above what
    // one drive holds, so a size that counted only one data drive would fail.
    EXPECT_GT(c.infos->_ldInfoArray[1].sizeInBlocks, 3000000000u);
    // Two drives of the mirror and three of the new array.
    EXPECT_EQ(c.pdMaps->arrayHeader.availableNumberOfElements, 5);
}

// Each row breaks one rule and leaves the rest of the request valid, so the status names the check
// that refused it. Afterwards the configuration must be as it was, and the same drives must still
// accept a good request.
TEST_F(SimConfigTest, CreateIsCheckedAgainstDrivesStatesLevelsAndSizes)
{
    // The drives' sequence number is 1, so 7 is stale. The size kWholeDrive + 512 is one strip
    // more than a drive offers, and 100 blocks are less than one strip of 512.
    struct Row {
        const char* name;
        std::vector<std::pair<U16, U16>> drives;
        U8 raid;
        U64 size;
        U16 status;  // the firmware status, or the reason that the translation reports
    } rows[] = {
        {"drive in an array", {{12, 1}, {2, 1}}, 1, 0, QK8_DCMD_STAT_EXT_PD_WRONG_STATE},
        {"foreign drive", {{6, 1}, {2, 1}}, 1, 0, QK8_DCMD_STAT_EXT_PD_WRONG_STATE},
        {"stale drive", {{2, 7}, {3, 1}}, 1, 0, QK8_DCMD_STAT_INVALID_SEQUENCE_NUMBER},
        {"no such drive", {{33, 1}, {3, 1}}, 1, 0, QK8_DCMD_STAT_DEVICE_NOT_FOUND},
        {"RAID 5 on two", {{2, 1}, {3, 1}}, 5, 0, QK8_DCMD_STAT_EXT_RAID_LEVEL},
        {"larger than the drives", {{2, 1}, {3, 1}}, 1, kWholeDrive + 512, QK8_DCMD_STAT_EXT_PD_SIZE_SMALL},
        {"less than a strip", {{2, 1}, {3, 1}}, 1, 100, QK8_DCMD_STAT_EXT_PD_SIZE_SMALL},
    };
    start();
    for (const Row& r : rows) {
        QK8_REF_ARRAY* refs = nullptr;
        EXPECT_NE(createLd(r.drives, r.raid, r.size, "x", &refs), 0) << r.name;
        EXPECT_EQ(firmwareStatus(), r.status) << r.name;
        qk8FreeRecord(refs);
    }
    Config c;
    ASSERT_EQ(c.read(), 0);
    EXPECT_EQ(c.infos->arrayHeader.availableNumberOfElements, 1);  // nothing of the refused kept
    QK8_REF_ARRAY* refs = nullptr;
    // 1024000 blocks on each drive, a whole number of strips. Drives 2 and 3 were named in most
    // refused rows, so success also shows that no refusal left them reserved.
    EXPECT_EQ(createLd({{2, 1}, {3, 1}}, 0, 2 * 512 * 1000, "small", &refs), 0);
    qk8FreeRecord(refs);
}

// Follows spares through their life: one dedicated to an array, one refused for its size, one
// global; then a restart, the removal of the global one, and the deletion of the array that takes
// the dedicated one with it. It ends by using the freed drives again and clearing everything.
TEST_F(SimConfigTest, SparesDeleteAndClear)
{
    start();
    QK8_SPARE spare{};
    spare.pdRef.qkDevRef.persistentId = 3;
    spare.pdRef.qkDevRef.seqNum = 1;
    QK8_SPARE_QKARRAY_MAP m{};
    m.pdRef = spare.pdRef;
    // The map ties the spare to array 0 at sequence number 1. Spare and map must name the same
    // drive, which is why the map copies the spare's reference.
    m.associatedArrayRef.qkArrRef.index = 0;
    m.associatedArrayRef.qkArrRef.seqNum = 1;
    auto map = arrayOf(std::vector<QK8_SPARE_QKARRAY_MAP>{m});
    ASSERT_EQ(ArkLIBFacadeConfig::getInstance()->createHotSpare(
                  0, &spare, reinterpret_cast<QK8_SPARE_QKARRAY_MAP_ARRAY*>(map.data())),
              0);
    // A drive smaller than those it would stand in for cannot serve their array.
    QK8_SPARE small{};
    small.pdRef.qkDevRef.persistentId = 5;
    small.pdRef.qkDevRef.seqNum = 1;
    // Only the drive differs from the accepted map. Drive 5 has 1000000 blocks, the members of
    // array 0 have 1953525168.
    QK8_SPARE_QKARRAY_MAP sm = m;
    sm.pdRef = small.pdRef;
    auto smallMap = arrayOf(std::vector<QK8_SPARE_QKARRAY_MAP>{sm});
    EXPECT_NE(ArkLIBFacadeConfig::getInstance()->createHotSpare(
                  0, &small, reinterpret_cast<QK8_SPARE_QKARRAY_MAP_ARRAY*>(smallMap.data())),
              0);
    QK8_SPARE global{};
    global.pdRef.qkDevRef.persistentId = 4;
    global.pdRef.qkDevRef.seqNum = 1;
    // Without a map the spare belongs to no particular array, which makes it a global one.
    ASSERT_EQ(ArkLIBFacadeConfig::getInstance()->createHotSpare(0, &global, nullptr), 0);

    start();
    Config c;
    ASSERT_EQ(c.read(), 0);
    ASSERT_EQ(c.spares->arrayHeader.availableNumberOfElements, 2);
    // Only the dedicated spare has a map, so two spares come with one map, and the refused drive 5
    // appears in neither list.
    EXPECT_EQ(c.spareMaps->arrayHeader.availableNumberOfElements, 1);
    // A reference as one number has the sequence number in the high half and the id in the low
    // half: 0x00010004 is drive 4 at sequence 1. The same form names logical drive 0 as 0x00010000
    // below.
    EXPECT_EQ(ArkLIBFacadeConfig::getInstance()->removeHotSpare(0, 0x00010004), 0);
    // Deleting the only logical drive of array 0 frees its drives and its dedicated spare.
    DCMD_MBOX del{};
    del.w[0] = 0x00010000;
    del.b[4] = 1;  // its preserved cache discarded
    ASSERT_EQ(ArkLIBFacadeConfig::getInstance()->deleteLD(0, del), 0);
    ASSERT_EQ(c.read(), 0);
    EXPECT_EQ(c.infos->arrayHeader.availableNumberOfElements, 0);
    EXPECT_EQ(c.arrays->arrayHeader.availableNumberOfElements, 0);
    // None is left: the global spare was removed by hand just before, the dedicated one went with
    // its array.
    EXPECT_EQ(c.spares->arrayHeader.availableNumberOfElements, 0);

    QK8_REF_ARRAY* refs = nullptr;
    // The drives are accepted at sequence number 1, so losing their array has not made that
    // reference stale.
    ASSERT_EQ(createLd({{12, 1}, {13, 1}}, 1, 0, "again", &refs), 0);
    qk8FreeRecord(refs);
    DCMD_MBOX clear{};
    clear.w[0] = 0x1234;  // stale: the facade sends the fresh reference
    clear.b[4] = 1;       // the new mirror's background initialisation still runs
    ASSERT_EQ(ArkLIBFacadeConfig::getInstance()->clearConfiguration(0, clear), 0);
    ASSERT_EQ(c.read(), 0);
    EXPECT_EQ(c.infos->arrayHeader.availableNumberOfElements, 0);
}

// Two changes are prepared from the same read. The first moves the sequence number on, so the
// second, still carrying the old one, must be refused instead of overwriting it.
TEST_F(SimConfigTest, PropertiesSetAreReadBackAndStaleOnesRefused)
{
    start();
    QK8_LD_PROPERTIES v{}, p{}, m{};
    DCMD_MBOX mb{};
    ASSERT_EQ(ArkLIBFacadeConfig::getInstance()->getQkLdProperties(0, mb, &v, &p, &m), 0);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(v.name)), "system");
    QK8_LD_PROPERTIES change = v, stale = v;
    strcpy(reinterpret_cast<char*>(change.name), "boot");
    change.cachePolicy = QK8_LD_CACHE_WRITE_BACK;
    ASSERT_EQ(ArkLIBFacadeConfig::getInstance()->setLDProperties(0, &change), 0);
    EXPECT_NE(ArkLIBFacadeConfig::getInstance()->setLDProperties(0, &stale), 0);
    EXPECT_EQ(firmwareStatus(), QK8_DCMD_STAT_INVALID_SEQUENCE_NUMBER);
    // After the restart the values of the accepted change are read from what was kept, which also
    // shows that the refused write left nothing behind.
    start();
    ASSERT_EQ(ArkLIBFacadeConfig::getInstance()->getQkLdProperties(0, mb, &v, &p, &m), 0);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(v.name)), "boot");
    EXPECT_EQ(v.cachePolicy, QK8_LD_CACHE_WRITE_BACK);
}

// Runs a consistency check through start, suspend, resume and stop. It uses real time, so the
// sleeps must be long enough for the progress to move; after each step the opposite or repeated
// request is tried and must fail where the state does not allow it.
TEST_F(SimConfigTest, OperationsRunWithProgressOverTime)
{
    start();
    // Gives 0 when no operation is listed, so a lost operation and one without progress look alike
    // here. EXPECT is used because ASSERT cannot return from a function that gives back a value.
    auto progressNow = [&]() {
        QK8_LD_PROGRESS_ARRAY* p = nullptr;
        EXPECT_EQ(ArkLIBFacadeConfig::getInstance()->getQKLdProgress(0, 0, &p), 0);
        U16 v = p && p->arrayHeader.numberOfArrayElements ? p->_ldProgressArray[0].progress.qkProgress.progress : 0;
        qk8FreeRecord(p);
        return v;
    };
    DCMD_MBOX m{};
    m.w[0] = 0x00010000;
    ASSERT_EQ(ArkLIBFacadeConfig::getInstance()->issueVirtualDiskOperation(0, QK8_DCMD_LD_CC_START, m), 0);
    EXPECT_NE(ArkLIBFacadeConfig::getInstance()->issueVirtualDiskOperation(0, QK8_DCMD_LD_INIT_START, m),
              0);  // one operation at a time
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
    U16 running = progressNow();
    EXPECT_GT(running, 0);
    // Byte 4 chooses which operation to suspend; the first four bytes still hold the logical
    // drive's reference.
    m.b[4] = QK8_LD_OP_SUSPEND_RESUME_CC;
    ASSERT_EQ(ArkLIBFacadeConfig::getInstance()->issueVirtualDiskOperation(0, QK8_DCMD_LD_OPERATION_SUSPEND, m), 0);
    EXPECT_NE(ArkLIBFacadeConfig::getInstance()->issueVirtualDiskOperation(0, QK8_DCMD_LD_OPERATION_SUSPEND, m), 0);
    // Taken after the suspend, not before: the check may have gone on between the earlier reading
    // and the suspend.
    U16 held = progressNow();
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    EXPECT_EQ(progressNow(), held);  // a suspended check does not move
    ASSERT_EQ(ArkLIBFacadeConfig::getInstance()->issueVirtualDiskOperation(0, QK8_DCMD_LD_OPERATION_RESUME, m), 0);
    QK8_LD_ALLOWED_OPS ops{};
    DCMD_MBOX t{};
    // The allowed operations follow the state: while a check runs it can be stopped but not
    // started again.
    ASSERT_EQ(ArkLIBFacadeConfig::getInstance()->getLDAllowedOps(0, t, &ops), 0);
    EXPECT_EQ(qk8GetField(&ops, *qk8FindField(kQk8LdAllowedOpsFieldTable, "stopCC")), 1u);
    EXPECT_EQ(qk8GetField(&ops, *qk8FindField(kQk8LdAllowedOpsFieldTable, "startCC")), 0u);
    // The mailbox is used again for the stop, so the choice made for suspend and resume is taken
    // out first.
    m.b[4] = 0;
    ASSERT_EQ(ArkLIBFacadeConfig::getInstance()->issueVirtualDiskOperation(0, QK8_DCMD_LD_CC_STOP, m), 0);
    // The first stop ended the check, so the second finds nothing to stop.
    EXPECT_NE(ArkLIBFacadeConfig::getInstance()->issueVirtualDiskOperation(0, QK8_DCMD_LD_CC_STOP, m), 0);
}

// The order matters: the locked drive is opened with its key before the import, so it can join the
// imported array. Drive 9 cannot be imported in any case and is left for the clear at the end.
TEST_F(SimConfigTest, ForeignDrivesScanLockKeyAndImport)
{
    start();
    QK8_REF_ARRAY *unlocked = nullptr, *locked = nullptr;
    // A locked drive makes the scan a success with information.
    EXPECT_EQ(ArkLIBFacadeForeign::getInstance()->scanForeignConfig(0, &unlocked, &locked), 4);
    ASSERT_TRUE(unlocked && locked);
    // Drives 6, 7, 9 and 11. Drive 9 is counted here although it cannot be imported: the scan
    // sorts by lock alone.
    EXPECT_EQ(unlocked->arrayHeader.availableNumberOfElements, 4);
    ASSERT_EQ(locked->arrayHeader.availableNumberOfElements, 1);
    EXPECT_EQ(locked->refArray[0].qkDevRef.persistentId, 8);
    qk8FreeRecord(unlocked);
    qk8FreeRecord(locked);

    // The foreign configuration: what can be imported, and the drive that cannot with
    // its reason at its persistent id.
    const U32 maxId = 64;
    // Both buffers are sized by the host's highest persistent id, 64. The bitmap takes 8 + (64 /
    // 32 + 1) * 4 = 20 bytes, and the reasons take 8 + 66 * 4 = 272 bytes, one 4-byte number for
    // each id.
    std::vector<U8> bm(8 + (maxId / 32 + 1) * 4, 0), reasons(8 + (maxId + 2) * 4, 0);
    // The caller states how much room there is, the header included, before the read fills the
    // buffer.
    reinterpret_cast<QK8_BITMAP_BUFFER*>(bm.data())->header.availableSizeInBytes = static_cast<U32>(bm.size());
    QK8_ARRAY_HEADER rh{};
    rh.availableNumberOfElements = rh.numberOfArrayElements = maxId;
    rh.sizeOfEachElementInBytes = 4;
    memcpy(reasons.data(), &rh, sizeof rh);
    Config f;
    ASSERT_EQ(f.read(true, reinterpret_cast<QK8_BITMAP_BUFFER*>(bm.data()),
                     reinterpret_cast<QK8_GENERIC_NUMBER_ARRAY*>(reasons.data())),
              0);
    ASSERT_EQ(f.arrays->arrayHeader.availableNumberOfElements, 1);
    EXPECT_EQ(f.pdMaps->arrayHeader.availableNumberOfElements, 3);  // 6, 7 and 11
    EXPECT_EQ(f.params->_ldParametersArray[0].PRL, 5);
    // Only drive 9 is marked. Drive 8 is missing from the maps too, but because it is locked,
    // which is not reported as an import error.
    EXPECT_TRUE(qk8BitmapTest(&reinterpret_cast<QK8_BITMAP_BUFFER*>(bm.data())->bitmap, 9));
    EXPECT_FALSE(qk8BitmapTest(&reinterpret_cast<QK8_BITMAP_BUFFER*>(bm.data())->bitmap, 8));
    U32 reason = 0;
    // The reasons are indexed by persistent id, so drive 9 is at byte 8 + 9 * 4 = 44. Copying the
    // number out avoids reading it through a cast of the byte buffer.
    memcpy(&reason, reasons.data() + 8 + 9 * 4, 4);
    EXPECT_EQ(reason, static_cast<U32>(QK8_FOREIGN_IMPORT_ERROR_CONFIG_INCOMPLETE));

    // The locked drive opens only with its own key.
    auto apply = [&](const char* keyId, const char* key) {
        QK8_REF r = {};
        r.qkDevRef.persistentId = 8;
        r.qkDevRef.seqNum = 1;
        auto refs = arrayOf(std::vector<QK8_REF>{r});
        QK8_PD_LOCK_KEY k{};
        // Key and identifier are carried as a length and bytes, without a terminator.
        k.keyId.length = static_cast<U16>(strlen(keyId));
        memcpy(k.keyId.keyString, keyId, k.keyId.length);
        k.lockKey.lockKeyBinding = 1;
        k.lockKey.key.length = static_cast<U16>(strlen(key));
        memcpy(k.lockKey.key.keyString, key, k.lockKey.key.length);
        // Twelve bytes are the 4-byte head and two words, enough for ids 0 to 63. The same 12 is
        // passed as the size of the result.
        std::vector<U8> result(12, 0);
        QK8_BITMAP* out = reinterpret_cast<QK8_BITMAP*>(result.data());
        int code = ArkLIBFacadeSecurity::getInstance()->setDriveLockKey(
            0, reinterpret_cast<QK8_REF_ARRAY*>(refs.data()), &k, nullptr, &out, 12);
        // The result bitmap is consulted only when the call succeeded; after a refusal it says
        // nothing about drive 8.
        return std::make_pair(code, code == 0 && qk8BitmapTest(out, 8));
    };
    EXPECT_NE(apply("FOREIGN-KEY-ID", "WrongKey").first, 0);
    EXPECT_EQ(firmwareStatus(), QK8_DCMD_STAT_INCORRECT_LOCK_KEY);
    // The right key under another identifier is refused as well: both have to match.
    EXPECT_NE(apply("OTHER-ID", "ForeignKey#1").first, 0);
    auto opened = apply("FOREIGN-KEY-ID", "ForeignKey#1");
    EXPECT_EQ(opened.first, 0);
    EXPECT_TRUE(opened.second);

    // The unlock from the calls above still holds here, so drive 8 is imported with the others.
    ASSERT_EQ(ArkLIBFacadeForeign::getInstance()->importForeignConfig(0), 0);
    start();  // the next process sees the imported array
    Config c;
    ASSERT_EQ(c.read(), 0);
    ASSERT_EQ(c.arrays->arrayHeader.availableNumberOfElements, 2);
    EXPECT_EQ(c.infos->arrayHeader.availableNumberOfElements, 2);
    EXPECT_EQ(c.pdMaps->arrayHeader.availableNumberOfElements, 2 + 4);  // 6, 7, 8 and 11
    // Drive 9 stays foreign; clearing leaves none.
    EXPECT_EQ(ArkLIBFacadeForeign::getInstance()->scanForeignConfig(0, &unlocked, &locked), 0);
    // The scan now returns 0 instead of 4, since no locked foreign drive is left.
    EXPECT_EQ(unlocked->arrayHeader.availableNumberOfElements, 1);
    qk8FreeRecord(unlocked);
    qk8FreeRecord(locked);
    ASSERT_EQ(ArkLIBFacadeForeign::getInstance()->clearForeignConfig(0), 0);
    // With drive 9 gone there is no foreign configuration, and a second clear is an error rather
    // than an empty success.
    EXPECT_NE(ArkLIBFacadeForeign::getInstance()->clearForeignConfig(0), 0);
}

// The controller's lock key: only a salted digest in the model and the state file; the
// binding the record names; a re-key only with the key it replaces; the pass phrase set
// on a held key, binding it.
TEST_F(SimConfigTest, LockKeyIsKeptAsADigest)
{
    start();
    const char* secretKey = "Sup3r$ecretKey";
    const char* passPhrase = "PassPhrase#99";
    QK8_CTRL_LOCK_KEY k{};
    U32 ref = 0;
    // The record must carry the controller's current reference, so it is fetched from the library
    // instead of being assumed.
    ASSERT_EQ(ArkLIBFacade::getInstance()->getUpdatedCtrlRef(0, &ref), 0);
    k.ref.ref = ref;
    k.validValues =
        QK8_CTRL_LOCK_KEY_VALID_KEY_ID | QK8_CTRL_LOCK_KEY_VALID_LOCK_KEY | QK8_CTRL_LOCK_KEY_VALID_SECRET_KEY;
    // Fills a string record with its length and its bytes. The text must fit the record, as
    // nothing is checked here.
    auto text = [](QK8_SECURITY_STR& s, const char* t) {
        s.length = static_cast<U16>(strlen(t));
        memcpy(s.keyString, t, s.length);
    };
    text(k.keyId, "CTRL-KEY-ID");
    text(k.lockKey.key, secretKey);
    text(k.secretKey.key, passPhrase);
    EXPECT_NE(ArkLIBFacadeSecurity::getInstance()->createCtrlLockKey(0, &k), 0);  // no binding named
    EXPECT_EQ(firmwareStatus(), QK8_DCMD_STAT_INVALID_PARAMETER);
    // The record is otherwise the same as the one just refused, so the missing binding was the
    // only reason.
    k.lockKey.lockKeyBinding = QK8_CTRL_LOCK_KEY_BINDING_USER;
    ASSERT_EQ(ArkLIBFacadeSecurity::getInstance()->createCtrlLockKey(0, &k), 0);
    EXPECT_NE(ArkLIBFacadeSecurity::getInstance()->createCtrlLockKey(0, &k), 0);
    EXPECT_EQ(firmwareStatus(), QK8_DCMD_STAT_LOCK_KEY_ALREADY_PRESENT);
    std::string state = stateText();
    // The identifier is stored in plain text. Finding it first shows that the state file was
    // really read; without that, not finding the key and the phrase would prove nothing.
    EXPECT_NE(state.find("CTRL-KEY-ID"), std::string::npos);
    EXPECT_EQ(state.find(secretKey), std::string::npos);
    EXPECT_EQ(state.find(passPhrase), std::string::npos);

    start();
    QK8_SECURITY_STR* id = nullptr;
    ASSERT_EQ(ArkLIBFacadeSecurity::getInstance()->getControllerKeyID(0, &id), 0);
    // The length is given because the bytes are not promised to end in a zero.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(id->keyString), id->length), "CTRL-KEY-ID");
    qk8FreeRecord(id);
    QK8_LOCK_KEY existing{};
    text(existing.key, "not the key");
    QK8_CTRL_LOCK_KEY next{};
    // Only the lock key is marked valid: this re-key brings no new identifier and no pass phrase.
    next.validValues = QK8_CTRL_LOCK_KEY_VALID_LOCK_KEY;
    next.lockKey.lockKeyBinding = QK8_CTRL_LOCK_KEY_BINDING_CTRL;
    text(next.lockKey.key, "NextKey#2");
    EXPECT_NE(ArkLIBFacadeSecurity::getInstance()->rekeyController(0, &existing, &next), 0);
    EXPECT_EQ(firmwareStatus(), QK8_DCMD_STAT_INCORRECT_LOCK_KEY);
    // The same request as before with the right existing key, taken after a restart, so the
    // comparison works from the kept digest.
    text(existing.key, secretKey);
    EXPECT_EQ(ArkLIBFacadeSecurity::getInstance()->rekeyController(0, &existing, &next), 0);
    EXPECT_EQ(stateText().find("NextKey#2"), std::string::npos);
    QK8_SECURITY_STR pass{};
    text(pass, "Another#Phrase1");
    DCMD_MBOX m{};
    EXPECT_EQ(ArkLIBFacadeSecurity::getInstance()->setControllerSecretKey(0, m, &pass), 0);
    EXPECT_EQ(stateText().find("Another#Phrase1"), std::string::npos);
    EXPECT_EQ(ArkLIBFacadeSecurity::getInstance()->destroyCtrlLockKey(0, m), 0);
    // Once the key is destroyed its identifier is gone too, and a pass phrase has no key left to
    // belong to.
    EXPECT_NE(ArkLIBFacadeSecurity::getInstance()->getControllerKeyID(0, &id), 0);
    EXPECT_NE(ArkLIBFacadeSecurity::getInstance()->setControllerSecretKey(0, m, &pass), 0);
    EXPECT_EQ(firmwareStatus(), QK8_DCMD_STAT_LOCK_KEY_NOT_PRESENT);
}

// A stored dump read in pieces of 32768 bytes, and again from a firmware whose
// pieces are shorter than asked: the loop advances by what each piece delivers.
TEST_F(SimConfigTest, SnapdumpReadInPieces)
{
    // 0 leaves the host as it is; 10000 inserts a fault member in front of "controller", so that
    // the firmware cuts each piece to that size.
    for (U32 piece : {0u, 10000u}) {
        std::string host = kHost;
        if (piece)
            host.replace(host.find("\"controller\""), 0,
                         "\"faults\": {\"snapdumpPieceBytes\": " + std::to_string(piece) + "}, ");
        start(host);
        QK8_SNAPDUMP_INFO_ARRAY* list = nullptr;
        ASSERT_EQ(ArkLIBFacadeSnapdump::getInstance()->getSnapdumpInfo(0, &list), 0u);
        ASSERT_EQ(list->arrayHeader.availableNumberOfElements, 1);
        U32 size = list->_snapDumpInfoArray[0].snapDumpSizeInBytes;
        U8 id = list->_snapDumpInfoArray[0].snapDumpId;
        qk8FreeRecord(list);
        ASSERT_EQ(size, 70000u);
        // Room for the largest piece asked for, 32768 bytes, after the 8-byte header.
        std::vector<U8> buffer(8 + 32768), dump;
        QK8_GENERIC_DATA* data = reinterpret_cast<QK8_GENERIC_DATA*>(buffer.data());
        QK8_SNAPDUMP_DATA_REQUEST req{};
        req.snapDumpId = id;
        int pieces = 0;
        // The offset of the next request is the sum of the bytes received so far. Moving on by the
        // amount asked for instead would skip data when pieces are short.
        while (req.requestedOffset < size) {
            req.requestedByteCount = 0x8000;
            ASSERT_EQ(ArkLIBFacadeSnapdump::getInstance()->getSnapdumpData(0, &req, &data), 0u);
            // The size reported by the header includes the header's own 8 bytes.
            U32 n = data->header.availableSizeInBytes - 8;
            // An empty piece would leave the offset where it is and the loop would never end, so
            // it stops the test.
            ASSERT_GT(n, 0u);
            dump.insert(dump.end(), data->data, data->data + n);
            req.requestedOffset += n;
            ++pieces;
        }
        EXPECT_EQ(dump.size(), 70000u);
        // 70000 bytes come as 32768 + 32768 + 4464, three pieces, or as seven pieces of 10000.
        EXPECT_EQ(pieces, piece ? 7 : 3);
    }
}

// Three features in a row: drive monitoring started, watched, stopped and its data read; the
// patrol read schedule set, kept and run; and the adapter diagnosis. The patrol read part restarts
// the library between set and get.
TEST_F(SimConfigTest, MonitoringAndSchedulesFollowEveryChange)
{
    start();
    auto list = monitoredDrives();
    DCMD_MBOX m{};
    m.s[1] = 2;  // two at a time: the third waits
    ASSERT_EQ(ArkLIBFacadePerfMonitor::getInstance()->startDPM(0, m, reinterpret_cast<QK8_REF_ARRAY*>(list.data())),
              0u);
    QK8_DPM_STATUS* st = nullptr;
    QK8_BITMAP *ongoing = nullptr, *done = nullptr, *pending = nullptr, *failed = nullptr;
    ASSERT_EQ(ArkLIBFacadePerfMonitor::getInstance()->getDPMStatus(0, &st, &ongoing, &done, &pending, &failed), 0);
    EXPECT_EQ(st->state, QK8_DPM_STATE_ACTIVE);
    EXPECT_TRUE(qk8BitmapTest(ongoing, 13));
    EXPECT_TRUE(qk8BitmapTest(pending, 2));
    // The call allocates these records and the caller frees them. The casts bring the different
    // record types into one list.
    for (void* x : {(void*)st, (void*)ongoing, (void*)done, (void*)pending, (void*)failed})
        qk8FreeRecord(x);
    ASSERT_EQ(ArkLIBFacadePerfMonitor::getInstance()->stopDPM(0), 0u);
    DCMD_MBOX one{};
    // The data is asked for by the drive's plain id, without a sequence number.
    one.w[0] = 13;
    QK8_DPM_DATA_ARRAY* data = nullptr;
    QK8_GENERIC_DATA_ARRAY* cdbs = nullptr;
    QK8_GENERIC_BIGNUMBER_ARRAY* hist = nullptr;
    QK8_DPM_RUNAVG* avg = nullptr;
    QK8_DPM_TOTALS* totals = nullptr;
    ASSERT_EQ(ArkLIBFacadePerfMonitor::getInstance()->getDpmData(0, one, &data, &cdbs, &hist, &avg, &totals), 0u);
    EXPECT_EQ(totals->numRead, 1013u);
    EXPECT_EQ(data->arrayHeader.availableNumberOfElements, cdbs->arrayHeader.availableNumberOfElements);
    for (void* x : {(void*)data, (void*)cdbs, (void*)hist, (void*)avg, (void*)totals})
        qk8FreeRecord(x);

    // Patrol read: the schedule set and read back by the next process, its operations.
    QK8_PR_PROPERTIES v{}, p{}, mo{}, d{};
    QK8_PR_PROPERTIES *pv = &v, *pp = &p, *pm = &mo, *pd = &d;
    QK8_BITMAP *ex = nullptr, *cur = nullptr, *last = nullptr;
    // The property records belong to the test and are passed by the address of a pointer, while
    // the three bitmaps are allocated by the call and must be freed after each read.
    ASSERT_EQ(ArkLIBFacadeSchedule::getInstance()->getPrProperties(0, &pv, &ex, &cur, &last, &pp, &pm, &pd), 0);
    EXPECT_EQ(ex->numberOfValidBits, 16);  // one per logical drive the controller can hold
    QK8_PR_PROPERTIES change = v;
    change.execFreq.unit = QK8_EXEC_FREQ_UNIT_DAY;
    change.execFreq.value = 3;
    // Eight bytes: the count of valid bits, then one word, which covers the 16 logical drives. Bit
    // 0 excludes the host's only one.
    std::vector<U8> excluded(8, 0);
    auto* exMap = reinterpret_cast<QK8_BITMAP*>(excluded.data());
    exMap->numberOfValidBits = 16;
    qk8BitmapSet(exMap, 0);
    ASSERT_EQ(ArkLIBFacadeSchedule::getInstance()->setPrProperties(0, &change, exMap), 0);
    for (QK8_BITMAP* x : {ex, cur, last})
        qk8FreeRecord(x);
    start();
    ASSERT_EQ(ArkLIBFacadeSchedule::getInstance()->getPrProperties(0, &pv, &ex, &cur, &last, &pp, &pm, &pd), 0);
    EXPECT_EQ(v.execFreq.unit, QK8_EXEC_FREQ_UNIT_DAY);
    EXPECT_EQ(v.execFreq.value, 3);
    EXPECT_TRUE(qk8BitmapTest(ex, 0));
    for (QK8_BITMAP* x : {ex, cur, last})
        qk8FreeRecord(x);
    // With its one virtual drive left out a cycle has nothing to read: take it back in.
    std::fill(excluded.begin() + 4, excluded.end(), 0);
    // `v` is sent rather than `change` because it was read after the restart and so holds the
    // current properties. The fill starts at byte 4 to keep the count of valid bits.
    ASSERT_EQ(ArkLIBFacadeSchedule::getInstance()->setPrProperties(0, &v, exMap), 0);
    DCMD_MBOX op{};
    ASSERT_EQ(ArkLIBFacadeSchedule::getInstance()->issuePROperation(0, QK8_DCMD_PR_START, op), 0u);
    // Set only after the start, which needs no choice; pause and resume use it to name the patrol
    // read.
    op.b[4] = QK8_CTRL_OP_SUSPEND_RESUME_PR;
    ASSERT_EQ(ArkLIBFacadeSchedule::getInstance()->issuePROperation(0, QK8_DCMD_PR_PAUSE, op), 0u);
    QK8_PR_STATUS status{};
    QK8_PR_STATUS* sp = &status;
    ASSERT_EQ(ArkLIBFacadeSchedule::getInstance()->getPrStatus(0, &sp), 0);
    EXPECT_EQ(status.state, QK8_PR_STATE_SUSPENDED);
    // A patrol read that is already suspended cannot be paused again; the resume that follows
    // still works.
    EXPECT_NE(ArkLIBFacadeSchedule::getInstance()->issuePROperation(0, QK8_DCMD_PR_PAUSE, op), 0u);
    ASSERT_EQ(ArkLIBFacadeSchedule::getInstance()->issuePROperation(0, QK8_DCMD_PR_RESUME, op), 0u);

    DCMD_MBOX diag{};
    // Word 1 is the number of passes, which the results give back as their pass count.
    diag.w[1] = 2;
    QK8_DIAG_INFO_ARRAY* results = nullptr;
    QK8_GENERIC_DATA_ARRAY* names = nullptr;
    ASSERT_EQ(ArkLIBFacadeSchedule::getInstance()->startAdapterDiag(0, diag, &results, &names), 0u);
    ASSERT_EQ(results->arrayHeader.availableNumberOfElements, 3);
    EXPECT_EQ(results->_diagInfoArray[0].passCount, 2u);
    // The names have a header of 8 bytes for the list and another of 8 for each entry, so the
    // first text starts at byte 16. Only its three letters are compared, not what follows them.
    const U8* first = reinterpret_cast<const U8*>(names) + 8;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(first + 8), 3), "DMA");
    qk8FreeRecord(results);
    qk8FreeRecord(names);
}

// Monitoring runs on the model clock for its start delay and its duration in seconds;
// then every drive not failed, the pending one too, is completed and it has stopped.
TEST_F(SimConfigTest, MonitoringEndsAfterItsDelayAndDuration)
{
    TestClock clock;
    // Set before the library starts, so that no part of the model sees the clock jump from zero.
    gClockMs = 1'750'000'000'000ull;
    start();
    ArkLIBFacadePerfMonitor* f = ArkLIBFacadePerfMonitor::getInstance();
    auto list = monitoredDrives();
    DCMD_MBOX m{};
    m.s[0] = 5;  // seconds before it starts
    m.s[1] = 2;
    ASSERT_EQ(f->startDPM(0, m, reinterpret_cast<QK8_REF_ARRAY*>(list.data())), 0u);
    // The state begins at 0xFF, so a read that returned nothing does not pass for active or
    // stopped.
    struct Seen {
        U8 state = 0xFF;
        bool ongoing13 = false, pending2 = false, done12 = false, done2 = false;
    };
    auto read = [&] {
        Seen s;
        QK8_DPM_STATUS* st = nullptr;
        QK8_BITMAP *ongoing = nullptr, *done = nullptr, *pending = nullptr, *failed = nullptr;
        EXPECT_EQ(f->getDPMStatus(0, &st, &ongoing, &done, &pending, &failed), 0);
        // EXPECT does not end the lambda on a failure, so the pointers are checked before their
        // contents are used. `failed` is not needed and only freed.
        if (st && ongoing && done && pending) {
            s = {st->state, qk8BitmapTest(ongoing, 13), qk8BitmapTest(pending, 2), qk8BitmapTest(done, 12),
                 qk8BitmapTest(done, 2)};
        }
        for (void* x : {(void*)st, (void*)ongoing, (void*)done, (void*)pending, (void*)failed})
            qk8FreeRecord(x);
        return s;
    };
    gClockMs += 64'999;  // 5 s of delay and the default 60 s of duration, less 1 ms
    Seen before = read();
    EXPECT_EQ(before.state, QK8_DPM_STATE_ACTIVE);
    EXPECT_TRUE(before.ongoing13);
    EXPECT_TRUE(before.pending2);
    EXPECT_FALSE(before.done12);
    // Now exactly 65000 ms have passed since the start, and that instant already counts as ended.
    // The two readings 1 ms apart pin the limit from both sides.
    gClockMs += 1;
    Seen after = read();
    EXPECT_EQ(after.state, QK8_DPM_STATE_STOPPED);
    EXPECT_FALSE(after.ongoing13);
    EXPECT_FALSE(after.pending2);
    EXPECT_TRUE(after.done12);
    // Drive 2 was still waiting 1 ms earlier, yet it is reported as completed and not as pending.
    EXPECT_TRUE(after.done2);
    EXPECT_NE(f->stopDPM(0), 0u);  // nothing runs any more
    // Deleting the data needs no running monitoring; it is accepted after the stop.
    EXPECT_EQ(f->deleteDPM(0), 0u);
}

// A controller that refuses its information still names itself in its function list;
// a list of 600 functions is read as 512.
TEST_F(SimConfigTest, FunctionListCarriesTheIdentityAndStaysWithinItsCap)
{
    // The override makes the firmware answer the controller information request with an error, and
    // the fault makes it claim 600 functions although only two are described.
    const std::string host = simHostOf(0, R"(
      "adapter": {"type": 1, "pciVendorId": "0x1000", "pciDeviceId": "0x7E51", "states": [1]},
      "iocFacts": {"IOCFactsDataLength": 28, "IOCRequestFrameSize": 32, "ReplyFrameSize": 32, "Flags": 2},
      "controller": {"staticInfo": {"oem": 3}, "serialNumber": "MFSERIAL9",
                     "functions": [{"id": 0, "name": "fn0"}, {"id": 1, "current": true, "name": "fn1"}]},
      "faults": {"arrayCounts": {"0x06010000": 600}},
      "overrides": {"dcmd": [{"opcode": "0x01010000", "fwStatus": 4}]})");
    start(host);
    QK8_CTRL_STATIC_INFO st{};
    QK8_CTRL_STATIC_INFO* pst = &st;
    QK8_CTRL_RECEPTACLE_INFO_ARRAY* rec = nullptr;
    EXPECT_NE(ArkLIBFacadeCtrl::getInstance()->getControllerInfo(0, &pst, nullptr, &rec, nullptr, nullptr, nullptr,
                                                                 nullptr, nullptr),
              0);
    QK8_CTRL_FUNC_INFO_ARRAY *info = nullptr, *pop = nullptr;
    QK8_CTRL_LIMITED_INFO limited{}, populated{};
    QK8_CTRL_LIMITED_INFO *pl = &limited, *pp = &populated;
    ASSERT_EQ(ArkLIBFacadeFunction::getInstance()->getControllerFunctionInfo(0, &info, &pop, &pl, &pp), 0u);
    // Both counts are lowered to 512, so a caller that loops by either stays within the cap.
    EXPECT_EQ(info->arrayHeader.availableNumberOfElements, 512);
    EXPECT_EQ(info->arrayHeader.numberOfArrayElements, 512);
    // What the discovery's fallback reads: the current function's serial number, and
    // the OEM of a limited record the firmware filled and reports.
    const QK8_CTRL_FUNC_INFO& current = info->_ctrlFuncInfoArray[1];
    EXPECT_EQ(current.status.isCurrentCtrlFunc, 1u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(current.serialNumber)), "MFSERIAL9");
    EXPECT_EQ(ak8HeaderStatus(limited.header.info), AK8_API_BUFFER_STATUS_SUCCESS);
    // The companion record marks which members the firmware filled. Its `oem` is not 0, so the
    // value 3 in the limited record may be used.
    EXPECT_NE(populated.oem, 0);
    EXPECT_EQ(limited.oem, 3);
    qk8FreeRecord(info);
    qk8FreeRecord(pop);
}

// Keys, pass phrases and key identifiers travel in the records only: with the trace
// at its highest level, none of them reaches the trace log.
TEST_F(SimConfigTest, SecretsNeverReachTheTraceLog)
{
    {
        std::ofstream conf("zylcli2conf.ini");
        conf << "DEBUGLEVEL=4\n";
    }
    // The logger is reset and then created anew, so that it reads the configuration file just
    // written. The inner block above has closed that file, which puts its contents on disk first.
    DebugFileLogger::resetForTest();
    DebugFileLogger::getInstance(false);
    start();
    auto text = [](QK8_SECURITY_STR& s, const char* t) {
        s.length = static_cast<U16>(strlen(t));
        memcpy(s.keyString, t, s.length);
    };
    QK8_CTRL_LOCK_KEY k{};
    // The key record goes through create, then the phrase is set again and a foreign drive is
    // unlocked, so the trace covers the calls that carry each of the texts searched for below.
    ASSERT_EQ(ArkLIBFacade::getInstance()->getUpdatedCtrlRef(0, &k.ref.ref), 0);
    k.validValues =
        QK8_CTRL_LOCK_KEY_VALID_KEY_ID | QK8_CTRL_LOCK_KEY_VALID_LOCK_KEY | QK8_CTRL_LOCK_KEY_VALID_SECRET_KEY;
    text(k.keyId, "TraceKeyIdent");
    text(k.lockKey.key, "TraceSecretKey1");
    text(k.secretKey.key, "TracePassPhrase1");
    k.lockKey.lockKeyBinding = QK8_CTRL_LOCK_KEY_BINDING_USER;
    ASSERT_EQ(ArkLIBFacadeSecurity::getInstance()->createCtrlLockKey(0, &k), 0);
    QK8_SECURITY_STR* id = nullptr;
    ASSERT_EQ(ArkLIBFacadeSecurity::getInstance()->getControllerKeyID(0, &id), 0);
    qk8FreeRecord(id);
    QK8_SECURITY_STR pass{};
    text(pass, "TracePassPhrase1");
    DCMD_MBOX m{};
    EXPECT_EQ(ArkLIBFacadeSecurity::getInstance()->setControllerSecretKey(0, m, &pass), 0);
    QK8_REF r{};
    r.qkDevRef.persistentId = 8;
    r.qkDevRef.seqNum = 1;
    auto refs = arrayOf(std::vector<QK8_REF>{r});
    QK8_PD_LOCK_KEY pk{};
    text(pk.keyId, "FOREIGN-KEY-ID");
    text(pk.lockKey.key, "ForeignKey#1");
    std::vector<U8> result(12, 0);
    QK8_BITMAP* out = reinterpret_cast<QK8_BITMAP*>(result.data());
    EXPECT_EQ(ArkLIBFacadeSecurity::getInstance()->setDriveLockKey(0, reinterpret_cast<QK8_REF_ARRAY*>(refs.data()),
                                                                   &pk, nullptr, &out, 12),
              0);
    // The logger is destroyed before the log is opened, so that it has finished writing. The two
    // files are removed to keep this trace level from later tests.
    DebugFileLogger::destroyInstance();
    std::remove("zylcli2conf.ini");
    std::ifstream in("zylcli2.log");
    std::stringstream s;
    s << in.rdbuf();
    std::string log = s.str();
    std::remove("zylcli2.log");
    // Shows that tracing was on and reached the key calls. In an empty log the search below would
    // succeed without meaning.
    EXPECT_NE(log.find("ArkLIBFacadeQK::createCtrlLockKey"), std::string::npos);
    for (const char* secret :
         {"TraceKeyIdent", "TraceSecretKey1", "TracePassPhrase1", "FOREIGN-KEY-ID", "ForeignKey#1"})
        EXPECT_EQ(log.find(secret), std::string::npos) << secret;
}

// What a set request changes, a get reads back, in the next process too.
TEST_F(SimConfigTest, SettingsAreKeptAndReadBack)
{
    start();
    DCMD_MBOX none{};

    // A function's properties (its state locked) and its logical-drive map.
    QK8_CTRL_FUNC_PROPERTIES fp{}, fpp{}, fpm{};
    QK8_CTRL_FUNC_PROPERTIES *a = &fp, *b = &fpp, *c = &fpm;
    ASSERT_EQ(ArkLIBFacadeFunction::getInstance()->getControllerFuncProperties(0, none, &a, &b, &c), 0u);
    EXPECT_EQ(std::string(fp.name), "fn0");
    EXPECT_EQ(fp.firstDevicePersistentId, 0xFFFF);
    // The third record tells which members may be changed: the enabled state is locked by the
    // host, the I/O capability is not. The two writes below confirm both.
    EXPECT_EQ(fpm.status.isEnabled, 0u);
    EXPECT_EQ(fpm.status.isIOCapable, 1u);
    strcpy(fp.name, "front");
    fp.status.isIOCapable = 0;
    fp.firstDevicePersistentId = 8;
    DCMD_MBOX fm{};
    // The reference comes from the record just read and carries its sequence number; the accepted
    // write uses it up.
    fm.w[0] = fp.ref.value;
    ASSERT_EQ(ArkLIBFacadeFunction::getInstance()->setControllerFuncProperties(0, fm, &fp), 0u);
    EXPECT_NE(ArkLIBFacadeFunction::getInstance()->setControllerFuncProperties(0, fm, &fp),
              0u);  // written against the old sequence number
    // Read again for a fresh reference, so that the next refusal is due to the locked state and
    // not to a stale number.
    ASSERT_EQ(ArkLIBFacadeFunction::getInstance()->getControllerFuncProperties(0, none, &a, &b, &c), 0u);
    fp.status.isEnabled = 0;
    fm.w[0] = fp.ref.value;
    EXPECT_EQ(ArkLIBFacadeFunction::getInstance()->setControllerFuncProperties(0, fm, &fp),
              static_cast<U32>(QK8_DCMD_STAT_INVALID_PARAMETER));
    QK8_REF ld{};
    ld.qkDevRef.seqNum = 1;
    auto lds = arrayOf(std::vector<QK8_REF>{ld});
    fm.w[1] = 0;
    ASSERT_EQ(ArkLIBFacadeFunction::getInstance()->setControllerFuncLDMap(0, fm,
                                                                          reinterpret_cast<QK8_REF_ARRAY*>(lds.data())),
              0u);
    // The host offers profiles 1 and 2, so 2 can be selected and 9 cannot.
    ASSERT_EQ(ArkLIBFacadeFunction::getInstance()->setControllerFuncProfileInfo(0, 2, false), 0u);
    EXPECT_NE(ArkLIBFacadeFunction::getInstance()->setControllerFuncProfileInfo(0, 9, false), 0u);
    QK8_CTRL_FUNC_AUTO_ASSIGN_POLICY_PROPERTIES policy{};
    policy.policy = QK8_AUTO_ASSIGN_POLICY_WRR;
    ASSERT_EQ(ArkLIBFacadeFunction::getInstance()->setAutoAssignPolicy(0, &policy), 0u);

    // Auto-configuration, at once for drive 2.
    QK8_AUTOCFG_PROPERTIES ac{};
    ac.primaryAutoCfgOption = QK8_AUTOCFG_SINGLE_PD_R0;
    ASSERT_EQ(ArkLIBFacadeAutoConfig::getInstance()->setAutoConfigurationInfo(0, false, false, &ac, nullptr, nullptr, 0,
                                                                              false),
              0u);
    ac.primaryAutoCfgOption = QK8_AUTOCFG_ADV_HOSTPD;  // not offered
    EXPECT_NE(ArkLIBFacadeAutoConfig::getInstance()->setAutoConfigurationInfo(0, false, false, &ac, nullptr, nullptr, 0,
                                                                              false),
              0u);
    // Each bitmap is 12 bytes: the count and two words for 64 ids. The first names the drives to
    // configure at once, the second receives those for which it worked.
    std::vector<U8> imm(12, 0), succ(12, 0);
    reinterpret_cast<QK8_BITMAP*>(imm.data())->numberOfValidBits = 64;
    qk8BitmapSet(reinterpret_cast<QK8_BITMAP*>(imm.data()), 2);
    QK8_BITMAP* succPtr = reinterpret_cast<QK8_BITMAP*>(succ.data());
    // The host lists this option for immediate use. It acts on drive 2 only and does not replace
    // the option stored before, as the read after the restart shows.
    ac.primaryAutoCfgOption = QK8_AUTOCFG_HOSTPD;
    ASSERT_EQ(ArkLIBFacadeAutoConfig::getInstance()->setAutoConfigurationInfo(
                  0, false, true, &ac, reinterpret_cast<QK8_BITMAP*>(imm.data()), &succPtr, 12, false),
              0u);
    EXPECT_TRUE(qk8BitmapTest(succPtr, 2));

    // Platform security, monitoring and snapdump properties.
    ASSERT_EQ(ArkLIBFacadePlatformSecurity::getInstance()->setKekHmacRekey(0), 0u);
    EXPECT_NE(ArkLIBFacadePlatformSecurity::getInstance()->setKekHmacRekey(0), 0u);  // both slots used
    ASSERT_EQ(ArkLIBFacadePlatformSecurity::getInstance()->setCtrlSIDOwnership(0, QK8_DCMD_CTRL_SID_CREDENTIAL_FW), 0u);
    EXPECT_NE(ArkLIBFacadePlatformSecurity::getInstance()->commitCtrlSvnMgmtInformation(0), 0u);  // nothing pending
    QK8_DPM_PROPERTIES *dv = nullptr, *dp = nullptr, *dm = nullptr;
    QK8_DPM_HISTOGRAM_BIN_ARRAY* bins = nullptr;
    ASSERT_EQ(ArkLIBFacadePerfMonitor::getInstance()->getDPMProperties(0, &dv, &dp, &dm, &bins), 0u);
    // The record is copied because the original is freed below; starting from the values read
    // leaves every member but the period as it was.
    QK8_DPM_PROPERTIES dpm = *dv;
    dpm.period = 120;
    ASSERT_EQ(ArkLIBFacadePerfMonitor::getInstance()->setDPMProperties(0, &dpm), 0u);
    for (void* x : {(void*)dv, (void*)dp, (void*)dm, (void*)bins})
        qk8FreeRecord(x);
    QK8_SNAPDUMP_PROPERTIES sp{};
    sp.maxPowerCyclePersistent = 3;
    ASSERT_EQ(ArkLIBFacadeSnapdump::getInstance()->setSnapdumpProp(0, &sp), 0u);
    QK8_SNAPDUMP_INFO taken{};
    QK8_SNAPDUMP_INFO* takenPtr = &taken;
    // The results not wanted are passed as null; the one wanted is written to the test's own
    // record.
    ASSERT_EQ(
        ArkLIBFacadeSnapdump::getInstance()->getOndemandSnapdumpInfo(0, none, &takenPtr, nullptr, nullptr, nullptr),
        0u);
    EXPECT_EQ(taken.snapDumpTrigger, QK8_SNAPDUMP_TRIGGER_ONDEMAND);

    start();
    ASSERT_EQ(ArkLIBFacadeFunction::getInstance()->getControllerFuncProperties(0, none, &a, &b, &c), 0u);
    EXPECT_EQ(std::string(fp.name), "front");
    // Still 1, because the write that tried to disable the locked function was refused.
    EXPECT_EQ(fp.status.isEnabled, 1u);
    EXPECT_EQ(fp.status.isIOCapable, 0u);
    EXPECT_EQ(fp.firstDevicePersistentId, 8);
    QK8_CTRL_FUNC_LD_MAP_ARRAY* map = nullptr;
    QK8_REF_ARRAY* mapRefs = nullptr;
    ASSERT_EQ(ArkLIBFacadeFunction::getInstance()->getControllerFuncLDMapInfo(0, 0, &map, &mapRefs), 0u);
    EXPECT_EQ(map->arrayHeader.availableNumberOfElements, 1);
    qk8FreeRecord(map);
    qk8FreeRecord(mapRefs);
    QK8_CTRL_FUNC_PROFILE_INFO_ARRAY* profiles = nullptr;
    ASSERT_EQ(ArkLIBFacadeFunction::getInstance()->getControllerFuncProfileInfo(0, &profiles), 0u);
    // Both profiles of the host are listed. The mask 12 below keeps two flag bits apart from the
    // others: 4 on the first profile, 8 on the second.
    ASSERT_EQ(profiles->arrayHeader.availableNumberOfElements, 2);
    // The profile selected is requested, taken at the next controller reset; the first
    // stays current until then.
    EXPECT_EQ(profiles->_ctrlprofileInfoArray[0].flags & 12, 4u);
    EXPECT_EQ(profiles->_ctrlprofileInfoArray[1].flags & 12, 8u);
    qk8FreeRecord(profiles);
    QK8_CTRL_FUNC_AUTO_ASSIGN_POLICY_PROPERTIES pv{}, pp{}, pm{}, pd{};
    QK8_CTRL_FUNC_AUTO_ASSIGN_POLICY_PROPERTIES_ARRAY *ps = nullptr, *pi = nullptr;
    ASSERT_EQ(ArkLIBFacadeFunction::getInstance()->getFunctionAutoAssignInfo(0, &pv, &pp, &pm, &ps, &pi, &pd), 0u);
    EXPECT_EQ(pv.policy, QK8_AUTO_ASSIGN_POLICY_WRR);
    qk8FreeRecord(ps);
    qk8FreeRecord(pi);
    QK8_AUTOCFG_PROPERTIES av{}, ap{}, am{}, ad{};
    QK8_AUTOCFG_SUPPORT_ARRAY *as = nullptr, *ai = nullptr;
    ASSERT_EQ(ArkLIBFacadeAutoConfig::getInstance()->getAutoConfigurationInfo(0, &av, &ap, &am, &as, &ai, &ad), 0u);
    // Neither the option refused nor the one applied at once has replaced the stored one. The host
    // supports three options, and the list has as many.
    EXPECT_EQ(av.primaryAutoCfgOption, static_cast<U32>(QK8_AUTOCFG_SINGLE_PD_R0));
    EXPECT_EQ(as->arrayHeader.availableNumberOfElements, 3);
    qk8FreeRecord(as);
    qk8FreeRecord(ai);
    QK8_KEK_HMAC_KEY_INFO kek{};
    QK8_KEK_HMAC_KEY_INFO* kekPtr = &kek;
    ASSERT_EQ(ArkLIBFacadePlatformSecurity::getInstance()->getCtrlKekHmacKeyInformation(0, &kekPtr), 0u);
    // One slot from the host and one from the re-key; the refused second re-key added nothing.
    EXPECT_EQ(kek.usedSlotCount, 2);
    QK8_CTRL_SID_CREDENTIAL_INFO *sid = nullptr, *sidPop = nullptr;
    QK8_BITMAP_BUFFER *byFw = nullptr, *bySet = nullptr;
    ASSERT_EQ(ArkLIBFacadePlatformSecurity::getInstance()->getCtrlSIDOwnershipInfo(0, &sid, &sidPop, &byFw, &bySet, 64),
              0u);
    // Requested: the firmware takes it up when it next starts.
    EXPECT_EQ(sid->requestedSIDCredential, QK8_DCMD_CTRL_SID_CREDENTIAL_FW);
    EXPECT_EQ(sid->currentSIDCredential, QK8_DCMD_CTRL_SID_CREDENTIAL_MSID);
    for (void* x : {(void*)sid, (void*)sidPop, (void*)byFw, (void*)bySet})
        qk8FreeRecord(x);
    ASSERT_EQ(ArkLIBFacadePerfMonitor::getInstance()->getDPMProperties(0, &dv, &dp, &dm, &bins), 0u);
    EXPECT_EQ(dv->period, 120);
    for (void* x : {(void*)dv, (void*)dp, (void*)dm, (void*)bins})
        qk8FreeRecord(x);
    QK8_SNAPDUMP_PROPERTIES sv{}, spop{}, smod{};
    QK8_SNAPDUMP_PROPERTIES *s1 = &sv, *s2 = &spop, *s3 = &smod;
    ASSERT_EQ(ArkLIBFacadeSnapdump::getInstance()->getSnapdumPropInfo(0, &s1, &s2, &s3), 0u);
    EXPECT_EQ(sv.maxPowerCyclePersistent, 3);
    QK8_SNAPDUMP_INFO_ARRAY* list = nullptr;
    ASSERT_EQ(ArkLIBFacadeSnapdump::getInstance()->getSnapdumpInfo(0, &list), 0u);
    EXPECT_EQ(list->arrayHeader.availableNumberOfElements, 2);  // the stored one and the one taken
    qk8FreeRecord(list);
    ASSERT_EQ(ArkLIBFacadeSnapdump::getInstance()->clearSnapdump(0), 0u);
    // The first clear removed both dumps, so there is nothing left for a second.
    EXPECT_NE(ArkLIBFacadeSnapdump::getInstance()->clearSnapdump(0), 0u);
}

// One logical drive goes through its maintenance: preserved cache, bad block log, expansion, erase
// methods, resizing of its array. The test clock lets the expansion run to its end without
// waiting.
TEST_F(SimConfigTest, LogicalDriveMaintenance)
{
    TestClock clock;
    gClockMs = 1'750'000'000'000ull;
    start();
    DCMD_MBOX ld{};
    ld.w[0] = 0x00010000;
    // Preserved cache keeps the drive from a delete that does not discard it.
    EXPECT_NE(ArkLIBFacadeConfig::getInstance()->deleteLD(0, ld), 0);
    QK8_REF r{};
    r.qkDevRef.seqNum = 1;
    auto refs = arrayOf(std::vector<QK8_REF>{r});
    // Clearing takes a list of references and not a mailbox. The same request fails the second
    // time, since the drive has no preserved cache left.
    ASSERT_EQ(ArkLIBFacadeConfig::getInstance()->clearPinnedCache(0, reinterpret_cast<QK8_REF_ARRAY*>(refs.data())), 0);
    EXPECT_NE(ArkLIBFacadeConfig::getInstance()->clearPinnedCache(0, reinterpret_cast<QK8_REF_ARRAY*>(refs.data())), 0);

    QK8_LD_BBM_LOG log{};
    DCMD_MBOX t{};
    ASSERT_EQ(ArkLIBFacadeConfig::getInstance()->getLdBBMLog(0, t, &log), 0);
    // The counts are those the host gives its logical drive, three corrected and one not.
    EXPECT_EQ(log.numCorrected, 3u);
    EXPECT_EQ(log.numUnCorrected, 1u);
    ASSERT_EQ(ArkLIBFacadeConfig::getInstance()->clearLdBBMT(0, ld), 0);
    QK8_LD_BBM_LOG_ARRAY* all = nullptr;
    // The log of all drives holds only drives with entries: none once cleared.
    ASSERT_EQ(ArkLIBFacadeConfig::getInstance()->getLdBBMLogAll(0, &all), 0);
    EXPECT_EQ(all->arrayHeader.availableNumberOfElements, 0);
    qk8FreeRecord(all);

    // Growing by half of the free space after it (the drives hold 1953524736 blocks in
    // whole strips of 256 KiB), then an erase to its end.
    QK8_OCE oce{};
    oce.ref.ref = 0x00010000;
    // Half of the free blocks: 1048576 + (1953523712 - 1048576) / 2 = 977286144 on each drive. The
    // drive is a mirror, so this is its new size as well.
    oce.percentExpansion = 50;
    ASSERT_EQ(ArkLIBFacadeConfig::getInstance()->issueStartOCE(0, &oce, nullptr), 0);
    VolumeRecords v;
    ASSERT_EQ(v.read(0), 0);
    // The drive keeps its size until the expansion ends, while its parameters already
    // hold the blocks it grows into on each drive, so that no one takes them meanwhile.
    const U64 used = 1048576u + (1953523712u - 1048576u) / 2;  // of the coerced size, on each drive
    EXPECT_EQ(v.info->sizeInBlocks, 1048576u);
    EXPECT_EQ(v.params->numBlocks, used);
    EXPECT_EQ(qk8GetField(v.params, *qk8FindField(kQk8LdParametersFieldTable, "status.isMorphing")), 1u);
    QK8_SECURE_ERASE_INFO erase{};
    erase.ref.ref = 0x00010000;
    erase.eraseType = QK8_ERASE_NORMAL;
    // Only one operation may run on the drive, so an erase is refused until the expansion is over.
    EXPECT_NE(ArkLIBFacadeConfig::getInstance()->startLDSecureErase(0, &erase), 0);  // the expansion still runs
    // Moves the model 200 seconds on, enough for the expansion to end. The records must be read
    // again: size and blocks now agree and the morphing flag is off.
    gClockMs += 200'000;
    ASSERT_EQ(v.read(0), 0);
    EXPECT_EQ(v.info->sizeInBlocks, used);
    EXPECT_EQ(v.params->numBlocks, used);
    EXPECT_EQ(qk8GetField(v.params, *qk8FindField(kQk8LdParametersFieldTable, "status.isMorphing")), 0u);
    QK8_SECURE_ERASE_INFO_ARRAY* methods = nullptr;
    ASSERT_EQ(ArkLIBFacadeConfig::getInstance()->getVDSecureEraseInfo(0, 0, &methods), 0);
    EXPECT_EQ(methods->arrayHeader.availableNumberOfElements, 3);
    qk8FreeRecord(methods);

    // The array shrinks to what its logical drive needs, never below.
    Config c;
    ASSERT_EQ(c.read(), 0);
    // A copy, so that the changes below do not touch the records read. Its reference goes into the
    // mailbox and the new size into the record.
    QK8_QKARRAY array = c.arrays->_qkArrayArray[0];
    DCMD_MBOX am{};
    am.w[0] = array.ref.ref;
    // One strip below what the logical drive uses on each drive, which is refused; one strip above
    // it is accepted.
    array.sizeInBlocksPerAu = used - 512;
    EXPECT_NE(ArkLIBFacadeConfig::getInstance()->reSizeArray(0, am, &array), 0);
    array.sizeInBlocksPerAu = used + 512;
    ASSERT_EQ(ArkLIBFacadeConfig::getInstance()->reSizeArray(0, am, &array), 0);
    EXPECT_NE(ArkLIBFacadeConfig::getInstance()->reSizeArray(0, am, &array),
              0);  // the array's sequence number moved on
    ASSERT_EQ(c.read(), 0);
    EXPECT_EQ(c.arrays->_qkArrayArray[0].sizeInBlocksPerAu, used + 512);
    // Shrinking gives up space but not the right to it: the array could still grow beyond its new
    // size.
    EXPECT_GT(c.arrays->_qkArrayArray[0].maxSizeInBlocksPerAu, used + 512);

    QK8_CONFIG_SPAN span{};
    DCMD_MBOX sm{};
    // Byte 0 is the RAID level and s[1] the number of drives: eight drives are split into spans of
    // two, four mirrored pairs.
    sm.b[0] = 1;
    sm.s[1] = 8;
    ASSERT_EQ(ArkLIBFacadeConfig::getInstance()->getLDSpanList(0, sm, &span), 0);
    EXPECT_EQ(span.pdPerSpan, 2);
    sm.s[1] = 3;
    EXPECT_NE(ArkLIBFacadeConfig::getInstance()->getLDSpanList(0, sm, &span), 0);  // no RAID 10 of three drives
}
