// Platform security: the protocol, its versions, certificate provisioning, slot groups
// and slots with their algorithms from one firmware read; the check and row of one
// slot; and the slot operations (signing request export, certificate import and
// read, invalidation), each behind the same slot check.

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/FileIO.h"
#include "base/TrustedFiles.h"
#include "data/Qk8Walk.h"
#include "data/controller/CtrlDataManager.h"
#include "facade/ArkLIBFacadePlatformSecurity.h"
#include "output/DebugFileLogger.h"
#include "wire/qk8/PlatformSecurity.h"

namespace {

constexpr size_t kNameBytes = CtrlDataManager::kAlgorithmNameBytes;
constexpr U32 kGenericHeader = sizeof(QK8_API_HEADER);
// Every exchange buffer is this much longer than its payload room.
constexpr U32 kBufferSlack = 12;

const char* const kAsymmetricNames[] = {
    "TPM_ALG_RSASSA_2048",         "TPM_ALG_RSAPSS_2048",
    "TPM_ALG_RSASSA_3072",         "TPM_ALG_RSAPSS_3072",
    "TPM_ALG_ECDSA_ECC_NIST_P256", "TPM_ALG_RSASSA_4096",
    "TPM_ALG_RSAPSS_4096",         "TPM_ALG_ECDSA_ECC_NIST_P384",
    "TPM_ALG_ECDSA_ECC_NIST_P521", "Unknown",
};
const char* const kHashNames[] = {
    "TPM_ALG_SHA_256",  "TPM_ALG_SHA_384",  "TPM_ALG_SHA_512", "TPM_ALG_SHA3_256",
    "TPM_ALG_SHA3_384", "TPM_ALG_SHA3_512", "Unknown",         "Unknown",
};
const char* const kPqcNames[] = {"MLDSA_44", "MLDSA_65", "MLDSA_87", "Unknown",
                                 "Unknown",  "Unknown",  "Unknown",  "Unknown"};
const char* const kMeasurementNames[] = {
    "Raw bit stream",   "TPM_ALG_SHA_256",  "TPM_ALG_SHA_384",  "TPM_ALG_SHA_512",
    "TPM_ALG_SHA3_256", "TPM_ALG_SHA3_384", "TPM_ALG_SHA3_512", "Unknown",
};

// Appends the names of the set bits to the text in `out` (kNameBytes bytes); `joined`
// puts ", " before a name that follows text. Answers whether a name was appended.
template <size_t N>
bool appendNames(U32 mask, const char* const (&names)[N], bool joined, char* out)
{
    bool any = false;
    for (size_t bit = 0; bit < N; ++bit) {
        if (!(mask & (1u << bit)))
            continue;
        if (joined && out[0] != '\0')
            strncat(out, ", ", kNameBytes - 1 - strlen(out));
        strncat(out, names[bit], kNameBytes - 1 - strlen(out));
        any = true;
    }
    return any;
}

// The platform security record and its four arrays, released together.
struct PsecInfo {
    QK8_CTRL_PSEC_INFO info{};
    QK8_CTRL_PSEC_SLOT_STATUS_ARRAY* slots = nullptr;
    QK8_CTRL_PSEC_VERSION_ARRAY* versions = nullptr;
    QK8_CTRL_PSEC_CERTIFICATE_ALGO_ARRAY* algorithms = nullptr;
    QK8_CTRL_PSEC_MEASUREMENT_HASH_ALGO_ARRAY* measurements = nullptr;
    ~PsecInfo()
    {
        qk8FreeRecord(slots);
        qk8FreeRecord(versions);
        qk8FreeRecord(algorithms);
        qk8FreeRecord(measurements);
    }
    int read(U32 ctrlId)
    {
        return static_cast<int>(ArkLIBFacadePlatformSecurity::getInstance()->getSPDMPsecInfo(
            ctrlId, &info, &slots, &versions, &algorithms, &measurements));
    }
    bool pqcPresent() const
    {
        Qk8Walk<QK8_CTRL_PSEC_CERTIFICATE_ALGO> a(algorithms);
        for (U16 i = 0; i < a.count(); ++i)
            if (a.at(i)->pqcAsymAlgo != 0)
                return true;
        return false;
    }
    const QK8_CTRL_PSEC_CERTIFICATE_ALGO* algorithmsOf(U8 group) const
    {
        Qk8Walk<QK8_CTRL_PSEC_CERTIFICATE_ALGO> a(algorithms);
        for (U16 i = 0; i < a.count(); ++i)
            if (a.at(i)->slotGroupNumber == group)
                return a.at(i);
        return nullptr;
    }
};

std::string nameOf(void (*name)(U32, char*), U32 mask)
{
    char text[kNameBytes] = "";
    name(mask, text);
    return text;
}

void asymmetric(U32 mask, char* out)
{
    CtrlDataManager::getAsymmetricAlgorithmName(mask, out);
}
void hash(U32 mask, char* out)
{
    CtrlDataManager::getHashAlgorithmName(mask, out);
}
void pqc(U32 mask, char* out)
{
    CtrlDataManager::getPQCAlgorithmName(static_cast<U8>(mask), out);
}
void measurement(U32 mask, char* out)
{
    CtrlDataManager::getMeasurementAlgorithmName(static_cast<U8>(mask), out);
}

void putAlgorithms(json::Object& row, const QK8_CTRL_PSEC_CERTIFICATE_ALGO& a, bool withPqc)
{
    row["Base Algorithm"] = json::String(nameOf(asymmetric, a.baseAsymAlgo));
    row["Hash Algorithm"] = json::String(nameOf(hash, a.baseHashAlgo));
    if (withPqc)
        row["PQC Asym Algorithm"] = json::String(nameOf(pqc, a.pqcAsymAlgo));
}

// The common start of the slot operations: the information and the slot check.
int checkSlot(PsecInfo& p, U32 ctrlId, U8 group, U8 slot, std::string& errMsg)
{
    int status = p.read(ctrlId);
    if (status != 0)
        return status;
    if (group >= p.info.slotGroupCount) {
        errMsg = "Invalid Slotgroup";
        return -1;
    }
    if (slot >= p.info.slotCount) {
        errMsg = "Invalid Slot";
        return -1;
    }
    return 0;
}

DCMD_MBOX slotMbox(U8 group, U8 slot)
{
    DCMD_MBOX m;
    memset(&m, 0, sizeof m);
    m.b[0] = group;
    m.b[1] = slot;
    return m;
}

// A zeroed exchange buffer with room for `room` payload bytes, `declared` of them
// named in its header.
std::unique_ptr<U8[]> exchangeBuffer(U32 room, U32 declared)
{
    std::unique_ptr<U8[]> b(new U8[static_cast<size_t>(room) + kBufferSlack]());
    reinterpret_cast<QK8_GENERIC_DATA*>(b.get())->header.availableSizeInBytes = declared;
    return b;
}

// Stores the payload the firmware placed in a buffer of `room` payload bytes; no file
// is written when it claims more than the room. The file is named by the user of a run
// that may be privileged: no final link is followed, only a regular file of ours is
// replaced, a new one is made 0600, and a copy that could not be written whole is removed.
int storePayload(const U8* buffer, U32 room, const std::string& fileName, std::string& errMsg)
{
    const U32 bytes = reinterpret_cast<const QK8_GENERIC_DATA*>(buffer)->header.availableSizeInBytes;
    if (bytes > room) {
        errMsg = "The controller returned more data than the buffer holds.";
        return -1;
    }
    const int written = writeOwnOutputFile(fileName.c_str(), buffer + kGenericHeader, bytes);
    if (written == -1) {
        errMsg = "Cannot open file to write CSR data.";
        return -1;
    }
    if (written != 0) {
        errMsg = "Failed to write CSR data to the file.";
        return -1;
    }
    return 0;
}

}  // namespace

void CtrlDataManager::getAsymmetricAlgorithmName(U32 algoVal, char* algoName)
{
    if (!appendNames(algoVal & 0x3FF, kAsymmetricNames, true, algoName))
        strncat(algoName, "-", kNameBytes - 1 - strlen(algoName));
}

void CtrlDataManager::getHashAlgorithmName(U32 algoVal, char* algoName)
{
    if (!appendNames(algoVal & 0xFF, kHashNames, true, algoName))
        strncat(algoName, "-", kNameBytes - 1 - strlen(algoName));
}

void CtrlDataManager::getPQCAlgorithmName(U8 algoVal, char* algoName)
{
    if (!appendNames(algoVal, kPqcNames, false, algoName))
        strncat(algoName, "-", kNameBytes - 1 - strlen(algoName));
}

void CtrlDataManager::getMeasurementAlgorithmName(U8 algoVal, char* algoName)
{
    appendNames(algoVal, kMeasurementNames, true, algoName);
}

int CtrlDataManager::getPlatformSecurityInfo(json::Object& ctrlInfoJson, bool isDet)
{
    PsecInfo p;
    int status = p.read(getTriModeCtrlId());
    DEBUG_LOG(4, "CtrlDataManager::getPlatformSecurityInfo - retCode:%d", status);
    if (status != 0)
        return status;
    const QK8_CTRL_PSEC_INFO& i = p.info;
    std::string protocol = i.authenticationAPI == 1 ? "Cerberus" : i.authenticationAPI == 2 ? "SPDM" : "None";
    Qk8Walk<QK8_CTRL_PSEC_VERSION> versions(p.versions);
    for (U16 v = 0; v < versions.count(); ++v) {
        const U16 word = versions.at(v)->version;
        char text[24];
        snprintf(text, sizeof text, "%s%X.%X.%X", v == 0 ? "-" : ",", word & 0xF, (word >> 4) & 0xF, (word >> 8) & 0xF);
        protocol += text;
    }
    const U8 provisioned = i.flags & 3;
    const char* provisioning = provisioned == 1 ? "Fully configured" : "Not Fully configured";
    ctrlInfoJson["Security Protocol"] = json::String(protocol);
    if (provisioned != 0)
        ctrlInfoJson["Certificate provisioning mode"] = json::String(provisioning);
    if (!isDet || i.authenticationAPI == 0)
        return 0;

    ctrlInfoJson["SlotGroup Count"] = json::Number(i.slotGroupCount);
    ctrlInfoJson["Slot Count"] = json::Number(i.slotCount);
    ctrlInfoJson["Authentication Sessions Required"] = json::String(i.isAuthSessionsRequired != 0 ? "Yes" : "No");
    Qk8Walk<QK8_CTRL_PSEC_MEASUREMENT_HASH_ALGO> measurements(p.measurements);
    ctrlInfoJson["Number of Measurement Algorithm Records"] = json::Number(measurements.count());
    json::Array measured;
    for (U16 m = 0; m < measurements.count(); ++m) {
        const QK8_CTRL_PSEC_MEASUREMENT_HASH_ALGO& e = *measurements.at(m);
        json::Object row;
        row["ID"] = json::Number(m);
        row["Specification"] = json::String(e.measSpecification == 1 ? "DMTF" : "-");
        row["Algorithm"] = json::String(nameOf(measurement, e.measurementHashAlgo));
        measured.Insert(row);
    }
    ctrlInfoJson["Measurement Algorithms"] = measured;
    const bool withPqc = p.pqcPresent();
    Qk8Walk<QK8_CTRL_PSEC_CERTIFICATE_ALGO> algorithms(p.algorithms);
    ctrlInfoJson["Algorithm Records"] = json::Number(algorithms.count());
    json::Array certificates;
    for (U16 a = 0; a < algorithms.count(); ++a) {
        json::Object row;
        row["SlotGroup No"] = json::Number(algorithms.at(a)->slotGroupNumber);
        putAlgorithms(row, *algorithms.at(a), withPqc);
        certificates.Insert(row);
    }
    ctrlInfoJson["Certificate Algorithms"] = certificates;
    Qk8Walk<QK8_CTRL_PSEC_SLOT_STATUS> slots(p.slots);
    json::Array slotRows;
    for (U16 s = 0; s < slots.count(); ++s) {
        const QK8_CTRL_PSEC_SLOT_STATUS& e = *slots.at(s);
        const bool inUse = (e.status & 1) != 0;
        json::Object row;
        row["SlotGroup No"] = json::Number(e.slotGroupNumber);
        row["Slot No"] = json::Number(e.slotNumber);
        row["Empty"] = json::String(inUse ? "No" : "Yes");
        row["WriteOnce"] = json::String((e.status & 2) != 0 ? "Yes" : "No");
        if (!inUse) {
            row["Base Algorithm"] = json::String("-");
            row["Hash Algorithm"] = json::String("-");
            if (withPqc)
                row["PQC Asym Algorithm"] = json::String("-");
        } else if (const QK8_CTRL_PSEC_CERTIFICATE_ALGO* a = p.algorithmsOf(e.slotGroupNumber)) {
            putAlgorithms(row, *a, withPqc);
        }
        slotRows.Insert(row);
    }
    ctrlInfoJson["Slot Status Details"] = slotRows;
    return 0;
}

int CtrlDataManager::getPSecSlotStaus(json::Array& objResp, U8 sltGrpNo, U8 sltNo, std::string& errMsg)
{
    PsecInfo p;
    int status = checkSlot(p, getTriModeCtrlId(), sltGrpNo, sltNo, errMsg);
    if (status != 0)
        return status;
    Qk8Walk<QK8_CTRL_PSEC_SLOT_STATUS> slots(p.slots);
    for (U16 s = 0; s < slots.count(); ++s) {
        const QK8_CTRL_PSEC_SLOT_STATUS& e = *slots.at(s);
        if (e.slotGroupNumber != sltGrpNo || e.slotNumber != sltNo)
            continue;
        const bool inUse = (e.status & 1) != 0;
        json::Object row;
        row["SlotGroup"] = json::Number(sltGrpNo);
        row["Slot"] = json::Number(sltNo);
        row["Is Empty"] = json::String(inUse ? "No" : "Yes");
        row["Write Once"] = json::String((e.status & 2) != 0 ? "Yes" : "No");
        if (inUse)
            if (const QK8_CTRL_PSEC_CERTIFICATE_ALGO* a = p.algorithmsOf(sltGrpNo))
                putAlgorithms(row, *a, p.pqcPresent());
        objResp.Insert(row);
        break;
    }
    return 0;
}

int CtrlDataManager::exportPlatfrmSecCSR(U8 sltGrpNo, U8 sltNo, std::string subjectName, std::string fileName,
                                         std::string& errMsg)
{
    PsecInfo p;
    int status = checkSlot(p, getTriModeCtrlId(), sltGrpNo, sltNo, errMsg);
    if (status != 0)
        return status;
    const U32 room = p.info.maxCertChainLengthInBytes;
    if (room > 0x7FFFFFFF || subjectName.size() > 0x7FFFFFFF) {
        errMsg = "The request does not fit its buffer.";
        return -1;
    }
    const U32 subjectBytes = static_cast<U32>(subjectName.size());
    std::unique_ptr<U8[]> subject = exchangeBuffer(subjectBytes, subjectBytes);
    memcpy(subject.get() + kGenericHeader, subjectName.c_str(), subjectBytes + 1);
    std::unique_ptr<U8[]> csr = exchangeBuffer(room, room);
    QK8_GENERIC_DATA* out = reinterpret_cast<QK8_GENERIC_DATA*>(csr.get());
    status = static_cast<int>(ArkLIBFacadePlatformSecurity::getInstance()->exportPsecCSR(
        getTriModeCtrlId(), slotMbox(sltGrpNo, sltNo), reinterpret_cast<QK8_GENERIC_DATA*>(subject.get()), &out));
    DEBUG_LOG(4, "CtrlDataManager::exportPlatfrmSecCSR - slot group %u slot %u retCode:%d", sltGrpNo, sltNo, status);
    if (status != 0)
        return status;
    return storePayload(csr.get(), room, fileName, errMsg);
}

int CtrlDataManager::importPlatfrmSecCSR(U8 sltGrpNo, U8 sltNo, std::string fileName, std::string& errMsg)
{
    PsecInfo p;
    int status = checkSlot(p, getTriModeCtrlId(), sltGrpNo, sltNo, errMsg);
    if (status != 0)
        return status;
    // Only a regular file is opened: a FIFO or device in its place would hold the run.
    FileIO* io = FileIO::getInstance();
    if (namedFileKind(fileName.c_str()) == NamedFile::NotRegular) {
        errMsg = notRegularFileText(fileName);
        return -1;
    }
    FileHandle* f = openRegularFileHandle(fileName.c_str());
    if (f == nullptr) {
        errMsg = "Failed to open the file";
        return -1;
    }
    const long size = io->fseek(f, 0, 2) == 0 ? io->ftell(f) : -1;
    if (size < 0 || io->fseek(f, 0, 0) != 0) {
        io->fclose(f);
        errMsg = "Failed to open the file";
        return -1;
    }
    const U32 limit = p.info.maxCertChainLengthInBytes;
    if (size < 0 || static_cast<unsigned long>(size) > limit) {
        io->fclose(f);
        errMsg = fileTooLargeText(limit);
        return -1;
    }
    // No chain at all is no import: the firmware would take it for one still under way.
    if (size == 0) {
        io->fclose(f);
        errMsg = "Empty File given.";
        return -1;
    }
    const U32 bytes = static_cast<U32>(size);
    std::unique_ptr<U8[]> chain = exchangeBuffer(bytes, bytes);
    const size_t got = io->fread(chain.get() + kGenericHeader, 1, bytes, f);
    io->fclose(f);
    if (got != bytes) {
        errMsg = "Failed to read the file";
        return -1;
    }
    DCMD_MBOX mbox = slotMbox(sltGrpNo, sltNo);
    status = static_cast<int>(ArkLIBFacadePlatformSecurity::getInstance()->importPsecCSR(
        getTriModeCtrlId(), mbox, reinterpret_cast<QK8_GENERIC_DATA*>(chain.get())));
    DEBUG_LOG(4, "CtrlDataManager::importPlatfrmSecCSR - slot group %u slot %u bytes %u retCode:%d", sltGrpNo, sltNo,
              bytes, status);
    return status;
}

int CtrlDataManager::invalidatePlatfrmSecSlot(U8 sltGrpNo, U8 sltNo, std::string& errMsg)
{
    PsecInfo p;
    int status = checkSlot(p, getTriModeCtrlId(), sltGrpNo, sltNo, errMsg);
    if (status != 0)
        return status;
    DCMD_MBOX mbox = slotMbox(sltGrpNo, sltNo);
    mbox.b[2] = QK8_PSEC_SLOT_MANAGEMENT_ACTION_FREE_SLOT;
    status =
        static_cast<int>(ArkLIBFacadePlatformSecurity::getInstance()->invalidateSlotPsecCSR(getTriModeCtrlId(), mbox));
    DEBUG_LOG(4, "CtrlDataManager::invalidatePlatfrmSecSlot - slot group %u slot %u retCode:%d", sltGrpNo, sltNo,
              status);
    return status;
}

int CtrlDataManager::getPlatformSecSlotCSR(U8 sltGrpNo, U8 sltNo, std::string fileName, std::string& errMsg)
{
    PsecInfo p;
    int status = checkSlot(p, getTriModeCtrlId(), sltGrpNo, sltNo, errMsg);
    if (status != 0)
        return status;
    const U32 room = p.info.maxCertChainLengthInBytes;
    if (room > 0x7FFFFFFF) {
        errMsg = "The request does not fit its buffer.";
        return -1;
    }
    std::unique_ptr<U8[]> chain = exchangeBuffer(room, room);
    QK8_GENERIC_DATA* out = reinterpret_cast<QK8_GENERIC_DATA*>(chain.get());
    status = static_cast<int>(ArkLIBFacadePlatformSecurity::getInstance()->readSlotPsecCSR(
        getTriModeCtrlId(), slotMbox(sltGrpNo, sltNo), &out));
    DEBUG_LOG(4, "CtrlDataManager::getPlatformSecSlotCSR - slot group %u slot %u retCode:%d", sltGrpNo, sltNo, status);
    if (status != 0)
        return status;
    return storePayload(chain.get(), room, fileName, errMsg);
}
