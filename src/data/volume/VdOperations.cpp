// The requests a virtual drive's data object sends to act on its LD (consistency
// check, initialisation, locate, suspend and resume, securing, expansion, secure
// erase, the bad-block table) and the allowed-operations and progress queries.
#include <cstring>

#include "data/Qk8Fields.h"
#include "data/config/PhysicalDevice.h"
#include "data/volume/VdDataQki.h"
#include "facade/ArkLIBFacadeConfig.h"
#include "model/ControllerId.h"
#include "output/DebugFileLogger.h"
#include "wire/Qk8Opcodes.h"
#include "wire/qk8/DriveAu.h"
#include "wire/qk8/SecureErase.h"

namespace {

DCMD_MBOX zeroMbox()
{
    DCMD_MBOX m;
    memset(&m, 0, sizeof m);
    return m;
}

constexpr U8 kErasePatternA = 0xAA;
constexpr U8 kErasePatternB = 0x55;

}  // namespace

U32 VdDataQki::libraryId() const
{
    auto* t = dynamic_cast<TriModeCtrlId*>(controllerIdPtr_);
    return t ? t->getCtrlId() : 0;
}

int VdDataQki::startVdOperations(U32 opcode, U32 param)
{
    ArkLIBFacadeConfig* f = ArkLIBFacadeConfig::getInstance();
    if (!vdIdQkiPtr_)
        return -1;
    DCMD_MBOX m = zeroMbox();
    m.s[0] = vdIdQkiPtr_->getTargetId();
    m.s[1] = vdIdQkiPtr_->getSeqNumber();
    m.b[4] = static_cast<U8>(param);
    return f->issueVirtualDiskOperation(libraryId(), opcode, m);
}

// clang-format off
int VdDataQki::startCc() { return startVdOperations(QK8_DCMD_LD_CC_START, 0); }
int VdDataQki::abortCc() { return startVdOperations(QK8_DCMD_LD_CC_STOP, 0); }
int VdDataQki::abortBgi() { return startVdOperations(QK8_DCMD_LD_BGI_STOP, 0); }
int VdDataQki::startFastInit() { return startVdOperations(QK8_DCMD_LD_INIT_START, 0); }
int VdDataQki::startFullInit() { return startVdOperations(QK8_DCMD_LD_INIT_START, 1); }
int VdDataQki::abortInit() { return startVdOperations(QK8_DCMD_LD_INIT_STOP, 0); }
int VdDataQki::suspendCurrent() { return startVdOperations(QK8_DCMD_LD_OPERATION_SUSPEND, QK8_LD_OP_SUSPEND_RESUME_CURRENT); }
int VdDataQki::resumeCurrent() { return startVdOperations(QK8_DCMD_LD_OPERATION_RESUME, QK8_LD_OP_SUSPEND_RESUME_CURRENT); }
int VdDataQki::suspendCC() { return startVdOperations(QK8_DCMD_LD_OPERATION_SUSPEND, QK8_LD_OP_SUSPEND_RESUME_CC); }
int VdDataQki::resumeCC() { return startVdOperations(QK8_DCMD_LD_OPERATION_RESUME, QK8_LD_OP_SUSPEND_RESUME_CC); }
int VdDataQki::suspendBGI() { return startVdOperations(QK8_DCMD_LD_OPERATION_SUSPEND, QK8_LD_OP_SUSPEND_RESUME_BGI); }
int VdDataQki::resumeBGI() { return startVdOperations(QK8_DCMD_LD_OPERATION_RESUME, QK8_LD_OP_SUSPEND_RESUME_BGI); }
int VdDataQki::suspendInit() { return startVdOperations(QK8_DCMD_LD_OPERATION_SUSPEND, QK8_LD_OP_SUSPEND_RESUME_INIT); }
int VdDataQki::resumeInit() { return startVdOperations(QK8_DCMD_LD_OPERATION_RESUME, QK8_LD_OP_SUSPEND_RESUME_INIT); }
int VdDataQki::LdMakeSecure() { return startVdOperations(QK8_DCMD_LD_MAKE_SECURE, 1); }
// clang-format on

namespace {

// Locate carries the target id alone.
int locate(VdIdQki* id, const VdDataQki& vd, U32 opcode)
{
    ArkLIBFacadeConfig* f = ArkLIBFacadeConfig::getInstance();
    if (!id)
        return -1;
    DCMD_MBOX m = zeroMbox();
    m.s[0] = id->getTargetId();
    return f->issueVirtualDiskOperation(vd.libraryId(), opcode, m);
}

}  // namespace

int VdDataQki::startLocate()
{
    return locate(vdIdQkiPtr_, *this, QK8_DCMD_LD_LOCATE_START);
}

int VdDataQki::abortLocate()
{
    return locate(vdIdQkiPtr_, *this, QK8_DCMD_LD_LOCATE_STOP);
}

int VdDataQki::clearVdBadBlock()
{
    ArkLIBFacadeConfig* f = ArkLIBFacadeConfig::getInstance();
    if (!qkLdParametersPtr_)
        return -1;
    DCMD_MBOX m = zeroMbox();
    m.w[0] = qkLdParametersPtr_->ref.ref;
    return f->clearLdBBMT(libraryId(), m);
}

int VdDataQki::stopSecureErase()
{
    ArkLIBFacadeConfig* f = ArkLIBFacadeConfig::getInstance();
    if (!qkLdParametersPtr_)
        return -1;
    DCMD_MBOX m = zeroMbox();
    m.w[0] = qkLdParametersPtr_->ref.ref;
    return f->abortLDSecureErase(libraryId(), m);
}

int VdDataQki::startSecureErase(U8 eraseType, U8 ldDel, U8 patternA, U8 patternB)
{
    ArkLIBFacadeConfig* f = ArkLIBFacadeConfig::getInstance();
    if (!vdIdQkiPtr_)
        return -1;
    QK8_SECURE_ERASE_INFO e;
    memset(&e, 0, sizeof e);
    e.ref.qkDevRef.persistentId = vdIdQkiPtr_->getTargetId();
    e.ref.qkDevRef.seqNum = vdIdQkiPtr_->getSeqNumber();
    e.eraseType = eraseType;
    e.first = patternA ? patternA : kErasePatternA;
    e.second = patternB ? patternB : kErasePatternB;
    e.ldErase = ldDel;
    return f->startLDSecureErase(libraryId(), &e);
}

int VdDataQki::getSecureEraseInfo(QK8_SECURE_ERASE_INFO_ARRAY** info)
{
    ArkLIBFacadeConfig* f = ArkLIBFacadeConfig::getInstance();
    if (!vdIdQkiPtr_)
        return -1;
    return f->getVDSecureEraseInfo(libraryId(), vdIdQkiPtr_->getTargetId(), info);
}

int VdDataQki::startOCE(U8, U8 addRem, PdList* drives, U8 percentage)
{
    ArkLIBFacadeConfig* f = ArkLIBFacadeConfig::getInstance();
    if (!qkLdParametersPtr_)
        return -1;
    QK8_OCE oce;
    memset(&oce, 0, sizeof oce);
    oce.ref = qkLdParametersPtr_->ref;
    oce.opMode = addRem == 2 ? 0 : addRem;
    if (addRem == 0)
        oce.percentExpansion = percentage;
    QK8_REF_ARRAY* refs = nullptr;
    if ((addRem == 1 || addRem == 2) && drives) {
        U16 n = drives->getCount();
        refs = static_cast<QK8_REF_ARRAY*>(qk8AllocRecord((static_cast<U32>(n) + 2) * sizeof(QK8_REF)));
        refs->arrayHeader.availableNumberOfElements = refs->arrayHeader.numberOfArrayElements = n;
        refs->arrayHeader.sizeOfEachElementInBytes = sizeof(QK8_REF);
        for (U16 i = 0; i < n; ++i) {
            PhysicalDevice* pd = drives->get(i);
            if (pd) {
                pd->getDeviceId(&refs->refArray[i].qkDevRef.persistentId);
                pd->getSeqNum(&refs->refArray[i].qkDevRef.seqNum);
            }
        }
    }
    int status = f->issueStartOCE(libraryId(), &oce, refs);
    if (refs)
        qk8FreeRecord(refs);
    return status;
}

int VdDataQki::getQkLdAllowedOps()
{
    ArkLIBFacadeConfig* f = ArkLIBFacadeConfig::getInstance();
    if (!vdIdQkiPtr_)
        return -1;
    replace(ldAllowedOps_, static_cast<QK8_LD_ALLOWED_OPS*>(qk8AllocRecord(sizeof(QK8_LD_ALLOWED_OPS))));
    DCMD_MBOX m = zeroMbox();
    m.s[0] = vdIdQkiPtr_->getTargetId();
    return f->getLDAllowedOps(libraryId(), m, ldAllowedOps_);
}

namespace {

int allowed(VdDataQki& vd, QK8_LD_ALLOWED_OPS* const& ops, Qk8FieldName<kQk8LdAllowedOpsFieldTable> name, bool* valid)
{
    int status = vd.getQkLdAllowedOps();
    if (status == 0 && qk8Field<kQk8LdAllowedOpsFieldTable>(ops, name))
        *valid = true;
    return status;
}

}  // namespace

int VdDataQki::isVdValidToStartOCE(bool* valid)
{
    return allowed(*this, ldAllowedOps_, "startOCEWithinArray", valid);
}

int VdDataQki::isVdValidToDelete(bool* valid)
{
    return allowed(*this, ldAllowedOps_, "deleteLD", valid);
}

int VdDataQki::getProgress(QK8_LD_PROGRESS** progress)
{
    ArkLIBFacadeConfig* f = ArkLIBFacadeConfig::getInstance();
    if (!vdIdQkiPtr_)
        return -1;
    QK8_LD_PROGRESS_ARRAY* array = nullptr;
    int status = f->getQKLdProgress(libraryId(), vdIdQkiPtr_->getTargetId(), &array);
    if (status != 0)
        return status;
    // The caller gets the first record; the array stays with this object.
    if (array)
        owned_.add(array);
    *progress = array && array->arrayHeader.availableNumberOfElements ? &array->_ldProgressArray[0] : nullptr;
    return 0;
}

namespace {

int running(VdDataQki& vd, U8 operation, bool* flag)
{
    QK8_LD_PROGRESS* p = nullptr;
    int status = vd.getProgress(&p);
    if (status != 0)
        return status;
    bool suspended = p && qk8Field<kQk8ProgressFieldTable>(&p->progress, "info.suspended") != 0;
    *flag = p && !suspended && p->operation == operation;
    return 0;
}

}  // namespace

int VdDataQki::isCCInProgress(bool* flag)
{
    return running(*this, QK8_LD_OPERATION_CC, flag);
}

int VdDataQki::isBGIInProgress(bool* flag)
{
    return running(*this, QK8_LD_OPERATION_BGI, flag);
}

int VdDataQki::isFGIInProgress(bool* flag)
{
    return running(*this, QK8_LD_OPERATION_FGI, flag);
}

int VdDataQki::isReconInProgress(bool* flag)
{
    return running(*this, QK8_LD_OPERATION_OCE, flag);
}

int VdDataQki::isERASEInProgress(bool* flag)
{
    return running(*this, QK8_LD_OPERATION_ERASE, flag);
}
