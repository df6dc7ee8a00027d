// The simulated controller's flash and topology and the driver's diagnostic buffers
// read and changed through the library: component versions, uploads of either copy,
// a package downloaded, activated online and kept in the state file, offline
// activation withdrawn, PSOC images, refused segments; the default host's SAS and
// PCIe topology; diagnostic buffers released and kept.
#include <map>
#include <string>
#include <vector>

#include "arklib/Ak8TestSupport.h"
#include "arklib/Ak8Transport.h"
#include "arklib/images/Ak8Images.h"
#include "platform/sim/fw/Flash.h"
#include "platform/sim/fw/SimImages.h"
#include "wire/Ak8DiagRecords.h"
#include "wire/Ak8Passthru.h"
#include "wire/Ak8Requests.h"
#include "wire/Ak8TopologyRecords.h"
#include "wire/ScsiCommands.h"

using namespace ak8test;

namespace {

// Puts more keys into one controller's object in the host text, right behind its instance number.
// For instance 0 and keys `"faults": {}` the text becomes `"instance": 0, "faults": {},`, so keys
// are passed without a trailing comma. The instance must be in the text: replace() throws when
// find() gives npos.
std::string withKeys(std::string host, unsigned instance, const std::string& keys)
{
    // The comma belongs to the search text, so that instance 1 does not match the start of a 10.
    std::string at = "\"instance\": " + std::to_string(instance) + ",";
    host.replace(host.find(at), at.size(), at + " " + keys + ",");
    return host;
}

// The default host without the flash copies its RAID controller is described with:
// the firmware the controller came with.
std::string withFactoryFirmware(std::string host)
{
    size_t at = host.find("\"flash\": {");
    size_t open = host.find('{', at);
    int depth = 0;
    size_t end = open;
    // The first pass stands on the opening brace and raises the depth to 1, hence the test at the
    // bottom. The loop stops with `end` one past the brace that closes the flash object, whatever
    // is nested in it. Braces inside strings would be counted too.
    do {
        depth += host[end] == '{' ? 1 : host[end] == '}' ? -1 : 0;
        ++end;
    } while (depth > 0);
    // The comma after the object goes with it, or the remaining text would not be valid JSON. This
    // relies on another key following "flash".
    size_t comma = host.find(',', end);
    host.erase(at, comma + 1 - at);
    return host;
}

// Each test gets its own scratch directory and its own copy of the host text. Tests that need
// another host edit `host` before load(), since the text is read only there.
class SimFlashTest : public LibraryTest {
 protected:
    ScratchDir scratch;
    std::string host = withFactoryFirmware(simDefaultHostText());
    void load()
    {
        std::string error;
        ASSERT_TRUE(SimHost::instance().loadText(host, scratch.path() + "/host.state", &error)) << error;
        bringUp({0, 1});
    }
    // Stands for a restart: the library is reset, then the host is loaded from the same text and
    // the same state file. What a test sees afterwards and did not write into `host` was therefore
    // kept in the state file. The sleep hook is set before load() so that it is in place while the
    // controllers are brought up.
    void reload()
    {
        ak8ResetForTest();
        setSleepHookForTest(recordSleep);
        load();
    }
    // Returns the fixed part of the version answer and leaves the whole answer in `raw`, from
    // which entry() takes the single components.
    _AK8_CI_MANIFEST_DETAILS_T versions(std::vector<U8>& raw)
    {
        // 148 bytes of fixed part and room for eight component records of 248 bytes; the hosts
        // here report seven.
        raw.assign(148 + 248 * 8, 0);
        Request req(AK8_CTRL_CMD_TYPE, AK8_FLASH_DRIVER_LIBRARY_VERSION_GET, 1);
        req.buf(0, raw.data(), static_cast<U32>(raw.size()), AK8_DIR_READ);
        EXPECT_EQ(req.run(), 0u);
        EXPECT_EQ(req->cmdRsp.dataBufStatus.dataBufStat.dataBuffer[0].info, AK8_API_BUFFER_STATUS_SUCCESS);
        _AK8_CI_MANIFEST_DETAILS_T d;
        memcpy(&d, raw.data(), sizeof d);
        return d;
    }
    // Record i starts at 148 + 248 * i, so record 1 is at byte 396. It is copied out because the
    // byte buffer promises no alignment for the struct.
    _AK8_FLASH_COMPONENT_INFO_T entry(const std::vector<U8>& raw, U32 i)
    {
        _AK8_FLASH_COMPONENT_INFO_T e;
        memcpy(&e, raw.data() + 148 + 248 * i, sizeof e);
        return e;
    }
    // Reads `length` bytes from the start of a component. Without `status` a failure fails the
    // test here; a caller that expects a refusal passes `status` and judges it itself. The buffer
    // comes back in both cases.
    std::vector<U8> upload(U8 type, U32 length, U8 location, U32* status = nullptr)
    {
        // The location sits in the top two bits of its byte: location 1 is sent as 0x40.
        _AK8_COMPONENT_IMAGE_UPLOAD_INFO_T info{
            {AK8_API_HEADER_TYPE_REGULAR, {}, 16}, static_cast<U8>(location << 6), type, {}};
        std::vector<U8> out(length);
        Request req(AK8_CTRL_CMD_TYPE, AK8_UPLOAD_CTRL_FLASH_IMAGES, 2);
        req.buf(0, &info, sizeof info, AK8_DIR_WRITE);
        req.buf(1, out.data(), length, AK8_DIR_READ);
        U32 s = req.run();
        if (status)
            *status = s;
        else
            EXPECT_EQ(s, 0u);
        return out;
    }
    // Runs any of the download actions, since they share one request. Actions that carry no image,
    // such as the status query or an activation, pass an empty package, which becomes a null
    // buffer of length 0.
    U32 download(U8 action, const std::vector<U8>& pkg, _AK8_CI_DOWNLOAD_STAT* stat = nullptr)
    {
        _AK8_COMPONENT_IMAGE_DOWNLOAD_INFO_T info{{AK8_API_HEADER_TYPE_REGULAR, {}, 16}, 0, action, {}};
        Request req(AK8_CTRL_CMD_TYPE, AK8_DOWNLOAD_COMPONENT_IMAGE, 2);
        req.buf(0, &info, sizeof info, AK8_DIR_WRITE);
        // The cast only satisfies buf()'s signature: the direction is WRITE, so the package is a
        // source of data.
        req.buf(1, pkg.empty() ? nullptr : const_cast<U8*>(pkg.data()), static_cast<U32>(pkg.size()), AK8_DIR_WRITE);
        U32 s = req.run();
        // Copied whatever the status was, so a caller can look at the download state after a
        // refusal too.
        if (stat)
            memcpy(stat, &req->cmdRsp.status.fwStatus.extStatus.cImageDownload, sizeof *stat);
        return s;
    }
};

// Builds an APP image that differs from the factory's in its version, so the tests can tell which
// copy they read. The generation's minor number is the fifth value of the version and its major
// number the sixth: newApp(11, ...) is an 8.11.
std::vector<U8> newApp(U8 genMinor, const std::string& text)
{
    SimComponent c;
    c.signature1 = MPI3_CI_SIG_APP;
    c.imageSize = 0x9000;
    c.version = {13, 0, 0, 0, genMinor, 8};
    c.versionText = text;
    c.flags = MPI3_CI_FLAGS_FLASH | MPI3_CI_FLAGS_REQUIRES_ACTIVATION;
    c.securityVersion = 0x01020304;  // the running APP's: an activation is not refused for it
    return simBuildComponent(c);
}

TEST_F(SimFlashTest, VersionsOfTheBootCopy)
{
    load();
    std::vector<U8> raw;
    _AK8_CI_MANIFEST_DETAILS_T d = versions(raw);
    EXPECT_EQ(d.packageVersionPresent, 1u);
    EXPECT_EQ(std::string(d.packageVersionString), "8.10.0.0-00012");
    // Checked before the loop, which reads seven records out of `raw`.
    ASSERT_EQ(d.ak8FlashCompInfoList.arrayHeader.availableNumberOfElements, 7);
    // The order matters beyond this test: others take entry 0 as the APP and entry 1 as the FMC.
    const char* names[] = {"APP", "FMC", "BSP", "BIOS", "HIIM", "HIIA", "OEM"};
    for (U32 i = 0; i < 7; ++i) {
        _AK8_FLASH_COMPONENT_INFO_T e = entry(raw, i);
        EXPECT_EQ(std::string(e.name), names[i]);
        EXPECT_EQ(e.version.GenMajor, 8);
        EXPECT_EQ(e.version.GenMinor, 10);
        EXPECT_EQ(std::string(e.buildVersion), "8.10.0.0-00012");
        EXPECT_EQ(std::string(e.buildDate), "Mar 02 2026");
    }
    // flash (bit 31) and requireActivation (bit 29), from the header's bits 0 and 2.
    EXPECT_EQ(entry(raw, 0).flags, 0xA0000000u);
    // The line above pins the bits themselves, this one the library's names for them; both must
    // describe the same value.
    EXPECT_EQ(entry(raw, 0).flags, AK8_FLASH_COMPONENT_FLASH | AK8_FLASH_COMPONENT_REQUIRE_ACTIVATION);
}

TEST_F(SimFlashTest, UploadsAreWholeComponentsWithValidChecksums)
{
    load();
    // The header alone is read first, because only it tells how long the whole component is; the
    // next upload then asks for exactly ImageSize bytes.
    std::vector<U8> head = upload(AK8_COMP_IMG_APP, 256, 0);
    MPI3_COMPONENT_IMAGE_HEADER h = simComponentHeader(head.data());
    EXPECT_EQ(h.Signature1, MPI3_CI_SIG_APP);
    std::vector<U8> app = upload(AK8_COMP_IMG_APP, h.ImageSize, AK8_CI_LOCATION_BOOT);
    EXPECT_EQ(mpi3ComponentCrc(app.data(), h.ImageSize), h.Crc);
    EXPECT_EQ(upload(AK8_COMP_IMG_APP, h.ImageSize, 1), app);  // both copies alike at first
    U32 s = 0;
    // One byte more than the component has is refused rather than filled up. Passing `s` keeps
    // upload() from failing the test for it.
    upload(AK8_COMP_IMG_APP, h.ImageSize + 1, 0, &s);
    EXPECT_EQ(s, AK8_STATUS_BUFFER_TOO_SHORT);
    std::vector<U8> manifest = upload(AK8_COMP_IMG_MANF, 256, 0);
    EXPECT_EQ(simComponentHeader(manifest.data()).Signature1, MPI3_CI_SIG_MANF);
}

// The firmware makes only the piece an upload asks for: every piece, of either copy,
// whole or in the executable form, is the same bytes as the component built whole.
TEST_F(SimFlashTest, UploadPiecesAreTheWholeComponentsBytes)
{
    load();
    // A component with its image built in one piece. Both are held by value, so the comparison
    // further down needs neither the instance nor its lock.
    struct Kept {
        U8 copy;
        SimFlashComponent c;
        std::vector<U8> whole;
    };
    std::vector<Kept> kept;
    {
        // The host's lock covers only this block, where the instance is changed and read directly.
        // It is released before the uploads below go through the library.
        std::lock_guard<std::recursive_mutex> hold(SimHost::instance().lock());
        SimInstance* inst = SimHost::instance().find(0);
        ASSERT_NE(inst, nullptr);
        // The result is dropped: the call is made ahead of the next lines, which index
        // flash.copies directly.
        simFlashCopy(*inst, 0);
        // The second copy's APP: a size off the body's period, a shorter executable form.
        SimFlashComponent& app = inst->ctrl.flash.copies[1].front();
        ASSERT_EQ(app.signature, MPI3_CI_SIG_APP);
        // 0x9021 bytes, so the last piece ends at an odd place.
        app.imageSize = 0x9000 + 33;
        // With 0x5003 bytes the executable form ends just behind the offsets 0x5000 and 0x5002
        // used below, which leaves 3 bytes and 1 byte to send.
        app.dataSize = 0x5003;
        for (U8 copy = 0; copy < 2; ++copy) {
            const std::vector<SimFlashComponent>& components = simFlashCopy(*inst, copy);
            for (const SimFlashComponent& c : components)
                kept.push_back({copy, c, simComponentImage(*inst, components, c)});
        }
    }
    for (const Kept& k : kept) {
        U32 size = static_cast<U32>(k.whole.size());
        for (bool executable : {false, true}) {
            // The executable form is the component cut off at dataSize, and never longer than the
            // image itself.
            U32 limit = executable ? std::min(k.c.dataSize, size) : size;
            // The copy's number goes into the lowest bits of the message flags, beside the format.
            U8 flags = static_cast<U8>(k.copy | (executable ? MPI3_CI_UPLOAD_MSGFLAGS_FORMAT_EXECUTABLE : 0));
            // The offsets lie inside the header, on both sides of 512, just before 4096, at the
            // cut of the shortened executable form, on the last byte, at the end and beyond it.
            // The segments of 1, 300 and 0x4000 bytes then stop within, at or past the limit.
            for (U32 offset : {0u, 56u, 256u, 511u, 512u, 4095u, 0x5000u, 0x5002u, size - 1, size, size + 7})
                for (U32 segment : {1u, 300u, 0x4000u}) {
                    // The fill value shows which bytes the firmware wrote: those past the
                    // component's end must still be 0xEE afterwards.
                    std::vector<U8> out(segment, 0xEE);
                    MPI3_STATUS_REPLY_DESCRIPTOR reply{};
                    U32 com = 0;
                    ASSERT_EQ(uploadSegment(0, k.c.signature, flags, offset, segment, out.data(), &reply, 0, &com), 0u);
                    // An offset at or past the limit is answered with success and no bytes.
                    // Otherwise the piece is clipped: offset 0x5002 with segment 300 and limit
                    // 0x5003 gives 1 byte.
                    U32 n = offset < limit ? std::min(segment, limit - offset) : 0;
                    // The offset is clamped because size + 7 would put the iterator past the
                    // vector's end; n is 0 there, so the range is empty.
                    std::vector<U8> expected(k.whole.begin() + std::min(offset, size),
                                             k.whole.begin() + std::min(offset, size) + n);
                    expected.resize(segment, 0xEE);
                    EXPECT_EQ(out, expected)
                        << "copy " << int(k.copy) << " signature 0x" << std::hex << k.c.signature << std::dec
                        << " executable " << executable << " offset " << offset << " segment " << segment;
                }
        }
    }
}

TEST_F(SimFlashTest, DownloadActivateOnlineAndKeepIt)
{
    load();
    std::vector<U8> pkg = newApp(11, "8.11.0.0-00013");
    _AK8_CI_DOWNLOAD_STAT stat{};
    // The download only stages the image: one component is pending, and the status query that
    // follows must report the same without changing it.
    ASSERT_EQ(download(AK8_CI_DOWNLOAD, pkg, &stat), 0u);
    EXPECT_EQ(stat.pendingCount, 1);
    EXPECT_EQ(stat.activationStatus, 1);
    ASSERT_EQ(download(AK8_CI_GET_STATUS, {}, &stat), 0u);
    EXPECT_EQ(stat.pendingCount, 1);
    // Activation takes no package; it acts on what is staged and empties the pending list.
    ASSERT_EQ(download(AK8_CI_ONLINE_ACTIVATION, {}, &stat), 0u);
    EXPECT_EQ(stat.pendingCount, 0);
    // Everything from here on is read after a restart, so it shows what the state file kept.
    reload();
    // The controller now runs from the other copy, which holds the new APP.
    MPI3_IOC_FACTS_DATA facts{};
    _AK8_RSP_STATUS_T rsp{};
    ASSERT_EQ(getIOCFacts(0, 2, &facts, 0, &rsp), 0u);
    // The flag is bit 0, so the masked value 1 says that the controller booted from the second
    // copy.
    EXPECT_EQ(facts.IOCExceptions & MPI3_IOC_EXCEPTION_BOOT_COPY, 1);
    std::vector<U8> raw;
    versions(raw);
    EXPECT_EQ(std::string(entry(raw, 0).buildVersion), "8.11.0.0-00013");
    EXPECT_EQ(entry(raw, 0).version.GenMinor, 11);
    // The copy keeps the component as its header and texts say.
    std::vector<U8> kept = upload(AK8_COMP_IMG_APP, 0x9000, 1);
    MPI3_COMPONENT_IMAGE_HEADER k = simComponentHeader(kept.data()), p = simComponentHeader(pkg.data());
    EXPECT_EQ(k.ImageSize, p.ImageSize);
    EXPECT_EQ(k.Flags, p.Flags);
    EXPECT_EQ(mpi3ComponentCrc(kept.data(), k.ImageSize), k.Crc);
    // The header gives the text's place counted from the start of the image.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(kept.data() + k.VersionStringOffset)), "8.11.0.0-00013");
    EXPECT_EQ(std::string(entry(raw, 1).buildVersion), "8.10.0.0-00012");  // the FMC came along
    // The copy that ran before still holds 8.10: the activation switched copies and did not
    // overwrite the old one.
    std::vector<U8> old = upload(AK8_COMP_IMG_APP, 256, AK8_CI_LOCATION_OTHER);
    EXPECT_EQ(simComponentHeader(old.data()).ComponentImageVersion.GenMinor, 10);
}

// The security version pending a commit is the running image's: the factory APP carries
// the default site's pending 1, and an activated APP brings its own, none when the fuses
// hold it already.
TEST_F(SimFlashTest, ThePendingSecurityVersionIsTheRunningImages)
{
    load();
    // Gives two numbers that must agree: the version in the running copy's APP and the one the
    // platform security data calls pending. The first is the top byte of the security version, so
    // 0x01020304 counts as 1. The lock is held because both are read straight from the instance.
    auto pending = [] {
        std::lock_guard<std::recursive_mutex> hold(SimHost::instance().lock());
        SimInstance* inst = SimHost::instance().find(0);
        simFlashCopy(*inst, 0);
        const SimFlashComponent& app = inst->ctrl.flash.copies[inst->ctrl.flash.bootCopy & 1].front();
        return std::pair<U32, U32>(app.securityVersion >> 24, inst->ctrl.features.platformSecurity.pendingSvn);
    };
    EXPECT_EQ(pending(), std::make_pair(1u, 1u));
    // Both rounds run on the same host, one after the other. The first raises the pending version
    // to 2, so the 0 of the second can only come from the newly activated image and not from a
    // value left unset.
    for (const auto& [version, expected] : {std::pair<U32, U32>{0x02000000, 2}, {0x00000000, 0}}) {
        SimComponent c;
        c.signature1 = MPI3_CI_SIG_APP;
        c.imageSize = 0x9000;
        c.version = {13, 0, 0, 0, 11, 8};
        c.versionText = "8.11";
        c.flags = MPI3_CI_FLAGS_FLASH;  // no activation needed: a lower version is taken too
        c.securityVersion = version;
        ASSERT_EQ(download(AK8_CI_DOWNLOAD, simBuildComponent(c)), 0u);
        ASSERT_EQ(download(AK8_CI_ONLINE_ACTIVATION, {}), 0u);
        reload();
        EXPECT_EQ(pending().second, expected) << std::hex << version;
    }
}

TEST_F(SimFlashTest, OfflineActivationCanBeWithdrawn)
{
    load();
    _AK8_CI_DOWNLOAD_STAT stat{};
    EXPECT_EQ(download(AK8_CI_ONLINE_ACTIVATION, {}), AK8_STATUS_FW_CI_DOWNLOAD);  // nothing staged
    ASSERT_EQ(download(AK8_CI_DOWNLOAD, newApp(12, "8.12"), &stat), 0u);
    // Offline activation does not switch at once; it marks the staged image, which shows as
    // OfflineActivationRequired and can still be taken back.
    ASSERT_EQ(download(AK8_CI_OFFLINE_ACTIVATION, {}, &stat), 0u);
    EXPECT_EQ(stat.OfflineActivationRequired, 1);
    // Cancelling drops the staged image along with the mark, so the pending count falls to 0 and
    // the versions read below are the old ones.
    ASSERT_EQ(download(AK8_CI_CANCEL_OFFLINE_ACTIVATION, {}, &stat), 0u);
    EXPECT_EQ(stat.pendingCount, 0);
    EXPECT_EQ(stat.OfflineActivationRequired, 0);
    std::vector<U8> raw;
    versions(raw);
    EXPECT_EQ(entry(raw, 0).version.GenMinor, 10);
}

TEST_F(SimFlashTest, RefusedSegmentsAndSegmentsOutOfOrder)
{
    host = withKeys(host, 0, R"("faults": {"refuseDownloadSegment": 1})");
    load();
    EXPECT_EQ(download(AK8_CI_DOWNLOAD, newApp(11, "8.11")), AK8_STATUS_FW_CI_DOWNLOAD);
    _AK8_CI_DOWNLOAD_STAT stat{};
    ASSERT_EQ(download(AK8_CI_GET_STATUS, {}, &stat), 0u);
    // A refused segment leaves nothing staged, not even the part already sent.
    EXPECT_EQ(stat.pendingCount, 0);
    // A segment that does not continue the component: refused.
    MPI3_CI_DOWNLOAD_REQUEST r{};
    r.Function = MPI3_FUNCTION_CI_DOWNLOAD;
    r.Action = AK8_CI_DOWNLOAD;
    r.Signature1 = MPI3_CI_SIG_APP;
    r.TotalImageSize = 0x9000;
    // The piece covers 0x4000 to 0x5000 and fits the 0x9000 bytes, so its size is no reason to
    // refuse it. What is wrong is that nothing was received before it.
    r.ImageOffset = 0x4000;
    r.SegmentSize = 0x1000;
    std::vector<U8> data(0x1000);
    MPI3_CI_DOWNLOAD_REPLY reply{};
    U32 com = 0;
    EXPECT_EQ(sendMpiDownloadCI(0, &r, sizeof r, &reply, sizeof reply, data.data(), 0, &com),
              AK8_STATUS_FW_CI_DOWNLOAD);
    // The reply is filled in although the call reports an error, and it carries the firmware's own
    // reason.
    EXPECT_EQ(reply.IOCStatus, MPI3_IOCSTATUS_INVALID_FIELD);
}

TEST_F(SimFlashTest, PsocImagesWhereThePageReportsAPsoc)
{
    // The default host's first controller has a PSOC; its part number is set here.
    std::string at = "\"psocPartNumber\": \"PSOC-7309-A2\"";
    // Checked first, because replace() throws when the text is not found.
    ASSERT_NE(host.find(at), std::string::npos);
    host.replace(host.find(at), at.size(), R"("psocPartNumber": "7-12")");
    load();
    std::vector<U8> raw;
    versions(raw);
    // Builds a PSOC image whose only distinguishing mark is its base part number. Against the
    // controller's "7-12" the image for "7" is taken and the one for "5" is refused.
    auto pblp = [](const char* part) {
        SimComponent c;
        c.signature1 = MPI3_CI_SIG_PBLP;
        c.env = {{"BASE_PART_NUMBER", part}};
        return simBuildComponent(c);
    };
    std::vector<U8> flashed = upload(AK8_COMP_IMG_MANF, 256, 0);
    EXPECT_EQ(simComponentHeader(flashed.data()).Signature1, MPI3_CI_SIG_MANF);
    EXPECT_EQ(download(AK8_CI_DOWNLOAD, pblp("5")), AK8_STATUS_PSOC_NO_MATCH);
    _AK8_CI_DOWNLOAD_STAT stat{};
    ASSERT_EQ(download(AK8_CI_DOWNLOAD, pblp("7"), &stat), 0u);
    EXPECT_EQ(stat.pendingCount, 1);
}

// ---- Topology ----

class SimTopologyTest : public SimFlashTest {
 protected:
    // Asks twice: first with room for the header alone, which returns the size of the whole
    // answer, then with a buffer of that size. A failed first request ends it with an empty
    // vector, and `status` tells why.
    std::vector<U8> topology(U32 ctrlId, U32* status = nullptr)
    {
        _AK8_API_HEADER h{};
        Request probe(AK8_CTRL_CMD_TYPE, AK8_GET_TOPOLOGY_INFO, 1, ctrlId);
        probe.buf(0, &h, sizeof h, AK8_DIR_READ);
        U32 s = probe.run();
        if (status)
            *status = s;
        if (s)
            return {};
        std::vector<U8> out(h.availableSizeInBytes);
        Request req(AK8_CTRL_CMD_TYPE, AK8_GET_TOPOLOGY_INFO, 1, ctrlId);
        req.buf(0, out.data(), static_cast<U32>(out.size()), AK8_DIR_READ);
        s = req.run();
        if (status)
            *status = s;
        return out;
    }
    // Reads a T at a byte offset of the topology, where records refer to each other by such
    // offsets. An offset that does not fit fails the test and gives a zeroed T instead of reading
    // past the buffer, so the remaining checks can still run.
    template <typename T>
    static T at(const std::vector<U8>& b, U32 offset)
    {
        T v{};
        EXPECT_LE(offset + sizeof v, b.size());
        if (offset + sizeof v <= b.size())
            memcpy(&v, b.data() + offset, sizeof v);
        return v;
    }
    // The controller's phys follow its array header, 8 bytes each from byte 32 on: phy 4 is at
    // byte 64.
    static _AK8_TOPOLOGY_CONTROLLER_PHY_T phy(const std::vector<U8>& b, U32 i)
    {
        return at<_AK8_TOPOLOGY_CONTROLLER_PHY_T>(b, 32 + 8 * i);
    }
};

TEST_F(SimTopologyTest, RaidControllerReachesItsEnclosureThroughAWidePort)
{
    load();
    std::vector<U8> t = topology(0);
    ASSERT_FALSE(t.empty());
    ASSERT_EQ(at<_AK8_ARRAY_HEADER_T>(t, 24).numberOfArrayElements, 8);
    // Phys 0 to 3 must all point to this same record; that makes them one wide port and not four
    // separate links.
    U16 exp = phy(t, 0).attachedDeviceOffset;
    for (U32 i = 0; i < 4; ++i) {
        EXPECT_EQ(phy(t, i).attachedDeviceType, AK8_SAS_EXPANDER_DEVICE) << i;
        EXPECT_EQ(phy(t, i).attachedDeviceOffset, exp) << i;
    }
    // The expander's record is laid out like the controller's: array header at 24, phys from 32
    // on, both counted from the record's own offset.
    auto list = at<_AK8_ARRAY_HEADER_T>(t, exp + 24);
    // The wide port, one per slot, the SES device's and three virtual phys.
    ASSERT_EQ(list.numberOfArrayElements, 4 + 20 + 1 + 3);
    auto expPhy = [&](U32 n) { return at<_AK8_TOPOLOGY_EXPANDER_PHY_T>(t, exp + 32 + 8 * n); };
    EXPECT_EQ(expPhy(0).attachedDeviceType, AK8_CONTROLLER);
    // Slot s on expander phy 4 + s: SAS and SATA drives; the NVMe slots stay empty.
    std::vector<U16> ids;
    for (U32 n = 4; n < 24; ++n)
        if (expPhy(n).attachedDeviceType == AK8_SAS_SATA_DEVICE)
            ids.push_back(at<_AK8_TOPOLOGY_SAS_SATA_DEVICE_T>(t, expPhy(n).attachedDeviceOffset).persistentID);
    // Slots 0, 1, 3 and 5 hold drives 17 to 20: the virtual drives have ids 0, 1, 3 and 5.
    EXPECT_EQ(ids, (std::vector<U16>{17, 18, 2, 19, 4, 20, 6, 7, 11, 12, 13, 14, 15, 16}));
    // Phy 12 is slot 8, one of the NVMe slots.
    EXPECT_EQ(expPhy(12).attachedDeviceType, AK8_NO_DEVICE);
    EXPECT_EQ(expPhy(15).attachedDeviceType, AK8_NO_DEVICE);  // the empty slot 11
    // Phy 24 is the first one after the twenty slots on phys 4 to 23.
    auto ses = at<_AK8_TOPOLOGY_SAS_SATA_DEVICE_T>(t, expPhy(24).attachedDeviceOffset);
    EXPECT_EQ(ses.persistentID, 10);
    for (U32 n = 25; n < 28; ++n)
        EXPECT_EQ(expPhy(n).attachedDeviceType, AK8_NO_DEVICE) << n;
    EXPECT_EQ(at<_AK8_TOPOLOGY_SAS_SATA_DEVICE_T>(t, expPhy(10).attachedDeviceOffset).deviceInfo,
              AK8_TOPO_STP_SATA_TARGET);
    // The NVMe drives on the PCIe side of phys 4 and 5.
    for (U32 i : {4u, 5u}) {
        EXPECT_EQ(phy(t, i).attachedDeviceType, AK8_PCIE_NVME_DEVICE) << i;
        EXPECT_EQ(at<_AK8_TOPOLOGY_PCIE_NVME_DEVICE_T>(t, phy(t, i).attachedDeviceOffset).persistentID, 8 + (i - 4));
    }
    EXPECT_EQ(phy(t, 6).attachedDeviceType, AK8_NO_DEVICE);
}

// The expander is one identity: the address the topology shows for it is its SES
// device's and the one its SMP target answers at, for an enclosure with a logical id
// and for one without.
TEST_F(SimTopologyTest, ExpanderAnswersSmpAtTheAddressTheTopologyShows)
{
    const std::string id = R"("logicalId": "0x52E5A1B000000052",)";
    // The round with the id must come first: the second one removes it from `host`, and that edit
    // stays for the rest of the test.
    for (bool withLogicalId : {true, false}) {
        SCOPED_TRACE(withLogicalId ? "logical id" : "no logical id");
        if (!withLogicalId) {
            host.erase(host.find(id), id.size());
            // The phys attach to the expander's own address, which is now derived.
            for (size_t at = host.find("0x52E5A1B000000052"); at != std::string::npos;
                 at = host.find("0x52E5A1B000000052", at))
                host.replace(at, 18, "0x52E5A1B000000110");
            // Simulator and library both start afresh, so nothing of the first round's controllers
            // is left when load() brings up the changed host.
            SimHost::instance().reset();
            ak8ResetForTest();
        }
        load();
        std::vector<U8> t = topology(0);
        ASSERT_FALSE(t.empty());
        U16 exp = phy(t, 0).attachedDeviceOffset;
        U64 address = at<_AK8_TOPOLOGY_EXPANDER_DEVICE_T>(t, exp).sasAddr;
        EXPECT_EQ(address, withLogicalId ? 0x52E5A1B000000052ull : 0x52E5A1B000000110ull);
        auto expPhy = [&](U32 n) { return at<_AK8_TOPOLOGY_EXPANDER_PHY_T>(t, exp + 32 + 8 * n); };
        EXPECT_EQ(at<_AK8_TOPOLOGY_SAS_SATA_DEVICE_T>(t, expPhy(24).attachedDeviceOffset).sasAddr, address);

        _AK8_SMP_PASSTHRU_T in{};
        in.header.info = ak8HeaderInfo(AK8_API_HEADER_TYPE_REGULAR, 0);
        in.header.availableSizeInBytes = sizeof in;
        in.SASAddress = address;
        U8 frame[16] = {SMP_FRAME_TYPE_REQUEST, SMP_REPORT_GENERAL};
        U8 response[64] = {};
        Request req(AK8_PASSTHRU_CMD_TYPE, AK8_SMP_PASSTHRU, 3);
        req.buf(0, &in, sizeof in, AK8_DIR_WRITE);
        req.buf(1, frame, sizeof frame, AK8_DIR_WRITE);
        req.buf(2, response, sizeof response, AK8_DIR_READ);
        ASSERT_EQ(req.run(), 0u);
        EXPECT_EQ(response[0], SMP_FRAME_TYPE_RESPONSE);
        // The same phys as its topology pages: the wide port, one per slot, the SES
        // device's and three virtual phys.
        EXPECT_EQ(response[9], 4 + 20 + 1 + 3);
    }
}

TEST_F(SimTopologyTest, HbaDrivesSitOnItsPhysAndSwitchesCarryNvme)
{
    // The HBA's drives on its own phys, no expander between.
    const std::string hba = "        ],\n        \"features\": {\"vpd\": {\"programmed\": false}, \"nvCache\"";
    // The search text spans a line break with its indentation, so it finds the HBA only while the
    // default host is laid out this way.
    host.replace(
        host.find(hba), hba.size(),
        "        ],\n        \"directAttach\": true,\n        \"features\": {\"vpd\": {\"programmed\": false}, "
        "\"nvCache\"");
    load();
    std::vector<U8> t = topology(1);
    for (U32 i = 0; i < 4; ++i) {
        ASSERT_EQ(phy(t, i).attachedDeviceType, AK8_SAS_SATA_DEVICE) << i;
        EXPECT_EQ(at<_AK8_TOPOLOGY_SAS_SATA_DEVICE_T>(t, phy(t, i).attachedDeviceOffset).persistentID, i);
    }
    EXPECT_EQ(phy(t, 4).attachedDeviceType, AK8_NO_DEVICE);

    // The first match is taken, which belongs to the RAID controller, as the checks on controller
    // 0 below need.
    std::string at0 = "\"packageVersion\": \"8.10.0.0-00012\",";
    host.replace(host.find(at0), at0.size(), at0 + R"( "pcieSwitch": true,)");
    reload();
    std::vector<U8> s = topology(0);
    ASSERT_EQ(phy(s, 4).attachedDeviceType, AK8_PCIE_SWITCH_DEVICE);
    U16 sw = phy(s, 4).attachedDeviceOffset;
    // The switch's ports lie like the other phys: 8 bytes each, from 32 bytes after the switch's
    // own record.
    auto port = [&](U32 p) { return at<_AK8_TOPOLOGY_SWITCH_PORT_T>(s, sw + 32 + 8 * p); };
    EXPECT_EQ(port(0).attachedDeviceType, AK8_CONTROLLER);
    EXPECT_EQ(port(1).attachedDeviceType, AK8_PCIE_NVME_DEVICE);
    EXPECT_EQ(port(2).attachedDeviceType, AK8_PCIE_NVME_DEVICE);
    EXPECT_EQ(at<_AK8_TOPOLOGY_PCIE_NVME_DEVICE_T>(s, port(2).attachedDeviceOffset).persistentID, 9);
}

TEST_F(SimTopologyTest, DevicePagesKeepTheDriversHandles)
{
    load();
    // The default host's driver lists drive 7 as 0x0013 and the SES device as 0x0014;
    // the firmware knows the other drives and the expander under handles of their own.
    std::vector<MPI3_DEVICE_PAGE0> pages;
    // Walks all devices: each read asks for the one after `handle`, and a non-zero IOCStatus in
    // the reply marks the end. The call itself still returns 0 then.
    U16 handle = MPI3_PAGE_ADDRESS_NEXT_HANDLE_START;
    for (;;) {
        MPI3_DEVICE_PAGE0 p{};
        MPI3_STATUS_REPLY_DESCRIPTOR reply{};
        _AK8_RSP_STATUS_T rsp{};
        ASSERT_EQ(getDevicePage0(0, &p, handle, 0, &reply, 0, &rsp), 0u);
        if (reply.IOCStatus)
            break;
        // Handles must rise from page to page, which also keeps the loop from going round for
        // ever. The first page is exempt, as the start value is no device's handle.
        ASSERT_TRUE(pages.empty() || p.DevHandle > handle);
        pages.push_back(p);
        handle = p.DevHandle;
    }
    std::map<U16, MPI3_DEVICE_PAGE0> byId;
    U16 expander = 0;
    for (const MPI3_DEVICE_PAGE0& p : pages) {
        // The device type is read from the SAS/SATA view of the page, so it counts only together
        // with the form test. Virtual devices are left out of the map because their persistent ids
        // number something other than drives.
        if ((p.DeviceSpecific.SasSataFormat.DeviceInfo & MPI3_DEVICE_INFO_TYPE_MASK) ==
                MPI3_DEVICE_INFO_TYPE_EXPANDER_OR_SWITCH &&
            p.DeviceForm == MPI3_DEVICE_DEVFORM_SAS_SATA)
            expander = p.DevHandle;
        else if (!(p.Flags & MPI3_DEVICE0_FLAGS_ATT_METHOD_VIRTUAL))
            byId[p.PersistentID] = p;
    }
    ASSERT_NE(expander, 0);
    // Counted before the lookups below, because operator[] adds an entry for an id it does not
    // find.
    EXPECT_EQ(byId.size(), 17u);  // sixteen drives and the SES device
    EXPECT_EQ(byId[7].DevHandle, 0x0013);
    EXPECT_EQ(byId[7].ParentDevHandle, expander);
    EXPECT_EQ(byId[7].DeviceSpecific.SasSataFormat.PhyNum, 4 + 7);
    EXPECT_EQ(byId[10].DevHandle, 0x0014);
    EXPECT_EQ(byId[10].ParentDevHandle, expander);
    EXPECT_NE(byId[0].DevHandle, 0x0011);  // the driver's 0x0011 is a logical drive
}

TEST_F(SimTopologyTest, FailedPageReadEndsTheRequest)
{
    host = withKeys(host, 0, R"("faults": {"pages": [{"type": 33, "number": 1, "iocStatus": 34}]})");
    load();
    U32 s = 0;
    // The fault already hits the first of topology()'s two requests, so the status is that one's
    // and no second request is made.
    topology(0, &s);
    EXPECT_EQ(s, AK8_STATUS_FW_IOC_CONFIG_PAGE);
}

// ---- Diagnostic buffers ----

TEST_F(SimFlashTest, DiagnosticBuffersFromTheModel)
{
    load();
    // Asks the driver anew on each call, so every use below sees the state after the step before
    // it.
    auto query = [&] {
        std::vector<U8> out(64);
        Request q(AK8_CTRL_CMD_TYPE, AK8_QUERY_HOST_DIAGNOSTIC_BUFFER, 1);
        q.buf(0, out.data(), 64, AK8_DIR_READ);
        EXPECT_EQ(q.run(), 0u);
        _AK8_HOST_DIAG_BUFFER_STATUS st;
        memcpy(&st, out.data(), sizeof st);
        return st;
    };
    _AK8_HOST_DIAG_BUFFER_STATUS st = query();
    EXPECT_EQ(st.arrayHeader.numberOfArrayElements, 2);
    EXPECT_EQ(st.buffers[0].bufferStatus, AK8_HOST_DIAG_BUFFER_STATUS_POSTED_UNPAUSED);
    EXPECT_EQ(st.buffers[1].bufferStatus, AK8_HOST_DIAG_BUFFER_STATUS_POSTED_PAUSED);
    EXPECT_EQ(st.buffers[0].bufferSize, 60);  // KiB
    EXPECT_EQ(st.buffers[1].bufferSize, 32);

    _AK8_HOST_DIAG_BUFFER_UPLOAD_INPUT in{{AK8_API_HEADER_TYPE_REGULAR, {}, 24}, 1, {}, 0x20, 16};
    // The answer is 8 bytes of header and then the 16 bytes asked for, which is why the first data
    // byte is data[8].
    std::vector<U8> data(8 + 16);
    Request up(AK8_CTRL_CMD_TYPE, AK8_UPLOAD_HOST_DIAGNOSTIC_BUFFER, 2);
    up.buf(0, &in, sizeof in, AK8_DIR_WRITE);
    up.buf(1, data.data(), static_cast<U32>(data.size()), AK8_DIR_READ);
    ASSERT_EQ(up.run(), 0u);
    EXPECT_EQ(data[8], 0x20 ^ 1);
    // 16 bytes from 61432 would end at 61448, 8 past the buffer's 61440. The whole request fails;
    // it is not shortened to what is left.
    in.startOffset = 60 * 1024 - 8;  // past the buffer's end
    Request past(AK8_CTRL_CMD_TYPE, AK8_UPLOAD_HOST_DIAGNOSTIC_BUFFER, 2);
    past.buf(0, &in, sizeof in, AK8_DIR_WRITE);
    past.buf(1, data.data(), static_cast<U32>(data.size()), AK8_DIR_READ);
    EXPECT_NE(past.run(), 0u);

    _AK8_HOST_DIAG_BUFFER_MANAGE_T manage{
        {AK8_API_HEADER_TYPE_REGULAR, {}, 16}, 1, MPI3_DIAG_BUFFER_ACTION_RELEASE, {}};
    Request m(AK8_CTRL_CMD_TYPE, AK8_MANAGE_HOST_DIAGNOSTIC_BUFFER, 1);
    m.buf(0, &manage, sizeof manage, AK8_DIR_WRITE);
    ASSERT_EQ(m.run(), 0u);
    EXPECT_EQ(m->cmdRsp.AKExtStat, 0u);
    // The release must outlast a restart: the buffer is still reported as released when the host
    // comes back from the state file.
    reload();
    EXPECT_EQ(query().buffers[0].bufferStatus, AK8_HOST_DIAG_BUFFER_STATUS_RELEASED);
    // Registering posts it again.
    _AK8_HOST_DIAGNOSTIC_BUFFER_REGISTER_T reg{{AK8_API_HEADER_TYPE_REGULAR, {}, 16}, 0, 0, 1, {}};
    Request r(AK8_CTRL_CMD_TYPE, AK8_REGISTER_HOST_DIAGNOSTIC_BUFFER, 1);
    r.buf(0, &reg, sizeof reg, AK8_DIR_WRITE);
    ASSERT_EQ(r.run(), 0u);
    EXPECT_EQ(query().buffers[0].bufferStatus, AK8_HOST_DIAG_BUFFER_STATUS_POSTED_UNPAUSED);
    // Only the type changes; the action is still a release.
    manage.bufferType = MPI3_DIAG_BUFFER_TYPE_DRIVER;  // not held
    Request none(AK8_CTRL_CMD_TYPE, AK8_MANAGE_HOST_DIAGNOSTIC_BUFFER, 1);
    none.buf(0, &manage, sizeof manage, AK8_DIR_WRITE);
    // The return value is not checked, because the answer to look at is the extended status.
    none.run();
    EXPECT_EQ(none->cmdRsp.AKExtStat, AK8_STAT_EXT_NO_TASK_STATUS);
}

}  // namespace
