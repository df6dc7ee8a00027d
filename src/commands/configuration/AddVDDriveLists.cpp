// The drive items of "/cx add vd" cut into one drive list per span, the test that
// the drives are all configured or all unconfigured, the size units against the
// controller's unit base, and the drive count and size against the level.
#include <cstdio>
#include <string>

#include "commands/configuration/AddVDCp.h"
#include "data/config/ConfigDataManager.h"
#include "data/config/PhysicalDevice.h"
#include "data/config/UnConfiguredVd.h"
#include "data/config/VdCreateRequest.h"
#include "data/controller/CtrlDataManager.h"
#include "data/drive/DriveDataManager.h"
#include "facade/ArkLIBFacadeConfig.h"
#include "frontend/dispatch/CpController.h"
#include "grammar/CmdObject.h"
#include "model/Controller.h"
#include "model/ControllerId.h"
#include "output/messages/CliStatus.h"
#include "wire/qk8/Drive.h"

namespace {

// The first byte of the layout request tells the controller which level the spans are for.
constexpr U8 kSpanLayoutRaid10 = 1;
constexpr U8 kSpanLayoutRaid00 = 2;
constexpr int kMaxSpanLayoutDrives = 0xFFFF;  // the layout request counts drives in 16 bits

// Decimal units, accepted only while sizeBase_ is 1; the binary ones below need 0.
constexpr U16 kBase10Units[] = {TOKEN_SZ_KB, TOKEN_SZ_MB, TOKEN_SZ_GB, TOKEN_SZ_TB};
constexpr U16 kBase2Units[] = {TOKEN_SZ_KIB, TOKEN_SZ_MIB, TOKEN_SZ_GIB, TOKEN_SZ_TIB};

// The table's length is deduced from the argument, so a unit added to a table is covered without a
// change here.
template <size_t N>
bool anyUnit(const KeyValueAdapter& o, const U16 (&units)[N])
{
    for (U16 u : units) {
        if (o(u)) {
            return true;
        }
    }
    return false;
}

}  // namespace

// Deletes the inner lists, then the outer one, but not the drives in them. The null at the end
// lets createUserPdList and the destructor call this at any time, even twice.
void AddVDCp::deleteUserPdLists()
{
    if (userPdListListPtr_ == nullptr) {
        return;
    }
    for (U16 i = 0; i < userPdListListPtr_->getCount(); ++i) {
        delete userPdListListPtr_->get(i);
    }
    delete userPdListListPtr_;
    userPdListListPtr_ = nullptr;
}

// Pairs slot and enclosure options by position, so item k is one drive. It reads the managers from
// start_, which begin must have filled.
PhysicalDevice* AddVDCp::driveItem(CmdObject* cmd, int k)
{
    KeyValueAdapter o(*cmd->getAttributeList());
    KeyValue* slotItem = o(TOKEN_OBJ_PD, k);
    KeyValue* enclItem = o(TOKEN_OBJ_ENCLOSURE, k);
    if (slotItem == nullptr || enclItem == nullptr) {
        // With half of the pair absent there is no place to name, so null comes back without a
        // recorded description.
        return nullptr;
    }
    const U16 slot = *slotItem;
    const U16 typed = *enclItem;
    // Starts as the typed number, which stands unless the lookup puts the enclosure's primary
    // device id in its place.
    U16 encl = typed;
    if (DriveDataManager* drives = start_.drives) {
        drives->getEnclPrimDevID(typed, &encl);
    }
    ConfigDataManager* config = start_.config;
    EnclSlotId place(encl, slot);
    PhysicalDevice* pd = config != nullptr ? config->getPd(&place) : nullptr;
    if (pd == nullptr) {
        char text[64];
        // Names the enclosure as the user typed it, not the primary id the search used.
        std::snprintf(text, sizeof text, "Failed to access the drive %d:%d", typed, slot);
        returnStatus(-1, text);
    }
    return pd;
}

// Rebuilds the lists from the options on every call, since process calls it again before each
// further virtual drive. RAID 00, and RAID 10 on more than two drives, let the controller choose
// the span layout; the other plans use the counts already set. The result is a list of dg_cnt
// lists with pd_perarray drives each, in typed order.
int AddVDCp::createUserPdList(CpController* cpController, CmdObject* cmd)
{
    KeyValueAdapter o(*cmd->getAttributeList());
    Controller* controller = cpController->getController();
    auto* id = dynamic_cast<TriModeCtrlId*>(controller->getControllerId());
    deleteUserPdLists();
    if (o(TOKEN_DG) == 0) {
        return -1;
    }
    userPdListListPtr_ = new ArrayList<ArrayList<PhysicalDevice*>*>(4);

    if ((userRl_ == VD_PLAN_RAID10 && pd_cnt > 2) || userRl_ == VD_PLAN_RAID00) {
        int accessible = 0;
        for (int pass = 0; pass < pd_perarray; ++pass) {
            // The count of accessible drives is also the index of the item to try, so it moves on
            // only when both reads succeed.
            PhysicalDevice* pd = driveItem(cmd, accessible);
            if (pd == nullptr) {
                break;
            }
            U8 media = 0, iface = 0;
            if (pd->getPhyDeviceType(&media) == 0 && pd->getDeviceInterface(&iface) == 0) {
                ++accessible;
            }
        }
        // The request has a 16-bit drive count: 65536 would be sent as 0.
        if (pd_cnt > kMaxSpanLayoutDrives) {
            return returnStatus(CLI_STAT_LD_CREATE_INVALID_PD_COUNT, "");
        }
        pd_perarray = pd_cnt;
        DCMD_MBOX mbox{};
        mbox.b[0] = userRl_ == VD_PLAN_RAID10 ? kSpanLayoutRaid10 : kSpanLayoutRaid00;
        mbox.s[1] = static_cast<U16>(pd_cnt);
        QK8_CONFIG_SPAN span{};
        ArkLIBFacadeConfig* facade = ArkLIBFacadeConfig::getInstance();
        // A controller without an id of this type cannot be asked, which counts as a failed
        // request.
        const int status = id != nullptr ? facade->getLDSpanList(id->getCtrlId(), mbox, &span) : -1;
        if (status != 0) {
            return status;
        }
        // A layout of no drive per span, or of more than were named, makes no span.
        if (span.pdPerSpan == 0 || span.pdPerSpan > pd_cnt) {
            // Also protects the division below: zero would be the divisor, and a value above
            // pd_cnt would give zero spans.
            return returnStatus(CLI_STAT_LD_CREATE_INVALID_PD_COUNT, "");
        }
        pd_perarray = span.pdPerSpan;
        // Eight drives at four per span make two spans.
        dg_cnt = pd_cnt / pd_perarray;
        // The accessible drives must fill whole spans: six drives at four per span leave two over
        // and are refused.
        if (accessible % pd_perarray != 0) {
            return returnStatus(CLI_STAT_LD_CREATE_INVALID_PD_COUNT, "");
        }
    }

    // Runs on across the spans: with two spans of two drives, the first takes items 0 and 1, the
    // second items 2 and 3.
    int k = 0;
    for (int g = 0; g < dg_cnt; ++g) {
        auto* list = new ArrayList<PhysicalDevice*>(4);
        for (int pass = 0; pass < pd_perarray; ++pass) {
            // The counts ask for more drives than were named. The list under construction is not
            // in the outer list yet, so it has to be deleted here.
            if (k >= pd_cnt) {
                delete list;
                return returnStatus(CLI_STAT_LD_CREATE_INVALID_PD_COUNT, "");
            }
            PhysicalDevice* pd = driveItem(cmd, k);
            U8 media = 0;
            // A drive that is found but whose media type cannot be read is reported like one that
            // is not there.
            if (pd != nullptr && pd->getPhyDeviceType(&media) != 0) {
                char text[64];
                std::snprintf(text, sizeof text, "Failed to access the drive %d:%d",
                              static_cast<U16>(*o(TOKEN_OBJ_ENCLOSURE, k)), static_cast<U16>(*o(TOKEN_OBJ_PD, k)));
                returnStatus(-1, text);
                pd = nullptr;
            }
            if (pd == nullptr) {
                break;
            }
            U8 iface = 0;
            U16 state = 0;
            if (pd->getDeviceInterface(&iface) != 0 || pd->getFwState(&state) != 0) {
                // Uses up a pass without adding a drive, so the list ends short and the count test
                // below refuses it.
                continue;
            }
            // The three flags describe the whole set, so they are only raised here and not cleared
            // between spans or calls.
            if (media == QK8_PD_MEDIA_TYPE_ROTATIONAL) {
                anyHDD = true;
            }
            // Flash on an NVMe interface does not count as SSD; it raises only the NVMe flag,
            // which goes by the interface alone.
            if (media == QK8_PD_MEDIA_TYPE_FLASH &&
                (iface == QK8_PD_INTERFACE_TYPE_SAS || iface == QK8_PD_INTERFACE_TYPE_SATA)) {
                anySSD = true;
            }
            if (iface == QK8_PD_INTERFACE_TYPE_NVME) {
                anyNVMe = true;
            }
            list->add(pd);
            ++k;
        }
        // Catches drives that were missing and drives that could not be read. -1 leaves the
        // description to what was recorded before.
        if (list->getCount() != pd_perarray) {
            delete list;
            return -1;
        }
        // From here on the outer list owns this one, and deleteUserPdLists frees it.
        userPdListListPtr_->add(list);
    }
    return 0;
}

// Compares the drives with the first one. If that one cannot be read, the reference is 255, which
// matches neither answer, so the next readable drive refuses the set. An unreadable drive further
// on is passed over. Lists without drives pass; no lists at all do not.
bool AddVDCp::validateCreatedUserPdList()
{
    if (userPdListListPtr_ == nullptr) {
        return false;
    }
    constexpr int kUnknown = 255;
    int reference = -1;
    for (U16 i = 0; i < userPdListListPtr_->getCount(); ++i) {
        ArrayList<PhysicalDevice*>* list = userPdListListPtr_->get(i);
        for (U16 j = 0; list != nullptr && j < list->getCount(); ++j) {
            bool configured = false;
            const bool read = list->get(j)->isDrivePartofVD(&configured) == 0;
            if (reference < 0) {
                reference = read ? int(configured) : kUnknown;
                continue;
            }
            if (read && int(configured) != reference) {
                return false;
            }
        }
    }
    return true;
}

// Refuses the command if a unit of the wrong family was typed anywhere: GB needs base 1, GiB needs
// base 0. Base 1 is assumed until the controller answers. The base stays in sizeBase_ for sizeText
// to use.
int AddVDCp::checkSizeUnits(CmdObject* cmd)
{
    KeyValueAdapter o(*cmd->getAttributeList());
    sizeBase_ = 1;
    if (CtrlDataManager* ctrl = start_.ctrl) {
        ctrl->getSupportedSizeBaseUnits(&sizeBase_);
    }
    if (anyUnit(o, kBase10Units) && sizeBase_ != 1) {
        return handleOutput(-1, cfgMessage(CLI_CTRL_STAT_BASE10_UNSUPPORTED_SIZE_PRESENTATION));
    }
    if (anyUnit(o, kBase2Units) && sizeBase_ != 0) {
        return handleOutput(-1, cfgMessage(CLI_CTRL_STAT_BASE2_UNSUPPORTED_SIZE_PRESENTATION));
    }
    return 0;
}

int AddVDCp::validateUserGivenSize(CmdObject*, U64 userGivenSizeInBlock, U16 numDrives, U8 calulated)
{
    // A size computed from free space arrives as eight times its 4 KiB units, like a
    // typed one in blocks: both are KiB once halved.
    (void)calulated;
    // 2097152 blocks become 1048576 KiB.
    const U64 sizeKiB = userGivenSizeInBlock / 2;
    CtrlDataManager* ctrl = start_.ctrl;
    if (ctrl == nullptr) {
        return -1;
    }
    // RAID 00 is measured by its total number of drives. An unreadable minimum does not refuse it,
    // whereas the per-span check below does refuse in that case.
    if (userRl_ == VD_PLAN_RAID00) {
        U8 min = 0;
        if (ctrl->getMinimumDrives(&min, userRl_) == 0 && numDrives < min) {
            return returnStatus(CLI_STAT_LD_CREATE_INVALID_PD_COUNT, "");
        }
    } else {
        U8 min = 0;
        // No span makes no drive count per span (and no divisor).
        if (ctrl->getMinPdPerSpan(&min, userRl_) != 0 || dg_cnt <= 0 || numDrives / dg_cnt < min) {
            return returnStatus(CLI_STAT_LD_CREATE_INVALID_PD_COUNT, "");
        }
    }
    // Enough drives per span is not sufficient for RAID 50: three drives in a single span pass the
    // check above but stop here.
    if (userRl_ == VD_PLAN_RAID50 && dg_cnt <= 1) {
        return returnStatus(CLI_STAT_LD_CREATE_INVALID_PD_COUNT, "");
    }
    // A nonzero answer refuses the size. Drive count, level, strip and spans all enter into the
    // minimum.
    if (UnConfiguredVd::isGreaterThanMinVdSize(sizeKiB, numDrives, userRl_, strpSz_, static_cast<U8>(dg_cnt)) != 0) {
        return returnStatus(CLI_STAT_LD_CREATE_FAIL_INVALID_VD_SIZE, "");
    }
    return 0;
}
