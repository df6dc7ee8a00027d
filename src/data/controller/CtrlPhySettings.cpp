// Limits and states of the SAS phys and PCIe links: the maximum link speed through
// the firmware's speed control requests (one per phy or link, or one for all when
// speeds cannot be mixed), and the phy state through a read-modify-write of SAS or
// PCIe IO unit page 1. Named PCIe lanes, and named SAS phys where the board ties them
// to PCIe links, change only as whole link groups.
//
// Page 1's phy entries are indexed by phy number; an entry is read or written only
// below the page's NumPhys and inside the page as returned.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "data/controller/CtrlDataManager.h"
#include "data/controller/CtrlFields.h"
#include "data/controller/CtrlPhyTables.h"
#include "facade/ArkLIBFacadePhy.h"
#include "grammar/KeyValue.h"
#include "grammar/TokenNumbers.h"
#include "output/DebugFileLogger.h"
#include "output/messages/CliStatus.h"
#include "output/rows/RowValues.h"
#include "wire/MpiPages.h"
#include "wire/MpiPhyPages.h"

namespace {

// Tested in setSASPhyState: a nonzero value is one of the conditions for named SAS phys changing
// only as whole PCIe link groups.
constexpr QK8_FIELD kPcieConfig = staticInfoField("adapterOperations.supportPCIeConfig");
// Says whether a phy's sasPortNumber may be shown; without it the row carries kNoLink in place of
// a port.
constexpr QK8_FIELD kPortValid = qk8FieldNamed(kQk8SasPhyConnectionFields, "info.portNumberValid");
constexpr size_t kSpeedTextMax = 49;  // the shown text's field holds 49 characters
constexpr U8 kPageOne = 1;
constexpr U8 kPageZero = 0;

std::string cliText(CLI_STAT id)
{
    return rows::words()->getCliMessage(id);
}

// A configuration page read whole, released when it goes.
struct Page {
    // Filled through its address by readPage and owned by this struct, which frees it in the
    // destructor. Pointers from byteAt and phyFlags point into this buffer, so they must not
    // outlive the Page.
    U8* data = nullptr;
    U16 bytes = 0;
    int status = 0;
    Page() = default;
    // A copy would hold the same buffer and free it a second time, so pages are handed around by
    // reference only.
    Page(const Page&) = delete;
    Page& operator=(const Page&) = delete;
    ~Page() { qk8FreeRecord(data); }
    // Both parts are needed: a request can report 0 and still leave no buffer, and callers turn
    // that case into -1.
    bool read() const { return status == 0 && data != nullptr; }
    // The write request takes its length in 4-byte words, so a page of 64 bytes is sent as 16.
    U16 words() const { return static_cast<U16>(bytes / 4); }
    // The byte at `at`, when the page holds it.
    U8* byteAt(U32 at) const { return read() && at < bytes ? data + at : nullptr; }
    // IO unit page 1's flags of phy i: below NumPhys and inside the page, else null.
    U8* phyFlags(U32 i) const
    {
        // The entry is returned as a pointer into the page, so a change made through it is what
        // writeSettingsPage later sends. With NumPhys at 8, phy 7 gives an entry if the page is
        // long enough and phy 8 gives null. One head layout and one offset function serve both the
        // SAS and the PCIe page.
        const U8* numPhys = byteAt(offsetof(MPI3_IO_UNIT_PAGE1_HEAD, NumPhys));
        return numPhys != nullptr && i < *numPhys ? byteAt(mpi3IoUnit1PhyFlagsAt(i)) : nullptr;
    }
    U32 numPhys() const
    {
        // An unread or too short page counts as having no phys, so loops over it do nothing.
        const U8* n = byteAt(offsetof(MPI3_IO_UNIT_PAGE1_HEAD, NumPhys));
        return n != nullptr ? *n : 0;
    }
};

// Touches the disable bit alone; the other flag bits must go back to the firmware as they were
// read. The cast is there because ~ works on an int and the result has to fit the byte again.
void setDisabled(U8* flags, bool off)
{
    if (off)
        *flags |= MPI3_IO_UNIT1_PHY_FLAGS_PHY_DISABLE;
    else
        *flags &= static_cast<U8>(~MPI3_IO_UNIT1_PHY_FLAGS_PHY_DISABLE);
}

bool hostPhy(const Page& pcieUnit0, U32 i)
{
    // The flags come from PCIe IO unit page 0, not from the page being changed. A phy without an
    // entry there counts as not being a host phy.
    const U8* f = pcieUnit0.byteAt(mpi3PcieIoUnit0PhyFlagsAt(i));
    return f != nullptr && (*f & MPI3_PCIE_IO_UNIT0_PHY_FLAGS_HOST_PHY) != 0;
}

bool contains(const ArrayList<unsigned short>* list, U16 value)
{
    for (U32 i = 0; i < list->getCount(); ++i)
        if (list->get(i) == value)
            return true;
    return false;
}

// The state= text upper-cased: "OFF" switches off, anything else on.
std::string stateText(KeyValueAdapter keyValues, bool* off)
{
    // keyValues(token) gives the number of entries and keyValues(token, i) one of them, so the
    // count is checked before the first entry is fetched. Without a state= the text stays empty,
    // which counts as on.
    KeyValue* kv = keyValues(TOKEN_STATE) > 0 ? keyValues(TOKEN_STATE, 0) : nullptr;
    std::string text = kv != nullptr ? static_cast<std::string>(*kv) : "";
    // toupper is undefined for negative values other than EOF, hence the step through unsigned
    // char for characters above 127.
    for (char& c : text)
        c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    *off = text == "OFF";
    // Callers put the returned text in their result rows, so the rows show the state in upper case
    // however it was typed.
    return text;
}

bool allNamed(KeyValueAdapter keyValues)
{
    // Only the first phy entry is looked at; "all" in a later position is not recognised here.
    KeyValue* first = keyValues(TOKEN_OBJ_PHY) > 0 ? keyValues(TOKEN_OBJ_PHY, 0) : nullptr;
    return first != nullptr && static_cast<U32>(*first) == TOKEN_OBJ_ALL;
}

std::vector<U16> namedNumbers(KeyValueAdapter keyValues)
{
    // Order and duplicates are kept, so a phy named twice is handled twice by callers that walk
    // this list directly, and gets two rows.
    std::vector<U16> out;
    for (int i = 0; i < keyValues(TOKEN_OBJ_PHY); ++i)
        if (KeyValue* kv = keyValues(TOKEN_OBJ_PHY, i))
            out.push_back(static_cast<U16>(*kv));
    return out;
}

// What the speed requests of one command came to: the last request's status and
// whether one of them failed.
struct SpeedOutcome {
    // Overwritten by each request, so a later success hides an earlier failure here; partial keeps
    // the memory of it. Requests ending 0, 5, 0 leave status 0 and partial true, which the callers
    // turn into -1; 0, 0, 5 leaves 5, which is returned as it is.
    int status = 0;
    bool partial = false;
};

// One request's row, whatever its outcome, into the result array. A done-with-reset
// answer reaches here as 0 already (the facade keeps its notice), so any other
// status, 2 and 3 among them, is a speed the controller did not take.
void speedRow(CtrlDataManager& c, int status, U8 number, const std::string& shown, bool pcie, SpeedOutcome& outcome,
              json::Array& rowsOut)
{
    json::Object row;
    std::string text = "-", type = "-";
    if (status != 0) {
        // errTypeStr is a shared member of the controller object, so its text is copied straight
        // after the call it was passed to, before another error can replace it.
        c.getfwerrordescription(status, text, c.errTypeStr);
        type = c.errTypeStr;
    }
    outcome.status = status;
    outcome.partial = outcome.partial || status != 0;
    if (pcie)
        c.formPCIePhySpeedShowOpStat(status, number, shown, text, row, type);
    else
        c.formPhySpeedShowOpStat(status, number, shown, text, row, type);
    rowsOut.Insert(std::move(row));
}

void readPage(CtrlDataManager& c, U8 number, U8 action, U8 type, Page& page)
{
    // Errors are not reported here: the status stays in the page, and the caller has to test
    // status or read() before using the contents.
    page.status = c.GetConfigPageByPagenum(number, action, type, &page.data, page.bytes, 0);
}

// Writes IO unit page 1 back whole; text and type describe a failure, else "-".
int writeSettingsPage(CtrlDataManager& c, U8 pageType, const Page& page, std::string* text, std::string* type)
{
    // The page must have been read: data and length are passed on unchecked. The whole buffer goes
    // back at its original length, so settings that were not touched keep the values just read.
    // The write uses the current action only.
    int status =
        c.writeMfgConfigPageData(kPageOne, MPI3_CONFIG_ACTION_WRITE_CURRENT, pageType, page.words(), page.data);
    // Filled, not assigned a literal: that trips a false overlap alarm at -O3.
    text->assign(1, '-');
    type->assign(1, '-');
    if (status != 0) {
        // Replaces the "-" set above only on failure, so text and type left over from an earlier
        // write never reach a later row.
        c.getfwerrordescription(status, *text, c.errTypeStr);
        *type = c.errTypeStr;
    }
    return status;
}

}  // namespace

// Turns the typed speed into the one-decimal form used for the table lookup, next to the text
// shown to the user. "12" gives "12.0" and "22.50" gives "22.5", while "22." and "22.55" give
// "Invalid". A missing token leaves both texts empty, so callers must check for empty as well as
// for "Invalid".
PhySpeedText phySpeedText(KeyValueAdapter keyValues, int token, const char* unit)
{
    PhySpeedText t;
    KeyValue* kv = keyValues(token) > 0 ? keyValues(token, 0) : nullptr;
    if (kv == nullptr)
        return t;
    const std::string value = static_cast<std::string>(*kv);
    // Set before the checks, so the shown text holds what was typed plus the unit even when the
    // canonical form is "Invalid".
    t.shown = value + unit;
    const size_t dot = value.find('.');
    if (value.size() > kSpeedTextMax) {
        t.canonical = "Invalid";
    } else if (dot == std::string::npos) {
        // A whole number gets ".0", so "6" and "6.0" lead to the same lookup key.
        t.canonical = value + ".0";
    } else if (dot + 1 >= value.size() || (dot + 2 < value.size() && value[dot + 2] != '0')) {
        t.canonical = "Invalid";
    } else {
        // Keeps everything up to and including the first decimal: in "22.50" the dot is at index
        // 2, so four characters remain, "22.5".
        t.canonical = value.substr(0, dot + 2);
    }
    return t;
}

// Sends a request for a single phy as an array of one element. The minimum speed is part of the
// same entry, so a caller that wants to change only the maximum must pass the phy's present
// minimum.
int CtrlDataManager::setSASLinkSpeed(unsigned char phyNum, unsigned char minLinkSpeed,
                                     unsigned char maxLinkSpeedTobeset)
{
    DEBUG_LOG(3, "CtrlDataManager::setSASLinkSpeed Entering");
    // The braces zero the whole structure, so fields not set below go out as 0.
    QK8_SAS_LINK_SPEED_CONTROL_ARRAY control{};
    control.arrayHeader.availableNumberOfElements = 1;
    control.arrayHeader.numberOfArrayElements = 1;
    control.arrayHeader.sizeOfEachElementInBytes = sizeof(QK8_SAS_LINK_SPEED_CONTROL);
    control._sasLinkSpeedControlArray[0].phyNumber = phyNum;
    control._sasLinkSpeedControlArray[0].minLinkSpeed = minLinkSpeed;
    control._sasLinkSpeedControlArray[0].maxLinkSpeed = maxLinkSpeedTobeset;
    int status =
        ArkLIBFacadePhy::getInstance()->setSASPhyLinkspeedControl(getTriModeCtrlId(), referenceMailbox(), &control);
    DEBUG_LOG(3, "CtrlDataManager::setSASLinkSpeed Exiting retCode:%d", status);
    return status;
}

// The PCIe counterpart of setSASLinkSpeed. It takes a link number, not a lane number, and its
// entry is filled with a maximum only.
int CtrlDataManager::setPCIeLinkSpeed(unsigned char phyLinkNumber, unsigned char maxLinkSpeedTobeset)
{
    DEBUG_LOG(3, "CtrlDataManager::setPCIeLinkSpeed Entering");
    QK8_PCIE_LINK_SPEED_CONTROL_ARRAY control{};
    control.arrayHeader.availableNumberOfElements = 1;
    control.arrayHeader.numberOfArrayElements = 1;
    control.arrayHeader.sizeOfEachElementInBytes = sizeof(QK8_PCIE_LINK_SPEED_CONTROL);
    control._pcieLinkSpeedControlArray[0].pcieLinkNumber = phyLinkNumber;
    control._pcieLinkSpeedControlArray[0].maxLinkSpeed = maxLinkSpeedTobeset;
    int status =
        ArkLIBFacadePhy::getInstance()->setPCIeLanespeedControl(getTriModeCtrlId(), referenceMailbox(), &control);
    DEBUG_LOG(3, "CtrlDataManager::setPCIeLinkSpeed Exiting retCode:%d", status);
    return status;
}

DCMD_MBOX CtrlDataManager::referenceMailbox()
{
    DCMD_MBOX mbox{};
    // Without static controller information the mailbox stays all zero. Otherwise only its first
    // word is filled, with the controller's ref; memcpy moves the bytes whatever the two types
    // are.
    if (m_qkStaticCtrlInfo_ != nullptr)
        memcpy(&mbox.w[0], &m_qkStaticCtrlInfo_->ref, sizeof mbox.w[0]);
    return mbox;
}

int CtrlDataManager::setSASPhyLinkSpeed(KeyValueAdapter KeyValues, json::Array& sasPhyArr, json::Array& sasPhyArrErr)
{
    DEBUG_LOG(3, "CtrlDataManager::setSASPhyLinkSpeed Entering");
    // Has to run before m_sasPhyConnectionsArray is used below. A failure returns its status
    // without a row in either array.
    int status = getSASPhyInformation();
    if (status != 0) {
        DEBUG_LOG(3, "CtrlDataManager::setSASPhyLinkSpeed Exiting retCode:%d", status);
        return status;
    }
    const bool all = allNamed(KeyValues);
    bool mix = false;
    SpeedOutcome outcome;
    // A failed query counts the same as "mixing not supported": perPhy becomes false, and only a
    // request for all phys is let through.
    outcome.status = isSASLinkSpeedMixSupported(&mix);
    const bool perPhy = outcome.status == 0 && mix;
    auto refuse = [&](CLI_STAT text) {
        json::Object row;
        formOpStat(-1, "Set Linkspeed", cliText(text), row, "CLI", "", 0xFFFF);
        sasPhyArrErr.Insert(std::move(row));
    };
    // When one speed holds for every phy, naming single phys would change the others too, so the
    // command is refused before anything is sent.
    if (!perPhy && !all) {
        refuse(CLI_CTRL_SAS_PHY_LIMIT_NOT_SUPPORTED);
        DEBUG_LOG(3, "CtrlDataManager::setSASPhyLinkSpeed Exiting retCode:%d", -1);
        return -1;
    }
    const PhySpeedText speed = phySpeedText(KeyValues, TOKEN_PHY_LINK_SPEED, "Gb/s");
    // Starts as invalid, so a missing speed, a malformed one and one for which the lookup yields
    // no code all end in the same refusal below.
    U8 code = kPhySpeedInvalid;
    if (!speed.canonical.empty() && speed.canonical != "Invalid")
        getSASPhyLinkspeedVal(speed.canonical, &code);
    if (code == kPhySpeedInvalid) {
        refuse(CLI_CTRL_SAS_LINKSPEED_INVALID);
    } else if (perPhy) {
        auto one = [&](QK8_SAS_PHY_CONNECTION* phy) {
            // A disabled phy gets a failure row and no request, and outcome is left alone, so it
            // does not change the status returned.
            if (sasPhyDisabled(phy)) {
                phyFailureRow(0, phy->phyNumber, cliText(CLI_CTRL_SAS_PHY_DISABLED), sasPhyArrErr);
                return;
            }
            // The phy's own minLinkSpeed is sent back with the new maximum, so the lower limit
            // stays as it was.
            speedRow(*this, setSASLinkSpeed(phy->phyNumber, phy->minLinkSpeed, code), phy->phyNumber, speed.shown,
                     false, outcome, sasPhyArr);
        };
        if (all) {
            for (U32 i = 0; i < phyCount(m_sasPhyConnectionsArray); ++i)
                one(sasPhyAt(m_sasPhyConnectionsArray, i));
        } else {
            for (U16 number : namedNumbers(KeyValues)) {
                // Set by isSASPhyValid and used only when that returns true.
                QK8_SAS_PHY_CONNECTION* phy = nullptr;
                if (isSASPhyValid(number, &phy))
                    one(phy);
                else
                    phyFailureRow(0, number, cliText(CLI_CTRL_SAS_PHY_INVALID), sasPhyArrErr);
            }
        }
    } else if (m_sasPhyConnectionsArray != nullptr) {
        // One request for every phy, disabled ones included.
        const U32 n = phyCount(m_sasPhyConnectionsArray);
        // Room for the header and n entries, zero filled. At least one entry is reserved even for
        // an empty table, because the structure the buffer is viewed as has an element of its own;
        // the counts in the header still say 0 then.
        std::vector<U8> bytes(sizeof(QK8_ARRAY_HEADER) + sizeof(QK8_SAS_LINK_SPEED_CONTROL) * std::max<U32>(n, 1), 0);
        auto* control = reinterpret_cast<QK8_SAS_LINK_SPEED_CONTROL_ARRAY*>(bytes.data());
        control->arrayHeader.availableNumberOfElements = static_cast<U16>(n);
        control->arrayHeader.numberOfArrayElements = static_cast<U16>(n);
        control->arrayHeader.sizeOfEachElementInBytes = sizeof(QK8_SAS_LINK_SPEED_CONTROL);
        // The entries are reached by skipping the header, which relies on them following it
        // directly, in the same way the buffer size was worked out.
        auto* entries = reinterpret_cast<QK8_SAS_LINK_SPEED_CONTROL*>(bytes.data() + sizeof(QK8_ARRAY_HEADER));
        for (U32 i = 0; i < n; ++i) {
            const QK8_SAS_PHY_CONNECTION* phy = sasPhyAt(m_sasPhyConnectionsArray, i);
            // Each phy keeps its own minimum; only the maximum is common to all entries.
            entries[i] = {phy->phyNumber, phy->minLinkSpeed, code, {}};
        }
        speedRow(
            *this,
            ArkLIBFacadePhy::getInstance()->setSASPhyLinkspeedControl(getTriModeCtrlId(), referenceMailbox(), control),
            kNoLink, speed.shown, false, outcome, sasPhyArr);
    }
    // A failure in the last request is returned as it is. When the last one succeeded but an
    // earlier one failed, -1 stands for the mixed result.
    status = outcome.status == 0 && outcome.partial ? -1 : outcome.status;
    DEBUG_LOG(3, "CtrlDataManager::setSASPhyLinkSpeed Exiting retCode:%d", status);
    return status;
}

// Follows the same steps as setSASPhyLinkSpeed, but its requests are per link: named lanes are
// first turned into link numbers, and a link is changed only if all its lanes were named.
int CtrlDataManager::setPCIePhyLaneSpeed(KeyValueAdapter KeyValues, json::Array& pcieLaneArr,
                                         json::Array& pcieLaneArrErr)
{
    DEBUG_LOG(3, "CtrlDataManager::setPCIePhyLaneSpeed Entering");
    int status = getPCIeLaneInformation();
    if (status != 0) {
        DEBUG_LOG(3, "CtrlDataManager::setPCIePhyLaneSpeed Exiting retCode:%d", status);
        return status;
    }
    auto finish = [&](int code) {
        DEBUG_LOG(3, "CtrlDataManager::setPCIePhyLaneSpeed Exiting retCode:%d", code);
        return code;
    };
    const bool all = allNamed(KeyValues);
    bool mix = false;
    SpeedOutcome outcome;
    // As with the SAS phys, a failed query means one common speed, so only a request for all lanes
    // goes on.
    outcome.status = isPCIeLinkSpeedMixSupported(&mix);
    const bool perLink = outcome.status == 0 && mix;
    auto refuse = [&](CLI_STAT text) {
        json::Object row;
        formOpStat(-1, "Set PCIe Linkspeed", cliText(text), row, "CLI", "", 0xFFFF);
        pcieLaneArrErr.Insert(std::move(row));
    };
    if (!perLink && !all) {
        refuse(CLI_CTRL_PCIE_PHY_LIMIT_NOT_SUPPORTED);
        return finish(-1);
    }
    const PhySpeedText speed = phySpeedText(KeyValues, TOKEN_PCI_LANE_SPEED, "GT/s");
    U8 code = kPhySpeedInvalid;
    if (!speed.canonical.empty() && speed.canonical != "Invalid")
        getPCIePhyLanespeedVal(speed.canonical, &code);
    ArrayList<unsigned char> links;
    if (code == kPhySpeedInvalid) {
        refuse(CLI_CTRL_PCIE_LANESPEED_INVALID);
    } else if (perLink && all) {
        status = createPCIeLinknumberList(&links);
        if (status != 0)
            return finish(status);
        for (U32 k = 0; k < links.getCount(); ++k) {
            QK8_PCIE_LANE_CONNECTION* lane = nullptr;
            // With "all" the user named no lane, so a link that does not check out is passed over
            // without a row.
            if (!isPCIeLinkNumValid(links.get(k), &lane))
                continue;
            // The lane handed back by isPCIeLinkNumValid stands for its whole link: if it is
            // disabled, no request is sent for that link.
            if (pcieLaneDisabled(lane))
                phyFailureRow(0, lane->phyNumber, cliText(CLI_CTRL_PCIE_PHY_DISABLED), pcieLaneArrErr);
            else
                speedRow(*this, setPCIeLinkSpeed(links.get(k), code), links.get(k), speed.shown, true, outcome,
                         pcieLaneArr);
        }
    } else if (perLink) {
        ArrayList<unsigned short> user, master, notFound;
        const std::vector<U16> named = namedNumbers(KeyValues);
        for (U16 n : named)
            user.add(n);
        // The lists hold different things afterwards: master has link numbers, notFound has the
        // lane numbers the user typed. If link 2 has lanes 4 to 7, naming 4 to 7 puts 2 in master
        // and leads to one request; naming 4 to 6 puts all three in notFound and sends nothing.
        // Lane pointers are taken after this call because it fetches the lane information again.
        doesPhyFormLinkGroup(&user, &master, &notFound);
        for (U32 i = 0; i < notFound.getCount(); ++i)
            phyFailureRow(0, notFound.get(i), cliText(CLI_CTRL_PCIE_PHY_INVALID_PARTIAL), pcieLaneArrErr);
        for (U32 k = 0; k < master.getCount(); ++k) {
            QK8_PCIE_LANE_CONNECTION* lane = nullptr;
            if (!isPCIeLinkNumValid(master.get(k), &lane))
                phyFailureRow(0, named.empty() ? 0 : named.back(), cliText(CLI_CTRL_PCIE_PHY_INVALID), pcieLaneArrErr);
            else if (pcieLaneDisabled(lane))
                phyFailureRow(0, lane->phyNumber, cliText(CLI_CTRL_PCIE_PHY_DISABLED), pcieLaneArrErr);
            else
                speedRow(*this, setPCIeLinkSpeed(lane->pcieLinkNumber, code), lane->pcieLinkNumber, speed.shown, true,
                         outcome, pcieLaneArr);
        }
    } else if (m_pcieLaneConnectionsArray != nullptr) {
        status = createPCIeLinknumberList(&links);
        if (status != 0)
            return finish(status);
        const U32 n = links.getCount();
        // Sized by links, not lanes: a x4 link takes one entry. The spare entry for an empty list
        // serves the same purpose as in the SAS request.
        std::vector<U8> bytes(sizeof(QK8_ARRAY_HEADER) + sizeof(QK8_PCIE_LINK_SPEED_CONTROL) * std::max<U32>(n, 1), 0);
        auto* control = reinterpret_cast<QK8_PCIE_LINK_SPEED_CONTROL_ARRAY*>(bytes.data());
        control->arrayHeader.availableNumberOfElements = static_cast<U16>(n);
        control->arrayHeader.numberOfArrayElements = static_cast<U16>(n);
        control->arrayHeader.sizeOfEachElementInBytes = sizeof(QK8_PCIE_LINK_SPEED_CONTROL);
        auto* entries = reinterpret_cast<QK8_PCIE_LINK_SPEED_CONTROL*>(bytes.data() + sizeof(QK8_ARRAY_HEADER));
        for (U32 k = 0; k < n; ++k)
            entries[k] = {links.get(k), code, {}};
        speedRow(
            *this,
            ArkLIBFacadePhy::getInstance()->setPCIeLanespeedControl(getTriModeCtrlId(), referenceMailbox(), control),
            kNoLink, speed.shown, true, outcome, pcieLaneArr);
    }
    // Combines the results as setSASPhyLinkSpeed does: -1 when only an earlier request failed,
    // else the last status.
    return finish(outcome.status == 0 && outcome.partial ? -1 : outcome.status);
}

// Sorts the named phys by whole PCIe links. Unlike doesPhyFormLinkGroup, masterPhyList receives
// phy numbers, not link numbers. The result is 0 in every case; if there is no lane information,
// the lists are left as passed in.
int CtrlDataManager::doesPhyFormPortNumGroup(ArrayList<unsigned short>* userPhyList,
                                             ArrayList<unsigned short>* masterPhyList,
                                             ArrayList<unsigned short>* notFoundPhyList)
{
    if (getPCIeLaneInformation() != 0 || m_pcieLaneConnectionsArray == nullptr)
        return 0;
    // As many lanes as there are SAS phys, never more than the lane table holds.
    const U32 walked = std::min(phyCount(m_sasPhyConnectionsArray), phyCount(m_pcieLaneConnectionsArray));
    // Distinct link numbers in order of first appearance, which also sets the order of the groups
    // in masterPhyList.
    std::vector<U8> linkNumbers;
    for (U32 i = 0; i < walked; ++i) {
        const U8 link = laneAt(m_pcieLaneConnectionsArray, i)->pcieLinkNumber;
        if (std::find(linkNumbers.begin(), linkNumbers.end(), link) == linkNumbers.end())
            linkNumbers.push_back(link);
    }
    for (U8 link : linkNumbers) {
        std::vector<U16> group;
        for (U32 i = 0; i < walked; ++i)
            if (laneAt(m_pcieLaneConnectionsArray, i)->pcieLinkNumber == link)
                group.push_back(laneAt(m_pcieLaneConnectionsArray, i)->phyNumber);
        // All or nothing: one phy of the link missing from the user's list keeps the whole group
        // out. The group cannot be empty, since its link number came from one of the lanes walked.
        if (std::all_of(group.begin(), group.end(), [&](U16 phy) { return contains(userPhyList, phy); }))
            for (U16 phy : group)
                masterPhyList->add(phy);
    }
    // What is left belongs to an incomplete group or lies outside the lanes walked, and both are
    // reported alike.
    for (U32 i = 0; i < userPhyList->getCount(); ++i)
        if (!contains(masterPhyList, userPhyList->get(i)))
            notFoundPhyList->add(userPhyList->get(i));
    return 0;
}

// Finds the links whose lanes were all named, over the whole lane table. The result is 0 in every
// case, so callers must go by the lists.
int CtrlDataManager::doesPhyFormLinkGroup(ArrayList<unsigned short>* userPhyList,
                                          ArrayList<unsigned short>* masterLinkList,
                                          ArrayList<unsigned short>* notFoundPhyList)
{
    if (getPCIeLaneInformation() != 0 || m_pcieLaneConnectionsArray == nullptr)
        return 0;
    ArrayList<unsigned char> links;
    createPCIeLinknumberList(&links);
    // The lanes of accepted links are kept apart because masterLinkList holds link numbers, which
    // cannot be compared with the user's lane numbers.
    std::vector<U16> covered;
    for (U32 k = 0; k < links.getCount(); ++k) {
        std::vector<U16> group;
        for (U32 i = 0; i < phyCount(m_pcieLaneConnectionsArray); ++i)
            if (laneAt(m_pcieLaneConnectionsArray, i)->pcieLinkNumber == links.get(k))
                group.push_back(laneAt(m_pcieLaneConnectionsArray, i)->phyNumber);
        // all_of is also true for an empty group, so this relies on each listed link having at
        // least one lane in the table.
        if (std::all_of(group.begin(), group.end(), [&](U16 lane) { return contains(userPhyList, lane); })) {
            masterLinkList->add(links.get(k));
            covered.insert(covered.end(), group.begin(), group.end());
        }
    }
    for (U32 i = 0; i < userPhyList->getCount(); ++i)
        if (std::find(covered.begin(), covered.end(), userPhyList->get(i)) == covered.end())
            notFoundPhyList->add(userPhyList->get(i));
    return 0;
}

int CtrlDataManager::setSASPhyState(KeyValueAdapter KeyValues, json::Array& sasPhyArr, json::Array& sasPhyArrErr)
{
    DEBUG_LOG(3, "CtrlDataManager::setSASPhyState Entering");
    auto finish = [&](int code) {
        DEBUG_LOG(3, "CtrlDataManager::setSASPhyState Exiting retCode:%d", code);
        return code;
    };
    int status = getSASPhyInformation();
    if (status != 0)
        return finish(status);
    bool off = false;
    const std::string state = stateText(KeyValues, &off);
    const bool all = allNamed(KeyValues);
    // Each page frees its own buffer, so the early returns below need no clean-up.
    Page man0, persistent, pcieUnit0, current;
    // The status is not checked here on purpose of the flow below: an unread page simply makes
    // groups false, and the named phys are then changed one by one.
    readPage(*this, kPageZero, MPI3_CONFIG_ACTION_READ_CURRENT, MPI3_CONFIG_PAGETYPE_MANUFACTURING, man0);
    // Only consulted, not written: it tells which phys are disabled persistently, so that "all"
    // can pass over them.
    readPage(*this, kPageOne, MPI3_CONFIG_ACTION_READ_PERSISTENT, MPI3_CONFIG_PAGETYPE_SAS_IO_UNIT, persistent);
    if (persistent.status != 0) {
        std::string text;
        getfwerrordescription(persistent.status, text, errTypeStr);
        json::Object row;
        formOpStat(persistent.status, "Change SAS Phy state", text, row, errTypeStr, "", 0xFFFF);
        sasPhyArrErr.Insert(std::move(row));
        return finish(persistent.status);
    }
    readPage(*this, kPageZero, MPI3_CONFIG_ACTION_READ_CURRENT, MPI3_CONFIG_PAGETYPE_PCIE_IO_UNIT, pcieUnit0);
    if (pcieUnit0.status != 0)
        return finish(pcieUnit0.status);
    // This is the page that is modified and written back, so both a failed read and a read without
    // data end the command before any change.
    readPage(*this, kPageOne, MPI3_CONFIG_ACTION_READ_CURRENT, MPI3_CONFIG_PAGETYPE_SAS_IO_UNIT, current);
    if (current.status != 0 || !current.read())
        return finish(current.status != 0 ? current.status : -1);
    std::string text, type;
    // The success flag picks the array, independent of the code shown in the row.
    auto setRow = [&](int code, U8 port, U16 phy, const std::string& shownState, const std::string& msg,
                      const std::string& errType, bool success) {
        json::Object row;
        formPhySetOpStat(code, port, phy, shownState, msg, row, errType);
        (success ? sasPhyArr : sasPhyArrErr).Insert(std::move(row));
    };
    if (all) {
        // Host phys and phys disabled persistently keep their state.
        for (U32 i = 0; i < current.numPhys(); ++i) {
            QK8_SAS_PHY_CONNECTION* phy = nullptr;
            U8* flags = current.phyFlags(i);
            const U8* kept = persistent.phyFlags(i);
            // A phy without an entry in the persistent page counts as not disabled there, and is
            // changed like the others.
            if (flags == nullptr || !isSASPhyValid(static_cast<U16>(i), &phy) ||
                (kept != nullptr && (*kept & MPI3_IO_UNIT1_PHY_FLAGS_PHY_DISABLE)) || hostPhy(pcieUnit0, i))
                continue;
            setDisabled(flags, off);
        }
        // All changes are collected in the buffer first and go out in one write, so one row with
        // kNoLink reports for every phy.
        status = writeSettingsPage(*this, MPI3_CONFIG_PAGETYPE_SAS_IO_UNIT, current, &text, &type);
        json::Object row;
        formPhyStateOpStat(status, kNoLink, state, text, row, type);
        (status == 0 ? sasPhyArr : sasPhyArrErr).Insert(std::move(row));
        return finish(status);
    }
    const std::vector<U16> named = namedNumbers(KeyValues);
    // The order of the tests matters: the ProfileIdentifier byte is read only once it is known to
    // lie in the page, and m_qkStaticCtrlInfo_ only after getQkCtrlInfo succeeded. If any test
    // fails, named phys are treated singly.
    const bool groups = man0.read() && man0.byteAt(offsetof(MPI3_MAN_PAGE0, ProfileIdentifier)) != nullptr &&
                        *man0.byteAt(offsetof(MPI3_MAN_PAGE0, ProfileIdentifier)) != kProfileWithoutLinks &&
                        getQkCtrlInfo(false) == 0 && qk8GetField(m_qkStaticCtrlInfo_, kPcieConfig) != 0;
    auto portOf = [](const QK8_SAS_PHY_CONNECTION* phy) {
        // A disabled phy shows no port even if its port number is marked valid.
        return qk8GetField(phy, kPortValid) != 0 && !sasPhyDisabled(phy) ? phy->sasPortNumber : kNoLink;
    };
    if (!groups) {
        for (U16 number : named) {
            QK8_SAS_PHY_CONNECTION* phy = nullptr;
            if (U8* flags = current.phyFlags(number); flags != nullptr && isSASPhyValid(number, &phy))
                setDisabled(flags, off);
        }
        status = writeSettingsPage(*this, MPI3_CONFIG_PAGETYPE_SAS_IO_UNIT, current, &text, &type);
        // A second pass is needed because the rows carry the status of the write. It repeats the
        // test of the first pass, so a phy reported with that status is one whose flag was set.
        for (U16 number : named) {
            QK8_SAS_PHY_CONNECTION* phy = nullptr;
            if (current.phyFlags(number) != nullptr && isSASPhyValid(number, &phy))
                setRow(status, portOf(phy), number, state, text, type, status == 0);
            else
                setRow(-1, kNoLink, number, "-", cliText(CLI_CTRL_SAS_PHY_INVALID), "CLI", false);
        }
        return finish(status);
    }
    ArrayList<unsigned short> user, master, notFound;
    for (U16 n : named)
        user.add(n);
    doesPhyFormPortNumGroup(&user, &master, &notFound);
    for (U32 i = 0; i < notFound.getCount(); ++i)
        setRow(-1, kNoLink, notFound.get(i), "-", cliText(CLI_CTRL_SAS_PHY_INVALID_PARTIAL), "CLI", false);
    // Points into the SAS phy table, so that table must not be fetched again before the rows below
    // are made.
    std::vector<QK8_SAS_PHY_CONNECTION*> changed;
    for (U32 i = 0; i < master.getCount(); ++i) {
        QK8_SAS_PHY_CONNECTION* phy = nullptr;
        U8* flags = current.phyFlags(master.get(i));
        if (flags != nullptr && isSASPhyValid(master.get(i), &phy)) {
            setDisabled(flags, off);
            changed.push_back(phy);
        } else {
            // Its only row: there is no phy entry to report a write for.
            setRow(-1, kNoLink, master.get(i), "-", cliText(CLI_CTRL_SAS_PHY_INVALID), "CLI", false);
        }
    }
    status = 0;
    // If no phy could be changed, nothing is written and the failure rows above are the whole
    // report.
    if (!changed.empty()) {
        status = writeSettingsPage(*this, MPI3_CONFIG_PAGETYPE_SAS_IO_UNIT, current, &text, &type);
        for (QK8_SAS_PHY_CONNECTION* phy : changed)
            setRow(status, portOf(phy), phy->phyNumber, state, text, type, status == 0);
    }
    return finish(status);
}

int CtrlDataManager::setPCIePhyState(KeyValueAdapter KeyValues, json::Array& pciePhyArr, json::Array& pciePhyArrErr)
{
    DEBUG_LOG(3, "CtrlDataManager::setPCIePhyState Entering");
    auto finish = [&](int code) {
        DEBUG_LOG(3, "CtrlDataManager::setPCIePhyState Exiting retCode:%d", code);
        return code;
    };
    int status = getPCIeLaneInformation();
    if (status != 0)
        return finish(status);
    bool off = false;
    const std::string state = stateText(KeyValues, &off);
    const bool all = allNamed(KeyValues);
    Page unit0, unit1;
    // Needed for the host phy test of the "all" case, but a failure ends the command for named
    // lanes too.
    readPage(*this, kPageZero, MPI3_CONFIG_ACTION_READ_CURRENT, MPI3_CONFIG_PAGETYPE_PCIE_IO_UNIT, unit0);
    if (unit0.status != 0) {
        std::string text;
        getfwerrordescription(unit0.status, text, errTypeStr);
        json::Object row;
        formOpStat(unit0.status, "Change PCIe Phy state", text, row, errTypeStr, "", 0xFFFF);
        pciePhyArrErr.Insert(std::move(row));
        return finish(unit0.status);
    }
    // With "all" this copy is changed and written. For named lanes it only shows that the page can
    // be read; each link reads a fresh one later.
    readPage(*this, kPageOne, MPI3_CONFIG_ACTION_READ_CURRENT, MPI3_CONFIG_PAGETYPE_PCIE_IO_UNIT, unit1);
    if (unit1.status != 0 || !unit1.read())
        return finish(unit1.status != 0 ? unit1.status : -1);
    std::string text, type;
    if (all) {
        for (U32 i = 0; i < unit1.numPhys(); ++i) {
            QK8_PCIE_LANE_CONNECTION* lane = nullptr;
            U8* flags = unit1.phyFlags(i);
            // Host phys keep their state here too, but unlike for SAS no persistent page is
            // consulted.
            if (flags == nullptr || !isPCIeLaneValid(static_cast<U16>(i), &lane) || hostPhy(unit0, i))
                continue;
            setDisabled(flags, off);
        }
        status = writeSettingsPage(*this, MPI3_CONFIG_PAGETYPE_PCIE_IO_UNIT, unit1, &text, &type);
        json::Object row;
        formPhyStateOpStat(status, kNoLink, state, text, row, type);
        (status == 0 ? pciePhyArr : pciePhyArrErr).Insert(std::move(row));
        return finish(status);
    }
    const std::vector<U16> named = namedNumbers(KeyValues);
    ArrayList<unsigned short> user, master, notFound;
    for (U16 n : named)
        user.add(n);
    // Gives link numbers in master, so the loop below works link by link, and partly named links
    // end up as failure rows.
    doesPhyFormLinkGroup(&user, &master, &notFound);
    for (U32 i = 0; i < notFound.getCount(); ++i) {
        json::Object row;
        formPhySetOpStat(-1, kNoLink, notFound.get(i), "-", cliText(CLI_CTRL_PCIE_PHY_INVALID_PARTIAL), row, "CLI");
        pciePhyArrErr.Insert(std::move(row));
    }
    // The code alone picks the array here: 0 is a success, anything else a failure.
    auto linkRow = [&](int code, U8 link, U16 lane, const std::string& msg, const std::string& errType) {
        json::Object row;
        formLinkStateOpStat(code, link, lane, state, msg, row, errType);
        (code == 0 ? pciePhyArr : pciePhyArrErr).Insert(std::move(row));
    };
    // One page read and write per link, each link seeing the writes before it.
    for (U32 k = 0; k < master.getCount(); ++k) {
        // The numbers were added from a list of unsigned char, so narrowing them again loses
        // nothing.
        const U8 link = static_cast<U8>(master.get(k));
        ArrayList<unsigned char> lanes;
        QK8_PCIE_LANE_CONNECTION* first = nullptr;
        if (!isPCIeLinkNumValid(link, &first)) {
            json::Object row;
            formPhySetOpStat(-1, kNoLink, named.empty() ? 0 : named.back(), "-", cliText(CLI_CTRL_PCIE_PHY_INVALID),
                             row, "CLI");
            pciePhyArrErr.Insert(std::move(row));
            continue;
        }
        if (getValidPhys(link, &lanes) != 0)
            continue;
        // Declared inside the loop, so each link starts with an empty page and its buffer is freed
        // at the end of the round, also on continue.
        Page page;
        readPage(*this, kPageOne, MPI3_CONFIG_ACTION_READ_CURRENT, MPI3_CONFIG_PAGETYPE_PCIE_IO_UNIT, page);
        status = page.status;
        if (!page.read()) {
            // Nothing that was not read is written: a failure row per lane instead.
            std::string readText = "-", readType = "-";
            if (page.status != 0) {
                getfwerrordescription(page.status, readText, errTypeStr);
                readType = errTypeStr;
            }
            // A read that reports 0 but brings no data has no error to describe, so its rows carry
            // -1 and "-".
            for (U32 i = 0; i < lanes.getCount(); ++i)
                linkRow(page.status != 0 ? page.status : -1, link, lanes.get(i), readText, readType);
            continue;
        }
        // Lanes of the link for which the page has no entry. They are left out of the change and
        // get their own failure row, even when the write for the other lanes succeeds.
        std::vector<U16> outside;
        for (U32 i = 0; i < lanes.getCount(); ++i) {
            if (U8* flags = page.phyFlags(lanes.get(i)))
                setDisabled(flags, off);
            else
                outside.push_back(lanes.get(i));
        }
        status = writeSettingsPage(*this, MPI3_CONFIG_PAGETYPE_PCIE_IO_UNIT, page, &text, &type);
        for (U32 i = 0; i < lanes.getCount(); ++i) {
            const U16 lane = lanes.get(i);
            if (std::find(outside.begin(), outside.end(), lane) != outside.end())
                linkRow(-1, link, lane, cliText(CLI_CTRL_PCIE_PHY_INVALID), "CLI");
            else
                linkRow(status, link, lane, text, type);
        }
    }
    return finish(status);
}
