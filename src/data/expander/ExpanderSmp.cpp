// The manager's SAS topology walk and its SMP exchanges with the expanders: REPORT
// GENERAL, DISCOVER, REPORT PHY ERROR LOG, the route table list and the vendor EDFB
// report, each one request in wire order; and the expander phy error counters.
#include <cstring>

#include "data/Qk8Walk.h"
#include "data/drive/DriveDataManager.h"
#include "data/expander/ExpanderMap.h"
#include "facade/ArkLIBFacadeDevicePassthru.h"
#include "facade/ArkLIBFacadePhy.h"
#include "output/DebugFileLogger.h"
#include "wire/Ak8Passthru.h"
#include "wire/BigEndian.h"
#include "wire/qk8/Phy.h"

namespace {

// Two uses: the port passed when a request names no particular port, and the mark of an empty slot
// in a port list.
constexpr U8 kNoPort = 0xFF;
// Index of the function result byte in an SMP response; zero there is what the callers accept as
// success.
constexpr U8 kFunctionResult = 2;
// Equals the number of slots populatePortNumber can fill.
constexpr U8 kPortAttempts = 4;

// The walk's view of the manager: REPORT GENERAL and the SES devices' path lists.
class ManagerDomain : public ExpanderDomain {
 public:
    // Keeps references to the manager and its path list, so both must outlive the walk. The
    // collector arrives as a member pointer chosen by formExpanderTopology.
    explicit ManagerDomain(DriveDataManager& m, std::vector<QK8_PD_PATH_INFO_ARRAY*>& paths,
                           int (DriveDataManager::*collect)())
        : m_(m), paths_(paths), collect_(collect)
    {
    }
    // Passes on the exchange status without looking at the function result. The walk instead drops
    // an expander whose response shows zero phys, which a response left cleared by smpExchange
    // does.
    int reportGeneral(U64 sasAddr, U8 (&response)[80]) override
    {
        return m_.getExpanderReportGeneralInfo(sasAddr, response);
    }
    // Refills the very list that paths_ refers to, so it has to run before sesEnclosure is asked
    // anything. Its status is dropped: after a failure the walk goes on with whatever the list
    // holds.
    void collectSesPaths() override { (m_.*collect_)(); }
    // Linear search over the path records of the enclosures; the first match wins and *enclId is
    // left untouched when nothing matches.
    bool sesEnclosure(U16 sesId, U16* enclId) override
    {
        for (QK8_PD_PATH_INFO_ARRAY* array : paths_) {
            Qk8Walk<QK8_PD_PATH_INFO> walk(array);
            for (U16 i = 0; i < walk.count(); ++i) {
                const QK8_PD_PATH_INFO* p = walk.at(i);
                // The id is compared only in records with flag bit 0 set; others are passed over
                // even if their id is equal.
                if ((p->flags & 0x1) != 0 && p->persistentId == sesId) {
                    *enclId = p->enclPersistentId;
                    return true;
                }
            }
        }
        return false;
    }

 private:
    DriveDataManager& m_;
    std::vector<QK8_PD_PATH_INFO_ARRAY*>& paths_;
    int (DriveDataManager::*collect_)();
};

}  // namespace

// Reads the topology once and keeps it in the manager. Later calls return 0 without a new request,
// so the buffer that ExpanderTopology points into stays the same.
int DriveDataManager::readTopology()
{
    if (m_topologyInfo != nullptr) {
        return 0;
    }
    ArkLIBFacadeDevicePassthru* facade = ArkLIBFacadeDevicePassthru::getInstance();
    return facade->getTopology(getTriModeCtrlId(), &m_topologyInfo, &topologyBytes_);
}

// Rebuilds the list of path records, one per enclosure that yields one. If the enclosure query
// fails or gives no array, the function returns before the old list is touched.
int DriveDataManager::saveEnclosureDriveInformation()
{
    int status = getEnclosureInfo();
    if (status != 0) {
        return status;
    }
    if (m_enclArrayInfo == nullptr) {
        return 0;
    }
    // The list holds raw pointers to records it owns, so each must be freed before clear() drops
    // the pointers.
    for (QK8_PD_PATH_INFO_ARRAY* paths : enclPdPathInfoArrList) {
        qk8FreeRecord(paths);
    }
    enclPdPathInfoArrList.clear();
    Qk8Walk<QK8_ENCL_INFO> encls(m_enclArrayInfo);
    for (U16 i = 0; i < encls.count(); ++i) {
        QK8_PD_PATH_INFO_ARRAY* paths = nullptr;
        status = static_cast<int>(getEnclPDInfo(encls.at(i)->enclSesPersistentId, &paths));
        // An enclosure that fails or returns no record gets no entry, so the readers of the list
        // meet no null pointer from here.
        if (status == 0 && paths != nullptr) {
            enclPdPathInfoArrList.push_back(paths);
        }
    }
    return status;
}

// Runs the whole chain: read the topology buffer, walk it, keep the result for the lookups by
// enclosure. A failed read leaves topology_ empty, so the next call tries again.
int DriveDataManager::formExpanderTopology()
{
    DEBUG_LOG(3, "DriveDataManager::formExpanderTopology Entering");
    if (topology_) {
        return 0;  // the first result stands: the buffer and the domain are the same
    }
    int status = readTopology();
    if (status != 0 || m_topologyInfo == nullptr) {
        DEBUG_LOG(3, "DriveDataManager::formExpanderTopology Exiting status %d", status);
        return status;
    }
    auto topology = std::make_shared<ExpanderTopology>();
    // A local object: the walk calls back into it during form, while the later lookups read just
    // the finished map.
    ManagerDomain domain(*this, enclPdPathInfoArrList, &DriveDataManager::saveEnclosureDriveInformation);
    status = topology->form(m_topologyInfo, topologyBytes_, domain);
    topology_ = topology;
    DEBUG_LOG(3, "DriveDataManager::formExpanderTopology Exiting status %d", status);
    return status;
}

// Gives -1 both when no topology has been formed yet and when the enclosure is not in the map.
int DriveDataManager::getExpSasAddress(U16 enclId, U64* sasAddress)
{
    return topology_ ? topology_->getExpSasAddress(enclId, sasAddress) : -1;
}

int DriveDataManager::getNumberOfPhysCount(U16 enclId, U32* numberOfPhys)
{
    return topology_ ? topology_->getNumberOfPhysCount(enclId, numberOfPhys) : -1;
}

// Common path of the SMP requests here. It returns the facade's status alone; whether the expander
// accepted the function is in the response and is left to the caller. requestLength may be at most
// 32, the size of the frame.
int DriveDataManager::smpExchange(U64 sasAddr, U8 port, const U8* request, U32 requestLength, U8* response,
                                  U32 responseLength)
{
    ArkLIBFacadeDevicePassthru* facade = ArkLIBFacadeDevicePassthru::getInstance();
    // Cleared first so that a failed exchange leaves no stale bytes. The function result byte then
    // reads as zero too, so it proves success only together with a zero status.
    std::memset(response, 0, responseLength);
    _AK8_SMP_PASSTHRU_T block{};
    block.physicalPort = port;
    block.SASAddress = sasAddr;
    U8 frame[32] = {};
    std::memcpy(frame, request, requestLength);
    return facade->issueSMPPassthru(getTriModeCtrlId(), &block, frame, requestLength, response, responseLength);
}

// Returns the bare exchange status, unlike expGetReportGeneralResponse, which also turns a nonzero
// function result into -1.
int DriveDataManager::getExpanderReportGeneralInfo(U64 sasAddr, U8 (&response)[80])
{
    static const U8 request[] = {0x40, 0x00, 0x50, 0x00};
    return smpExchange(sasAddr, kNoPort, request, sizeof request, response, sizeof response);
}

int DriveDataManager::expGetReportGeneralResponse(U64 sasAddr, U8 (&response)[72])
{
    static const U8 request[] = {0x40, 0x00, 0x48, 0x00};
    const int status = smpExchange(sasAddr, kNoPort, request, sizeof request, response, sizeof response);
    return status != 0 || response[kFunctionResult] != 0 ? -1 : 0;
}

// Byte 9 of the request carries the phy. The caller chooses the port, and a failed exchange and a
// refused function both come back as -1.
int DriveDataManager::getEnclSmpDiscoverResponse(U8 phyId, U64 sasAddr, U8 portNumber, U8 (&response)[120])
{
    const U8 request[] = {0x40, 0x10, 0x1E, 0x00, 0, 0, 0, 0, 0, phyId, 0, 0};
    const int status = smpExchange(sasAddr, portNumber, request, sizeof request, response, sizeof response);
    return status != 0 || response[kFunctionResult] != 0 ? -1 : 0;
}

// Reports the exchange status only, so the caller must test the function result before it uses the
// counters.
int DriveDataManager::getExpanderPhyErrorCounters(U8 phyId, U64 sasAddr, U8 (&response)[32], U8 portNumber)
{
    const U8 request[] = {0x40, 0x11, 0x00, 0x00, 0, 0, 0, 0, 0, phyId, 0, 0};
    return smpExchange(sasAddr, portNumber, request, sizeof request, response, sizeof response);
}

// Fetches route table descriptors from a start index, which is cut to 16 bits and sent high byte
// first: index 300 is 0x012C and goes out as 0x01, 0x2C. The request bytes after it are zero by
// the array's initialisation.
int DriveDataManager::expGetTotalRouteTable(U8 (&response)[1024], U32 sasAddressIndex, U64 sasAddr)
{
    constexpr U8 kDescriptors = 62;
    const U16 start = static_cast<U16>(sasAddressIndex);
    const U8 request[28] = {
        0x40, 0x22, 0xFF, 0x06, 0, 0, 0, 0, 0, kDescriptors, static_cast<U8>(start >> 8), static_cast<U8>(start)};
    const int status = smpExchange(sasAddr, kNoPort, request, sizeof request, response, sizeof response);
    return status != 0 || response[kFunctionResult] != 0 ? -1 : 0;
}

int DriveDataManager::getEnclSmpEDFBResponse(U64 sasAddr, U8 (&response)[104])
{
    static const U8 request[] = {0x40, 0x43, 0x1A, 0x00};
    const int status = smpExchange(sasAddr, kNoPort, request, sizeof request, response, sizeof response);
    // Tested before the status because a nonzero byte here must have come from a response: the
    // buffer was cleared beforehand. Otherwise the exchange's own status is returned.
    if (response[kFunctionResult] != 0) {
        return -1;
    }
    return status;
}

// Collects the distinct ports that lead to an expander. Slots beyond those found are not written,
// so the caller has to fill the array with kNoPort first. Matching rows with ports 3, 3 and 5 give
// 3, 5 and two untouched slots. Finding no port still returns 0.
int DriveDataManager::populatePortNumber(U64 topologySasAddr, U8 (&sasPortNumber)[4])
{
    ArkLIBFacadePhy* facade = ArkLIBFacadePhy::getInstance();
    QK8_SAS_PHY_CONNECTION_ARRAY* connections = nullptr;
    const int status = facade->getSASPhyConnectionsInfo(getTriModeCtrlId(), &connections);
    if (status != 0) {
        return status;
    }
    constexpr U16 kPortNumberValid = 0x2;
    constexpr U16 kExpander = 2;
    U8 stored = 0;
    // One scan of the connections; anyAddress drops the address test but keeps the valid-port and
    // expander tests.
    auto pass = [&](bool anyAddress) {
        Qk8Walk<QK8_SAS_PHY_CONNECTION> walk(connections);
        for (U16 i = 0; i < walk.count(); ++i) {
            const QK8_SAS_PHY_CONNECTION* c = walk.at(i);
            if ((c->info & kPortNumberValid) == 0 || (c->attachedDevice.bits & 0xF) != kExpander ||
                (!anyAddress && c->attachedDevice.sasAddr != topologySasAddr)) {
                continue;
            }
            bool held = false;
            for (U8 k = 0; k < stored; ++k) {
                held = held || sasPortNumber[k] == c->sasPortNumber;
            }
            // Only the first four distinct ports are kept.
            if (!held && stored < 4) {
                sasPortNumber[stored++] = c->sasPortNumber;
            }
        }
    };
    pass(false);
    // No row names this expander's own address, so ports leading to any expander are taken
    // instead.
    if (stored == 0) {
        pass(true);
    }
    // Freed after both scans, since the rows are read in place.
    qk8FreeRecord(connections);
    return 0;
}

// Appends one row per phy that answers. The enclosure must already be mapped by
// formExpanderTopology; otherwise errorText is set and -1 returned. An unzoned expander is asked
// through its mapped port, a zoned one through each port found until one answers.
int DriveDataManager::getExpanderPhyErrorCounters(json::Array& rows, std::string& errorText, U16 enclId)
{
    DEBUG_LOG(3, "DriveDataManager::getExpanderPhyErrorCounters Entering enclosure %u", static_cast<unsigned>(enclId));
    const SAS_ADDRESS_ENCLID_MAP* x = topology_ ? topology_->findEnclosure(enclId) : nullptr;
    if (x == nullptr) {
        errorText = "Expander not found in the topology";
        return -1;
    }
    if (x->numPhys == 0) {
        errorText = "Phy count of the expander is zero";
        return -1;
    }
    // The counters are big-endian 32-bit words from byte 12 on: bytes 00 00 01 02 become 258.
    auto object = [&](U16 phy, const U8(&r)[32]) {
        json::Object o;
        o["EID"] = json::Number(x->enclId);
        o["PNO"] = json::Number(phy);
        o["InDwdCnt"] = json::Number(wireBe32(r + 12));
        o["RnDiErCnt"] = json::Number(wireBe32(r + 16));
        o["LsDwSyCnt"] = json::Number(wireBe32(r + 20));
        o["PRstPrbCnt"] = json::Number(wireBe32(r + 24));
        rows.Insert(std::move(o));
    };
    int status = 0;
    // Filled in advance because populatePortNumber writes just the slots it finds, and its status
    // is not looked at.
    U8 ports[4] = {kNoPort, kNoPort, kNoPort, kNoPort};
    if (x->zoningEnabled) {
        populatePortNumber(x->sasAddr, ports);
    }
    // numPhys was taken from a single response byte, so the casts of p to U8 lose nothing.
    for (U16 p = 0; p < x->numPhys; ++p) {
        U8 response[32];
        if (!x->zoningEnabled) {
            status = getExpanderPhyErrorCounters(static_cast<U8>(p), x->sasAddr, response,
                                                 static_cast<U8>(x->IOUnitPortNum));
            if (status == 0 && response[kFunctionResult] == 0) {
                object(p, response);
            }
            continue;
        }
        // The loop ends at the first port that answers, which keeps a phy reachable through
        // several ports from getting several rows.
        for (U8 k = 0; k < kPortAttempts; ++k) {
            if (ports[k] == kNoPort) {
                continue;
            }
            status = getExpanderPhyErrorCounters(static_cast<U8>(p), x->sasAddr, response, ports[k]);
            if (status == 0 && response[kFunctionResult] == 0) {
                object(p, response);
                break;
            }
            if (status != 0 && k == kPortAttempts - 1) {
                errorText = "Failed to get enclosure phyerrorcounters information";
                return -1;
            }
        }
    }
    DEBUG_LOG(3, "DriveDataManager::getExpanderPhyErrorCounters Exiting status %d", status);
    return status;
}
