// The controller show command end to end: the plain show of every default controller
// and of controllers whose reads fail (the basic block, the configuration, the energy
// pack), and every property word of rates, timings and drive-failure options on hosts
// that report, leave out or refuse its value; text and JSON, whole output and exit
// status.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "e2e/E2eTexts.h"
#include "e2e/RunProgram.h"

namespace {

// Host descriptions and documents keep their key order.
using OrderedJson = nlohmann::ordered_json;
using Edit = std::function<void(OrderedJson& instance)>;

// A sample host with one instance changed.
std::string hostEdited(const std::string& name, const Edit& edit, size_t instance = 0)
{
    OrderedJson host = OrderedJson::parse(sampleHost(name));
    edit(host["instances"][instance]);
    return host.dump(1);
}

// The RAID controller of the default site with some property values set.
std::string defaultWithValues(const OrderedJson& values)
{
    return hostEdited("default", [&](OrderedJson& i) {
        for (const auto& [field, value] : values.items())
            i["controller"]["properties"]["values"][field] = value;
    });
}

std::string defaultWithName(const std::string& name)
{
    return hostEdited("default", [&](OrderedJson& i) { i["controller"]["properties"]["name"] = name; });
}

std::string defaultNotReporting(const std::vector<std::string>& fields)
{
    return hostEdited("default", [&](OrderedJson& i) { i["controller"]["properties"]["notReported"] = fields; });
}

std::string defaultWithClock(unsigned long long milliseconds)
{
    return hostEdited("default", [&](OrderedJson& i) { i["controller"]["clock"] = milliseconds; });
}

// The RAID controller's clock requests (IO unit control) answered with an IOC status.
std::string defaultClockRefused(const char* iocStatus)
{
    return hostEdited("default", [&](OrderedJson& i) { i["faults"]["iocStatus"]["8"] = iocStatus; });
}

// The RAID controller of the default site with firmware requests refused: opcode and
// firmware status.
std::string defaultRefusing(const std::vector<std::pair<const char*, int>>& refused)
{
    return hostEdited("default", [&](OrderedJson& i) {
        for (const auto& [opcode, fwStatus] : refused)
            i["overrides"]["dcmd"].push_back({{"opcode", opcode}, {"fwStatus", fwStatus}});
    });
}

std::string withFwStatus(const char* name, int fwStatus)
{
    return hostEdited(name, [&](OrderedJson& i) { i["overrides"]["dcmd"][0]["fwStatus"] = fwStatus; });
}

const char kConfigGet[] = "0x04010000";
const char kEnergyPackStatusGet[] = "0x07010000";

bool isJson(const std::vector<std::string>& args)
{
    return std::find(args.begin(), args.end(), "J") != args.end();
}

// ---- whole outputs ----------------------------------------------------------------------

struct ShowCase {
    const char* name;
    std::string host;
    std::vector<std::string> args;
    std::string expected;  // after the envelope's opening; @VERSION@, @SYSTIME@ the host's time
    int exitStatus;
};

void PrintTo(const ShowCase& c, std::ostream* os)
{
    *os << c.name;
}

class CtrlShowE2eTest : public ::testing::TestWithParam<ShowCase> {};

TEST_P(CtrlShowE2eTest, WholeOutputAndExitStatus)
{
    const ShowCase& c = GetParam();
    ScratchFolder dir;
    RunResult r = runOnHost(dir, c.host, c.args);
    EXPECT_EQ(r.status, c.exitStatus);
    EXPECT_EQ(withSystemTime(r.out), envelopeOpening() + withVersion(c.expected));
    if (isJson(c.args)) {
        nlohmann::json parsed = nlohmann::json::parse(documentText(r.out));
        bool failed = false;
        for (const nlohmann::json& ctrl : parsed.at("Controllers")) {
            const nlohmann::json& status = ctrl.at("Command Status");
            failed = failed || status.at("Status") == "Failure";
            // A failure always says which piece failed.
            EXPECT_EQ(status.contains("Detailed Status"), status.at("Status") == "Failure");
        }
        EXPECT_EQ(failed, c.exitStatus != 0);
    }
}

std::vector<ShowCase> showCases()
{
    return {
        // The battery the description holds is present, supported and shown.
        {"BatteryHostShow",
         sampleHost("battery-controller"),
         {"/c0", "show"},
         R"zz(CLI Version = @VERSION@
Operating system = OS
Controller = 0
Status = Success
Description = None

Product Name = Unavailable
Board Name = Unavailable
Board Assembly = Unavailable
Board Tracer Number = SV41B2C0042
Board Revision = Unavailable
Chip Name = QTL3816
Chip Revision = Unavailable
Package Version = 
Firmware Version = 8.10.0.0
Firmware Security Version Number = 00.00.00.01
NVDATA Version = 00.00.00.00
SAS Address = 0x500605b000000420
Serial Number = SV41B2C0042
Controller Time(Milliseconds after boot) = 0x0
System Time(LocalTime yyyy/mm/dd hh:mm:sec) = @SYSTIME@
Board Mfg Date(yyyy/mm/dd) = 0000/00/00
Controller Personality = RAID
PCI Address = 00:5e:00:0
PCIe Link Width = X8 Lane(s)
Current Max PCI Link Speed = Unrecognized Link Rate
Current PCIe Port Width = 0
SAS/SATA = 
PCIe = 
PCI Vendor ID = 0x1000
PCI Device ID = 0x00A5
PCI Subsystem Vendor ID = 0x1000
PCI Subsystem ID = 0x0
Drive Groups = 1

TOPOLOGY :
========

-----------------------------------------------------------------------------
DG Span Row EID:Slot PID Type  State Status BT      Size PDC  Secured FSpace 
-----------------------------------------------------------------------------
 0 -    -   -        -   RAID1 -     -      N  1.091 TiB dflt N       N      
 0 0    -   -        -   RAID1 -     -      N  1.091 TiB dflt N       N      
 0 0    0   250:0    0   DRIVE Conf  Online Y  1.091 TiB dflt N       -      
 0 0    1   250:1    1   DRIVE Conf  Online Y  1.091 TiB dflt N       -      
-----------------------------------------------------------------------------

DG-Array Index|VD-Volume|Virtual Drive-Volume|PD-Drive|Span-Span Index|Row-Row Index|EID-Enclosure Persistent ID
PID-Persistent ID|Slot-Drive Bay No|Type-Drive Type|Onln-Online|Rbld-Rebuild|Dgrd-Degraded
Pdgd-Partially degraded|Offln-Offline|BT-Background Task Active
PDC-Drive Write Cache Policy|Frgn-Foreign|Optl-Optimal|FSpace-Free Space Present
dflt-Default|Msng-Missing

Virtual Drives = 1

VD LIST :
=======

------------------------------------------------------------------
DG/VD TYPE  State Access CurrentCache DefaultCache      Size Name 
------------------------------------------------------------------
0/0   RAID1 Optl  RW     NR,WT        NR,WT        1.091 TiB boot 
------------------------------------------------------------------

VD-Volume|Virtual Drive-Volume|PD-Drive|Rec=Recovery|OfLn=OffLine|Pdgd=Partially Degraded|Dgrd=Degraded
Optl=Optimal|RO=Read Only|RW=Read Write|CurrentCache-Current Cache Status
R=Read Ahead Always|NR=No Read Ahead|WB=WriteBack|
AWB=Always WriteBack|WT=WriteThrough|Access-Access Policy

Physical Drives = 3

PD LIST :
=======

-----------------------------------------------------------------------------------------------------
EID:Slt PID State Status DG      Size Intf Med SED_Type SeSz Model            Sp LU/NS Count Alt-EID 
-----------------------------------------------------------------------------------------------------
250:0     0 Conf  Online  0 1.091 TiB SAS  HDD -        512B HD1200           U            1 -       
250:1     1 Conf  Online  0 1.091 TiB SAS  HDD -        512B HD1200           U            1 -       
250:2     2 UConf Good    - 1.091 TiB SAS  HDD -        512B HD1200           U            1 -       
-----------------------------------------------------------------------------------------------------


LU/NS LIST :
==========

------------------------------------
PID LUN/NSID Index Status      Size 
------------------------------------
  0 0/-          0 Online 1.091 TiB 
  1 0/-          0 Online 1.091 TiB 
  2 0/-          0 Good   1.091 TiB 
------------------------------------

EID-Enclosure Persistent ID|Slt-Slot Number|PID-Persistent ID|DG-DriveGroup
UConf-Unconfigured|UConfUnsp-Unconfigured Unsupported|Conf-Configured|Unusbl-Unusable
GHS-Global Hot Spare|DHS-Dedicated Hot Spare|UConfShld-Unconfigured Shielded|
ConfShld-Configured Shielded|Shld-JBOD Shielded|GHSShld-GHS Shielded|DHSShld-DHS Shielded
UConfSntz-Unconfigured Sanitize|ConfSntz-Configured Sanitize|JBODSntz-JBOD Sanitize|GHSSntz-GHS Sanitize
DHSSntz-DHS Sanitize|UConfDgrd-Unconfigured Degraded|ConfDgrd-Configured Degraded|JBODDgrd-JBOD Degraded
GHSDgrd-GHS Degraded|DHSDgrd-DHS Degraded|Various-Multiple LU/NS Status|Med-Media|SED-Self Encryptive Drive
SeSz-Logical Sector Size|Intf-Interface|Sp-Power state|U-Up/On|D-Down/PowerSave|T-Transitioning|F-Foreign
NS-Namespace|LU-Logical Unit|LUN-Logical Unit Number|NSID-Namespace ID|Alt-EID-Alternate Enclosure Persistent ID
UConfDepop-Unconfigured Depopulation

Enclosures = 1

Enclosure List :
==============

------------------------------------------------------------------------------------------
EID State DeviceType Slots PD Partner-EID Multipath PS Fans TSs Alms SIM ProdID           
------------------------------------------------------------------------------------------
250 OK    Enclosure      8  3 -           No         0    0   0    0   0 Backplane        
------------------------------------------------------------------------------------------

EID-Enclosure Persistent ID |SID-Slot ID |PID-Physical drive Persistent ID |PD-Physical drive count
PS-Power Supply count |TSs-Temperature sensor count |Alms-Alarm count |SIM-SIM Count |ProdID-Product ID
ConnId-ConnectorID


Energy Pack Info :
================

---------------------------------------------------
Type    SubType Voltage(mV) Temperature(C) Status  
---------------------------------------------------
Battery Model 1        4080             31 Optimal 
---------------------------------------------------



</string></list></output>)zz",
         0},
        {"BatteryHostShowJ",
         sampleHost("battery-controller"),
         {"/c0", "show", "J"},
         R"zz({
"Controllers":[
{
	&quot;Command Status&quot; : {
		&quot;CLI Version&quot; : &quot;@VERSION@&quot;,
		&quot;Operating system&quot; : &quot;OS&quot;,
		&quot;Controller&quot; : &quot;0&quot;,
		&quot;Status&quot; : &quot;Success&quot;,
		&quot;Description&quot; : &quot;None&quot;
	},
	&quot;Response Data&quot; : {
		&quot;Product Name&quot; : &quot;Unavailable&quot;,
		&quot;Board Name&quot; : &quot;Unavailable&quot;,
		&quot;Board Assembly&quot; : &quot;Unavailable&quot;,
		&quot;Board Tracer Number&quot; : &quot;SV41B2C0042&quot;,
		&quot;Board Revision&quot; : &quot;Unavailable&quot;,
		&quot;Chip Name&quot; : &quot;QTL3816&quot;,
		&quot;Chip Revision&quot; : &quot;Unavailable&quot;,
		&quot;Package Version&quot; : &quot;&quot;,
		&quot;Firmware Version&quot; : &quot;8.10.0.0&quot;,
		&quot;Firmware Security Version Number&quot; : &quot;00.00.00.01&quot;,
		&quot;NVDATA Version&quot; : &quot;00.00.00.00&quot;,
		&quot;SAS Address&quot; : &quot;0x500605b000000420&quot;,
		&quot;Serial Number&quot; : &quot;SV41B2C0042&quot;,
		&quot;Controller Time(Milliseconds after boot)&quot; : &quot;0x0&quot;,
		&quot;System Time(LocalTime yyyy/mm/dd hh:mm:sec)&quot; : &quot;@SYSTIME@&quot;,
		&quot;Board Mfg Date(yyyy/mm/dd)&quot; : &quot;0000/00/00&quot;,
		&quot;Controller Personality&quot; : &quot;RAID&quot;,
		&quot;PCI Address&quot; : &quot;00:5e:00:0&quot;,
		&quot;PCIe Link Width&quot; : &quot;X8 Lane(s)&quot;,
		&quot;Current Max PCI Link Speed&quot; : &quot;Unrecognized Link Rate&quot;,
		&quot;Current PCIe Port Width&quot; : 0,
		&quot;SAS/SATA&quot; : &quot;&quot;,
		&quot;PCIe&quot; : &quot;&quot;,
		&quot;PCI Vendor ID&quot; : &quot;0x1000&quot;,
		&quot;PCI Device ID&quot; : &quot;0x00A5&quot;,
		&quot;PCI Subsystem Vendor ID&quot; : &quot;0x1000&quot;,
		&quot;PCI Subsystem ID&quot; : &quot;0x0&quot;,
		&quot;Drive Groups&quot; : 1,
		&quot;TOPOLOGY&quot; : [
			{
				&quot;DG&quot; : 0,
				&quot;Span&quot; : &quot;-&quot;,
				&quot;Row&quot; : &quot;-&quot;,
				&quot;EID:Slot&quot; : &quot;-&quot;,
				&quot;PID&quot; : &quot;-&quot;,
				&quot;Type&quot; : &quot;RAID1&quot;,
				&quot;State&quot; : &quot;-&quot;,
				&quot;Status&quot; : &quot;-&quot;,
				&quot;BT&quot; : &quot;N&quot;,
				&quot;Size&quot; : &quot;1.091 TiB&quot;,
				&quot;PDC&quot; : &quot;dflt&quot;,
				&quot;Secured&quot; : &quot;N&quot;,
				&quot;FSpace&quot; : &quot;N&quot;
			},
			{
				&quot;DG&quot; : 0,
				&quot;Span&quot; : 0,
				&quot;Row&quot; : &quot;-&quot;,
				&quot;EID:Slot&quot; : &quot;-&quot;,
				&quot;PID&quot; : &quot;-&quot;,
				&quot;Type&quot; : &quot;RAID1&quot;,
				&quot;State&quot; : &quot;-&quot;,
				&quot;Status&quot; : &quot;-&quot;,
				&quot;BT&quot; : &quot;N&quot;,
				&quot;Size&quot; : &quot;1.091 TiB&quot;,
				&quot;PDC&quot; : &quot;dflt&quot;,
				&quot;Secured&quot; : &quot;N&quot;,
				&quot;FSpace&quot; : &quot;N&quot;
			},
			{
				&quot;DG&quot; : 0,
				&quot;Span&quot; : 0,
				&quot;Row&quot; : 0,
				&quot;EID:Slot&quot; : &quot;250:0&quot;,
				&quot;PID&quot; : 0,
				&quot;Type&quot; : &quot;DRIVE&quot;,
				&quot;State&quot; : &quot;Conf&quot;,
				&quot;Status&quot; : &quot;Online&quot;,
				&quot;BT&quot; : &quot;Y&quot;,
				&quot;Size&quot; : &quot;1.091 TiB&quot;,
				&quot;PDC&quot; : &quot;dflt&quot;,
				&quot;Secured&quot; : &quot;N&quot;,
				&quot;FSpace&quot; : &quot;-&quot;
			},
			{
				&quot;DG&quot; : 0,
				&quot;Span&quot; : 0,
				&quot;Row&quot; : 1,
				&quot;EID:Slot&quot; : &quot;250:1&quot;,
				&quot;PID&quot; : 1,
				&quot;Type&quot; : &quot;DRIVE&quot;,
				&quot;State&quot; : &quot;Conf&quot;,
				&quot;Status&quot; : &quot;Online&quot;,
				&quot;BT&quot; : &quot;Y&quot;,
				&quot;Size&quot; : &quot;1.091 TiB&quot;,
				&quot;PDC&quot; : &quot;dflt&quot;,
				&quot;Secured&quot; : &quot;N&quot;,
				&quot;FSpace&quot; : &quot;-&quot;
			}
		],
		&quot;Virtual Drives&quot; : 1,
		&quot;VD LIST&quot; : [
			{
				&quot;DG/VD&quot; : &quot;0/0&quot;,
				&quot;TYPE&quot; : &quot;RAID1&quot;,
				&quot;State&quot; : &quot;Optl&quot;,
				&quot;Access&quot; : &quot;RW&quot;,
				&quot;CurrentCache&quot; : &quot;NR,WT&quot;,
				&quot;DefaultCache&quot; : &quot;NR,WT&quot;,
				&quot;Size&quot; : &quot;1.091 TiB&quot;,
				&quot;Name&quot; : &quot;boot&quot;
			}
		],
		&quot;Physical Drives&quot; : 3,
		&quot;PD LIST&quot; : [
			{
				&quot;EID:Slt&quot; : &quot;250:0&quot;,
				&quot;PID&quot; : 0,
				&quot;State&quot; : &quot;Conf&quot;,
				&quot;Status&quot; : &quot;Online&quot;,
				&quot;DG&quot; : 0,
				&quot;Size&quot; : &quot;1.091 TiB&quot;,
				&quot;Intf&quot; : &quot;SAS&quot;,
				&quot;Med&quot; : &quot;HDD&quot;,
				&quot;SED_Type&quot; : &quot;-&quot;,
				&quot;SeSz&quot; : &quot;512B&quot;,
				&quot;Model&quot; : &quot;HD1200          &quot;,
				&quot;Sp&quot; : &quot;U&quot;,
				&quot;LU/NS Count&quot; : 1,
				&quot;Alt-EID&quot; : &quot;-&quot;
			},
			{
				&quot;EID:Slt&quot; : &quot;250:1&quot;,
				&quot;PID&quot; : 1,
				&quot;State&quot; : &quot;Conf&quot;,
				&quot;Status&quot; : &quot;Online&quot;,
				&quot;DG&quot; : 0,
				&quot;Size&quot; : &quot;1.091 TiB&quot;,
				&quot;Intf&quot; : &quot;SAS&quot;,
				&quot;Med&quot; : &quot;HDD&quot;,
				&quot;SED_Type&quot; : &quot;-&quot;,
				&quot;SeSz&quot; : &quot;512B&quot;,
				&quot;Model&quot; : &quot;HD1200          &quot;,
				&quot;Sp&quot; : &quot;U&quot;,
				&quot;LU/NS Count&quot; : 1,
				&quot;Alt-EID&quot; : &quot;-&quot;
			},
			{
				&quot;EID:Slt&quot; : &quot;250:2&quot;,
				&quot;PID&quot; : 2,
				&quot;State&quot; : &quot;UConf&quot;,
				&quot;Status&quot; : &quot;Good&quot;,
				&quot;DG&quot; : &quot;-&quot;,
				&quot;Size&quot; : &quot;1.091 TiB&quot;,
				&quot;Intf&quot; : &quot;SAS&quot;,
				&quot;Med&quot; : &quot;HDD&quot;,
				&quot;SED_Type&quot; : &quot;-&quot;,
				&quot;SeSz&quot; : &quot;512B&quot;,
				&quot;Model&quot; : &quot;HD1200          &quot;,
				&quot;Sp&quot; : &quot;U&quot;,
				&quot;LU/NS Count&quot; : 1,
				&quot;Alt-EID&quot; : &quot;-&quot;
			}
		],
		&quot;LU/NS LIST&quot; : [
			{
				&quot;PID&quot; : 0,
				&quot;LUN/NSID&quot; : &quot;0/-&quot;,
				&quot;Index&quot; : 0,
				&quot;Status&quot; : &quot;Online&quot;,
				&quot;Size&quot; : &quot;1.091 TiB&quot;
			},
			{
				&quot;PID&quot; : 1,
				&quot;LUN/NSID&quot; : &quot;0/-&quot;,
				&quot;Index&quot; : 0,
				&quot;Status&quot; : &quot;Online&quot;,
				&quot;Size&quot; : &quot;1.091 TiB&quot;
			},
			{
				&quot;PID&quot; : 2,
				&quot;LUN/NSID&quot; : &quot;0/-&quot;,
				&quot;Index&quot; : 0,
				&quot;Status&quot; : &quot;Good&quot;,
				&quot;Size&quot; : &quot;1.091 TiB&quot;
			}
		],
		&quot;Enclosures&quot; : 1,
		&quot;Enclosure List&quot; : [
			{
				&quot;EID&quot; : 250,
				&quot;State&quot; : &quot;OK&quot;,
				&quot;DeviceType&quot; : &quot;Enclosure&quot;,
				&quot;Slots&quot; : 8,
				&quot;PD&quot; : 3,
				&quot;Partner-EID&quot; : &quot;-&quot;,
				&quot;Multipath&quot; : &quot;No&quot;,
				&quot;PS&quot; : 0,
				&quot;Fans&quot; : 0,
				&quot;TSs&quot; : 0,
				&quot;Alms&quot; : 0,
				&quot;SIM&quot; : 0,
				&quot;ProdID&quot; : &quot;Backplane       &quot;
			}
		],
		&quot;Energy Pack Info&quot; : [
			{
				&quot;Type&quot; : &quot;Battery&quot;,
				&quot;SubType&quot; : &quot;Model 1&quot;,
				&quot;Voltage(mV)&quot; : 4080,
				&quot;Temperature(C)&quot; : 31,
				&quot;Status&quot; : &quot;Optimal&quot;
			}
		]
	}
}
]
}

</string></list></output>)zz",
         0},
        {"C0Show",
         defaultHost(),
         {"/c0", "show"},
         R"zz(CLI Version = @VERSION@
Operating system = OS
Controller = 0
Status = Success
Description = None

Product Name = QTL 9640-16i RAID
Board Name = 9640-16i
Board Assembly = 03-50107-00001
Board Tracer Number = SV34A1Q0007
Board Revision = A01
Chip Name = QTL3816
Chip Revision = B0
Package Version = 8.10.0.0-00012
Firmware Version = 8.10.0.0-00012
Firmware Security Version Number = 01.02.03.04
NVDATA Version = 0A.0B.0C.0D
Driver Name = qtl_mpi3
Driver Version = 8.10.2.0.0.1
SAS Address = 0x500605b000000010
Serial Number = SV34A1Q0007
Controller Time(LocalTime yyyy/mm/dd hh:mm:sec) = 2026/07/15 10:20:30
System Time(LocalTime yyyy/mm/dd hh:mm:sec) = @SYSTIME@
Board Mfg Date(yyyy/mm/dd) = 2025/11/04
Controller Personality = RAID
Max PCIe Link Rate = 0x08 (16GT/s)
Max PCIe Port Width = 8
PCI Address = 00:3b:00:0
PCIe Link Width = X8 Lane(s)
Current Max PCI Link Speed = 16GT/s
Current PCIe Port Width = 8
SAS/SATA = SAS/SATA-6G, SAS-12G, SAS-22.5G
PCIe = PCIE-8GT, PCIE-16GT
PCI Vendor ID = 0x1000
PCI Device ID = 0x00A5
PCI Subsystem Vendor ID = 0x1000
PCI Subsystem ID = 0x4620
PCI Slot Number = Embedded
Drive Groups = 3

TOPOLOGY :
========

--------------------------------------------------------------------------------
DG Span Row EID:Slot PID Type   State Status BT        Size PDC  Secured FSpace 
--------------------------------------------------------------------------------
 0 -    -   -        -   RAID1  -     -      N    1.091 TiB dflt N       N      
 0 0    -   -        -   RAID1  -     -      N    1.091 TiB dflt N       N      
 0 0    0   252:0    0   DRIVE  Conf  Online Y    1.091 TiB dflt N       -      
 0 0    1   252:1    1   DRIVE  Conf  Online Y    1.091 TiB dflt N       -      
 0 -    -   252:12   12  DRIVE  DHS   Good   -    1.091 TiB -    -       -      
 1 -    -   -        -   RAID5  -     -      Y    3.274 TiB dflt N       Y      
 1 0    -   -        -   RAID5  -     -      Y    3.274 TiB dflt N       Y      
 1 0    0   252:2    2   DRIVE  Conf  Online Y    1.637 TiB dflt N       -      
 1 0    1   252:3    3   DRIVE  Conf  Online Y    1.637 TiB dflt N       -      
 1 0    2   252:4    4   DRIVE  Conf  Online Y    1.637 TiB dflt N       -      
 2 -    -   -        -   RAID10 -     -      N    1.746 TiB dflt N       N      
 2 0    -   -        -   RAID10 -     -      N  894.253 GiB dflt N       N      
 2 0    0   252:13   13  DRIVE  Conf  Online Y  894.253 GiB dflt N       -      
 2 0    1   252:14   14  DRIVE  Conf  Online Y  894.253 GiB dflt N       -      
 2 1    -   -        -   RAID10 -     -      Y  894.253 GiB dflt N       N      
 2 1    0   252:15   15  DRIVE  Conf  Online Y  894.253 GiB dflt N       -      
 2 1    1   252:16   16  DRIVE  Conf  Online Y  894.253 GiB dflt N       -      
--------------------------------------------------------------------------------

DG-Array Index|VD-Volume|Virtual Drive-Volume|PD-Drive|Span-Span Index|Row-Row Index|EID-Enclosure Persistent ID
PID-Persistent ID|Slot-Drive Bay No|Type-Drive Type|Onln-Online|Rbld-Rebuild|Dgrd-Degraded
Pdgd-Partially degraded|Offln-Offline|BT-Background Task Active
PDC-Drive Write Cache Policy|Frgn-Foreign|Optl-Optimal|FSpace-Free Space Present
dflt-Default|Msng-Missing

Virtual Drives = 4

VD LIST :
=======

------------------------------------------------------------------------
DG/VD TYPE   State Access CurrentCache DefaultCache        Size Name    
------------------------------------------------------------------------
0/0   RAID1  Optl  RW     R,WT         R,WB           1.091 TiB system  
1/1   RAID5  Optl  RW     R,WB         R,WB         976.562 GiB data    
2/3   RAID10 Optl  RW     R,WB         R,WB           1.746 TiB         
1/5   RAID5  Optl  RW     NR,WT        NR,WT        488.281 GiB scratch 
------------------------------------------------------------------------

VD-Volume|Virtual Drive-Volume|PD-Drive|Rec=Recovery|OfLn=OffLine|Pdgd=Partially Degraded|Dgrd=Degraded
Optl=Optimal|RO=Read Only|RW=Read Write|CurrentCache-Current Cache Status
R=Read Ahead Always|NR=No Read Ahead|WB=WriteBack|
AWB=Always WriteBack|WT=WriteThrough|Access-Access Policy

Physical Drives = 16

PD LIST :
=======

------------------------------------------------------------------------------------------------------------------------------------
EID:Slt PID State     Status DG        Size Intf Med SED_Type SeSz  Model                                    Sp LU/NS Count Alt-EID 
------------------------------------------------------------------------------------------------------------------------------------
252:0     0 Conf      Online  0   1.091 TiB SAS  HDD -        512B  KS1200SAS10K                             U            1 -       
252:1     1 Conf      Online  0   1.091 TiB SAS  HDD -        512B  KS1200SAS10K                             U            1 -       
252:2     2 Conf      Online  1   1.637 TiB SAS  HDD -        512B  KS1800SAS10K                             U            1 -       
252:3     3 Conf      Online  1   1.637 TiB SAS  HDD -        512B  KS1800SAS10K                             U            1 -       
252:4     4 Conf      Online  1   1.637 TiB SAS  HDD -        512B  KS1800SAS10K                             U            1 -       
252:5     5 GHS       Good    -   1.637 TiB SAS  HDD -        512B  KS1800SAS10K                             U            1 -       
252:6     6 UConf     Good    -   3.638 TiB SATA HDD -        512B  OR4000NM7K2                              U            1 -       
252:7     7 JBOD      Good    - 894.253 GiB SATA SSD -        512B  HS960SATA                                U            1 -       
252:8     8 UConf     Good    -   3.493 TiB NVMe SSD Opal     512B  HN3840U2                                 U            1 -       
252:9     9 UConf     Good    -   3.493 TiB NVMe SSD Opal     512B  HN3840U2                                 U            2 -       
252:10   11 UConfShld Good    -   1.746 TiB SAS  SSD -        512B  HS1920SAS                                U            1 253     
252:12   12 DHS       Good    0   1.091 TiB SAS  HDD -        512B  KS1200SAS10K                             U            1 -       
252:13   13 Conf      Online  2 894.253 GiB SAS  SSD -        4 KiB HS960SAS4K                               U            1 -       
252:14   14 Conf      Online  2 894.253 GiB SAS  SSD -        4 KiB HS960SAS4K                               U            1 -       
252:15   15 Conf      Online  2 894.253 GiB SAS  SSD -        4 KiB HS960SAS4K                               U            1 -       
252:16   16 Conf      Online  2 894.253 GiB SAS  SSD -        4 KiB HS960SAS4K                               U            1 -       
------------------------------------------------------------------------------------------------------------------------------------


LU/NS LIST :
==========

--------------------------------------
PID LUN/NSID Index Status        Size 
--------------------------------------
  0 0/-          0 Online   1.091 TiB 
  1 0/-          0 Online   1.091 TiB 
  2 0/-          0 Online   1.637 TiB 
  3 0/-          0 Online   1.637 TiB 
  4 0/-          0 Online   1.637 TiB 
  5 0/-          0 Good     1.637 TiB 
  6 0/-          0 Good     3.638 TiB 
  7 0/-          0 Good   894.253 GiB 
  8 0/1          0 Good     3.493 TiB 
  9 0/1          0 Good     1.746 TiB 
  9 0/2          1 Good     1.746 TiB 
 11 0/-          0 Good     1.746 TiB 
 12 0/-          0 Good     1.091 TiB 
 13 0/-          0 Online 894.253 GiB 
 14 0/-          0 Online 894.253 GiB 
 15 0/-          0 Online 894.253 GiB 
 16 0/-          0 Online 894.253 GiB 
--------------------------------------

EID-Enclosure Persistent ID|Slt-Slot Number|PID-Persistent ID|DG-DriveGroup
UConf-Unconfigured|UConfUnsp-Unconfigured Unsupported|Conf-Configured|Unusbl-Unusable
GHS-Global Hot Spare|DHS-Dedicated Hot Spare|UConfShld-Unconfigured Shielded|
ConfShld-Configured Shielded|Shld-JBOD Shielded|GHSShld-GHS Shielded|DHSShld-DHS Shielded
UConfSntz-Unconfigured Sanitize|ConfSntz-Configured Sanitize|JBODSntz-JBOD Sanitize|GHSSntz-GHS Sanitize
DHSSntz-DHS Sanitize|UConfDgrd-Unconfigured Degraded|ConfDgrd-Configured Degraded|JBODDgrd-JBOD Degraded
GHSDgrd-GHS Degraded|DHSDgrd-DHS Degraded|Various-Multiple LU/NS Status|Med-Media|SED-Self Encryptive Drive
SeSz-Logical Sector Size|Intf-Interface|Sp-Power state|U-Up/On|D-Down/PowerSave|T-Transitioning|F-Foreign
NS-Namespace|LU-Logical Unit|LUN-Logical Unit Number|NSID-Namespace ID|Alt-EID-Alternate Enclosure Persistent ID
UConfDepop-Unconfigured Depopulation

Enclosures = 1

Enclosure List :
==============

------------------------------------------------------------------------------------------
EID State DeviceType Slots PD Partner-EID Multipath PS Fans TSs Alms SIM ProdID           
------------------------------------------------------------------------------------------
252 OK    Enclosure     20 16 -           No         2    3   2    1   1 ZB-20 Backplane  
------------------------------------------------------------------------------------------

EID-Enclosure Persistent ID |SID-Slot ID |PID-Physical drive Persistent ID |PD-Physical drive count
PS-Power Supply count |TSs-Temperature sensor count |Alms-Alarm count |SIM-SIM Count |ProdID-Product ID
ConnId-ConnectorID


Energy Pack Info :
================

-----------------------------------------------------------------
Type           SubType Voltage(mV) Temperature(C) Status         
-----------------------------------------------------------------
Supercapacitor None           9500             35 Need attention 
-----------------------------------------------------------------



</string></list></output>)zz",
         0},
        {"C0ShowJ",
         defaultHost(),
         {"/c0", "show", "J"},
         R"zz({
"Controllers":[
{
	&quot;Command Status&quot; : {
		&quot;CLI Version&quot; : &quot;@VERSION@&quot;,
		&quot;Operating system&quot; : &quot;OS&quot;,
		&quot;Controller&quot; : &quot;0&quot;,
		&quot;Status&quot; : &quot;Success&quot;,
		&quot;Description&quot; : &quot;None&quot;
	},
	&quot;Response Data&quot; : {
		&quot;Product Name&quot; : &quot;QTL 9640-16i RAID&quot;,
		&quot;Board Name&quot; : &quot;9640-16i&quot;,
		&quot;Board Assembly&quot; : &quot;03-50107-00001&quot;,
		&quot;Board Tracer Number&quot; : &quot;SV34A1Q0007&quot;,
		&quot;Board Revision&quot; : &quot;A01&quot;,
		&quot;Chip Name&quot; : &quot;QTL3816&quot;,
		&quot;Chip Revision&quot; : &quot;B0&quot;,
		&quot;Package Version&quot; : &quot;8.10.0.0-00012&quot;,
		&quot;Firmware Version&quot; : &quot;8.10.0.0-00012&quot;,
		&quot;Firmware Security Version Number&quot; : &quot;01.02.03.04&quot;,
		&quot;NVDATA Version&quot; : &quot;0A.0B.0C.0D&quot;,
		&quot;Driver Name&quot; : &quot;qtl_mpi3&quot;,
		&quot;Driver Version&quot; : &quot;8.10.2.0.0.1&quot;,
		&quot;SAS Address&quot; : &quot;0x500605b000000010&quot;,
		&quot;Serial Number&quot; : &quot;SV34A1Q0007&quot;,
		&quot;Controller Time(LocalTime yyyy/mm/dd hh:mm:sec)&quot; : &quot;2026/07/15 10:20:30&quot;,
		&quot;System Time(LocalTime yyyy/mm/dd hh:mm:sec)&quot; : &quot;@SYSTIME@&quot;,
		&quot;Board Mfg Date(yyyy/mm/dd)&quot; : &quot;2025/11/04&quot;,
		&quot;Controller Personality&quot; : &quot;RAID&quot;,
		&quot;Max PCIe Link Rate&quot; : &quot;0x08 (16GT/s)&quot;,
		&quot;Max PCIe Port Width&quot; : 8,
		&quot;PCI Address&quot; : &quot;00:3b:00:0&quot;,
		&quot;PCIe Link Width&quot; : &quot;X8 Lane(s)&quot;,
		&quot;Current Max PCI Link Speed&quot; : &quot;16GT/s&quot;,
		&quot;Current PCIe Port Width&quot; : 8,
		&quot;SAS/SATA&quot; : &quot;SAS/SATA-6G, SAS-12G, SAS-22.5G&quot;,
		&quot;PCIe&quot; : &quot;PCIE-8GT, PCIE-16GT&quot;,
		&quot;PCI Vendor ID&quot; : &quot;0x1000&quot;,
		&quot;PCI Device ID&quot; : &quot;0x00A5&quot;,
		&quot;PCI Subsystem Vendor ID&quot; : &quot;0x1000&quot;,
		&quot;PCI Subsystem ID&quot; : &quot;0x4620&quot;,
		&quot;PCI Slot Number&quot; : &quot;Embedded&quot;,
		&quot;Drive Groups&quot; : 3,
		&quot;TOPOLOGY&quot; : [
			{
				&quot;DG&quot; : 0,
				&quot;Span&quot; : &quot;-&quot;,
				&quot;Row&quot; : &quot;-&quot;,
				&quot;EID:Slot&quot; : &quot;-&quot;,
				&quot;PID&quot; : &quot;-&quot;,
				&quot;Type&quot; : &quot;RAID1&quot;,
				&quot;State&quot; : &quot;-&quot;,
				&quot;Status&quot; : &quot;-&quot;,
				&quot;BT&quot; : &quot;N&quot;,
				&quot;Size&quot; : &quot;1.091 TiB&quot;,
				&quot;PDC&quot; : &quot;dflt&quot;,
				&quot;Secured&quot; : &quot;N&quot;,
				&quot;FSpace&quot; : &quot;N&quot;
			},
			{
				&quot;DG&quot; : 0,
				&quot;Span&quot; : 0,
				&quot;Row&quot; : &quot;-&quot;,
				&quot;EID:Slot&quot; : &quot;-&quot;,
				&quot;PID&quot; : &quot;-&quot;,
				&quot;Type&quot; : &quot;RAID1&quot;,
				&quot;State&quot; : &quot;-&quot;,
				&quot;Status&quot; : &quot;-&quot;,
				&quot;BT&quot; : &quot;N&quot;,
				&quot;Size&quot; : &quot;1.091 TiB&quot;,
				&quot;PDC&quot; : &quot;dflt&quot;,
				&quot;Secured&quot; : &quot;N&quot;,
				&quot;FSpace&quot; : &quot;N&quot;
			},
			{
				&quot;DG&quot; : 0,
				&quot;Span&quot; : 0,
				&quot;Row&quot; : 0,
				&quot;EID:Slot&quot; : &quot;252:0&quot;,
				&quot;PID&quot; : 0,
				&quot;Type&quot; : &quot;DRIVE&quot;,
				&quot;State&quot; : &quot;Conf&quot;,
				&quot;Status&quot; : &quot;Online&quot;,
				&quot;BT&quot; : &quot;Y&quot;,
				&quot;Size&quot; : &quot;1.091 TiB&quot;,
				&quot;PDC&quot; : &quot;dflt&quot;,
				&quot;Secured&quot; : &quot;N&quot;,
				&quot;FSpace&quot; : &quot;-&quot;
			},
			{
				&quot;DG&quot; : 0,
				&quot;Span&quot; : 0,
				&quot;Row&quot; : 1,
				&quot;EID:Slot&quot; : &quot;252:1&quot;,
				&quot;PID&quot; : 1,
				&quot;Type&quot; : &quot;DRIVE&quot;,
				&quot;State&quot; : &quot;Conf&quot;,
				&quot;Status&quot; : &quot;Online&quot;,
				&quot;BT&quot; : &quot;Y&quot;,
				&quot;Size&quot; : &quot;1.091 TiB&quot;,
				&quot;PDC&quot; : &quot;dflt&quot;,
				&quot;Secured&quot; : &quot;N&quot;,
				&quot;FSpace&quot; : &quot;-&quot;
			},
			{
				&quot;DG&quot; : 0,
				&quot;Span&quot; : &quot;-&quot;,
				&quot;Row&quot; : &quot;-&quot;,
				&quot;EID:Slot&quot; : &quot;252:12&quot;,
				&quot;PID&quot; : 12,
				&quot;Type&quot; : &quot;DRIVE&quot;,
				&quot;State&quot; : &quot;DHS&quot;,
				&quot;Status&quot; : &quot;Good&quot;,
				&quot;BT&quot; : &quot;-&quot;,
				&quot;Size&quot; : &quot;1.091 TiB&quot;,
				&quot;PDC&quot; : &quot;-&quot;,
				&quot;Secured&quot; : &quot;-&quot;,
				&quot;FSpace&quot; : &quot;-&quot;
			},
			{
				&quot;DG&quot; : 1,
				&quot;Span&quot; : &quot;-&quot;,
				&quot;Row&quot; : &quot;-&quot;,
				&quot;EID:Slot&quot; : &quot;-&quot;,
				&quot;PID&quot; : &quot;-&quot;,
				&quot;Type&quot; : &quot;RAID5&quot;,
				&quot;State&quot; : &quot;-&quot;,
				&quot;Status&quot; : &quot;-&quot;,
				&quot;BT&quot; : &quot;Y&quot;,
				&quot;Size&quot; : &quot;3.274 TiB&quot;,
				&quot;PDC&quot; : &quot;dflt&quot;,
				&quot;Secured&quot; : &quot;N&quot;,
				&quot;FSpace&quot; : &quot;Y&quot;
			},
			{
				&quot;DG&quot; : 1,
				&quot;Span&quot; : 0,
				&quot;Row&quot; : &quot;-&quot;,
				&quot;EID:Slot&quot; : &quot;-&quot;,
				&quot;PID&quot; : &quot;-&quot;,
				&quot;Type&quot; : &quot;RAID5&quot;,
				&quot;State&quot; : &quot;-&quot;,
				&quot;Status&quot; : &quot;-&quot;,
				&quot;BT&quot; : &quot;Y&quot;,
				&quot;Size&quot; : &quot;3.274 TiB&quot;,
				&quot;PDC&quot; : &quot;dflt&quot;,
				&quot;Secured&quot; : &quot;N&quot;,
				&quot;FSpace&quot; : &quot;Y&quot;
			},
			{
				&quot;DG&quot; : 1,
				&quot;Span&quot; : 0,
				&quot;Row&quot; : 0,
				&quot;EID:Slot&quot; : &quot;252:2&quot;,
				&quot;PID&quot; : 2,
				&quot;Type&quot; : &quot;DRIVE&quot;,
				&quot;State&quot; : &quot;Conf&quot;,
				&quot;Status&quot; : &quot;Online&quot;,
				&quot;BT&quot; : &quot;Y&quot;,
				&quot;Size&quot; : &quot;1.637 TiB&quot;,
				&quot;PDC&quot; : &quot;dflt&quot;,
				&quot;Secured&quot; : &quot;N&quot;,
				&quot;FSpace&quot; : &quot;-&quot;
			},
			{
				&quot;DG&quot; : 1,
				&quot;Span&quot; : 0,
				&quot;Row&quot; : 1,
				&quot;EID:Slot&quot; : &quot;252:3&quot;,
				&quot;PID&quot; : 3,
				&quot;Type&quot; : &quot;DRIVE&quot;,
				&quot;State&quot; : &quot;Conf&quot;,
				&quot;Status&quot; : &quot;Online&quot;,
				&quot;BT&quot; : &quot;Y&quot;,
				&quot;Size&quot; : &quot;1.637 TiB&quot;,
				&quot;PDC&quot; : &quot;dflt&quot;,
				&quot;Secured&quot; : &quot;N&quot;,
				&quot;FSpace&quot; : &quot;-&quot;
			},
			{
				&quot;DG&quot; : 1,
				&quot;Span&quot; : 0,
				&quot;Row&quot; : 2,
				&quot;EID:Slot&quot; : &quot;252:4&quot;,
				&quot;PID&quot; : 4,
				&quot;Type&quot; : &quot;DRIVE&quot;,
				&quot;State&quot; : &quot;Conf&quot;,
				&quot;Status&quot; : &quot;Online&quot;,
				&quot;BT&quot; : &quot;Y&quot;,
				&quot;Size&quot; : &quot;1.637 TiB&quot;,
				&quot;PDC&quot; : &quot;dflt&quot;,
				&quot;Secured&quot; : &quot;N&quot;,
				&quot;FSpace&quot; : &quot;-&quot;
			},
			{
				&quot;DG&quot; : 2,
				&quot;Span&quot; : &quot;-&quot;,
				&quot;Row&quot; : &quot;-&quot;,
				&quot;EID:Slot&quot; : &quot;-&quot;,
				&quot;PID&quot; : &quot;-&quot;,
				&quot;Type&quot; : &quot;RAID10&quot;,
				&quot;State&quot; : &quot;-&quot;,
				&quot;Status&quot; : &quot;-&quot;,
				&quot;BT&quot; : &quot;N&quot;,
				&quot;Size&quot; : &quot;1.746 TiB&quot;,
				&quot;PDC&quot; : &quot;dflt&quot;,
				&quot;Secured&quot; : &quot;N&quot;,
				&quot;FSpace&quot; : &quot;N&quot;
			},
			{
				&quot;DG&quot; : 2,
				&quot;Span&quot; : 0,
				&quot;Row&quot; : &quot;-&quot;,
				&quot;EID:Slot&quot; : &quot;-&quot;,
				&quot;PID&quot; : &quot;-&quot;,
				&quot;Type&quot; : &quot;RAID10&quot;,
				&quot;State&quot; : &quot;-&quot;,
				&quot;Status&quot; : &quot;-&quot;,
				&quot;BT&quot; : &quot;N&quot;,
				&quot;Size&quot; : &quot;894.253 GiB&quot;,
				&quot;PDC&quot; : &quot;dflt&quot;,
				&quot;Secured&quot; : &quot;N&quot;,
				&quot;FSpace&quot; : &quot;N&quot;
			},
			{
				&quot;DG&quot; : 2,
				&quot;Span&quot; : 0,
				&quot;Row&quot; : 0,
				&quot;EID:Slot&quot; : &quot;252:13&quot;,
				&quot;PID&quot; : 13,
				&quot;Type&quot; : &quot;DRIVE&quot;,
				&quot;State&quot; : &quot;Conf&quot;,
				&quot;Status&quot; : &quot;Online&quot;,
				&quot;BT&quot; : &quot;Y&quot;,
				&quot;Size&quot; : &quot;894.253 GiB&quot;,
				&quot;PDC&quot; : &quot;dflt&quot;,
				&quot;Secured&quot; : &quot;N&quot;,
				&quot;FSpace&quot; : &quot;-&quot;
			},
			{
				&quot;DG&quot; : 2,
				&quot;Span&quot; : 0,
				&quot;Row&quot; : 1,
				&quot;EID:Slot&quot; : &quot;252:14&quot;,
				&quot;PID&quot; : 14,
				&quot;Type&quot; : &quot;DRIVE&quot;,
				&quot;State&quot; : &quot;Conf&quot;,
				&quot;Status&quot; : &quot;Online&quot;,
				&quot;BT&quot; : &quot;Y&quot;,
				&quot;Size&quot; : &quot;894.253 GiB&quot;,
				&quot;PDC&quot; : &quot;dflt&quot;,
				&quot;Secured&quot; : &quot;N&quot;,
				&quot;FSpace&quot; : &quot;-&quot;
			},
			{
				&quot;DG&quot; : 2,
				&quot;Span&quot; : 1,
				&quot;Row&quot; : &quot;-&quot;,
				&quot;EID:Slot&quot; : &quot;-&quot;,
				&quot;PID&quot; : &quot;-&quot;,
				&quot;Type&quot; : &quot;RAID10&quot;,
				&quot;State&quot; : &quot;-&quot;,
				&quot;Status&quot; : &quot;-&quot;,
				&quot;BT&quot; : &quot;Y&quot;,
				&quot;Size&quot; : &quot;894.253 GiB&quot;,
				&quot;PDC&quot; : &quot;dflt&quot;,
				&quot;Secured&quot; : &quot;N&quot;,
				&quot;FSpace&quot; : &quot;N&quot;
			},
			{
				&quot;DG&quot; : 2,
				&quot;Span&quot; : 1,
				&quot;Row&quot; : 0,
				&quot;EID:Slot&quot; : &quot;252:15&quot;,
				&quot;PID&quot; : 15,
				&quot;Type&quot; : &quot;DRIVE&quot;,
				&quot;State&quot; : &quot;Conf&quot;,
				&quot;Status&quot; : &quot;Online&quot;,
				&quot;BT&quot; : &quot;Y&quot;,
				&quot;Size&quot; : &quot;894.253 GiB&quot;,
				&quot;PDC&quot; : &quot;dflt&quot;,
				&quot;Secured&quot; : &quot;N&quot;,
				&quot;FSpace&quot; : &quot;-&quot;
			},
			{
				&quot;DG&quot; : 2,
				&quot;Span&quot; : 1,
				&quot;Row&quot; : 1,
				&quot;EID:Slot&quot; : &quot;252:16&quot;,
				&quot;PID&quot; : 16,
				&quot;Type&quot; : &quot;DRIVE&quot;,
				&quot;State&quot; : &quot;Conf&quot;,
				&quot;Status&quot; : &quot;Online&quot;,
				&quot;BT&quot; : &quot;Y&quot;,
				&quot;Size&quot; : &quot;894.253 GiB&quot;,
				&quot;PDC&quot; : &quot;dflt&quot;,
				&quot;Secured&quot; : &quot;N&quot;,
				&quot;FSpace&quot; : &quot;-&quot;
			}
		],
		&quot;Virtual Drives&quot; : 4,
		&quot;VD LIST&quot; : [
			{
				&quot;DG/VD&quot; : &quot;0/0&quot;,
				&quot;TYPE&quot; : &quot;RAID1&quot;,
				&quot;State&quot; : &quot;Optl&quot;,
				&quot;Access&quot; : &quot;RW&quot;,
				&quot;CurrentCache&quot; : &quot;R,WT&quot;,
				&quot;DefaultCache&quot; : &quot;R,WB&quot;,
				&quot;Size&quot; : &quot;1.091 TiB&quot;,
				&quot;Name&quot; : &quot;system&quot;
			},
			{
				&quot;DG/VD&quot; : &quot;1/1&quot;,
				&quot;TYPE&quot; : &quot;RAID5&quot;,
				&quot;State&quot; : &quot;Optl&quot;,
				&quot;Access&quot; : &quot;RW&quot;,
				&quot;CurrentCache&quot; : &quot;R,WB&quot;,
				&quot;DefaultCache&quot; : &quot;R,WB&quot;,
				&quot;Size&quot; : &quot;976.562 GiB&quot;,
				&quot;Name&quot; : &quot;data&quot;
			},
			{
				&quot;DG/VD&quot; : &quot;2/3&quot;,
				&quot;TYPE&quot; : &quot;RAID10&quot;,
				&quot;State&quot; : &quot;Optl&quot;,
				&quot;Access&quot; : &quot;RW&quot;,
				&quot;CurrentCache&quot; : &quot;R,WB&quot;,
				&quot;DefaultCache&quot; : &quot;R,WB&quot;,
				&quot;Size&quot; : &quot;1.746 TiB&quot;,
				&quot;Name&quot; : &quot;&quot;
			},
			{
				&quot;DG/VD&quot; : &quot;1/5&quot;,
				&quot;TYPE&quot; : &quot;RAID5&quot;,
				&quot;State&quot; : &quot;Optl&quot;,
				&quot;Access&quot; : &quot;RW&quot;,
				&quot;CurrentCache&quot; : &quot;NR,WT&quot;,
				&quot;DefaultCache&quot; : &quot;NR,WT&quot;,
				&quot;Size&quot; : &quot;488.281 GiB&quot;,
				&quot;Name&quot; : &quot;scratch&quot;
			}
		],
		&quot;Physical Drives&quot; : 16,
		&quot;PD LIST&quot; : [
			{
				&quot;EID:Slt&quot; : &quot;252:0&quot;,
				&quot;PID&quot; : 0,
				&quot;State&quot; : &quot;Conf&quot;,
				&quot;Status&quot; : &quot;Online&quot;,
				&quot;DG&quot; : 0,
				&quot;Size&quot; : &quot;1.091 TiB&quot;,
				&quot;Intf&quot; : &quot;SAS&quot;,
				&quot;Med&quot; : &quot;HDD&quot;,
				&quot;SED_Type&quot; : &quot;-&quot;,
				&quot;SeSz&quot; : &quot;512B&quot;,
				&quot;Model&quot; : &quot;KS1200SAS10K    &quot;,
				&quot;Sp&quot; : &quot;U&quot;,
				&quot;LU/NS Count&quot; : 1,
				&quot;Alt-EID&quot; : &quot;-&quot;
			},
			{
				&quot;EID:Slt&quot; : &quot;252:1&quot;,
				&quot;PID&quot; : 1,
				&quot;State&quot; : &quot;Conf&quot;,
				&quot;Status&quot; : &quot;Online&quot;,
				&quot;DG&quot; : 0,
				&quot;Size&quot; : &quot;1.091 TiB&quot;,
				&quot;Intf&quot; : &quot;SAS&quot;,
				&quot;Med&quot; : &quot;HDD&quot;,
				&quot;SED_Type&quot; : &quot;-&quot;,
				&quot;SeSz&quot; : &quot;512B&quot;,
				&quot;Model&quot; : &quot;KS1200SAS10K    &quot;,
				&quot;Sp&quot; : &quot;U&quot;,
				&quot;LU/NS Count&quot; : 1,
				&quot;Alt-EID&quot; : &quot;-&quot;
			},
			{
				&quot;EID:Slt&quot; : &quot;252:2&quot;,
				&quot;PID&quot; : 2,
				&quot;State&quot; : &quot;Conf&quot;,
				&quot;Status&quot; : &quot;Online&quot;,
				&quot;DG&quot; : 1,
				&quot;Size&quot; : &quot;1.637 TiB&quot;,
				&quot;Intf&quot; : &quot;SAS&quot;,
				&quot;Med&quot; : &quot;HDD&quot;,
				&quot;SED_Type&quot; : &quot;-&quot;,
				&quot;SeSz&quot; : &quot;512B&quot;,
				&quot;Model&quot; : &quot;KS1800SAS10K    &quot;,
				&quot;Sp&quot; : &quot;U&quot;,
				&quot;LU/NS Count&quot; : 1,
				&quot;Alt-EID&quot; : &quot;-&quot;
			},
			{
				&quot;EID:Slt&quot; : &quot;252:3&quot;,
				&quot;PID&quot; : 3,
				&quot;State&quot; : &quot;Conf&quot;,
				&quot;Status&quot; : &quot;Online&quot;,
				&quot;DG&quot; : 1,
				&quot;Size&quot; : &quot;1.637 TiB&quot;,
				&quot;Intf&quot; : &quot;SAS&quot;,
				&quot;Med&quot; : &quot;HDD&quot;,
				&quot;SED_Type&quot; : &quot;-&quot;,
				&quot;SeSz&quot; : &quot;512B&quot;,
				&quot;Model&quot; : &quot;KS1800SAS10K    &quot;,
				&quot;Sp&quot; : &quot;U&quot;,
				&quot;LU/NS Count&quot; : 1,
				&quot;Alt-EID&quot; : &quot;-&quot;
			},
			{
				&quot;EID:Slt&quot; : &quot;252:4&quot;,
				&quot;PID&quot; : 4,
				&quot;State&quot; : &quot;Conf&quot;,
				&quot;Status&quot; : &quot;Online&quot;,
				&quot;DG&quot; : 1,
				&quot;Size&quot; : &quot;1.637 TiB&quot;,
				&quot;Intf&quot; : &quot;SAS&quot;,
				&quot;Med&quot; : &quot;HDD&quot;,
				&quot;SED_Type&quot; : &quot;-&quot;,
				&quot;SeSz&quot; : &quot;512B&quot;,
				&quot;Model&quot; : &quot;KS1800SAS10K    &quot;,
				&quot;Sp&quot; : &quot;U&quot;,
				&quot;LU/NS Count&quot; : 1,
				&quot;Alt-EID&quot; : &quot;-&quot;
			},
			{
				&quot;EID:Slt&quot; : &quot;252:5&quot;,
				&quot;PID&quot; : 5,
				&quot;State&quot; : &quot;GHS&quot;,
				&quot;Status&quot; : &quot;Good&quot;,
				&quot;DG&quot; : &quot;-&quot;,
				&quot;Size&quot; : &quot;1.637 TiB&quot;,
				&quot;Intf&quot; : &quot;SAS&quot;,
				&quot;Med&quot; : &quot;HDD&quot;,
				&quot;SED_Type&quot; : &quot;-&quot;,
				&quot;SeSz&quot; : &quot;512B&quot;,
				&quot;Model&quot; : &quot;KS1800SAS10K    &quot;,
				&quot;Sp&quot; : &quot;U&quot;,
				&quot;LU/NS Count&quot; : 1,
				&quot;Alt-EID&quot; : &quot;-&quot;
			},
			{
				&quot;EID:Slt&quot; : &quot;252:6&quot;,
				&quot;PID&quot; : 6,
				&quot;State&quot; : &quot;UConf&quot;,
				&quot;Status&quot; : &quot;Good&quot;,
				&quot;DG&quot; : &quot;-&quot;,
				&quot;Size&quot; : &quot;3.638 TiB&quot;,
				&quot;Intf&quot; : &quot;SATA&quot;,
				&quot;Med&quot; : &quot;HDD&quot;,
				&quot;SED_Type&quot; : &quot;-&quot;,
				&quot;SeSz&quot; : &quot;512B&quot;,
				&quot;Model&quot; : &quot;OR4000NM7K2&quot;,
				&quot;Sp&quot; : &quot;U&quot;,
				&quot;LU/NS Count&quot; : 1,
				&quot;Alt-EID&quot; : &quot;-&quot;
			},
			{
				&quot;EID:Slt&quot; : &quot;252:7&quot;,
				&quot;PID&quot; : 7,
				&quot;State&quot; : &quot;JBOD&quot;,
				&quot;Status&quot; : &quot;Good&quot;,
				&quot;DG&quot; : &quot;-&quot;,
				&quot;Size&quot; : &quot;894.253 GiB&quot;,
				&quot;Intf&quot; : &quot;SATA&quot;,
				&quot;Med&quot; : &quot;SSD&quot;,
				&quot;SED_Type&quot; : &quot;-&quot;,
				&quot;SeSz&quot; : &quot;512B&quot;,
				&quot;Model&quot; : &quot;HS960SATA&quot;,
				&quot;Sp&quot; : &quot;U&quot;,
				&quot;LU/NS Count&quot; : 1,
				&quot;Alt-EID&quot; : &quot;-&quot;
			},
			{
				&quot;EID:Slt&quot; : &quot;252:8&quot;,
				&quot;PID&quot; : 8,
				&quot;State&quot; : &quot;UConf&quot;,
				&quot;Status&quot; : &quot;Good&quot;,
				&quot;DG&quot; : &quot;-&quot;,
				&quot;Size&quot; : &quot;3.493 TiB&quot;,
				&quot;Intf&quot; : &quot;NVMe&quot;,
				&quot;Med&quot; : &quot;SSD&quot;,
				&quot;SED_Type&quot; : &quot;Opal&quot;,
				&quot;SeSz&quot; : &quot;512B&quot;,
				&quot;Model&quot; : &quot;HN3840U2                                &quot;,
				&quot;Sp&quot; : &quot;U&quot;,
				&quot;LU/NS Count&quot; : 1,
				&quot;Alt-EID&quot; : &quot;-&quot;
			},
			{
				&quot;EID:Slt&quot; : &quot;252:9&quot;,
				&quot;PID&quot; : 9,
				&quot;State&quot; : &quot;UConf&quot;,
				&quot;Status&quot; : &quot;Good&quot;,
				&quot;DG&quot; : &quot;-&quot;,
				&quot;Size&quot; : &quot;3.493 TiB&quot;,
				&quot;Intf&quot; : &quot;NVMe&quot;,
				&quot;Med&quot; : &quot;SSD&quot;,
				&quot;SED_Type&quot; : &quot;Opal&quot;,
				&quot;SeSz&quot; : &quot;512B&quot;,
				&quot;Model&quot; : &quot;HN3840U2        &quot;,
				&quot;Sp&quot; : &quot;U&quot;,
				&quot;LU/NS Count&quot; : 2,
				&quot;Alt-EID&quot; : &quot;-&quot;
			},
			{
				&quot;EID:Slt&quot; : &quot;252:10&quot;,
				&quot;PID&quot; : 11,
				&quot;State&quot; : &quot;UConfShld&quot;,
				&quot;Status&quot; : &quot;Good&quot;,
				&quot;DG&quot; : &quot;-&quot;,
				&quot;Size&quot; : &quot;1.746 TiB&quot;,
				&quot;Intf&quot; : &quot;SAS&quot;,
				&quot;Med&quot; : &quot;SSD&quot;,
				&quot;SED_Type&quot; : &quot;-&quot;,
				&quot;SeSz&quot; : &quot;512B&quot;,
				&quot;Model&quot; : &quot;HS1920SAS       &quot;,
				&quot;Sp&quot; : &quot;U&quot;,
				&quot;LU/NS Count&quot; : 1,
				&quot;Alt-EID&quot; : &quot;253&quot;
			},
			{
				&quot;EID:Slt&quot; : &quot;252:12&quot;,
				&quot;PID&quot; : 12,
				&quot;State&quot; : &quot;DHS&quot;,
				&quot;Status&quot; : &quot;Good&quot;,
				&quot;DG&quot; : &quot;0&quot;,
				&quot;Size&quot; : &quot;1.091 TiB&quot;,
				&quot;Intf&quot; : &quot;SAS&quot;,
				&quot;Med&quot; : &quot;HDD&quot;,
				&quot;SED_Type&quot; : &quot;-&quot;,
				&quot;SeSz&quot; : &quot;512B&quot;,
				&quot;Model&quot; : &quot;KS1200SAS10K    &quot;,
				&quot;Sp&quot; : &quot;U&quot;,
				&quot;LU/NS Count&quot; : 1,
				&quot;Alt-EID&quot; : &quot;-&quot;
			},
			{
				&quot;EID:Slt&quot; : &quot;252:13&quot;,
				&quot;PID&quot; : 13,
				&quot;State&quot; : &quot;Conf&quot;,
				&quot;Status&quot; : &quot;Online&quot;,
				&quot;DG&quot; : 2,
				&quot;Size&quot; : &quot;894.253 GiB&quot;,
				&quot;Intf&quot; : &quot;SAS&quot;,
				&quot;Med&quot; : &quot;SSD&quot;,
				&quot;SED_Type&quot; : &quot;-&quot;,
				&quot;SeSz&quot; : &quot;4 KiB&quot;,
				&quot;Model&quot; : &quot;HS960SAS4K      &quot;,
				&quot;Sp&quot; : &quot;U&quot;,
				&quot;LU/NS Count&quot; : 1,
				&quot;Alt-EID&quot; : &quot;-&quot;
			},
			{
				&quot;EID:Slt&quot; : &quot;252:14&quot;,
				&quot;PID&quot; : 14,
				&quot;State&quot; : &quot;Conf&quot;,
				&quot;Status&quot; : &quot;Online&quot;,
				&quot;DG&quot; : 2,
				&quot;Size&quot; : &quot;894.253 GiB&quot;,
				&quot;Intf&quot; : &quot;SAS&quot;,
				&quot;Med&quot; : &quot;SSD&quot;,
				&quot;SED_Type&quot; : &quot;-&quot;,
				&quot;SeSz&quot; : &quot;4 KiB&quot;,
				&quot;Model&quot; : &quot;HS960SAS4K      &quot;,
				&quot;Sp&quot; : &quot;U&quot;,
				&quot;LU/NS Count&quot; : 1,
				&quot;Alt-EID&quot; : &quot;-&quot;
			},
			{
				&quot;EID:Slt&quot; : &quot;252:15&quot;,
				&quot;PID&quot; : 15,
				&quot;State&quot; : &quot;Conf&quot;,
				&quot;Status&quot; : &quot;Online&quot;,
				&quot;DG&quot; : 2,
				&quot;Size&quot; : &quot;894.253 GiB&quot;,
				&quot;Intf&quot; : &quot;SAS&quot;,
				&quot;Med&quot; : &quot;SSD&quot;,
				&quot;SED_Type&quot; : &quot;-&quot;,
				&quot;SeSz&quot; : &quot;4 KiB&quot;,
				&quot;Model&quot; : &quot;HS960SAS4K      &quot;,
				&quot;Sp&quot; : &quot;U&quot;,
				&quot;LU/NS Count&quot; : 1,
				&quot;Alt-EID&quot; : &quot;-&quot;
			},
			{
				&quot;EID:Slt&quot; : &quot;252:16&quot;,
				&quot;PID&quot; : 16,
				&quot;State&quot; : &quot;Conf&quot;,
				&quot;Status&quot; : &quot;Online&quot;,
				&quot;DG&quot; : 2,
				&quot;Size&quot; : &quot;894.253 GiB&quot;,
				&quot;Intf&quot; : &quot;SAS&quot;,
				&quot;Med&quot; : &quot;SSD&quot;,
				&quot;SED_Type&quot; : &quot;-&quot;,
				&quot;SeSz&quot; : &quot;4 KiB&quot;,
				&quot;Model&quot; : &quot;HS960SAS4K      &quot;,
				&quot;Sp&quot; : &quot;U&quot;,
				&quot;LU/NS Count&quot; : 1,
				&quot;Alt-EID&quot; : &quot;-&quot;
			}
		],
		&quot;LU/NS LIST&quot; : [
			{
				&quot;PID&quot; : 0,
				&quot;LUN/NSID&quot; : &quot;0/-&quot;,
				&quot;Index&quot; : 0,
				&quot;Status&quot; : &quot;Online&quot;,
				&quot;Size&quot; : &quot;1.091 TiB&quot;
			},
			{
				&quot;PID&quot; : 1,
				&quot;LUN/NSID&quot; : &quot;0/-&quot;,
				&quot;Index&quot; : 0,
				&quot;Status&quot; : &quot;Online&quot;,
				&quot;Size&quot; : &quot;1.091 TiB&quot;
			},
			{
				&quot;PID&quot; : 2,
				&quot;LUN/NSID&quot; : &quot;0/-&quot;,
				&quot;Index&quot; : 0,
				&quot;Status&quot; : &quot;Online&quot;,
				&quot;Size&quot; : &quot;1.637 TiB&quot;
			},
			{
				&quot;PID&quot; : 3,
				&quot;LUN/NSID&quot; : &quot;0/-&quot;,
				&quot;Index&quot; : 0,
				&quot;Status&quot; : &quot;Online&quot;,
				&quot;Size&quot; : &quot;1.637 TiB&quot;
			},
			{
				&quot;PID&quot; : 4,
				&quot;LUN/NSID&quot; : &quot;0/-&quot;,
				&quot;Index&quot; : 0,
				&quot;Status&quot; : &quot;Online&quot;,
				&quot;Size&quot; : &quot;1.637 TiB&quot;
			},
			{
				&quot;PID&quot; : 5,
				&quot;LUN/NSID&quot; : &quot;0/-&quot;,
				&quot;Index&quot; : 0,
				&quot;Status&quot; : &quot;Good&quot;,
				&quot;Size&quot; : &quot;1.637 TiB&quot;
			},
			{
				&quot;PID&quot; : 6,
				&quot;LUN/NSID&quot; : &quot;0/-&quot;,
				&quot;Index&quot; : 0,
				&quot;Status&quot; : &quot;Good&quot;,
				&quot;Size&quot; : &quot;3.638 TiB&quot;
			},
			{
				&quot;PID&quot; : 7,
				&quot;LUN/NSID&quot; : &quot;0/-&quot;,
				&quot;Index&quot; : 0,
				&quot;Status&quot; : &quot;Good&quot;,
				&quot;Size&quot; : &quot;894.253 GiB&quot;
			},
			{
				&quot;PID&quot; : 8,
				&quot;LUN/NSID&quot; : &quot;0/1&quot;,
				&quot;Index&quot; : 0,
				&quot;Status&quot; : &quot;Good&quot;,
				&quot;Size&quot; : &quot;3.493 TiB&quot;
			},
			{
				&quot;PID&quot; : 9,
				&quot;LUN/NSID&quot; : &quot;0/1&quot;,
				&quot;Index&quot; : 0,
				&quot;Status&quot; : &quot;Good&quot;,
				&quot;Size&quot; : &quot;1.746 TiB&quot;
			},
			{
				&quot;PID&quot; : 9,
				&quot;LUN/NSID&quot; : &quot;0/2&quot;,
				&quot;Index&quot; : 1,
				&quot;Status&quot; : &quot;Good&quot;,
				&quot;Size&quot; : &quot;1.746 TiB&quot;
			},
			{
				&quot;PID&quot; : 11,
				&quot;LUN/NSID&quot; : &quot;0/-&quot;,
				&quot;Index&quot; : 0,
				&quot;Status&quot; : &quot;Good&quot;,
				&quot;Size&quot; : &quot;1.746 TiB&quot;
			},
			{
				&quot;PID&quot; : 12,
				&quot;LUN/NSID&quot; : &quot;0/-&quot;,
				&quot;Index&quot; : 0,
				&quot;Status&quot; : &quot;Good&quot;,
				&quot;Size&quot; : &quot;1.091 TiB&quot;
			},
			{
				&quot;PID&quot; : 13,
				&quot;LUN/NSID&quot; : &quot;0/-&quot;,
				&quot;Index&quot; : 0,
				&quot;Status&quot; : &quot;Online&quot;,
				&quot;Size&quot; : &quot;894.253 GiB&quot;
			},
			{
				&quot;PID&quot; : 14,
				&quot;LUN/NSID&quot; : &quot;0/-&quot;,
				&quot;Index&quot; : 0,
				&quot;Status&quot; : &quot;Online&quot;,
				&quot;Size&quot; : &quot;894.253 GiB&quot;
			},
			{
				&quot;PID&quot; : 15,
				&quot;LUN/NSID&quot; : &quot;0/-&quot;,
				&quot;Index&quot; : 0,
				&quot;Status&quot; : &quot;Online&quot;,
				&quot;Size&quot; : &quot;894.253 GiB&quot;
			},
			{
				&quot;PID&quot; : 16,
				&quot;LUN/NSID&quot; : &quot;0/-&quot;,
				&quot;Index&quot; : 0,
				&quot;Status&quot; : &quot;Online&quot;,
				&quot;Size&quot; : &quot;894.253 GiB&quot;
			}
		],
		&quot;Enclosures&quot; : 1,
		&quot;Enclosure List&quot; : [
			{
				&quot;EID&quot; : 252,
				&quot;State&quot; : &quot;OK&quot;,
				&quot;DeviceType&quot; : &quot;Enclosure&quot;,
				&quot;Slots&quot; : 20,
				&quot;PD&quot; : 16,
				&quot;Partner-EID&quot; : &quot;-&quot;,
				&quot;Multipath&quot; : &quot;No&quot;,
				&quot;PS&quot; : 2,
				&quot;Fans&quot; : 3,
				&quot;TSs&quot; : 2,
				&quot;Alms&quot; : 1,
				&quot;SIM&quot; : 1,
				&quot;ProdID&quot; : &quot;ZB-20 Backplane &quot;
			}
		],
		&quot;Energy Pack Info&quot; : [
			{
				&quot;Type&quot; : &quot;Supercapacitor&quot;,
				&quot;SubType&quot; : &quot;None&quot;,
				&quot;Voltage(mV)&quot; : 9500,
				&quot;Temperature(C)&quot; : 35,
				&quot;Status&quot; : &quot;Need attention&quot;
			}
		]
	}
}
]
}

</string></list></output>)zz",
         0},
        {"C1Show",
         defaultHost(),
         {"/c1", "show"},
         R"zz(CLI Version = @VERSION@
Operating system = OS
Controller = 1
Status = Success
Description = None

Product Name = QTL 9600-16e HBA
Board Name = 9600-16e
Board Assembly = 03-50114-00002
Board Tracer Number = SV34A1H0012
Board Revision = A00
Chip Name = QTL3816
Chip Revision = B0
Package Version = 8.10.0.0-00012
Firmware Version = 8.10.0.0-00012
Firmware Security Version Number = 00.00.00.01
NVDATA Version = 0A.0B.0C.00
Driver Name = qtl_mpi3
Driver Version = 8.10.2.0.0.1
SAS Address = 0x500605b000000020
Serial Number = SV34A1H0012
Controller Time(Milliseconds after boot) = 0xdc46c327ff
System Time(LocalTime yyyy/mm/dd hh:mm:sec) = @SYSTIME@
Board Mfg Date(yyyy/mm/dd) = 2025/11/04
Controller Personality = HBA
Max PCIe Link Rate = 0x08 (16GT/s)
Max PCIe Port Width = 8
PCI Address = 00:5e:00:0
PCIe Link Width = X8 Lane(s)
Current Max PCI Link Speed = 16GT/s
Current PCIe Port Width = 8
SAS/SATA = SAS/SATA-6G, SAS-12G, SAS-22.5G
PCIe = PCIE-8GT, PCIE-16GT
PCI Vendor ID = 0x1000
PCI Device ID = 0x00A6
PCI Subsystem Vendor ID = 0x1000
PCI Subsystem ID = 0x4640
PCI Slot Number = 3
Physical Drives = 4

PD LIST :
=======

-----------------------------------------------------------------------------------------------------
EID:Slt PID State Status DG      Size Intf Med SED_Type SeSz Model            Sp LU/NS Count Alt-EID 
-----------------------------------------------------------------------------------------------------
248:0     0 JBOD  Good   -  2.183 TiB SAS  HDD -        512B KS2400SAS10K     U            1 -       
248:1     1 JBOD  Good   -  2.183 TiB SAS  HDD -        512B KS2400SAS10K     U            1 -       
248:2     2 JBOD  Good   -  2.183 TiB SAS  HDD -        512B KS2400SAS10K     U            1 -       
248:3     3 JBOD  Good   -  2.183 TiB SAS  HDD -        512B KS2400SAS10K     U            1 -       
-----------------------------------------------------------------------------------------------------


LU/NS LIST :
==========

------------------------------------
PID LUN/NSID Index Status      Size 
------------------------------------
  0 0/-          0 Good   2.183 TiB 
  1 0/-          0 Good   2.183 TiB 
  2 0/-          0 Good   2.183 TiB 
  3 0/-          0 Good   2.183 TiB 
------------------------------------

EID-Enclosure Persistent ID|Slt-Slot Number|PID-Persistent ID|DG-DriveGroup
UConf-Unconfigured|UConfUnsp-Unconfigured Unsupported|Conf-Configured|Unusbl-Unusable
GHS-Global Hot Spare|DHS-Dedicated Hot Spare|UConfShld-Unconfigured Shielded|
ConfShld-Configured Shielded|Shld-JBOD Shielded|GHSShld-GHS Shielded|DHSShld-DHS Shielded
UConfSntz-Unconfigured Sanitize|ConfSntz-Configured Sanitize|JBODSntz-JBOD Sanitize|GHSSntz-GHS Sanitize
DHSSntz-DHS Sanitize|UConfDgrd-Unconfigured Degraded|ConfDgrd-Configured Degraded|JBODDgrd-JBOD Degraded
GHSDgrd-GHS Degraded|DHSDgrd-DHS Degraded|Various-Multiple LU/NS Status|Med-Media|SED-Self Encryptive Drive
SeSz-Logical Sector Size|Intf-Interface|Sp-Power state|U-Up/On|D-Down/PowerSave|T-Transitioning|F-Foreign
NS-Namespace|LU-Logical Unit|LUN-Logical Unit Number|NSID-Namespace ID|Alt-EID-Alternate Enclosure Persistent ID
UConfDepop-Unconfigured Depopulation

Enclosures = 1

Enclosure List :
==============

------------------------------------------------------------------------------------------
EID State DeviceType Slots PD Partner-EID Multipath PS Fans TSs Alms SIM ProdID           
------------------------------------------------------------------------------------------
248 OK    Enclosure      8  4 -           No         2    3   1    0   0 Expansion shelf  
------------------------------------------------------------------------------------------

EID-Enclosure Persistent ID |SID-Slot ID |PID-Physical drive Persistent ID |PD-Physical drive count
PS-Power Supply count |TSs-Temperature sensor count |Alms-Alarm count |SIM-SIM Count |ProdID-Product ID
ConnId-ConnectorID



</string></list></output>)zz",
         0},
        {"C1ShowJ",
         defaultHost(),
         {"/c1", "show", "J"},
         R"zz({
"Controllers":[
{
	&quot;Command Status&quot; : {
		&quot;CLI Version&quot; : &quot;@VERSION@&quot;,
		&quot;Operating system&quot; : &quot;OS&quot;,
		&quot;Controller&quot; : &quot;1&quot;,
		&quot;Status&quot; : &quot;Success&quot;,
		&quot;Description&quot; : &quot;None&quot;
	},
	&quot;Response Data&quot; : {
		&quot;Product Name&quot; : &quot;QTL 9600-16e HBA&quot;,
		&quot;Board Name&quot; : &quot;9600-16e&quot;,
		&quot;Board Assembly&quot; : &quot;03-50114-00002&quot;,
		&quot;Board Tracer Number&quot; : &quot;SV34A1H0012&quot;,
		&quot;Board Revision&quot; : &quot;A00&quot;,
		&quot;Chip Name&quot; : &quot;QTL3816&quot;,
		&quot;Chip Revision&quot; : &quot;B0&quot;,
		&quot;Package Version&quot; : &quot;8.10.0.0-00012&quot;,
		&quot;Firmware Version&quot; : &quot;8.10.0.0-00012&quot;,
		&quot;Firmware Security Version Number&quot; : &quot;00.00.00.01&quot;,
		&quot;NVDATA Version&quot; : &quot;0A.0B.0C.00&quot;,
		&quot;Driver Name&quot; : &quot;qtl_mpi3&quot;,
		&quot;Driver Version&quot; : &quot;8.10.2.0.0.1&quot;,
		&quot;SAS Address&quot; : &quot;0x500605b000000020&quot;,
		&quot;Serial Number&quot; : &quot;SV34A1H0012&quot;,
		&quot;Controller Time(Milliseconds after boot)&quot; : &quot;0xdc46c327ff&quot;,
		&quot;System Time(LocalTime yyyy/mm/dd hh:mm:sec)&quot; : &quot;@SYSTIME@&quot;,
		&quot;Board Mfg Date(yyyy/mm/dd)&quot; : &quot;2025/11/04&quot;,
		&quot;Controller Personality&quot; : &quot;HBA&quot;,
		&quot;Max PCIe Link Rate&quot; : &quot;0x08 (16GT/s)&quot;,
		&quot;Max PCIe Port Width&quot; : 8,
		&quot;PCI Address&quot; : &quot;00:5e:00:0&quot;,
		&quot;PCIe Link Width&quot; : &quot;X8 Lane(s)&quot;,
		&quot;Current Max PCI Link Speed&quot; : &quot;16GT/s&quot;,
		&quot;Current PCIe Port Width&quot; : 8,
		&quot;SAS/SATA&quot; : &quot;SAS/SATA-6G, SAS-12G, SAS-22.5G&quot;,
		&quot;PCIe&quot; : &quot;PCIE-8GT, PCIE-16GT&quot;,
		&quot;PCI Vendor ID&quot; : &quot;0x1000&quot;,
		&quot;PCI Device ID&quot; : &quot;0x00A6&quot;,
		&quot;PCI Subsystem Vendor ID&quot; : &quot;0x1000&quot;,
		&quot;PCI Subsystem ID&quot; : &quot;0x4640&quot;,
		&quot;PCI Slot Number&quot; : 3,
		&quot;Physical Drives&quot; : 4,
		&quot;PD LIST&quot; : [
			{
				&quot;EID:Slt&quot; : &quot;248:0&quot;,
				&quot;PID&quot; : 0,
				&quot;State&quot; : &quot;JBOD&quot;,
				&quot;Status&quot; : &quot;Good&quot;,
				&quot;DG&quot; : &quot;-&quot;,
				&quot;Size&quot; : &quot;2.183 TiB&quot;,
				&quot;Intf&quot; : &quot;SAS&quot;,
				&quot;Med&quot; : &quot;HDD&quot;,
				&quot;SED_Type&quot; : &quot;-&quot;,
				&quot;SeSz&quot; : &quot;512B&quot;,
				&quot;Model&quot; : &quot;KS2400SAS10K    &quot;,
				&quot;Sp&quot; : &quot;U&quot;,
				&quot;LU/NS Count&quot; : 1,
				&quot;Alt-EID&quot; : &quot;-&quot;
			},
			{
				&quot;EID:Slt&quot; : &quot;248:1&quot;,
				&quot;PID&quot; : 1,
				&quot;State&quot; : &quot;JBOD&quot;,
				&quot;Status&quot; : &quot;Good&quot;,
				&quot;DG&quot; : &quot;-&quot;,
				&quot;Size&quot; : &quot;2.183 TiB&quot;,
				&quot;Intf&quot; : &quot;SAS&quot;,
				&quot;Med&quot; : &quot;HDD&quot;,
				&quot;SED_Type&quot; : &quot;-&quot;,
				&quot;SeSz&quot; : &quot;512B&quot;,
				&quot;Model&quot; : &quot;KS2400SAS10K    &quot;,
				&quot;Sp&quot; : &quot;U&quot;,
				&quot;LU/NS Count&quot; : 1,
				&quot;Alt-EID&quot; : &quot;-&quot;
			},
			{
				&quot;EID:Slt&quot; : &quot;248:2&quot;,
				&quot;PID&quot; : 2,
				&quot;State&quot; : &quot;JBOD&quot;,
				&quot;Status&quot; : &quot;Good&quot;,
				&quot;DG&quot; : &quot;-&quot;,
				&quot;Size&quot; : &quot;2.183 TiB&quot;,
				&quot;Intf&quot; : &quot;SAS&quot;,
				&quot;Med&quot; : &quot;HDD&quot;,
				&quot;SED_Type&quot; : &quot;-&quot;,
				&quot;SeSz&quot; : &quot;512B&quot;,
				&quot;Model&quot; : &quot;KS2400SAS10K    &quot;,
				&quot;Sp&quot; : &quot;U&quot;,
				&quot;LU/NS Count&quot; : 1,
				&quot;Alt-EID&quot; : &quot;-&quot;
			},
			{
				&quot;EID:Slt&quot; : &quot;248:3&quot;,
				&quot;PID&quot; : 3,
				&quot;State&quot; : &quot;JBOD&quot;,
				&quot;Status&quot; : &quot;Good&quot;,
				&quot;DG&quot; : &quot;-&quot;,
				&quot;Size&quot; : &quot;2.183 TiB&quot;,
				&quot;Intf&quot; : &quot;SAS&quot;,
				&quot;Med&quot; : &quot;HDD&quot;,
				&quot;SED_Type&quot; : &quot;-&quot;,
				&quot;SeSz&quot; : &quot;512B&quot;,
				&quot;Model&quot; : &quot;KS2400SAS10K    &quot;,
				&quot;Sp&quot; : &quot;U&quot;,
				&quot;LU/NS Count&quot; : 1,
				&quot;Alt-EID&quot; : &quot;-&quot;
			}
		],
		&quot;LU/NS LIST&quot; : [
			{
				&quot;PID&quot; : 0,
				&quot;LUN/NSID&quot; : &quot;0/-&quot;,
				&quot;Index&quot; : 0,
				&quot;Status&quot; : &quot;Good&quot;,
				&quot;Size&quot; : &quot;2.183 TiB&quot;
			},
			{
				&quot;PID&quot; : 1,
				&quot;LUN/NSID&quot; : &quot;0/-&quot;,
				&quot;Index&quot; : 0,
				&quot;Status&quot; : &quot;Good&quot;,
				&quot;Size&quot; : &quot;2.183 TiB&quot;
			},
			{
				&quot;PID&quot; : 2,
				&quot;LUN/NSID&quot; : &quot;0/-&quot;,
				&quot;Index&quot; : 0,
				&quot;Status&quot; : &quot;Good&quot;,
				&quot;Size&quot; : &quot;2.183 TiB&quot;
			},
			{
				&quot;PID&quot; : 3,
				&quot;LUN/NSID&quot; : &quot;0/-&quot;,
				&quot;Index&quot; : 0,
				&quot;Status&quot; : &quot;Good&quot;,
				&quot;Size&quot; : &quot;2.183 TiB&quot;
			}
		],
		&quot;Enclosures&quot; : 1,
		&quot;Enclosure List&quot; : [
			{
				&quot;EID&quot; : 248,
				&quot;State&quot; : &quot;OK&quot;,
				&quot;DeviceType&quot; : &quot;Enclosure&quot;,
				&quot;Slots&quot; : 8,
				&quot;PD&quot; : 4,
				&quot;Partner-EID&quot; : &quot;-&quot;,
				&quot;Multipath&quot; : &quot;No&quot;,
				&quot;PS&quot; : 2,
				&quot;Fans&quot; : 3,
				&quot;TSs&quot; : 1,
				&quot;Alms&quot; : 0,
				&quot;SIM&quot; : 0,
				&quot;ProdID&quot; : &quot;Expansion shelf &quot;
			}
		]
	}
}
]
}

</string></list></output>)zz",
         0},
        // The controller behind the host NVMe driver.
        {"C2Show",
         defaultHost(),
         {"/c2", "show"},
         R"zz(CLI Version = @VERSION@
Operating system = OS
Controller = 2
Status = Success
Description = None

Product Name = QTL 9660-16i RAID
Board Name = 9660-16i
Board Assembly = 03-50121-00003
Board Tracer Number = SV34A1N0020
Board Revision = B02
Chip Name = QTL3816
Chip Revision = B0
Package Version = 8.10.0.0-00012
Firmware Version = 8.10.0.0-00012
Firmware Security Version Number = 00.00.00.01
NVDATA Version = 0A.0B.0C.00
SAS Address = 0x500605b000000030
Serial Number = SV34A1N0020
Controller Time(LocalTime yyyy/mm/dd hh:mm:sec) = 2026/07/15 10:20:30
System Time(LocalTime yyyy/mm/dd hh:mm:sec) = @SYSTIME@
Board Mfg Date(yyyy/mm/dd) = 2025/11/04
Controller Personality = RAID
Max PCIe Link Rate = 0x08 (16GT/s)
Max PCIe Port Width = 8
Current Max PCI Link Speed = 16GT/s
Current PCIe Port Width = 8
SAS/SATA = SAS/SATA-6G, SAS-12G, SAS-22.5G
PCIe = PCIE-8GT, PCIE-16GT
PCI Vendor ID = 0x1000
PCI Device ID = 0x0000
PCI Subsystem Vendor ID = 0x0
PCI Subsystem ID = 0x0
PCI Slot Number = N/A


</string></list></output>)zz",
         0},
        {"PersonalityReadFails",
         sampleHost("personality-fails"),
         {"/c0", "show"},
         R"zz(CLI Version = @VERSION@
Operating system = OS
Controller = 0
Status = Failure
Description = None

Detailed Status :
===============

------------------------------------------------------------
Status ErrType ErrCd ErrMsg                                 
------------------------------------------------------------
Failed -         0x2 Failed to read Controller information. 
------------------------------------------------------------


Product Name = Unavailable
Board Name = Unavailable
Board Assembly = Unavailable
Board Tracer Number = SV34A1Q0031
Board Revision = Unavailable
Chip Name = QTL3816
Chip Revision = Unavailable
Package Version = 8.10.0.0-00012
Firmware Version = 8.10.0.0-00012
Firmware Security Version Number = 00.00.00.01
NVDATA Version = 00.00.00.00
Driver Name = qtl_mpi3
Driver Version = 8.10.2.0.0.1
SAS Address = 0x500605b000000310
Serial Number = SV34A1Q0031
Controller Time(LocalTime yyyy/mm/dd hh:mm:sec) = 2026/07/15 10:20:30
System Time(LocalTime yyyy/mm/dd hh:mm:sec) = @SYSTIME@
Board Mfg Date(yyyy/mm/dd) = 0000/00/00
Controller Personality = Unknown
PCI Address = 00:3b:00:0
PCIe Link Width = X8 Lane(s)
Current Max PCI Link Speed = Unrecognized Link Rate
Current PCIe Port Width = 0
SAS/SATA = 
PCIe = 
PCI Vendor ID = 0x1000
PCI Device ID = 0x00A5
PCI Subsystem Vendor ID = 0x0
PCI Subsystem ID = 0x0


</string></list></output>)zz",
         2},
        {"PersonalityReadFailsJ",
         sampleHost("personality-fails"),
         {"/c0", "show", "J"},
         R"zz({
"Controllers":[
{
	&quot;Command Status&quot; : {
		&quot;CLI Version&quot; : &quot;@VERSION@&quot;,
		&quot;Operating system&quot; : &quot;OS&quot;,
		&quot;Controller&quot; : &quot;0&quot;,
		&quot;Status&quot; : &quot;Failure&quot;,
		&quot;Description&quot; : &quot;None&quot;,
		&quot;Detailed Status&quot; : [
			{
				&quot;Status&quot; : &quot;Failed&quot;,
				&quot;ErrType&quot; : &quot;-&quot;,
				&quot;ErrCd&quot; : 2,
				&quot;ErrMsg&quot; : &quot;Failed to read Controller information.&quot;
			}
		]
	},
	&quot;Response Data&quot; : {
		&quot;Product Name&quot; : &quot;Unavailable&quot;,
		&quot;Board Name&quot; : &quot;Unavailable&quot;,
		&quot;Board Assembly&quot; : &quot;Unavailable&quot;,
		&quot;Board Tracer Number&quot; : &quot;SV34A1Q0031&quot;,
		&quot;Board Revision&quot; : &quot;Unavailable&quot;,
		&quot;Chip Name&quot; : &quot;QTL3816&quot;,
		&quot;Chip Revision&quot; : &quot;Unavailable&quot;,
		&quot;Package Version&quot; : &quot;8.10.0.0-00012&quot;,
		&quot;Firmware Version&quot; : &quot;8.10.0.0-00012&quot;,
		&quot;Firmware Security Version Number&quot; : &quot;00.00.00.01&quot;,
		&quot;NVDATA Version&quot; : &quot;00.00.00.00&quot;,
		&quot;Driver Name&quot; : &quot;qtl_mpi3&quot;,
		&quot;Driver Version&quot; : &quot;8.10.2.0.0.1&quot;,
		&quot;SAS Address&quot; : &quot;0x500605b000000310&quot;,
		&quot;Serial Number&quot; : &quot;SV34A1Q0031&quot;,
		&quot;Controller Time(LocalTime yyyy/mm/dd hh:mm:sec)&quot; : &quot;2026/07/15 10:20:30&quot;,
		&quot;System Time(LocalTime yyyy/mm/dd hh:mm:sec)&quot; : &quot;@SYSTIME@&quot;,
		&quot;Board Mfg Date(yyyy/mm/dd)&quot; : &quot;0000/00/00&quot;,
		&quot;Controller Personality&quot; : &quot;Unknown&quot;,
		&quot;PCI Address&quot; : &quot;00:3b:00:0&quot;,
		&quot;PCIe Link Width&quot; : &quot;X8 Lane(s)&quot;,
		&quot;Current Max PCI Link Speed&quot; : &quot;Unrecognized Link Rate&quot;,
		&quot;Current PCIe Port Width&quot; : 0,
		&quot;SAS/SATA&quot; : &quot;&quot;,
		&quot;PCIe&quot; : &quot;&quot;,
		&quot;PCI Vendor ID&quot; : &quot;0x1000&quot;,
		&quot;PCI Device ID&quot; : &quot;0x00A5&quot;,
		&quot;PCI Subsystem Vendor ID&quot; : &quot;0x0&quot;,
		&quot;PCI Subsystem ID&quot; : &quot;0x0&quot;
	}
}
]
}

</string></list></output>)zz",
         2},
        {"PropertiesReadFailsPlainShowSucceeds",
         sampleHost("properties-fail"),
         {"/c0", "show"},
         R"zz(CLI Version = @VERSION@
Operating system = OS
Controller = 0
Status = Success
Description = None

Product Name = Unavailable
Board Name = Unavailable
Board Assembly = Unavailable
Board Tracer Number = SV34A1Q0032
Board Revision = Unavailable
Chip Name = QTL3816
Chip Revision = Unavailable
Package Version = 8.10.0.0-00012
Firmware Version = 8.10.0.0-00012
Firmware Security Version Number = 00.00.00.01
NVDATA Version = 00.00.00.00
Driver Name = qtl_mpi3
Driver Version = 8.10.2.0.0.1
SAS Address = 0x500605b000000320
Serial Number = SV34A1Q0032
Controller Time(LocalTime yyyy/mm/dd hh:mm:sec) = 2026/07/15 10:20:30
System Time(LocalTime yyyy/mm/dd hh:mm:sec) = @SYSTIME@
Board Mfg Date(yyyy/mm/dd) = 0000/00/00
Controller Personality = RAID
PCI Address = 00:3b:00:0
PCIe Link Width = X8 Lane(s)
Current Max PCI Link Speed = Unrecognized Link Rate
Current PCIe Port Width = 0
SAS/SATA = 
PCIe = 
PCI Vendor ID = 0x1000
PCI Device ID = 0x00A5
PCI Subsystem Vendor ID = 0x0
PCI Subsystem ID = 0x0
Physical Drives = 1

PD LIST :
=======

-------------------------------------------------------------------------------------------------------
EID:Slt PID State Status DG        Size Intf Med SED_Type SeSz Model            Sp LU/NS Count Alt-EID 
-------------------------------------------------------------------------------------------------------
252:0     0 UConf Good   -  931.513 GiB SAS  HDD -        512B SIM SAS HDD      U            1 -       
-------------------------------------------------------------------------------------------------------


LU/NS LIST :
==========

--------------------------------------
PID LUN/NSID Index Status        Size 
--------------------------------------
  0 0/-          0 Good   931.513 GiB 
--------------------------------------

EID-Enclosure Persistent ID|Slt-Slot Number|PID-Persistent ID|DG-DriveGroup
UConf-Unconfigured|UConfUnsp-Unconfigured Unsupported|Conf-Configured|Unusbl-Unusable
GHS-Global Hot Spare|DHS-Dedicated Hot Spare|UConfShld-Unconfigured Shielded|
ConfShld-Configured Shielded|Shld-JBOD Shielded|GHSShld-GHS Shielded|DHSShld-DHS Shielded
UConfSntz-Unconfigured Sanitize|ConfSntz-Configured Sanitize|JBODSntz-JBOD Sanitize|GHSSntz-GHS Sanitize
DHSSntz-DHS Sanitize|UConfDgrd-Unconfigured Degraded|ConfDgrd-Configured Degraded|JBODDgrd-JBOD Degraded
GHSDgrd-GHS Degraded|DHSDgrd-DHS Degraded|Various-Multiple LU/NS Status|Med-Media|SED-Self Encryptive Drive
SeSz-Logical Sector Size|Intf-Interface|Sp-Power state|U-Up/On|D-Down/PowerSave|T-Transitioning|F-Foreign
NS-Namespace|LU-Logical Unit|LUN-Logical Unit Number|NSID-Namespace ID|Alt-EID-Alternate Enclosure Persistent ID
UConfDepop-Unconfigured Depopulation

Enclosures = 1

Enclosure List :
==============

------------------------------------------------------------------------------------------
EID State DeviceType Slots PD Partner-EID Multipath PS Fans TSs Alms SIM ProdID           
------------------------------------------------------------------------------------------
252 OK    Enclosure      8  1 -           No         0    0   0    0   0 SES Processor    
------------------------------------------------------------------------------------------

EID-Enclosure Persistent ID |SID-Slot ID |PID-Physical drive Persistent ID |PD-Physical drive count
PS-Power Supply count |TSs-Temperature sensor count |Alms-Alarm count |SIM-SIM Count |ProdID-Product ID
ConnId-ConnectorID



</string></list></output>)zz",
         0},
        {"RebuildRate",
         defaultHost(),
         {"/c0", "show", "rebuildrate"},
         R"zz(CLI Version = @VERSION@
Operating system = OS
Controller = 0
Status = Success
Description = None


Controller Properties :
=====================

----------------------
Ctrl_Prop       Value 
----------------------
Rebuild Rate(%)    30 
----------------------



</string></list></output>)zz",
         0},
        {"RebuildRateJ",
         defaultHost(),
         {"/c0", "show", "rebuildrate", "J"},
         R"zz({
"Controllers":[
{
	&quot;Command Status&quot; : {
		&quot;CLI Version&quot; : &quot;@VERSION@&quot;,
		&quot;Operating system&quot; : &quot;OS&quot;,
		&quot;Controller&quot; : &quot;0&quot;,
		&quot;Status&quot; : &quot;Success&quot;,
		&quot;Description&quot; : &quot;None&quot;
	},
	&quot;Response Data&quot; : {
		&quot;Controller Properties&quot; : [
			{
				&quot;Ctrl_Prop&quot; : &quot;Rebuild Rate(%)&quot;,
				&quot;Value&quot; : 30
			}
		]
	}
}
]
}

</string></list></output>)zz",
         0},
        {"AbortCcOnError",
         defaultHost(),
         {"/c0", "show", "abortcconerror"},
         R"zz(CLI Version = @VERSION@
Operating system = OS
Controller = 0
Status = Success
Description = None


Controller Properties :
=====================

------------------------
Ctrl_Prop         Value 
------------------------
Abort CC On Error Off   
------------------------



</string></list></output>)zz",
         0},
        {"BgiRateUnavailable",
         defaultHost(),
         {"/c1", "show", "bgirate"},
         R"zz(CLI Version = @VERSION@
Operating system = OS
Controller = 1
Status = Failure
Description = None

Detailed Status :
===============

---------------------------------------------
Ctrl_Prop   Status ErrType ErrCd ErrMsg      
---------------------------------------------
BGI Rate(%) Failed CLI      0xFF Unavailable 
---------------------------------------------



</string></list></output>)zz",
         255},
        {"BgiRateUnavailableJ",
         defaultHost(),
         {"/c1", "show", "bgirate", "J"},
         R"zz({
"Controllers":[
{
	&quot;Command Status&quot; : {
		&quot;CLI Version&quot; : &quot;@VERSION@&quot;,
		&quot;Operating system&quot; : &quot;OS&quot;,
		&quot;Controller&quot; : &quot;1&quot;,
		&quot;Status&quot; : &quot;Failure&quot;,
		&quot;Description&quot; : &quot;None&quot;,
		&quot;Detailed Status&quot; : [
			{
				&quot;Ctrl_Prop&quot; : &quot;BGI Rate(%)&quot;,
				&quot;Status&quot; : &quot;Failed&quot;,
				&quot;ErrType&quot; : &quot;CLI&quot;,
				&quot;ErrCd&quot; : 255,
				&quot;ErrMsg&quot; : &quot;Unavailable&quot;
			}
		]
	}
}
]
}

</string></list></output>)zz",
         255},
        {"Ps",
         defaultHost(),
         {"/c0", "show", "ps"},
         R"zz(CLI Version = @VERSION@
Operating system = OS
Controller = 0
Status = Success
Description = None


Controller Properties :
=====================

-----------------------------------------
Prop                        Description  
-----------------------------------------
SpinDown Unconfigured Drive On           
SpinDown HotSpare           Off          
SpinDown Time               30 minute(s) 
SpinUpEnclDelay             6 second(s)  
SpinUpEnclDriveCount        2            
-----------------------------------------



</string></list></output>)zz",
         0},
        {"PdFailEventOptionsUnsupported",
         defaultHost(),
         {"/c1", "show", "pdfaileventoptions"},
         R"zz(CLI Version = @VERSION@
Operating system = OS
Controller = 1
Status = Failure
Description = None

Detailed Status :
===============

-------------------------------------------------------------------------------
Ctrl_Prop                   Status ErrType ErrCd ErrMsg                        
-------------------------------------------------------------------------------
Drive Failure Event Options Failed CLI      0xFF Degraded Media not supported. 
-------------------------------------------------------------------------------



</string></list></output>)zz",
         255},
        {"RebuildRateRefused",
         sampleHost("properties-fail"),
         {"/c0", "show", "rebuildrate"},
         R"zz(CLI Version = @VERSION@
Operating system = OS
Controller = 0
Status = Failure
Description = None

Detailed Status :
===============

------------------------------------------------------------------------------------------------------------------------------------
Ctrl_Prop       Status ErrType ErrCd ErrMsg                                                                                         
------------------------------------------------------------------------------------------------------------------------------------
Rebuild Rate(%) Failed DCMD      0x4 The requested operation cannot be completed because of a firmware error 0 and sub error code 0 
------------------------------------------------------------------------------------------------------------------------------------



</string></list></output>)zz",
         255},
        {"RebuildRateRefusedJ",
         sampleHost("properties-fail"),
         {"/c0", "show", "rebuildrate", "J"},
         R"zz({
"Controllers":[
{
	&quot;Command Status&quot; : {
		&quot;CLI Version&quot; : &quot;@VERSION@&quot;,
		&quot;Operating system&quot; : &quot;OS&quot;,
		&quot;Controller&quot; : &quot;0&quot;,
		&quot;Status&quot; : &quot;Failure&quot;,
		&quot;Description&quot; : &quot;None&quot;,
		&quot;Detailed Status&quot; : [
			{
				&quot;Ctrl_Prop&quot; : &quot;Rebuild Rate(%)&quot;,
				&quot;Status&quot; : &quot;Failed&quot;,
				&quot;ErrType&quot; : &quot;DCMD&quot;,
				&quot;ErrCd&quot; : 4,
				&quot;ErrMsg&quot; : &quot;The requested operation cannot be completed because of a firmware error 0 and sub error code 0&quot;
			}
		]
	}
}
]
}

</string></list></output>)zz",
         255},
    };
}

INSTANTIATE_TEST_SUITE_P(Runs, CtrlShowE2eTest, ::testing::ValuesIn(showCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the detailed status of a plain show that failed ------------------------------------

struct FailureCase {
    const char* name;
    std::string host;
    const char* controller;
    std::string detailed;  // "Detailed Status" as JSON
    int exitStatus;
    std::vector<std::string> pieces;  // keys of the response that are still there
};

void PrintTo(const FailureCase& c, std::ostream* os)
{
    *os << c.name;
}

class CtrlShowFailureE2eTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(CtrlShowFailureE2eTest, OneRowOfTheLatestFailure)
{
    const FailureCase& c = GetParam();
    ScratchFolder dir;
    RunResult r = runOnHost(dir, c.host, {c.controller, "show", "J"});
    EXPECT_EQ(r.status, c.exitStatus);
    OrderedJson parsed = OrderedJson::parse(documentText(r.out));
    const OrderedJson& ctrl = parsed.at("Controllers").at(0);
    EXPECT_EQ(ctrl.at("Command Status").at("Status"), "Failure");
    EXPECT_EQ(ctrl.at("Command Status").value("Detailed Status", OrderedJson()), OrderedJson::parse(c.detailed));
    for (const std::string& key : c.pieces)
        EXPECT_TRUE(ctrl.at("Response Data").contains(key)) << key;
    ScratchFolder textDir;
    EXPECT_EQ(runOnHost(textDir, c.host, {c.controller, "show"}).status, c.exitStatus);
}

const char kFwErrorText[] =
    "The requested operation cannot be completed because of a firmware error 0 and sub error code 0";

std::string detailedRow(const char* errType, int code, const std::string& message)
{
    return "[" +
           OrderedJson({{"Status", "Failed"}, {"ErrType", errType}, {"ErrCd", code}, {"ErrMsg", message}}).dump() + "]";
}

std::vector<FailureCase> failureCases()
{
    const std::vector<std::string> afterTheConfiguration = {"Product Name", "Physical Drives", "Enclosures",
                                                            "Energy Pack Info"};
    return {
        // The drive groups and the missing drives both fail on the configuration read.
        {"ConfigurationReadFails", defaultRefusing({{kConfigGet, 4}}), "/c0", detailedRow("DCMD", 4, kFwErrorText), 255,
         afterTheConfiguration},
        {"ConfigurationReadFailsWithLowByteZero", defaultRefusing({{kConfigGet, 256}}), "/c0",
         detailedRow("DCMD", 0, "Failed with dcmd status 256 "), 255, afterTheConfiguration},
        // Three steps fail; the detailed status keeps the last one's row only.
        {"ConfigurationAndEnergyPackFail",
         defaultRefusing({{kConfigGet, 4}, {kEnergyPackStatusGet, 6}}),
         "/c0",
         detailedRow("DCMD", 6, "The command is unknown and not supported at this time. Dcmd opcode 0x0"),
         255,
         {"Product Name", "Physical Drives", "Enclosures"}},
        {"EnergyPackStatusFails",
         defaultRefusing({{kEnergyPackStatusGet, 4}}),
         "/c0",
         detailedRow("DCMD", 4, kFwErrorText),
         255,
         {"Drive Groups", "Virtual Drives", "Physical Drives"}},
        // The basic block fails: the show ends, the exit status is the status's low
        // byte, or 255 when that byte is 0.
        {"PersonalityReadFails",
         sampleHost("personality-fails"),
         "/c0",
         detailedRow("-", 2, "Failed to read Controller information."),
         2,
         {"Controller Personality"}},
        {"PersonalityReadFailsWithLowByteZero",
         withFwStatus("personality-fails", 256),
         "/c0",
         detailedRow("-", 0, "Failed to read Controller information."),
         255,
         {"Controller Personality"}},
    };
}

INSTANTIATE_TEST_SUITE_P(Steps, CtrlShowFailureE2eTest, ::testing::ValuesIn(failureCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// "/call show" is each controller's show in turn.
TEST(CtrlShowAllControllersE2eTest, EachControllersShowInTurn)
{
    const std::string opening = envelopeOpening();
    const std::string end = std::string("\n") + kEnd;
    for (bool json : {false, true}) {
        auto run = [&](const char* controller) {
            std::vector<std::string> args = {controller, "show"};
            if (json)
                args.push_back("J");
            ScratchFolder dir;
            RunResult r = runOnHost(dir, defaultHost(), args);
            EXPECT_EQ(r.status, 0) << controller;
            return withSystemTime(r.out);
        };
        const std::string all = run("/call");
        std::vector<std::string> each = {run("/c0"), run("/c1"), run("/c2")};
        if (json) {
            nlohmann::json parsed = nlohmann::json::parse(documentText(all));
            ASSERT_EQ(parsed.at("Controllers").size(), each.size());
            for (size_t i = 0; i < each.size(); ++i)
                EXPECT_EQ(parsed.at("Controllers").at(i),
                          nlohmann::json::parse(documentText(each[i])).at("Controllers").at(0))
                    << i;
        } else {
            std::string expected = opening;
            for (const std::string& one : each) {
                ASSERT_EQ(one.rfind(end), one.size() - end.size()) << one;
                expected += one.substr(opening.size(), one.size() - opening.size() - end.size());
            }
            EXPECT_EQ(all, expected + end);
        }
    }
}

// ---- the log options --------------------------------------------------------------------

// Neither "logfile" nor "nolog" counts as a property: the plain show runs, and its
// document goes to the named file.
TEST(CtrlShowLogOptionsE2eTest, PlainShowRunsWithLogOptions)
{
    ScratchFolder plain;
    RunResult reference = runOnHost(plain, defaultHost(), {"/c1", "show"});
    ASSERT_EQ(reference.status, 0);
    ASSERT_NE(reference.out.find("Controller Personality = HBA"), std::string::npos) << reference.out;
    ScratchFolder logged;
    RunResult r = runOnHost(logged, defaultHost(), {"/c1", "show", "logfile=show.txt"});
    EXPECT_EQ(r.status, 0);
    const std::string opening = envelopeOpening();
    EXPECT_EQ(r.out, opening + "\n" + kEnd);
    // The file holds the document the screen shows without the log options.
    const std::string document =
        reference.out.substr(opening.size(), reference.out.size() - opening.size() - std::string(kEnd).size());
    EXPECT_EQ(withSystemTime(withoutOs(logged.read("show.txt"))) + "\n", withSystemTime(document));
}

// ---- short configuration pages ----------------------------------------------------------

// The pages the shows read are as long as the firmware's header says, which may be
// shorter than their layout: the fields beyond the page's end read as zeros.
TEST(CtrlShowShortPagesE2eTest, FieldsBeyondThePageEndReadAsZeros)
{
    const std::string host = hostEdited("default", [](OrderedJson& i) {
        for (auto [type, number] : {std::pair{1, 0}, {1, 2}, {0, 0}, {0, 8}, {0, 10}})
            i["overrides"]["pages"].push_back({{"type", type}, {"number", number}, {"size", 12}});
    });
    ScratchFolder dir;
    RunResult show = runOnHost(dir, host, {"/c0", "show", "J"});
    ASSERT_EQ(show.status, 0);
    const nlohmann::json block =
        nlohmann::json::parse(documentText(show.out)).at("Controllers").at(0).at("Response Data");
    EXPECT_EQ(block.value("Product Name", ""), "Unavailable");
    EXPECT_EQ(block.value("Board Mfg Date(yyyy/mm/dd)", ""), "0000/00/00");
    EXPECT_EQ(block.value("NVDATA Version", ""), "00.00.00.00");

    RunResult all = runOnHost(dir, host, {"/c0", "show", "all", "J"});
    ASSERT_EQ(all.status, 0);
    const nlohmann::json data =
        nlohmann::json::parse(documentText(all.out)).at("Controllers").at(0).at("Response Data");
    EXPECT_EQ(data.at("Basics").value("Custom Serial Number", ""), "Unavailable");
    EXPECT_EQ(data.at("Version").value("NVDATA Version", ""), "00.00.00.00");

    RunResult system = runOnHost(dir, host, {"show", "J"});
    EXPECT_EQ(system.status, 0);
    EXPECT_NE(system.out.find("&quot;Product Name&quot; : &quot;Unavailable&quot;"), std::string::npos) << system.out;
}

// ---- property words: line -> rows and status --------------------------------------------

struct PropertyCase {
    const char* name;
    std::string host;
    std::vector<std::string> args;
    std::string properties;  // "Controller Properties" as JSON; "" none
    std::string detailed;    // "Detailed Status" as JSON; "" none
    int exitStatus;
};

void PrintTo(const PropertyCase& c, std::ostream* os)
{
    *os << c.name;
}

class CtrlPropertyE2eTest : public ::testing::TestWithParam<PropertyCase> {};

TEST_P(CtrlPropertyE2eTest, RowsAndStatus)
{
    const PropertyCase& c = GetParam();
    std::vector<std::string> args = c.args;
    args.push_back("J");
    ScratchFolder dir;
    RunResult r = runOnHost(dir, c.host, args);
    EXPECT_EQ(r.status, c.exitStatus);
    OrderedJson parsed = OrderedJson::parse(documentText(r.out));
    const OrderedJson& ctrl = parsed.at("Controllers").at(0);
    const OrderedJson& status = ctrl.at("Command Status");
    EXPECT_EQ(status.at("Status"), c.exitStatus == 0 ? "Success" : "Failure");
    EXPECT_EQ(status.at("Description"), "None");
    if (c.detailed.empty()) {
        EXPECT_FALSE(status.contains("Detailed Status")) << status;
    } else {
        EXPECT_EQ(status.value("Detailed Status", OrderedJson()), OrderedJson::parse(c.detailed));
    }
    const OrderedJson data = ctrl.value("Response Data", OrderedJson::object());
    if (c.properties.empty()) {
        EXPECT_TRUE(data.empty()) << data;
    } else {
        EXPECT_EQ(data.value("Controller Properties", OrderedJson()), OrderedJson::parse(c.properties));
        EXPECT_EQ(data.size(), 1u) << data;
    }
    // The text form ends the same way.
    ScratchFolder textDir;
    EXPECT_EQ(runOnHost(textDir, c.host, c.args).status, c.exitStatus);
}

const char kFwError[] =
    R"("ErrType": "DCMD", "ErrCd": 4, )"
    R"("ErrMsg": "The requested operation cannot be completed because of a firmware error 0 and sub error code 0")";
const char kLowByteZero[] = R"("ErrType": "DCMD", "ErrCd": 0, "ErrMsg": "Failed with dcmd status 256 ")";

// One failed row of each key, with the same failure.
std::string failedRows(const std::vector<std::string>& keys, const char* failure, const char* keyName = "Ctrl_Prop")
{
    std::string rows;
    for (const std::string& key : keys)
        rows += std::string(rows.empty() ? "" : ", ") + "{\"" + keyName + "\": \"" + key +
                "\", \"Status\": \"Failed\", " + failure + "}";
    return "[" + rows + "]";
}

std::vector<PropertyCase> propertyCases()
{
    const std::string def = defaultHost();
    const std::string failing = sampleHost("properties-fail");
    const std::string lowByteZero = withFwStatus("properties-fail", 256);
    const std::string oem3 = sampleHost("oem3-controller");
    auto value = [](const char* key, const char* v) {
        return std::string("[{\"Ctrl_Prop\": \"") + key + "\", \"Value\": " + v + "}]";
    };
    auto unavailable = [](const std::vector<std::string>& keys) {
        return failedRows(keys, R"("ErrType": "CLI", "ErrCd": 255, "ErrMsg": "Unavailable")");
    };
    auto unsupported = [](const char* key, const char* text) {
        return std::string("[{\"Ctrl_Prop\": \"") + key +
               "\", \"Status\": \"Failed\", \"ErrType\": \"CLI\", \"ErrCd\": 255, \"ErrMsg\": \"" + text + "\"}]";
    };
    const char* pollInternal = "SMART/Temperature Poll Interval-For Internal PDs only(second(s))";
    const char* pollExternal = "SMART/Temperature Poll Interval-For External PDs only(second(s))";
    const char* timeKey = "Controller Time(Local Time yyyy/mm/dd hh:mm:sec)";
    const std::vector<std::string> degradedKeys = {"Drive Detection Type", "Drive Corrective Action",
                                                   "Drive Error Threshold"};
    return {
        // Numbers: the unit is in the key only.
        {"BgiRate", def, {"/c0", "show", "bgirate"}, value("BGI Rate(%)", "30"), "", 0},
        {"BgiRateUnavailable", def, {"/c1", "show", "bgirate"}, "", unavailable({"BGI Rate(%)"}), 255},
        {"SpinupDriveCount", def, {"/c0", "show", "spinupdrivecount"}, value("Spinup Drive Count", "4"), "", 0},
        {"SpinupDelay", def, {"/c0", "show", "spinupdelay"}, value("Spinup Delay(second(s))", "2"), "", 0},
        {"EccBucketSize", def, {"/c0", "show", "eccbucketsize"}, value("Ecc Bucket Size(Entries)", "15"), "", 0},
        {"EccBucketLeakRate",
         def,
         {"/c0", "show", "eccbucketleakrate"},
         value("Ecc Bucket Leak Rate(minute(s))", "1440"),
         "",
         0},
        {"EccBucketLeakRateWidest",
         defaultWithValues({{"eccBucketLeakRate", 65535}}),
         {"/c0", "show", "eccbucketleakrate"},
         value("Ecc Bucket Leak Rate(minute(s))", "65535"),
         "",
         0},
        {"RebuildRate", def, {"/c0", "show", "rebuildrate"}, value("Rebuild Rate(%)", "30"), "", 0},
        {"RebuildRateUnavailable", def, {"/c1", "show", "rebuildrate"}, "", unavailable({"Rebuild Rate(%)"}), 255},
        {"PrRate", def, {"/c0", "show", "prrate"}, value("Patrol Read Rate(%)", "30"), "", 0},
        {"CcRate", def, {"/c0", "show", "ccrate"}, value("Consistency Check Rate(%)", "30"), "", 0},
        // Coercion: the number before its unit, any other code "Unknown".
        {"CoercionMode", def, {"/c0", "show", "coercionmode"}, value("Drive Coercion Mode", "\"1 (128 MiB)\""), "", 0},
        {"CoercionModeZero",
         defaultWithValues({{"coercionMode", 0}}),
         {"/c0", "show", "coercionmode"},
         value("Drive Coercion Mode", "\"0 (32 MiB)\""),
         "",
         0},
        {"CoercionModeTwo",
         defaultWithValues({{"coercionMode", 2}}),
         {"/c0", "show", "coercionmode"},
         value("Drive Coercion Mode", "\"2 (1 GiB)\""),
         "",
         0},
        {"CoercionModeFive",
         defaultWithValues({{"coercionMode", 5}}),
         {"/c0", "show", "coercionmode"},
         value("Drive Coercion Mode", "\"5 (Unknown)\""),
         "",
         0},
        // Flags: "On" for 1.
        {"AbortCcOnErrorOff", def, {"/c0", "show", "abortcconerror"}, value("Abort CC On Error", "\"Off\""), "", 0},
        {"AbortCcOnErrorOn",
         defaultWithValues({{"OnOffProperties.flags.abortCCOnError", 1}}),
         {"/c0", "show", "abortcconerror"},
         value("Abort CC On Error", "\"On\""),
         "",
         0},
        {"AbortCcOnErrorUnavailable",
         defaultNotReporting({"OnOffProperties.flags.abortCCOnError"}),
         {"/c0", "show", "abortcconerror"},
         "",
         unavailable({"Abort CC On Error"}),
         255},
        {"BootWithPreservedCache",
         defaultWithValues({{"OnOffProperties.flags.allowBootWithPreservedCache", 1}}),
         {"/c0", "show", "bootwithpreservedcache"},
         value("Boot With Preserved Cache", "\"On\""),
         "",
         0},
        {"SupportSsdPatrolRead",
         def,
         {"/c0", "show", "supportssdpatrolread"},
         value("Support SSD Patrol Read", "\"On\""),
         "",
         0},
        {"AutoRebuild", def, {"/c0", "show", "autorebuild"}, value("Auto Rebuild", "\"On\""), "", 0},
        {"ExposeEnclDevice",
         defaultWithValues({{"OnOffProperties.flags.exposeEnclosureDevices", 1}}),
         {"/c0", "show", "exposeencldevice"},
         value("Expose Enclosure Device", "\"On\""),
         "",
         0},
        {"PrCorrectUnconfiguredAreas",
         def,
         {"/c0", "show", "prcorrectunconfiguredareas"},
         value("Patrol Read Correct UnConfigured Areas", "\"Off\""),
         "",
         0},
        {"MaintainPdFailHistory",
         defaultWithValues({{"OnOffProperties.flags.maintainPdFailHistory", 1}}),
         {"/c0", "show", "maintainpdfailhistory"},
         value("Maintain Drive Fail History", "\"On\""),
         "",
         0},
        {"EnergyPackWarning", def, {"/c0", "show", "energypackwarning"}, value("Energy Pack Warning", "\"On\""), "", 0},
        // The controller clock: whole seconds, no test of the value.
        {"Time", def, {"/c0", "show", "time"}, value(timeKey, "\"2026/07/15 10:20:30\""), "", 0},
        {"TimeDropsMilliseconds",
         defaultWithClock(1784110830999ull),
         {"/c0", "show", "time"},
         value(timeKey, "\"2026/07/15 10:20:30\""),
         "",
         0},
        // A clock that counts from boot is shown as a time all the same.
        {"TimeCountedFromBoot", def, {"/c1", "show", "time"}, value(timeKey, "\"1999/12/24 23:59:59\""), "", 0},
        {"TimeZeroIsTheEpoch",
         defaultWithClock(0),
         {"/c0", "show", "time"},
         value(timeKey, "\"1970/01/01 00:00:00\""),
         "",
         0},
        {"TimeRefused",
         defaultClockRefused("0x0004"),
         {"/c0", "show", "time"},
         "",
         failedRows(
             {timeKey},
             R"("ErrType": "IOC", "ErrCd": 4, )"
             R"("ErrMsg": "IOC Status: An internal IOC hardware problem exists or a processing error has occurred")"),
         255},
        {"TimeRefusedWithLowByteZero",
         defaultClockRefused("0x0100"),
         {"/c0", "show", "time"},
         "",
         failedRows({timeKey}, R"("ErrType": "IOC", "ErrCd": 0, "ErrMsg": "The error returned is 256 ")"),
         255},
        // The name: at most 32 characters, each one that cannot be printed a blank.
        {"NameEmpty", def, {"/c0", "show", "name"}, value("Name", "\"\""), "", 0},
        {"Name", defaultWithName("Array01"), {"/c0", "show", "names"}, value("Name", "\"Array01\""), "", 0},
        {"NameOfThirtyTwo",
         defaultWithName("ABCDEFGHIJKLMNOPQRSTUVWXYZ012345"),
         {"/c0", "show", "name"},
         value("Name", "\"ABCDEFGHIJKLMNOPQRSTUVWXYZ012345\""),
         "",
         0},
        {"NameWithTab",
         defaultWithName("left\tright"),
         {"/c0", "show", "name"},
         value("Name", "\"left right\""),
         "",
         0},
        // Emergency spares: asked only when the controller supports them.
        {"EsSmarterOff", def, {"/c0", "show", "essmarter"}, value("Emergency SMARTer", "\"Off\""), "", 0},
        {"EsSmarterOn",
         defaultWithValues({{"OnOffProperties.flags.useEmergencySparesforSMARTer", 1}}),
         {"/c0", "show", "essmarter"},
         value("Emergency SMARTer", "\"On\""),
         "",
         0},
        {"EsSmarterUnsupported",
         def,
         {"/c1", "show", "essmarter"},
         "",
         unsupported("Emergency SMARTer", "Controller does not support Emergency Spare."),
         255},
        {"EsSmarterUnsupportedAdapterWording",
         oem3,
         {"/c0", "show", "essmarter"},
         "",
         unsupported("Emergency SMARTer", "Adapter does not support Emergency Spare."),
         255},
        // Two rows each, the second whatever became of the first.
        {"SmartPollInterval",
         def,
         {"/c0", "show", "smartpollinterval"},
         R"j([{"Ctrl_Prop": "SMART/Temperature Poll Interval-For Internal PDs only(second(s))", "Value": 300},
             {"Ctrl_Prop": "SMART/Temperature Poll Interval-For External PDs only(second(s))", "Value": 300}])j",
         "",
         0},
        {"SmartPollIntervalDriveWording",
         oem3,
         {"/c0", "show", "smartpollinterval"},
         R"j([{"Ctrl_Prop": "SMART/Temperature Poll Interval-For Internal Drives only(second(s))", "Value": 0},
             {"Ctrl_Prop": "SMART/Temperature Poll Interval-For External Drives only(second(s))", "Value": 0}])j",
         "",
         0},
        {"SmartPollIntervalInternalUnavailable",
         defaultNotReporting({"smartPollIntervalInternal"}),
         {"/c0", "show", "smartpollinterval"},
         value(pollExternal, "300"),
         unavailable({pollInternal}),
         255},
        {"Ocr",
         def,
         {"/c0", "show", "ocr"},
         R"j([{"Ctrl_Prop": "Auto Online Controller Reset", "Value": "On"},
             {"Ctrl_Prop": "All Online Controller Reset", "Value": "On"}])j",
         "",
         0},
        {"OcrAllDisabled",
         defaultWithValues({{"OnOffProperties.flags.disableAllOnlineCtrlReset", 1}}),
         {"/c0", "show", "ocr"},
         R"j([{"Ctrl_Prop": "Auto Online Controller Reset", "Value": "On"},
             {"Ctrl_Prop": "All Online Controller Reset", "Value": "Off"}])j",
         "",
         0},
        {"FailOnSmartError",
         defaultWithValues({{"OnOffProperties.flags.failRaidPdOnSMARTer", 1}}),
         {"/c0", "show", "failonsmarterror"},
         R"j([{"Ctrl_Prop": "Fail On Smart Error-RAID PDs", "Value": "On"},
             {"Ctrl_Prop": "Fail On Smart Error-JBOD PDs", "Value": "Off"}])j",
         "",
         0},
        {"FailOnSmartErrorDriveWording",
         oem3,
         {"/c0", "show", "failonsmarterror"},
         R"j([{"Ctrl_Prop": "Fail On Smart Error-RAID Drives", "Value": "Off"},
             {"Ctrl_Prop": "Fail On Smart Error-JBOD Drives", "Value": "Off"}])j",
         "",
         0},
        // Power saving: the data manager's own rows, keyed "Prop".
        {"Ps",
         def,
         {"/c0", "show", "ps"},
         R"j([{"Prop": "SpinDown Unconfigured Drive", "Description": "On"},
             {"Prop": "SpinDown HotSpare", "Description": "Off"},
             {"Prop": "SpinDown Time", "Description": "30 minute(s)"},
             {"Prop": "SpinUpEnclDelay", "Description": "6 second(s)"},
             {"Prop": "SpinUpEnclDriveCount", "Description": "2 "}])j",
         "",
         0},
        {"PowerStateUnsupported",
         def,
         {"/c1", "show", "powerstate"},
         "",
         R"j([{"Prop": "PS", "Status": "Failed", "ErrType": "CLI", "ErrCd": 255,
              "ErrMsg": "Controller does not support Power Savings."}])j",
         255},
        // Degraded media: three rows, or one when the controller has none.
        {"PdFailEventOptions",
         def,
         {"/c0", "show", "pdfaileventoptions"},
         R"j([{"Ctrl_Prop": "Drive Detection Type", "Value": "Disabled"},
             {"Ctrl_Prop": "Drive Corrective Action", "Value": "Only Log Events"},
             {"Ctrl_Prop": "Drive Error Threshold", "Value": "Every 8 Hours"}])j",
         "",
         0},
        {"PdFailEventOptionsSet",
         defaultWithValues({{"pdDegradedMedia.pdDegradedMediaOptions.detectionType", 2},
                            {"pdDegradedMedia.pdDegradedMediaOptions.correctiveAction", 1},
                            {"pdDegradedMedia.pdDegradedMediaOptions.errorThreshold", 3}}),
         {"/c0", "show", "pdfaileventoptions"},
         R"j([{"Ctrl_Prop": "Drive Detection Type", "Value": "Enabled, High latency is Not OK"},
             {"Ctrl_Prop": "Drive Corrective Action", "Value": "Take Corrective Action"},
             {"Ctrl_Prop": "Drive Error Threshold", "Value": "Every 5 minutes"}])j",
         "",
         0},
        {"PdFailEventOptionsDetectionUnavailable",
         defaultNotReporting({"pdDegradedMedia.pdDegradedMediaOptions.detectionType"}),
         {"/c0", "show", "pdfaileventoptions"},
         R"j([{"Ctrl_Prop": "Drive Corrective Action", "Value": "Only Log Events"},
             {"Ctrl_Prop": "Drive Error Threshold", "Value": "Every 8 Hours"}])j",
         unavailable({"Drive Detection Type"}),
         255},
        {"PdFailEventOptionsUnsupported",
         def,
         {"/c1", "show", "pdfaileventoptions"},
         "",
         unsupported("Drive Failure Event Options", "Degraded Media not supported."),
         255},
        // The properties cannot be read: every getter's row carries the firmware's failure.
        {"RebuildRateRefused",
         failing,
         {"/c0", "show", "rebuildrate"},
         "",
         failedRows({"Rebuild Rate(%)"}, kFwError),
         255},
        {"CoercionModeRefused",
         failing,
         {"/c0", "show", "coercionmode"},
         "",
         failedRows({"Drive Coercion Mode"}, kFwError),
         255},
        {"AbortCcOnErrorRefused",
         failing,
         {"/c0", "show", "abortcconerror"},
         "",
         failedRows({"Abort CC On Error"}, kFwError),
         255},
        {"NameRefused", failing, {"/c0", "show", "name"}, "", failedRows({"Name"}, kFwError), 255},
        {"EsSmarterRefused",
         failing,
         {"/c0", "show", "essmarter"},
         "",
         failedRows({"Emergency SMARTer"}, kFwError),
         255},
        {"SmartPollIntervalRefused",
         failing,
         {"/c0", "show", "smartpollinterval"},
         "",
         failedRows({pollInternal, pollExternal}, kFwError),
         255},
        {"OcrRefused",
         failing,
         {"/c0", "show", "ocr"},
         "",
         failedRows({"Auto Online Controller Reset", "All Online Controller Reset"}, kFwError),
         255},
        {"FailOnSmartErrorRefused",
         failing,
         {"/c0", "show", "failonsmarterror"},
         "",
         failedRows({"Fail On Smart Error-RAID PDs", "Fail On Smart Error-JBOD PDs"}, kFwError),
         255},
        {"PsRefused", failing, {"/c0", "show", "ps"}, "", failedRows({"PS"}, kFwError, "Prop"), 255},
        {"PdFailEventOptionsRefused",
         failing,
         {"/c0", "show", "pdfaileventoptions"},
         "",
         failedRows(degradedKeys, kFwError),
         255},
        // The clock is no property: it still answers.
        {"TimeBesideRefusedProperties",
         failing,
         {"/c0", "show", "time"},
         value(timeKey, "\"2026/07/15 10:20:30\""),
         "",
         0},
        // A status whose low byte is 0 is still a failure; the row shows that byte.
        {"RebuildRateRefusedWithLowByteZero",
         lowByteZero,
         {"/c0", "show", "rebuildrate"},
         "",
         failedRows({"Rebuild Rate(%)"}, kLowByteZero),
         255},
        {"EccBucketLeakRateRefusedWithLowByteZero",
         lowByteZero,
         {"/c0", "show", "eccbucketleakrate"},
         "",
         failedRows({"Ecc Bucket Leak Rate(minute(s))"}, kLowByteZero),
         255},
        // The power-saving rows are the data manager's own: they show the whole status.
        {"PsRefusedWithLowByteZero",
         lowByteZero,
         {"/c0", "show", "ps"},
         "",
         failedRows({"PS"}, R"("ErrType": "DCMD", "ErrCd": 256, "ErrMsg": "Failed with dcmd status 256 ")", "Prop"),
         255},
        {"PdFailEventOptionsRefusedWithLowByteZero",
         lowByteZero,
         {"/c0", "show", "pdfaileventoptions"},
         "",
         failedRows(degradedKeys, kLowByteZero),
         255},
    };
}

INSTANTIATE_TEST_SUITE_P(Words, CtrlPropertyE2eTest, ::testing::ValuesIn(propertyCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// A change of one run is what the next run reads: the RAID 10 whose span 0 lost a
// member to a `set offline` is degraded, its span 1 whole.
TEST(CtrlShowAcrossRunsE2eTest, VdStateFollowsItsMembers)
{
    ScratchFolder dir;
    ASSERT_EQ(runOnHost(dir, defaultHost(), {"/c0/e252/s13", "set", "offline"}).status, 0);
    RunResult r = runOnHost(dir, defaultHost(), {"/c0", "show"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(withSystemTime(r.out), envelopeOpening() + withVersion(R"zz(CLI Version = @VERSION@
Operating system = OS
Controller = 0
Status = Success
Description = None

Product Name = QTL 9640-16i RAID
Board Name = 9640-16i
Board Assembly = 03-50107-00001
Board Tracer Number = SV34A1Q0007
Board Revision = A01
Chip Name = QTL3816
Chip Revision = B0
Package Version = 8.10.0.0-00012
Firmware Version = 8.10.0.0-00012
Firmware Security Version Number = 01.02.03.04
NVDATA Version = 0A.0B.0C.0D
Driver Name = qtl_mpi3
Driver Version = 8.10.2.0.0.1
SAS Address = 0x500605b000000010
Serial Number = SV34A1Q0007
Controller Time(LocalTime yyyy/mm/dd hh:mm:sec) = 2026/07/15 10:20:30
System Time(LocalTime yyyy/mm/dd hh:mm:sec) = @SYSTIME@
Board Mfg Date(yyyy/mm/dd) = 2025/11/04
Controller Personality = RAID
Max PCIe Link Rate = 0x08 (16GT/s)
Max PCIe Port Width = 8
PCI Address = 00:3b:00:0
PCIe Link Width = X8 Lane(s)
Current Max PCI Link Speed = 16GT/s
Current PCIe Port Width = 8
SAS/SATA = SAS/SATA-6G, SAS-12G, SAS-22.5G
PCIe = PCIE-8GT, PCIE-16GT
PCI Vendor ID = 0x1000
PCI Device ID = 0x00A5
PCI Subsystem Vendor ID = 0x1000
PCI Subsystem ID = 0x4620
PCI Slot Number = Embedded
Drive Groups = 3

TOPOLOGY :
========

---------------------------------------------------------------------------------
DG Span Row EID:Slot PID Type   State Status  BT        Size PDC  Secured FSpace 
---------------------------------------------------------------------------------
 0 -    -   -        -   RAID1  -     -       N    1.091 TiB dflt N       N      
 0 0    -   -        -   RAID1  -     -       N    1.091 TiB dflt N       N      
 0 0    0   252:0    0   DRIVE  Conf  Online  Y    1.091 TiB dflt N       -      
 0 0    1   252:1    1   DRIVE  Conf  Online  Y    1.091 TiB dflt N       -      
 0 -    -   252:12   12  DRIVE  DHS   Good    -    1.091 TiB -    -       -      
 1 -    -   -        -   RAID5  -     -       Y    3.274 TiB dflt N       Y      
 1 0    -   -        -   RAID5  -     -       Y    3.274 TiB dflt N       Y      
 1 0    0   252:2    2   DRIVE  Conf  Online  Y    1.637 TiB dflt N       -      
 1 0    1   252:3    3   DRIVE  Conf  Online  Y    1.637 TiB dflt N       -      
 1 0    2   252:4    4   DRIVE  Conf  Online  Y    1.637 TiB dflt N       -      
 2 -    -   -        -   RAID10 -     -       N    1.746 TiB dflt N       N      
 2 0    -   -        -   RAID10 -     -       N  894.253 GiB dflt N       N      
 2 0    0   252:13   13  DRIVE  Conf  Offline Y  894.253 GiB dflt N       -      
 2 0    1   252:14   14  DRIVE  Conf  Online  Y  894.253 GiB dflt N       -      
 2 1    -   -        -   RAID10 -     -       Y  894.253 GiB dflt N       N      
 2 1    0   252:15   15  DRIVE  Conf  Online  Y  894.253 GiB dflt N       -      
 2 1    1   252:16   16  DRIVE  Conf  Online  Y  894.253 GiB dflt N       -      
---------------------------------------------------------------------------------

DG-Array Index|VD-Volume|Virtual Drive-Volume|PD-Drive|Span-Span Index|Row-Row Index|EID-Enclosure Persistent ID
PID-Persistent ID|Slot-Drive Bay No|Type-Drive Type|Onln-Online|Rbld-Rebuild|Dgrd-Degraded
Pdgd-Partially degraded|Offln-Offline|BT-Background Task Active
PDC-Drive Write Cache Policy|Frgn-Foreign|Optl-Optimal|FSpace-Free Space Present
dflt-Default|Msng-Missing

Virtual Drives = 4

VD LIST :
=======

------------------------------------------------------------------------
DG/VD TYPE   State Access CurrentCache DefaultCache        Size Name    
------------------------------------------------------------------------
0/0   RAID1  Optl  RW     R,WT         R,WB           1.091 TiB system  
1/1   RAID5  Optl  RW     R,WB         R,WB         976.562 GiB data    
2/3   RAID10 Dgrd  RW     R,WB         R,WB           1.746 TiB         
1/5   RAID5  Optl  RW     NR,WT        NR,WT        488.281 GiB scratch 
------------------------------------------------------------------------

VD-Volume|Virtual Drive-Volume|PD-Drive|Rec=Recovery|OfLn=OffLine|Pdgd=Partially Degraded|Dgrd=Degraded
Optl=Optimal|RO=Read Only|RW=Read Write|CurrentCache-Current Cache Status
R=Read Ahead Always|NR=No Read Ahead|WB=WriteBack|
AWB=Always WriteBack|WT=WriteThrough|Access-Access Policy

Physical Drives = 16

PD LIST :
=======

-------------------------------------------------------------------------------------------------------------------------------------
EID:Slt PID State     Status  DG        Size Intf Med SED_Type SeSz  Model                                    Sp LU/NS Count Alt-EID 
-------------------------------------------------------------------------------------------------------------------------------------
252:0     0 Conf      Online   0   1.091 TiB SAS  HDD -        512B  KS1200SAS10K                             U            1 -       
252:1     1 Conf      Online   0   1.091 TiB SAS  HDD -        512B  KS1200SAS10K                             U            1 -       
252:2     2 Conf      Online   1   1.637 TiB SAS  HDD -        512B  KS1800SAS10K                             U            1 -       
252:3     3 Conf      Online   1   1.637 TiB SAS  HDD -        512B  KS1800SAS10K                             U            1 -       
252:4     4 Conf      Online   1   1.637 TiB SAS  HDD -        512B  KS1800SAS10K                             U            1 -       
252:5     5 GHS       Good     -   1.637 TiB SAS  HDD -        512B  KS1800SAS10K                             U            1 -       
252:6     6 UConf     Good     -   3.638 TiB SATA HDD -        512B  OR4000NM7K2                              U            1 -       
252:7     7 JBOD      Good     - 894.253 GiB SATA SSD -        512B  HS960SATA                                U            1 -       
252:8     8 UConf     Good     -   3.493 TiB NVMe SSD Opal     512B  HN3840U2                                 U            1 -       
252:9     9 UConf     Good     -   3.493 TiB NVMe SSD Opal     512B  HN3840U2                                 U            2 -       
252:10   11 UConfShld Good     -   1.746 TiB SAS  SSD -        512B  HS1920SAS                                U            1 253     
252:12   12 DHS       Good     0   1.091 TiB SAS  HDD -        512B  KS1200SAS10K                             U            1 -       
252:13   13 Conf      Offline  2 894.253 GiB SAS  SSD -        4 KiB HS960SAS4K                               U            1 -       
252:14   14 Conf      Online   2 894.253 GiB SAS  SSD -        4 KiB HS960SAS4K                               U            1 -       
252:15   15 Conf      Online   2 894.253 GiB SAS  SSD -        4 KiB HS960SAS4K                               U            1 -       
252:16   16 Conf      Online   2 894.253 GiB SAS  SSD -        4 KiB HS960SAS4K                               U            1 -       
-------------------------------------------------------------------------------------------------------------------------------------


LU/NS LIST :
==========

---------------------------------------
PID LUN/NSID Index Status         Size 
---------------------------------------
  0 0/-          0 Online    1.091 TiB 
  1 0/-          0 Online    1.091 TiB 
  2 0/-          0 Online    1.637 TiB 
  3 0/-          0 Online    1.637 TiB 
  4 0/-          0 Online    1.637 TiB 
  5 0/-          0 Good      1.637 TiB 
  6 0/-          0 Good      3.638 TiB 
  7 0/-          0 Good    894.253 GiB 
  8 0/1          0 Good      3.493 TiB 
  9 0/1          0 Good      1.746 TiB 
  9 0/2          1 Good      1.746 TiB 
 11 0/-          0 Good      1.746 TiB 
 12 0/-          0 Good      1.091 TiB 
 13 0/-          0 Offline 894.253 GiB 
 14 0/-          0 Online  894.253 GiB 
 15 0/-          0 Online  894.253 GiB 
 16 0/-          0 Online  894.253 GiB 
---------------------------------------

EID-Enclosure Persistent ID|Slt-Slot Number|PID-Persistent ID|DG-DriveGroup
UConf-Unconfigured|UConfUnsp-Unconfigured Unsupported|Conf-Configured|Unusbl-Unusable
GHS-Global Hot Spare|DHS-Dedicated Hot Spare|UConfShld-Unconfigured Shielded|
ConfShld-Configured Shielded|Shld-JBOD Shielded|GHSShld-GHS Shielded|DHSShld-DHS Shielded
UConfSntz-Unconfigured Sanitize|ConfSntz-Configured Sanitize|JBODSntz-JBOD Sanitize|GHSSntz-GHS Sanitize
DHSSntz-DHS Sanitize|UConfDgrd-Unconfigured Degraded|ConfDgrd-Configured Degraded|JBODDgrd-JBOD Degraded
GHSDgrd-GHS Degraded|DHSDgrd-DHS Degraded|Various-Multiple LU/NS Status|Med-Media|SED-Self Encryptive Drive
SeSz-Logical Sector Size|Intf-Interface|Sp-Power state|U-Up/On|D-Down/PowerSave|T-Transitioning|F-Foreign
NS-Namespace|LU-Logical Unit|LUN-Logical Unit Number|NSID-Namespace ID|Alt-EID-Alternate Enclosure Persistent ID
UConfDepop-Unconfigured Depopulation

Enclosures = 1

Enclosure List :
==============

------------------------------------------------------------------------------------------
EID State DeviceType Slots PD Partner-EID Multipath PS Fans TSs Alms SIM ProdID           
------------------------------------------------------------------------------------------
252 OK    Enclosure     20 16 -           No         2    3   2    1   1 ZB-20 Backplane  
------------------------------------------------------------------------------------------

EID-Enclosure Persistent ID |SID-Slot ID |PID-Physical drive Persistent ID |PD-Physical drive count
PS-Power Supply count |TSs-Temperature sensor count |Alms-Alarm count |SIM-SIM Count |ProdID-Product ID
ConnId-ConnectorID


Energy Pack Info :
================

-----------------------------------------------------------------
Type           SubType Voltage(mV) Temperature(C) Status         
-----------------------------------------------------------------
Supercapacitor None           9500             35 Need attention 
-----------------------------------------------------------------



</string></list></output>)zz"));
    RunResult j = runOnHost(dir, defaultHost(), {"/c0", "show", "J"});
    EXPECT_EQ(j.status, 0);
    nlohmann::json data = nlohmann::json::parse(documentText(j.out)).at("Controllers").at(0).at("Response Data");
    std::map<std::string, std::string> vdStates, driveStatus;
    for (const nlohmann::json& vd : data.at("VD LIST"))
        vdStates[vd.at("DG/VD")] = vd.at("State");
    for (const nlohmann::json& pd : data.at("PD LIST"))
        driveStatus[pd.at("EID:Slt")] = pd.at("Status");
    EXPECT_EQ(vdStates,
              (std::map<std::string, std::string>{{"0/0", "Optl"}, {"1/1", "Optl"}, {"2/3", "Dgrd"}, {"1/5", "Optl"}}));
    EXPECT_EQ(driveStatus.at("252:13"), "Offline");
    EXPECT_EQ(driveStatus.at("252:14"), "Online");
}

}  // namespace
