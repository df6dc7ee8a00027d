// The host driver layer: each wrapper's retry and re-check rule against faults the
// simulated driver injects, and the MPI request submission.
#include "arklib/Ak8TestSupport.h"
#include "wire/Ak8Requests.h"
#include "wire/DriverBlocks.h"
#include "wire/MpiWire.h"

using namespace ak8test;

namespace {

// The tests load one simulated controller through hostWith, call a wrapper directly and compare
// its result, the driver status it passes out, the number of callbacks made and the sleeps
// recorded. Table tests call SetUp and TearDown themselves for each row, so that faults, call
// counts and sleeps of one row do not carry over into the next. GoogleTest runs both hooks around
// the whole test as well, so the two must tolerate being run twice in a row.
class DriverTest : public LibraryTest {
 protected:
    // One controller with log data, targets and diagnostic buffers; `faults` are the
    // callbacks' faults ("19": {...}), `states` the adapter states read in turn.
    void hostWith(const std::string& faults, const std::string& states = "1", const std::string& adapter = "",
                  const std::string& driver = "")
    {
        // The JSON text is spliced together, so the fragments differ in form. `adapter` and
        // `driver` follow an earlier member and must start with a comma, as in `, "changeCount":
        // 12`. `states` goes inside an array and `faults` inside an object, so these two take no
        // leading comma, and an empty `faults` leaves a valid empty object.
        loadHost(simHostOf(0, R"("adapter": {"states": [)" + states + "]" + adapter +
                                  R"(}, "driver": {"logDataCount": 2, "hdbTriggerFormat": 1, "targets": [)" + kTargets +
                                  "]" + driver +
                                  R"(, "diagBuffers": [{"type": 1, "status": 2, "trigger": 1, "size": "0x12345"},
                                   {"type": 2, "status": 3, "trigger": 0, "size": "0x800"}]},
                                   "iocFacts": {"IOCNumber": 9, "Flags": 2}, "faults": {"callbacks": {)" +
                                  faults + "}}"));
        bringUp({0});
    }
    // Four devices, of which two are usable: the second has target 0xFFFF and the third has bus
    // 0xFF. The device count is therefore 4, while the filtered list holds persistent IDs 5 and 8.
    // The member is not const because a test may put more entries in front before it calls
    // hostWith.
    std::string kTargets =
        R"({"devHandle": "0x11", "persistentId": 5, "targetId": 0, "bus": 0},
           {"devHandle": "0x12", "persistentId": 6, "targetId": "0xFFFF", "bus": 0},
           {"devHandle": "0x13", "persistentId": 7, "targetId": 3, "bus": "0xFF"},
           {"devHandle": "0x14", "persistentId": 8, "targetId": 4, "bus": 1})";
    // Both fields must match, since state and condition together make the library refuse later
    // commands. It reads the live controller, so table tests ask before they call TearDown.
    bool marked()
    {
        return ctrl(0)->adapterStat.state == AK8_ADAPTER_STATE_FAULT &&
               ctrl(0)->adapterStat.condition == AK8_ADAPTER_CONDITION_UNRECOVERABLE;
    }

    // An IOC facts request through the submission, as the page transport sends it.
    U32 sendFacts(U16 timeout = 0)
    {
        MPI3_IOC_FACTS_REQUEST frame{};
        frame.header.Function = MPI3_FUNCTION_IOC_FACTS;
        // The entry list has a variable length, so it is laid over a byte array sized for two
        // entries. The same array size is later given as listSize, and numOfEntries must agree
        // with it.
        U8 list[ak8BufEntryListSize(2)] = {};
        auto* l = reinterpret_cast<AK8_BUF_ENTRY_LIST*>(list);
        l->numOfEntries = 2;
        // Entry 0 takes the reply or status and entry 1 the facts. Both point at members of the
        // fixture, so a test can still read them after this function has returned.
        l->bufEntry[0] = {AK8_BUF_TYPE_MPI_REPLY_OR_STATUS, {}, sizeof reply_, reinterpret_cast<uintptr_t>(&reply_)};
        l->bufEntry[1] = {AK8_BUF_TYPE_DATA_IN, {}, sizeof facts_, reinterpret_cast<uintptr_t>(&facts_)};
        AK8_MPI_CMD_BLOCK block{};
        block.response = &rsp_;
        block.ctrlId = 0;
        // The length counts 4-byte units after the first 16 bytes of the frame: a frame of 48
        // bytes would give (48 - 16) / 4 = 8.
        block.requestLength = (sizeof frame - 16) / 4;
        block.messageType = 2;
        block.listSize = sizeof list;
        block.timeout = timeout;
        block.bufEntryList = l;
        block.request = &frame;
        // The frame, the entry list and the block are locals, so the pointers handed over are good
        // only until this call returns.
        return issueMpiCallToDriver(&block);
    }
    _AK8_RSP_STATUS_T rsp_{};
    AK8_MPI_REPLY_AREA reply_{};
    MPI3_IOC_FACTS_DATA facts_{};
};

// One row of the submission table. `states` feeds the adapter states, `sends` is the number of MPI
// callbacks expected, and `marked` tells whether the controller must end up as unrecoverable.
struct MpiCase {
    const char* what;
    const char* faults;
    const char* states;
    U32 expected;
    U32 comStatus;
    unsigned sends;
    bool marked;
};

TEST_F(DriverTest, MpiSubmissionFollowsTheAdapterState)
{
    // Two driver statuses, 0x0BAD011F and 0x0BAD000F, make the submission read the adapter state.
    // State 1 gives a failed driver call, 2 faulted, 3 reset in progress, and 4 not operational
    // with the controller marked. A state above 4 or an unreadable one leads to a new send, ten at
    // the most. When the tenth fails too, the result is the last status met: the driver's
    // 0x0BAD011F, or 0x0BAD0007 if reading the adapter was what failed.
    const MpiCase cases[] = {
        {"answered", R"()", "1", 0, 0, 1, false},
        {"invocation fails", R"("19": {"invoke": ["0x0BAD0006"]})", "1", AK8_STATUS_DRIVER_CALL_FAILED, 0x0BAD0006, 1,
         false},
        {"other driver status", R"("19": {"retVal": ["0x0BAD0099"]})", "1", AK8_STATUS_DRIVER_CALL_FAILED, 0x0BAD0099,
         1, false},
        {"trouble, resetting", R"("19": {"retVal": ["0x0BAD011F"]})", "3", AK8_STATUS_CTRL_RESET_IN_PROGRESS, 0xEEEE, 1,
         false},
        {"trouble, faulted", R"("19": {"retVal": ["0x0BAD000F"]})", "2", AK8_STATUS_CTRL_FAULTED, 0xEEEE, 1, false},
        {"trouble, unrecoverable", R"("19": {"retVal": ["0x0BAD011F"]})", "4", AK8_STATUS_CTRL_NOT_OPERATIONAL, 0xEEEE,
         1, true},
        {"trouble, operational", R"("19": {"retVal": ["0x0BAD000F"]})", "1", AK8_STATUS_DRIVER_CALL_FAILED, 0x0BAD000F,
         1, false},
        {"trouble, then answered", R"("19": {"retVal": ["0x0BAD011F", "0x0BAD011F"]})", "9", 0, 0, 3, false},
        {"trouble, adapter status unreadable, then answered",
         R"("19": {"retVal": ["0x0BAD000F"]}, "16": {"retVal": ["5"]})", "1", 0, 0, 2, false},
        {"trouble ten times, state above 4",
         R"("19": {"retVal": ["0x0BAD011F", "0x0BAD011F", "0x0BAD011F", "0x0BAD011F", "0x0BAD011F", "0x0BAD011F", "0x0BAD011F", "0x0BAD011F", "0x0BAD011F", "0x0BAD011F"]})",
         "7", 0x0BAD011F, 0xEEEE, 10, false},
        {"trouble ten times, adapter information cannot be read",
         R"("19": {"retVal": ["0x0BAD000F", "0x0BAD000F", "0x0BAD000F", "0x0BAD000F", "0x0BAD000F", "0x0BAD000F", "0x0BAD000F", "0x0BAD000F", "0x0BAD000F", "0x0BAD000F", "0x0BAD000F"]}, "16": {"invoke": ["0x0BAD0007", "0x0BAD0007", "0x0BAD0007", "0x0BAD0007", "0x0BAD0007", "0x0BAD0007", "0x0BAD0007", "0x0BAD0007", "0x0BAD0007", "0x0BAD0007"]})",
         "1", 0x0BAD0007, 0xEEEE, 10, false},
    };
    for (const MpiCase& c : cases) {
        SetUp();
        hostWith(c.faults, c.states);
        rsp_ = {};
        // 0xEEEE is a value the rows never expect from the driver, so finding it afterwards proves
        // that comStatus was not written. That is the rule when the adapter state decides the
        // result and when all ten sends are used up.
        rsp_.comStatus = 0xEEEE;
        facts_ = {};
        EXPECT_EQ(sendFacts(), c.expected) << c.what;
        EXPECT_EQ(rsp_.comStatus, c.comStatus) << c.what;
        EXPECT_EQ(calls(0, DIRIRE_MPT_COMMAND), c.sends) << c.what;
        // There is one pause between two sends and none after the last: three sends make two
        // sleeps, ten make nine, and a single send makes none.
        EXPECT_EQ(gSleeps.size(), c.sends - 1) << c.what;
        for (unsigned ms : gSleeps)
            EXPECT_EQ(ms, 1000u) << c.what;
        EXPECT_EQ(marked(), c.marked) << c.what;
        // The facts and the reply are checked only on success. They were cleared before the send,
        // so the 9 can only come from the host description in hostWith.
        if (c.expected == 0) {
            EXPECT_EQ(facts_.IOCNumber, 9) << c.what;
            EXPECT_EQ(reply_.replyType, AK8_REPLY_TYPE_STATUS_DESCRIPTOR) << c.what;
        }
        TearDown();
    }
}

TEST_F(DriverTest, UnrecoverableAdapterBlocksFurtherCommandsButPciInformation)
{
    // One fault is enough: the first submission uses it up and marks the controller. The DCMD
    // after it is refused because of that mark and needs no further trouble from the driver.
    hostWith(R"("19": {"retVal": ["0x0BAD011F"]})", "4");
    EXPECT_EQ(sendFacts(), AK8_STATUS_CTRL_NOT_OPERATIONAL);
    Request dcmd(2, AK8_DCMD_PASSTHRU, 0, 0);
    EXPECT_EQ(dcmd.run(), AK8_STATUS_CTRL_NOT_OPERATIONAL);
    Request pci(1, AK8_GET_PCI_INFO, 0, 0);
    // Only the exemption matters here. The request carries no buffers and may fail for that
    // reason, so the test rules out one status and does not demand success.
    EXPECT_NE(pci.run(), AK8_STATUS_CTRL_NOT_OPERATIONAL);
}

TEST_F(DriverTest, TimeoutZeroTakesTheControllersFunctionTimeout)
{
    hostWith("");
    ASSERT_EQ(sendFacts(0), 0u);
    {
        // The simulator's lock is held just for reading the recorded timeout and is released at
        // the end of this block, before the next submission.
        std::lock_guard<std::recursive_mutex> g(SimHost::instance().lock());
        EXPECT_EQ(SimHost::instance().find(0)->lastMptTimeout, 180u);
    }
    ctrl(0)->cmdTimeout.mpi3FunctionTimeout = 90;
    ASSERT_EQ(sendFacts(0), 0u);
    // A timeout other than zero is passed on as given: the driver sees 30 although the
    // controller's own value is now 90.
    ASSERT_EQ(sendFacts(30), 0u);
    std::lock_guard<std::recursive_mutex> g(SimHost::instance().lock());
    EXPECT_EQ(SimHost::instance().find(0)->lastMptTimeout, 30u);
}

TEST_F(DriverTest, MpiSubmissionRefusesWhatItCannotSend)
{
    hostWith("");
    EXPECT_EQ(issueMpiCallToDriver(nullptr), AK8_STATUS_NULL_ARGUMENT);
    // The request and response pointers stay null in this block. The controller ID has to be
    // checked before they are used, and ID 4 fails because only controller 0 was brought up.
    AK8_MPI_CMD_BLOCK block{};
    block.ctrlId = 4;
    EXPECT_EQ(issueMpiCallToDriver(&block), AK8_STATUS_INVALID_CTRL_ID);
}

// One row, shared by three wrappers. The letters ID in `faults` stand for the callback number and
// are replaced for each wrapper before the host is loaded.
struct RecheckCase {
    const char* what;
    const char* faults;  // for callback <ID>
    const char* states;
    U32 expected;
    U32 comStatus;
    bool marked;
    bool resetDiffers = false;  // the reset has a rule of its own (below)
};

TEST_F(DriverTest, ReCheckRuleOfResetLogDataAndEventLog)
{
    // These wrappers look at the adapter state once after trouble. States 0 and 1 return the
    // driver's status and also store it for the caller, and 2, 3 and 4 give their own controller
    // status and leave the caller's word alone. Unlike in the MPI submission, a state above 4 or a
    // failed adapter read counts as success, not as a reason to send again.
    const RecheckCase cases[] = {
        {"answered", R"()", "1", 0, 0xEEEE, false},
        {"other status counts as success", R"("ID": {"retVal": ["0x77"]})", "1", 0, 0xEEEE, false, true},
        {"invocation fails", R"("ID": {"invoke": ["0x0BAD0006"]})", "1", 0x0BAD0006, 0xEEEE, false},
        {"trouble, operational", R"("ID": {"retVal": ["0x0BAD011F"]})", "0", 0x0BAD011F, 0x0BAD011F, false},
        {"trouble, faulted", R"("ID": {"retVal": ["0x0BAD011F"]})", "2", AK8_STATUS_CTRL_FAULTED, 0xEEEE, false},
        {"trouble, resetting", R"("ID": {"retVal": ["0x0BAD000F"]})", "3", AK8_STATUS_CTRL_RESET_IN_PROGRESS, 0xEEEE,
         false},
        {"trouble, unrecoverable", R"("ID": {"retVal": ["0x0BAD000F"]})", "4", AK8_STATUS_CTRL_NOT_OPERATIONAL, 0xEEEE,
         true},
        {"trouble, state above 4", R"("ID": {"retVal": ["0x0BAD000F"]})", "5", 0, 0xEEEE, false},
        {"trouble, adapter information fails", R"("ID": {"retVal": ["0x0BAD000F"]}, "16": {"invoke": ["0x0BAD0006"]})",
         "1", 0, 0xEEEE, false},
    };
    // Lambdas without captures convert to plain function pointers, which brings three different
    // signatures into one table. The caller's status word is the only argument that varies.
    struct Wrapper {
        const char* name;
        U32 id;
        U32 (*call)(U32*);
    } wrappers[] = {
        {"callDriverforDiagReset", DIRIRE_RESET_COMMAND, [](U32* com) { return callDriverforDiagReset(0, com); }},
        {"enableLogData", DIRIRE_ENABLE_LOG_DATA, [](U32* com) { return enableLogData(0, com); }},
        {"enableEventPEL", DIRIRE_ENABLE_PEL, [](U32* com) { return enableEventPEL(0, 0, 0xFFFF, com); }},
    };
    for (const Wrapper& w : wrappers) {
        for (const RecheckCase& c : cases) {
            // The reset does not treat an unknown driver status as success, so that row would fail
            // for it. The test after this one covers its rule.
            if (c.resetDiffers && w.id == DIRIRE_RESET_COMMAND)
                continue;
            SetUp();
            std::string faults = c.faults;
            // Replaces each ID until none is left: for callback 20, `"ID": {` becomes `"20": {`.
            // The loop ends because the inserted text is digits only. Fault texts must not contain
            // the capitals ID anywhere else.
            for (size_t p; (p = faults.find("ID")) != std::string::npos;)
                faults.replace(p, 2, std::to_string(w.id));
            hostWith(faults, c.states);
            U32 com = 0xEEEE;
            EXPECT_EQ(w.call(&com), c.expected) << w.name << ": " << c.what;
            EXPECT_EQ(com, c.comStatus) << w.name << ": " << c.what;
            EXPECT_EQ(marked(), c.marked) << w.name << ": " << c.what;
            // The count of 2 comes from hostWith. It must be stored on each path that reports
            // success, including those where the driver answered with trouble and the adapter
            // state gave no verdict.
            if (w.id == DIRIRE_ENABLE_LOG_DATA && c.expected == 0) {
                EXPECT_EQ(ctrl(0)->logDataCount, 2) << c.what;
            }
            TearDown();
        }
    }
}

// A reset the driver answers with any status but success or adapter trouble was not
// carried out: that status is the result, never success.
TEST_F(DriverTest, AResetTheDriverDidNotCarryOutFailsWithItsStatus)
{
    // Each pair holds the same number twice: as text for the fault description and as the value
    // expected back.
    const std::pair<const char*, U32> answers[] = {
        {"0x77", 0x77}, {"0x0BAD0004", AK8_DRV_RET_BUSY_1}, {"0x0BAD0017", AK8_DRV_RET_RESET_FAILED}};
    for (const auto& [word, retVal] : answers) {
        SetUp();
        hostWith(std::string(R"("20": {"retVal": [")") + word + R"("]})");
        U32 com = 0xEEEE;
        EXPECT_EQ(callDriverforDiagReset(0, &com), retVal) << word;
        EXPECT_EQ(com, retVal) << word;
        EXPECT_FALSE(marked()) << word;
        TearDown();
    }
}

// These rows have no driver status column, because the two wrappers give the caller nothing but
// their return value.
struct RetryCase {
    const char* what;
    const char* faults;  // for callback <ID>
    const char* states;
    U32 expected;
    unsigned calls;
};

TEST_F(DriverTest, RetryRuleOfPciConfigurationAndDriverVersion)
{
    // 0x0BAD0004, 0x0BAD0039 and 0x0BAD011F count as busy here and are tried again, up to ten
    // calls. 0x0BAD000F ends the attempt at once, although the MPI submission re-checks the
    // adapter for it. The busy row lists more than ten faults, so it is the wrapper's limit that
    // stops the calls, not the end of the list. A failed invocation returns its own status
    // unchanged.
    const RetryCase cases[] = {
        {"answered", R"()", "1", 0, 1},
        {"busy three times", R"("ID": {"retVal": ["0x0BAD0004", "0x0BAD0039", "0x0BAD011F"]})", "1", 0, 4},
        {"busy throughout",
         R"("ID": {"retVal": ["0x0BAD0004", "0x0BAD0004", "0x0BAD0004", "0x0BAD0004", "0x0BAD0004", "0x0BAD0004", "0x0BAD0004", "0x0BAD0004", "0x0BAD0004", "0x0BAD0004", "0x0BAD0004", "0x0BAD0004"]})",
         "1", AK8_STATUS_DRIVER_CALL_FAILED, 10},
        {"other status", R"("ID": {"retVal": ["0x0BAD000F"]})", "1", AK8_STATUS_DRIVER_CALL_FAILED, 1},
        {"invocation fails", R"("ID": {"invoke": ["0x0BAD0006"]})", "1", 0x0BAD0006, 1},
    };
    struct Wrapper {
        const char* name;
        U32 id;
        U32 (*call)();
    } wrappers[] = {
        {"getPCIInfoFunc", DIRIRE_PCICONFIG,
         [] {
             // 256 bytes is the smallest buffer the wrapper accepts; the next test shows 255 being
             // refused.
             U8 cfg[256];
             return getPCIInfoFunc(0, cfg, sizeof cfg);
         }},
        {"getDriverVersion", DIRIRE_IOCINFO,
         [] {
             _AK8_DRIVER_VERSION_T v;
             return getDriverVersion(0, &v);
         }},
    };
    for (const Wrapper& w : wrappers) {
        for (const RetryCase& c : cases) {
            SetUp();
            std::string faults = c.faults;
            for (size_t p; (p = faults.find("ID")) != std::string::npos;)
                faults.replace(p, 2, std::to_string(w.id));
            hostWith(faults, c.states, R"(, "pciDeviceId": "0x7E51")", R"(, "name": "zylmpi3", "version": "8.10")");
            EXPECT_EQ(w.call(), c.expected) << w.name << ": " << c.what;
            // The exact count holds only if bringing up the controller leaves no call of this
            // callback counted and no sleep recorded.
            EXPECT_EQ(calls(0, w.id), c.calls) << w.name << ": " << c.what;
            EXPECT_EQ(gSleeps.size(), c.calls - 1) << w.name << ": " << c.what;
            TearDown();
        }
    }
}

TEST_F(DriverTest, PciConfigurationAndDriverTexts)
{
    hostWith("", "1", R"(, "pciDeviceId": "0x7E51", "pciSubsystemId": "0x7E54")",
             R"(, "name": "zylmpi3", "version": "8.10.2", "releaseDate": "2026-03-02")");
    U8 cfg[260];
    EXPECT_EQ(getPCIInfoFunc(0, nullptr, 256), AK8_STATUS_NULL_ARGUMENT);
    EXPECT_EQ(getPCIInfoFunc(0, cfg, 255), AK8_STATUS_INVALID_PARAMETER);
    // Both bad arguments are refused before the driver is asked, so no callback has been counted
    // yet.
    EXPECT_EQ(calls(0, DIRIRE_PCICONFIG), 0u);
    ASSERT_EQ(getPCIInfoFunc(0, cfg, sizeof cfg), 0u);
    // PCI configuration space is little-endian: bytes 0x51 and 0x7E at offsets 2 and 3 give
    // 0x7E51. The subsystem ID is read the same way at 0x2E.
    EXPECT_EQ(cfg[2] | cfg[3] << 8, 0x7E51);
    EXPECT_EQ(cfg[0x2E] | cfg[0x2F] << 8, 0x7E54);
    _AK8_DRIVER_VERSION_T v;
    ASSERT_EQ(getDriverVersion(0, &v), 0u);
    EXPECT_STREQ(v.driverName, "zylmpi3");
    EXPECT_STREQ(v.driverVersion, "8.10.2");
    EXPECT_STREQ(v.releaseDate, "2026-03-02");
    AK8_ADAPTER_INFO_T info;
    ASSERT_EQ(getAK8AdapterInfo(0, &info), 0u);
    U32 device;
    memcpy(&device, info.bytes + 8, 4);
    EXPECT_EQ(device, 0x7E51u);
}

TEST_F(DriverTest, LogDataTargetsChangeCountAndDiagnosticBuffers)
{
    hostWith("", "1", "", R"(, "changeCount": 12)");
    U32 com = 0;
    // This must come before getLogData, because enabling is what stores the controller's entry
    // count of 2, and the buffer below is sized for it.
    ASSERT_EQ(enableLogData(0, &com), 0u);
    // The 0xEE filling shows that the zeros found afterwards were written by the call.
    std::vector<U8> logData(2 * AK8_LOG_DATA_ENTRY_SIZE, 0xEE);
    EXPECT_EQ(getLogData(0, logData.data(), &com), 0u);
    // A controller that logged no event: both slots read back, neither valid.
    EXPECT_EQ(logData[0], 0);
    EXPECT_EQ(logData[AK8_LOG_DATA_ENTRY_SIZE], 0);
    EXPECT_EQ(getLogData(3, logData.data(), &com), AK8_STATUS_INVALID_CTRL_ID);

    U16 changes = 0;
    EXPECT_EQ(getIOCChangeCountFunc(0, &changes), 0u);
    EXPECT_EQ(changes, 12);

    U32 count = 0;
    EXPECT_EQ(getTargetDeviceCount(0, &count), 0u);
    EXPECT_EQ(count, 4u);
    // Room for a 2-byte head and eight 12-byte entries, 98 bytes, matching the limit of 8 passed
    // to the call.
    std::vector<U8> raw(2 + 12 * 8, 0);
    auto* list = reinterpret_cast<AK8_TARGET_DEVICE_LIST*>(raw.data());
    EXPECT_EQ(getTargetDeviceInfoList(0, list, 8), 0u);
    ASSERT_EQ(list->count, 2);  // the entries without target or bus are left out
    EXPECT_EQ(list->entries[0].persistentId, 5);
    EXPECT_EQ(list->entries[1].persistentId, 8);

    // The lookup goes by persistent ID and overwrites the handle. ID 7 is found although its bus
    // is 0xFF, so the filter of the target list does not apply here.
    AK8_DEV_HANDLE_PID_PAIR pair{0xAAAA, 7};
    EXPECT_EQ(callDriverforTargetDeviceInfo(0, &pair, &com), 0u);
    EXPECT_EQ(pair.devHandle, 0x13);
    // An unknown persistent ID is no error: the call returns 0 and leaves the handle as it was. A
    // caller has to preset the handle to notice the miss.
    pair = {0xAAAA, 99};
    EXPECT_EQ(callDriverforTargetDeviceInfo(0, &pair, &com), 0u);
    EXPECT_EQ(pair.devHandle, 0xAAAA);
    EXPECT_EQ(callDriverforTargetDeviceInfo(0, nullptr, &com), AK8_STATUS_NULL_ARGUMENT);

    _AK8_HOST_DIAG_BUFFER_STATUS st;
    memset(&st, 0, sizeof st);
    EXPECT_EQ(queryDiagBuff(0, &st, &com, 5), 0u);
    EXPECT_EQ(st.arrayHeader.info, ak8HeaderInfo(2, 7));
    EXPECT_EQ(st.arrayHeader.numberOfArrayElements, 2);
    EXPECT_EQ(st.arrayHeader.sizeOfEachElementInBytes, 24);
    EXPECT_EQ(st.elementTriggerFormat, 1);
    EXPECT_EQ(st.buffers[0].bufferSize, 0xFFFF);  // too large for 16 bits: the most they say, not the low bits
    EXPECT_EQ(st.buffers[1].bufferSize, 0x800);
    EXPECT_EQ(st.buffers[1].bufferType, 2);
    EXPECT_EQ(st.buffers[1].bufferStatus, 3);

    _AK8_HOST_DIAG_BUFFER_UPLOAD_INPUT in{};
    in.bufferType = 1;
    in.startOffset = 16;
    in.length = 4;
    U8 data[4] = {};
    EXPECT_EQ(uploadDiagBuff(0, &in, data, &com), 0u);
    // The first byte is the start offset XORed with the buffer type: 16 ^ 1 = 17. A start offset
    // that got lost would give 1.
    EXPECT_EQ(data[0], 16 ^ 1);  // the trace pattern of buffer type 1 at offset 16
    EXPECT_EQ(registerDiagBuff(0, 1, &com), 0u);
    EXPECT_EQ(refreshDiagBuff(0, 2, &com), 0u);
}

TEST_F(DriverTest, DiagnosticBufferWrappersReturnTheDriverStatusAndMarkUnrecoverable)
{
    hostWith(R"("28": {"retVal": ["0x0BAD011F"]})", "4");
    U32 com = 0;
    // Unlike the reset, this wrapper returns the driver's own status even when the adapter reports
    // state 4, but it still marks the controller.
    EXPECT_EQ(registerDiagBuff(0, 1, &com), 0x0BAD011Fu);
    EXPECT_EQ(com, 0x0BAD011Fu);
    EXPECT_TRUE(marked());
}

}  // namespace

namespace {

// 5461 entries of 12 bytes take 65532 bytes, the most that a 16-bit size can express; one more
// needs 65544.
TEST_F(DriverTest, TargetListOfMoreThan5461EntriesStaysInsideItsBuffer)
{
    // With 6000 entries a 16-bit buffer size would wrap to room for 538 entries while
    // the driver reports 600 devices.
    std::string targets;
    // Each entry ends with a comma, so the whole text can stand in front of the default targets.
    // Persistent IDs run from 100 to 699 and stay clear of the default 5 to 8.
    for (int i = 0; i < 600; ++i)
        targets += R"({"devHandle": )" + std::to_string(0x100 + i) + R"(, "persistentId": )" + std::to_string(100 + i) +
                   R"(, "targetId": 1, "bus": 0}, )";
    // This has to happen before hostWith, which copies the target text into the host description.
    kTargets = targets + kTargets;
    hostWith("");
    std::vector<U8> raw(2 + 12 * 6000, 0);
    auto* list = reinterpret_cast<AK8_TARGET_DEVICE_LIST*>(raw.data());
    ASSERT_EQ(getTargetDeviceInfoList(0, list, 6000), 0u);
    EXPECT_EQ(list->count, 602);  // and the two usable targets every test host has
    // The 600 added devices come first and keep their order, so index 599 holds ID 100 + 599 =
    // 699.
    EXPECT_EQ(list->entries[599].persistentId, 699);
}

}  // namespace
