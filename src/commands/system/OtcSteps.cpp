#include "commands/system/OtcSteps.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "base/TrustedFiles.h"
#include "commands/controller/CtPhyCp.h"
#include "data/controller/CtrlDataManager.h"
#include "facade/ArkLIBFacade.h"
#include "output/json/Writer.h"
#include "output/messages/CtMessage.h"
#include "wire/Bytes.h"

namespace otc {

namespace {

bool gProgressToStandardError = false;

}  // namespace

void progressOfRun(bool jsonRun)
{
    gProgressToStandardError = jsonRun;
}

void progress(const std::string& text)
{
    if (gProgressToStandardError) {
        std::fputs(text.c_str(), stderr);
        std::fflush(stderr);
        return;
    }
    json::Writer::flush_string_buff();
    const bool redirected = json::Writer::is_log_file_option_selected;
    json::Writer::is_log_file_option_selected = false;
    PRINT_MESSAGE(1, text.c_str());
    json::Writer::flush_string_buff();
    json::Writer::is_log_file_option_selected = redirected;
}

bool ownPrivateDirectory(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

bool makeOwnDirectory(const std::string& path)
{
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        return false;
    }
    return ownPrivateDirectory(path);
}

bool makeOwnDirectories(const std::string& base, const std::string& path, std::string* refused)
{
    for (size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
        const std::string prefix = path.substr(0, end);
        if (!prefix.empty() && prefix.back() != '/') {
            bool made = true;
            if (prefix.size() >= base.size()) {
                made = makeOwnDirectory(prefix);
            } else {
                struct stat st {};
                made = (::stat(prefix.c_str(), &st) == 0 || ::mkdir(prefix.c_str(), 0700) == 0 || errno == EEXIST) &&
                       ::stat(prefix.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
            }
            if (!made) {
                if (refused != nullptr) {
                    *refused = prefix;
                }
                return false;
            }
        }
        if (end == std::string::npos) {
            return true;
        }
    }
}

void clearForeignEntry(const std::string& path)
{
    struct stat st;
    if (::lstat(path.c_str(), &st) == 0 && !isOwnLogFile(path.c_str())) {
        ::unlink(path.c_str());
    }
}

FILE* replaceOwnFile(const std::string& path, RequestedOutput& out)
{
    clearForeignEntry(path);
    return out.open(path.c_str(), false) ? out.stream() : nullptr;
}

void writePage(FILE* f, const std::string& title, const U8* page, U32 length)
{
    fputs(title.c_str(), f);
    for (U32 i = 0; i < length; ++i) {
        if (i % 16 == 0) {
            fputc('\n', f);
        }
        fprintf(f, "%02x ", page[i]);
    }
    fputc('\n', f);
}

namespace {

constexpr U8 kReadCurrent = 2;
constexpr U16 kFirstHandle = 0xFFFF;
constexpr U8 kFirstNumber = 255;
constexpr U32 kByHandleAndNumber = 0x10000000, kByHandle = 0x20000000;
// Handles are 16 bits: no walk meets more objects than that.
constexpr U32 kWalkCap = 0x10000;
constexpr U8 kVendorPage = 250;

// The page types of the dump (MPI 3), by the table's own values.
enum : U8 {
    kIoUnit = 0x00,
    kManufacturing = 0x01,
    kIoc = 0x02,
    kDriver = 0x03,
    kSecurity = 0x04,
    kEnclosure = 0x11,
    kDevice = 0x12,
    kSasIoUnit = 0x20,
    kSasExpander = 0x21,
    kSasPhy = 0x23,
    kSasPort = 0x24,
    kPcieIoUnit = 0x30,
    kPcieSwitch = 0x31,
    kPcieLink = 0x33,
    kOobConfig = 0xE0,
};

// One page read, released with the holder.
struct Page {
    U8* data = nullptr;
    U16 length = 0;
    ~Page() { qk8FreeRecord(data); }
    bool read(CtrlDataManager& m, U8 type, U8 number, U32 address)
    {
        qk8FreeRecord(data);
        data = nullptr;
        length = 0;
        return m.GetConfigPageByPagenum(number, kReadCurrent, type, &data, length, address) == 0 && data != nullptr;
    }
    // A field of the page, only when the page holds it.
    bool u16At(U32 at, U16& out) const
    {
        if (at + 2 > length) {
            return false;
        }
        out = wireLe16(data + at);
        return true;
    }
    bool u8At(U32 at, U8& out) const
    {
        if (at + 1 > length) {
            return false;
        }
        out = data[at];
        return true;
    }
};

std::string title(const char* f, int a = 0, int b = 0)
{
    char text[128];
    snprintf(text, sizeof text, f, a, b);
    return text;
}

// How a row of the dump reaches its pages.
enum class Walk { Numbers, Expanders, Phys, Ports, Switches, Links, Enclosures, Devices };

struct DumpRow {
    U8 type;
    Walk walk;
    const char* title;  // of a numbered page
    U8 first, last;     // numbers first to last, then the numbers of `more` up to a 0
    U8 more[4];
};

const DumpRow kDump[] = {
    {kManufacturing, Walk::Numbers, "\nManufacturing Page %d", 0, 63, {}},
    {kIoUnit, Walk::Numbers, "\nIO Unit Page %d", 0, 16, {}},
    {kIoc, Walk::Numbers, "\nIOC  Page %d", 0, 2, {}},
    {kDriver, Walk::Numbers, "\nDriver Page %d", 0, 3, {10, 20, 30}},
    {kSasIoUnit, Walk::Numbers, "\nSAS IO Unit Page %d", 0, 3, {}},
    {kSasExpander, Walk::Expanders, nullptr, 0, 0, {}},
    {kSasPhy, Walk::Phys, nullptr, 0, 0, {}},
    {kSasPort, Walk::Ports, nullptr, 0, 0, {}},
    {kPcieIoUnit, Walk::Numbers, "\nPCIe IO Unit Page %d", 0, 3, {250}},
    {kPcieSwitch, Walk::Switches, nullptr, 0, 0, {}},
    {kPcieLink, Walk::Links, nullptr, 0, 0, {}},
    {kEnclosure, Walk::Enclosures, nullptr, 0, 0, {}},
    {kDevice, Walk::Devices, nullptr, 0, 0, {}},
    {kOobConfig, Walk::Numbers, "\nOOB Cfg Page %d", 0, 2, {}},
    {kSecurity, Walk::Numbers, "\nSecurity Page %d", 0, 2, {10, 11}},
};

// Where a walk goes next: the handle (or number) a page names must move on, and 0 on
// an object after the first ends the walk.
bool movesOn(U32 seen, U16 previous, U16 next)
{
    return next != previous && (seen == 0 || next != 0);
}

// The expanders or switches: page 0 by the get-next form with the device handle and
// the count of phys or ports read from it, the numbered page 1 of each and page 2;
// when page 0 ends, the vendor page walk.
struct DeviceWalk {
    U8 type;
    U32 handleAt, countAt;
    const char *page0, *page1, *page2, *vendor;
};

void deviceWalk(CtrlDataManager& m, FILE* f, const DeviceWalk& w)
{
    Page p;
    U16 handle = kFirstHandle;
    for (U32 seen = 0; seen < kWalkCap; ++seen) {
        U16 next = 0;
        if (!p.read(m, w.type, 0, handle)) {
            break;
        }
        if (!p.u16At(w.handleAt, next) || !movesOn(seen, handle, next)) {
            return;
        }
        handle = next;
        writePage(f, title(w.page0, handle), p.data, p.length);
        U8 count = 0;
        p.u8At(w.countAt, count);
        Page one;
        for (U8 n = 0; n < count; ++n) {
            if (one.read(m, w.type, 1, kByHandleAndNumber + (static_cast<U32>(n) << 16) + handle)) {
                writePage(f, title(w.page1, handle, n), one.data, one.length);
            }
        }
        if (one.read(m, w.type, 2, kByHandle + handle)) {
            writePage(f, title(w.page2, handle), one.data, one.length);
        }
        if (handle == 0) {
            return;
        }
    }
    U16 vendor = kFirstHandle;
    for (U32 seen = 0; seen < kWalkCap && p.read(m, w.type, kVendorPage, vendor); ++seen) {
        U16 next = 0;
        if (!p.u16At(28, next) || !movesOn(seen, vendor, next)) {
            return;
        }
        vendor = next;
        writePage(f, title(w.vendor, vendor), p.data, p.length);
        if (vendor == 0) {
            return;
        }
    }
}

// A walk of page 0 alone by the get-next form, its next address read at `at`.
void simpleWalk(CtrlDataManager& m, FILE* f, U8 type, U16 start, U32 at, bool byte, const char* form)
{
    Page p;
    U16 address = start;
    for (U32 seen = 0; seen < kWalkCap && p.read(m, type, 0, address); ++seen) {
        U16 next = 0;
        U8 small = 0;
        const bool held = byte ? p.u8At(at, small) : p.u16At(at, next);
        if (byte) {
            next = small;
        }
        if (!held || !movesOn(seen, address, next)) {
            return;
        }
        address = next;
        writePage(f, title(form, address), p.data, p.length);
        if (address == 0) {
            return;
        }
    }
}

void devices(CtrlDataManager& m, FILE* f)
{
    Page p, one;
    U16 handle = kFirstHandle;
    for (U32 seen = 0; seen < kWalkCap && p.read(m, kDevice, 0, handle); ++seen) {
        U16 next = 0;
        if (!p.u16At(8, next) || !movesOn(seen, handle, next)) {
            break;
        }
        handle = next;
        writePage(f, title("\nDevice Page 0 / Handle %04x", handle), p.data, p.length);
        if (one.read(m, kDevice, 1, kByHandle + handle)) {
            writePage(f, title("\nDevice Page 1 / Handle %04x", handle), one.data, one.length);
        }
        if (handle == 0) {
            break;
        }
    }
    // The vendor page of the device the walk ended on, once: read again with the same
    // handle it would answer the same page for ever.
    if (handle != kFirstHandle && p.read(m, kDevice, kVendorPage, kByHandle + handle)) {
        writePage(f, title("\nDevice Page 250 / Handle %04x", handle), p.data, p.length);
    }
}

}  // namespace

void dumpConfigPages(CtrlDataManager& m, FILE* f)
{
    Page p;
    for (const DumpRow& row : kDump) {
        switch (row.walk) {
        case Walk::Numbers: {
            std::vector<U8> numbers;
            for (U32 n = row.first; n <= row.last; ++n) {
                numbers.push_back(static_cast<U8>(n));
            }
            for (U8 n : row.more) {
                if (n != 0) {
                    numbers.push_back(n);
                }
            }
            for (U8 n : numbers) {
                if (p.read(m, row.type, n, 0)) {
                    writePage(f, title(row.title, n), p.data, p.length);
                }
            }
            break;
        }
        case Walk::Expanders:
            deviceWalk(
                m, f,
                {row.type, 28, 36, "\nSAS Expander Page 0 / %04X", "\nSAS Expander Page 1 / Handle %04x / Phy %d",
                 "\nSAS Expander Page 2 / Handle %04x", "\nSAS Expander Page 0 / %04X"});
            break;
        case Walk::Switches:
            deviceWalk(m, f,
                       {row.type, 12, 16, "\nPCIe Switch Page 0 / Handle %04x",
                        "\nPCIe Switch Page 1 / Handle %04x / Port %0d", "\nPCIe Switch Page 2 / Handle %04x",
                        "\nPCIe Switch Page 250 / Handle %04x"});
            break;
        case Walk::Phys:
            for (U32 phy = 0; phy <= 32; ++phy) {
                for (U8 page = 0; page <= 4; ++page) {
                    if (p.read(m, row.type, page, phy)) {
                        char t[64];
                        snprintf(t, sizeof t, "\nSAS Phy Page %d / Phy %02X", page, phy);
                        writePage(f, t, p.data, p.length);
                    }
                }
            }
            break;
        case Walk::Ports:
            simpleWalk(m, f, row.type, kFirstNumber, 8, true, "\nSAS Port Page 0 / %04X");
            break;
        case Walk::Links:
            // Page 0 of every link, by the link number each page names.
            simpleWalk(m, f, row.type, kFirstNumber, 8, true, "\nPCIe Link Page 0 / Link %02x");
            break;
        case Walk::Enclosures:
            simpleWalk(m, f, row.type, kFirstHandle, 18, false, "\nEnclosure Page 0 / %04x");
            break;
        case Walk::Devices:
            devices(m, f);
            break;
        }
    }
}

int phyListing(CpController* cpController, ParsedObject* parsed)
{
    CtPhyCp phy;
    return phy.handleShowCommand(cpController, parsed);
}

}  // namespace otc
