#include "commands/drive/DrvReconfigCp.h"

#include <utility>

#include "commands/drive/DrvOpsFrame.h"
#include "data/config/PhysicalDevice.h"
#include "data/controller/CtrlDataManager.h"
#include "grammar/KeyValue.h"
#include "grammar/ParsedObject.h"
#include "output/messages/CliStatus.h"
#include "wire/qk8/DriveOps.h"

using drvops::message;

namespace {

// "option=" to the configuration code: 512-byte or 4 KiB blocks, no protection.
struct BlockOption {
    int option;
    U8 configuration;
};
constexpr BlockOption kBlockOptions[] = {{0, 1}, {1, 4}};
constexpr U8 kNoConfiguration = 0;
// Metadata types: 1 none, 2 to 4 protection information of type 1 to 3.
constexpr U32 kMetadataNone = 1, kMetadataLast = 4;

// Drive kinds of the show.
constexpr U8 kKindRaid = 0, kKindAdvancedHost = 1, kKindHost = 2;

const char* const kLegend =
    "EID-Enclosure Persistent ID|Slt-Slot No/Drive Bay No|PD-Drive|PID-Persistent ID|MgmtSupported-Management "
    "Supported\nMaxSupNS-Maximum Supported Namespaces|UnfrmFmtReq-Uniform Format Required\n";

}  // namespace

int DrvReconfigCp::process(CpController* cpController, ParsedObject* parsed)
{
    CpStart s;
    if (const int failure = begin(cpController, parsed, cpneeds::kCtrl | cpneeds::kDrives | cpneeds::kConfig, s)) {
        return failure;
    }
    const bool show = parsed->getTokenId() == TOKEN_SHOW;
    if (!drvops::supported(s.ctrl, &CtrlDataManager::isNVMeReconfigureSupported)) {
        return handleOutput(-1, message(CLI_CTRL_DRIVE_RECONFIG_NOT_SUPPORTED));
    }
    ArrayList<PhysicalDevice*> list(4);
    int overall = 0;
    // A drive named but not there is a failure of the command.
    if (auto ended = drvops::frame(*this, s, list, overall, false)) {
        return *ended;
    }
    const KeyValueAdapter& o = *s.options;
    const U32 nsid = o(TOKEN_NS) ? static_cast<U32>(*o(TOKEN_NS, 0)) : 0;
    U8 configuration = kNoConfiguration;
    if (o(TOKEN_OPTION)) {
        const int option = static_cast<int>(*o(TOKEN_OPTION, 0));
        const BlockOption* found = nullptr;
        for (const BlockOption& b : kBlockOptions) {
            if (b.option == option) {
                found = &b;
            }
        }
        if (found == nullptr) {
            return handleOutput(-1, "Unsupported blocksize option");
        }
        configuration = found->configuration;
    }
    // Only the four known types: a larger number would reach the drive as its low byte.
    U8 metadata = kMetadataNone;
    if (o(TOKEN_METADATATYPE)) {
        const U32 typed = *o(TOKEN_METADATATYPE, 0);
        if (typed < kMetadataNone || typed > kMetadataLast) {
            return handleOutput(-1, "Unsupported metadata type option");
        }
        metadata = static_cast<U8>(typed);
    }
    U8 kind = kKindRaid;
    if (o(TOKEN_JBOD)) {
        U16 hostMax = 0, advancedMax = 0;
        s.ctrl->getMaxHostPDs(&hostMax);
        s.ctrl->getMaxAdvHostPDs(&advancedMax);
        kind = advancedMax != 0 ? kKindAdvancedHost : hostMax != 0 ? kKindHost : kKindRaid;
    }
    json::Array info, current, supportedFormats;
    for (U16 i = 0; i < list.getCount(); ++i) {
        PhysicalDevice* pd = list.get(i);
        drvops::DriveName d;
        if (!drvops::name(pd, d)) {
            continue;
        }
        int status = 0;
        if (show) {
            OprStr = message(CLI_STAT_DRV_SHOW_RECONFIG);
            status = pd->showDriveReconfigInfo(kind, info, current, supportedFormats);
        } else {
            OprStr = message(CLI_STAT_DRV_START_RECONFIG);
            QK8_PD_NVME_FORMAT_INFO_ARRAY request{};
            request.arrayHeader.info = AK8_API_HEADER_TYPE_ARRAY;
            request.arrayHeader.availableNumberOfElements = 1;
            request.arrayHeader.numberOfArrayElements = 1;
            request.arrayHeader.sizeOfEachElementInBytes = sizeof(QK8_PD_NVME_FORMAT_INFO);
            request._formatInfoArray[0].ns = nsid;
            request._formatInfoArray[0].configuration = configuration;
            request._formatInfoArray[0].metadataType = metadata;
            status = pd->startDriveReconfig(&request);
        }
        drvops::resultRow(*this, d, status, overall);
    }
    if (show) {
        if (!info.Empty()) {
            objObj["Reconfiguration Information"] = std::move(info);
        }
        if (!current.Empty()) {
            objObj["Drive Current Format information"] = std::move(current);
        }
        if (!supportedFormats.Empty()) {
            objObj["Supported Reconfiguration Format Information"] = std::move(supportedFormats);
        }
        objObj["Legacy Message"] = json::String(kLegend);
    }
    return handleOutput(overall, "");
}
