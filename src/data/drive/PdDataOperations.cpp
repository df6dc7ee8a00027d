// What may be done to a drive and the doing of it: each operation loads the drive's
// records, builds its mailbox or record from the drive's reference and hands it to the
// facade; the allowed-operations record and the one-bit queries over the records; hot
// spares; and the key id of a secured drive with its run-wide cache.
#include <cstring>

#include "base/StringUtils.h"
#include "data/config/Array.h"
#include "data/config/ConfigDataManager.h"
#include "data/config/PhysicalDevice.h"
#include "data/controller/CtrlDataManager.h"
#include "data/drive/PdDataQki.h"
#include "data/drive/PdPassthruData.h"
#include "facade/ArkLIBFacadeConfig.h"
#include "facade/ArkLIBFacadeDriveInfo.h"
#include "facade/ArkLIBFacadeDriveOps.h"
#include "facade/ArkLIBFacadeSecurity.h"
#include "model/ControllerId.h"
#include "output/DebugFileLogger.h"
#include "wire/Qk8Opcodes.h"

namespace {

// These codes go into byte 4 of the suspend/resume mailbox and pick the operation meant. The same
// code serves both directions, since the opcode alone tells suspend from resume.
constexpr U8 kSuspendCurrent = 0, kSuspendRebuild = 1, kSuspendCopyback = 2;
// Bits that makeSpare ORs together: a spare given a list of arrays and enclosure affinity gets
// 0x0003, one with neither gets 0.
constexpr U16 kSpareDedicated = 0x0001, kSpareEnclAffinity = 0x0002;
constexpr U32 kKeyIdBytes = sizeof(QK8_SECURITY_STR::keyString);
constexpr U8 kPrintableOnly = 0;

// The field name's type depends on the table and can't be deduced from a literal, so callers name
// the table explicitly. Any nonzero field value counts as true.
template <const QK8_FIELD_TABLE& Table>
bool bit(const void* record, std::type_identity_t<Qk8FieldName<Table>> name)
{
    return qk8Field<Table>(record, name) != 0;
}

// A one-bit answer of the dynamic information, written only when the populated twin
// reports the bit.
void populatedBit(const void* value, const void* populated, Qk8FieldName<kQk8PdDynamicInfoFieldTable> name, bool* out)
{
    // When the twin doesn't report the bit, *out keeps whatever the caller put there, so a caller
    // that needs a definite answer must preset it.
    if (bit<kQk8PdDynamicInfoFieldTable>(populated, name))
        *out = bit<kQk8PdDynamicInfoFieldTable>(value, name);
}

}  // namespace

// The common first step of the operations that need a controller number. After a 0 the record
// pointers may be read and *ctrlId is set; on any other result *ctrlId is untouched.
int PdDataQki::loadedCtrlId(int* ctrlId)
{
    int status = getQkPdInfo(false, false, false);
    if (status != 0)
        return status;
    // The cast gives null both for a missing id and for an id of another type, so either ends in
    // -1.
    auto* id = dynamic_cast<TriModeCtrlId*>(controllerIdPtr_);
    if (id == nullptr)
        return -1;
    *ctrlId = static_cast<int>(id->getCtrlId());
    return 0;
}

// Callers load the records themselves before coming here, because they need the drive's reference
// to fill the mailbox. The security record is optional, and null means the operation carries none.
int PdDataQki::driveOperation(U32 opcode, DCMD_MBOX mbox, QK8_SECURITY_STR* security)
{
    int ctrlId = 0;
    int status = loadedCtrlId(&ctrlId);
    if (status != 0)
        return status;
    DEBUG_LOG(3, "PdDataQki::driveOperation - opcode 0x%08x drive %u", opcode,
              qkPdStaticInfoPtr_->ref.qkDevRef.persistentId);
    return ArkLIBFacadeDriveOps::getInstance()->issueDriveOperation(ctrlId, opcode, mbox, security);
}

// The mailbox of most drive operations: w[0] = the static-info reference.
int PdDataQki::staticRefOperation(U32 opcode)
{
    int status = getQkPdInfo(false, false, false);
    if (status != 0)
        return status;
    // Value-initialised, so every mailbox byte that an operation doesn't set goes out as zero.
    DCMD_MBOX mbox{};
    mbox.w[0] = qkPdStaticInfoPtr_->ref.ref;
    return driveOperation(opcode, mbox, nullptr);
}

int PdDataQki::startRebuild()
{
    return staticRefOperation(QK8_DCMD_PD_REBUILD_START);
}
int PdDataQki::abortRebuild()
{
    return staticRefOperation(QK8_DCMD_PD_REBUILD_STOP);
}
int PdDataQki::startClear()
{
    return staticRefOperation(QK8_DCMD_PD_CLEAR_START);
}
int PdDataQki::abortClear()
{
    return staticRefOperation(QK8_DCMD_PD_CLEAR_STOP);
}
int PdDataQki::abortCopyBack()
{
    return staticRefOperation(QK8_DCMD_PD_COPYBACK_STOP);
}
int PdDataQki::markMissing()
{
    return staticRefOperation(QK8_DCMD_PD_MARK_MISSING);
}
int PdDataQki::prepareForRemoval()
{
    return staticRefOperation(QK8_DCMD_PD_PREPARE_REMOVAL);
}
int PdDataQki::undoPrepareForRemoval()
{
    return staticRefOperation(QK8_DCMD_PD_UNDO_PREPARE_REMOVAL);
}
int PdDataQki::startDriveRecovery()
{
    return staticRefOperation(QK8_DCMD_PD_RECOVERY_START);
}
int PdDataQki::stopDriveRecovery()
{
    return staticRefOperation(QK8_DCMD_PD_RECOVERY_STOP);
}
int PdDataQki::stopDriveReconfig()
{
    return staticRefOperation(QK8_DCMD_PD_NVME_RECONFIGURE_STOP);
}

// Both drives are named by their full 32-bit reference and the order matters: w[0] is the drive
// copied to, w[1] is this drive, the source. Swapping them would reverse the direction of the
// copy.
int PdDataQki::startCopyBack(PhysicalDevice* target)
{
    int status = getQkPdInfo(false, false, false);
    if (status != 0)
        return status;
    U32 targetRef = 0;
    if (target == nullptr)
        return -1;
    // The target loads its own records to answer, so a failure here belongs to the other drive and
    // is passed on as it is.
    status = target->getQkPdRef(&targetRef);
    if (status != 0)
        return status;
    DCMD_MBOX mbox{};
    mbox.w[0] = targetRef;
    mbox.w[1] = qkPdStaticInfoPtr_->ref.ref;
    return driveOperation(QK8_DCMD_PD_COPYBACK_START, mbox, nullptr);
}

// Locate addresses the drive by its 16-bit persistent id, not by the 32-bit reference: s[0] takes
// bytes 0 and 1, which leaves bytes 2 and 3, s[1], for the duration. Writing w[0] here would cover
// both.
int PdDataQki::startLocate(U16 noOfSeconds)
{
    int status = getQkPdInfo(false, false, false);
    if (status != 0)
        return status;
    DCMD_MBOX mbox{};
    mbox.s[0] = qkPdStaticInfoPtr_->ref.qkDevRef.persistentId;
    mbox.s[1] = noOfSeconds;
    return driveOperation(QK8_DCMD_PD_LOCATE_START, mbox, nullptr);
}

int PdDataQki::stopLocate()
{
    int status = getQkPdInfo(false, false, false);
    if (status != 0)
        return status;
    DCMD_MBOX mbox{};
    mbox.s[0] = qkPdStaticInfoPtr_->ref.qkDevRef.persistentId;
    return driveOperation(QK8_DCMD_PD_LOCATE_STOP, mbox, nullptr);
}

// The PSID is a credential: it never reaches the log, and its record is cleared
// before it is released, whatever the outcome.
int PdDataQki::pdReprovision(std::string& PSIDString)
{
    int status = getQkPdInfo(false, false, false);
    if (status != 0)
        return status;
    auto* psid = static_cast<QK8_SECURITY_STR*>(qk8AllocRecord(sizeof(QK8_SECURITY_STR)));
    if (psid == nullptr)
        return -1;
    // An empty string skips only the copy; the command is still sent.
    if (!PSIDString.empty()) {
        // At most one byte less than the field is copied, so the last byte of keyString is never
        // written from the string. For a field of N bytes, a string of N + 5 characters is cut to
        // N - 1, and length records the cut count.
        size_t n = std::min<size_t>(PSIDString.size(), kKeyIdBytes - 1);
        memcpy(psid->keyString, PSIDString.data(), n);
        psid->length = static_cast<U16>(n);
    }
    DCMD_MBOX mbox{};
    mbox.w[0] = qkPdStaticInfoPtr_->ref.ref;
    status = driveOperation(QK8_DCMD_PD_REPROVISION_PSID, mbox, psid);
    // There is no return between the allocation and this point, and none may be added without
    // repeating the wipe and the release. The outcome waits in status meanwhile.
    pdWipe(psid, sizeof(QK8_SECURITY_STR));
    qk8FreeRecord(psid);
    return status;
}

int PdDataQki::setJBODSecure()
{
    int status = getQkPdInfo(false, false, false);
    if (status != 0)
        return status;
    DCMD_MBOX mbox{};
    mbox.w[0] = qkPdDynamicInfoPtr_->ref.ref;
    return driveOperation(QK8_DCMD_PD_JBOD_SECURE, mbox, nullptr);
}

// The option byte sits at b[4], the first byte behind the reference in w[0], and is passed on as
// given.
int PdDataQki::setUGoodSecure(U8 optCrypto)
{
    int status = getQkPdInfo(false, false, false);
    if (status != 0)
        return status;
    DCMD_MBOX mbox{};
    mbox.w[0] = qkPdDynamicInfoPtr_->ref.ref;
    mbox.b[4] = optCrypto;
    return driveOperation(QK8_DCMD_PD_UNCONFIGURED_GOOD_SECURE, mbox, nullptr);
}

// Shared body of the six suspend and resume calls: the opcode carries the direction, the operation
// byte says what is halted or continued.
int PdDataQki::suspendResume(U32 opcode, U8 operation)
{
    int ctrlId = 0;
    int status = loadedCtrlId(&ctrlId);
    if (status != 0)
        return status;
    DCMD_MBOX mbox{};
    mbox.w[0] = qkPdStaticInfoPtr_->ref.ref;
    mbox.b[4] = operation;
    return ArkLIBFacadeDriveOps::getInstance()->suspendResumePdOps(ctrlId, opcode, mbox);
}

int PdDataQki::suspendRebuild()
{
    return suspendResume(QK8_DCMD_PD_OPERATION_SUSPEND, kSuspendRebuild);
}
int PdDataQki::resumeRebuild()
{
    return suspendResume(QK8_DCMD_PD_OPERATION_RESUME, kSuspendRebuild);
}
int PdDataQki::suspendCopyback()
{
    return suspendResume(QK8_DCMD_PD_OPERATION_SUSPEND, kSuspendCopyback);
}
int PdDataQki::resumeCopyback()
{
    return suspendResume(QK8_DCMD_PD_OPERATION_RESUME, kSuspendCopyback);
}
int PdDataQki::suspendCurrent()
{
    return suspendResume(QK8_DCMD_PD_OPERATION_SUSPEND, kSuspendCurrent);
}
int PdDataQki::resumeCurrent()
{
    return suspendResume(QK8_DCMD_PD_OPERATION_RESUME, kSuspendCurrent);
}

// Changes the drive's state through a freshly read reference and then keeps the loaded dynamic
// record in step with the result.
int PdDataQki::setState(U8 pdState, U8 auStatus, U8 forceOption, U8 optNoAutoAssign)
{
    // A change just made to the drive (securing it) moves its sequence number: the
    // reference must be read afresh.
    int status = getQkPdInfo(false, false, true);
    if (status != 0)
        return status;
    // This loads again without asking for a refresh; it is here for the controller number, and the
    // fresh read above must stay ahead of it.
    int ctrlId = 0;
    status = loadedCtrlId(&ctrlId);
    if (status != 0)
        return status;
    // The views of the mailbox overlay each other, so the indexes are chosen not to collide: w[0]
    // is bytes 0 to 3, s[2] bytes 4 and 5, s[3] bytes 6 and 7, then the single bytes 8 and 9.
    DCMD_MBOX mbox{};
    mbox.w[0] = qkPdDynamicInfoPtr_->ref.ref;
    mbox.s[2] = pdState;
    mbox.s[3] = auStatus;
    mbox.b[8] = forceOption;
    mbox.b[9] = optNoAutoAssign;
    // On failure the loaded record keeps the old state. On success only pdState is changed in it,
    // not the reference, which the next state change reads again.
    status = ArkLIBFacadeDriveOps::getInstance()->setDriveState(static_cast<U32>(ctrlId), mbox);
    // The drive shows its new state without a reload.
    if (status == 0)
        qkPdDynamicInfoPtr_->pdState = pdState;
    return status;
}

// w[0] is this drive, the replacement; w[1] and byte 8 name the array and the row whose place it
// takes.
int PdDataQki::replaceMissingDrive(U32 arrayRef, U8 row)
{
    int ctrlId = 0;
    int status = loadedCtrlId(&ctrlId);
    if (status != 0)
        return status;
    DCMD_MBOX mbox{};
    mbox.w[0] = qkPdStaticInfoPtr_->ref.ref;
    mbox.w[1] = arrayRef;
    mbox.b[8] = row;
    return ArkLIBFacadeDriveOps::getInstance()->issueReplaceMissingDrive(static_cast<U32>(ctrlId), mbox);
}

int PdDataQki::removeHotSpare()
{
    int ctrlId = 0;
    int status = loadedCtrlId(&ctrlId);
    if (status != 0)
        return status;
    return ArkLIBFacadeConfig::getInstance()->removeHotSpare(static_cast<U32>(ctrlId), qkPdDynamicInfoPtr_->ref.ref);
}

// The list pointer decides the kind of spare: null sets no dedicated bit, while a list, even an
// empty one, makes the spare dedicated. The array map is temporary and belongs to this method.
int PdDataQki::makeSpare(ArrayList<Array*>* reArrLstPtr, bool isEnclAffinity)
{
    if (ConfigDataManager::getInstance(controllerPtr_) == nullptr)
        return -1;
    int ctrlId = 0;
    int status = loadedCtrlId(&ctrlId);
    if (status != 0)
        return status;
    QK8_SPARE spare{};
    spare.pdRef = qkPdDynamicInfoPtr_->ref;
    spare.spareType = static_cast<U16>((reArrLstPtr ? kSpareDedicated : 0) | (isEnclAffinity ? kSpareEnclAffinity : 0));
    U16 n = reArrLstPtr ? reArrLstPtr->getCount() : 0;
    // The block holds an array header followed by n entries, and the extra element leaves space
    // beyond the entries: with three arrays it is four elements long. The addition is done in
    // size_t, so a count of 65535 doesn't wrap. Without a list a 16-byte block is passed and no
    // entry is written.
    size_t bytes = reArrLstPtr ? (static_cast<size_t>(n) + 1) * sizeof(QK8_SPARE_QKARRAY_MAP) : 16;
    auto* map = static_cast<QK8_SPARE_QKARRAY_MAP_ARRAY*>(qk8AllocRecord(bytes));
    if (map == nullptr)
        return -1;
    if (reArrLstPtr) {
        map->arrayHeader.availableNumberOfElements = n;
        map->arrayHeader.numberOfArrayElements = n;
        map->arrayHeader.sizeOfEachElementInBytes = sizeof(QK8_SPARE_QKARRAY_MAP);
        // Entries start directly behind the header, which already announces n of them.
        auto* e = reinterpret_cast<QK8_SPARE_QKARRAY_MAP*>(reinterpret_cast<U8*>(map) + sizeof(QK8_ARRAY_HEADER));
        for (U16 i = 0; i < n; ++i) {
            U16 ref = 0, seq = 0;
            // A null list entry still fills its slot, with index 0 and sequence number 0, so the
            // entries stay in line with the count in the header.
            Array* a = reArrLstPtr->get(i);
            if (a) {
                a->getArrRef(&ref);
                a->getArrSeqNum(&seq);
            }
            e[i].pdRef = qkPdDynamicInfoPtr_->ref;
            e[i].associatedArrayRef.qkArrRef.index = ref;
            e[i].associatedArrayRef.qkArrRef.seqNum = seq;
        }
    }
    // The map is released as soon as the call returns, on success and failure alike, and the spare
    // record lives on the stack. Neither may be used after this method ends.
    status = ArkLIBFacadeConfig::getInstance()->createHotSpare(static_cast<U32>(ctrlId), &spare, map);
    qk8FreeRecord(map);
    return status;
}

int PdDataQki::getDriveSecureEraseInfo(QK8_SECURE_ERASE_INFO_ARRAY** PtrSecureEraseInfoArray)
{
    int ctrlId = 0;
    int status = loadedCtrlId(&ctrlId);
    if (status != 0)
        return status;
    return ArkLIBFacadeDriveOps::getInstance()->getDriveSecureEraseInfo(
        ctrlId, qkPdDynamicInfoPtr_->ref.qkDevRef.persistentId, PtrSecureEraseInfoArray);
}

int PdDataQki::startSecureErase(QK8_SECURE_ERASE_INFO** secureEraseInfo)
{
    int ctrlId = 0;
    int status = loadedCtrlId(&ctrlId);
    if (status != 0)
        return status;
    // Both levels are checked because the record is written next: its reference is overwritten
    // with this drive's, so whatever the caller put there has no effect.
    if (secureEraseInfo == nullptr || *secureEraseInfo == nullptr)
        return -1;
    (*secureEraseInfo)->ref = qkPdDynamicInfoPtr_->ref;
    return ArkLIBFacadeDriveOps::getInstance()->startDriveSecureErase(ctrlId, *secureEraseInfo);
}

int PdDataQki::stopSecureErase()
{
    int ctrlId = 0;
    int status = loadedCtrlId(&ctrlId);
    if (status != 0)
        return status;
    DCMD_MBOX mbox{};
    mbox.w[0] = qkPdDynamicInfoPtr_->ref.ref;
    return ArkLIBFacadeDriveOps::getInstance()->abortDriveSecureErase(ctrlId, mbox);
}

// Fetches the record anew on each call instead of reusing the last one. The previous record is
// freed first, so a pointer taken from qkPdAllowedOps_ earlier is stale after this call.
int PdDataQki::getQkPdAllowedOps()
{
    int ctrlId = 0;
    int status = loadedCtrlId(&ctrlId);
    if (status != 0)
        return status;
    qk8FreeRecord(qkPdAllowedOps_);
    // Assigned straight over the freed pointer, so a failed allocation leaves null in the member
    // and not the old address.
    qkPdAllowedOps_ = static_cast<QK8_PD_ALLOWED_OPS*>(qk8AllocRecord(sizeof(QK8_PD_ALLOWED_OPS)));
    if (qkPdAllowedOps_ == nullptr)
        return -1;
    DCMD_MBOX mbox{};
    mbox.s[0] = qkPdStaticInfoPtr_->ref.qkDevRef.persistentId;
    return ArkLIBFacadeDriveInfo::getInstance()->getPDAllowedOps(static_cast<U32>(ctrlId), mbox, &qkPdAllowedOps_);
}

// Every query costs a new fetch of the allowed operations, so the answer reflects the drive at the
// time of the call. On failure *allowed is not written.
int PdDataQki::allowedFlag(Qk8FieldName<kQk8PdAllowedOpsFieldTable> name, bool* allowed)
{
    int status = getQkPdAllowedOps();
    if (status != 0)
        return status;
    *allowed = bit<kQk8PdAllowedOpsFieldTable>(qkPdAllowedOps_, name);
    return 0;
}

int PdDataQki::isReprovisionAllowed(bool* allowed)
{
    return allowedFlag("reprovision", allowed);
}
int PdDataQki::isForeignImportAllowed(bool* allowed)
{
    return allowedFlag("foreignImport", allowed);
}
int PdDataQki::isPdFwDownloadAllowed(bool* allowed)
{
    return allowedFlag("fwDownload", allowed);
}

int PdDataQki::getQkPdRef(U32* qkpdRef)
{
    int status = getQkPdInfo(false, false, false);
    if (status != 0)
        return status;
    *qkpdRef = qkPdStaticInfoPtr_->ref.ref;
    return 0;
}

// Unlike getQkPdRef, this fails with -1 when the populated twin shows no part of the reference as
// reported, instead of handing out an unreported value.
int PdDataQki::getDeviceRef(U32* deviceRef)
{
    int status = getQkPdInfo(false, false, false);
    if (status != 0)
        return status;
    if (qkPdStaticInfoPopulatedPtr_->ref.ref == 0)
        return -1;
    *deviceRef = qkPdStaticInfoPtr_->ref.ref;
    return 0;
}

// 255 stands for a type the drive didn't report. A plain 0 would not do, since it is itself a
// valid SCSI device type, that of a direct-access block device.
int PdDataQki::getDeviceType(U8* devType)
{
    int status = getQkPdInfo(false, false, false);
    if (status != 0)
        return status;
    *devType = qkPdStaticInfoPopulatedPtr_->scsiDevType ? qkPdStaticInfoPtr_->scsiDevType : 255;
    return 0;
}

// Without records the drive is taken for no spare: the callers load first.
bool PdDataQki::isGlobalHSP()
{
    // The order of the two tests matters: the type record is read only after the load has
    // succeeded. A failed load and a drive that is no global spare both give false.
    return getQkPdInfo(false, false, false) == 0 &&
           bit<kQk8PdDdfTypeFieldTable>(qkPdDdfType_, "ddf.disk.info.isGlobalSpare");
}

// Loads the records first when they were never read.
bool PdDataQki::isDedicatedHSP()
{
    return getQkPdInfo(false, false, false) == 0 && bit<kQk8PdDdfTypeFieldTable>(qkPdDdfType_, "ddf.disk.info.isSpare");
}

int PdDataQki::isDrivePartofVD(bool* inVd)
{
    int status = getQkPdInfo(false, false, false);
    if (status != 0)
        return status;
    *inVd = bit<kQk8PdDdfTypeFieldTable>(qkPdDdfType_, "ddf.disk.info.inLD");
    return 0;
}

int PdDataQki::isDriveRecoverRequired(bool* required)
{
    int status = getQkPdInfo(false, false, false);
    if (status != 0)
        return status;
    // If the bit isn't reported, the call still returns 0 and *required stays as the caller set
    // it.
    populatedBit(qkPdDynamicInfoPtr_, qkPdDynamicInfoPopulatedPtr_, "unusableReason.initFail", required);
    return 0;
}

int PdDataQki::getDriveFormatCorruptStatus(bool* corrupt)
{
    int status = getQkPdInfo(false, false, false);
    if (status != 0)
        return status;
    populatedBit(qkPdDynamicInfoPtr_, qkPdDynamicInfoPopulatedPtr_, "status.isFormatCorrupt", corrupt);
    return 0;
}

int PdDataQki::isEKMDrive(bool* ekm)
{
    int status = getQkPdInfo(false, false, false);
    if (status != 0)
        return status;
    *ekm = false;
    // With the preset above, an unreported bit reads as false here, and a failed load leaves *ekm
    // untouched.
    populatedBit(qkPdDynamicInfoPtr_, qkPdDynamicInfoPopulatedPtr_, "security.needsEKM", ekm);
    return 0;
}

int PdDataQki::isSecuredByEKM(bool* secured)
{
    int status = getQkPdInfo(false, false, false);
    if (status != 0)
        return status;
    *secured = false;
    populatedBit(qkPdDynamicInfoPtr_, qkPdDynamicInfoPopulatedPtr_, "security.securedByEKM", secured);
    return 0;
}

// The LUN records walked side by side with their populated twins.
template <class F>
static void eachLun(QK8_PD_AU_INFO_ARRAY* value, QK8_PD_AU_INFO_ARRAY* populated, F f)
{
    // With either array absent there is nothing to compare, and f is never called.
    if (value == nullptr || populated == nullptr)
        return;
    // Only the low byte of the count is used: a header value of 0x0104 walks 4 records, and no
    // walk exceeds 255.
    U16 n = value->arrayHeader.availableNumberOfElements & 0xFF;
    // Each array is stepped by the element size in its own header, so the two may differ. A size
    // below that of the record ends the walk before it starts, as f would otherwise read past an
    // element.
    U16 vs = value->arrayHeader.sizeOfEachElementInBytes, ps = populated->arrayHeader.sizeOfEachElementInBytes;
    if (vs < sizeof(QK8_PD_AU_INFO) || ps < sizeof(QK8_PD_AU_INFO))
        return;
    const U8* v = reinterpret_cast<const U8*>(value) + sizeof(QK8_ARRAY_HEADER);
    const U8* p = reinterpret_cast<const U8*>(populated) + sizeof(QK8_ARRAY_HEADER);
    for (U16 i = 0; i < n; ++i)
        f(reinterpret_cast<const QK8_PD_AU_INFO*>(v + static_cast<size_t>(i) * vs),
          reinterpret_cast<const QK8_PD_AU_INFO*>(p + static_cast<size_t>(i) * ps));
}

int PdDataQki::isDrvfwManaged(bool* managed)
{
    int status = getQkPdInfo(true, false, false);
    if (status != 0)
        return status;
    // Without LUN records the call succeeds and leaves *managed as the caller set it.
    if (qkPdAUInfoArray_ == nullptr)
        return 0;
    // One LUN is enough, but its bit must be set in the value and also reported by the twin; a set
    // bit that isn't reported doesn't count.
    bool any = false;
    eachLun(qkPdAUInfoArray_, qkPdAUInfoPopulatedArray_, [&](const QK8_PD_AU_INFO* v, const QK8_PD_AU_INFO* p) {
        any = any || (bit<kQk8PdAuInfoFieldTable>(v, "security.fwManaged") &&
                      bit<kQk8PdAuInfoFieldTable>(p, "security.fwManaged"));
    });
    *managed = any;
    return 0;
}

// Starts from 1 and drops to 0 as soon as one LUN reports its security bit as off. LUNs that don't
// report the bit have no say: on, unreported, on gives 1; on, off, on gives 0.
int PdDataQki::getPDSecuredState(U16* securedState)
{
    int status = getQkPdInfo(true, false, false);
    if (status != 0)
        return status;
    *securedState = 1;
    eachLun(qkPdAUInfoArray_, qkPdAUInfoPopulatedArray_, [&](const QK8_PD_AU_INFO* v, const QK8_PD_AU_INFO* p) {
        if (bit<kQk8PdAuInfoFieldTable>(p, "security.securityEnabled") &&
            !bit<kQk8PdAuInfoFieldTable>(v, "security.securityEnabled"))
            *securedState = 0;
    });
    return 0;
}

// Looks for the drive in the cached reference arrays first and asks the firmware only when none of
// them holds it. The two lists run in parallel: entry i of one is the key text for the drives in
// entry i of the other, so they must be added to and cleared together.
int PdDataQki::getKeyID(std::string& keyID, QK8_REF_ARRAY** matchingDriveRefArray)
{
    U16 pid = 0;
    int status = getDeviceId(&pid);
    if (status != 0)
        return status;
    if (matchingKeyIdList_ == nullptr && matchingKeyIdRefList_ == nullptr) {
        matchingKeyIdList_ = new ArrayList<std::string>(4);
        matchingKeyIdRefList_ = new ArrayList<QK8_REF_ARRAY*>(4);
    }
    U16 own = qkPdStaticInfoPtr_->ref.qkDevRef.persistentId;
    bool hit = false;
    // The smaller count bounds the walk, so an index is valid in both lists.
    U16 entries = std::min(matchingKeyIdList_->getCount(), matchingKeyIdRefList_->getCount());
    for (U16 i = 0; i < entries; ++i) {
        QK8_REF_ARRAY* refs = matchingKeyIdRefList_->get(i);
        if (refs == nullptr)
            continue;
        U16 n = refs->arrayHeader.availableNumberOfElements, stride = refs->arrayHeader.sizeOfEachElementInBytes;
        if (stride < sizeof(QK8_REF))
            continue;
        const U8* e = reinterpret_cast<const U8*>(refs) + sizeof(QK8_ARRAY_HEADER);
        for (U16 k = 0; k < n; ++k) {
            // Copied out instead of read in place, because the element size from the header need
            // not keep the references aligned.
            QK8_REF r;
            memcpy(&r, e + static_cast<size_t>(k) * stride, sizeof r);
            // Compared by persistent id alone, so a drive whose sequence number has moved since
            // the array was cached is still found.
            if (r.qkDevRef.persistentId == own) {
                *matchingDriveRefArray = refs;
                keyID = matchingKeyIdList_->get(i);
                hit = true;
                // Leaves only the inner loop. The remaining entries are still searched, and a
                // later match replaces an earlier one: with the drive in entries 0 and 2, entry 2
                // supplies the answer.
                break;
            }
        }
    }
    if (hit)
        return 0;

    auto* id = dynamic_cast<TriModeCtrlId*>(controllerIdPtr_);
    if (id == nullptr)
        return -1;
    DCMD_MBOX mbox{};
    mbox.s[0] = own;
    QK8_SECURITY_STR* key = nullptr;
    QK8_REF_ARRAY* refs = nullptr;
    // The dash is what the caller sees whenever no key text may be shown. It is set before the
    // request, so it also stands after a failed one.
    keyID.assign(1, '-');
    status = ArkLIBFacadeSecurity::getInstance()->getDriveKeyID(static_cast<int>(id->getCtrlId()), mbox, &key, &refs);
    if (status != 0) {
        qk8FreeRecord(refs);
        return status;
    }
    if (key && key->length != 0) {
        // The flags start at false because the queries below may leave them unwritten;
        // isDrvfwManaged does so for a drive without LUN records. Of these queries only the first
        // one's status is kept, and it becomes the return value.
        bool ekm = false, fwManaged = false, foreign = false, securedByEkm = false;
        status = isEKMDrive(&ekm);
        isDrvfwManaged(&fwManaged);
        doesPdContainFrnCfg(&foreign);
        isSecuredByEKM(&securedByEkm);
        U8 binding = 0;
        if (CtrlDataManager* ctrl = CtrlDataManager::getInstance(controllerPtr_))
            ctrl->getlockKeyBinding(&binding);
        DEBUG_LOG(3, "PdDataQki::getKeyID - drive %u ekm %d fwManaged %d foreign %d securedByEkm %d binding %u", own,
                  ekm, fwManaged, foreign, securedByEkm, binding);
        // The text replaces the dash only for a firmware-managed drive that neither needs EKM nor
        // is secured by it. The foreign flag and the binding go to the log and don't affect the
        // choice.
        if (fwManaged && !ekm && !securedByEkm) {
            // One byte longer than the field and zero-filled, so a key that fills the whole field
            // still has a terminator.
            char text[kKeyIdBytes + 1] = {};
            handleUT8CharArray(reinterpret_cast<const char*>(key->keyString), kKeyIdBytes, text, kPrintableOnly);
            keyID = text;
        }
    }
    qk8FreeRecord(key);
    // The text is cached even when it is the dash, and a null reference array is added too, which
    // keeps the lists in step. From here the cache owns refs: callers receive a borrowed pointer
    // and must not free it.
    matchingKeyIdList_->add(keyID);
    matchingKeyIdRefList_->add(refs);
    // With no references returned, *matchingDriveRefArray keeps the caller's value.
    if (refs && refs->arrayHeader.availableNumberOfElements > 0)
        *matchingDriveRefArray = refs;
    return status;
}

// Frees the cached reference arrays before the list that holds their addresses. Pointers that
// getKeyID handed out are dangling afterwards.
void PdDataQki::resetKeyIdCacheForTest()
{
    for (U16 i = 0; matchingKeyIdRefList_ && i < matchingKeyIdRefList_->getCount(); ++i)
        qk8FreeRecord(matchingKeyIdRefList_->get(i));
    delete matchingKeyIdRefList_;
    delete matchingKeyIdList_;
    // Both must become null, since getKeyID creates new lists only when it finds neither.
    matchingKeyIdRefList_ = nullptr;
    matchingKeyIdList_ = nullptr;
}
