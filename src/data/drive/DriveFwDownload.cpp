// Firmware images written to a drive or an SES device with SCSI WRITE BUFFER: the whole
// image in one command (mode 5), in chunks (7, 0x0E) and the activation of a deferred
// image (0x0F), to one device or to many drives at once through the controller's
// mirrored drive I/O, which drops the drives that fail a chunk from the rest.
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/FileIO.h"
#include "data/drive/DriveDataManager.h"
#include "facade/ArkLIBFacadeDriveOps.h"
#include "output/DebugFileLogger.h"
#include "output/messages/CliStatus.h"
#include "output/messages/Resource.h"
#include "wire/Ak8Types.h"
#include "wire/MpiDevice.h"
#include "wire/Qk8Opcodes.h"

namespace {

constexpr U8 kModeSaveNow = 0x05, kModeOffsetsSave = 0x07, kModeActivate = 0x0F;
constexpr U32 kMax24 = 0xFFFFFF;
constexpr U64 kTenByteFileLimit = 0x1000000;  // chunked: files up to 16 MiB use the 10-byte form
constexpr U32 kImageAlign = 512;
constexpr U32 kMirrorIoBytes = sizeof(MPI3_SCSI_IO_REQUEST);
constexpr U32 kAllDrives = 0xFFFFFFFF;
constexpr U8 kBufferStatusBits = 0x38;

std::string message(int id)
{
    return Resource::getInstance()->getCliMessage(id);
}

// The three WRITE BUFFER forms: 10-byte (24-bit offset and length), 16-byte (32-bit)
// and the activation (10-byte, no offset or length). Returns the CDB's length.
U8 writeBufferCdb(U8 (&cdb)[16], U8 mode, U8 bufferId, U32 offset, U32 length, bool sixteen)
{
    memset(cdb, 0, sizeof cdb);
    cdb[1] = mode;
    if (mode == kModeActivate) {
        offset = length = 0;
        sixteen = false;
    }
    if (!sixteen) {
        cdb[0] = 0x3B;
        cdb[2] = bufferId;
        for (int i = 0; i < 3; ++i) {
            cdb[3 + i] = static_cast<U8>(offset >> (16 - 8 * i));
            cdb[6 + i] = static_cast<U8>(length >> (16 - 8 * i));
        }
        return 10;
    }
    cdb[0] = 0x96;
    for (int i = 0; i < 4; ++i) {
        cdb[6 + i] = static_cast<U8>(offset >> (24 - 8 * i));
        cdb[10 + i] = static_cast<U8>(length >> (24 - 8 * i));
    }
    cdb[14] = bufferId;
    return 16;
}

// A chunk needs the 16-byte form when the file is above 16 MiB or when its own offset
// or length does not fit 24 bits.
bool chunkNeedsSixteen(U64 fileLength, U32 offset, U32 length)
{
    return fileLength > kTenByteFileLimit || offset > kMax24 || length > kMax24;
}

// The mirrored request: a QK8_GENERIC_DATA holding one MPI 3 SCSI IO request (room for
// the facade's trailing word).
struct MirrorRequest {
    std::vector<U8> bytes = std::vector<U8>(sizeof(QK8_API_HEADER) + kMirrorIoBytes + 4, 0);
    MirrorRequest(const U8 (&cdb)[16], U32 dataLength)
    {
        auto* header = reinterpret_cast<QK8_API_HEADER*>(bytes.data());
        header->info = static_cast<U8>(header->info | kBufferStatusBits);
        header->availableSizeInBytes = kMirrorIoBytes;
        MPI3_SCSI_IO_REQUEST io{};
        io.header.Function = MPI3_FUNCTION_SCSI_IO;
        io.Flags = dataLength != 0 ? MPI3_SCSIIO_FLAGS_DATADIRECTION_WRITE : 0;
        io.DataLength = dataLength;
        memcpy(io.CDB, cdb, sizeof cdb);
        memcpy(bytes.data() + sizeof(QK8_API_HEADER), &io, sizeof io);
    }
    QK8_GENERIC_DATA* get() { return reinterpret_cast<QK8_GENERIC_DATA*>(bytes.data()); }
};

DCMD_MBOX mirrorMailbox(bool doPrepare)
{
    DCMD_MBOX m{};
    m.w[0] = kAllDrives;
    m.b[4] = doPrepare ? 1 : 0;
    return m;
}

bool sixFieldsZero(const QK8_PD_IO_STATUS& s)
{
    return s.SCSIStatus == 0 && s.IOCLogInfo == 0 && s.IOCStatus == 0 && s.senseKey == 0 && s.asc == 0 && s.ascq == 0;
}

// A data underrun without a SCSI error still took the chunk: the drive stays in the
// download, and its status is kept for the report.
constexpr U16 kIocDataUnderrun = 0x45;
bool tookChunk(const QK8_PD_IO_STATUS& s)
{
    return sixFieldsZero(s) || (s.SCSIStatus == 0 && s.senseKey == 0 && s.IOCStatus == kIocDataUnderrun);
}

bool validArray(const QK8_PD_IO_STATUS_ARRAY* a)
{
    return a != nullptr && (a->arrayHeader.info & kBufferStatusBits) == kBufferStatusBits;
}

// The image opened for reading, with its length; -1 and the message otherwise.
struct Image {
    FileHandle* file = nullptr;
    int length = 0;
    ~Image()
    {
        if (file != nullptr) {
            FileIO::getInstance()->fclose(file);
        }
    }
};

}  // namespace

int DriveDataManager::getFileLength(std::string fileName, int* fLength)
{
    // Only a regular file has a length to seek to (a FIFO would block the open).
    struct stat st {};
    if (::stat(fileName.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return -1;
    }
    FileIO* io = FileIO::getInstance();
    FileHandle* f = io->fopen(fileName.c_str(), "rb");
    if (f == nullptr) {
        return -1;
    }
    int status = -1;
    if (io->fseek(f, 0, 2) == 0) {
        const long end = io->ftell(f);
        if (end >= 0 && end <= 0x7FFFFFFF) {
            *fLength = static_cast<int>(end);
            status = 0;
        }
    }
    io->fclose(f);
    return status;
}

namespace {

int openImage(DriveDataManager& m, const std::string& fileName, std::string& errMsg, Image& image)
{
    if (m.getFileLength(fileName, &image.length) != 0) {
        errMsg = message(CLI_STAT_FILE_READ_FAIL);
        return -1;
    }
    if (image.length == 0) {
        errMsg = message(CLI_STAT_FILE_EMPTY);
        return -1;
    }
    image.file = FileIO::getInstance()->fopen(fileName.c_str(), "rb");
    if (image.file == nullptr) {
        errMsg = message(CLI_STAT_FILE_READ_FAIL);
        return -1;
    }
    return 0;
}

// The whole image in a zeroed buffer rounded up to 512 bytes; -1 and the message when
// it cannot be read whole.
int readImage(DriveDataManager& m, const std::string& fileName, std::string& errMsg, Image& image,
              std::vector<U8>& buffer)
{
    if (openImage(m, fileName, errMsg, image) != 0) {
        return -1;
    }
    const U64 rounded = (static_cast<U64>(image.length) + kImageAlign - 1) / kImageAlign * kImageAlign;
    buffer.assign(rounded, 0);
    if (FileIO::getInstance()->fread(buffer.data(), 1, static_cast<U32>(image.length), image.file) !=
        static_cast<size_t>(image.length)) {
        errMsg = message(CLI_STAT_FILE_READ_FAIL);
        return -1;
    }
    return 0;
}

}  // namespace

int DriveDataManager::issueDriveFWDownloadCommand(U8 downloadType, U32 drivePid, int timeout, QK8_REF_ARRAY* pdRefArr)
{
    ArkLIBFacadeDriveOps* facade = ArkLIBFacadeDriveOps::getInstance();
    DCMD_MBOX m{};
    m.w[0] = drivePid;
    m.b[4] = static_cast<U8>(timeout & 0xFF);
    const U32 opcode =
        downloadType == 0 ? QK8_DCMD_PD_FIRMWARE_DOWNLOAD_PREPARE : QK8_DCMD_PD_FIRMWARE_DOWNLOAD_COMPLETE;
    return facade->sendDriveFWDownloadCommand(getTriModeCtrlId(), opcode, m, pdRefArr);
}

int DriveDataManager::issue_Mode5_PDFWDownload(std::string fwFileName, U16 devicePid, U8 interfaceType,
                                               std::string& errMsg, U8 bufferId)
{
    (void)interfaceType;
    DEBUG_LOG(3, "DriveDataManager::issue_Mode5_PDFWDownload Entering");
    Image image;
    std::vector<U8> buffer;
    if (readImage(*this, fwFileName, errMsg, image, buffer) != 0) {
        return -1;
    }
    U8 cdb[16];
    const U32 length = static_cast<U32>(image.length);
    writeBufferCdb(cdb, kModeSaveNow, bufferId, 0, length, length > kMax24);
    const int status =
        deviceCommand(devicePid, cdb, 16, buffer.data(), static_cast<U32>(buffer.size()), AK8_DIR_WRITE, 0);
    DEBUG_LOG(3, "DriveDataManager::issue_Mode5_PDFWDownload Exiting status %d", status);
    return status;
}

int DriveDataManager::chunkedDownload(const std::string& fileName, U16 pid, U8 mode, std::string& errMsg, U32 deviceRef,
                                      U16 timeout, bool doPrepare, U8 bufferId, U32 chunkSize)
{
    // A chunk size of 0 would never move on.
    if (chunkSize == 0) {
        return -1;
    }
    std::vector<U8> chunk;
    chunk.resize(chunkSize);
    Image image;
    if (openImage(*this, fileName, errMsg, image) != 0) {
        return -1;
    }
    const U32 fileLength = static_cast<U32>(image.length);
    U32 offset = 0, toRead = chunkSize;
    while (offset < fileLength) {
        if (doPrepare && chunkSize >= fileLength - offset) {
            const int prepared = issueDriveFWDownloadCommand(0, deviceRef, timeout, nullptr);
            if (prepared != 0) {
                return prepared;
            }
        }
        memset(chunk.data(), 0, chunk.size());
        const U32 got = static_cast<U32>(FileIO::getInstance()->fread(chunk.data(), 1, toRead, image.file));
        // The file ended early (it shrank, or a read failed): nothing more can be sent.
        if (got == 0) {
            errMsg = message(CLI_STAT_FILE_READ_FAIL);
            return -1;
        }
        U8 cdb[16];
        const U8 length = writeBufferCdb(cdb, mode, bufferId, offset, got, chunkNeedsSixteen(fileLength, offset, got));
        const int status = deviceCommand(pid, cdb, length, chunk.data(), got, AK8_DIR_WRITE, 0);
        if (status != 0) {
            getfwerrordescription(status, errMsg, errTypeStr);
            return status;
        }
        offset += got;
        toRead = fileLength - offset < chunkSize ? fileLength - offset : chunkSize;
    }
    return 0;
}

int DriveDataManager::issue_Mode7_PDFWDownload(std::string fwFileName, U16 devicePid, U8 interfaceType,
                                               std::string& errMsg, U32 deviceRef, U16 timeout, bool doPrepare,
                                               U8 bufferId, U32 chunkSize)
{
    (void)interfaceType;
    DEBUG_LOG(3, "DriveDataManager::issue_Mode7_PDFWDownload Entering");
    const int status =
        chunkedDownload(fwFileName, devicePid, 0x07, errMsg, deviceRef, timeout, doPrepare, bufferId, chunkSize);
    DEBUG_LOG(3, "DriveDataManager::issue_Mode7_PDFWDownload Exiting status %d", status);
    return status;
}

int DriveDataManager::issue_ModeE_PDFWDownload(std::string fwFileName, U16 drivePid, std::string& errMsg, U8 bufferId,
                                               U32 chunkSize)
{
    DEBUG_LOG(3, "DriveDataManager::issue_ModeE_PDFWDownload Entering");
    const int status = chunkedDownload(fwFileName, drivePid, 0x0E, errMsg, 0, 0, false, bufferId, chunkSize);
    DEBUG_LOG(3, "DriveDataManager::issue_ModeE_PDFWDownload Exiting status %d", status);
    return status;
}

int DriveDataManager::issue_ModeF_PDFWDownload(U16 drivePid, U8 bufferId)
{
    U8 cdb[16];
    const U8 length = writeBufferCdb(cdb, kModeActivate, bufferId, 0, 0, false);
    return deviceCommand(drivePid, cdb, length, nullptr, 0, AK8_DIR_NONE, 0);
}

int DriveDataManager::readDeviceRevision(U16 devicePid, std::string& revision)
{
    const U8 cdb[6] = {0x12, 0x00, 0x00, 0x00, 36, 0x00};
    U8 inquiry[36] = {};
    const int status = deviceRead(devicePid, cdb, sizeof cdb, inquiry, sizeof inquiry, 0);
    if (status == 0) {
        revision.assign(reinterpret_cast<const char*>(inquiry + 32), 4);
        revision.erase(revision.find_last_not_of(' ') + 1);
    }
    return status;
}

int DriveDataManager::issue_Mode5_Parallel_Download(bool doPrepare, std::string fwFileName, QK8_REF_ARRAY* pdRef,
                                                    std::string& errMsg, QK8_PD_IO_STATUS_ARRAY** stat)
{
    DEBUG_LOG(3, "DriveDataManager::issue_Mode5_Parallel_Download Entering");
    ArkLIBFacadeDriveOps* facade = ArkLIBFacadeDriveOps::getInstance();
    Image image;
    std::vector<U8> buffer;
    if (readImage(*this, fwFileName, errMsg, image, buffer) != 0) {
        return -1;
    }
    const U32 length = static_cast<U32>(image.length);
    U8 cdb[16];
    writeBufferCdb(cdb, kModeSaveNow, 0, 0, length, length > kMax24);
    MirrorRequest request(cdb, length);
    const int status = facade->sendDriveMirrorIO(static_cast<U32>(getTriModeCtrlId()), mirrorMailbox(doPrepare), pdRef,
                                                 request.get(), stat, buffer.data(), static_cast<U32>(buffer.size()));
    DEBUG_LOG(3, "DriveDataManager::issue_Mode5_Parallel_Download Exiting status %d", status);
    return status;
}

int DriveDataManager::issue_Mode_7_E_Parallel_Download(std::string fwFileName, U8 mode, bool doPrepare,
                                                       QK8_REF_ARRAY** pdRef, std::string& errMsg,
                                                       QK8_PD_IO_STATUS_ARRAY** pdStat, U32 chunkSize,
                                                       MirroredPrepare* prepare)
{
    DEBUG_LOG(3, "DriveDataManager::issue_Mode_7_E_Parallel_Download Entering");
    ArkLIBFacadeDriveOps* facade = ArkLIBFacadeDriveOps::getInstance();
    if (chunkSize == 0) {
        return -1;
    }
    Image image;
    if (openImage(*this, fwFileName, errMsg, image) != 0) {
        return -1;
    }
    const U32 fileLength = static_cast<U32>(image.length);
    U32 offset = 0, toRead = chunkSize;
    int status = 0;
    QK8_PD_IO_STATUS_ARRAY* chunkStatus = nullptr;
    std::vector<U8> chunk(chunkSize);
    MirroredPrepare own;
    MirroredPrepare& readying = prepare != nullptr ? *prepare : own;
    while (offset < fileLength) {
        if (doPrepare && mode == kModeOffsetsSave && chunkSize >= fileLength - offset) {
            readying.status = issueDriveFWDownloadCommand(0, kAllDrives, readying.timeout, *pdRef);
            if (*readying.status != 0) {
                qk8FreeRecord(chunkStatus);
                return *readying.status;
            }
        }
        memset(chunk.data(), 0, chunk.size());
        const U32 got = static_cast<U32>(FileIO::getInstance()->fread(chunk.data(), 1, toRead, image.file));
        if (got == 0) {
            qk8FreeRecord(chunkStatus);
            errMsg = message(CLI_STAT_FILE_READ_FAIL);
            return -1;
        }
        U8 cdb[16];
        writeBufferCdb(cdb, mode, 0, offset, got, chunkNeedsSixteen(fileLength, offset, got));
        MirrorRequest request(cdb, got);
        qk8FreeRecord(chunkStatus);
        chunkStatus = nullptr;
        status = facade->sendDriveMirrorIO(static_cast<U32>(getTriModeCtrlId()), mirrorMailbox(doPrepare), *pdRef,
                                           request.get(), &chunkStatus, chunk.data(), got);
        readying.chunkTaken |= doPrepare && validArray(chunkStatus);
        offset += got;
        toRead = fileLength - offset < chunkSize ? fileLength - offset : chunkSize;
        if (status != 0 && !validArray(chunkStatus)) {
            break;
        }
        if (status != 0) {
            repopulatePdRefAndStat(pdRef, pdStat, &chunkStatus);
            if ((*pdRef)->arrayHeader.availableNumberOfElements == 0) {
                break;
            }
            if (status != QK8_DCMD_STAT_OK_WITH_ALERT) {
                qk8FreeRecord(chunkStatus);
                return status;
            }
        }
    }
    // The caller's array holds answers only when the last chunk was answered drive by
    // drive; one refused as a whole leaves it unmarked, however its code reads.
    if (validArray(chunkStatus)) {
        repopulatePdRefAndStat(pdRef, pdStat, &chunkStatus);
        (*pdStat)->arrayHeader.info = static_cast<U16>((*pdStat)->arrayHeader.info | kBufferStatusBits);
    }
    qk8FreeRecord(chunkStatus);
    DEBUG_LOG(3, "DriveDataManager::issue_Mode_7_E_Parallel_Download Exiting status %d", status);
    return status;
}

void DriveDataManager::repopulatePdRefAndStat(QK8_REF_ARRAY** pdRef, QK8_PD_IO_STATUS_ARRAY** pdStatBkp,
                                              QK8_PD_IO_STATUS_ARRAY** mirrorStat)
{
    QK8_REF_ARRAY* old = *pdRef;
    const U16 room = old->arrayHeader.numberOfArrayElements;
    auto* kept =
        static_cast<QK8_REF_ARRAY*>(qk8AllocRecord(sizeof(QK8_ARRAY_HEADER) + sizeof(QK8_REF) * (room ? room : 1)));
    const QK8_PD_IO_STATUS_ARRAY* m = *mirrorStat;
    // The facade sized the chunk's status array for the drives sent; whatever its header
    // claims, only entries inside it are read, at least a whole entry apart.
    const U16 entrySize = m->arrayHeader.sizeOfEachElementInBytes < sizeof(QK8_PD_IO_STATUS)
                              ? static_cast<U16>(sizeof(QK8_PD_IO_STATUS))
                              : m->arrayHeader.sizeOfEachElementInBytes;
    const size_t held = static_cast<size_t>(old->arrayHeader.availableNumberOfElements) * sizeof(QK8_PD_IO_STATUS);
    const U16 entries = static_cast<U16>(std::min<size_t>(m->arrayHeader.availableNumberOfElements, held / entrySize));
    auto entry = [&](U16 i) {
        QK8_PD_IO_STATUS s{};
        memcpy(&s, reinterpret_cast<const U8*>(m->_pdIoStatusArray) + static_cast<size_t>(entrySize) * i, sizeof s);
        return s;
    };
    U16 count = 0;
    for (U16 i = 0; i < entries; ++i) {
        const QK8_PD_IO_STATUS s = entry(i);
        if (!tookChunk(s)) {
            continue;
        }
        for (U16 j = 0; j < old->arrayHeader.availableNumberOfElements && count < room; ++j) {
            if (old->refArray[j].qkDevRef.persistentId == s.ref.qkDevRef.persistentId) {
                kept->refArray[count++] = old->refArray[j];
                break;
            }
        }
    }
    kept->arrayHeader.availableNumberOfElements = count;
    kept->arrayHeader.numberOfArrayElements = count;
    kept->arrayHeader.sizeOfEachElementInBytes = sizeof(QK8_REF);
    kept->arrayHeader.info = static_cast<U16>(kept->arrayHeader.info | kBufferStatusBits);
    qk8FreeRecord(old);
    *pdRef = kept;
    QK8_PD_IO_STATUS_ARRAY* bkp = *pdStatBkp;
    bkp->arrayHeader.sizeOfEachElementInBytes = sizeof(QK8_PD_IO_STATUS);
    for (U16 i = 0; i < entries; ++i) {
        const QK8_PD_IO_STATUS s = entry(i);
        if (sixFieldsZero(s)) {
            continue;
        }
        for (U16 j = 0; j < bkp->arrayHeader.availableNumberOfElements; ++j) {
            QK8_PD_IO_STATUS& b = bkp->_pdIoStatusArray[j];
            if (b.ref.ref == s.ref.ref) {
                b.IOCLogInfo = s.IOCLogInfo;
                b.IOCStatus = s.IOCStatus;
                b.SCSIStatus = s.SCSIStatus;
                b.senseKey = s.senseKey;
                b.asc = s.asc;
                b.ascq = s.ascq;
                break;
            }
        }
    }
}

int DriveDataManager::issue_ModeF_Parallel_Download(bool doPrepare, QK8_REF_ARRAY* pdRef, QK8_PD_IO_STATUS_ARRAY** stat)
{
    ArkLIBFacadeDriveOps* facade = ArkLIBFacadeDriveOps::getInstance();
    U8 cdb[16];
    writeBufferCdb(cdb, kModeActivate, 0, 0, 0, false);
    MirrorRequest request(cdb, 0);
    return facade->sendDriveMirrorIO(static_cast<U32>(getTriModeCtrlId()), mirrorMailbox(doPrepare), pdRef,
                                     request.get(), stat, nullptr, 0);
}

void DriveDataManager::trimEndSpaces(char* stringPtr)
{
    size_t n = strlen(stringPtr);
    while (n > 1 && (stringPtr[n - 1] == ' ' || stringPtr[n - 1] == '\t' || stringPtr[n - 1] == '\n' ||
                     stringPtr[n - 1] == '\r')) {
        stringPtr[--n] = '\0';
    }
    // White space only: one blank.
    if (n == 1 && (stringPtr[0] == '\t' || stringPtr[0] == '\n' || stringPtr[0] == '\r')) {
        stringPtr[0] = ' ';
    }
}
