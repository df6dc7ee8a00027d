// Controller discovery on the host: every instance of the RAID controller driver's
// management interface, then the controllers the host NVMe driver lists.
#include <cstdlib>
#include <cstring>

#include "arklib/Ak8Debug.h"
#include "arklib/Ak8Status.h"
#include "arklib/Ak8Transport.h"

namespace {

constexpr U32 kMaxInstances = 1024;
constexpr U32 kRaidSignatureBase = 0xFB000000;
constexpr U32 kNvmeSignatureVersion = 0x01000000;
constexpr U16 kControllerVendorId = 0x1000;
constexpr U8 kNvmeIdentifyOpcode = 0x06;
constexpr U32 kIdentifyController = 1;

bool tableFull()
{
    return gAK8System.m_ctrlCount >= AK8_MAX_MGMT_HANDLES;
}

// Appends a record for the next controller id and returns the stored copy.
AK8_CONTROLLER_T* appendRecord(U32 handle)
{
    AK8_CONTROLLER_T rec;
    memset(&rec, 0, sizeof rec);
    initializeCtrl(&rec);
    rec.ctrlHandle = handle;
    rec.m_id = gAK8System.m_ctrlCount;
    U32 r = addSystemCtrl(&rec);
    ctrlCleanUp(&rec);  // the stored copy has mutexes of its own
    if (r)
        return nullptr;
    AK8_CONTROLLER_T* stored = nullptr;
    getSystemCtrlByPosition(gAK8System.m_ctrlEntryCount - 1, &stored);
    return stored;
}

// IOC facts of a ready controller; false when the read failed (the record then
// carries the state the failure implies).
bool readFactsAtDiscovery(AK8_CONTROLLER_T* c, MPI3_IOC_FACTS_DATA* facts)
{
    _AK8_RSP_STATUS_T rsp;
    memset(&rsp, 0, sizeof rsp);
    memset(facts, 0, sizeof *facts);
    U32 r = getIOCFacts(c->m_id, 2, facts, 0, &rsp);
    if (r == 0) {
        ak8RefineCondition(c, *facts, false);
        c->replyFrameSize = facts->ReplyFrameSize;
        c->requestFrameSize = facts->IOCRequestFrameSize;
        c->adapterMode = facts->Flags & 0xF;
        return true;
    }
    debugLog(AK8_LOG_ERROR, "%s: IOC facts of ctrl %u failed 0x%x", "discoverCtrlOnOS", c->m_id, r);
    if (r == AK8_STATUS_CTRL_NOT_OPERATIONAL) {
        c->adapterStat.state = AK8_ADAPTER_STATE_FAULT;
        c->adapterStat.condition = AK8_ADAPTER_CONDITION_UNRECOVERABLE;
    } else if (r == AK8_STATUS_CTRL_FAULTED) {
        c->adapterStat.state = AK8_ADAPTER_STATE_FAULT;
        c->adapterStat.condition = AK8_ADAPTER_CONDITION_UNKNOWN;
    } else if (r == AK8_STATUS_CTRL_RESET_IN_PROGRESS) {
        c->adapterStat.state = AK8_ADAPTER_STATE_RESET;
        c->adapterStat.condition = AK8_ADAPTER_CONDITION_UNKNOWN;
    }
    return false;
}

// Counts the RAID-driver controllers found.
U32 discoverRaidInstances(MPI3_IOC_FACTS_DATA* facts)
{
    U32 counted = 0;
    // Only the version and the name differ from one instance's signature to the next.
    HvkMgmtSignature sig;
    memset(&sig, 0, sizeof sig);
    hvk_NameInitialize(sig.vendor, "Quantrel");
    sig.numCallbacks = AK8_DRIVER_CALLBACK_COUNT;
    sig.callbacks = hvkMgmtCallBackInfo;
    for (U32 i = 0; i < kMaxInstances && !tableFull(); ++i) {
        sig.version = kRaidSignatureBase | ((i & 0xFF) << 16);
        memset(sig.name, 0, sizeof sig.name);
        hvk_NameFormat(sig.name, "%s%d", "qtl_mpi3Ioctl", static_cast<int>(i));
        HvkMgmtHandle h = 0;
        if (hvk_MgmtUserInit(&sig, 0, &h) != 0)
            continue;
        if (hvk_MgmtUserBegin(h) != 0) {
            debugLog(AK8_LOG_ERROR, "%s: hvk_MgmtUserBegin of instance %u failed", __func__, i);
            hvk_MgmtUserDestroy(h);
            continue;
        }
        AK8_DRV_ADAPTER_INFO info;
        memset(&info, 0, sizeof info);
        info.ret_val = 0;
        int r = hvk_MgmtUserCallbackInvokeInt(h, 0, DIRIRE_IOCINFO, 1, &info);
        if (r != 0 || info.ret_val != 0) {
            debugLog(AK8_LOG_ERROR, "%s: adapter information of instance %u failed 0x%x/0x%x", __func__, i, r,
                     info.ret_val);
            hvk_MgmtUserDestroy(h);
            continue;
        }
        AK8_CONTROLLER_T* c = appendRecord(i);
        if (!c) {
            hvk_MgmtUserDestroy(h);
            continue;
        }
        hvkMgmtUserHandle[c->m_id] = h;
        c->adapterType = static_cast<U8>(info.adapterType);
        c->bus = info.pciBus;
        c->device = info.pciDevFunc & 0x1F;
        c->function = static_cast<U8>(info.pciDevFunc >> 5);
        c->segment = static_cast<U8>(info.pciSegment);
        ak8ApplyAdapterState(c, info.adp_state);
        bool counted1 = true;
        if (info.adp_state <= AK8_ADP_STATE_OPERATIONAL) {
            updateCommandResponseTimeouts(c);
            counted1 = readFactsAtDiscovery(c, facts);
        }
        if (counted1)
            ++counted;
    }
    return counted;
}

void discoverNvmeAdapters(U32 raidCount, MPI3_IOC_FACTS_DATA* facts)
{
    HvkMgmtSignature sig;
    memset(&sig, 0, sizeof sig);
    sig.version = kNvmeSignatureVersion;
    hvk_NameFormat(sig.name, "%s", "nvmeMgmt");
    hvk_NameInitialize(sig.vendor, "Hyvex");
    sig.numCallbacks = 1;
    sig.callbacks = globalCallbacks;
    HvkMgmtHandle listing = 0;
    if (hvk_MgmtUserInit(&sig, 0, &listing) != 0) {
        debugLog(AK8_LOG_INFO, "%s: no host NVMe driver interface", __func__);
        return;
    }
    U32 count = 0;
    auto* list = static_cast<AK8_NVME_ADAPTER_ENTRY*>(calloc(AK8_NVME_LIST_MAX, sizeof(AK8_NVME_ADAPTER_ENTRY)));
    if (!list) {
        hvk_MgmtUserDestroy(listing);
        return;
    }
    int r = hvk_MgmtUserCallbackInvokeInt(listing, 0, 16, 2, &count, list);
    if (hvk_MgmtUserDestroy(listing) != 0)
        debugLog(AK8_LOG_ERROR, "%s: closing the listing failed", __func__);
    if (r != 0) {
        debugLog(AK8_LOG_ERROR, "%s: NVMe adapter listing failed 0x%x", __func__, r);
        count = 0;
    }
    // The list holds 64 entries whatever count the driver reports.
    if (count > AK8_NVME_LIST_MAX) {
        debugLog(AK8_LOG_WARN, "%s: driver lists %u NVMe adapters, %u read", __func__, count, AK8_NVME_LIST_MAX);
        count = AK8_NVME_LIST_MAX;
    }
    auto* identify = static_cast<U8*>(calloc(1, AK8_NVME_IDENTIFY_SIZE));
    for (U32 k = 0; identify && k < count && !tableFull(); ++k) {
        const AK8_NVME_ADAPTER_ENTRY& a = list[k];
        debugLog(AK8_LOG_INFO, "%s: NVMe adapter %.32s (%.32s) %s", __func__, a.name, a.signature,
                 a.status == 1 ? "online" : "offline");
        HvkMgmtSignature s;
        memset(&s, 0, sizeof s);
        s.version = kNvmeSignatureVersion;
        memcpy(s.name, a.signature, strnlen(a.signature, sizeof a.signature));
        hvk_NameInitialize(s.vendor, "Hyvex");
        s.numCallbacks = 2;
        s.callbacks = nvmeCallbacks;
        HvkMgmtHandle h = 0;
        if (hvk_MgmtUserInit(&s, 0, &h) != 0)
            continue;
        memset(identify, 0, AK8_NVME_IDENTIFY_SIZE);
        AK8_NVME_IOCTL_BLOCK blk;
        memset(&blk, 0, sizeof blk);
        U64 address = reinterpret_cast<uintptr_t>(identify);
        blk.submission[0] = kNvmeIdentifyOpcode;
        memcpy(blk.submission + AK8_NVME_SQE_ADDRESS_OFF, &address, 8);
        memcpy(blk.submission + AK8_NVME_SQE_CDW10_OFF, &kIdentifyController, 4);
        blk.fromDevice = 1;
        blk.dataLength = AK8_NVME_IDENTIFY_SIZE;
        blk.one = 1;
        blk.dataAddress = address;
        U16 value = 0;
        U32 ir = Nvme_AdminPassthru(h, &blk, &value);
        U16 vendor;
        memcpy(&vendor, identify, 2);
        if (ir != 0 || vendor != kControllerVendorId) {
            debugLog(AK8_LOG_INFO, "%s: NVMe adapter %.32s skipped (0x%x, vendor 0x%x)", __func__, a.name, ir, vendor);
            hvk_MgmtUserDestroy(h);
            continue;
        }
        AK8_CONTROLLER_T* c = appendRecord(raidCount + k);
        if (!c) {
            hvk_MgmtUserDestroy(h);
            continue;
        }
        hvkMgmtUserHandle[c->m_id] = h;
        c->adapterType = 1;
        c->funcType = AK8_FUNC_TYPE_HOST_NVME;
        AK8_ADAPTER_INFO_T location;
        memset(&location, 0, sizeof location);
        U32 lr = getNVMeBDFForNSPF(c->m_id, &location);
        if (lr)
            debugLog(AK8_LOG_ERROR, "%s: PCI location of ctrl %u not read 0x%x", __func__, c->m_id, lr);
        AK8_DRV_ADAPTER_INFO view;
        memset(&view, 0, sizeof view);
        memcpy(&view, location.bytes, sizeof location.bytes);
        c->bus = view.pciBus;
        c->device = view.pciDevFunc & 0x1F;
        c->function = static_cast<U8>(view.pciDevFunc >> 5);
        c->segment = static_cast<U8>(view.pciSegment);
        c->subsystemId = view.pciSubsystemId;
        c->subsystemVendorId = view.pciSubsystemVendorId;
        c->adapterStat.state = view.adp_state;
        if (a.status == 0 || a.status == 1) {
            c->adapterStat.state = AK8_ADAPTER_STATE_READY;
            c->adapterStat.condition = AK8_ADAPTER_CONDITION_GOOD;
            readFactsAtDiscovery(c, facts);
        }
    }
    free(identify);
    free(list);
}

}  // namespace

U32 discoverCtrlOnOS()
{
    debugLog(AK8_LOG_ENTRY_EXIT, "%s: Entry", __func__);
    auto* facts = static_cast<MPI3_IOC_FACTS_DATA*>(calloc(1, sizeof(MPI3_IOC_FACTS_DATA)));
    if (!facts) {
        debugLog(AK8_LOG_ERROR, "%s: [pIOCFacts] memory allocation failed", __func__);
        return AK8_STATUS_NO_MEMORY;
    }
    U32 raidCount = discoverRaidInstances(facts);
    discoverNvmeAdapters(raidCount, facts);
    free(facts);
    debugLog(AK8_LOG_ENTRY_EXIT, "%s: Exit", __func__);
    return 0;
}

U32 getAK8NVMeAdapterInfo(U32 /*ctrlId*/, AK8_DRV_ADAPTER_INFO* record)
{
    if (!record)
        return AK8_STATUS_NULL_ARGUMENT;
    record->adp_state = AK8_ADP_STATE_OPERATIONAL;
    record->adapterType = 1;
    record->pciDeviceId = 0xB6;
    return 0;
}
