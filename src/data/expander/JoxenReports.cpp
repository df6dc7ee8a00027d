// The Joxen phy and route reports of the log collection, one fixed-width line per phy
// or route entry, read from the expander's registers into the caller's open file.
#include <cstdio>
#include <cstring>

#include "data/drive/DriveDataManager.h"
#include "data/expander/JoxenPhy.h"
#include "output/DebugFileLogger.h"

_ROUTE_TABLE_ENTRY sRRouteTableEntry[kJoxRouteEntries];

namespace {

constexpr U32 kRouteIndexRegister = 0xA0000008, kRouteControlRegister = 0xA000000C;
constexpr U32 kRouteEntryData = 0xA0000020;
constexpr U32 kRouteReadCommand = 0x24;
constexpr int kRouteAttempts = 10;

bool lastThree(U32 phy, U32 phys)
{
    return phys >= 3 && phy >= phys - 3;
}

void speedField(FILE* f, const __JOXEN_PHY_INFO& p)
{
    static const char* const kRates[] = {"01.5", "03.0", "06.0", "12.0"};
    if (p.AttachedDeviceType == 0) {
        fprintf(f, "%-6s", "-");
    } else if (p.NegLinkRate >= 8 && p.NegLinkRate <= 11) {
        fprintf(f, "%-6s", kRates[p.NegLinkRate - 8]);
    } else {
        fprintf(f, "%-6d", p.NegLinkRate);
    }
}

void enabledField(FILE* f, const __JOXEN_PHY_INFO& p, bool last)
{
    const bool on = p.IsEnabled && (!last || (p.NegLinkRate != 0 && p.NegLinkRate != 1));
    fprintf(f, "%-3s", on ? "Y" : "N");
}

const char* deviceType(const __JOXEN_PHY_INFO& p)
{
    return p.AttachedDeviceType == 1 ? "End" : "Exp";
}

}  // namespace

// The phy count of the opening steps: false when the report ends there (*status set).
static bool joxPhyCount(DriveDataManager& m, U16 enclId, FILE* tfp, const char* noPhys, U32* phys, int* status)
{
    if (m.getNumberOfPhysCount(enclId, phys) != 0) {
        fputs("\nERROR: Unable to get the Phy Count\n", tfp);
        *status = -1;
        return false;
    }
    if (*phys == 0) {
        fputs(noPhys, tfp);
        *status = 0;
        return false;
    }
    return true;
}

// The opening steps and the walk the speed, direct-attached and EDFB reports share:
// the phy count, the heading, one record per phy (the first that cannot be read ends
// the report after its error line), then `line` for each.
template <typename Line>
static int joxPhyWalk(DriveDataManager& m, U16 enclId, U16 sesId, FILE* tfp, U8 gen3_5, bool partial,
                      const char* noPhys, const char* heading, const char* failure, Line line)
{
    U32 n = 0;
    int status = 0;
    if (!joxPhyCount(m, enclId, tfp, noPhys, &n, &status)) {
        return status;
    }
    fputs(heading, tfp);
    for (U32 i = 0; i < n; ++i) {
        __JOXEN_PHY_INFO p{};
        if (m.joxGetPhy(&p, static_cast<U8>(i), n, partial, sesId, gen3_5) != 0) {
            fprintf(tfp, "%02d - ERROR: Unable to get phy %s information.\n", static_cast<int>(i), failure);
            return -1;
        }
        if (line(i, n, p) != 0) {
            return -1;
        }
    }
    return 0;
}

int DriveDataManager::processJoxPhySpeedInfo(U16 enclId, U16 enclSesPersistentId, FILE* tfp, U8 gen3_5)
{
    DEBUG_LOG(3, "DriveDataManager::processJoxPhySpeedInfo Entering");
    char heading[256];
    snprintf(heading, sizeof heading, "%-5s %-10s %-30s %-30s\n%-5s %-10s %-15s %-15s %-15s %-15s\n", "", "",
             "Programed Link Rate", " Hardware Link Rate", "PHY", "Enabled", "Min", "Max", "Min", "Max");
    return joxPhyWalk(
        *this, enclId, enclSesPersistentId, tfp, gen3_5, false, "\nFound no Phys to display speed information.\n",
        heading, "speed", [&](U32 i, U32 n, const __JOXEN_PHY_INFO& p) {
            U32 min = 0, max = 0;
            if (joxGetProgrammedMaxMinLinkRates(enclSesPersistentId, i, &min, &max, gen3_5, n) != 0) {
                fputs("\nERROR: Unable to get the Phy min and max link rates.\n", tfp);
                return -1;
            }
            if (gen3_5 != 0) {
                min = p.HardwareMinPhyLinkRate;
                max = p.HardwareMaxPhyLinkRate;
            }
            fprintf(tfp, "%02d%-3s %-10s %-15s %-15s %-15s %-15s\n", static_cast<int>(i), lastThree(i, n) ? "*" : "",
                    p.IsEnabled ? "Yes" : "No", joxGetHardwareLinkRate(min), joxGetHardwareLinkRate(max),
                    joxGetHardwareLinkRate(p.HardwareMinPhyLinkRate), joxGetHardwareLinkRate(p.HardwareMaxPhyLinkRate));
            return 0;
        });
}

int DriveDataManager::processJoxPhyDirectAttachedInfo(U16 enclId, U16 enclSesPersistentId, FILE* tfp, U8 gen3_5)
{
    DEBUG_LOG(3, "DriveDataManager::processJoxPhyDirectAttachedInfo Entering");
    static const char* const kRoutes[] = {"D", "S", "T"};
    return joxPhyWalk(*this, enclId, enclSesPersistentId, tfp, gen3_5, false,
                      "\nFound no Phys to display direct attached information.\n",
                      "\nP   R  S     Z   E                              S S S S S S S P \n"
                      "H   O  P     G   N      ATTACHED      ATT ATT   M T S M T S A R \n"
                      "Y   U  E     R   B        SAS         PHY TYPE  P P P P P P T T \n"
                      "    T  E     P   L      ADDRESS                 I I I T T T A S \n"
                      "    E  D         E                                          T L \n"
                      "----------------------------------------------------------------\n",
                      "direct attached", [&](U32 i, U32 n, const __JOXEN_PHY_INFO& p) {
                          fprintf(tfp, "%02d%s", static_cast<int>(i), p.IsVirtual ? "* " : "  ");
                          if (p.RoutingAttribute < 3) {
                              fprintf(tfp, "%-3s", kRoutes[p.RoutingAttribute]);
                          }
                          speedField(tfp, p);
                          if (p.IsZoned) {
                              fprintf(tfp, "%-4x", p.Zone);
                          } else {
                              fprintf(tfp, "%-4s", "UZ");
                          }
                          enabledField(tfp, p, lastThree(i, n));
                          if (p.AttachedDeviceType != 0) {
                              fprintf(tfp, "%08x%08x", p.AttachedSASAddress.High, p.AttachedSASAddress.Low);
                              fprintf(tfp, "  %02d  ", p.AttachedPhyId);
                              fprintf(tfp, "%-6s", deviceType(p));
                          } else {
                              fprintf(tfp, "0000000000000000%-6s%-6s", "  00", "None");
                          }
                          for (U8 flag : {p.AttachedSMPInitiator, p.AttachedSTPInitiator, p.AttachedSSPInitiator,
                                          p.AttachedSMPTarget, p.AttachedSTPTarget, p.AttachedSSPTarget,
                                          p.AttachedSATATarget, p.AttachedSATAPortSelector}) {
                              fprintf(tfp, "%-2s", flag ? "1" : "0");
                          }
                          fputc('\n', tfp);
                          return 0;
                      });
}

int DriveDataManager::processJoxPhyEdfbInfo(U16 enclId, U16 enclSesPersistentId, FILE* tfp, U8 gen3_5)
{
    DEBUG_LOG(3, "DriveDataManager::processJoxPhyEdfbInfo Entering");
    return joxPhyWalk(
        *this, enclId, enclSesPersistentId, tfp, gen3_5, true, "\nFound no Phys to display edfb information.\n",
        "\nP   S     E                          E  E    \n"
        "H   P     N      ATTACHED      ATT   D  R    \n"
        "Y   E     B        SAS         TYPE  F  R    \n"
        "    E     L      ADDRESS             B  L    \n"
        "    D     E                                  \n"
        "---------------------------------------------\n",
        "EDFB", [&](U32 i, U32 n, const __JOXEN_PHY_INFO& p) {
            fprintf(tfp, "%02d%s", static_cast<int>(i), p.IsVirtual ? "* " : "  ");
            speedField(tfp, p);
            enabledField(tfp, p, lastThree(i, n));
            if (p.AttachedDeviceType != 0) {
                fprintf(tfp, "%08x%08x  %-6s", p.AttachedSASAddress.High, p.AttachedSASAddress.Low, deviceType(p));
            } else {
                fprintf(tfp, "0000000000000000 %-6s ", " None");
            }
            fprintf(tfp, "%-3s%-3s\n", p.EDFBDETAILS.EDFBEnabled ? "1" : "-",
                    p.EDFBDETAILS.ErrorLogEnabled ? "1" : "-");
            return 0;
        });
}

int DriveDataManager::processJoxPhyErrorCounters(U16 enclId, U16 enclSesPersistentId, FILE* tfp, U8 gen3_5)
{
    DEBUG_LOG(3, "DriveDataManager::processJoxPhyErrorCounters Entering");
    U32 n = 0;
    int status = 0;
    if (!joxPhyCount(*this, enclId, tfp, "\nFound no Phys to get the error counters.\n", &n, &status)) {
        return status;
    }
    fprintf(tfp, "\n%-4s %-17s %-17s %-14s %-17s\n", "Phy", "InvalidWordCount", "DisparityErrorCount", "LossSyncCount",
            "ResetSeqFailCount");
    fputs("---------------------------------------------------------------------------\n", tfp);
    static const char* const kFailures[] = {
        "%02d - Failed to get invalid dword count\n", "%02d - Failed to get disparity error count\n",
        "%02d - Failed to get loss sync count\n", "%02d - Failed to request seq fail count\n"};
    for (U32 id = 0; id < n; ++id) {
        U32 c[4] = {};
        int failed = 0;
        if (joxReadPhyErrorCounters(static_cast<U8>(id), gen3_5, enclSesPersistentId, c, &failed) != 0) {
            if (gen3_5 != 0) {
                fprintf(tfp, kFailures[failed], static_cast<int>(id));
            } else {
                fprintf(tfp, "%02d - Failed to get phy error counters.\n", static_cast<int>(id));
            }
            continue;
        }
        fprintf(tfp, "%02d   0x%08x        0x%08x        0x%08x     0x%08x      \n", static_cast<int>(id), c[0], c[1],
                c[2], c[3]);
    }
    return 0;
}

int DriveDataManager::joxGetRouteTableEntry(U16 enclSesPersistentId, U8 gen3_5, U32 RouteTableAddress,
                                            U32 RouteTableControl, U32 Index)
{
    (void)gen3_5;
    if (Index >= kJoxRouteEntries) {
        return -1;
    }
    U32 index = Index, command = kRouteReadCommand;
    if (quantrelScsiMemoryWrite(enclSesPersistentId, RouteTableAddress, &index, 4) != 0) {
        DEBUG_LOG(3, "DriveDataManager::joxGetRouteTableEntry - index %u cannot be written",
                  static_cast<unsigned>(Index));
        return -1;
    }
    if (quantrelScsiMemoryWrite(enclSesPersistentId, RouteTableControl, &command, 4) != 0) {
        DEBUG_LOG(3, "DriveDataManager::joxGetRouteTableEntry - the read command of entry %u cannot be written",
                  static_cast<unsigned>(Index));
        return -1;
    }
    U32 w[6] = {};
    if (quantrelScsiMemoryRead(enclSesPersistentId, kRouteEntryData, w, sizeof w) != 0) {
        DEBUG_LOG(3, "DriveDataManager::joxGetRouteTableEntry - entry %u cannot be read", static_cast<unsigned>(Index));
        return -1;
    }
    sRRouteTableEntry[Index] = {Index, w[2], {w[1], w[0]}, {w[4], w[5]}};
    return 0;
}

int DriveDataManager::joxGetRouteTableEntryRetry(U16 enclSesPersistentId, U8 gen3_5, U32 RouteTableAddress,
                                                 U32 RouteTableControl, U32 Index)
{
    for (int attempt = 1; attempt <= kRouteAttempts; ++attempt) {
        if (joxGetRouteTableEntry(enclSesPersistentId, gen3_5, RouteTableAddress, RouteTableControl, Index) == 0) {
            return 0;
        }
        DEBUG_LOG(3, "DriveDataManager::joxGetRouteTableEntryRetry - entry %u failed, attempt %d",
                  static_cast<unsigned>(Index), attempt);
    }
    return -1;
}

int DriveDataManager::processJoxRouteInfo(U16 enclId, U16 enclSesPersistentId, FILE* tfp, U8 gen3_5)
{
    DEBUG_LOG(3, "DriveDataManager::processJoxRouteInfo Entering");
    U32 n = 0;
    int status = 0;
    if (!joxPhyCount(*this, enclId, tfp, "\nFound no Phys to display route information.\n", &n, &status)) {
        return status;
    }
    bool written = false;
    for (U32 index = 0; index < kJoxRouteEntries; ++index) {
        if (joxGetRouteTableEntryRetry(enclSesPersistentId, gen3_5, kRouteIndexRegister, kRouteControlRegister,
                                       index) != 0) {
            fputs("\nUnable to get the route table entry.", tfp);
            return -1;
        }
        const _ROUTE_TABLE_ENTRY& e = sRRouteTableEntry[index];
        // Only a wholly zero address is an empty entry: a routed address may well have
        // a zero half.
        if (e.SasAddress.Low == 0 && e.SasAddress.High == 0) {
            continue;
        }
        if (!written) {
            fprintf(tfp, "\n%-6s %-18s %-12s %-14s \n", "Index", "WWID", "EntryState", "PhyMap");
            written = true;
        }
        // The address reads as it does everywhere else: high half first.
        fprintf(tfp, "%-6d %08X%08X   ", static_cast<int>(index), e.SasAddress.High, e.SasAddress.Low);
        fprintf(tfp, "%x%11s ", (e.StatusRegister >> 16) & 1, "");
        // Every phy above 31 takes the bit counted from bit 0 at phy 32, the virtual ones too.
        for (U32 p = 0; p < n && p < 64; ++p) {
            const U32 word = p < 32 ? e.PhyBitMap.Low : e.PhyBitMap.High;
            if ((word >> (p % 32)) & 1) {
                fprintf(tfp, "%d ", static_cast<int>(p));
            }
        }
        fputc('\n', tfp);
    }
    if (!written) {
        fputs("There are no route table entries.", tfp);
    }
    return 0;
}
