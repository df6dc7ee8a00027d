#include "commands/drive/StopDrvOps.h"

#include "commands/drive/DrvOpsFrame.h"
#include "data/config/PhysicalDevice.h"
#include "data/controller/CtrlDataManager.h"
#include "grammar/KeyValue.h"
#include "output/messages/CliStatus.h"
#include "wire/qk8/Drive.h"

using drvops::DriveName;
using drvops::message;

namespace {

enum class Kind : U8 { Plain, SelfTest, Erase };

int rebuild(PhysicalDevice* pd)
{
    return pd->abortRebuild();
}
int clear(PhysicalDevice* pd)
{
    return pd->abortClear();
}
int locate(PhysicalDevice* pd)
{
    return pd->stopLocate();
}
int copyback(PhysicalDevice* pd)
{
    return pd->abortCopyBack();
}
int erase(PhysicalDevice* pd)
{
    return pd->stopSecureErase();
}

// The first word present wins, in this order.
struct StopOp {
    U16 token;
    int message;
    Kind kind;
    int (*run)(PhysicalDevice*);
};

constexpr StopOp kStopOps[] = {
    {TOKEN_REBUILD, CLI_STAT_DRV_STOP_RBLD, Kind::Plain, rebuild},
    {TOKEN_CLEAR, CLI_STAT_DRV_STOP_INIT, Kind::Plain, clear},
    {TOKEN_LOCATE, CLI_STAT_DRV_STOP_LOCT, Kind::Plain, locate},
    {TOKEN_SMART_SELF_TEST, CLI_STAT_DRV_STOP_SMART_TEST, Kind::SelfTest, nullptr},
    {TOKEN_REPLACE_DRIVE, CLI_STAT_DRV_STOP_CB, Kind::Plain, copyback},
    {TOKEN_ERASE, CLI_STAT_DRV_STOP_ERASE, Kind::Erase, erase},
};

// Aborts a background self-test (SEND DIAGNOSTIC) or an off-line one (SMART subcommand).
constexpr U8 kAbortBackground = 0x80, kAbortOffline = 0x7F;

}  // namespace

int StopDrvOps::process(CpController* cpController, ParsedObject* parsed)
{
    CpStart s;
    if (const int failure = begin(cpController, parsed, cpneeds::kCtrl | cpneeds::kConfig | cpneeds::kDrives, s)) {
        return failure;
    }
    ArrayList<PhysicalDevice*> list(4);
    int overall = 0;
    if (auto ended = drvops::frame(*this, s, list, overall, true)) {
        return *ended;
    }
    const KeyValueAdapter& o = *s.options;
    const StopOp* op = drvops::firstPresent(kStopOps, o);
    if (op == nullptr) {
        return handleOutput(-1, message(CLI_UNSUPPORTED_CMD));
    }
    for (U16 i = 0; i < list.getCount(); ++i) {
        PhysicalDevice* pd = list.get(i);
        DriveName d;
        if (!drvops::name(pd, d)) {
            continue;
        }
        if (op->kind == Kind::SelfTest) {
            U8 iface = 0;
            pd->getDeviceInterface(&iface);
            if (iface != QK8_PD_INTERFACE_TYPE_SAS && iface != QK8_PD_INTERFACE_TYPE_NVME &&
                iface != QK8_PD_INTERFACE_TYPE_SATA) {
                drvops::refusalRow(*this, d, message(CLI_STAT_DRV_STOP_SMART_TEST_NOT_SUPPORTED), overall);
                continue;
            }
            OprStr = message(op->message);
            const U8 code = iface == QK8_PD_INTERFACE_TYPE_SATA ? kAbortOffline : kAbortBackground;
            drvops::resultRow(*this, d, pd->startstopSmartSelftest(code), overall);
            continue;
        }
        OprStr = message(op->message);
        if (op->kind == Kind::Erase && !drvops::supported(s.ctrl, &CtrlDataManager::isDriveEraseSupported)) {
            return handleOutput(-1, message(CLI_CTRL_DRIVE_ERASE_NOT_SUPPORTED));
        }
        drvops::resultRow(*this, d, op->run(pd), overall);
    }
    return handleOutput(overall, "");
}
