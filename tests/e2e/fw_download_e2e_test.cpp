// The drive and enclosure firmware download run end to end on the download host and
// the default site: every mode and option on /cx/ex/sx one by one and in parallel and
// on /cx/ex, the refusals in their order, missing drives and enclosures, failing
// prepares, chunks and completes, and the parallel table with CHECK CONDITION, IOC
// failures and data underruns, the parallel, noprepare and activatenow forms with the
// state's lock held and with its last write cut; text and JSON, whole output and exit
// status, and the revision a later run reads.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "e2e/CaseRun.h"
#include "e2e/E2eTexts.h"
#include "e2e/ExpectedFiles.h"
#include "e2e/RunProgram.h"
#include "e2e/StateWriteCut.h"
#include "support/FirmwareImage.h"

namespace {

// Cases whose answer is another case's, and the case whose file they read.
const e2e::SameAnswers kSameAnswers("fw_download",
                                    {
                                        {"PlainImageMode5", "Mode261ActsAs5"},
                                        {"DefaultTruncatedActivateNow", "DefaultModeFNothingStaged"},
                                        {"DefaultTruncatedActivateNowJ", "DefaultModeFNothingStagedJ"},

                                        {"MissingFileBeforeMode", "ctrl_flash/EmptyFile"},
                                        {"NoDriveFound", "drive_ops/StartLocateNoDrive"},
                                        {"EnclTruncatedMode7", "PlainImageEnclMode7"},
                                        {"TruncatedMode7", "PlainImageMode7"},
                                        {"CutMode5", "CutMode7"},
                                        {"CutMode5J", "CutMode7J"},
                                        {"ParallelMode5WaitingImageActivated", "ParallelWaitingImageActivated"},
                                        {"ModeFRefusedYetDone", "ActivationRefusedYetDone"},
                                        {"ParallelModeFRefusedYetDone", "ParallelActivationRefusedYetDone"},
                                        // readied before its last chunk, mode 7 meets the lock at its first one
                                        {"LockParallelMode7", "LockParallelModeEActivateNow"},
                                        {"LockParallelMode7J", "LockParallelModeEActivateNowJ"},
                                        {"LockMode5Noprepare", "LockMode5"},
                                        {"LockMode5NoprepareJ", "LockMode5J"},
                                        {"LockMode7", "LockMode7Noprepare"},
                                        {"LockMode7J", "LockMode7NoprepareJ"},
                                        {"LockModeEActivateNow", "LockMode7Noprepare"},
                                        {"LockModeEActivateNowJ", "LockMode7NoprepareJ"},
                                        {"LockModeEActivateNowNoprepare", "LockMode7Noprepare"},
                                        {"LockModeEActivateNowNoprepareJ", "LockMode7NoprepareJ"},
                                        {"CutModeEActivateNowNoprepare", "CutMode7Noprepare"},
                                        {"CutModeEActivateNowNoprepareJ", "CutMode7NoprepareJ"},
                                        {"CutParallelMode5", "CutParallelMode7"},
                                        {"CutParallelMode5J", "CutParallelMode7J"},
                                        {"CutParallelMode5Noprepare", "CutParallelMode7"},
                                        {"CutParallelMode5NoprepareJ", "CutParallelMode7J"},
                                        {"CutParallelMode7Noprepare", "CutParallelMode7"},
                                        {"CutParallelMode7NoprepareJ", "CutParallelMode7J"},
                                        {"CutParallelModeE", "CutParallelMode7"},
                                        {"CutParallelModeEJ", "CutParallelMode7J"},
                                        {"CutParallelModeEActivateNow", "CutParallelMode7"},
                                        {"CutParallelModeEActivateNowJ", "CutParallelMode7J"},
                                        {"CutParallelModeEActivateNowNoprepare", "CutParallelMode7"},
                                        {"CutParallelModeEActivateNowNoprepareJ", "CutParallelMode7J"},
                                        {"LockParallelModeEActivateNowNoprepare", "LockParallelModeEActivateNow"},
                                        {"LockParallelModeEActivateNowNoprepareJ", "LockParallelModeEActivateNowJ"},
                                        {"LockParallelModeE", "LockParallelModeEActivateNow"},
                                        {"LockParallelModeEJ", "LockParallelModeEActivateNowJ"},
                                        {"LockParallelMode7Noprepare", "LockParallelModeEActivateNow"},
                                        {"LockParallelMode7NoprepareJ", "LockParallelModeEActivateNowJ"},
                                        {"LockParallelMode5Noprepare", "LockParallelModeEActivateNow"},
                                        {"LockParallelMode5NoprepareJ", "LockParallelModeEActivateNowJ"},
                                    });

// What stands in the run's way: nothing, the state's lock held by another run (every
// change is answered busy), or the state's write cut one byte short of its whole size (the
// change's last write is lost).
enum class Fault { None, LockHeld, CutWrite };

struct FwDownloadCase {
    std::string name;
    std::string host;
    std::vector<std::string> args;
    int exitStatus;
    Fault fault = Fault::None;
    // The revisions a later run reads of /c0/e240/s0, s1, ... (none: not read).
    std::vector<const char*> runs = {};
};

void PrintTo(const FwDownloadCase& c, std::ostream* os)
{
    *os << c.name;
}

// An image of no format the drives know, its first bytes a revision.
std::string plainImage(size_t length)
{
    std::string b(length, '\0');
    b.replace(0, 4, "1.00");
    return b;
}

// The images every run finds in its folder: fw.bin (100000 bytes, two chunks of
// 64 KiB), big.bin (one byte beyond 1 MiB), empty.bin, and images without a header of
// 131072, 100000 and 200000 bytes (plain.bin, plain100k.bin, plain200k.bin), and
// trunc.rom, the first 100000 bytes of an image whose header names 200000.
void writeImages(const ScratchFolder& dir)
{
    dir.write("trunc.rom", firmwareImage(200000, "N710").substr(0, 100000));
    dir.write("plain.bin", plainImage(131072));
    dir.write("plain100k.bin", plainImage(100000));
    dir.write("plain200k.bin", plainImage(200000));
    dir.write("fw.bin", firmwareImage(100000, "N710"));
    dir.write("big.bin", firmwareImage(1048577, "NBIG"));
    dir.write("empty.bin", "");
}

class FwDownloadE2eTest : public ::testing::TestWithParam<FwDownloadCase> {};

// The run with the state's lock held beside it, as another run holding it halfway
// through its change would.
RunResult runWithStateLockHeld(const ScratchFolder& dir, const std::string& host, std::vector<std::string> args)
{
    dir.write("test.host", host);
    const int held = ::open((dir.path() + "/host.state.lock").c_str(), O_RDWR | O_CREAT, 0600);
    EXPECT_EQ(flock(held, LOCK_EX), 0);
    args.push_back("nolog");
    RunResult r = runProgram(dir, args, {"ZYLCLI2_HOST=" + dir.path() + "/test.host"}, 120, true);
    ::close(held);
    r.out = withoutOs(r.out);
    return r;
}

TEST_P(FwDownloadE2eTest, WholeOutputAndExitStatus)
{
    const FwDownloadCase& c = GetParam();
    ScratchFolder dir;
    writeImages(dir);
    if (c.fault == Fault::None) {
        expectCaseRun("fw_download", c, E2eTime::kAsWritten, dir);
    } else {
        const RunResult r = c.fault == Fault::LockHeld ? runWithStateLockHeld(dir, c.host, c.args)
                                                       : runWithStateCut(dir, c.host, c.args);
        expectOneRun("fw_download", c.name, c.args, c.exitStatus, e2eStatusOf(c.exitStatus), r, e2eAsWritten);
        if (c.fault == Fault::LockHeld) {
            EXPECT_NE(r.err.find("the change is refused"), std::string::npos) << r.err;
        }
    }
    for (size_t slot = 0; slot < c.runs.size(); ++slot) {
        const std::string path = "/c0/e240/s" + std::to_string(slot);
        const std::string doc = documentText(runOnHost(dir, c.host, {path, "show", "all", "J"}).out);
        EXPECT_NE(doc.find(std::string("\"Firmware Revision Level\" : \"") + c.runs[slot] + "\""), std::string::npos)
            << path << doc;
    }
}

const std::string kHost = sampleHost("fw-download");

// The download host with faults of its first controller.
std::string withFaults(const std::string& faults)
{
    return sampleHostWith("fw-download", "\"instance\": 0,", "\"instance\": 0, \"faults\": {" + faults + "},");
}

// `host` with faults of its first controller.
std::string withFaultsOn(const std::string& host, const std::string& faults)
{
    nlohmann::ordered_json h = nlohmann::ordered_json::parse(host);
    h["instances"][0]["faults"] = nlohmann::ordered_json::parse("{" + faults + "}");
    return h.dump(1);
}

// The download host with an image waiting for activation in drives 240:0-1 and the
// SES device of enclosure 240.
std::string staged()
{
    nlohmann::ordered_json host = nlohmann::ordered_json::parse(kHost);
    nlohmann::ordered_json& c = host["instances"][0]["controller"];
    for (auto& d : c["drives"])
        if (d["enclosure"] == 240 && d["slot"] < 2)
            d["activity"]["pendingFirmware"] = "N710";
    c["enclosures"][0]["sesPendingRevision"] = "0102";
    return host.dump(1);
}

// The download host with an image of revision A120 waiting on drive 240:1 since before.
std::string waitingOnSlot1()
{
    nlohmann::ordered_json host = nlohmann::ordered_json::parse(kHost);
    for (auto& d : host["instances"][0]["controller"]["drives"])
        if (d["enclosure"] == 240 && d["slot"] == 1)
            d["activity"]["pendingFirmware"] = "A120";
    return host.dump(1);
}

std::vector<std::string> dl(const std::string& path, std::vector<std::string> rest)
{
    std::vector<std::string> a{path, "download"};
    a.insert(a.end(), rest.begin(), rest.end());
    return a;
}

std::vector<std::string> withJ(std::vector<std::string> args)
{
    args.push_back("J");
    return args;
}

std::vector<FwDownloadCase> cases()
{
    const std::string s01 = "/c0/e240/s0-1", e240 = "/c0/e240", e252s3 = "/c0/e252/s3";
    const std::string activating = staged();
    const std::string checkCondition = withFaults(R"("mirrorIo": [{"drive": 41, "sense": "HardwareError"}])");
    // The activation after the two chunks of fw.bin, and an activation alone, refused.
    const std::string refuseAfter2 =
        R"("devices": [{"device": 40, "opcode": "0x3B", "after": 2, "sense": {"key": 4, "asc": "0x44", "ascq": 0}}])";
    const std::string activationRefused = withFaults(refuseAfter2);
    const std::string parallelActivationRefused =
        withFaults(R"("mirrorIo": [{"drive": 41, "sense": "HardwareError", "after": 2}])");
    const std::string stagedRefused = withFaultsOn(
        activating, R"("devices": [{"device": 40, "opcode": "0x3B", "sense": {"key": 4, "asc": "0x44", "ascq": 0}}])");
    const std::string waitingRefused =
        withFaultsOn(waitingOnSlot1(),
                     R"("devices": [{"device": 41, "opcode": "0x3B", "sense": {"key": 4, "asc": "0x44", "ascq": 0}}])");
    const std::vector<std::string> eNow0 = dl("/c0/e240/s0", {"file=fw.bin", "mode=e", "activatenow"}),
                                   eNow01 = dl(s01, {"file=fw.bin", "mode=e", "activatenow", "parallel"});
    const std::vector<const char*> runsNew = {"N710", "N710"}, runsWaiting = {"N710", "A120"};
    const std::string waitingCheckCondition =
        withFaultsOn(waitingOnSlot1(), R"("mirrorIo": [{"drive": 41, "sense": "HardwareError"}])");
    const std::string parallelStagedRefused =
        withFaultsOn(activating, R"("mirrorIo": [{"drive": 41, "sense": "HardwareError"}])");
    return {
        // one drive after the other
        {"Mode7", kHost, dl(s01, {"file=fw.bin", "mode=7"}), 0},
        {"Mode7J", kHost, dl(s01, {"file=fw.bin", "mode=7", "J"}), 0},
        {"Mode7Noprepare", kHost, dl(s01, {"file=fw.bin", "mode=7", "noprepare"}), 0},
        {"Mode7ChunkSize", kHost, dl("/c0/e240/s4", {"file=fw.bin", "mode=7", "chunksize=16"}), 0},
        {"Mode5", kHost, dl("/c0/e240/s2", {"file=fw.bin", "mode=5"}), 0},
        {"Mode5J", kHost, dl("/c0/e240/s2", {"file=fw.bin", "mode=5", "J"}), 0},
        {"Mode261ActsAs5", kHost, dl("/c0/e240/s2", {"file=fw.bin", "mode=261"}), 0},
        {"ModeE", kHost, dl(s01, {"file=fw.bin", "mode=E"}), 0},
        {"ModeEActivateNowJ", kHost, dl(s01, {"file=fw.bin", "mode=E", "activatenow", "J"}), 0},
        {"ModeF", activating, dl(s01, {"mode=F"}), 0},
        {"ModeFNoprepareJ", activating, dl(s01, {"mode=F", "noprepare", "J"}), 0},
        // An activation with no whole image waiting is refused by the drive.
        {"ModeFNothingStaged", kHost, dl(s01, {"mode=F"}), 255},
        {"MissingSlot", kHost, dl("/c0/e240/s0,7", {"file=fw.bin", "mode=7"}), 255},
        {"MissingSlotJ", kHost, dl("/c0/e240/s7,0", {"file=fw.bin", "mode=7", "J"}), 255},
        {"BadDrivePrepareRefused", kHost, dl("/c0/e240/s5-6", {"file=fw.bin", "mode=5"}), 255},
        {"NoDriveFound", kHost, dl("/c0/e9/s1", {"file=fw.bin", "mode=7"}), 255},
        {"ChunkFails",
         withFaults(
             R"("devices": [{"device": 41, "opcode": "0x3B", "after": 1, "sense": {"key": 3, "asc": "0x0C", "ascq": 0}}])"),
         dl(s01, {"file=fw.bin", "mode=7"}), 255},
        {"DriveCompleteFails", withFaults(R"("dcmd": [{"opcode": "0x020F0200", "fwStatus": "0x0C", "device": 40}])"),
         dl(s01, {"file=fw.bin", "mode=5"}), 12},
        {"DriveCompleteFailsLowByteZero",
         withFaults(R"("dcmd": [{"opcode": "0x020F0200", "fwStatus": "0x100", "device": 41}])"),
         dl(s01, {"file=fw.bin", "mode=5", "J"}), 255},
        // refusals before any target
        {"ModeZero", kHost, dl(s01, {"file=fw.bin", "mode=0"}), 255},
        {"ModeThree", kHost, dl(s01, {"file=fw.bin", "mode=3"}), 255},
        {"MissingFileBeforeMode", kHost, dl(s01, {"file=none.bin", "mode=3"}), 255},
        {"FolderAsFile", kHost, dl(s01, {"file=.", "mode=7"}), 255},
        {"EmptyFile", kHost, dl(s01, {"file=empty.bin", "mode=7"}), 255},
        {"ChunkSizeWithMode5", kHost, dl(s01, {"file=fw.bin", "mode=5", "chunksize=64"}), 255},
        {"ChunkSizeAboveTransfer", kHost, dl(s01, {"file=fw.bin", "mode=7", "chunksize=2048"}), 255},
        {"ChunkSizeZero", kHost, dl(s01, {"file=fw.bin", "mode=7", "chunksize=0"}), 255},
        {"ChunkSizeWrapsJ", kHost, dl(s01, {"file=fw.bin", "mode=E", "chunksize=4194304", "parallel", "J"}), 255},
        {"Mode5ImageAboveTransfer", kHost, dl(s01, {"file=big.bin", "mode=5"}), 255},
        {"NoTransferSizeChunk", kHost, dl("/c1/e241/s0", {"file=fw.bin", "mode=7", "chunksize=32"}), 255},
        {"NoTransferSizeMode5", kHost, dl("/c1/e241/s0", {"file=fw.bin", "mode=5"}), 255},
        // enclosures
        {"EnclMode7", kHost, dl(e240, {"file=fw.bin", "mode=7"}), 0},
        {"EnclMode7J", kHost, dl(e240, {"file=fw.bin", "mode=7", "J"}), 0},
        {"EnclMode5", kHost, dl(e240, {"file=fw.bin", "mode=5"}), 0},
        {"EnclModeEActivateNowBufferId", kHost, dl(e240, {"file=fw.bin", "mode=E", "activatenow", "bufferid=2"}), 0},
        {"EnclModeF", activating, dl(e240, {"mode=F", "bufferid=2"}), 0},
        {"EnclModeFNothingStaged", kHost, dl(e240, {"mode=F", "bufferid=2"}), 255},
        {"EnclListedTwiceAndMissing", kHost, dl("/c0/e240,5,240", {"file=fw.bin", "mode=7"}), 255},
        {"EnclListedTwiceAndMissingJ", kHost, dl("/c0/e5,240", {"file=fw.bin", "mode=7", "J"}), 255},
        {"EnclNoSesDevice", sampleHostWith("fw-download", "\"sesId\": 20,", ""), dl(e240, {"file=fw.bin", "mode=7"}),
         255},
        {"EnclChunkSizeWithMode5", kHost, dl(e240, {"file=fw.bin", "mode=5", "chunksize=64"}), 255},
        {"EnclCompleteFails", withFaults(R"("dcmd": [{"opcode": "0x020F0200", "fwStatus": "0x10C", "device": 20}])"),
         dl(e240, {"file=fw.bin", "mode=5"}), 12},
        // all drives at once
        {"Parallel", kHost, dl("/c0/e240/s0-3", {"file=fw.bin", "mode=7", "parallel"}), 0},
        {"ParallelJ", kHost, dl("/c0/e240/s0-3", {"file=fw.bin", "mode=7", "parallel", "J"}), 0},
        {"ParallelMode5", kHost, dl(s01, {"file=fw.bin", "mode=5", "parallel"}), 0},
        {"ParallelModeEActivateNow", kHost, dl(s01, {"file=fw.bin", "mode=E", "activatenow", "parallel"}), 0},
        {"ParallelModeF", activating, dl(s01, {"mode=F", "parallel"}), 0},
        {"ParallelModeFNothingStaged", kHost, dl(s01, {"mode=F", "parallel"}), 2},
        {"ParallelChunkAboveTransferAllowed", kHost, dl(s01, {"file=fw.bin", "mode=7", "chunksize=2048", "parallel"}),
         255},
        {"ParallelFiveDrives", kHost, dl("/c0/e240/s0-3,5", {"file=fw.bin", "mode=7", "parallel"}), 255},
        {"ParallelFiveDrivesNoprepare", kHost,
         dl("/c0/e240/s0-3,5", {"file=fw.bin", "mode=7", "parallel", "noprepare"}), 0},
        {"ParallelChunks64Then128", kHost, dl("/c0/e240/s3-4", {"file=fw.bin", "mode=7", "parallel"}), 255},
        {"ParallelChunks128Then64", kHost, dl("/c0/e240/s4-5", {"file=fw.bin", "mode=7", "parallel"}), 0},
        {"ParallelNoReplicatedIoNoprepare", kHost,
         dl("/c1/e241/s0-1", {"file=fw.bin", "mode=7", "parallel", "noprepare"}), 255},
        {"ParallelNoReplicatedIo", kHost, dl("/c1/e241/s0-1", {"file=fw.bin", "mode=7", "parallel"}), 0},
        {"ParallelCheckCondition", checkCondition, dl(s01, {"file=fw.bin", "mode=5", "parallel"}), 2},
        {"ParallelCheckConditionJ", checkCondition, dl(s01, {"file=fw.bin", "mode=5", "parallel", "J"}), 2},
        {"ParallelUnderrun", withFaults(R"("mirrorIo": [{"drive": 40, "iocStatus": "0x45"}])"),
         dl(s01, {"file=fw.bin", "mode=5", "parallel"}), 0},
        {"ParallelIocFailure",
         withFaults(R"("mirrorIo": [{"drive": 41, "iocStatus": "0x47", "iocLogInfo": "0x31120303"}])"),
         dl(s01, {"file=fw.bin", "mode=7", "parallel"}), 0x47},
        // An activation the drive refuses, whose complete then activates the waiting image:
        // the drive runs it, and its row says so and names the refusal.
        {"ActivationRefusedYetDone", activationRefused, eNow0, 0, Fault::None, {"N710"}},
        {"ActivationRefusedYetDoneJ", activationRefused, withJ(eNow0), 0, Fault::None, {"N710"}},
        {"ModeFRefusedYetDone", stagedRefused, dl("/c0/e240/s0", {"mode=F"}), 0, Fault::None, {"N710", "A110"}},
        {"ParallelActivationRefusedYetDone", parallelActivationRefused, eNow01, 0, Fault::None, runsNew},
        {"ParallelActivationRefusedYetDoneJ", parallelActivationRefused, withJ(eNow01), 0, Fault::None, runsNew},
        {"ParallelModeFRefusedYetDone", parallelStagedRefused, dl(s01, {"mode=F", "parallel"}), 0, Fault::None,
         runsNew},
        // A download that fails after its prepare, whose complete activates the image that
        // waited from before: the row fails and names what the drive now runs.
        {"Mode5WaitingImageActivated",
         waitingRefused,
         dl("/c0/e240/s1", {"file=fw.bin", "mode=5"}),
         255,
         Fault::None,
         {"A110", "A120"}},
        {"ParallelWaitingImageActivated", waitingCheckCondition, eNow01, 2, Fault::None, runsWaiting},
        {"ParallelWaitingImageActivatedJ", waitingCheckCondition, withJ(eNow01), 2, Fault::None, runsWaiting},
        {"ParallelMode5WaitingImageActivated", waitingCheckCondition, dl(s01, {"file=fw.bin", "mode=5", "parallel"}), 2,
         Fault::None, runsWaiting},
        {"ParallelModeEFailedTransferKeepsItsRow", checkCondition,
         dl("/c0/e240/s0-2", {"file=fw.bin", "mode=E", "activatenow", "parallel"}), 2},
        {"ParallelMissingSlot", kHost, dl("/c0/e240/s0,7", {"file=fw.bin", "mode=7", "parallel"}), 255},
        {"ParallelMissingSlotJ", kHost, dl("/c0/e240/s0,7", {"file=fw.bin", "mode=7", "parallel", "J"}), 255},
        {"ParallelTransferFailsWhole", withFaults(R"("dcmd": [{"opcode": "0x020F0300", "fwStatus": 3}])"),
         dl(s01, {"file=fw.bin", "mode=7", "parallel"}), 6},
        {"ParallelPrepareFails", withFaults(R"("dcmd": [{"opcode": "0x020F0100", "fwStatus": 3}])"),
         dl(s01, {"file=fw.bin", "mode=5", "parallel"}), 6},
        // the unconfigured bad drive of slot 6 takes no download, alone or beside another
        {"ParallelBadDriveFailsMode5", kHost, dl("/c0/e240/s5-6", {"file=fw.bin", "mode=5", "parallel"}), 2},
        {"ParallelBadDriveFailsMode7J", kHost, dl("/c0/e240/s5-6", {"file=fw.bin", "mode=7", "parallel", "J"}), 2},
        // An image in chunks without the header that gives its length is refused at its
        // first chunk (invalid field in the parameter list); whole in one command it is
        // taken.
        {"PlainImageMode7", kHost, dl("/c0/e240/s0", {"file=plain.bin", "mode=7"}), 255},
        {"PlainImage100kMode7J", kHost, dl("/c0/e240/s0", {"file=plain100k.bin", "mode=7", "J"}), 255},
        {"PlainImage200kModeE", kHost, dl("/c0/e240/s1", {"file=plain200k.bin", "mode=E"}), 255},
        {"PlainImageParallel", kHost, dl("/c0/e240/s0-3", {"file=plain.bin", "mode=7", "parallel"}), 2},
        {"PlainImageEnclMode7", kHost, dl(e240, {"file=plain.bin", "mode=7"}), 255},
        {"PlainImageMode5", kHost, dl("/c0/e240/s2", {"file=plain.bin", "mode=5"}), 0},
        // the default site: no parallel download, one SES device
        {"DefaultParallelRefused", defaultHost(), dl("/c0/e252/s10", {"file=fw.bin", "mode=7", "parallel"}), 255},
        {"DefaultEnclosureModeE", defaultHost(), dl("/c0/e252", {"file=fw.bin", "mode=E"}), 0},
        // Nothing staged, or an image whose chunks never complete it: the activation fails
        // with the drive's sense.
        {"DefaultModeFNothingStaged", defaultHost(), dl(e252s3, {"mode=f"}), 255},
        {"DefaultModeFNothingStagedJ", defaultHost(), dl(e252s3, {"mode=f", "J"}), 255},
        // An image whose header names more than the file holds: its last chunk, after the
        // prepare, is refused by the device, for a drive and an enclosure alike.
        {"DefaultTruncatedMode7", defaultHost(), dl(e252s3, {"file=trunc.rom", "mode=7"}), 255},
        {"DefaultTruncatedMode7J", defaultHost(), dl(e252s3, {"file=trunc.rom", "mode=7", "J"}), 255},
        {"TruncatedMode7", kHost, dl("/c0/e240/s0", {"file=trunc.rom", "mode=7"}), 255},
        {"EnclTruncatedMode7", kHost, dl(e240, {"file=trunc.rom", "mode=7"}), 255},
        {"EnclTruncatedMode7J", kHost, dl(e240, {"file=trunc.rom", "mode=7", "J"}), 255},
        {"DefaultTruncatedActivateNow", defaultHost(), dl(e252s3, {"file=trunc.rom", "mode=e", "activatenow"}), 255},
        {"DefaultTruncatedActivateNowJ", defaultHost(), dl(e252s3, {"file=trunc.rom", "mode=e", "activatenow", "J"}),
         255},
    };
}

// The parallel, noprepare and activatenow forms with the state's lock held (every change
// answered busy: nothing is done, and the answer gives the busy reason) and with the
// state's last write cut (what the drives run afterwards is what the answer says), text
// and J; a later run reads the revisions back.
std::vector<FwDownloadCase> faultedCases()
{
    const std::string s0 = "/c0/e240/s0", s01 = "/c0/e240/s0-1";
    struct Form {
        std::string name;
        std::string path;
        std::vector<std::string> rest;
        int lockExit, cutExit;
        std::vector<const char*> cutRuns;
    };
    const std::vector<const char*> old1 = {"A110"}, old2 = {"A110", "A110"}, new1 = {"N710"};
    const Form forms[] = {
        {"ParallelModeEActivateNow", s01, {"mode=e", "activatenow", "parallel"}, 2, 7, old2},
        {"ParallelModeEActivateNowNoprepare", s01, {"mode=e", "activatenow", "parallel", "noprepare"}, 2, 7, old2},
        {"ParallelModeE", s01, {"mode=e", "parallel"}, 2, 7, old2},
        {"ParallelMode7", s01, {"mode=7", "parallel"}, 2, 7, old2},
        {"ParallelMode7Noprepare", s01, {"mode=7", "parallel", "noprepare"}, 2, 7, old2},
        {"ParallelMode5", s01, {"mode=5", "parallel"}, 2, 7, old2},
        {"ParallelMode5Noprepare", s01, {"mode=5", "parallel", "noprepare"}, 2, 7, old2},
        {"Mode7Noprepare", s0, {"mode=7", "noprepare"}, 255, 255, old1},
        {"Mode5Noprepare", s0, {"mode=5", "noprepare"}, 255, 255, old1},
        // The cut falls on the activation's prepare: the image stays stored, not active.
        {"ModeEActivateNow", s0, {"mode=e", "activatenow"}, 255, 255, old1},
        {"ModeEActivateNowNoprepare", s0, {"mode=e", "activatenow", "noprepare"}, 255, 255, old1},
        // The drive keeps the image whose complete is cut: the answer says so, and the
        // complete's flash error is the exit status.
        {"Mode7", s0, {"mode=7"}, 255, 7, new1},
        {"Mode5", s0, {"mode=5"}, 255, 7, new1},
        {"TwoDrivesMode7", s01, {"mode=7"}, 255, 7, {"N710", "N710"}},
    };
    std::vector<FwDownloadCase> out;
    for (const Form& f : forms) {
        std::vector<std::string> args = dl(f.path, {"file=fw.bin"});
        args.insert(args.end(), f.rest.begin(), f.rest.end());
        for (const bool json : {false, true}) {
            if (json) {
                args.push_back("J");
            }
            const std::string suffix = json ? "J" : "";
            out.push_back(
                {"Lock" + f.name + suffix, kHost, args, f.lockExit, Fault::LockHeld, f.path == s0 ? old1 : old2});
            out.push_back({"Cut" + f.name + suffix, kHost, args, f.cutExit, Fault::CutWrite, f.cutRuns});
        }
    }
    return out;
}

std::vector<FwDownloadCase> allCases()
{
    std::vector<FwDownloadCase> all = cases();
    const std::vector<FwDownloadCase> faulted = faultedCases();
    all.insert(all.end(), faulted.begin(), faulted.end());
    return all;
}

INSTANTIATE_TEST_SUITE_P(Runs, FwDownloadE2eTest, ::testing::ValuesIn(allCases()),
                         [](const ::testing::TestParamInfo<FwDownloadCase>& info) {
                             return std::string(info.param.name);
                         });

// What the drives and the SES device now run, as the next run's shows read it.
TEST(FwDownloadSecondRunE2e, NextRunReadsTheNewRevisions)
{
    ScratchFolder dir;
    writeImages(dir);
    ASSERT_EQ(runOnHost(dir, kHost, dl("/c0/e240/s0", {"file=fw.bin", "mode=7"})).status, 0);
    ASSERT_EQ(runOnHost(dir, kHost, dl("/c0/e240/s1", {"file=fw.bin", "mode=E"})).status, 0);
    // Slot 0 runs the new image; slot 1 keeps its old one until an activation.
    EXPECT_NE(documentText(runOnHost(dir, kHost, {"/c0/e240/s0", "show", "all", "J"}).out).find("N710"),
              std::string::npos);
    EXPECT_EQ(documentText(runOnHost(dir, kHost, {"/c0/e240/s1", "show", "all", "J"}).out).find("N710"),
              std::string::npos);
    ASSERT_EQ(runOnHost(dir, kHost, dl("/c0/e240/s1", {"mode=F"})).status, 0);
    EXPECT_NE(documentText(runOnHost(dir, kHost, {"/c0/e240/s1", "show", "all", "J"}).out).find("N710"),
              std::string::npos);
    ASSERT_EQ(runOnHost(dir, kHost, dl("/c0/e240", {"file=fw.bin", "mode=5"})).status, 0);
    RunResult encl = runOnHost(dir, kHost, {"/c0/e240", "show", "all"});
    EXPECT_NE(encl.out.find("N710"), std::string::npos) << encl.out;
}

// A failed download installs nothing: after an image without a header, in every mode
// that sends chunks, one by one and in parallel, the drives and the SES device still run
// what they ran; the same image whole in one command is taken.
TEST(FwDownloadSecondRunE2e, AFailedDownloadInstallsNothing)
{
    ScratchFolder dir;
    writeImages(dir);
    const std::vector<std::vector<std::string>> failing = {
        dl("/c0/e240/s0", {"file=plain.bin", "mode=7"}),
        dl("/c0/e240/s0", {"file=plain100k.bin", "mode=7"}),
        dl("/c0/e240/s0", {"file=plain200k.bin", "mode=7"}),
        dl("/c0/e240/s1", {"file=plain.bin", "mode=E"}),
        dl("/c0/e240/s0-3", {"file=plain.bin", "mode=7", "parallel"}),
        dl("/c0/e240/s0-3", {"file=plain200k.bin", "mode=E", "parallel"}),
        dl("/c0/e240", {"file=plain.bin", "mode=7"}),
    };
    for (const auto& args : failing)
        EXPECT_NE(runOnHost(dir, kHost, args).status, 0) << args[0] << " " << args[2] << " " << args[3];
    // Nothing deferred either: an activation finds nothing to activate.
    ASSERT_EQ(runOnHost(dir, kHost, dl("/c0/e240/s1", {"mode=F"})).status, 255);
    for (const char* slot : {"/c0/e240/s0", "/c0/e240/s1", "/c0/e240/s2", "/c0/e240/s3"}) {
        const std::string doc = documentText(runOnHost(dir, kHost, {slot, "show", "all", "J"}).out);
        EXPECT_NE(doc.find("\"Firmware Revision Level\" : \"A110\""), std::string::npos) << slot << doc;
    }
    RunResult encl = runOnHost(dir, kHost, {"/c0/e240", "show", "all"});
    EXPECT_NE(encl.out.find("Product Revision Level = 0101"), std::string::npos) << encl.out;
    ASSERT_EQ(runOnHost(dir, kHost, dl("/c0/e240/s2", {"file=plain.bin", "mode=5"})).status, 0);
    EXPECT_NE(documentText(runOnHost(dir, kHost, {"/c0/e240/s2", "show", "all", "J"}).out)
                  .find("\"Firmware Revision Level\" : \"1.00\""),
              std::string::npos);
}

// An activation refused for want of a whole image leaves the drive on its revision, as
// the next run reads it.
TEST(FwDownloadSecondRunE2e, ARefusedActivationKeepsTheRevision)
{
    const std::vector<std::vector<std::string>> refused = {
        dl("/c0/e252/s3", {"mode=f"}),
        dl("/c0/e252/s3", {"file=trunc.rom", "mode=e", "activatenow"}),
    };
    for (const auto& args : refused) {
        ScratchFolder dir;
        writeImages(dir);
        EXPECT_EQ(runOnHost(dir, defaultHost(), args).status, 255) << args[2];
        const nlohmann::json doc =
            nlohmann::json::parse(documentText(runOnHost(dir, defaultHost(), {"/c0/e252/s3", "show", "all", "J"}).out));
        const std::string drive = doc.at("Controllers").at(0).at("Response Data").dump();
        EXPECT_NE(drive.find("\"Firmware Revision Level\":\"C304\""), std::string::npos) << args[2] << drive;
    }
}

// A mode 7 download of an image the file does not hold whole installs nothing and
// leaves nothing in progress: the drives and the SES device keep their revisions, and the
// whole image that follows is taken.
TEST(FwDownloadSecondRunE2e, ATruncatedImageInstallsNothing)
{
    struct Target {
        std::string host;
        const char* path;
        const char* show;
        const char* kept;
    };
    const Target targets[] = {
        {defaultHost(), "/c0/e252/s3", "/c0/e252/s3", "\"Firmware Revision Level\" : \"C304\""},
        {kHost, "/c0/e240/s0", "/c0/e240/s0", "\"Firmware Revision Level\" : \"A110\""},
        {kHost, "/c0/e240", "/c0/e240", "\"Product Revision Level\" : \"0101\""},
    };
    for (const Target& t : targets) {
        ScratchFolder dir;
        writeImages(dir);
        const RunResult r = runOnHost(dir, t.host, dl(t.path, {"file=trunc.rom", "mode=7"}));
        EXPECT_EQ(r.status, 255) << t.path;
        EXPECT_EQ(r.out.find("in progress"), std::string::npos) << r.out;
        const std::string doc = documentText(runOnHost(dir, t.host, {t.show, "show", "all", "J"}).out);
        EXPECT_NE(doc.find(t.kept), std::string::npos) << t.path << doc;
        EXPECT_EQ(doc.find("N710"), std::string::npos) << t.path;
        EXPECT_EQ(runOnHost(dir, t.host, dl(t.path, {"file=fw.bin", "mode=7"})).status, 0) << t.path;
        EXPECT_NE(documentText(runOnHost(dir, t.host, {t.show, "show", "all", "J"}).out).find("N710"),
                  std::string::npos)
            << t.path;
    }
}

// A parallel download changes only the drives it reports done: the bad drive beside a
// good one keeps its firmware, as it does when downloaded alone.
TEST(FwDownloadSecondRunE2e, ParallelLeavesTheRefusedDriveAsItWas)
{
    for (const char* mode : {"mode=5", "mode=7"}) {
        ScratchFolder dir;
        writeImages(dir);
        EXPECT_EQ(runOnHost(dir, kHost, dl("/c0/e240/s6", {"file=fw.bin", mode})).status, 255) << mode;
        EXPECT_EQ(runOnHost(dir, kHost, dl("/c0/e240/s5-6", {"file=fw.bin", mode, "parallel"})).status, 2) << mode;
        EXPECT_NE(documentText(runOnHost(dir, kHost, {"/c0/e240/s5", "show", "all", "J"}).out).find("N710"),
                  std::string::npos)
            << mode;
        EXPECT_EQ(documentText(runOnHost(dir, kHost, {"/c0/e240/s6", "show", "all", "J"}).out).find("N710"),
                  std::string::npos)
            << mode;
    }
}

// An image cut short (its header names twice the bytes the file holds) sent to two drives
// at once in mode 7: the prepare before the last chunk tells each drive that this chunk
// ends its image, so each row fails with the drive's sense and the command fails; the
// next run reads both drives on their revision, not readied, and the whole image that
// follows is taken by both.
TEST(FwDownloadSecondRunE2e, ACutImageSentToSeveralDrivesInstallsNothing)
{
    const std::vector<std::string> now = {"ZYLCLI2_SIM_NOW=1784110830000"};
    auto expectRevisions = [&](const ScratchFolder& dir, const char* revision) {
        const nlohmann::json doc =
            nlohmann::json::parse(documentText(runOnHost(dir, kHost, {"/c0/e240/s0-1", "show", "all", "J"}, now).out));
        const nlohmann::json& drives = doc.at("Controllers").at(0).at("Response Data").at("Drives List");
        ASSERT_EQ(drives.size(), 2u);
        for (const nlohmann::json& d : drives) {
            const nlohmann::json& detail = d.at("Drive Detailed Information");
            EXPECT_EQ(detail.at("Firmware Revision Level"), revision) << d.at("Drive Information").at("EID:Slt");
            EXPECT_EQ(detail.at("Drive Ready for Firmware Update"), "No") << d.at("Drive Information").at("EID:Slt");
        }
    };
    for (const bool json : {false, true}) {
        SCOPED_TRACE(json ? "J" : "text");
        ScratchFolder dir;
        dir.write("trunc.rom", firmwareImage(200000, "B300").substr(0, 100000));
        dir.write("fw.bin", firmwareImage(100000, "B200"));
        std::vector<std::string> args = dl("/c0/e240/s0-1", {"file=trunc.rom", "mode=7", "parallel"});
        if (json)
            args.push_back("J");
        const RunResult r = runOnHost(dir, kHost, args, now);
        EXPECT_EQ(r.status, 2);  // the drives' CHECK CONDITION
        expectWholeOutput("fw_download", json ? "CutImageParallelJ" : "CutImageParallel", args, r.out);
        expectRevisions(dir, "A110");
        EXPECT_EQ(runOnHost(dir, kHost, dl("/c0/e240/s0-1", {"file=fw.bin", "mode=7", "parallel"}), now).status, 0);
        expectRevisions(dir, "B200");
    }
}

}  // namespace
