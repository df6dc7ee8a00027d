// A drive's texts and rows: its state and AU states, the AU (LU/NS) rows, the drive
// row every drive table is made of with its legend, and the identifiers of its
// alternate paths and ports, its world-wide name and its place in the configuration.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <utility>

#include "base/StringUtils.h"
#include "data/DataWording.h"
#include "data/Qk8Fields.h"
#include "data/Qk8Walk.h"
#include "data/config/Array.h"
#include "data/config/ConfigDataManager.h"
#include "data/config/DiskGroup.h"
#include "data/config/PhysicalDevice.h"
#include "data/controller/CtrlDataManager.h"
#include "data/drive/PdDataQki.h"
#include "data/drive/PdTexts.h"
#include "model/Controller.h"
#include "model/ControllerId.h"
#include "output/DebugFileLogger.h"

namespace {

constexpr U16 kUnusableState = QK8_PD_STATE_UNUSABLE;
constexpr U16 kHostOrUnusableBit = 4;
constexpr U8 kAlternatePath = 2;
constexpr U32 kWwnPageBytes = 128;
constexpr size_t kDgListChars = 63;

// Printable bytes of [from, to) of a payload, each other byte a blank.
std::string printable(const U8* p, U32 length, U32 from, U32 to)
{
    std::string s;
    for (U32 i = from; i < to && i < length; ++i)
        s += isprint(p[i]) ? static_cast<char>(p[i]) : ' ';
    return s;
}

U8 sizeBaseOf(Controller* controller)
{
    U8 base = 1;
    if (CtrlDataManager* cdm = CtrlDataManager::getInstance(controller))
        cdm->getSupportedSizeBaseUnits(&base);
    return base;
}

std::string sizeText(U64 kiB, U8 base)
{
    if (!kiB)
        return "-";
    char text[64] = {};
    ConvertSizetoUnits(kiB, text, base);
    return text;
}

}  // namespace

std::string PdDataQki::getDriveState(U16 state, bool supported, bool* isHostDrive)
{
    pdtext::StateContext c;
    c.supported = supported;
    c.globalSpare = qk8Field<kQk8PdDdfTypeFieldTable>(qkPdDdfType_, "ddf.disk.info.isGlobalSpare");
    c.spare = qk8Field<kQk8PdDdfTypeFieldTable>(qkPdDdfType_, "ddf.disk.info.isSpare");
    c.quor = isOEMQuor;
    bool host = false;
    std::string text = pdtext::driveState(state, c, &host);
    if (isHostDrive)
        *isHostDrive = host;
    return text;
}

std::string PdDataQki::getLUNStatus(U16 lunStatus)
{
    return pdtext::lunStatus(lunStatus);
}

bool PdDataQki::supportedFlag() const
{
    return qk8Field<kQk8PdDynamicInfoFieldTable>(qkPdDynamicInfoPopulatedPtr_, "status.isSupported") &&
           qk8Field<kQk8PdDynamicInfoFieldTable>(qkPdDynamicInfoPtr_, "status.isSupported");
}

int PdDataQki::getShortLUNStatus(std::string* text, U8* code)
{
    int status = getQkPdInfo(true, false, false);
    if (status != 0)
        return status;
    if (!qkPdAUInfoArray_) {
        text->assign(1, '-');
        *code = 255;
        return 0;
    }
    Qk8Walk<QK8_PD_AU_INFO> values(qkPdAUInfoArray_), twins(qkPdAUInfoPopulatedArray_);
    U8 n = auCount();
    ArrayList<U8> states(4);
    for (U8 i = 0; i < n; ++i) {
        if (!twins.at(i)->auStatus)
            continue;
        U16 s = values.at(i)->auStatus;
        if (n == 1) {
            *text = pdtext::lunStatus(s);
            *code = static_cast<U8>(s);
            return 0;
        }
        states.add(static_cast<U8>(s));
    }
    // Several AUs none of which reports its state: nothing to tell.
    if (!states.getCount()) {
        text->assign(1, '-');
        *code = 255;
        return 0;
    }
    for (U16 i = 1; i < states.getCount(); ++i)
        if (states.get(i) != states.get(i - 1)) {
            *text = "Various";
            *code = 255;
            return 0;
        }
    *text = pdtext::lunStatus(states.get(0));
    *code = states.get(0);
    return 0;
}

std::string PdDataQki::auSizeText(const QK8_PD_AU_INFO& v, const QK8_PD_AU_INFO& twin, bool supported, U16 state,
                                  U8 base) const
{
    U16 blockSize = twin.userDataBlockSize ? v.userDataBlockSize : 0;
    bool raw = !supported || (state & kHostOrUnusableBit) || isOEMkl;
    U64 size = raw ? (twin.rawSize ? v.rawSize : 0) : (twin.coercedSize ? v.coercedSize : 0);
    return sizeText(pdtext::sizeKiB(size, blockSize), base);
}

int PdDataQki::getAllLunInfo(json::Array& rows)
{
    int status = getQkPdInfo(true, false, false);
    if (status != 0)
        return status;
    if (!qkPdDynamicInfoPopulatedPtr_ || !qkPdDynamicInfoPopulatedPtr_->auCount || !qkPdDynamicInfoPtr_->auCount)
        return 0;
    U8 base = sizeBaseOf(controllerPtr_);
    bool supported = supportedFlag();
    U16 state = 0;
    getFwState(&state);
    Qk8Walk<QK8_PD_AU_REF> refs(qkPdAURefArray_);
    Qk8Walk<QK8_PD_AU_INFO> values(qkPdAUInfoArray_), twins(qkPdAUInfoPopulatedArray_);
    U16 n = std::min({refs.count(), values.count(), twins.count()});
    for (U16 i = 0; i < n; ++i) {
        const QK8_PD_AU_INFO& v = *values.at(i);
        const QK8_PD_AU_INFO& t = *twins.at(i);
        U64 lun = 0;
        bool hasLun = t.ref.lun && pdtext::decodeLun(reinterpret_cast<const U8*>(&v.ref.lun), &lun);
        json::Object row;
        row["PID"] = json::Number(static_cast<long>(v.ref.ref.qkDevRef.persistentId));
        row["LUN/NSID"] = json::String(pdtext::lunNsid(hasLun, lun, t.ref.ns ? v.ref.ns : 0));
        row["Index"] = json::Number(static_cast<long>(v.auIndex));
        row["Status"] = json::String(t.auStatus ? pdtext::lunStatus(v.auStatus) : std::string("-"));
        row["Size"] = json::String(auSizeText(v, t, supported, state, base));
        rows.Insert(std::move(row));
    }
    return 0;
}

int PdDataQki::getSpecificLunInfo(QK8_PD_AU_REF pdAURef, U16 driveState, json::Object& row)
{
    U8 base = sizeBaseOf(controllerPtr_);
    U64 wantLun = 0;
    bool wantHasLun = pdtext::decodeLun(reinterpret_cast<const U8*>(&pdAURef.lun), &wantLun);
    int status = getQkPdInfo(true, false, false);
    if (status != 0)
        return status;
    bool supported = supportedFlag();
    Qk8Walk<QK8_PD_AU_REF> refs(qkPdAURefArray_);
    Qk8Walk<QK8_PD_AU_INFO> values(qkPdAUInfoArray_), twins(qkPdAUInfoPopulatedArray_);
    U16 n = std::min({refs.count(), values.count(), twins.count()});
    for (U16 i = 0; i < n; ++i) {
        const QK8_PD_AU_INFO& v = *values.at(i);
        const QK8_PD_AU_INFO& t = *twins.at(i);
        U32 ns = t.ref.ns ? v.ref.ns : 0;
        U64 lun = 0;
        bool hasLun = t.ref.lun && pdtext::decodeLun(reinterpret_cast<const U8*>(&v.ref.lun), &lun);
        if (ns != pdAURef.ns || hasLun != wantHasLun || (hasLun && lun != wantLun))
            continue;
        row["PID"] = json::Number(static_cast<long>(refs.at(i)->ref.qkDevRef.persistentId));
        row["LUN/NSID"] = json::String(pdtext::lunNsid(hasLun, lun, ns));
        if (t.auIndex)
            row["Index"] = json::Number(static_cast<long>(v.auIndex));
        else
            row["Index"] = json::String("-");
        row["Status"] = json::String(t.auStatus ? pdtext::lunStatus(v.auStatus) : std::string("-"));
        row["Size"] = json::String(auSizeText(v, t, supported, driveState, base));
        break;
    }
    return 0;
}

std::string PdDataQki::getLegends()
{
    auto* id = dynamic_cast<TriModeCtrlId*>(controllerIdPtr_);
    return pdtext::legend(id ? id->getCtrlOEM() : 0, isOEMQuor);
}

int PdDataQki::getAtlpathDriveId(char* altPath, U16& portCnt)
{
    int status = getQkPdInfo(false, false, false);
    if (status != 0)
        return status;
    portCnt = 0;
    std::string ids;
    Qk8Walk<QK8_PD_PATH_INFO> paths(qkPdPathInfoArray_);
    for (U16 i = 0; i < paths.count(); ++i) {
        const QK8_PD_PATH_INFO* p = paths.at(i);
        if (p->enclPersistentId == 0xFFFF || !qk8Field<kQk8PdPathInfoFieldTable>(p, "isPathInfoValid"))
            continue;
        ++portCnt;
        if (qk8Field<kQk8PdPathInfoFieldTable>(p, "isPrimaryPath") == kAlternatePath)
            ids.append(ids.empty() ? "" : ",").append(std::to_string(p->enclPersistentId));
    }
    strcpy(altPath, ids.empty() ? "-" : ids.c_str());
    return 0;
}

int PdDataQki::alternatePlaces(char* out, bool sameAddress)
{
    int status = getQkPdInfo(false, false, false);
    if (status != 0)
        return status;
    U16 slot = 0;
    getSlotNumber(&slot);
    Qk8Walk<QK8_PD_PATH_INFO> paths(qkPdPathInfoArray_);
    bool any = false, same = true;
    U64 first = 0;
    for (U16 i = 0; i < paths.count(); ++i) {
        const QK8_PD_PATH_INFO* p = paths.at(i);
        if (!qk8Field<kQk8PdPathInfoFieldTable>(p, "isPathInfoValid"))
            continue;
        if (!any)
            first = p->uid;
        same = same && p->uid == first;
        any = true;
    }
    std::string places;
    if (same == sameAddress)
        for (U16 i = 0; i < paths.count(); ++i) {
            const QK8_PD_PATH_INFO* p = paths.at(i);
            if (p->enclPersistentId != 0xFFFF && qk8Field<kQk8PdPathInfoFieldTable>(p, "isPathInfoValid") &&
                qk8Field<kQk8PdPathInfoFieldTable>(p, "isPrimaryPath") == kAlternatePath)
                places.append(places.empty() ? "" : ",")
                    .append(std::to_string(p->enclPersistentId))
                    .append(":")
                    .append(std::to_string(slot));
        }
    strcpy(out, places.empty() ? "-" : places.c_str());
    return 0;
}

int PdDataQki::getMultiportDriveId(char* multiportDriveID)
{
    return alternatePlaces(multiportDriveID, false);
}

int PdDataQki::getMultipathDriveId(char* multipathDriveID)
{
    return alternatePlaces(multipathDriveID, true);
}

void PdDataQki::getWWN(U8* wwnBuffer)
{
    U32 length = 0;
    const U8* page = genericPayload(drivePage83DataArray_, drivePage83Data_, &length);
    if (!page || !wwnBuffer)
        return;
    U8 p[kWwnPageBytes] = {};
    length = std::min(length, kWwnPageBytes);
    memcpy(p, page, length);
    U8 iface = 0;
    getDeviceInterface(&iface);
    auto hex = [&](const U8* from, U32 n) {
        for (U32 i = 0; i < n; ++i)
            snprintf(reinterpret_cast<char*>(wwnBuffer) + 2 * i, 3, "%X%X", from[i] >> 4, from[i] & 0xF);
    };
    if (iface == QK8_PD_INTERFACE_TYPE_SATA) {
        if (length >= 16)
            hex(p + 8, 8);
        return;
    }
    if (iface != QK8_PD_INTERFACE_TYPE_SAS && iface != QK8_PD_INTERFACE_TYPE_NVME)
        return;
    // Designation descriptors from byte 4, within the page length and what arrived.
    int left = length >= 4 ? p[3] : 0;
    U32 at = 4;
    while (left > 0 && at + 4 <= length) {
        U32 dlen = p[at + 3];
        if (at + 4 + dlen > length)
            break;
        if (iface == QK8_PD_INTERFACE_TYPE_SAS && (p[at + 1] & 0xF) == 8 && dlen >= 4)
            memcpy(wwnBuffer, p + at + 8, dlen - 4);
        else if (iface == QK8_PD_INTERFACE_TYPE_NVME && (p[at] >> 4) == 6)
            hex(p + at + 4, dlen);
        left -= static_cast<int>(dlen + 4);
        at += dlen + 4;
    }
}

U8 PdDataQki::getPdConfigInfo(U8* dskGrp, U8* span, U8* arm, bool* displayData)
{
    ConfigDataManager* cdm = ConfigDataManager::getInstance(controllerPtr_);
    if (!cdm)
        return 0;
    U16 own = 0xFFFF;
    // A drive whose records cannot load matches no other drive.
    int status = getDeviceId(&own);
    if (status != 0)
        return static_cast<U8>(status);
    DgList* dgs = cdm->getDgList();
    U16 d = 0, a = 0, p = 0;
    bool found = false;
    for (d = 0; dgs && d < dgs->getCount() && !found; ++d) {
        ReArrayList* arrays = nullptr;
        status = dgs->get(d) ? dgs->get(d)->getArrayList(&arrays) : -1;
        if (status != 0)
            return static_cast<U8>(status);
        for (a = 0; arrays && a < arrays->getCount() && !found; ++a) {
            if (!arrays->get(a))
                return 0xFF;
            PdList* pds = nullptr;
            status = arrays->get(a)->getPdList(&pds);
            if (status != 0)
                return static_cast<U8>(status);
            for (p = 0; pds && p < pds->getCount(); ++p) {
                U16 id = 0xFFFF;
                if (pds->get(p) && pds->get(p)->getDeviceId(&id) == 0 && id == own) {
                    found = true;
                    break;
                }
            }
            if (found)
                break;
        }
        if (found)
            break;
    }
    *dskGrp = static_cast<U8>(d);
    *span = static_cast<U8>(a);
    *arm = static_cast<U8>(p);
    if (displayData)
        *displayData = true;
    return found ? 0 : 0xFF;
}

U8 PdDataQki::getDedicatedDGList(Controller* controller, ArrayList<unsigned char>* groups)
{
    ConfigDataManager* cdm = ConfigDataManager::getInstance(controller);
    if (!cdm || !cdm->getDgList() || !groups)
        return 0xFF;
    U16 own = 0xFFFF;
    int status = getDeviceId(&own);
    if (status != 0)
        return static_cast<U8>(status);
    ArrayList<U16> served(4);
    Qk8Walk<QK8_SPARE_QKARRAY_MAP> map(cdm->getSpareArrayInfo());
    for (U16 i = 0; i < map.count(); ++i)
        if (map.at(i)->pdRef.qkDevRef.persistentId == own)
            served.add(map.at(i)->associatedArrayRef.qkArrRef.index);
    DgList* dgs = cdm->getDgList();
    for (U16 i = 0; i < dgs->getCount(); ++i) {
        ReArrayList* arrays = nullptr;
        status = dgs->get(i) ? dgs->get(i)->getArrayList(&arrays) : -1;
        if (status != 0)
            return static_cast<U8>(status);
        bool all = arrays && arrays->getCount();
        for (U16 a = 0; all && a < arrays->getCount(); ++a) {
            if (!arrays->get(a))
                continue;
            U16 ref = 0xFFFF;
            arrays->get(a)->getArrRef(&ref);
            bool listed = false;
            for (U16 k = 0; k < served.getCount() && !listed; ++k)
                listed = served.get(k) == ref;
            all = listed;
        }
        if (all)
            groups->add(static_cast<unsigned char>(i));
    }
    return 0;
}

int PdDataQki::PdInfo(json::Object& row)
{
    int status = getQkPdInfo(true, true, false);
    if (status != 0)
        return status;
    const QK8_PD_STATIC_INFO& st = *qkPdStaticInfoPtr_;
    const QK8_PD_STATIC_INFO& stp = *qkPdStaticInfoPopulatedPtr_;
    const QK8_PD_DYNAMIC_INFO& dy = *qkPdDynamicInfoPtr_;
    const QK8_PD_DYNAMIC_INFO& dyp = *qkPdDynamicInfoPopulatedPtr_;
    U8 base = sizeBaseOf(controllerPtr_);
    bool supported = supportedFlag();
    bool hasAus = dyp.auCount && dy.auCount;
    U16 blockSize = pdInfoSize_ && hasAus ? pdInfoSize_->userDataBlockSize : 0;

    U16 encl = 0xFFFF, slot = 0;
    getEnclDeviceId(&encl);
    getSlotNumber(&slot);
    std::string place = encl == 0xFFFF ? std::string(" ") : std::to_string(encl);
    // Appended piece by piece: a literal prepended to a new string trips a false
    // overlap alarm of the release build's flow checks.
    place += ':';
    place += stp.slotNumber ? std::to_string(slot) : std::string("-");
    row["EID:Slt"] = json::String(place);
    if (stp.ref.qkDevRef.persistentId)
        row["PID"] = json::Number(static_cast<long>(st.ref.qkDevRef.persistentId));
    else
        row["PID"] = json::String("-");
    bool host = false;
    U16 state = 0;
    getFwState(&state);
    row["State"] = json::String(dyp.pdState ? getDriveState(state, supported, &host) : std::string("-"));
    std::string lunText;
    U8 lunCode = 0;
    if (hasAus && getShortLUNStatus(&lunText, &lunCode) == 0 && !lunText.empty())
        row["Status"] = json::String(lunText);
    else
        row["Status"] = json::String("-");

    // "DG": foreign, the drive groups a dedicated spare serves, or its own.
    bool locked = false;
    Qk8Walk<QK8_PD_AU_INFO> values(qkPdAUInfoArray_), twins(qkPdAUInfoPopulatedArray_);
    for (U16 i = 0; i < std::min(values.count(), twins.count()); ++i)
        if (qk8Field<kQk8PdAuInfoFieldTable>(twins.at(i), "security.locked"))
            locked = qk8Field<kQk8PdAuInfoFieldTable>(values.at(i), "security.locked");
    if (qk8Field<kQk8PdDdfTypeFieldTable>(qkPdDdfType_, "ddf.disk.info.isForeign") ||
        (qk8Field<kQk8PdDynamicInfoFieldTable>(&dy, "security.foreign") && locked)) {
        row["DG"] = json::String("F");
    } else if (qk8Field<kQk8PdDdfTypeFieldTable>(qkPdDdfType_, "ddf.disk.info.isSpare") &&
               !qk8Field<kQk8PdDdfTypeFieldTable>(qkPdDdfType_, "ddf.disk.info.isGlobalSpare")) {
        // A dedicated spare: firmware marks every spare, the global ones as global too.
        ArrayList<unsigned char> groups(4);
        getDedicatedDGList(controllerPtr_, &groups);
        std::string text;
        for (U16 i = 0; i < groups.getCount(); ++i) {
            std::string n = std::to_string(groups.get(i)) + (i + 1 < groups.getCount() ? "," : "");
            if (text.size() + n.size() > kDgListChars)
                break;
            text += n;
        }
        row["DG"] = json::String(text);
    } else {
        U8 dg = 0, span = 0, arm = 0;
        if (getPdConfigInfo(&dg, &span, &arm, nullptr) == 0)
            row["DG"] = json::Number(static_cast<long>(dg));
        else
            row["DG"] = json::String("-");
    }

    U64 size = 0;
    if (pdInfoSize_ && hasAus) {
        bool raw = !supported || state == kUnusableState || host || isOEMkl;
        if (raw && pdInfoSize_->rawSizePopulated)
            size = pdInfoSize_->rawSize;
        else if (!raw && pdInfoSize_->coercedSizePopulated)
            size = pdInfoSize_->coercedSize;
    }
    row["Size"] = json::String(sizeText(pdtext::sizeKiB(size, blockSize), base));
    U8 iface = 0;
    getDeviceInterface(&iface);
    row["Intf"] = json::String(stp.interfaceType ? pdtext::interfaceText(iface) : "-");
    row["Med"] = json::String(stp.mediaType ? pdtext::mediaText(st.mediaType) : "Unknown");
    bool sed = qk8Field<kQk8PdStaticInfoFieldTable>(&stp, "capabilities.sed") &&
               qk8Field<kQk8PdStaticInfoFieldTable>(&st, "capabilities.sed");
    row["SED_Type"] = json::String(sed && stp.sedType ? pdtext::sedTypeText(st.sedType) : "-");
    if (blockSize == 512)
        row["SeSz"] = json::String("512B");
    else if (blockSize && dy.auCount)
        row["SeSz"] = json::String(sizeText(blockSize / 1024, base));
    else
        row["SeSz"] = json::String("-");

    // "Model": the product identification, or the identify data's model.
    U32 length = 0;
    const U8* inquiry = genericPayload(driveScsiInquiryDataArray_, driveScsiInquiryData_, &length);
    std::string product = inquiry && length ? printable(inquiry, length, 16, 32) : std::string();
    row["Model"] = json::String("-");
    U32 idLength = 0;
    const U8* identify = genericPayload(driveInquiryDataArray_, driveInquiryData_, &idLength);
    if (iface == QK8_PD_INTERFACE_TYPE_SAS) {
        row["Model"] = json::String(product);
    } else if (iface == QK8_PD_INTERFACE_TYPE_SATA) {
        U8 rev[68] = {};
        if (identify && idLength && getSATAPDRevision(rev) == 0) {
            std::string model = printable(rev, sizeof rev, 20, 60);
            while (model.size() > 1 && model.back() == ' ')
                model.pop_back();
            row["Model"] = json::String(model);
        } else {
            row["Model"] = json::String(product);
        }
    } else if (iface == QK8_PD_INTERFACE_TYPE_NVME) {
        row["Model"] = json::String(identify && idLength ? printable(identify, idLength, 24, 64) : product);
    }
    row["Sp"] = json::String(dyp.powerState ? pdtext::powerStateText(dy.powerState) : "-");
    row["LU/NS Count"] = json::Number(static_cast<long>(dyp.auCount ? dy.auCount : 0));
    char alt[256] = {};
    U16 ports = 0;
    status = getAtlpathDriveId(alt, ports);
    if (status == 0)
        row["Alt-EID"] = json::String(alt);
    return status;
}
