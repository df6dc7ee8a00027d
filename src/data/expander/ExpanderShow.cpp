// The expander show report of the log collection: one line per item of the expander's
// identity and health, each from its own source (SES pages, image headers, registers,
// configuration pages, SMP), "Not Available" where the source cannot be read.
#include "data/expander/ExpanderShow.h"

#include <cctype>
#include <cstring>
#include <ctime>
#include <memory>
#include <new>
#include <string>

#include "data/drive/DriveDataManager.h"
#include "output/DebugFileLogger.h"
#include "wire/Ak8Types.h"
#include "wire/BigEndian.h"
#include "wire/Bytes.h"

namespace {

constexpr const char* kNotAvailable = "Not Available";
constexpr U32 kJoxDeviceIdRegister = 0xC380002C, kJoxSasHigh = 0xC0000048, kJoxSasLow = 0xC000004C;
constexpr U32 kVariantBit = 1u << 6;
constexpr U8 kReceiveDiagnostic = 0x1C, kConfigurationPage = 1, kStatusPage = 2;
constexpr U32 kStateAllocation = 0x0800, kPageAllocation = 0xFFFC;
constexpr U8 kTemperatureType = 4;
constexpr U16 kTimeout = 10;
constexpr U32 kNetworkBlockBytes = 56;

void item(FILE* f, const char* name, const char* value)
{
    fprintf(f, "%-25s : %s\n", name, value);
}

// The text of `bytes` bytes up to the first NUL, white space trimmed; empty: none.
std::string textField(const U8* p, U32 bytes)
{
    std::string t(reinterpret_cast<const char*>(p), strnlen(reinterpret_cast<const char*>(p), bytes));
    std::vector<char> c(t.begin(), t.end());
    c.push_back('\0');
    osiStringTrim(c.data());
    return c.data();
}

void textItem(FILE* f, const char* name, const U8* p, U32 bytes)
{
    const std::string t = textField(p, bytes);
    item(f, name, t.empty() ? kNotAvailable : t.c_str());
}

// A page read with joxiGetConfigPage, released when it goes.
struct Page {
    std::unique_ptr<U8[]> bytes;
    U32 size = 0;
    bool read(DriveDataManager& m, U16 ses, U16 id)
    {
        U8* p = nullptr;
        if (m.joxiGetConfigPage(ses, id, 0, &p, &size) != 0) {
            size = 0;
            return false;
        }
        bytes.reset(p);
        return true;
    }
};

}  // namespace

const EXPANDER_DEVICE_ROW sExpanderDeviceTable[] = {
#define JOX(id, model) \
    {id, 0, model " Rev A0"}, {id, 1, model " Rev A1"}, {id, 2, model " Rev B0"}, {id, 3, model " Rev B1"},
    JOX(0x230, "Joxen Avel Switch") JOX(0x231, "Joxen Bresk Switch") JOX(0x232, "Joxen Corvin Switch")
        JOX(0x233, "Joxen Dovra Switch") JOX(0x235, "Joxen Elsk Switch") JOX(0x236, "Joxen Farnel Switch")
            JOX(0x238, "Joxen Gorle Switch") JOX(0x239, "Joxen Harvik Switch") JOX(0x23A, "Joxen Isel Switch")
                JOX(0x23B, "Joxen Jarrow Switch") JOX(0x23C, "Joxen Kelm Switch") JOX(0x23D, "Joxen Lusk Switch")
#undef JOX
#define TIV(id, model) {id, 0, model " Rev C0"}, {id, 1, model " Rev C1"},
                    TIV(0x240, "Tivrel Marro Fabric") TIV(0x242, "Tivrel Nesk Fabric") TIV(0x244, "Tivrel Ovrin Fabric")
                        TIV(0x246, "Tivrel Pellan Fabric")
#undef TIV
                            {0, 0, nullptr},
};

void osiStringTrim(char* PtrString)
{
    if (PtrString == nullptr) {
        return;
    }
    size_t n = strlen(PtrString);
    while (n > 0 && isspace(static_cast<unsigned char>(PtrString[n - 1]))) {
        PtrString[--n] = '\0';
    }
    size_t lead = 0;
    while (lead < n && isspace(static_cast<unsigned char>(PtrString[lead]))) {
        ++lead;
    }
    memmove(PtrString, PtrString + lead, n - lead + 1);
}

const char* expanderModelText(U32 componentId, U32 revision)
{
    for (const EXPANDER_DEVICE_ROW* r = sExpanderDeviceTable; r->PtrPromptString != nullptr; ++r) {
        if (r->ComponentId == componentId && r->RevisionId == revision) {
            return r->PtrPromptString;
        }
    }
    return nullptr;
}

int DriveDataManager::sesDiagnosticPage(U16 enclSesPersistentId, U8 page, U8* buffer, U32 allocation)
{
    const U8 cdb[6] = {kReceiveDiagnostic, 1, page, static_cast<U8>(allocation >> 8), static_cast<U8>(allocation), 0};
    return deviceRead(enclSesPersistentId, cdb, sizeof cdb, buffer, allocation, kTimeout);
}

void DriveDataManager::joxShowExpanderState(U16 enclSesPersistentId, FILE* tfp)
{
    U8 page[kStateAllocation] = {};
    if (sesDiagnosticPage(enclSesPersistentId, kStatusPage, page, sizeof page) != 0) {
        item(tfp, "Expander State", kNotAvailable);
        return;
    }
    item(tfp, "Expander State", (page[1] & 1) != 0 ? "FAULTY" : "OK");
}

void DriveDataManager::tivrelSGPrintSecureFwInfo(U16 enclId, FILE* tfp)
{
    U64 sasAddr = 0;
    if (getExpSasAddress(enclId, &sasAddr) != 0) {
        return;
    }
    static const U8 request[] = {0x40, 0x44, 0x08, 0x00};
    U8 response[8];
    const int status = smpExchange(sasAddr, 0xFF, request, sizeof request, response, sizeof response);
    fprintf(tfp, "%-25s : ", "Secure Status");
    // An expander that refuses the function reports no state.
    if (status != 0 || response[2] != 0) {
        fputs("Unknown\n", tfp);
        return;
    }
    const U32 be = wireBe32(response + 4);
    const U32 le = wireLe32(response + 4);
    const char* state = be == 0   ? "Unsecured"
                        : be == 1 ? "Configurable Secure"
                        : be == 2 ? "Hard Secure"
                        : le == 1 ? "Configurable Secure"
                        : le == 2 ? "Hard Secure"
                                  : "Unknown";
    fprintf(tfp, "%s\n", state);
}

void DriveDataManager::joxPrintFirmwareVersion(U8 gen4, U16 enclPid, U16 enclSesPersistentId, FILE* tfp)
{
    bool found = false;
    for (U8 region : {0xE1, 0x00, 0xE2, 0x80}) {
        U32 v = 0;
        if (qsdGetFirmwareRegionVersion(enclSesPersistentId, region, &v) == 0 && v != 0 && v != 0xFFFFFFFF) {
            fprintf(tfp, "%-25s : %02d.%02d.%02d.%02d\n", "Firmware Version", static_cast<int>(v >> 24),
                    static_cast<int>((v >> 16) & 0xFF), static_cast<int>((v >> 8) & 0xFF), static_cast<int>(v & 0xFF));
            found = true;
            break;
        }
    }
    if (!found) {
        fprintf(tfp, "%-25s : Not Available\n", "Firmware Version");
    }
    U32 high = 0, low = 0;
    bool sas = false;
    if (gen4 != 0) {
        U64 a = 0;
        sas = getExpSasAddress(enclPid, &a) == 0;
        high = static_cast<U32>(a >> 32), low = static_cast<U32>(a);
    } else {
        sas = quantrelScsiMemoryRead(enclSesPersistentId, kJoxSasHigh, &high, 4) == 0 &&
              quantrelScsiMemoryRead(enclSesPersistentId, kJoxSasLow, &low, 4) == 0;
    }
    if (sas) {
        fprintf(tfp, "%-25s : %08x:%08x\n", "SAS Address", high, low);
    } else {
        item(tfp, "SAS Address", kNotAvailable);
    }
    U32 id = 0, revision = 0;
    bool known = false;
    if (gen4 != 0) {
        U8 level = 0;
        known = getExpComponentIDonSMPInterface(enclPid, &id, &level) == 0;
        revision = level;
    } else {
        U32 word = 0;
        known = getComponentId(enclSesPersistentId, &word, kJoxDeviceIdRegister, 4) == 0;
        id = word >> 16, revision = (word >> 8) & 0xFF;
    }
    if (!known) {
        item(tfp, "Product Id", kNotAvailable);
    } else if (const char* model = expanderModelText(id, revision)) {
        item(tfp, "Product Id", model);
    }
    if (gen4 != 0) {
        tivrelSGPrintSecureFwInfo(enclPid, tfp);
    }
}

void DriveDataManager::joxiAssignMacAddress(U16 enclSesPersistentId, FILE* tfp)
{
    Page p;
    if (!p.read(*this, enclSesPersistentId, 0xFE05) || p.size <= 9) {
        item(tfp, "MAC Address", kNotAvailable);
        return;
    }
    fprintf(tfp, "%-25s : %02X", "MAC Address", p.bytes[4]);
    for (U32 i = 5; i <= 9; ++i) {
        fprintf(tfp, "-%02X", p.bytes[i]);
    }
    fputc('\n', tfp);
}

void DriveDataManager::joxiAssignIPAddress(U16 enclSesPersistentId, FILE* tfp)
{
    fprintf(tfp, "%-25s : ", "IP Address");
    Page p;
    // The flag at byte 28 must be in the page.
    if (!p.read(*this, enclSesPersistentId, 0xFF27) || p.size <= 28) {
        fprintf(tfp, "%s\n", kNotAvailable);
        return;
    }
    const U8* b = p.bytes.get();
    U8 live[kNetworkBlockBytes] = {};
    if (b[28] != 0 && readCurrentNetworkBlock(enclSesPersistentId, live, sizeof live) == 0) {
        fprintf(tfp, "%u.%u.%u.%u", live[8], live[9], live[10], live[11]);
    } else {
        fprintf(tfp, "%d.%d.%d.%d", b[4], b[5], b[6], b[7]);
    }
    fputc('\n', tfp);
}

void DriveDataManager::joxiAssignMfgRevision(U16 enclSesPersistentId, FILE* tfp)
{
    Page p;
    if (p.read(*this, enclSesPersistentId, 0xFF01) && p.size > 35) {
        textItem(tfp, "Mfg. Vendor Id", p.bytes.get() + 4, 8);
        textItem(tfp, "Mfg. Product Id", p.bytes.get() + 12, 16);
        textItem(tfp, "Mfg. Revision Level", p.bytes.get() + 28, 4);
    } else {
        for (const char* name : {"Mfg. Vendor Id", "Mfg. Product Id", "Mfg. Revision Level"}) {
            item(tfp, name, kNotAvailable);
        }
    }
    Page v;
    if (v.read(*this, enclSesPersistentId, 0xFF0F) && v.size >= 48) {
        const U8* b = v.bytes.get();
        fprintf(tfp, "%-25s : %02d:%02d:%02d:%02d\n", "Mfg. Associated FW Rev", b[8], b[9], b[10], b[11]);
        fprintf(tfp, "%-25s : %02d:%02d:%02d:%02d\n", "Mfg. Revision", b[12], b[13], b[14], b[15]);
        textItem(tfp, "Product Name", b + 20, 20);
        textItem(tfp, "Platform Name", b + 40, v.size - 40 < 255 ? v.size - 40 : 255);
        U32 stamp = 0;
        memcpy(&stamp, b + 16, 4);
        fprintf(tfp, "%-25s : %02d/%02d/%02d  %02d:%02d\n", "Time Stamp", static_cast<int>((stamp >> 8) & 0xF),
                static_cast<int>((stamp >> 12) & 0x1F), static_cast<int>(stamp & 0xFF),
                static_cast<int>((stamp >> 17) & 0x1F), static_cast<int>((stamp >> 22) & 0x3F));
    } else {
        for (const char* name :
             {"Mfg. Associated FW Rev", "Mfg. Revision", "Product Name", "Platform Name", "Time Stamp"}) {
            item(tfp, name, kNotAvailable);
        }
    }
}

void DriveDataManager::joxGetPeripheralSerialFromVPD(U16 enclSesPersistentId, FILE* tfp)
{
    Page p;
    if (!p.read(*this, enclSesPersistentId, 0xFE02) || p.size < 9) {
        item(tfp, "Platform Serial", kNotAvailable);
        return;
    }
    textItem(tfp, "Platform Serial", p.bytes.get() + 8, p.size - 8 < 1023 ? p.size - 8 : 1023);
}

void DriveDataManager::joxPrintMfgDetails(U8 gen4, U16 enclSesPersistentId, FILE* tfp)
{
    U32 word = 0;
    const bool variant = gen4 == 0 && getComponentId(enclSesPersistentId, &word, kJoxDeviceIdRegister, 4) == 0 &&
                         (word & kVariantBit) != 0;
    if (!variant) {
        joxiAssignMacAddress(enclSesPersistentId, tfp);
        joxiAssignIPAddress(enclSesPersistentId, tfp);
    }
    joxiAssignMfgRevision(enclSesPersistentId, tfp);
    joxGetPeripheralSerialFromVPD(enclSesPersistentId, tfp);
}

int DriveDataManager::joxGetTemperatureElementIndex(U16 enclSesPersistentId, U32* PtrTemperatureIndex,
                                                    U32* PtrTotalDescriptors)
{
    std::unique_ptr<U8[]> page(new (std::nothrow) U8[kPageAllocation]());
    if (!page || sesDiagnosticPage(enclSesPersistentId, kConfigurationPage, page.get(), kPageAllocation) != 0) {
        return -1;
    }
    const U32 types = page[10];
    U32 at = 12 + page[11], index = 0;
    for (U32 t = 0; t < types && at + 4 <= kPageAllocation; ++t, at += 4) {
        if (page[at] == kTemperatureType) {
            *PtrTemperatureIndex = index + 1;
            *PtrTotalDescriptors = page[at + 1];
            return 0;
        }
        index += page[at + 1] + 1u;
    }
    return -1;
}

int DriveDataManager::joxiGetEnclosureStatusDiagnosticsPageSegment(U16 enclSesPersistentId, U32* Dword,
                                                                   U32 ElementIndex, U32 TotalDescriptors)
{
    if (4ull * ElementIndex + 12 > kPageAllocation) {
        return -1;
    }
    std::unique_ptr<U8[]> page(new (std::nothrow) U8[kPageAllocation]());
    if (!page || sesDiagnosticPage(enclSesPersistentId, kStatusPage, page.get(), kPageAllocation) != 0) {
        return -1;
    }
    for (U32 i = ElementIndex; i < ElementIndex + TotalDescriptors && 8 + 4 * i + 4 <= kPageAllocation; ++i) {
        const U8* s = page.get() + 8 + 4 * i;
        if (s[2] != 0) {
            memcpy(Dword, s, 4);
            return 0;
        }
    }
    return -1;
}

int DriveDataManager::joxGetTemperatureValueFromSESInCelsius(U16 enclSesPersistentId, S32* PtrValue)
{
    U32 index = 0, total = 0, reading = 0;
    if (joxGetTemperatureElementIndex(enclSesPersistentId, &index, &total) != 0 ||
        joxiGetEnclosureStatusDiagnosticsPageSegment(enclSesPersistentId, &reading, index, total) != 0) {
        return -1;
    }
    const S32 t = static_cast<S32>((reading >> 16) & 0xFF) - 20;
    *PtrValue = t > 0 ? t : 0;
    return 0;
}

void DriveDataManager::joxAddTemperatureDetails(U16 enclSesPersistentId, FILE* tfp)
{
    fprintf(tfp, "%-25s : ", "Temperature *C/*F");
    S32 t = 0;
    if (joxGetTemperatureValueFromSESInCelsius(enclSesPersistentId, &t) != 0 || t <= 0 || t > 254) {
        fputs("Not Available\n", tfp);
        return;
    }
    // Whole degrees: the digit after each point is 0.
    fprintf(tfp, "%d.%d *C / %d.%d *F\n", t, 0, t * 9 / 5 + 32, 0);
}

int DriveDataManager::processEnclShowCommand(U8 gen4, U16 enclPid, U16 enclSesPersistentId, FILE* tfp)
{
    DEBUG_LOG(3, "DriveDataManager::processEnclShowCommand Entering");
    fputc('\n', tfp);
    joxShowExpanderState(enclSesPersistentId, tfp);
    joxPrintFirmwareVersion(gen4, enclPid, enclSesPersistentId, tfp);
    joxPrintMfgDetails(gen4, enclSesPersistentId, tfp);
    joxAddTemperatureDetails(enclSesPersistentId, tfp);
    const time_t now = time(nullptr);
    struct tm local {};
    if (now != static_cast<time_t>(-1) && localtime_r(&now, &local) != nullptr) {
        fprintf(tfp, "%-25s : %02d/%02d/%02d %02d:%02d:%02d\n", "System Time", local.tm_mon + 1, local.tm_mday,
                local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec);
    } else {
        fprintf(tfp, "%-25s : Not Available\n", "System Time");
    }
    return 0;
}
