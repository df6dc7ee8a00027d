// A virtual drive's rows: the list row, the foreign row, the operation in progress,
// the LU/NS rows of its drives, its legend, level and cache texts and its serial
// number read from the drive itself.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <utility>

#include "base/StringUtils.h"
#include "data/DataWording.h"
#include "data/Qk8Fields.h"
#include "data/Qk8Walk.h"
#include "data/config/ConfigDataManager.h"
#include "data/config/PhysicalDevice.h"
#include "data/controller/CtrlDataManager.h"
#include "data/volume/VdDataQki.h"
#include "data/volume/VdTexts.h"
#include "facade/ArkLIBFacadeDevicePassthru.h"
#include "model/Controller.h"
#include "model/ControllerId.h"
#include "output/DebugFileLogger.h"
#include "output/rows/RowValues.h"
#include "wire/qk8/DriveAu.h"

namespace {

// Builds the JSON rows that show one virtual drive, taking codes and sizes from the drive's
// records and turning them into words through vdtext. The row methods need a virtual-drive id;
// getVdInfo and getVdProgInfo also load the LD properties before they fill any cell. In the list
// row a value that can't be read becomes "-" and the rest of the row goes on, while the progress
// row stays empty if nothing is running. getVDLunInfo matches the drive map against the physical
// drives, and getVDSerialNo asks the drive itself by SCSI passthrough.
constexpr U8 kNoDg = 0xFF;
// Length of the first serial read. A page that declares more than this is read again in full.
constexpr U32 kSerialFirstPass = 64;
// Highest index the terminator can take, so the caller's buffer must hold 1024 bytes.
constexpr U32 kSerialMax = 1023;
// The SCSI unit serial number page. It is requested in the CDB and must come back in byte 1 of the
// answer.
constexpr U8 kSerialPage = 0x80;

// Group 0 and target 5 give "0/5". A group of 0xFF means none is known and gives "-/5".
std::string dgVd(U8 dg, U16 target)
{
    char text[32];
    if (dg == kNoDg)
        snprintf(text, sizeof text, "-/%d", target);
    else
        snprintf(text, sizeof text, "%d/%d", dg, target);
    return text;
}

std::string sizeOf(const QK8_LD_INFO* info, U8 base)
{
    if (!info)
        return "-";
    // Whole KiB, any remainder dropped: 2097152 blocks of 512 bytes give 1048576. That is the unit
    // handed to ConvertSizetoUnits.
    U64 kiB = info->sizeInBlocks * info->userDataBlockSize / 1024;
    char text[64] = {};
    if (ConvertSizetoUnits(kiB, text, base) != 0)
        return "-";
    return text;
}

}  // namespace

// An unknown level still returns 0 and leaves the buffer untouched, so callers must pass it
// zeroed. The longest text is two characters and a terminator.
int VdDataQki::getRAIDLvl(char* level)
{
    U8 prl = 0, depth = 0;
    int status = getPrl(&prl);
    if (status == 0)
        status = getSpanDepth(&depth);
    if (status != 0)
        return status;
    std::string text;
    if (vdtext::raidLevel(prl, depth, &text))
        strcpy(level, text.c_str());
    return 0;
}

// The buffer needs at least 7 bytes: "NR,AWB" is the longest text.
void VdDataQki::getCachePolicyStr(U8 cachePolicy, char* cachePolicyStr)
{
    strcpy(cachePolicyStr, vdtext::cachePolicy(cachePolicy).c_str());
}

std::string VdDataQki::getLegends(int)
{
    return vdtext::legend(isOEMkl);
}

// Fails only without an id or when the properties can't be loaded. Without a configuration manager
// it returns 0 and leaves the row empty, which callers take as nothing to show.
int VdDataQki::getVdInfo(json::Object& row)
{
    if (!vdIdQkiPtr_) {
        DEBUG_LOG(3, "VdDataQki::getVdInfo no virtual-drive id");
        return -1;
    }
    U16 target = vdIdQkiPtr_->getTargetId();
    U8 base = 1;
    if (CtrlDataManager* cdm = CtrlDataManager::getInstance(controllerPtr_))
        cdm->getSupportedSizeBaseUnits(&base);
    if (!ConfigDataManager::getInstance(controllerPtr_))
        return 0;
    // Must come before the cells: they read the record pointers directly, testing them for null
    // but never loading them.
    int status = getQkLdProperties();
    if (status != 0)
        return status;
    U8 dg = kNoDg;
    // The condition runs first, so dg is already filled when the text is built from it.
    row["DG/VD"] = json::String(getDgIndex(target, &dg) == 0 ? dgVd(dg, target) : dgVd(kNoDg, target));
    char level[8] = {};
    row["TYPE"] = json::String(getRAIDLvl(level) == 0 ? std::string("RAID") + level : std::string("-"));
    U8 state = 0;
    row["State"] = json::String(getState(&state) == 0 ? vdtext::state(state) : "-");
    const QK8_LD_PARAMETERS* p = qkLdParametersPtr_;
    row["Access"] = json::String(p ? vdtext::access(p->currentAccessPolicy) : "-");
    row["CurrentCache"] = json::String(p ? vdtext::cachePolicy(p->currentCachePolicy) : std::string("-"));
    // The default policy counts only when its populated flag is set; otherwise the byte in the
    // properties is not shown.
    if (qkLdPopulatedPropertiesPtr_ && qkLdPopulatedPropertiesPtr_->cachePolicy && qkLdPropertiesPtr_)
        row["DefaultCache"] = json::String(vdtext::cachePolicy(qkLdPropertiesPtr_->cachePolicy));
    else
        row["DefaultCache"] = json::String("-");
    row["Size"] = json::String(sizeOf(qkLdInfoPtr_, base));
    char* name = nullptr;
    bool populated = false, modifiable = false;
    if (getName(&name, &populated, &modifiable) != 0 || !populated || !name) {
        row["Name"] = json::String("-");
    } else {
        char clean[32] = {};
        handleUT8CharArray(name, 16, clean, 1);
        row["Name"] = json::String(clean);
    }
    return 0;
}

// Unlike getVdInfo it does not load the properties itself and has no default cache or name. An
// unread level shows "Unknown" instead of "-".
int VdDataQki::getForeignVdInfo(json::Object& row)
{
    if (!vdIdQkiPtr_)
        return -1;
    U16 target = vdIdQkiPtr_->getTargetId();
    U8 base = 1;
    if (CtrlDataManager* cdm = CtrlDataManager::getInstance(controllerPtr_))
        cdm->getSupportedSizeBaseUnits(&base);
    U8 dg = kNoDg;
    row["DG/VD"] = json::String(getDgIndex(target, &dg) == 0 ? dgVd(dg, target) : dgVd(kNoDg, target));
    char level[8] = {};
    row["TYPE"] = json::String(getRAIDLvl(level) == 0 ? std::string("RAID") + level : std::string("Unknown"));
    if (!ConfigDataManager::getInstance(controllerPtr_))
        return -1;
    U8 state = 0;
    row["State"] = json::String(getState(&state) == 0 ? vdtext::state(state) : "-");
    const QK8_LD_PARAMETERS* p = qkLdParametersPtr_;
    // Missing parameters are passed as policy 0 and therefore show "RW", where the list row would
    // show "-".
    row["Access"] = json::String(vdtext::foreignAccess(p ? p->currentAccessPolicy : 0));
    U8 cache = 0;
    row["CurrentCache"] =
        json::String(getCurrentCachePolicy(&cache) == 0 ? vdtext::cachePolicy(cache) : std::string("-"));
    row["Size"] = json::String(sizeOf(qkLdInfoPtr_, base));
    return 0;
}

int VdDataQki::getVdProgInfo(json::Object& row)
{
    if (!vdIdQkiPtr_) {
        DEBUG_LOG(3, "VdDataQki::getVdProgInfo no virtual-drive id");
        return -1;
    }
    if (!ConfigDataManager::getInstance(controllerPtr_))
        return 0;
    U16 target = vdIdQkiPtr_->getTargetId();
    int status = getQkLdProperties();
    U8 dg = kNoDg;
    // Here a missing drive group ends the row with its status; getVdInfo would only put a dash in
    // the cell.
    if (status == 0)
        status = getDgIndex(target, &dg);
    if (status != 0)
        return status;
    QK8_LD_PROGRESS* progress = nullptr;
    status = getProgress(&progress);
    // An idle drive leaves with status 0 and an empty row. readVolumeProgressInfo relies on that
    // to skip it.
    if (status != 0 || !progress || progress->operation == QK8_LD_OPERATION_NONE)
        return status;
    vdtext::Progress p;
    p.operation = progress->operation;
    // Status and the suspended flag are fetched by name through the field table, while the
    // counters are plain members. The copy lets vdtext work without the wire record.
    p.status = static_cast<U8>(qk8Field<kQk8ProgressFieldTable>(&progress->progress, "info.status"));
    p.suspended = qk8Field<kQk8ProgressFieldTable>(&progress->progress, "info.suspended") != 0;
    p.progress = progress->progress.qkProgress.progress;
    p.elapsedSecs = progress->progress.qkProgress.elapsedSecs;
    row[isOEMkl ? "DG/LD" : "DG/VD"] = json::String(dgVd(dg, target));
    row["Operation"] = json::String(vdtext::operation(p.operation, rows::words()->STR_OBJ_MIGRATE));
    row["Progress%"] = json::String(vdtext::progressPercent(p));
    row["Status"] = json::String(p.suspended ? "Suspended" : "In progress");
    row["Estimated Time Left"] = json::String(vdtext::timeLeft(p));
    return 0;
}

// Adds rows only if at least one drive of the LD reports several LUNs. Rows follow the order of
// the map's references, and each reference is paired with the drive whose device id equals its
// persistent id.
int VdDataQki::getVDLunInfo(json::Array& rows)
{
    int status = getQkLdInfo();
    if (status != 0)
        return status;
    if (!pdAUArrayMapPtr_ || !vdIdQkiPtr_)
        return -1;
    ConfigDataManager* cdm = ConfigDataManager::getInstance(controllerPtr_);
    if (!cdm)
        return -1;
    // The map's leading references; a stride shorter than one walks nothing.
    Qk8Walk<QK8_PD_AU_REF> map(pdAUArrayMapPtr_);
    ArrayList<QK8_PD_AU_REF> refs(4);
    for (U16 i = 0; i < map.count(); ++i)
        refs.add(*map.at(i));
    ArrayList<PhysicalDevice*> drives(4);
    status = cdm->getPdListInLd(&drives, vdIdQkiPtr_->getTargetId());
    if (status != 0)
        return status;
    bool multi = false;
    // Stops at the first drive with several LUNs. A drive whose query fails counts as having one,
    // and its status stays only if no later query replaces it.
    for (U16 i = 0; i < drives.getCount() && !multi; ++i) {
        bool m = false;
        status = drives.get(i)->isDriveMultiLUN(&m);
        multi = status == 0 && m;
    }
    if (!multi)
        return status;
    for (U16 r = 0; r < refs.getCount(); ++r)
        for (U16 i = 0; i < drives.getCount(); ++i) {
            U16 id = 0xFFFF;
            int s = drives.get(i)->getDeviceId(&id);
            if (s != 0) {
                // Status 8 skips the drive without counting as an error. Other failures are kept
                // in status, but the scan goes on and a later drive can overwrite them.
                status = s == 8 ? 0 : s;
                continue;
            }
            if (id != refs.get(r).ref.qkDevRef.persistentId)
                continue;
            U16 state = 0;
            status = drives.get(i)->getFwState(&state);
            if (status != 0)
                continue;
            json::Object row;
            status = drives.get(i)->getSpecificLunInfo(refs.get(r), state, row);
            // The row decides, not the status: whatever getSpecificLunInfo filled in is kept.
            if (!row.Empty())
                rows.Insert(std::move(row));
        }
    return status;
}

// Appends to ldSerialNo, which must therefore already be a terminated string. A short first read
// supplies the page's length; only a longer page costs a second read.
int VdDataQki::getVDSerialNo(char* ldSerialNo)
{
    if (!vdIdQkiPtr_) {
        DEBUG_LOG(3, "VdDataQki::getVDSerialNo no virtual-drive id");
        return -1;
    }
    ArkLIBFacadeDevicePassthru* f = ArkLIBFacadeDevicePassthru::getInstance();
    auto inquire = [&](U8* buffer, U32 length) {
        _AK8_SCSI_PASSTHRU_T req;
        // Clears the fields not set below, so no stack bytes go out with the request.
        memset(&req, 0, sizeof req);
        req.persistentId = vdIdQkiPtr_->getTargetId();
        req.cdbLength = 6;
        // INQUIRY, with bit 0 of the next byte asking for a vital product data page instead of the
        // standard data.
        req.cdb[0] = 0x12;
        req.cdb[1] = 0x01;
        req.cdb[2] = kSerialPage;
        // The length is big-endian: 304 bytes are sent as 0x01, 0x30.
        req.cdb[3] = static_cast<U8>(length >> 8);
        req.cdb[4] = static_cast<U8>(length);
        _CLI_PT_DATA_BUF_T data;
        memset(&data, 0, sizeof data);
        data.address = reinterpret_cast<uintptr_t>(buffer);
        data.length = length;
        data.flags = AK8_DIR_READ;
        return f->issueSCSIPassthru(static_cast<int>(libraryId()), &req, &data);
    };
    U8 first[kSerialFirstPass] = {};
    int status = inquire(first, sizeof first);
    // An answer for another page is not an error: status 0 comes back and ldSerialNo is unchanged.
    if (status != 0 || first[1] != kSerialPage)
        return status;
    // The length excludes the 4-byte header: bytes 0x00, 0x14 mean 20 characters, 24 bytes in all.
    U32 pageLength = first[2] * 256u + first[3];
    auto append = [&](const U8* page, U32 bytes) {
        size_t at = strlen(ldSerialNo);
        // Starts after the header and drops unprintable bytes, which also removes zero padding.
        for (U32 i = 4; i < bytes && at < kSerialMax; ++i)
            if (isprint(page[i]))
                ldSerialNo[at++] = static_cast<char>(page[i]);
        ldSerialNo[at] = 0;
    };
    if (pageLength <= kSerialFirstPass) {
        // Never past what arrived, whatever the page claims.
        append(first, std::min<U32>(4 + pageLength, kSerialFirstPass));
        return status;
    }
    // The parentheses zero the buffer, so bytes that never arrive are unprintable and append skips
    // them.
    U8* buffer = new U8[pageLength + 4]();
    status = inquire(buffer, pageLength + 4);
    if (status == 0)
        append(buffer, pageLength + 4);
    // Reached whether the second read succeeded or not, so the buffer is released either way.
    delete[] buffer;
    return status;
}
