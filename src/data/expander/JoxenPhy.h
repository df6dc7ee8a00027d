#pragma once
// A Joxen expander's phy as its registers describe it: the phy record, the register
// map of both generations and the link block's bit fields, each one table.
#include "base/Types.h"

struct ZYLCLI_U64 {
    U32 Low;
    U32 High;
};

struct __EDFBDDTAILS {
    bool EDFBEnabled;
    bool FCSEnabled;
    bool ErrorLogEnabled;
    U32 MaxCount;
    U32 FastPathTimeout;
    U32 SwitchTimeout;
};

struct __JOXEN_PHY_INFO {
    U8 PhyId;
    bool IsEnabled;
    bool IsVirtual;
    bool IsZoned;
    U8 LinkRate;
    U8 AttachedPhyId;
    U8 RoutingAttribute;
    ZYLCLI_U64 SASAddress;
    ZYLCLI_U64 AttachedSASAddress;
    U8 AttachedSMPInitiator, AttachedSTPInitiator, AttachedSSPInitiator;
    U8 AttachedReason;
    U8 AttachedDeviceType;
    U8 AttachedSATATarget, AttachedSMPTarget, AttachedSTPTarget, AttachedSSPTarget;
    U8 AttachedSATAPortSelector;
    U8 ProgrammedMaxPhyLinkRate, HardwareMinPhyLinkRate, ProgrammedMinPhyLinkRate, HardwareMaxPhyLinkRate;
    U8 InternalPhyBit;
    U8 PPTOV;
    U8 PhyChangeCount;
    U8 PartialPathTimeoutValue, VirtualPhy, AttachedInitiatorProtocol, AttachedTargetProtocol4;
    U8 NegLinkRate;
    U8 ConnectorType, ConnectorElementIndex, ConnectorPhysicalLink, VendorSpecific;
    U8 PhySataId;
    U8 AffiliationSupported, AffiliationValid, SataTNexusLoss;
    U64 SATATargetAddress;
    U8 Zone;
    U32 InvalidWordCount, DisplayErrorCount, LossSyncCount, ResetSeqFailCount;
    __EDFBDDTAILS EDFBDETAILS;
};
static_assert(sizeof(__JOXEN_PHY_INFO) == 104);

struct _HAL_CSW_PHY_MAP {
    U8 CswBlockNumber;
    U8 PhyNumber;
    U16 Reserved;
};
constexpr U32 kJoxCswPhys = 52;
extern const _HAL_CSW_PHY_MAP sCswPhyMap[kJoxCswPhys];

constexpr U32 kJoxLinkBlockWords = 13;

// Address operations of the register map; the ones with a result give 0 or -1.
bool joxiIsVirtualPhy(U8 Id, U32 PhyNum);
void joxiGetBaseAddress(U8 Id, U32* PtrBaseAddress);
int joxiGetCubBaseAddress(U8 Id, U32* PtrBaseAddress);
void joxiGetPhyLinkBaseAddress(U8 Id, U32* PtrBaseAddress, U32 PhyNum);
int joxiGetSxpGenRegsAddrFromPhy(U32 PhysicalPhy, U32* PtrSxpRegs, U32 totalPhys);

void joxFillPhyDetails(__JOXEN_PHY_INFO* PtrPhy, const U32* PtrData);
void joxFillErrorConters(__JOXEN_PHY_INFO* PtrPhy, const U32* PtrData);
const char* joxGetHardwareLinkRate(U32 Rate);

// One entry of a Joxen route table as its entry registers give it.
struct _ROUTE_TABLE_ENTRY {
    U32 Index;
    U32 StatusRegister;
    ZYLCLI_U64 SasAddress;
    ZYLCLI_U64 PhyBitMap;
};
static_assert(sizeof(_ROUTE_TABLE_ENTRY) == 24);
constexpr U32 kJoxRouteEntries = 2048;
// The entries last read, by index, for the whole process (the report reads back only
// the slot it has just filled).
extern _ROUTE_TABLE_ENTRY sRRouteTableEntry[kJoxRouteEntries];
