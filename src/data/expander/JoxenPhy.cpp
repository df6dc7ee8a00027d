// One Joxen phy read from the expander's registers into the phy record: link block,
// enable and zone words, error counters, frame buffering details and the programmed
// link rates. SAS3.5 members keep their per-phy registers in crossbar blocks.
#include "data/expander/JoxenPhy.h"

#include <cstdlib>
#include <cstring>

#include "data/drive/DriveDataManager.h"
#include "output/DebugFileLogger.h"

const _HAL_CSW_PHY_MAP sCswPhyMap[kJoxCswPhys] = {
    {3, 4, 0}, {3, 5, 0}, {3, 6, 0}, {3, 7, 0},                                              // 0-3
    {0, 0, 0}, {0, 1, 0}, {0, 2, 0}, {0, 3, 0}, {0, 4, 0}, {0, 5, 0}, {0, 6, 0}, {0, 7, 0},  // 4-11
    {1, 0, 0}, {1, 1, 0}, {1, 2, 0}, {1, 3, 0}, {1, 4, 0}, {1, 5, 0}, {1, 6, 0}, {1, 7, 0},  // 12-19
    {2, 0, 0}, {2, 1, 0}, {2, 2, 0}, {2, 3, 0}, {2, 4, 0}, {2, 5, 0}, {2, 6, 0}, {2, 7, 0},  // 20-27
    {3, 0, 0}, {3, 1, 0}, {3, 2, 0}, {3, 3, 0},                                              // 28-31
    {4, 0, 0}, {4, 1, 0}, {4, 2, 0}, {4, 3, 0}, {4, 4, 0}, {4, 5, 0}, {4, 6, 0}, {4, 7, 0},  // 32-39
    {5, 0, 0}, {5, 1, 0}, {5, 2, 0}, {5, 3, 0}, {5, 4, 0}, {5, 5, 0}, {5, 6, 0}, {5, 7, 0},  // 40-47
    {0, 0, 0}, {0, 1, 0}, {0, 2, 0}, {0, 3, 0},                                              // 48-51
};

namespace {

constexpr U32 kSas3PhyBase = 0x50008000, kCswPhyBase = 0x50080000;
constexpr U32 kLinkBase = 0xC0000000, kVirtualLinkBase = 0xB0000000;
constexpr U32 kSxpBases[] = {0xB0000000, 0xB0100000, 0xB0200000};
constexpr U32 kLinkBlockAt = 0x40, kZoneAt = 0x154, kEdfbTimerAt = 0x1E0, kSxpRateAt = 0x60, kResourcesTxAt = 0x08;
constexpr U32 kEdfbBitmaps = 0xC3800054;
constexpr U32 kDisabledControl = 3;
constexpr U32 kZonedBit = 1u << 24;
constexpr U16 kEdfbPage = 0xFF15;
constexpr U8 kLastEdfbPhy = 40;

// Where one generation keeps a phy's control word and error counters.
struct PhyRegisters {
    U32 control;
    U32 counters[4];  // invalid dword, disparity, loss of sync, reset sequence failure
    bool contiguous;  // the four counters as one 16-byte block
};

bool phyRegisters(U8 id, U8 gen3_5, PhyRegisters* out)
{
    U32 base = 0;
    if (gen3_5 != 0) {
        if (joxiGetCubBaseAddress(id, &base) != 0) {
            return false;
        }
        *out = {base + 0x60, {base + 0xC0, base + 0xD0, base + 0xE0, base + 0xF0}, false};
        return true;
    }
    joxiGetBaseAddress(id, &base);
    *out = {base + 0x18, {base + 0x30, base + 0x34, base + 0x38, base + 0x3C}, true};
    return true;
}

// A bit field of a register word.
struct Field {
    U8 word;
    U8 shift;
    U8 bits;
    U8 __JOXEN_PHY_INFO::*field;
};
constexpr Field kLinkBlockFields[] = {
    {0, 16, 8, &__JOXEN_PHY_INFO::PhyId},
    {1, 0, 1, &__JOXEN_PHY_INFO::AttachedSATATarget},
    {1, 1, 1, &__JOXEN_PHY_INFO::AttachedSMPTarget},
    {1, 2, 1, &__JOXEN_PHY_INFO::AttachedSTPTarget},
    {1, 3, 1, &__JOXEN_PHY_INFO::AttachedSSPTarget},
    {1, 7, 1, &__JOXEN_PHY_INFO::AttachedSATAPortSelector},
    {1, 9, 1, &__JOXEN_PHY_INFO::AttachedSMPInitiator},
    {1, 10, 1, &__JOXEN_PHY_INFO::AttachedSTPInitiator},
    {1, 11, 1, &__JOXEN_PHY_INFO::AttachedSSPInitiator},
    {1, 16, 4, &__JOXEN_PHY_INFO::NegLinkRate},
    {1, 24, 4, &__JOXEN_PHY_INFO::AttachedReason},
    {1, 28, 3, &__JOXEN_PHY_INFO::AttachedDeviceType},
    {6, 24, 8, &__JOXEN_PHY_INFO::AttachedPhyId},
    {8, 0, 4, &__JOXEN_PHY_INFO::PPTOV},
    {8, 7, 1, &__JOXEN_PHY_INFO::InternalPhyBit},
    {8, 8, 8, &__JOXEN_PHY_INFO::PhyChangeCount},
    {8, 16, 4, &__JOXEN_PHY_INFO::HardwareMaxPhyLinkRate},
    {8, 20, 4, &__JOXEN_PHY_INFO::ProgrammedMaxPhyLinkRate},
    {8, 24, 4, &__JOXEN_PHY_INFO::HardwareMinPhyLinkRate},
    {8, 28, 4, &__JOXEN_PHY_INFO::ProgrammedMinPhyLinkRate},
    {9, 24, 4, &__JOXEN_PHY_INFO::RoutingAttribute},
    {11, 0, 1, &__JOXEN_PHY_INFO::AffiliationValid},
    {11, 1, 1, &__JOXEN_PHY_INFO::AffiliationSupported},
    {11, 2, 1, &__JOXEN_PHY_INFO::SataTNexusLoss},
    {11, 16, 8, &__JOXEN_PHY_INFO::PhySataId},
};

U8 bits(U32 word, U8 shift, U8 count)
{
    return static_cast<U8>((word >> shift) & ((1u << count) - 1));
}

// The RESOURCESTX rates, bit 16 first: G4, G3, G2, G1, each with and without SSC.
constexpr U32 kG4 = 0x3u << 16, kG3 = 0x3u << 18, kG2 = 0x3u << 20;
constexpr U8 kRate3G = 9, kRate6G = 10, kRate12G = 11;

bool bitOf(const U32* lowHigh, U32 index)
{
    return index < 32 ? (lowHigh[0] >> index) & 1 : index < 64 ? (lowHigh[1] >> (index - 32)) & 1 : false;
}

}  // namespace

bool joxiIsVirtualPhy(U8 Id, U32 PhyNum)
{
    return PhyNum >= 3 && Id >= PhyNum - 3;
}

void joxiGetBaseAddress(U8 Id, U32* PtrBaseAddress)
{
    *PtrBaseAddress = kSas3PhyBase | static_cast<U32>(Id / 4) << 16 | static_cast<U32>(Id % 4) << 10;
}

int joxiGetCubBaseAddress(U8 Id, U32* PtrBaseAddress)
{
    if (Id >= kJoxCswPhys) {
        DEBUG_LOG(3, "joxiGetCubBaseAddress - phy %u has no crossbar block", static_cast<unsigned>(Id));
        return -1;
    }
    *PtrBaseAddress = kCswPhyBase + (static_cast<U32>(sCswPhyMap[Id].CswBlockNumber) << 20) +
                      static_cast<U32>(sCswPhyMap[Id].PhyNumber) * 0x4000;
    return 0;
}

void joxiGetPhyLinkBaseAddress(U8 Id, U32* PtrBaseAddress, U32 PhyNum)
{
    *PtrBaseAddress = joxiIsVirtualPhy(Id, PhyNum) ? kVirtualLinkBase | static_cast<U32>(Id & 3) << 20
                                                   : kLinkBase | static_cast<U32>(Id) << 20;
}

int joxiGetSxpGenRegsAddrFromPhy(U32 PhysicalPhy, U32* PtrSxpRegs, U32 totalPhys)
{
    if (totalPhys < 3 || PhysicalPhy < totalPhys - 3 || PhysicalPhy >= totalPhys) {
        return -1;
    }
    *PtrSxpRegs = kSxpBases[PhysicalPhy - (totalPhys - 3)];
    return 0;
}

void joxFillPhyDetails(__JOXEN_PHY_INFO* PtrPhy, const U32* PtrData)
{
    for (const Field& f : kLinkBlockFields) {
        PtrPhy->*f.field = bits(PtrData[f.word], f.shift, f.bits);
    }
    PtrPhy->SASAddress = {PtrData[3], PtrData[2]};
    PtrPhy->AttachedSASAddress = {PtrData[5], PtrData[4]};
}

void joxFillErrorConters(__JOXEN_PHY_INFO* PtrPhy, const U32* PtrData)
{
    PtrPhy->InvalidWordCount = PtrData[0];
    PtrPhy->DisplayErrorCount = PtrData[1];
    PtrPhy->LossSyncCount = PtrData[2];
    PtrPhy->ResetSeqFailCount = PtrData[3];
}

const char* joxGetHardwareLinkRate(U32 Rate)
{
    static const char* const kTexts[] = {"1.5 Gpbs", "3.0 Gpbs", "6.0 Gpbs", "12.0 Gpbs", "22.5 Gpbs"};
    return Rate >= 8 && Rate <= 12 ? kTexts[Rate - 8] : "Unknown";
}

int DriveDataManager::joxiIsPhyEnabled(U8 Id, U8 gen3_5, U16 enclSesPersistentId)
{
    PhyRegisters r{};
    U32 value = 0;
    if (!phyRegisters(Id, gen3_5, &r) || quantrelScsiMemoryRead(enclSesPersistentId, r.control, &value, 4) != 0) {
        DEBUG_LOG(3, "DriveDataManager::joxiIsPhyEnabled - the control word of phy %u cannot be read",
                  static_cast<unsigned>(Id));
        return 0;
    }
    return value != kDisabledControl ? 1 : 0;
}

int DriveDataManager::joxReadPhyErrorCounters(U8 Id, U8 gen3_5, U16 enclSesPersistentId, U32 (&counters)[4],
                                              int* failed)
{
    PhyRegisters r{};
    *failed = 0;
    if (!phyRegisters(Id, gen3_5, &r)) {
        return -1;
    }
    if (r.contiguous) {
        return quantrelScsiMemoryRead(enclSesPersistentId, r.counters[0], counters, sizeof counters) == 0 ? 0 : -1;
    }
    for (int i = 0; i < 4; ++i) {
        if (quantrelScsiMemoryRead(enclSesPersistentId, r.counters[i], &counters[i], 4) != 0) {
            *failed = i;
            return -1;
        }
    }
    return 0;
}

int DriveDataManager::joxGetPhy(__JOXEN_PHY_INFO* PtrPhy, U8 Index, U32 numberOfPhy, bool Partial,
                                U16 enclSesPersistentId, U8 gen3_5)
{
    PtrPhy->IsVirtual = joxiIsVirtualPhy(Index, numberOfPhy);
    PtrPhy->PhyId = Index;
    U32 link = 0;
    joxiGetPhyLinkBaseAddress(Index, &link, numberOfPhy);
    if (!PtrPhy->IsVirtual) {
        U32 block[kJoxLinkBlockWords] = {};
        if (quantrelScsiMemoryRead(enclSesPersistentId, link + kLinkBlockAt, block, sizeof block) != 0) {
            DEBUG_LOG(3, "DriveDataManager::joxGetPhy - the link block of phy %u cannot be read",
                      static_cast<unsigned>(Index));
            return -1;
        }
        joxFillPhyDetails(PtrPhy, block);
    }
    PtrPhy->IsEnabled = joxiIsPhyEnabled(Index, gen3_5, enclSesPersistentId) != 0;
    PtrPhy->IsZoned = false;
    PtrPhy->Zone = 0;
    if (!PtrPhy->IsVirtual) {
        U32 zone = 0;
        if (quantrelScsiMemoryRead(enclSesPersistentId, link + kZoneAt, &zone, 4) != 0) {
            DEBUG_LOG(3, "DriveDataManager::joxGetPhy - the zone word of phy %u cannot be read",
                      static_cast<unsigned>(Index));
            return -1;
        }
        if ((zone & kZonedBit) != 0) {
            PtrPhy->IsZoned = true;
            PtrPhy->Zone = static_cast<U8>(zone);
        }
    }
    U32 counters[4] = {};
    int failed = 0;
    if (joxReadPhyErrorCounters(Index, gen3_5, enclSesPersistentId, counters, &failed) != 0) {
        DEBUG_LOG(3, "DriveDataManager::joxGetPhy - the error counters of phy %u cannot be read",
                  static_cast<unsigned>(Index));
        return -1;
    }
    joxFillErrorConters(PtrPhy, counters);
    if (Partial && joxFillEDFBDetails(PtrPhy, Index, numberOfPhy, enclSesPersistentId, gen3_5) != 0) {
        return -1;
    }
    return 0;
}

int DriveDataManager::joxFillEDFBDetails(__JOXEN_PHY_INFO* PtrPhy, U8 Index, U32 NumberOfPhy, U16 enclSesPersistentId,
                                         U8 gen3_5)
{
    U8* page = nullptr;
    U32 pageBytes = 0;
    if (joxiGetConfigPage(enclSesPersistentId, kEdfbPage, 0, &page, &pageBytes) != 0) {
        DEBUG_LOG(3, "DriveDataManager::joxFillEDFBDetails - page 0x%X cannot be read", kEdfbPage);
        return -1;
    }
    // The bitmaps are the page's last four words.
    U32 last[4] = {};
    if (pageBytes >= sizeof last) {
        memcpy(last, page + pageBytes - sizeof last, sizeof last);
    }
    delete[] page;
    U32 maps[4] = {};
    if (quantrelScsiMemoryRead(enclSesPersistentId, kEdfbBitmaps, maps, sizeof maps) != 0) {
        DEBUG_LOG(3, "DriveDataManager::joxFillEDFBDetails - the frame buffering bitmaps cannot be read");
        return -1;
    }
    __EDFBDDTAILS& d = PtrPhy->EDFBDETAILS;
    if (bitOf(maps + 2, Index)) {
        d.FCSEnabled = true;
    }
    d.EDFBEnabled = Index <= kLastEdfbPhy && bitOf(maps, Index);
    const bool isVirtual = joxiIsVirtualPhy(Index, NumberOfPhy);
    if (!isVirtual && d.EDFBEnabled) {
        const U32 errorLog[2] = {gen3_5 != 0 ? last[0] : last[2], gen3_5 != 0 ? last[1] : last[3]};
        if (bitOf(errorLog, Index)) {
            d.ErrorLogEnabled = true;
        }
    }
    if (!isVirtual) {
        U32 link = 0;
        joxiGetPhyLinkBaseAddress(Index, &link, NumberOfPhy);
        U32 timer[3] = {};
        if (quantrelScsiMemoryRead(enclSesPersistentId, link + kEdfbTimerAt, timer, sizeof timer) != 0) {
            DEBUG_LOG(3, "DriveDataManager::joxFillEDFBDetails - the timer word of phy %u cannot be read",
                      static_cast<unsigned>(Index));
            return -1;
        }
        d.SwitchTimeout = timer[0] & 0x1FF;
        d.FastPathTimeout = (timer[0] >> 12) & 0x1FF;
        d.MaxCount = timer[0] >> 24;
    }
    return 0;
}

int DriveDataManager::joxGetProgrammedMaxMinLinkRates(U16 enclSesPersistentId, U32 PhysicalPhyId, U32* PtrMinLinkRate,
                                                      U32* PtrMaxLinkRate, U8 gen3_5, U32 totalPhys)
{
    (void)gen3_5;  // both generations keep RESOURCESTX at the SAS3 place
    if (PhysicalPhyId + 3 < totalPhys || totalPhys < 3) {
        U32 base = 0;
        joxiGetBaseAddress(static_cast<U8>(PhysicalPhyId), &base);
        U32 tx = 0;
        if (PhysicalPhyId > 0xFF || quantrelScsiMemoryRead(enclSesPersistentId, base + kResourcesTxAt, &tx, 4) != 0) {
            DEBUG_LOG(3, "DriveDataManager::joxGetProgrammedMaxMinLinkRates - RESOURCESTX of phy %u cannot be read",
                      static_cast<unsigned>(PhysicalPhyId));
            return -1;
        }
        *PtrMinLinkRate = (tx & kG2) ? kRate3G : (tx & kG3) ? kRate6G : (tx & kG4) ? kRate12G : kRate3G;
        *PtrMaxLinkRate = (tx & kG4) ? kRate12G : (tx & kG3) ? kRate6G : (tx & kG2) ? kRate3G : kRate12G;
        return 0;
    }
    U32 sxp = 0, word = 0;
    if (joxiGetSxpGenRegsAddrFromPhy(PhysicalPhyId, &sxp, totalPhys) != 0 ||
        quantrelScsiMemoryRead(enclSesPersistentId, sxp + kSxpRateAt, &word, 4) != 0) {
        DEBUG_LOG(3, "DriveDataManager::joxGetProgrammedMaxMinLinkRates - the SXP rate word of phy %u cannot be read",
                  static_cast<unsigned>(PhysicalPhyId));
        return -1;
    }
    *PtrMaxLinkRate = (word >> 16) & 0xF;
    *PtrMinLinkRate = (word >> 28) & 0xF;
    return 0;
}
