// The drive and enclosure firmware download in process over the download host: the
// frames the simulated firmware receives per mode and form, in their order (prepare,
// WRITE BUFFER by mode, mirrored I/O, complete), for one drive, two drives one after
// the other, an enclosure and all drives at once; the refusals that send nothing; and
// the frames a failing target must not receive.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "commands/ProcessorRun.h"
#include "commands/drive/DrvOrEncFWDwnldCp.h"
#include "data/CtrlSimSupport.h"
#include "data/config/ConfigDataManager.h"
#include "data/drive/DriveDataManager.h"
#include "facade/ArkLIBFacade.h"
#include "output/json/Elements.h"
#include "platform/sim/SimHost.h"
#include "support/FirmwareImage.h"
#include "wire/MpiDevice.h"
#include "wire/qk8/Common.h"
#include "wire/qk8/DriveOps.h"

namespace {

constexpr U32 kPrepare = 0x020F0100, kComplete = 0x020F0200, kMirror = 0x020F0300;
constexpr U32 kScsiIoCdbOffset = 32;  // in the MPI 3 SCSI I/O request

using Options = std::vector<std::pair<int, std::string>>;

nlohmann::json readHost(const std::string& name)
{
    std::ifstream in(std::string(ZYL_SOURCE_DIR) + "/platform/hosts/" + name + ".json");
    std::stringstream s;
    s << in.rdbuf();
    return nlohmann::json::parse(s.str());
}

std::string image(const std::string& dir, U32 length, const std::string& revision)
{
    const std::string b = firmwareImage(length, revision);
    const std::string path = dir + "/fw" + std::to_string(length) + ".bin";
    std::ofstream(path, std::ios::binary).write(b.data(), static_cast<std::streamsize>(b.size()));
    return path;
}

std::string hex2(U8 v)
{
    char t[4];
    snprintf(t, sizeof t, "%02x", v);
    return t;
}

class DriveFwDownloadCpTest : public ctrltest::CtrlSimTest {
 protected:
    void TearDown() override
    {
        endRun();
        for (const std::string& f : files_)
            std::remove(f.c_str());
        CtrlSimTest::TearDown();
    }
    // One command on controller 0 of the download host (with `faults` added; `staged`: an
    // image waiting for activation in each drive and SES device of enclosure 240), over the
    // slots of enclosure 240 (none: the enclosure form over `enclosures`); the frames
    // the firmware received are in frames_.
    int run(const Options& options, std::vector<int> slots, std::vector<int> enclosures = {240},
            const nlohmann::json& faults = nullptr, bool staged = false)
    {
        endRun();
        nlohmann::json host = readHost("fw-download");
        if (!faults.is_null())
            host["instances"][0]["faults"] = faults;
        if (staged) {
            for (auto& d : host["instances"][0]["controller"]["drives"])
                if (d["enclosure"] == 240)
                    d["activity"]["pendingFirmware"] = "NF";
            host["instances"][0]["controller"]["enclosures"][0]["sesPendingRevision"] = "0102";
        }
        startClean(host.dump());
        frames_.clear();
        {
            std::lock_guard<std::recursive_mutex> g(SimHost::instance().lock());
            SimInstance* inst = SimHost::instance().find(0);
            inst->dcmdArrivalHook = [this](U32 opcode, const U8* mbox, const SimInstance::SimSentRecord& sent) {
                U32 w0 = 0;
                memcpy(&w0, mbox, 4);
                const std::string who =
                    w0 == 0xFFFFFFFF || (w0 & 0xFFFF) == 0xFFFF ? "all" : std::to_string(w0 & 0xFFFF);
                if (opcode == kPrepare)
                    frames_.push_back("prepare " + who);
                else if (opcode == kComplete)
                    frames_.push_back("complete " + who);
                else if (opcode == kMirror) {
                    U32 refBytes = 0, ioBytes = 0;
                    const U8* refs = sent(2, refBytes);
                    const U8* io = sent(3, ioBytes);
                    std::string f = "mirror";
                    if (io && ioBytes >= sizeof(QK8_API_HEADER) + kScsiIoCdbOffset + 2)
                        f += " " + hex2(io[sizeof(QK8_API_HEADER) + kScsiIoCdbOffset + 1]);
                    QK8_ARRAY_HEADER h{};
                    if (refs && refBytes >= sizeof h) {
                        memcpy(&h, refs, sizeof h);
                        for (U16 i = 0; i < h.availableNumberOfElements && sizeof h + 4u * (i + 1) <= refBytes; ++i) {
                            U16 pid = 0;
                            memcpy(&pid, refs + sizeof h + 4 * i, 2);
                            f += " " + std::to_string(pid);
                        }
                    }
                    frames_.push_back(f);
                }
            };
            inst->deviceAnswerHook = [this, inst](U8 function, const U8* frame, const AK8_DRV_BUF_ENTRY*, U32) {
                if (function != MPI3_FUNCTION_SCSI_IO)
                    return;
                MPI3_SCSI_IO_REQUEST req;
                memcpy(&req, frame, sizeof req);
                if (req.CDB[0] == 0x3B || req.CDB[0] == 0x96)
                    frames_.push_back("wb " + std::to_string(inst->deviceLog.back().persistentId) + " " +
                                      hex2(req.CDB[1]));
            };
        }
        cptest::Command command{TOKEN_DOWNLOAD, {}};
        for (int e : enclosures)
            command.options.emplace_back(TOKEN_OBJ_ENCLOSURE, std::to_string(e));
        for (int s : slots)
            command.options.emplace_back(TOKEN_OBJ_SLOT, std::to_string(s));
        command.options.insert(command.options.end(), options.begin(), options.end());
        std::unique_ptr<DrvOrEncFWDwnldCp> processor(DrvOrEncFWDwnldCp::create(17));
        const int status = cptest::runProcessor(*processor, command);
        std::lock_guard<std::recursive_mutex> g(SimHost::instance().lock());
        SimInstance* inst = SimHost::instance().find(0);
        inst->dcmdArrivalHook = nullptr;
        inst->deviceAnswerHook = nullptr;
        return status;
    }
    void endRun()
    {
        ConfigDataManager::freeList();
        DriveDataManager::resetForTest();
        CLIHelper::resetForTest();
    }
    std::string file(U32 length, const std::string& revision = "N2")
    {
        files_.push_back(image(dir_, length, revision));
        return files_.back();
    }
    SimDrive& drive(U16 pid) { return *SimHost::instance().find(0)->ctrl.drive(pid); }

    std::vector<std::string> frames_;
    std::vector<std::string> files_;
};

std::vector<std::string> repeat(std::vector<std::string> v, const std::string& f, int n)
{
    for (int i = 0; i < n; ++i)
        v.push_back(f);
    return v;
}

// 100000 bytes: two chunks of the drives' 64 KiB, four of the enclosure's 32 KiB.
TEST_F(DriveFwDownloadCpTest, FramesPerModeAndFormInTheirOrder)
{
    struct Case {
        const char* name;
        Options options;  // besides the file
        std::vector<int> slots;
        std::vector<std::string> frames;
    };
    const std::vector<std::string> e2 = repeat({}, "wb 40 0e", 2);
    const Case cases[] = {
        {"mode 7", {{TOKEN_MODE, "7"}}, {0}, {"wb 40 07", "prepare 40", "wb 40 07", "complete 40"}},
        {"mode 7 noprepare", {{TOKEN_MODE, "7"}, {TOKEN_NOPREPARE, ""}}, {0}, {"wb 40 07", "wb 40 07"}},
        {"mode 5", {{TOKEN_MODE, "5"}}, {0}, {"prepare 40", "wb 40 05", "complete 40"}},
        {"mode 5 noprepare", {{TOKEN_MODE, "5"}, {TOKEN_NOPREPARE, ""}}, {0}, {"wb 40 05"}},
        {"mode E", {{TOKEN_MODE, ""}, {TOKEN_MODE_E, ""}}, {0}, e2},
        {"mode E activatenow",
         {{TOKEN_MODE, ""}, {TOKEN_MODE_E, ""}, {TOKEN_ACTIVATENOW, ""}},
         {0},
         {"wb 40 0e", "wb 40 0e", "prepare 40", "wb 40 0f", "complete 40"}},
        {"mode E activatenow noprepare",
         {{TOKEN_MODE, ""}, {TOKEN_MODE_E, ""}, {TOKEN_ACTIVATENOW, ""}, {TOKEN_NOPREPARE, ""}},
         {0},
         {"wb 40 0e", "wb 40 0e", "wb 40 0f"}},
        {"mode F", {{TOKEN_MODE, ""}, {TOKEN_MODE_F, ""}}, {0}, {"prepare 40", "wb 40 0f", "complete 40"}},
        {"mode F noprepare", {{TOKEN_MODE, ""}, {TOKEN_MODE_F, ""}, {TOKEN_NOPREPARE, ""}}, {0}, {"wb 40 0f"}},
        {"mode 7 two drives",
         {{TOKEN_MODE, "7"}},
         {0, 1},
         {"wb 40 07", "prepare 40", "wb 40 07", "complete 40", "wb 41 07", "prepare 41", "wb 41 07", "complete 41"}},
        {"mode 7 chunk size given",
         {{TOKEN_MODE, "7"}, {TOKEN_CHUNK_SIZE, "50"}},
         {0},
         {"wb 40 07", "prepare 40", "wb 40 07", "complete 40"}},
        {"mode 7 drive of 128 KiB chunks", {{TOKEN_MODE, "7"}}, {4}, {"prepare 44", "wb 44 07", "complete 44"}},
        // enclosures: the prepare flag is always set
        {"enclosure mode 7",
         {{TOKEN_MODE, "7"}},
         {},
         {"wb 20 07", "wb 20 07", "wb 20 07", "prepare 20", "wb 20 07", "complete 20"}},
        {"enclosure mode 5", {{TOKEN_MODE, "5"}}, {}, {"prepare 20", "wb 20 05", "complete 20"}},
        {"enclosure mode E", {{TOKEN_MODE, ""}, {TOKEN_MODE_E, ""}}, {}, repeat({}, "wb 20 0e", 4)},
        {"enclosure mode E activatenow",
         {{TOKEN_MODE, ""}, {TOKEN_MODE_E, ""}, {TOKEN_ACTIVATENOW, ""}},
         {},
         {"wb 20 0e", "wb 20 0e", "wb 20 0e", "wb 20 0e", "prepare 20", "wb 20 0f", "complete 20"}},
        {"enclosure mode F", {{TOKEN_MODE, ""}, {TOKEN_MODE_F, ""}}, {}, {"prepare 20", "wb 20 0f", "complete 20"}},
        // all at once; mode 7 readies the drives before its last chunk, as for one drive
        {"parallel mode 7",
         {{TOKEN_MODE, "7"}, {TOKEN_PARALLEL, ""}},
         {0, 1},
         {"mirror 07 40 41", "prepare all", "mirror 07 40 41", "complete all"}},
        {"parallel mode 7 noprepare",
         {{TOKEN_MODE, "7"}, {TOKEN_PARALLEL, ""}, {TOKEN_NOPREPARE, ""}},
         {0, 1},
         {"mirror 07 40 41", "mirror 07 40 41"}},
        {"parallel mode 5",
         {{TOKEN_MODE, "5"}, {TOKEN_PARALLEL, ""}},
         {0, 1},
         {"prepare all", "mirror 05 40 41", "complete all"}},
        {"parallel mode E",
         {{TOKEN_MODE, ""}, {TOKEN_MODE_E, ""}, {TOKEN_PARALLEL, ""}},
         {0, 1},
         {"mirror 0e 40 41", "mirror 0e 40 41"}},
        {"parallel mode E activatenow",
         {{TOKEN_MODE, ""}, {TOKEN_MODE_E, ""}, {TOKEN_ACTIVATENOW, ""}, {TOKEN_PARALLEL, ""}},
         {0, 1},
         {"mirror 0e 40 41", "mirror 0e 40 41", "prepare all", "mirror 0f 40 41", "complete all"}},
        {"parallel mode E activatenow noprepare",
         {{TOKEN_MODE, ""}, {TOKEN_MODE_E, ""}, {TOKEN_ACTIVATENOW, ""}, {TOKEN_PARALLEL, ""}, {TOKEN_NOPREPARE, ""}},
         {0, 1},
         {"mirror 0e 40 41", "mirror 0e 40 41", "mirror 0f 40 41"}},
        {"parallel mode F",
         {{TOKEN_MODE, ""}, {TOKEN_MODE_F, ""}, {TOKEN_PARALLEL, ""}},
         {0, 1},
         {"prepare all", "mirror 0f 40 41", "complete all"}},
    };
    for (const Case& c : cases) {
        Options options = c.options;
        const bool activation = std::string(c.name).find("mode F") != std::string::npos;
        if (!activation)
            options.push_back({TOKEN_FILEPATH, file(100000)});
        EXPECT_EQ(run(options, c.slots, {240}, nullptr, activation), 0) << c.name;
        EXPECT_EQ(frames_, c.frames) << c.name;
    }
}

// What reaches the drives is the image: a mode 7 download leaves the new revision, a
// mode E one leaves it waiting until an activation.
TEST_F(DriveFwDownloadCpTest, RevisionsAfterTheDownload)
{
    ASSERT_EQ(run({{TOKEN_MODE, "7"}, {TOKEN_FILEPATH, file(100000, "N7")}}, {0, 1}), 0);
    EXPECT_EQ(drive(40).firmware, "N7");
    EXPECT_EQ(drive(41).firmware, "N7");
    EXPECT_FALSE(drive(40).activity.downloadPrepared);
    ASSERT_EQ(
        run({{TOKEN_MODE, ""}, {TOKEN_MODE_E, ""}, {TOKEN_FILEPATH, file(5000, "NE")}, {TOKEN_PARALLEL, ""}}, {2, 3}),
        0);
    EXPECT_EQ(drive(42).firmware, "A110");
    EXPECT_EQ(drive(42).activity.pendingFirmware, "NE");
}

// A chunk size of no bytes, or of more KiB than 32 bits of bytes hold, is refused
// before any target, as the other refusals are.
TEST_F(DriveFwDownloadCpTest, RefusalsSendNothing)
{
    const std::string image = file(100000);
    const Options modes[] = {{{TOKEN_MODE, "7"}}, {{TOKEN_MODE, "7"}, {TOKEN_PARALLEL, ""}}};
    for (const Options& mode : modes) {
        for (const char* kib : {"0", "4194304", "8388608", "4194305"}) {
            Options o = mode;
            o.push_back({TOKEN_FILEPATH, image});
            o.push_back({TOKEN_CHUNK_SIZE, kib});
            EXPECT_EQ(run(o, {0, 1}), -1) << kib;
            EXPECT_TRUE(frames_.empty()) << kib;
            EXPECT_EQ(run(o, {}), -1) << kib << " enclosure";
            EXPECT_TRUE(frames_.empty()) << kib;
        }
    }
    // activatenow only with modes 7 and E (the grammar offers it with E alone).
    for (const std::vector<int>& slots : {std::vector<int>{0}, std::vector<int>{}}) {
        EXPECT_EQ(run({{TOKEN_MODE, "5"}, {TOKEN_FILEPATH, image}, {TOKEN_ACTIVATENOW, ""}}, slots), -1);
        EXPECT_TRUE(frames_.empty());
        EXPECT_EQ(run({{TOKEN_MODE, ""}, {TOKEN_MODE_F, ""}, {TOKEN_ACTIVATENOW, ""}}, slots), -1);
        EXPECT_TRUE(frames_.empty());
    }
    // Five drives are more than the four of one parallel download; 64 then 128 KiB
    // chunks cannot share one chunk size.
    EXPECT_EQ(run({{TOKEN_MODE, "7"}, {TOKEN_FILEPATH, image}, {TOKEN_PARALLEL, ""}}, {0, 1, 2, 3, 5}), -1);
    EXPECT_TRUE(frames_.empty());
    EXPECT_EQ(run({{TOKEN_MODE, "7"}, {TOKEN_FILEPATH, image}, {TOKEN_PARALLEL, ""}}, {3, 4}), -1);
    EXPECT_TRUE(frames_.empty());
}

// A target whose transfer fails before its own prepare gets no complete command, even
// after a target whose download owed one.
TEST_F(DriveFwDownloadCpTest, FailedTargetGetsNoCompleteLeftFromTheOneBefore)
{
    const nlohmann::json faults = {
        {"devices", {{{"device", 41}, {"opcode", "0x3B"}, {"sense", {{"key", 3}, {"asc", "0x0C"}, {"ascq", 0}}}}}}};
    const Options mode7 = {{TOKEN_MODE, "7"}, {TOKEN_FILEPATH, file(100000)}};
    EXPECT_EQ(run(mode7, {0, 1, 2}, {240}, faults), 255);
    EXPECT_EQ(frames_, (std::vector<std::string>{"wb 40 07", "prepare 40", "wb 40 07", "complete 40", "wb 41 07",
                                                 "wb 42 07", "prepare 42", "wb 42 07", "complete 42"}));
    const Options modeE = {
        {TOKEN_MODE, ""}, {TOKEN_MODE_E, ""}, {TOKEN_ACTIVATENOW, ""}, {TOKEN_FILEPATH, file(100000)}};
    EXPECT_EQ(run(modeE, {0, 1}, {240}, faults), 255);
    EXPECT_EQ(frames_,
              (std::vector<std::string>{"wb 40 0e", "wb 40 0e", "prepare 40", "wb 40 0f", "complete 40", "wb 41 0e"}));
}

// A failed prepare skips the transfer (modes 5, F), its last chunk (mode 7 in parallel)
// or the activation (mode E), and the complete command unless a chunk readied drives.
TEST_F(DriveFwDownloadCpTest, FailedPrepareSkipsWhatFollowsIt)
{
    const nlohmann::json faults = {{"dcmd", {{{"opcode", kPrepare}, {"fwStatus", 3}, {"device", 40}}}}};
    EXPECT_EQ(run({{TOKEN_MODE, "5"}, {TOKEN_FILEPATH, file(5000)}}, {0, 1}, {240}, faults), 255);
    EXPECT_EQ(frames_, (std::vector<std::string>{"prepare 40", "prepare 41", "wb 41 05", "complete 41"}));
    EXPECT_EQ(run({{TOKEN_MODE, ""}, {TOKEN_MODE_E, ""}, {TOKEN_ACTIVATENOW, ""}, {TOKEN_FILEPATH, file(5000)}}, {0},
                  {240}, faults),
              255);
    EXPECT_EQ(frames_, (std::vector<std::string>{"wb 40 0e", "prepare 40"}));
    const nlohmann::json all = {{"dcmd", {{{"opcode", kPrepare}, {"fwStatus", 3}}}}};
    // A hardware error's number is its reason, a PCI error.
    EXPECT_EQ(run({{TOKEN_MODE, "7"}, {TOKEN_FILEPATH, file(5000)}, {TOKEN_PARALLEL, ""}}, {0, 1}, {240}, all), 6);
    EXPECT_EQ(frames_, (std::vector<std::string>{"prepare all"}));
    // Refused before mode 7's last chunk, it ends the transfer there; the chunk that asked
    // the firmware to ready the drives owes the complete.
    EXPECT_EQ(run({{TOKEN_MODE, "7"}, {TOKEN_FILEPATH, file(100000)}, {TOKEN_PARALLEL, ""}}, {0, 1}, {240}, all), 6);
    EXPECT_EQ(frames_, (std::vector<std::string>{"mirror 07 40 41", "prepare all", "complete all"}));
    EXPECT_FALSE(drive(40).activity.downloadPrepared);
    EXPECT_FALSE(drive(41).activity.downloadPrepared);
    EXPECT_EQ(drive(40).firmware, "A110");
}

// A failed complete command ends the command with its status kept in one byte, for a
// drive as for an enclosure; a status whose low byte is 0 does not read as success.
TEST_F(DriveFwDownloadCpTest, FailedCompleteKeepsItsStatusInOneByte)
{
    struct Case {
        U32 fwStatus;
        std::vector<int> slots;
        int status;
    } cases[] = {{0x0C, {0}, 0x0C}, {0x100, {0}, 255}, {0x10C, {}, 0x0C}, {0x100, {}, 255}};
    for (const Case& c : cases) {
        const nlohmann::json faults = {
            {"dcmd", {{{"opcode", kComplete}, {"fwStatus", c.fwStatus}, {"device", c.slots.empty() ? 20 : 40}}}}};
        EXPECT_EQ(run({{TOKEN_MODE, "5"}, {TOKEN_FILEPATH, file(5000)}}, c.slots, {240}, faults), c.status)
            << c.fwStatus;
    }
}

// The per-drive table reads an array the firmware filled: only the entries inside
// its bytes, at least a whole entry apart, whatever its header claims; a drive not in
// the configuration shows "-"; an underrun alone is success and a CHECK CONDITION names
// its sense.
TEST_F(DriveFwDownloadCpTest, TableWalksOnlyTheArraysBytes)
{
    ASSERT_EQ(run({{TOKEN_MODE, ""}, {TOKEN_MODE_F, ""}}, {0}, {240}, nullptr, true), 0);
    TriModeCtrlId id(0, 0, 0, 0, 2, 1, 0, "SN", 0, 0, 0, 0, 0, "");
    TriModeController controller(&id);
    ConfigDataManager::getInstance(&controller)->updateConfig(&controller, false, true, false, false, false);
    struct Case {
        const char* name;
        U16 claimed, stride;
        U32 entries;  // held in the bytes
        size_t rows;
        int result;
    } cases[] = {
        {"as filled", 3, 16, 3, 3, 2},
        {"claims more than it holds", 9, 16, 2, 2, 0x47},
        {"stride below an entry", 3, 4, 3, 3, 2},
        {"wide stride", 3, 32, 3, 1, 0x47},
    };
    for (const Case& c : cases) {
        const U32 bytes = sizeof(QK8_ARRAY_HEADER) + c.entries * 16;
        auto* a = static_cast<QK8_PD_IO_STATUS_ARRAY*>(qk8AllocRecord(bytes));
        a->arrayHeader.availableNumberOfElements = c.claimed;
        a->arrayHeader.sizeOfEachElementInBytes = c.stride;
        QK8_PD_IO_STATUS e[3] = {};
        e[0].ref.qkDevRef.persistentId = 40;
        e[0].IOCStatus = 0x47;
        e[0].IOCLogInfo = 0x31120303;
        e[1].ref.qkDevRef.persistentId = 999;  // left the configuration
        e[1].IOCStatus = 0x45;
        e[2].ref.qkDevRef.persistentId = 41;
        e[2].SCSIStatus = 2;
        e[2].senseKey = 4;
        e[2].asc = 0x44;
        const U32 stride = std::max<U32>(c.stride, 16);
        for (U32 i = 0; i < 3 && (i * stride + 16) <= bytes - sizeof(QK8_ARRAY_HEADER); ++i)
            memcpy(reinterpret_cast<U8*>(a->_pdIoStatusArray) + i * stride, &e[i], 16);
        DrvOrEncFWDwnldCp cp;
        EXPECT_EQ(cp.displayParallelErrorTable(ConfigDataManager::getInstance(&controller), &a, bytes), c.result)
            << c.name;
        const json::Array& rows = cp.objObj["Drive Firmware Download status"];
        ASSERT_EQ(rows.Size(), c.rows) << c.name;
        auto text = [&](size_t row, const char* key) {
            const json::Object& o = rows[row];
            return static_cast<const json::String&>(o[key]).Value();
        };
        EXPECT_EQ(text(0, "Drive"), "240:0") << c.name;
        EXPECT_EQ(text(0, "ErrType"), "IOC") << c.name;
        EXPECT_NE(text(0, "ErrMsg").find(" IOC LogInfo:0x31120303"), std::string::npos) << c.name;
        if (c.rows >= 2 && c.stride <= 16) {
            EXPECT_EQ(text(1, "Drive"), "-") << c.name;
            EXPECT_EQ(text(1, "Status"), "Success") << c.name;
        }
        if (c.rows == 3) {
            EXPECT_EQ(text(2, "Drive"), "240:1") << c.name;
            EXPECT_NE(text(2, "ErrMsg").find(" (Key/ASC/ASCQ:0x4/0x44/0x0)"), std::string::npos) << c.name;
        }
        qk8FreeRecord(a);
        CLIHelper::resetForTest();
    }
}

}  // namespace
