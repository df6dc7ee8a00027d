// The SMP text reports of an enclosure's expander for the log collection: the EDFB,
// direct-attached and speed reports of its phys and its route table, written into the
// caller's open file.
#include <cstdio>
#include <cstring>

#include "data/drive/DriveDataManager.h"
#include "data/expander/ExpanderMap.h"
#include "wire/BigEndian.h"

namespace {

constexpr U8 kNoPort = 0xFF;
constexpr U8 kPortAttempts = 4;
constexpr U16 kRouteDescriptorsAsked = 62;

// DISCOVER response fields (wire bytes).
struct Discover {
    const U8* r;
    U8 functionResult() const { return r[2]; }
    U8 attachedType() const { return (r[12] >> 4) & 0x7; }
    U8 logicalRate() const { return r[13] & 0xF; }
    bool bit(int byte, int b) const { return (r[byte] >> b) & 1; }
    U64 attachedSas() const { return wireBe64(r + 24); }
    U8 attachedPhy() const { return r[32]; }
    U8 programmedMin() const { return r[40] >> 4; }
    U8 hardwareMin() const { return r[40] & 0xF; }
    U8 programmedMax() const { return r[41] >> 4; }
    U8 hardwareMax() const { return r[41] & 0xF; }
    U8 changeCount() const { return r[42]; }
    bool virtualPhy() const { return bit(43, 7); }
    U8 routing() const { return r[44] & 0xF; }
    bool zoning() const { return bit(60, 0); }
    U8 zoneGroup() const { return r[63]; }
    U8 physicalRate() const { return r[94] & 0xF; }
};

const char* directAttachedRate(U8 code)
{
    static const char* const kTexts[] = {"01.5", "03.0", "06.0", "12.0", "22.5"};
    return code >= 8 && code <= 12 ? kTexts[code - 8] : nullptr;
}

void edfbLine(FILE* f, const Discover& d, const U8 (&edfb)[104], U32 phy)
{
    const bool enabled = phy < 256 && ((edfb[39 - phy / 8] >> (phy % 8)) & 1);
    fprintf(f, "%-2s", d.logicalRate() == 1 ? "N" : "Y");
    fprintf(f, "%-2s", d.virtualPhy() ? "-" : enabled ? "Y" : "N");
    fprintf(f, "%-8s ", DriveDataManager::expGetSpeed(d.physicalRate()));
    if (d.virtualPhy()) {
        fprintf(f, "%-2s%-8s %-8s ", "-", "-", "-");
    } else {
        fprintf(f, "%-2s%02X%-6s%02X%-6s", "Y", edfb[6], "", edfb[5], "");
    }
}

void directAttachedLine(FILE* f, const Discover& d)
{
    static const char* const kRouting[] = {"D", "S", "T"};
    fprintf(f, "%02X   ", d.changeCount());
    fprintf(f, "%-3s", d.routing() < 3 ? kRouting[d.routing()] : "-");
    if (d.attachedType() == 0) {
        fprintf(f, "%-6s", "-");
    } else if (const char* rate = directAttachedRate(d.logicalRate())) {
        fprintf(f, "%-6s", rate);
    } else {
        fprintf(f, "%-6d", d.logicalRate());
    }
    if (d.zoning()) {
        fprintf(f, "%-4x", d.zoneGroup());
    } else {
        fprintf(f, "%-4s", "UZ");
    }
    fprintf(f, "%-3s", d.logicalRate() == 1 ? "N" : "Y");
    if (d.attachedType() != 0) {
        const U64 sas = d.attachedSas();
        fprintf(f, "%08x%08x", static_cast<unsigned>(sas >> 32), static_cast<unsigned>(sas));
        fprintf(f, "  %02d  ", d.attachedPhy());
        fprintf(f, "%-6s", d.attachedType() == 1 ? "End" : "Exp");
    } else {
        fprintf(f, "0000000000000000%-6s%-6s", "  00", "None");
    }
    const bool flags[] = {d.bit(14, 1), d.bit(14, 2), d.bit(14, 3), d.bit(15, 1),
                          d.bit(15, 2), d.bit(15, 3), d.bit(15, 0), d.bit(15, 7)};
    for (bool b : flags) {
        fprintf(f, "%-2s", b ? "1" : "0");
    }
}

void speedLine(FILE* f, const Discover& d)
{
    for (U8 code : {d.physicalRate(), d.programmedMin(), d.programmedMax(), d.hardwareMin(), d.hardwareMax()}) {
        fprintf(f, "%-8s ", DriveDataManager::expGetSpeed(code));
    }
}

}  // namespace

const char* DriveDataManager::expGetSpeed(U8 speed)
{
    static const char* const kTexts[] = {"1.5", "3.0", "6.0", "12.0", "22.5"};
    return speed >= 8 && speed <= 12 ? kTexts[speed - 8] : "-";
}

void DriveDataManager::enclPrintPhyHeaders(FILE* tfp, bool edfbFlag, bool daFlag, bool speedFlag)
{
    if (edfbFlag) {
        const char* line = "=================================\n";
        fprintf(tfp, "\n%s", line);
        fputs(
            "    E            S               \n"
            "    N            T               \n"
            "    A E          A               \n"
            "    B D          H Stp      Ssp  \n"
            "PHY L F Neg.     I Frame    Frame\n"
            "ID  E B Rate     N Count    Count\n",
            tfp);
        fputs(line, tfp);
    } else if (daFlag) {
        const char* line = "=====================================================================\n";
        fprintf(tfp, "\n%s", line);
        fputs(
            "P   C    R  S     Z   E                              S S S S S S S P \n"
            "H   H    O  P     G   N      ATTACHED      ATT ATT   M T S M T S A R \n"
            "Y   A    U  E     R   B        SAS         PHY TYPE  P P P P P P T T \n"
            "    N    T  E     P   L      ADDRESS                 I I I T T T A S \n"
            "    G    E  D         E                                          T L \n",
            tfp);
        fputs(line, tfp);
    } else if (speedFlag) {
        fputs(
            "\n"
            "                   SAS Link Rates (In Gbps)      \n"
            "    -------------------------------------------- \n"
            "                  Programmed        Hardware     \n"
            "    Neg.     ----------------- ----------------- \n"
            "PHY Rate     Min      Max      Min      Max      \n"
            "=================================================\n",
            tfp);
    }
}

int DriveDataManager::getExpanderPhyInformation(U16 enclId, bool edfbFlag, bool daFlag, bool speedFlag, FILE* tfp)
{
    const SAS_ADDRESS_ENCLID_MAP* x = topology_ ? topology_->findEnclosure(enclId) : nullptr;
    if (x == nullptr) {
        fputs("Expander not found in the topology. It is not SAS type.\n", tfp);
        return -1;
    }
    if (x->numPhys == 0) {
        fputs("Phy count of the expander is zero\n", tfp);
        return -1;
    }
    U8 edfb[104] = {};
    if (edfbFlag && getEnclSmpEDFBResponse(x->sasAddr, edfb) != 0) {
        return -1;
    }
    enclPrintPhyHeaders(tfp, edfbFlag, daFlag, speedFlag);
    U8 ports[4] = {kNoPort, kNoPort, kNoPort, kNoPort};
    if (x->zoningEnabled) {
        populatePortNumber(x->sasAddr, ports);
    } else {
        ports[kPortAttempts - 1] = static_cast<U8>(x->IOUnitPortNum);
    }
    int status = 0;
    for (U32 p = 0; p < x->numPhys; ++p) {
        U8 response[120] = {};
        bool answered = false;
        bool tried = false;
        for (U8 k = 0; k < kPortAttempts && !answered; ++k) {
            const bool last = k == kPortAttempts - 1;
            if (ports[k] == kNoPort && !(last && !x->zoningEnabled)) {
                continue;
            }
            status = getEnclSmpDiscoverResponse(static_cast<U8>(p), x->sasAddr, ports[k], response);
            answered = status == 0;
            tried = true;
        }
        if (!answered) {
            // Written once the last port tried has failed, however few ports there are.
            if (tried) {
                fprintf(tfp, "%02d ------------ Unavailable - SMP Function Result 0x%02X\n", p, response[2]);
            }
            continue;
        }
        const Discover d{response};
        fprintf(tfp, "%02d%s", p, d.virtualPhy() ? "* " : "  ");
        if (edfbFlag) {
            edfbLine(tfp, d, edfb, p);
        } else if (daFlag) {
            directAttachedLine(tfp, d);
        } else if (speedFlag) {
            speedLine(tfp, d);
        }
        fputs("\n", tfp);
    }
    return status;
}

int DriveDataManager::getExpanderRouteInformation(U16 enclId, FILE* tfp)
{
    U64 sasAddr = 0;
    if (getExpSasAddress(enclId, &sasAddr) != 0) {
        fputs("\nERROR: Unable to get the Expander SAS Address\n", tfp);
        return -1;
    }
    U8 general[72];
    if (expGetReportGeneralResponse(sasAddr, general) != 0) {
        fputs("\nERROR: Unable to get the epander general information.\n", tfp);
        return -1;
    }
    const U16 routes = wireBe16(general + 38);
    if (routes == 0) {
        fputs("\nThere are no route table entries.\n", tfp);
        return 0;
    }
    for (U32 start = 0; start < routes;) {
        U8 list[1024];
        if (expGetTotalRouteTable(list, start, sasAddr) != 0) {
            fputs("\nFailed to get route index information.\n", tfp);
            return -1;
        }
        // The buffer holds the descriptors asked for, whatever the count claims.
        const U16 n = list[11] < kRouteDescriptorsAsked ? list[11] : kRouteDescriptorsAsked;
        if (n == 0) {
            if (start == 0) {
                fputs("\nThere are no route table entries...\n", tfp);
                return 0;
            }
            break;
        }
        if (start == 0) {
            fprintf(tfp, "\n%-6s %-18s %-14s \n", "Index", "WWID", "PhyMap");
        }
        for (U16 k = 0; k < n; ++k) {
            const U8* d = list + 32 + 16 * k;
            const U64 routed = wireBe64(d);
            fprintf(tfp, "%04u   ", static_cast<unsigned>(start + k));
            fprintf(tfp, "%08X%08X   ", static_cast<unsigned>(routed >> 32), static_cast<unsigned>(routed));
            bool any = false;
            for (int phy = 0; phy < 48; ++phy) {
                if ((d[13 - phy / 8] >> (phy % 8)) & 1) {
                    fprintf(tfp, "%d ", phy);
                    any = true;
                }
            }
            fputs(any ? "\n" : "None\n", tfp);
        }
        start += n;
    }
    return 0;
}
