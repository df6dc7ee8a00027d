// The controller show-all command and the detailed controller log end to end on the
// sample hosts: every section of a controller in step order, the wording-3 keys, failed
// steps (one row, the latest; a status whose low byte is 0 still fails), every
// controller at once, and the log's headless results; text and JSON, whole output and
// exit status.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "e2e/E2eTexts.h"
#include "e2e/RunProgram.h"

namespace {

// The bundled host whose controller `instance` answers the DCMDs of `faults` so.
std::string defaultHostFailing(int instance, const std::string& faults)
{
    const std::string at = "\"instance\": " + std::to_string(instance) + ",";
    return defaultHostWith(at, at + R"( "faults": {"dcmd": [)" + faults + "]},");
}

// The personality and the properties reads of controller 1 refused (firmware statuses
// 3 and 4): the status and the properties steps fail, in that order.
std::string twoFailedSteps()
{
    return defaultHostFailing(1, R"({"opcode": "0x010a0100", "fwStatus": 3, "times": 99},
                                    {"opcode": "0x01020100", "fwStatus": 4, "times": 99})");
}

// Controller 1's properties read answers a status whose low byte is 0.
std::string lowByteZero()
{
    return defaultHostFailing(1, R"({"opcode": "0x01020100", "fwStatus": 1, "times": 99})");
}

struct ShowAllCase {
    const char* name;
    std::string host;
    std::vector<std::string> args;
    std::string expected;  // after the envelope's opening; @VERSION@ the program's version
    int exitStatus;
};

void PrintTo(const ShowAllCase& c, std::ostream* os)
{
    *os << c.name;
}

class CtrlShowAllE2eTest : public ::testing::TestWithParam<ShowAllCase> {};

TEST_P(CtrlShowAllE2eTest, WholeOutputAndExitStatus)
{
    const ShowAllCase& c = GetParam();
    ScratchFolder dir;
    RunResult r = runOnHost(dir, c.host, c.args);
    EXPECT_EQ(r.status, c.exitStatus);
    EXPECT_EQ(withSystemTime(r.out), envelopeOpening() + withVersion(c.expected));
    if (std::find(c.args.begin(), c.args.end(), "J") != c.args.end()) {
        nlohmann::json parsed = nlohmann::json::parse(documentText(r.out));
        const nlohmann::json& status = parsed.at("Controllers").at(0).at("Command Status");
        EXPECT_EQ(status.at("Status"), c.exitStatus == 0 ? "Success" : "Failure");
    }
}

std::vector<ShowAllCase> cases()
{
    return {
        {"C0ShowAll",
         defaultHost(),
         {"/c0", "show", "all"},
         R"zz(CLI Version = @VERSION@
Operating system = OS
Controller = 0
Status = Success
Description = None


Basics :
======
Product Name = QTL 9640-16i RAID
Board Name = 9640-16i
Board Assembly = 03-50107-00001
Board Tracer Number = SV34A1Q0007
Board Revision = A01
Chip Name = QTL3816
Chip Revision = B0
Board Mfg Date(yyyy/mm/dd) = 2025/11/04
Board Rework Date(yyyy/mm/dd) = 2026/01/20
Custom Serial Number = SVC-4620-0007
SAS Address = 0x500605b000000010
Serial Number = SV34A1Q0007
Controller Time(LocalTime yyyy/mm/dd hh:mm:sec) = 2026/07/15 10:20:30
System Time(LocalTime yyyy/mm/dd hh:mm:sec) = @SYSTIME@
OEM = Quantrel
SubOEMID = 0
PCI Slot Number = Embedded


Version :
=======
Package Version = 8.10.0.0-00012
Firmware Version = 8.10.0.0-00012
Firmware Security Version Number = 01.02.03.04
FMC Version = 8.10.0.0-00012
FMC Security Version Number = 01.00.00.00
BIOS Version = 8.10.0.0-00012
BIOS Security Version Number = 01.00.00.00
PSOC Hardware Version = 2.00
PSOC Firmware Version = 1.04
PSOC Part Number = PSOC-4620-A2
NVDATA Version = 0A.0B.0C.0D
Driver Name = qtl_mpi3
Driver Version = 8.10.2.0.0.1
AK8 Library Version = 08.1812.0000


HostInterface :
=============
Max PCIe Link Rate = 0x08 (16GT/s)
Max PCIe Port Width = 8
PCI Address = 00:3b:00:0
PCIe Link Width = X8 Lane(s)
Current Max PCI Link Speed = 16GT/s
Current PCIe Port Width = 8


DeviceInterface :
===============
SAS/SATA = SAS/SATA-6G, SAS-12G, SAS-22.5G
PCIe = PCIE-8GT, PCIE-16GT
PCI Vendor ID = 0x1000
PCI Device ID = 0x00A5
PCI Subsystem Vendor ID = 0x1000
PCI Subsystem ID = 0x4620


Status :
======
Controller Status = Need Attention
Status Reason = The energy pack has one or more warnings, Charge Active,Learn Cycle Requested.
VD Count = 4
VD Degraded Count = 0
VD Offline Count = 0
PD Count = 17
PD Drive Count = 16
Critical Predictive Failure PD Drive Count = 0
Failed PD Drive Count = 0
Memory Correctable Errors = 0
Memory Uncorrectable Errors = 0
ECC Bucket Count = 0
Preserved Cache Present = No
System Reboot Required = No
System Shutdown Required = No
Controller Reset Required = No
Security Key Assigned = No
Security Type = None
Failed to get Security key on bootup = No
Bios was not detected during boot = No
Boot Time Secret Key Provider = None
EKM Key Provider = None
Controller must be rebooted to complete security operation = No
Controller has booted into safe mode = No
Personality Change Pending = No
Security Key Rekey Pending = No
Escrow Key Count = 0
Reconfigure types = NVMe reconfigure is not supported
Controller Personality = RAID
First Reporting Device Persistent Id Change Pending = No
Unstable PD Detected = No
Snapdump Prepare Ready State = No
I3C Provisioned ID = 0x0


Supported Controller operations :
===============================
Support Enclosure Affinity = Yes
Support Foreign Config Import = Yes
Support Foreign Config Clear = Yes
Support Self Diagnostic Check = Yes
Support Diag Retention Test = No
Support Cache Offload Info = No
FW and Event Time in GMT = No
Support Abort CC on Error = No
Support Multipath = No
Support Security = No
Support Security Suggest = No
Support Portable Security Key = No
Support Security Key Per PD = No
Support Persistent Id Reuse = Yes
Support LKM = No
Support EKM = No
Support LKM to EKM = No
Support EKM to LKM = No
Support Ldbbm = No
Support Shield State = No
Support SSD Ld Disk Cache Change = No
Support Operation Suspend Resume = Yes
Support Emergency Spares = Yes
Support Device Mgmt PEL = No
Support CC Schedule = Yes
Support PatrolRead = Yes
Support SSD PatrolRead = Yes
Support Resize Array = Yes
Support Drive Performance Monitoring = Yes
Support Emulated Drives = No
Support Limited Dedicated HotSpares = No
Support Factory Defaults set = Yes
Support Personality = No
Support NVCache Info Get = Yes
Support NVCache Erase = No
Support Cache Offload Encryption = No
Support CacheBypass Modes = Yes
Support Purge Cache During VD Delete = Yes
Support BoardLogic Update = No
Support Host Info = Yes
Support Hold-well Health Info = No
Support PCIe Devices = No
Support Extended MPB VPD pages = No
Support Snapdump = Yes
Support Energy Pack = Yes
Support Energy Pack VPD = No
Support Multiple Security keys(One Per PD) = No
Support Platform Security = No
Support SESCtrl In Multipath Config = No
Support R6 Individual PD Suspend/Resume = No
Support SAS Config = No
Support limiting of SAS Link speed = No
Support PCIe Config = No
Support limiting of PCIe Link Speed = No
Support PCIe Config Lane Mapping = No
Support Immediate Auto-configure = Yes
Support NVMe Recover = No
Support PCIe Clock mode = No
Support Enhanced Scheduling = Yes
Support Parallel Drive FW Download = No
Support Replicate IO = No
Support Drive Makers Authority = No
Support SED Drive FW download management = No
Support Escrow Clear = No
Support non-printable characters for keyid = No
Support non-printable characters for securityKey = No
Support non-printable characters for Passphrase = No
Support Reprovision With PSID = No
Support SID Ownership = No
Support SID Ownership Management = No
Lock Key Protection = No Protection
Support PSOC Part Information = Yes
Support PSOC Version Information = Yes
Support Controller Function = No
Support Function Profile management = No
Support Current Debug State settings = No
Support KEK and HMAC salt management = No
Support Factory Repurpose = No
Support Factory Defaults Reset Profile = No
Support LD size assistance = No
Support Debug Authorization = No
Support Snapdump Ext ID = No
Support Controller Function Device assignment = Yes
Support Function Auto Assign Policy = No
Support SVN Management = No
Support Lock Key Get Per PD = No


Supported PD operations :
=======================
Support Force Online = Yes
Support Make Offline = Yes
Support Make Failed = Yes
Support SpinDown Unconfigured = Yes
Support SpinDown HotSpare = Yes
Support SpinDown Configured = Yes
Support T10 Power State = No
Support Temperature Monitoring = Yes
Support WCE = Yes
Support Degraded Media Detection = Yes
Support PD Secure Erase = Yes
Support SSD Wear Gauge = Yes
Support Mark Missing = Yes
Support Replace Missing = Yes
Support Prepare For Removal = Yes
Support Drive Power State Change = No
Support NVMe Reconfigure = No
Support Drive FIPS Compliance Descriptor = Yes
Support Drive AU Controller Function Association = No
Support PD Power Off = No


Supported VD operations :
=======================
Support Changing Read Policy = Yes
Support Changing Write Policy = Yes
Support Changing Disk Cache Policy = Yes
Support Expansion = Yes, with VD Expansion and addition of Drives only
Support LDBBM = No
Support Secure Erase = Yes
Support Unmap for single drive RAID 0 VDs = No
Support Unmap for RAID 0 VDs = No
Support Unmap for RAID 1/10 VDs = No
Support Unmap for RAID 5/50/6/60 VDs = No
Support Writesame Unmap for single drive RAID 0 VDs = No
Support Writesame Unmap for RAID 0 VDs = No
Support Writesame Unmap for RAID 1/10 VDs = No
Support Writesame Unmap for RAID 5/50/6/60 VDs = No
Support T10 Atomicity = No


HwCfg :
=====
NVRAM = Present
NVRAM Size(KiB) = 128
DDR Memory Size(MiB) = 4096
Flash = Present
NOR Flash Size(MiB) = 16
Holdwell Flash Size(MiB) = 0
OCM Memory = Present
OCM Memory Size(MiB) = 0
IRC Memory = Absent
Current Size of FW Cache(MiB) = 4096
DDR Width = 72-bit
Energy Pack = Present
On Board Expander = Absent
Temperature Sensor for Chip = Present
Temperature Sensor for Board = Absent
Upgradable Board Logic = Absent
PCI Switch = Absent
Serial Debugger = Absent
Chip temperature(C) = 52
Controller Fan = Absent


Max. Supported Config :
=====================
Max Number of VDs = 64
Max Number of Physical Drives = 240
Max SAS/SATA Drives = 240
Max NVMe Drives = 32
Max Arrays = 64
Max PD Per Array = 32
Max Spans Per VD = 8
Max Dedicated HSPs = 16
Max Global HSPs = 16
Max VDs Per Array = 16
Max Phys = 16
Max JBODs = 480
Max RAID Configurable PDs = 240
Max Complex RAID VDs = 0
Max Data Transfer Size(Bytes) = 1048576
Max Parallel Commands = 8192
Max NS/LU per JBOD = 0
Max NS/LU per RAID PDs = 0
Max Supported LUNs for SAS PDs = 0
Max Namespaces = 0
Max Persistent Id = 256
Max VD&apos;s per Array in configuration = 0
Max Key Id length = 255
Max Security Key length = 32
Max Secret Key length = 32
Max Parallel FW Download Drives = 0
Max Replicate IO Drives = 0
Max Replicate IO Data Transfer Size(KiB) = 0
Max Supported Escrow Keys = 4
Max Host Phys = 0


Properties :
==========
Rebuild Rate(%) = 30
Patrol Read Rate(%) = 30
BGI Rate(%) = 30
Consistency Check Rate(%) = 30
Expansion Rate(%) = 30
Drive Coercion Mode = 1 (128 MiB)
Auto Rebuild = Yes
Energy Pack Warning = Yes
Data Loss Warning = No
Headless Boot Mode = No
Ecc Bucket Size(Entries) = 15
ECC Bucket Leak Rate(minute(s)) = 1440
Expose Enclosure Devices = No
Maintain Drive Fail History = No
Maintain Drive Fail History - JBOD = No
All Online Controller Reset = Yes
Auto Online Controller Reset = Yes
Drive WCE For Rebuild = No
Abort CC on Error = No
Replace Drive = Yes
HDD SMARTer Enabled = No
SSD SMARTer Enabled = No
PR Correct UnConfigured Areas = No
Support SSD Patrol Read = Yes
SpinDown Unconfigured Drive = Yes
Boot With Preserved Cache = No
SpinDown HotSpare = No
Emergency GHS = No
Emergency UG = No
Emergency SMARTer = No
Fail On SMARTer = No
Fail On Smart Error-JBOD PDs = No
LED management for JBOD = No
SES VPD Association = TargetPort
Base Enclosure Level = Enclosure level enumeration start with Zero
SMART/Temperature PollInterval-For External PDs only(second(s)) = 300
SMART/Temperature PollInterval-For Internal PDs only(second(s)) = 300
SpinDown Time(minute(s)) = 30
Spinup Drive Count = 4
Spinup Delay(second(s)) = 2
Spinup Encl Drive Count = 2
Spinup Enclosure Delay(second(s)) = 6
Drive Detection Type = Disabled
Drive Corrective Action = Only Log Events
Drive Error Threshold = Every 8 Hours
Boot Mode = COE
Name = 
Cache Offload Encryption Type = None
SmartPoll - RAID PDs = Yes
SmartPoll - JBOD PDs = No
PD Temperature Poll = Yes
PD Temperature Poll - RAID = No
PD Temperature Poll - JBOD = No
Security on JBOD = No
Host Managed Security on JBOD = No
ATA Security Commands on JBOD = No
Dedicated Management Host Interface = Disabled
Device Reporting Order = Logical drives are reported after JBOD devices
First Reporting Device Persistent Id = None
Rebuild Operating Mode Priority = Rebuild
PCIe Reference Clock = Default (No Override)
PERST = Default (No Override)
HDD PD spindown at shutdown = Filtered
Spindown direct attached SAS HDD at shutdown = On
Spindown expander attached SAS HDD at shutdown = Off
Spindown direct attached SAS SSD at shutdown = Off
Spindown expander attached SAS SSD at shutdown = Off
Spindown direct attached SATA HDD at shutdown = Off
Spindown expander attached SATA HDD at shutdown = Off
Spindown direct attached SATA SSD at shutdown = Off
Spindown expander attached SATA SSD at shutdown = Off
Spindown direct attached NVME SSD at shutdown = Off
Spindown Switch attached NVME SSD at shutdown = Off
EID retention with i2c transport = No EID Retention across MPI soft reset
EID retention with pcie transport = Always retain EID across MPI soft reset
Security on Unconfigured PD = No
Capture start-of-day PL logs = No
SMART/Temperature Poll Interval-For Internal/External NVMe PDs only(second(s)) = 300
SMART Poll Command Timeout Interval in (second(s)) = 30

LD Defaults :
===========

-------------------------------------------------------------------------------------------------------------------------------------------
Property                 HDD_Default                           SSD_Default                           NVMe_Default                          
-------------------------------------------------------------------------------------------------------------------------------------------
Strip Size               64 KiB                                64 KiB                                64 KiB                                
Write Cache Policy       WriteBack                             WriteBack                             WriteBack                             
Read Cache Policy        Read Ahead                            No Read Ahead                         No Read Ahead                         
Drive Write Cache Policy Default                               Default                               Default                               
Cache Bypass IOSize      64KiB                                 64KiB                                 64KiB                                 
Cache Bypass Mode        Cachebypass Not Performed For Any IOs Cachebypass Not Performed For Any IOs Cachebypass Not Performed For Any IOs 
-------------------------------------------------------------------------------------------------------------------------------------------

Discovery Mode = I2C
Requested Discovery Mode = I2C
Current OOB Interface = 
Instance ID = 0x0


Capabilities :
============
Supported Drive Interfaces = SAS, SATA, NVMe
Supported RAID Levels = RAID0, RAID1, RAID5, RAID6, RAID10, RAID50, RAID60
Mix of SAS-HDD/SATA-HDD in VD = Allowed
Mix of SAS-SSD/SATA-SSD in VD = Allowed
Mix of SSD/HDD in VD = Not Allowed
Mix of SED type(Enterprise, OPAL and RUBY) for Security Enabled Arrays = Not Allowed
Mix of different NS/LU count in a VD = Not Allowed
Mix of NVMe SGL and PRP in a VD = Not Allowed
Supported Drive Media Types = HDD, SSD
Supported VD Cache Policy = WriteThrough
Supported VD HDD Strip Size = 64KiB, 128KiB, 256KiB
Supported VD SSD Strip Size = 64KiB, 128KiB, 256KiB
Supported VD NVMe Strip Size = 
Supported VD Cachebypass size = 


NVCache Information :
===================
NVCache Flash Capacity(MiB) = 8192
Bad Block Capacity(MiB) = 16
Allowable bad blocks consumed(%) = 2


Scheduled Tasks :
===============
Patrol Read Execution Frequency(hours) = 168
Next Patrol Read Start time(LocalTime yyyy/mm/dd hh:mm:sec) = 2026/07/18 03:00:00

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


VD Operations Progress Information :
==================================

------------------------------------------------------------------
DG/LD Operation         Progress% Status      Estimated Time Left 
------------------------------------------------------------------
1/1   Consistency Check 42        In progress 1 Hours 25 Minutes  
1/5   Consistency Check 25        In progress 29 Minutes          
------------------------------------------------------------------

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
        {"C0ShowAllJ",
         defaultHost(),
         {"/c0", "show", "all", "J"},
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
		&quot;Basics&quot; : {
			&quot;Product Name&quot; : &quot;QTL 9640-16i RAID&quot;,
			&quot;Board Name&quot; : &quot;9640-16i&quot;,
			&quot;Board Assembly&quot; : &quot;03-50107-00001&quot;,
			&quot;Board Tracer Number&quot; : &quot;SV34A1Q0007&quot;,
			&quot;Board Revision&quot; : &quot;A01&quot;,
			&quot;Chip Name&quot; : &quot;QTL3816&quot;,
			&quot;Chip Revision&quot; : &quot;B0&quot;,
			&quot;Board Mfg Date(yyyy/mm/dd)&quot; : &quot;2025/11/04&quot;,
			&quot;Board Rework Date(yyyy/mm/dd)&quot; : &quot;2026/01/20&quot;,
			&quot;Custom Serial Number&quot; : &quot;SVC-4620-0007&quot;,
			&quot;SAS Address&quot; : &quot;0x500605b000000010&quot;,
			&quot;Serial Number&quot; : &quot;SV34A1Q0007&quot;,
			&quot;Controller Time(LocalTime yyyy/mm/dd hh:mm:sec)&quot; : &quot;2026/07/15 10:20:30&quot;,
			&quot;System Time(LocalTime yyyy/mm/dd hh:mm:sec)&quot; : &quot;@SYSTIME@&quot;,
			&quot;OEM&quot; : &quot;Quantrel&quot;,
			&quot;SubOEMID&quot; : 0,
			&quot;PCI Slot Number&quot; : &quot;Embedded&quot;
		},
		&quot;Version&quot; : {
			&quot;Package Version&quot; : &quot;8.10.0.0-00012&quot;,
			&quot;Firmware Version&quot; : &quot;8.10.0.0-00012&quot;,
			&quot;Firmware Security Version Number&quot; : &quot;01.02.03.04&quot;,
			&quot;FMC Version&quot; : &quot;8.10.0.0-00012&quot;,
			&quot;FMC Security Version Number&quot; : &quot;01.00.00.00&quot;,
			&quot;BIOS Version&quot; : &quot;8.10.0.0-00012&quot;,
			&quot;BIOS Security Version Number&quot; : &quot;01.00.00.00&quot;,
			&quot;PSOC Hardware Version&quot; : &quot;2.00&quot;,
			&quot;PSOC Firmware Version&quot; : &quot;1.04&quot;,
			&quot;PSOC Part Number&quot; : &quot;PSOC-4620-A2&quot;,
			&quot;NVDATA Version&quot; : &quot;0A.0B.0C.0D&quot;,
			&quot;Driver Name&quot; : &quot;qtl_mpi3&quot;,
			&quot;Driver Version&quot; : &quot;8.10.2.0.0.1&quot;,
			&quot;AK8 Library Version&quot; : &quot;08.1812.0000&quot;
		},
		&quot;HostInterface&quot; : {
			&quot;Max PCIe Link Rate&quot; : &quot;0x08 (16GT/s)&quot;,
			&quot;Max PCIe Port Width&quot; : 8,
			&quot;PCI Address&quot; : &quot;00:3b:00:0&quot;,
			&quot;PCIe Link Width&quot; : &quot;X8 Lane(s)&quot;,
			&quot;Current Max PCI Link Speed&quot; : &quot;16GT/s&quot;,
			&quot;Current PCIe Port Width&quot; : 8
		},
		&quot;DeviceInterface&quot; : {
			&quot;SAS/SATA&quot; : &quot;SAS/SATA-6G, SAS-12G, SAS-22.5G&quot;,
			&quot;PCIe&quot; : &quot;PCIE-8GT, PCIE-16GT&quot;,
			&quot;PCI Vendor ID&quot; : &quot;0x1000&quot;,
			&quot;PCI Device ID&quot; : &quot;0x00A5&quot;,
			&quot;PCI Subsystem Vendor ID&quot; : &quot;0x1000&quot;,
			&quot;PCI Subsystem ID&quot; : &quot;0x4620&quot;
		},
		&quot;Status&quot; : {
			&quot;Controller Status&quot; : &quot;Need Attention&quot;,
			&quot;Status Reason&quot; : &quot;The energy pack has one or more warnings, Charge Active,Learn Cycle Requested.&quot;,
			&quot;VD Count&quot; : 4,
			&quot;VD Degraded Count&quot; : 0,
			&quot;VD Offline Count&quot; : 0,
			&quot;PD Count&quot; : 17,
			&quot;PD Drive Count&quot; : 16,
			&quot;Critical Predictive Failure PD Drive Count&quot; : 0,
			&quot;Failed PD Drive Count&quot; : 0,
			&quot;Memory Correctable Errors&quot; : 0,
			&quot;Memory Uncorrectable Errors&quot; : 0,
			&quot;ECC Bucket Count&quot; : 0,
			&quot;Preserved Cache Present&quot; : &quot;No&quot;,
			&quot;System Reboot Required&quot; : &quot;No&quot;,
			&quot;System Shutdown Required&quot; : &quot;No&quot;,
			&quot;Controller Reset Required&quot; : &quot;No&quot;,
			&quot;Security Key Assigned&quot; : &quot;No&quot;,
			&quot;Security Type&quot; : &quot;None&quot;,
			&quot;Failed to get Security key on bootup&quot; : &quot;No&quot;,
			&quot;Bios was not detected during boot&quot; : &quot;No&quot;,
			&quot;Boot Time Secret Key Provider&quot; : &quot;None&quot;,
			&quot;EKM Key Provider&quot; : &quot;None&quot;,
			&quot;Controller must be rebooted to complete security operation&quot; : &quot;No&quot;,
			&quot;Controller has booted into safe mode&quot; : &quot;No&quot;,
			&quot;Personality Change Pending&quot; : &quot;No&quot;,
			&quot;Security Key Rekey Pending&quot; : &quot;No&quot;,
			&quot;Escrow Key Count&quot; : 0,
			&quot;Reconfigure types&quot; : &quot;NVMe reconfigure is not supported&quot;,
			&quot;Controller Personality&quot; : &quot;RAID&quot;,
			&quot;First Reporting Device Persistent Id Change Pending&quot; : &quot;No&quot;,
			&quot;Unstable PD Detected&quot; : &quot;No&quot;,
			&quot;Snapdump Prepare Ready State&quot; : &quot;No&quot;,
			&quot;I3C Provisioned ID&quot; : &quot;0x0&quot;
		},
		&quot;Supported Controller operations&quot; : {
			&quot;Support Enclosure Affinity&quot; : &quot;Yes&quot;,
			&quot;Support Foreign Config Import&quot; : &quot;Yes&quot;,
			&quot;Support Foreign Config Clear&quot; : &quot;Yes&quot;,
			&quot;Support Self Diagnostic Check&quot; : &quot;Yes&quot;,
			&quot;Support Diag Retention Test&quot; : &quot;No&quot;,
			&quot;Support Cache Offload Info&quot; : &quot;No&quot;,
			&quot;FW and Event Time in GMT&quot; : &quot;No&quot;,
			&quot;Support Abort CC on Error&quot; : &quot;No&quot;,
			&quot;Support Multipath&quot; : &quot;No&quot;,
			&quot;Support Security&quot; : &quot;No&quot;,
			&quot;Support Security Suggest&quot; : &quot;No&quot;,
			&quot;Support Portable Security Key&quot; : &quot;No&quot;,
			&quot;Support Security Key Per PD&quot; : &quot;No&quot;,
			&quot;Support Persistent Id Reuse&quot; : &quot;Yes&quot;,
			&quot;Support LKM&quot; : &quot;No&quot;,
			&quot;Support EKM&quot; : &quot;No&quot;,
			&quot;Support LKM to EKM&quot; : &quot;No&quot;,
			&quot;Support EKM to LKM&quot; : &quot;No&quot;,
			&quot;Support Ldbbm&quot; : &quot;No&quot;,
			&quot;Support Shield State&quot; : &quot;No&quot;,
			&quot;Support SSD Ld Disk Cache Change&quot; : &quot;No&quot;,
			&quot;Support Operation Suspend Resume&quot; : &quot;Yes&quot;,
			&quot;Support Emergency Spares&quot; : &quot;Yes&quot;,
			&quot;Support Device Mgmt PEL&quot; : &quot;No&quot;,
			&quot;Support CC Schedule&quot; : &quot;Yes&quot;,
			&quot;Support PatrolRead&quot; : &quot;Yes&quot;,
			&quot;Support SSD PatrolRead&quot; : &quot;Yes&quot;,
			&quot;Support Resize Array&quot; : &quot;Yes&quot;,
			&quot;Support Drive Performance Monitoring&quot; : &quot;Yes&quot;,
			&quot;Support Emulated Drives&quot; : &quot;No&quot;,
			&quot;Support Limited Dedicated HotSpares&quot; : &quot;No&quot;,
			&quot;Support Factory Defaults set&quot; : &quot;Yes&quot;,
			&quot;Support Personality&quot; : &quot;No&quot;,
			&quot;Support NVCache Info Get&quot; : &quot;Yes&quot;,
			&quot;Support NVCache Erase&quot; : &quot;No&quot;,
			&quot;Support Cache Offload Encryption&quot; : &quot;No&quot;,
			&quot;Support CacheBypass Modes&quot; : &quot;Yes&quot;,
			&quot;Support Purge Cache During VD Delete&quot; : &quot;Yes&quot;,
			&quot;Support BoardLogic Update&quot; : &quot;No&quot;,
			&quot;Support Host Info&quot; : &quot;Yes&quot;,
			&quot;Support Hold-well Health Info&quot; : &quot;No&quot;,
			&quot;Support PCIe Devices&quot; : &quot;No&quot;,
			&quot;Support Extended MPB VPD pages&quot; : &quot;No&quot;,
			&quot;Support Snapdump&quot; : &quot;Yes&quot;,
			&quot;Support Energy Pack&quot; : &quot;Yes&quot;,
			&quot;Support Energy Pack VPD&quot; : &quot;No&quot;,
			&quot;Support Multiple Security keys(One Per PD)&quot; : &quot;No&quot;,
			&quot;Support Platform Security&quot; : &quot;No&quot;,
			&quot;Support SESCtrl In Multipath Config&quot; : &quot;No&quot;,
			&quot;Support R6 Individual PD Suspend/Resume&quot; : &quot;No&quot;,
			&quot;Support SAS Config&quot; : &quot;No&quot;,
			&quot;Support limiting of SAS Link speed&quot; : &quot;No&quot;,
			&quot;Support PCIe Config&quot; : &quot;No&quot;,
			&quot;Support limiting of PCIe Link Speed&quot; : &quot;No&quot;,
			&quot;Support PCIe Config Lane Mapping&quot; : &quot;No&quot;,
			&quot;Support Immediate Auto-configure&quot; : &quot;Yes&quot;,
			&quot;Support NVMe Recover&quot; : &quot;No&quot;,
			&quot;Support PCIe Clock mode&quot; : &quot;No&quot;,
			&quot;Support Enhanced Scheduling&quot; : &quot;Yes&quot;,
			&quot;Support Parallel Drive FW Download&quot; : &quot;No&quot;,
			&quot;Support Replicate IO&quot; : &quot;No&quot;,
			&quot;Support Drive Makers Authority&quot; : &quot;No&quot;,
			&quot;Support SED Drive FW download management&quot; : &quot;No&quot;,
			&quot;Support Escrow Clear&quot; : &quot;No&quot;,
			&quot;Support non-printable characters for keyid&quot; : &quot;No&quot;,
			&quot;Support non-printable characters for securityKey&quot; : &quot;No&quot;,
			&quot;Support non-printable characters for Passphrase&quot; : &quot;No&quot;,
			&quot;Support Reprovision With PSID&quot; : &quot;No&quot;,
			&quot;Support SID Ownership&quot; : &quot;No&quot;,
			&quot;Support SID Ownership Management&quot; : &quot;No&quot;,
			&quot;Lock Key Protection&quot; : &quot;No Protection&quot;,
			&quot;Support PSOC Part Information&quot; : &quot;Yes&quot;,
			&quot;Support PSOC Version Information&quot; : &quot;Yes&quot;,
			&quot;Support Controller Function&quot; : &quot;No&quot;,
			&quot;Support Function Profile management&quot; : &quot;No&quot;,
			&quot;Support Current Debug State settings&quot; : &quot;No&quot;,
			&quot;Support KEK and HMAC salt management&quot; : &quot;No&quot;,
			&quot;Support Factory Repurpose&quot; : &quot;No&quot;,
			&quot;Support Factory Defaults Reset Profile&quot; : &quot;No&quot;,
			&quot;Support LD size assistance&quot; : &quot;No&quot;,
			&quot;Support Debug Authorization&quot; : &quot;No&quot;,
			&quot;Support Snapdump Ext ID&quot; : &quot;No&quot;,
			&quot;Support Controller Function Device assignment&quot; : &quot;Yes&quot;,
			&quot;Support Function Auto Assign Policy&quot; : &quot;No&quot;,
			&quot;Support SVN Management&quot; : &quot;No&quot;,
			&quot;Support Lock Key Get Per PD&quot; : &quot;No&quot;
		},
		&quot;Supported PD operations&quot; : {
			&quot;Support Force Online&quot; : &quot;Yes&quot;,
			&quot;Support Make Offline&quot; : &quot;Yes&quot;,
			&quot;Support Make Failed&quot; : &quot;Yes&quot;,
			&quot;Support SpinDown Unconfigured&quot; : &quot;Yes&quot;,
			&quot;Support SpinDown HotSpare&quot; : &quot;Yes&quot;,
			&quot;Support SpinDown Configured&quot; : &quot;Yes&quot;,
			&quot;Support T10 Power State&quot; : &quot;No&quot;,
			&quot;Support Temperature Monitoring&quot; : &quot;Yes&quot;,
			&quot;Support WCE&quot; : &quot;Yes&quot;,
			&quot;Support Degraded Media Detection&quot; : &quot;Yes&quot;,
			&quot;Support PD Secure Erase&quot; : &quot;Yes&quot;,
			&quot;Support SSD Wear Gauge&quot; : &quot;Yes&quot;,
			&quot;Support Mark Missing&quot; : &quot;Yes&quot;,
			&quot;Support Replace Missing&quot; : &quot;Yes&quot;,
			&quot;Support Prepare For Removal&quot; : &quot;Yes&quot;,
			&quot;Support Drive Power State Change&quot; : &quot;No&quot;,
			&quot;Support NVMe Reconfigure&quot; : &quot;No&quot;,
			&quot;Support Drive FIPS Compliance Descriptor&quot; : &quot;Yes&quot;,
			&quot;Support Drive AU Controller Function Association&quot; : &quot;No&quot;,
			&quot;Support PD Power Off&quot; : &quot;No&quot;
		},
		&quot;Supported VD operations&quot; : {
			&quot;Support Changing Read Policy&quot; : &quot;Yes&quot;,
			&quot;Support Changing Write Policy&quot; : &quot;Yes&quot;,
			&quot;Support Changing Disk Cache Policy&quot; : &quot;Yes&quot;,
			&quot;Support Expansion&quot; : &quot;Yes, with VD Expansion and addition of Drives only&quot;,
			&quot;Support LDBBM&quot; : &quot;No&quot;,
			&quot;Support Secure Erase&quot; : &quot;Yes&quot;,
			&quot;Support Unmap for single drive RAID 0 VDs&quot; : &quot;No&quot;,
			&quot;Support Unmap for RAID 0 VDs&quot; : &quot;No&quot;,
			&quot;Support Unmap for RAID 1/10 VDs&quot; : &quot;No&quot;,
			&quot;Support Unmap for RAID 5/50/6/60 VDs&quot; : &quot;No&quot;,
			&quot;Support Writesame Unmap for single drive RAID 0 VDs&quot; : &quot;No&quot;,
			&quot;Support Writesame Unmap for RAID 0 VDs&quot; : &quot;No&quot;,
			&quot;Support Writesame Unmap for RAID 1/10 VDs&quot; : &quot;No&quot;,
			&quot;Support Writesame Unmap for RAID 5/50/6/60 VDs&quot; : &quot;No&quot;,
			&quot;Support T10 Atomicity&quot; : &quot;No&quot;
		},
		&quot;HwCfg&quot; : {
			&quot;NVRAM&quot; : &quot;Present&quot;,
			&quot;NVRAM Size(KiB)&quot; : 128,
			&quot;DDR Memory Size(MiB)&quot; : 4096,
			&quot;Flash&quot; : &quot;Present&quot;,
			&quot;NOR Flash Size(MiB)&quot; : 16,
			&quot;Holdwell Flash Size(MiB)&quot; : 0,
			&quot;OCM Memory&quot; : &quot;Present&quot;,
			&quot;OCM Memory Size(MiB)&quot; : 0,
			&quot;IRC Memory&quot; : &quot;Absent&quot;,
			&quot;Current Size of FW Cache(MiB)&quot; : 4096,
			&quot;DDR Width&quot; : &quot;72-bit&quot;,
			&quot;Energy Pack&quot; : &quot;Present&quot;,
			&quot;On Board Expander&quot; : &quot;Absent&quot;,
			&quot;Temperature Sensor for Chip&quot; : &quot;Present&quot;,
			&quot;Temperature Sensor for Board&quot; : &quot;Absent&quot;,
			&quot;Upgradable Board Logic&quot; : &quot;Absent&quot;,
			&quot;PCI Switch&quot; : &quot;Absent&quot;,
			&quot;Serial Debugger&quot; : &quot;Absent&quot;,
			&quot;Chip temperature(C)&quot; : 52,
			&quot;Controller Fan&quot; : &quot;Absent&quot;
		},
		&quot;Max. Supported Config&quot; : {
			&quot;Max Number of VDs&quot; : 64,
			&quot;Max Number of Physical Drives&quot; : 240,
			&quot;Max SAS/SATA Drives&quot; : 240,
			&quot;Max NVMe Drives&quot; : 32,
			&quot;Max Arrays&quot; : 64,
			&quot;Max PD Per Array&quot; : 32,
			&quot;Max Spans Per VD&quot; : 8,
			&quot;Max Dedicated HSPs&quot; : 16,
			&quot;Max Global HSPs&quot; : 16,
			&quot;Max VDs Per Array&quot; : 16,
			&quot;Max Phys&quot; : 16,
			&quot;Max JBODs&quot; : 480,
			&quot;Max RAID Configurable PDs&quot; : 240,
			&quot;Max Complex RAID VDs&quot; : 0,
			&quot;Max Data Transfer Size(Bytes)&quot; : 1048576,
			&quot;Max Parallel Commands&quot; : 8192,
			&quot;Max NS/LU per JBOD&quot; : 0,
			&quot;Max NS/LU per RAID PDs&quot; : 0,
			&quot;Max Supported LUNs for SAS PDs&quot; : 0,
			&quot;Max Namespaces&quot; : 0,
			&quot;Max Persistent Id&quot; : 256,
			&quot;Max VD&apos;s per Array in configuration&quot; : 0,
			&quot;Max Key Id length&quot; : 255,
			&quot;Max Security Key length&quot; : 32,
			&quot;Max Secret Key length&quot; : 32,
			&quot;Max Parallel FW Download Drives&quot; : 0,
			&quot;Max Replicate IO Drives&quot; : 0,
			&quot;Max Replicate IO Data Transfer Size(KiB)&quot; : 0,
			&quot;Max Supported Escrow Keys&quot; : 4,
			&quot;Max Host Phys&quot; : 0
		},
		&quot;Properties&quot; : {
			&quot;Rebuild Rate(%)&quot; : 30,
			&quot;Patrol Read Rate(%)&quot; : 30,
			&quot;BGI Rate(%)&quot; : 30,
			&quot;Consistency Check Rate(%)&quot; : 30,
			&quot;Expansion Rate(%)&quot; : 30,
			&quot;Drive Coercion Mode&quot; : &quot;1 (128 MiB)&quot;,
			&quot;Auto Rebuild&quot; : &quot;Yes&quot;,
			&quot;Energy Pack Warning&quot; : &quot;Yes&quot;,
			&quot;Data Loss Warning&quot; : &quot;No&quot;,
			&quot;Headless Boot Mode&quot; : &quot;No&quot;,
			&quot;Ecc Bucket Size(Entries)&quot; : 15,
			&quot;ECC Bucket Leak Rate(minute(s))&quot; : 1440,
			&quot;Expose Enclosure Devices&quot; : &quot;No&quot;,
			&quot;Maintain Drive Fail History&quot; : &quot;No&quot;,
			&quot;Maintain Drive Fail History - JBOD&quot; : &quot;No&quot;,
			&quot;All Online Controller Reset&quot; : &quot;Yes&quot;,
			&quot;Auto Online Controller Reset&quot; : &quot;Yes&quot;,
			&quot;Drive WCE For Rebuild&quot; : &quot;No&quot;,
			&quot;Abort CC on Error&quot; : &quot;No&quot;,
			&quot;Replace Drive&quot; : &quot;Yes&quot;,
			&quot;HDD SMARTer Enabled&quot; : &quot;No&quot;,
			&quot;SSD SMARTer Enabled&quot; : &quot;No&quot;,
			&quot;PR Correct UnConfigured Areas&quot; : &quot;No&quot;,
			&quot;Support SSD Patrol Read&quot; : &quot;Yes&quot;,
			&quot;SpinDown Unconfigured Drive&quot; : &quot;Yes&quot;,
			&quot;Boot With Preserved Cache&quot; : &quot;No&quot;,
			&quot;SpinDown HotSpare&quot; : &quot;No&quot;,
			&quot;Emergency GHS&quot; : &quot;No&quot;,
			&quot;Emergency UG&quot; : &quot;No&quot;,
			&quot;Emergency SMARTer&quot; : &quot;No&quot;,
			&quot;Fail On SMARTer&quot; : &quot;No&quot;,
			&quot;Fail On Smart Error-JBOD PDs&quot; : &quot;No&quot;,
			&quot;LED management for JBOD&quot; : &quot;No&quot;,
			&quot;SES VPD Association&quot; : &quot;TargetPort&quot;,
			&quot;Base Enclosure Level&quot; : &quot;Enclosure level enumeration start with Zero&quot;,
			&quot;SMART/Temperature PollInterval-For External PDs only(second(s))&quot; : 300,
			&quot;SMART/Temperature PollInterval-For Internal PDs only(second(s))&quot; : 300,
			&quot;SpinDown Time(minute(s))&quot; : 30,
			&quot;Spinup Drive Count&quot; : 4,
			&quot;Spinup Delay(second(s))&quot; : 2,
			&quot;Spinup Encl Drive Count&quot; : 2,
			&quot;Spinup Enclosure Delay(second(s))&quot; : 6,
			&quot;Drive Detection Type&quot; : &quot;Disabled&quot;,
			&quot;Drive Corrective Action&quot; : &quot;Only Log Events&quot;,
			&quot;Drive Error Threshold&quot; : &quot;Every 8 Hours&quot;,
			&quot;Boot Mode&quot; : &quot;COE&quot;,
			&quot;Name&quot; : &quot;&quot;,
			&quot;Cache Offload Encryption Type&quot; : &quot;None&quot;,
			&quot;SmartPoll - RAID PDs&quot; : &quot;Yes&quot;,
			&quot;SmartPoll - JBOD PDs&quot; : &quot;No&quot;,
			&quot;PD Temperature Poll&quot; : &quot;Yes&quot;,
			&quot;PD Temperature Poll - RAID&quot; : &quot;No&quot;,
			&quot;PD Temperature Poll - JBOD&quot; : &quot;No&quot;,
			&quot;Security on JBOD&quot; : &quot;No&quot;,
			&quot;Host Managed Security on JBOD&quot; : &quot;No&quot;,
			&quot;ATA Security Commands on JBOD&quot; : &quot;No&quot;,
			&quot;Dedicated Management Host Interface&quot; : &quot;Disabled&quot;,
			&quot;Device Reporting Order&quot; : &quot;Logical drives are reported after JBOD devices&quot;,
			&quot;First Reporting Device Persistent Id&quot; : &quot;None&quot;,
			&quot;Rebuild Operating Mode Priority&quot; : &quot;Rebuild&quot;,
			&quot;PCIe Reference Clock&quot; : &quot;Default (No Override)&quot;,
			&quot;PERST&quot; : &quot;Default (No Override)&quot;,
			&quot;HDD PD spindown at shutdown&quot; : &quot;Filtered&quot;,
			&quot;Spindown direct attached SAS HDD at shutdown&quot; : &quot;On&quot;,
			&quot;Spindown expander attached SAS HDD at shutdown&quot; : &quot;Off&quot;,
			&quot;Spindown direct attached SAS SSD at shutdown&quot; : &quot;Off&quot;,
			&quot;Spindown expander attached SAS SSD at shutdown&quot; : &quot;Off&quot;,
			&quot;Spindown direct attached SATA HDD at shutdown&quot; : &quot;Off&quot;,
			&quot;Spindown expander attached SATA HDD at shutdown&quot; : &quot;Off&quot;,
			&quot;Spindown direct attached SATA SSD at shutdown&quot; : &quot;Off&quot;,
			&quot;Spindown expander attached SATA SSD at shutdown&quot; : &quot;Off&quot;,
			&quot;Spindown direct attached NVME SSD at shutdown&quot; : &quot;Off&quot;,
			&quot;Spindown Switch attached NVME SSD at shutdown&quot; : &quot;Off&quot;,
			&quot;EID retention with i2c transport&quot; : &quot;No EID Retention across MPI soft reset&quot;,
			&quot;EID retention with pcie transport&quot; : &quot;Always retain EID across MPI soft reset&quot;,
			&quot;Security on Unconfigured PD&quot; : &quot;No&quot;,
			&quot;Capture start-of-day PL logs&quot; : &quot;No&quot;,
			&quot;SMART/Temperature Poll Interval-For Internal/External NVMe PDs only(second(s))&quot; : 300,
			&quot;SMART Poll Command Timeout Interval in (second(s))&quot; : 30,
			&quot;LD Defaults&quot; : [
				{
					&quot;Property&quot; : &quot;Strip Size&quot;,
					&quot;HDD_Default&quot; : &quot;64 KiB&quot;,
					&quot;SSD_Default&quot; : &quot;64 KiB&quot;,
					&quot;NVMe_Default&quot; : &quot;64 KiB&quot;
				},
				{
					&quot;Property&quot; : &quot;Write Cache Policy&quot;,
					&quot;HDD_Default&quot; : &quot;WriteBack&quot;,
					&quot;SSD_Default&quot; : &quot;WriteBack&quot;,
					&quot;NVMe_Default&quot; : &quot;WriteBack&quot;
				},
				{
					&quot;Property&quot; : &quot;Read Cache Policy&quot;,
					&quot;HDD_Default&quot; : &quot;Read Ahead&quot;,
					&quot;SSD_Default&quot; : &quot;No Read Ahead&quot;,
					&quot;NVMe_Default&quot; : &quot;No Read Ahead&quot;
				},
				{
					&quot;Property&quot; : &quot;Drive Write Cache Policy&quot;,
					&quot;HDD_Default&quot; : &quot;Default&quot;,
					&quot;SSD_Default&quot; : &quot;Default&quot;,
					&quot;NVMe_Default&quot; : &quot;Default&quot;
				},
				{
					&quot;Property&quot; : &quot;Cache Bypass IOSize&quot;,
					&quot;HDD_Default&quot; : &quot;64KiB&quot;,
					&quot;SSD_Default&quot; : &quot;64KiB&quot;,
					&quot;NVMe_Default&quot; : &quot;64KiB&quot;
				},
				{
					&quot;Property&quot; : &quot;Cache Bypass Mode&quot;,
					&quot;HDD_Default&quot; : &quot;Cachebypass Not Performed For Any IOs&quot;,
					&quot;SSD_Default&quot; : &quot;Cachebypass Not Performed For Any IOs&quot;,
					&quot;NVMe_Default&quot; : &quot;Cachebypass Not Performed For Any IOs&quot;
				}
			],
			&quot;Discovery Mode&quot; : &quot;I2C&quot;,
			&quot;Requested Discovery Mode&quot; : &quot;I2C&quot;,
			&quot;Current OOB Interface&quot; : &quot;&quot;,
			&quot;Instance ID&quot; : &quot;0x0&quot;
		},
		&quot;Capabilities&quot; : {
			&quot;Supported Drive Interfaces&quot; : &quot;SAS, SATA, NVMe&quot;,
			&quot;Supported RAID Levels&quot; : &quot;RAID0, RAID1, RAID5, RAID6, RAID10, RAID50, RAID60&quot;,
			&quot;Mix of SAS-HDD/SATA-HDD in VD&quot; : &quot;Allowed&quot;,
			&quot;Mix of SAS-SSD/SATA-SSD in VD&quot; : &quot;Allowed&quot;,
			&quot;Mix of SSD/HDD in VD&quot; : &quot;Not Allowed&quot;,
			&quot;Mix of SED type(Enterprise, OPAL and RUBY) for Security Enabled Arrays&quot; : &quot;Not Allowed&quot;,
			&quot;Mix of different NS/LU count in a VD&quot; : &quot;Not Allowed&quot;,
			&quot;Mix of NVMe SGL and PRP in a VD&quot; : &quot;Not Allowed&quot;,
			&quot;Supported Drive Media Types&quot; : &quot;HDD, SSD&quot;,
			&quot;Supported VD Cache Policy&quot; : &quot;WriteThrough&quot;,
			&quot;Supported VD HDD Strip Size&quot; : &quot;64KiB, 128KiB, 256KiB&quot;,
			&quot;Supported VD SSD Strip Size&quot; : &quot;64KiB, 128KiB, 256KiB&quot;,
			&quot;Supported VD NVMe Strip Size&quot; : &quot;&quot;,
			&quot;Supported VD Cachebypass size&quot; : &quot;&quot;
		},
		&quot;NVCache Information&quot; : {
			&quot;NVCache Flash Capacity(MiB)&quot; : 8192,
			&quot;Bad Block Capacity(MiB)&quot; : 16,
			&quot;Allowable bad blocks consumed(%)&quot; : 2
		},
		&quot;Scheduled Tasks&quot; : {
			&quot;Patrol Read Execution Frequency(hours)&quot; : &quot;168&quot;,
			&quot;Next Patrol Read Start time(LocalTime yyyy/mm/dd hh:mm:sec)&quot; : &quot;2026/07/18 03:00:00&quot;
		},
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
		&quot;VD Operations Progress Information&quot; : [
			{
				&quot;DG/LD&quot; : &quot;1/1&quot;,
				&quot;Operation&quot; : &quot;Consistency Check&quot;,
				&quot;Progress%&quot; : &quot;42&quot;,
				&quot;Status&quot; : &quot;In progress&quot;,
				&quot;Estimated Time Left&quot; : &quot;1 Hours 25 Minutes&quot;
			},
			{
				&quot;DG/LD&quot; : &quot;1/5&quot;,
				&quot;Operation&quot; : &quot;Consistency Check&quot;,
				&quot;Progress%&quot; : &quot;25&quot;,
				&quot;Status&quot; : &quot;In progress&quot;,
				&quot;Estimated Time Left&quot; : &quot;29 Minutes&quot;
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
        {"C1ShowAll",
         defaultHost(),
         {"/c1", "show", "all"},
         R"zz(CLI Version = @VERSION@
Operating system = OS
Controller = 1
Status = Success
Description = None


Basics :
======
Product Name = QTL 9600-16e HBA
Board Name = 9600-16e
Board Assembly = 03-50114-00002
Board Tracer Number = SV34A1H0012
Board Revision = A00
Chip Name = QTL3816
Chip Revision = B0
Board Mfg Date(yyyy/mm/dd) = 2025/11/04
Board Rework Date(yyyy/mm/dd) = 2026/01/20
Custom Serial Number = Unavailable
SAS Address = 0x500605b000000020
Serial Number = SV34A1H0012
Controller Time(Milliseconds after boot) = 0xdc46c327ff
System Time(LocalTime yyyy/mm/dd hh:mm:sec) = @SYSTIME@
OEM = Quantrel
SubOEMID = 0
PCI Slot Number = 3


Version :
=======
Package Version = 8.10.0.0-00012
Firmware Version = 8.10.0.0-00012
Firmware Security Version Number = 00.00.00.01
FMC Version = 8.10.0.0-00012
FMC Security Version Number = 00.00.00.01
BSP Version = 8.10.0.0-00012
BSP Security Version Number = 00.00.00.01
BIOS Version = 8.10.0.0-00012
BIOS Security Version Number = 00.00.00.01
HIIM Version = 8.10.0.0-00012
HIIM Security Version Number = 00.00.00.01
HIIA Version = 8.10.0.0-00012
HIIA Security Version Number = 00.00.00.01
OEM Version = 8.10.0.0-00012
OEM Security Version Number = 00.00.00.01
PSOC Hardware Version = 2.00
PSOC Firmware Version = 1.04
PSOC Part Number = PSOC-4640-A2
NVDATA Version = 0A.0B.0C.00
Driver Name = qtl_mpi3
Driver Version = 8.10.2.0.0.1
AK8 Library Version = 08.1812.0000


HostInterface :
=============
Max PCIe Link Rate = 0x08 (16GT/s)
Max PCIe Port Width = 8
PCI Address = 00:5e:00:0
PCIe Link Width = X8 Lane(s)
Current Max PCI Link Speed = 16GT/s
Current PCIe Port Width = 8


DeviceInterface :
===============
SAS/SATA = SAS/SATA-6G, SAS-12G, SAS-22.5G
PCIe = PCIE-8GT, PCIE-16GT
PCI Vendor ID = 0x1000
PCI Device ID = 0x00A6
PCI Subsystem Vendor ID = 0x1000
PCI Subsystem ID = 0x4640


Status :
======
Controller Status = Optimal
VD Count = 0
VD Degraded Count = 0
VD Offline Count = 0
PD Count = 5
PD Drive Count = 4
Critical Predictive Failure PD Drive Count = 0
Failed PD Drive Count = 0
Memory Correctable Errors = 0
Memory Uncorrectable Errors = 0
ECC Bucket Count = 0
Preserved Cache Present = No
System Reboot Required = No
System Shutdown Required = No
Controller Reset Required = No
Security Key Assigned = No
Security Type = None
Failed to get Security key on bootup = No
Bios was not detected during boot = No
Boot Time Secret Key Provider = None
EKM Key Provider = None
Controller must be rebooted to complete security operation = No
Controller has booted into safe mode = No
Personality Change Pending = No
Security Key Rekey Pending = No
Escrow Key Count = 0
Reconfigure types = NVMe reconfigure is not supported
Controller Personality = HBA
First Reporting Device Persistent Id Change Pending = No
Unstable PD Detected = No
Snapdump Prepare Ready State = No
I3C Provisioned ID = 0x0


Supported Controller operations :
===============================
Support Enclosure Affinity = No
Support Foreign Config Import = No
Support Foreign Config Clear = No
Support Self Diagnostic Check = No
Support Diag Retention Test = No
Support Cache Offload Info = No
FW and Event Time in GMT = No
Support Abort CC on Error = No
Support Multipath = No
Support Security = No
Support Security Suggest = No
Support Portable Security Key = No
Support Security Key Per PD = No
Support Persistent Id Reuse = No
Support LKM = No
Support EKM = No
Support LKM to EKM = No
Support EKM to LKM = No
Support Ldbbm = No
Support Shield State = No
Support SSD Ld Disk Cache Change = No
Support Operation Suspend Resume = No
Support Emergency Spares = No
Support Device Mgmt PEL = No
Support CC Schedule = No
Support PatrolRead = No
Support SSD PatrolRead = No
Support Resize Array = No
Support Drive Performance Monitoring = No
Support Emulated Drives = No
Support Limited Dedicated HotSpares = No
Support Factory Defaults set = No
Support Personality = No
Support NVCache Info Get = Yes
Support NVCache Erase = No
Support Cache Offload Encryption = No
Support CacheBypass Modes = No
Support Purge Cache During VD Delete = No
Support BoardLogic Update = No
Support Host Info = Yes
Support Hold-well Health Info = No
Support PCIe Devices = No
Support Extended MPB VPD pages = No
Support Snapdump = No
Support Energy Pack = No
Support Energy Pack VPD = No
Support Multiple Security keys(One Per PD) = No
Support Platform Security = No
Support SESCtrl In Multipath Config = No
Support R6 Individual PD Suspend/Resume = No
Support SAS Config = No
Support limiting of SAS Link speed = No
Support PCIe Config = No
Support limiting of PCIe Link Speed = No
Support PCIe Config Lane Mapping = No
Support Immediate Auto-configure = No
Support NVMe Recover = No
Support PCIe Clock mode = No
Support Enhanced Scheduling = No
Support Parallel Drive FW Download = No
Support Replicate IO = No
Support Drive Makers Authority = No
Support SED Drive FW download management = No
Support Escrow Clear = No
Support non-printable characters for keyid = No
Support non-printable characters for securityKey = No
Support non-printable characters for Passphrase = No
Support Reprovision With PSID = No
Support SID Ownership = No
Support SID Ownership Management = No
Lock Key Protection = No Protection
Support PSOC Part Information = Yes
Support PSOC Version Information = Yes
Support Controller Function = No
Support Function Profile management = No
Support Current Debug State settings = No
Support KEK and HMAC salt management = No
Support Factory Repurpose = No
Support Factory Defaults Reset Profile = No
Support LD size assistance = No
Support Debug Authorization = No
Support Snapdump Ext ID = No
Support Controller Function Device assignment = Yes
Support Function Auto Assign Policy = No
Support SVN Management = No
Support Lock Key Get Per PD = No


Supported PD operations :
=======================
Support Force Online = No
Support Make Offline = No
Support Make Failed = No
Support SpinDown Unconfigured = No
Support SpinDown HotSpare = No
Support SpinDown Configured = No
Support T10 Power State = No
Support Temperature Monitoring = No
Support WCE = No
Support Degraded Media Detection = No
Support PD Secure Erase = No
Support SSD Wear Gauge = No
Support Mark Missing = No
Support Replace Missing = No
Support Prepare For Removal = No
Support Drive Power State Change = No
Support NVMe Reconfigure = No
Support Drive FIPS Compliance Descriptor = No
Support Drive AU Controller Function Association = No
Support PD Power Off = No


Supported VD operations :
=======================
Support Changing Read Policy = No
Support Changing Write Policy = No
Support Changing Disk Cache Policy = No
Support Expansion = No
Support LDBBM = No
Support Secure Erase = No
Support Unmap for single drive RAID 0 VDs = No
Support Unmap for RAID 0 VDs = No
Support Unmap for RAID 1/10 VDs = No
Support Unmap for RAID 5/50/6/60 VDs = No
Support Writesame Unmap for single drive RAID 0 VDs = No
Support Writesame Unmap for RAID 0 VDs = No
Support Writesame Unmap for RAID 1/10 VDs = No
Support Writesame Unmap for RAID 5/50/6/60 VDs = No
Support T10 Atomicity = No


HwCfg :
=====
NVRAM = Absent
DDR Memory Size(MiB) = 0
Flash = Absent
Holdwell Flash Size(MiB) = 0
OCM Memory = Absent
IRC Memory = Absent
Current Size of FW Cache(MiB) = 0
DDR Width = 72-bit
Energy Pack = Absent
On Board Expander = Absent
Temperature Sensor for Chip = Absent
Temperature Sensor for Board = Absent
Upgradable Board Logic = Absent
PCI Switch = Absent
Serial Debugger = Absent
Controller Fan = Absent


Max. Supported Config :
=====================
Max Number of VDs = 0
Max Number of Physical Drives = 0
Max SAS/SATA Drives = 0
Max NVMe Drives = 0
Max Arrays = 0
Max PD Per Array = 0
Max Spans Per VD = 0
Max Dedicated HSPs = 0
Max Global HSPs = 0
Max VDs Per Array = 0
Max Phys = 0
Max JBODs = 0
Max RAID Configurable PDs = 0
Max Complex RAID VDs = 0
Max Data Transfer Size(Bytes) = 0
Max Parallel Commands = 0
Max NS/LU per JBOD = 0
Max NS/LU per RAID PDs = 0
Max Supported LUNs for SAS PDs = 0
Max Namespaces = 0
Max Persistent Id = 256
Max VD&apos;s per Array in configuration = 0
Max Key Id length = 0
Max Security Key length = 0
Max Secret Key length = 0
Max Parallel FW Download Drives = 0
Max Replicate IO Drives = 0
Max Replicate IO Data Transfer Size(KiB) = 0
Max Supported Escrow Keys = 4
Max Host Phys = 0


Properties :
==========
Drive Coercion Mode = 0 (32 MiB)
Auto Rebuild = No
Energy Pack Warning = No
Data Loss Warning = No
Headless Boot Mode = No
Ecc Bucket Size(Entries) = 0
ECC Bucket Leak Rate(minute(s)) = 0
Expose Enclosure Devices = No
Maintain Drive Fail History = No
Maintain Drive Fail History - JBOD = No
All Online Controller Reset = Yes
Auto Online Controller Reset = Yes
Drive WCE For Rebuild = No
Abort CC on Error = No
Replace Drive = No
HDD SMARTer Enabled = No
SSD SMARTer Enabled = No
PR Correct UnConfigured Areas = No
Support SSD Patrol Read = No
SpinDown Unconfigured Drive = No
Boot With Preserved Cache = No
SpinDown HotSpare = No
Emergency GHS = No
Emergency UG = No
Emergency SMARTer = No
Fail On SMARTer = No
Fail On Smart Error-JBOD PDs = No
LED management for JBOD = No
SES VPD Association = TargetPort
Base Enclosure Level = Enclosure level enumeration start with Zero
SMART/Temperature PollInterval-For External PDs only(second(s)) = 300
SMART/Temperature PollInterval-For Internal PDs only(second(s)) = 300
SpinDown Time(minute(s)) = 0
Spinup Drive Count = 0
Spinup Delay(second(s)) = 0
Spinup Encl Drive Count = 0
Spinup Enclosure Delay(second(s)) = 0
Drive Detection Type = Disabled
Drive Corrective Action = Only Log Events
Drive Error Threshold = Every 8 Hours
Boot Mode = COE
Name = 
Cache Offload Encryption Type = None
SmartPoll - RAID PDs = No
SmartPoll - JBOD PDs = Yes
PD Temperature Poll = Yes
PD Temperature Poll - RAID = No
PD Temperature Poll - JBOD = No
Security on JBOD = No
Host Managed Security on JBOD = No
ATA Security Commands on JBOD = No
Dedicated Management Host Interface = Disabled
Device Reporting Order = Logical drives are reported after JBOD devices
First Reporting Device Persistent Id = None
Rebuild Operating Mode Priority = -
PCIe Reference Clock = Default (No Override)
PERST = Default (No Override)
HDD PD spindown at shutdown = None
Spindown direct attached SAS HDD at shutdown = Off
Spindown expander attached SAS HDD at shutdown = Off
Spindown direct attached SAS SSD at shutdown = Off
Spindown expander attached SAS SSD at shutdown = Off
Spindown direct attached SATA HDD at shutdown = Off
Spindown expander attached SATA HDD at shutdown = Off
Spindown direct attached SATA SSD at shutdown = Off
Spindown expander attached SATA SSD at shutdown = Off
Spindown direct attached NVME SSD at shutdown = Off
Spindown Switch attached NVME SSD at shutdown = Off
EID retention with i2c transport = No EID Retention across MPI soft reset
EID retention with pcie transport = Always retain EID across MPI soft reset
Security on Unconfigured PD = No
Capture start-of-day PL logs = No
SMART/Temperature Poll Interval-For Internal/External NVMe PDs only(second(s)) = 0
SMART Poll Command Timeout Interval in (second(s)) = 30
Discovery Mode = I2C
Requested Discovery Mode = I2C
Current OOB Interface = 
Instance ID = 0x0


Capabilities :
============
Supported Drive Interfaces = SAS, SATA
Supported RAID Levels = None
Mix of SAS-HDD/SATA-HDD in VD = Not Allowed
Mix of SAS-SSD/SATA-SSD in VD = Not Allowed
Mix of SSD/HDD in VD = Not Allowed
Mix of SED type(Enterprise, OPAL and RUBY) for Security Enabled Arrays = Not Allowed
Mix of different NS/LU count in a VD = Not Allowed
Mix of NVMe SGL and PRP in a VD = Not Allowed
Supported Drive Media Types = HDD, SSD
Supported VD Cache Policy = WriteThrough
Supported VD HDD Strip Size = 
Supported VD SSD Strip Size = 
Supported VD NVMe Strip Size = 
Supported VD Cachebypass size = 


NVCache Information :
===================
NVCache Flash Capacity(MiB) = 8192
Bad Block Capacity(MiB) = 16
Allowable bad blocks consumed(%) = 2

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
        {"C1ShowAllJ",
         defaultHost(),
         {"/c1", "show", "all", "J"},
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
		&quot;Basics&quot; : {
			&quot;Product Name&quot; : &quot;QTL 9600-16e HBA&quot;,
			&quot;Board Name&quot; : &quot;9600-16e&quot;,
			&quot;Board Assembly&quot; : &quot;03-50114-00002&quot;,
			&quot;Board Tracer Number&quot; : &quot;SV34A1H0012&quot;,
			&quot;Board Revision&quot; : &quot;A00&quot;,
			&quot;Chip Name&quot; : &quot;QTL3816&quot;,
			&quot;Chip Revision&quot; : &quot;B0&quot;,
			&quot;Board Mfg Date(yyyy/mm/dd)&quot; : &quot;2025/11/04&quot;,
			&quot;Board Rework Date(yyyy/mm/dd)&quot; : &quot;2026/01/20&quot;,
			&quot;Custom Serial Number&quot; : &quot;Unavailable&quot;,
			&quot;SAS Address&quot; : &quot;0x500605b000000020&quot;,
			&quot;Serial Number&quot; : &quot;SV34A1H0012&quot;,
			&quot;Controller Time(Milliseconds after boot)&quot; : &quot;0xdc46c327ff&quot;,
			&quot;System Time(LocalTime yyyy/mm/dd hh:mm:sec)&quot; : &quot;@SYSTIME@&quot;,
			&quot;OEM&quot; : &quot;Quantrel&quot;,
			&quot;SubOEMID&quot; : 0,
			&quot;PCI Slot Number&quot; : 3
		},
		&quot;Version&quot; : {
			&quot;Package Version&quot; : &quot;8.10.0.0-00012&quot;,
			&quot;Firmware Version&quot; : &quot;8.10.0.0-00012&quot;,
			&quot;Firmware Security Version Number&quot; : &quot;00.00.00.01&quot;,
			&quot;FMC Version&quot; : &quot;8.10.0.0-00012&quot;,
			&quot;FMC Security Version Number&quot; : &quot;00.00.00.01&quot;,
			&quot;BSP Version&quot; : &quot;8.10.0.0-00012&quot;,
			&quot;BSP Security Version Number&quot; : &quot;00.00.00.01&quot;,
			&quot;BIOS Version&quot; : &quot;8.10.0.0-00012&quot;,
			&quot;BIOS Security Version Number&quot; : &quot;00.00.00.01&quot;,
			&quot;HIIM Version&quot; : &quot;8.10.0.0-00012&quot;,
			&quot;HIIM Security Version Number&quot; : &quot;00.00.00.01&quot;,
			&quot;HIIA Version&quot; : &quot;8.10.0.0-00012&quot;,
			&quot;HIIA Security Version Number&quot; : &quot;00.00.00.01&quot;,
			&quot;OEM Version&quot; : &quot;8.10.0.0-00012&quot;,
			&quot;OEM Security Version Number&quot; : &quot;00.00.00.01&quot;,
			&quot;PSOC Hardware Version&quot; : &quot;2.00&quot;,
			&quot;PSOC Firmware Version&quot; : &quot;1.04&quot;,
			&quot;PSOC Part Number&quot; : &quot;PSOC-4640-A2&quot;,
			&quot;NVDATA Version&quot; : &quot;0A.0B.0C.00&quot;,
			&quot;Driver Name&quot; : &quot;qtl_mpi3&quot;,
			&quot;Driver Version&quot; : &quot;8.10.2.0.0.1&quot;,
			&quot;AK8 Library Version&quot; : &quot;08.1812.0000&quot;
		},
		&quot;HostInterface&quot; : {
			&quot;Max PCIe Link Rate&quot; : &quot;0x08 (16GT/s)&quot;,
			&quot;Max PCIe Port Width&quot; : 8,
			&quot;PCI Address&quot; : &quot;00:5e:00:0&quot;,
			&quot;PCIe Link Width&quot; : &quot;X8 Lane(s)&quot;,
			&quot;Current Max PCI Link Speed&quot; : &quot;16GT/s&quot;,
			&quot;Current PCIe Port Width&quot; : 8
		},
		&quot;DeviceInterface&quot; : {
			&quot;SAS/SATA&quot; : &quot;SAS/SATA-6G, SAS-12G, SAS-22.5G&quot;,
			&quot;PCIe&quot; : &quot;PCIE-8GT, PCIE-16GT&quot;,
			&quot;PCI Vendor ID&quot; : &quot;0x1000&quot;,
			&quot;PCI Device ID&quot; : &quot;0x00A6&quot;,
			&quot;PCI Subsystem Vendor ID&quot; : &quot;0x1000&quot;,
			&quot;PCI Subsystem ID&quot; : &quot;0x4640&quot;
		},
		&quot;Status&quot; : {
			&quot;Controller Status&quot; : &quot;Optimal&quot;,
			&quot;VD Count&quot; : 0,
			&quot;VD Degraded Count&quot; : 0,
			&quot;VD Offline Count&quot; : 0,
			&quot;PD Count&quot; : 5,
			&quot;PD Drive Count&quot; : 4,
			&quot;Critical Predictive Failure PD Drive Count&quot; : 0,
			&quot;Failed PD Drive Count&quot; : 0,
			&quot;Memory Correctable Errors&quot; : 0,
			&quot;Memory Uncorrectable Errors&quot; : 0,
			&quot;ECC Bucket Count&quot; : 0,
			&quot;Preserved Cache Present&quot; : &quot;No&quot;,
			&quot;System Reboot Required&quot; : &quot;No&quot;,
			&quot;System Shutdown Required&quot; : &quot;No&quot;,
			&quot;Controller Reset Required&quot; : &quot;No&quot;,
			&quot;Security Key Assigned&quot; : &quot;No&quot;,
			&quot;Security Type&quot; : &quot;None&quot;,
			&quot;Failed to get Security key on bootup&quot; : &quot;No&quot;,
			&quot;Bios was not detected during boot&quot; : &quot;No&quot;,
			&quot;Boot Time Secret Key Provider&quot; : &quot;None&quot;,
			&quot;EKM Key Provider&quot; : &quot;None&quot;,
			&quot;Controller must be rebooted to complete security operation&quot; : &quot;No&quot;,
			&quot;Controller has booted into safe mode&quot; : &quot;No&quot;,
			&quot;Personality Change Pending&quot; : &quot;No&quot;,
			&quot;Security Key Rekey Pending&quot; : &quot;No&quot;,
			&quot;Escrow Key Count&quot; : 0,
			&quot;Reconfigure types&quot; : &quot;NVMe reconfigure is not supported&quot;,
			&quot;Controller Personality&quot; : &quot;HBA&quot;,
			&quot;First Reporting Device Persistent Id Change Pending&quot; : &quot;No&quot;,
			&quot;Unstable PD Detected&quot; : &quot;No&quot;,
			&quot;Snapdump Prepare Ready State&quot; : &quot;No&quot;,
			&quot;I3C Provisioned ID&quot; : &quot;0x0&quot;
		},
		&quot;Supported Controller operations&quot; : {
			&quot;Support Enclosure Affinity&quot; : &quot;No&quot;,
			&quot;Support Foreign Config Import&quot; : &quot;No&quot;,
			&quot;Support Foreign Config Clear&quot; : &quot;No&quot;,
			&quot;Support Self Diagnostic Check&quot; : &quot;No&quot;,
			&quot;Support Diag Retention Test&quot; : &quot;No&quot;,
			&quot;Support Cache Offload Info&quot; : &quot;No&quot;,
			&quot;FW and Event Time in GMT&quot; : &quot;No&quot;,
			&quot;Support Abort CC on Error&quot; : &quot;No&quot;,
			&quot;Support Multipath&quot; : &quot;No&quot;,
			&quot;Support Security&quot; : &quot;No&quot;,
			&quot;Support Security Suggest&quot; : &quot;No&quot;,
			&quot;Support Portable Security Key&quot; : &quot;No&quot;,
			&quot;Support Security Key Per PD&quot; : &quot;No&quot;,
			&quot;Support Persistent Id Reuse&quot; : &quot;No&quot;,
			&quot;Support LKM&quot; : &quot;No&quot;,
			&quot;Support EKM&quot; : &quot;No&quot;,
			&quot;Support LKM to EKM&quot; : &quot;No&quot;,
			&quot;Support EKM to LKM&quot; : &quot;No&quot;,
			&quot;Support Ldbbm&quot; : &quot;No&quot;,
			&quot;Support Shield State&quot; : &quot;No&quot;,
			&quot;Support SSD Ld Disk Cache Change&quot; : &quot;No&quot;,
			&quot;Support Operation Suspend Resume&quot; : &quot;No&quot;,
			&quot;Support Emergency Spares&quot; : &quot;No&quot;,
			&quot;Support Device Mgmt PEL&quot; : &quot;No&quot;,
			&quot;Support CC Schedule&quot; : &quot;No&quot;,
			&quot;Support PatrolRead&quot; : &quot;No&quot;,
			&quot;Support SSD PatrolRead&quot; : &quot;No&quot;,
			&quot;Support Resize Array&quot; : &quot;No&quot;,
			&quot;Support Drive Performance Monitoring&quot; : &quot;No&quot;,
			&quot;Support Emulated Drives&quot; : &quot;No&quot;,
			&quot;Support Limited Dedicated HotSpares&quot; : &quot;No&quot;,
			&quot;Support Factory Defaults set&quot; : &quot;No&quot;,
			&quot;Support Personality&quot; : &quot;No&quot;,
			&quot;Support NVCache Info Get&quot; : &quot;Yes&quot;,
			&quot;Support NVCache Erase&quot; : &quot;No&quot;,
			&quot;Support Cache Offload Encryption&quot; : &quot;No&quot;,
			&quot;Support CacheBypass Modes&quot; : &quot;No&quot;,
			&quot;Support Purge Cache During VD Delete&quot; : &quot;No&quot;,
			&quot;Support BoardLogic Update&quot; : &quot;No&quot;,
			&quot;Support Host Info&quot; : &quot;Yes&quot;,
			&quot;Support Hold-well Health Info&quot; : &quot;No&quot;,
			&quot;Support PCIe Devices&quot; : &quot;No&quot;,
			&quot;Support Extended MPB VPD pages&quot; : &quot;No&quot;,
			&quot;Support Snapdump&quot; : &quot;No&quot;,
			&quot;Support Energy Pack&quot; : &quot;No&quot;,
			&quot;Support Energy Pack VPD&quot; : &quot;No&quot;,
			&quot;Support Multiple Security keys(One Per PD)&quot; : &quot;No&quot;,
			&quot;Support Platform Security&quot; : &quot;No&quot;,
			&quot;Support SESCtrl In Multipath Config&quot; : &quot;No&quot;,
			&quot;Support R6 Individual PD Suspend/Resume&quot; : &quot;No&quot;,
			&quot;Support SAS Config&quot; : &quot;No&quot;,
			&quot;Support limiting of SAS Link speed&quot; : &quot;No&quot;,
			&quot;Support PCIe Config&quot; : &quot;No&quot;,
			&quot;Support limiting of PCIe Link Speed&quot; : &quot;No&quot;,
			&quot;Support PCIe Config Lane Mapping&quot; : &quot;No&quot;,
			&quot;Support Immediate Auto-configure&quot; : &quot;No&quot;,
			&quot;Support NVMe Recover&quot; : &quot;No&quot;,
			&quot;Support PCIe Clock mode&quot; : &quot;No&quot;,
			&quot;Support Enhanced Scheduling&quot; : &quot;No&quot;,
			&quot;Support Parallel Drive FW Download&quot; : &quot;No&quot;,
			&quot;Support Replicate IO&quot; : &quot;No&quot;,
			&quot;Support Drive Makers Authority&quot; : &quot;No&quot;,
			&quot;Support SED Drive FW download management&quot; : &quot;No&quot;,
			&quot;Support Escrow Clear&quot; : &quot;No&quot;,
			&quot;Support non-printable characters for keyid&quot; : &quot;No&quot;,
			&quot;Support non-printable characters for securityKey&quot; : &quot;No&quot;,
			&quot;Support non-printable characters for Passphrase&quot; : &quot;No&quot;,
			&quot;Support Reprovision With PSID&quot; : &quot;No&quot;,
			&quot;Support SID Ownership&quot; : &quot;No&quot;,
			&quot;Support SID Ownership Management&quot; : &quot;No&quot;,
			&quot;Lock Key Protection&quot; : &quot;No Protection&quot;,
			&quot;Support PSOC Part Information&quot; : &quot;Yes&quot;,
			&quot;Support PSOC Version Information&quot; : &quot;Yes&quot;,
			&quot;Support Controller Function&quot; : &quot;No&quot;,
			&quot;Support Function Profile management&quot; : &quot;No&quot;,
			&quot;Support Current Debug State settings&quot; : &quot;No&quot;,
			&quot;Support KEK and HMAC salt management&quot; : &quot;No&quot;,
			&quot;Support Factory Repurpose&quot; : &quot;No&quot;,
			&quot;Support Factory Defaults Reset Profile&quot; : &quot;No&quot;,
			&quot;Support LD size assistance&quot; : &quot;No&quot;,
			&quot;Support Debug Authorization&quot; : &quot;No&quot;,
			&quot;Support Snapdump Ext ID&quot; : &quot;No&quot;,
			&quot;Support Controller Function Device assignment&quot; : &quot;Yes&quot;,
			&quot;Support Function Auto Assign Policy&quot; : &quot;No&quot;,
			&quot;Support SVN Management&quot; : &quot;No&quot;,
			&quot;Support Lock Key Get Per PD&quot; : &quot;No&quot;
		},
		&quot;Supported PD operations&quot; : {
			&quot;Support Force Online&quot; : &quot;No&quot;,
			&quot;Support Make Offline&quot; : &quot;No&quot;,
			&quot;Support Make Failed&quot; : &quot;No&quot;,
			&quot;Support SpinDown Unconfigured&quot; : &quot;No&quot;,
			&quot;Support SpinDown HotSpare&quot; : &quot;No&quot;,
			&quot;Support SpinDown Configured&quot; : &quot;No&quot;,
			&quot;Support T10 Power State&quot; : &quot;No&quot;,
			&quot;Support Temperature Monitoring&quot; : &quot;No&quot;,
			&quot;Support WCE&quot; : &quot;No&quot;,
			&quot;Support Degraded Media Detection&quot; : &quot;No&quot;,
			&quot;Support PD Secure Erase&quot; : &quot;No&quot;,
			&quot;Support SSD Wear Gauge&quot; : &quot;No&quot;,
			&quot;Support Mark Missing&quot; : &quot;No&quot;,
			&quot;Support Replace Missing&quot; : &quot;No&quot;,
			&quot;Support Prepare For Removal&quot; : &quot;No&quot;,
			&quot;Support Drive Power State Change&quot; : &quot;No&quot;,
			&quot;Support NVMe Reconfigure&quot; : &quot;No&quot;,
			&quot;Support Drive FIPS Compliance Descriptor&quot; : &quot;No&quot;,
			&quot;Support Drive AU Controller Function Association&quot; : &quot;No&quot;,
			&quot;Support PD Power Off&quot; : &quot;No&quot;
		},
		&quot;Supported VD operations&quot; : {
			&quot;Support Changing Read Policy&quot; : &quot;No&quot;,
			&quot;Support Changing Write Policy&quot; : &quot;No&quot;,
			&quot;Support Changing Disk Cache Policy&quot; : &quot;No&quot;,
			&quot;Support Expansion&quot; : &quot;No&quot;,
			&quot;Support LDBBM&quot; : &quot;No&quot;,
			&quot;Support Secure Erase&quot; : &quot;No&quot;,
			&quot;Support Unmap for single drive RAID 0 VDs&quot; : &quot;No&quot;,
			&quot;Support Unmap for RAID 0 VDs&quot; : &quot;No&quot;,
			&quot;Support Unmap for RAID 1/10 VDs&quot; : &quot;No&quot;,
			&quot;Support Unmap for RAID 5/50/6/60 VDs&quot; : &quot;No&quot;,
			&quot;Support Writesame Unmap for single drive RAID 0 VDs&quot; : &quot;No&quot;,
			&quot;Support Writesame Unmap for RAID 0 VDs&quot; : &quot;No&quot;,
			&quot;Support Writesame Unmap for RAID 1/10 VDs&quot; : &quot;No&quot;,
			&quot;Support Writesame Unmap for RAID 5/50/6/60 VDs&quot; : &quot;No&quot;,
			&quot;Support T10 Atomicity&quot; : &quot;No&quot;
		},
		&quot;HwCfg&quot; : {
			&quot;NVRAM&quot; : &quot;Absent&quot;,
			&quot;DDR Memory Size(MiB)&quot; : 0,
			&quot;Flash&quot; : &quot;Absent&quot;,
			&quot;Holdwell Flash Size(MiB)&quot; : 0,
			&quot;OCM Memory&quot; : &quot;Absent&quot;,
			&quot;IRC Memory&quot; : &quot;Absent&quot;,
			&quot;Current Size of FW Cache(MiB)&quot; : 0,
			&quot;DDR Width&quot; : &quot;72-bit&quot;,
			&quot;Energy Pack&quot; : &quot;Absent&quot;,
			&quot;On Board Expander&quot; : &quot;Absent&quot;,
			&quot;Temperature Sensor for Chip&quot; : &quot;Absent&quot;,
			&quot;Temperature Sensor for Board&quot; : &quot;Absent&quot;,
			&quot;Upgradable Board Logic&quot; : &quot;Absent&quot;,
			&quot;PCI Switch&quot; : &quot;Absent&quot;,
			&quot;Serial Debugger&quot; : &quot;Absent&quot;,
			&quot;Controller Fan&quot; : &quot;Absent&quot;
		},
		&quot;Max. Supported Config&quot; : {
			&quot;Max Number of VDs&quot; : 0,
			&quot;Max Number of Physical Drives&quot; : 0,
			&quot;Max SAS/SATA Drives&quot; : 0,
			&quot;Max NVMe Drives&quot; : 0,
			&quot;Max Arrays&quot; : 0,
			&quot;Max PD Per Array&quot; : 0,
			&quot;Max Spans Per VD&quot; : 0,
			&quot;Max Dedicated HSPs&quot; : 0,
			&quot;Max Global HSPs&quot; : 0,
			&quot;Max VDs Per Array&quot; : 0,
			&quot;Max Phys&quot; : 0,
			&quot;Max JBODs&quot; : 0,
			&quot;Max RAID Configurable PDs&quot; : 0,
			&quot;Max Complex RAID VDs&quot; : 0,
			&quot;Max Data Transfer Size(Bytes)&quot; : 0,
			&quot;Max Parallel Commands&quot; : 0,
			&quot;Max NS/LU per JBOD&quot; : 0,
			&quot;Max NS/LU per RAID PDs&quot; : 0,
			&quot;Max Supported LUNs for SAS PDs&quot; : 0,
			&quot;Max Namespaces&quot; : 0,
			&quot;Max Persistent Id&quot; : 256,
			&quot;Max VD&apos;s per Array in configuration&quot; : 0,
			&quot;Max Key Id length&quot; : 0,
			&quot;Max Security Key length&quot; : 0,
			&quot;Max Secret Key length&quot; : 0,
			&quot;Max Parallel FW Download Drives&quot; : 0,
			&quot;Max Replicate IO Drives&quot; : 0,
			&quot;Max Replicate IO Data Transfer Size(KiB)&quot; : 0,
			&quot;Max Supported Escrow Keys&quot; : 4,
			&quot;Max Host Phys&quot; : 0
		},
		&quot;Properties&quot; : {
			&quot;Drive Coercion Mode&quot; : &quot;0 (32 MiB)&quot;,
			&quot;Auto Rebuild&quot; : &quot;No&quot;,
			&quot;Energy Pack Warning&quot; : &quot;No&quot;,
			&quot;Data Loss Warning&quot; : &quot;No&quot;,
			&quot;Headless Boot Mode&quot; : &quot;No&quot;,
			&quot;Ecc Bucket Size(Entries)&quot; : 0,
			&quot;ECC Bucket Leak Rate(minute(s))&quot; : 0,
			&quot;Expose Enclosure Devices&quot; : &quot;No&quot;,
			&quot;Maintain Drive Fail History&quot; : &quot;No&quot;,
			&quot;Maintain Drive Fail History - JBOD&quot; : &quot;No&quot;,
			&quot;All Online Controller Reset&quot; : &quot;Yes&quot;,
			&quot;Auto Online Controller Reset&quot; : &quot;Yes&quot;,
			&quot;Drive WCE For Rebuild&quot; : &quot;No&quot;,
			&quot;Abort CC on Error&quot; : &quot;No&quot;,
			&quot;Replace Drive&quot; : &quot;No&quot;,
			&quot;HDD SMARTer Enabled&quot; : &quot;No&quot;,
			&quot;SSD SMARTer Enabled&quot; : &quot;No&quot;,
			&quot;PR Correct UnConfigured Areas&quot; : &quot;No&quot;,
			&quot;Support SSD Patrol Read&quot; : &quot;No&quot;,
			&quot;SpinDown Unconfigured Drive&quot; : &quot;No&quot;,
			&quot;Boot With Preserved Cache&quot; : &quot;No&quot;,
			&quot;SpinDown HotSpare&quot; : &quot;No&quot;,
			&quot;Emergency GHS&quot; : &quot;No&quot;,
			&quot;Emergency UG&quot; : &quot;No&quot;,
			&quot;Emergency SMARTer&quot; : &quot;No&quot;,
			&quot;Fail On SMARTer&quot; : &quot;No&quot;,
			&quot;Fail On Smart Error-JBOD PDs&quot; : &quot;No&quot;,
			&quot;LED management for JBOD&quot; : &quot;No&quot;,
			&quot;SES VPD Association&quot; : &quot;TargetPort&quot;,
			&quot;Base Enclosure Level&quot; : &quot;Enclosure level enumeration start with Zero&quot;,
			&quot;SMART/Temperature PollInterval-For External PDs only(second(s))&quot; : 300,
			&quot;SMART/Temperature PollInterval-For Internal PDs only(second(s))&quot; : 300,
			&quot;SpinDown Time(minute(s))&quot; : 0,
			&quot;Spinup Drive Count&quot; : 0,
			&quot;Spinup Delay(second(s))&quot; : 0,
			&quot;Spinup Encl Drive Count&quot; : 0,
			&quot;Spinup Enclosure Delay(second(s))&quot; : 0,
			&quot;Drive Detection Type&quot; : &quot;Disabled&quot;,
			&quot;Drive Corrective Action&quot; : &quot;Only Log Events&quot;,
			&quot;Drive Error Threshold&quot; : &quot;Every 8 Hours&quot;,
			&quot;Boot Mode&quot; : &quot;COE&quot;,
			&quot;Name&quot; : &quot;&quot;,
			&quot;Cache Offload Encryption Type&quot; : &quot;None&quot;,
			&quot;SmartPoll - RAID PDs&quot; : &quot;No&quot;,
			&quot;SmartPoll - JBOD PDs&quot; : &quot;Yes&quot;,
			&quot;PD Temperature Poll&quot; : &quot;Yes&quot;,
			&quot;PD Temperature Poll - RAID&quot; : &quot;No&quot;,
			&quot;PD Temperature Poll - JBOD&quot; : &quot;No&quot;,
			&quot;Security on JBOD&quot; : &quot;No&quot;,
			&quot;Host Managed Security on JBOD&quot; : &quot;No&quot;,
			&quot;ATA Security Commands on JBOD&quot; : &quot;No&quot;,
			&quot;Dedicated Management Host Interface&quot; : &quot;Disabled&quot;,
			&quot;Device Reporting Order&quot; : &quot;Logical drives are reported after JBOD devices&quot;,
			&quot;First Reporting Device Persistent Id&quot; : &quot;None&quot;,
			&quot;Rebuild Operating Mode Priority&quot; : &quot;-&quot;,
			&quot;PCIe Reference Clock&quot; : &quot;Default (No Override)&quot;,
			&quot;PERST&quot; : &quot;Default (No Override)&quot;,
			&quot;HDD PD spindown at shutdown&quot; : &quot;None&quot;,
			&quot;Spindown direct attached SAS HDD at shutdown&quot; : &quot;Off&quot;,
			&quot;Spindown expander attached SAS HDD at shutdown&quot; : &quot;Off&quot;,
			&quot;Spindown direct attached SAS SSD at shutdown&quot; : &quot;Off&quot;,
			&quot;Spindown expander attached SAS SSD at shutdown&quot; : &quot;Off&quot;,
			&quot;Spindown direct attached SATA HDD at shutdown&quot; : &quot;Off&quot;,
			&quot;Spindown expander attached SATA HDD at shutdown&quot; : &quot;Off&quot;,
			&quot;Spindown direct attached SATA SSD at shutdown&quot; : &quot;Off&quot;,
			&quot;Spindown expander attached SATA SSD at shutdown&quot; : &quot;Off&quot;,
			&quot;Spindown direct attached NVME SSD at shutdown&quot; : &quot;Off&quot;,
			&quot;Spindown Switch attached NVME SSD at shutdown&quot; : &quot;Off&quot;,
			&quot;EID retention with i2c transport&quot; : &quot;No EID Retention across MPI soft reset&quot;,
			&quot;EID retention with pcie transport&quot; : &quot;Always retain EID across MPI soft reset&quot;,
			&quot;Security on Unconfigured PD&quot; : &quot;No&quot;,
			&quot;Capture start-of-day PL logs&quot; : &quot;No&quot;,
			&quot;SMART/Temperature Poll Interval-For Internal/External NVMe PDs only(second(s))&quot; : 0,
			&quot;SMART Poll Command Timeout Interval in (second(s))&quot; : 30,
			&quot;Discovery Mode&quot; : &quot;I2C&quot;,
			&quot;Requested Discovery Mode&quot; : &quot;I2C&quot;,
			&quot;Current OOB Interface&quot; : &quot;&quot;,
			&quot;Instance ID&quot; : &quot;0x0&quot;
		},
		&quot;Capabilities&quot; : {
			&quot;Supported Drive Interfaces&quot; : &quot;SAS, SATA&quot;,
			&quot;Supported RAID Levels&quot; : &quot;None&quot;,
			&quot;Mix of SAS-HDD/SATA-HDD in VD&quot; : &quot;Not Allowed&quot;,
			&quot;Mix of SAS-SSD/SATA-SSD in VD&quot; : &quot;Not Allowed&quot;,
			&quot;Mix of SSD/HDD in VD&quot; : &quot;Not Allowed&quot;,
			&quot;Mix of SED type(Enterprise, OPAL and RUBY) for Security Enabled Arrays&quot; : &quot;Not Allowed&quot;,
			&quot;Mix of different NS/LU count in a VD&quot; : &quot;Not Allowed&quot;,
			&quot;Mix of NVMe SGL and PRP in a VD&quot; : &quot;Not Allowed&quot;,
			&quot;Supported Drive Media Types&quot; : &quot;HDD, SSD&quot;,
			&quot;Supported VD Cache Policy&quot; : &quot;WriteThrough&quot;,
			&quot;Supported VD HDD Strip Size&quot; : &quot;&quot;,
			&quot;Supported VD SSD Strip Size&quot; : &quot;&quot;,
			&quot;Supported VD NVMe Strip Size&quot; : &quot;&quot;,
			&quot;Supported VD Cachebypass size&quot; : &quot;&quot;
		},
		&quot;NVCache Information&quot; : {
			&quot;NVCache Flash Capacity(MiB)&quot; : 8192,
			&quot;Bad Block Capacity(MiB)&quot; : 16,
			&quot;Allowable bad blocks consumed(%)&quot; : 2
		},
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
        // Wording 3: "Drive" and "Volume" in the operation keys and the sections' texts.
        {"Oem3ShowAll",
         sampleHost("oem3-controller"),
         {"/c0", "show", "all"},
         R"zz(CLI Version = @VERSION@
Operating system = OS
Controller = 0
Status = Success
Description = None


Basics :
======
Product Name = Unavailable
Board Name = Unavailable
Board Assembly = Unavailable
Board Tracer Number = SV34A1K0003
Board Revision = Unavailable
Chip Name = QTL3816
Chip Revision = Unavailable
Board Mfg Date(yyyy/mm/dd) = 0000/00/00
Board Rework Date(yyyy/mm/dd) = 0000/00/00
Custom Serial Number = Unavailable
SAS Address = 0x0
Serial Number = SV34A1K0003
Controller Time(Milliseconds after boot) = 0x0
System Time(LocalTime yyyy/mm/dd hh:mm:sec) = @SYSTIME@
OEM = Kelvane
SubOEMID = 0


Version :
=======
Package Version = 
Firmware Version = 8.10.0.0
Firmware Security Version Number = 00.00.00.01
FMC Version = 8.10.0.0
FMC Security Version Number = 00.00.00.01
BSP Version = 8.10.0.0
BSP Security Version Number = 00.00.00.01
BIOS Version = 8.10.0.0
BIOS Security Version Number = 00.00.00.01
HIIM Version = 8.10.0.0
HIIM Security Version Number = 00.00.00.01
HIIA Version = 8.10.0.0
HIIA Security Version Number = 00.00.00.01
OEM Version = 8.10.0.0
OEM Security Version Number = 00.00.00.01
NVDATA Version = 00.00.00.00
AK8 Library Version = 08.1812.0000


HostInterface :
=============
PCI Address = 00:00:00:0
PCIe Link Width = X8 Lane(s)
Current Max PCI Link Speed = Unrecognized Link Rate
Current PCIe Port Width = 0


DeviceInterface :
===============
SAS/SATA = 
PCIe = 
PCI Vendor ID = 0x1000
PCI Device ID = 0x00A5
PCI Subsystem Vendor ID = 0x1000
PCI Subsystem ID = 0x0


Status :
======
Controller Status = Optimal
Volume Count = 0
Volume Degraded Count = 0
Volume Offline Count = 0
PD Count = 2
PD Drive Count = 0
Critical Predictive Failure PD Drive Count = 0
Failed PD Drive Count = 0
Memory Correctable Errors = 0
Memory Uncorrectable Errors = 0
ECC Bucket Count = 0
Preserved Cache Present = No
System Reboot Required = No
System Shutdown Required = No
Controller Reset Required = No
Security Key Assigned = No
Security Type = None
Failed to get Security key on bootup = No
Bios was not detected during boot = No
Boot Time Secret Key Provider = None
EKM Key Provider = None
Controller must be rebooted to complete security operation = No
Controller has booted into safe mode = No
Personality Change Pending = No
Security Key Rekey Pending = No
Escrow Key Count = 0
Reconfigure types = NVMe reconfigure is not supported
Controller Personality = RAID
First Reporting Device Persistent Id Change Pending = No
Unstable PD Detected = No
Snapdump Prepare Ready State = No
I3C Provisioned ID = 0x0


Supported Controller operations :
===============================
Support Enclosure Affinity = No
Support Foreign Config Import = No
Support Foreign Config Clear = No
Support Self Diagnostic Check = No
Support Diag Retention Test = No
Support Cache Offload Info = No
FW and Event Time in GMT = No
Support Abort CC on Error = No
Support Multipath = No
Support Security = No
Support Security Suggest = No
Support Portable Security Key = No
Support Security Key Per Drive = No
Support Persistent Id Reuse = No
Support LKM = No
Support EKM = No
Support LKM to EKM = No
Support EKM to LKM = No
Support Ldbbm = No
Support Shield State = No
Support SSD Ld Disk Cache Change = No
Support Operation Suspend Resume = No
Support Emergency Spares = No
Support Device Mgmt PEL = No
Support CC Schedule = No
Support PatrolRead = No
Support SSD PatrolRead = No
Support Resize Array = No
Support Drive Performance Monitoring = No
Support Emulated Drives = No
Support Limited Dedicated Spares = No
Support Factory Defaults set = No
Support Personality = No
Support NVCache Info Get = No
Support NVCache Erase = No
Support Cache Offload Encryption = No
Support CacheBypass Modes = No
Support Purge Cache During Volume Delete = No
Support BoardLogic Update = No
Support Host Info = No
Support Hold-well Health Info = No
Support PCIe Devices = No
Support Extended MPB VPD pages = No
Support Snapdump = No
Support Energy Pack = No
Support Energy Pack VPD = No
Support Multiple Security keys(One Per Drive) = No
Support Platform Security = No
Support SESCtrl In Multipath Config = No
Support R6 Individual Drive Suspend/Resume = No
Support SAS Config = No
Support limiting of SAS Link speed = No
Support PCIe Config = No
Support limiting of PCIe Link Speed = No
Support PCIe Config Lane Mapping = No
Support Immediate Auto-configure = No
Support NVMe Recover = No
Support PCIe Clock mode = No
Support Enhanced Scheduling = No
Support Parallel Drive FW Download = No
Support Replicate IO = No
Support Drive Makers Authority = No
Support SED Drive FW download management = No
Support Escrow Clear = No
Support non-printable characters for keyid = No
Support non-printable characters for securityKey = No
Support non-printable characters for Passphrase = No
Support Reprovision With PSID = No
Support SID Ownership = No
Support SID Ownership Management = No
Lock Key Protection = No Protection
Support Controller Function = No
Support Function Profile management = No
Support Current Debug State settings = No
Support KEK and HMAC salt management = No
Support Factory Repurpose = No
Support Factory Defaults Reset Profile = No
Support LD size assistance = No
Support Debug Authorization = No
Support Snapdump Ext ID = No
Support Controller Function Device assignment = Yes
Support Function Auto Assign Policy = No
Support SVN Management = No
Support Lock Key Get Per PD = No


Supported Drive operations :
==========================
Support Force Online = No
Support Make Offline = No
Support Make Failed = No
Support SpinDown Unconfigured = No
Support SpinDown Spare = No
Support SpinDown Configured = No
Support T10 Power State = No
Support Temperature Monitoring = No
Support WCE = No
Support Degraded Media Detection = No
Support Drive Secure Erase = No
Support SSD Wear Gauge = No
Support Mark Missing = No
Support Replace Missing = No
Support Prepare For Removal = No
Support Drive Power State Change = No
Support NVMe Reconfigure = No
Support Drive FIPS Compliance Descriptor = No
Support Drive AU Controller Function Association = No
Support Drive Power Off = No


Supported Volume operations :
===========================
Support Changing Read Policy = No
Support Changing Write Policy = No
Support Changing Disk Cache Policy = No
Support Transformation = No
Support LDBBM = No
Support Secure Erase = No
Support Unmap for single drive RAID 0 Volumes = No
Support Unmap for RAID 0 Volumes = No
Support Unmap for RAID 1/10 Volumes = No
Support Unmap for RAID 5/50/6/60 Volumes = No
Support Writesame Unmap for single drive RAID 0 Volumes = No
Support Writesame Unmap for RAID 0 Volumes = No
Support Writesame Unmap for RAID 1/10 Volumes = No
Support Writesame Unmap for RAID 5/50/6/60 Volumes = No
Support T10 Atomicity = No


HwCfg :
=====
NVRAM = Absent
DDR Memory Size(MiB) = 0
Flash = Absent
Holdwell Flash Size(MiB) = 0
OCM Memory = Absent
IRC Memory = Absent
Current Size of FW Cache(MiB) = 0
DDR Width = 40-bit
Energy Pack = Absent
On Board Expander = Absent
Temperature Sensor for Chip = Absent
Temperature Sensor for Board = Absent
Upgradable Board Logic = Absent
PCI Switch = Absent
Serial Debugger = Absent
Controller Fan = Absent


Max. Supported Config :
=====================
Max Number of Volumes = 0
Max Number of Drives = 0
Max SAS/SATA Drives = 0
Max NVMe Drives = 0
Max Arrays = 0
Max Drive Per Array = 0
Max Spans Per Volume = 0
Max Dedicated Spares = 0
Max Global Spares = 0
Max Volumes Per Array = 0
Max Phys = 0
Max JBODs = 0
Max RAID Configurable Drives = 0
Max Complex RAID Volumes = 0
Max Data Transfer Size(Bytes) = 0
Max Parallel Commands = 0
Max NS/LU per JBOD = 0
Max NS/LU per RAID Drives = 0
Max Supported LUNs for SAS Drives = 0
Max Namespaces = 0
Max Persistent Id = 0
Max Volume&apos;s per Array in configuration = 0
Max Key Id length = 0
Max Security Key length = 0
Max Secret Key length = 0
Max Parallel FW Download Drives = 0
Max Replicate IO Drives = 0
Max Replicate IO Data Transfer Size(KiB) = 0
Max Supported Escrow Keys = 0
Max Host Phys = 0


Properties :
==========
Rebuild Rate(%) = 0
Patrol Read Rate(%) = 0
BGI Rate(%) = 0
Consistency Check Rate(%) = 0
Transformation Rate(%) = 0
Drive Coercion Mode = 0 (32 MiB)
Auto Rebuild = No
Energy Pack Warning = No
Data Loss Warning = No
Headless Boot Mode = No
Ecc Bucket Size(Entries) = 0
ECC Bucket Leak Rate(minute(s)) = 0
Expose Enclosure Devices = No
Maintain Drive Fail History = No
Maintain Drive Fail History - JBOD = No
All Online Controller Reset = Yes
Auto Online Controller Reset = Yes
Drive WCE For Rebuild = No
Abort CC on Error = No
Replace Drive = No
HDD SMARTer Enabled = No
SSD SMARTer Enabled = No
PR Correct UnConfigured Areas = No
Support SSD Patrol Read = No
SpinDown Unconfigured Drive = No
Boot With Preserved Cache = No
SpinDown Spare = No
Emergency Global Spare = No
Emergency UG = No
Emergency SMARTer = No
Fail On SMARTer = No
Fail On Smart Error-JBOD Drives = No
LED management for JBOD = No
SES VPD Association = TargetPort
Base Enclosure Level = Enclosure level enumeration start with Zero
SMART/Temperature PollInterval-For External Drives only(second(s)) = 0
SMART/Temperature PollInterval-For Internal Drives only(second(s)) = 0
SpinDown Time(minute(s)) = 0
Spinup Drive Count = 0
Spinup Delay(second(s)) = 0
Spinup Encl Drive Count = 0
Spinup Enclosure Delay(second(s)) = 0
Drive Detection Type = Disabled
Drive Corrective Action = Only Log Events
Drive Error Threshold = Every 8 Hours
Boot Mode = COE
Name = 
Cache Offload Encryption Type = None
SmartPoll - RAID Drives = No
SmartPoll - JBOD Drives = No
Drive Temperature Poll = No
Drive Temperature Poll - RAID = No
Drive Temperature Poll - JBOD = No
Security on JBOD = No
Host Managed Security on JBOD = No
ATA Security Commands on JBOD = No
Dedicated Management Host Interface = Disabled
Device Reporting Order = Logical drives are reported after JBOD devices
First Reporting Device Persistent Id = 0
Rebuild Operating Mode Priority = -
PCIe Reference Clock = Default (No Override)
PERST = Default (No Override)
HDD Drive spindown at shutdown = None
Spindown direct attached SAS HDD at shutdown = Off
Spindown expander attached SAS HDD at shutdown = Off
Spindown direct attached SAS SSD at shutdown = Off
Spindown expander attached SAS SSD at shutdown = Off
Spindown direct attached SATA HDD at shutdown = Off
Spindown expander attached SATA HDD at shutdown = Off
Spindown direct attached SATA SSD at shutdown = Off
Spindown expander attached SATA SSD at shutdown = Off
Spindown direct attached NVME SSD at shutdown = Off
Spindown Switch attached NVME SSD at shutdown = Off
EID retention with i2c transport = No EID Retention across MPI soft reset
EID retention with pcie transport = No EID Retention across MPI soft reset
Security on Unconfigured Drive = No
Capture start-of-day PL logs = No
SMART/Temperature Poll Interval-For Internal/External NVMe Drives only(second(s)) = 0
SMART Poll Command Timeout Interval in (second(s)) = 0
Discovery Mode = I2C
Requested Discovery Mode = I2C
Current OOB Interface = 
Instance ID = 0x0


Capabilities :
============
Supported Drive Interfaces = None
Supported RAID Levels = None
Mix of SAS-HDD/SATA-HDD in Volume = Not Allowed
Mix of SAS-SSD/SATA-SSD in Volume = Not Allowed
Mix of SSD/HDD in Volume = Not Allowed
Mix of SED type(Enterprise, OPAL and RUBY) for Security Enabled Arrays = Not Allowed
Mix of different NS/LU count in a Volume = Not Allowed
Mix of NVMe SGL and PRP in a Volume = Not Allowed
Supported Volume Cache Policy = WriteThrough
Supported Volume HDD Strip Size = 
Supported Volume SSD Strip Size = 
Supported Volume NVMe Strip Size = 
Supported Volume Cachebypass size = 

Enclosures = 2

Enclosure List :
==============

------------------------------------------------------------------------------------------
EID State DeviceType Slots PD Partner-EID Multipath PS Fans TSs Alms SIM ProdID           
------------------------------------------------------------------------------------------
  1 OK    Enclosure      2  0 -           No         0    0   0    0   0 SES Processor    
  3 OK    Enclosure      2  0 -           No         0    0   0    0   0 SES Processor    
------------------------------------------------------------------------------------------

EID-Enclosure Persistent ID |SID-Drive Bay No |PD-Drive |PID-Physical drive Persistent ID |PD-Physical drive count
PS-Power Supply count |TSs-Temperature sensor count |Alms-Alarm count |SIM-SIM Count |ProdID-Product ID
Connector-Port|ConnId-ConnectorID/PortId



</string></list></output>)zz",
         0},
        // A busy controller on the host: the front end refuses before the processor runs.
        {"BusyHost",
         sampleHost("busy-multifunction"),
         {"/c0", "show", "all"},
         R"zz(CLI Version = @VERSION@
Operating system = OS
Controller = 0
Status = Failure
Description = At least one controller is busy. Try after sometime.

</string></list></output>)zz",
         255},
        // Safe mode: every section, and the description says so.
        {"SafeModeShowAll",
         sampleHost("safe-mode"),
         {"/c1", "show", "all"},
         R"zz(CLI Version = @VERSION@
Operating system = OS
Controller = 1
Status = Success
Description = The Controller is running in safe mode;only limited operations are supported.To exit safe mode,Correct the problem and reboot your computer.


Basics :
======
Product Name = QTL 9640-8i RAID
Board Name = Unavailable
Board Assembly = Unavailable
Board Tracer Number = SV34A1S0052
Board Revision = Unavailable
Chip Name = QTL3816
Chip Revision = Unavailable
Board Mfg Date(yyyy/mm/dd) = 0000/00/00
Board Rework Date(yyyy/mm/dd) = 0000/00/00
Custom Serial Number = Unavailable
SAS Address = 0x500605b000000052
Serial Number = SV34A1S0052
Controller Time(Milliseconds after boot) = 0x0
System Time(LocalTime yyyy/mm/dd hh:mm:sec) = @SYSTIME@
OEM = Quantrel
SubOEMID = 0


Version :
=======
Package Version = 
Firmware Version = 8.10.0.0
Firmware Security Version Number = 00.00.00.01
FMC Version = 8.10.0.0
FMC Security Version Number = 00.00.00.01
BSP Version = 8.10.0.0
BSP Security Version Number = 00.00.00.01
BIOS Version = 8.10.0.0
BIOS Security Version Number = 00.00.00.01
HIIM Version = 8.10.0.0
HIIM Security Version Number = 00.00.00.01
HIIA Version = 8.10.0.0
HIIA Security Version Number = 00.00.00.01
OEM Version = 8.10.0.0
OEM Security Version Number = 00.00.00.01
NVDATA Version = 00.00.00.00
AK8 Library Version = 08.1812.0000


HostInterface :
=============
PCI Address = 00:5e:00:0
PCIe Link Width = X8 Lane(s)
Current Max PCI Link Speed = Unrecognized Link Rate
Current PCIe Port Width = 0


DeviceInterface :
===============
SAS/SATA = 
PCIe = 
PCI Vendor ID = 0x1000
PCI Device ID = 0x00A5
PCI Subsystem Vendor ID = 0x0
PCI Subsystem ID = 0x0


Status :
======
Controller Status = Critical
Status Reason = The controller is running in safe mode
VD Count = 0
VD Degraded Count = 0
VD Offline Count = 0
PD Count = 0
PD Drive Count = 0
Critical Predictive Failure PD Drive Count = 0
Failed PD Drive Count = 0
Memory Correctable Errors = 0
Memory Uncorrectable Errors = 0
ECC Bucket Count = 0
Preserved Cache Present = No
System Reboot Required = No
System Shutdown Required = No
Controller Reset Required = No
Security Key Assigned = No
Security Type = None
Failed to get Security key on bootup = No
Bios was not detected during boot = No
Boot Time Secret Key Provider = None
EKM Key Provider = None
Controller must be rebooted to complete security operation = No
Controller has booted into safe mode = Yes
Personality Change Pending = No
Security Key Rekey Pending = No
Escrow Key Count = 0
Reconfigure types = NVMe reconfigure is not supported
Controller Personality = RAID
First Reporting Device Persistent Id Change Pending = No
Unstable PD Detected = No
Snapdump Prepare Ready State = No
I3C Provisioned ID = 0x0


Supported Controller operations :
===============================
Support Enclosure Affinity = No
Support Foreign Config Import = No
Support Foreign Config Clear = No
Support Self Diagnostic Check = No
Support Diag Retention Test = No
Support Cache Offload Info = No
FW and Event Time in GMT = No
Support Abort CC on Error = No
Support Multipath = No
Support Security = No
Support Security Suggest = No
Support Portable Security Key = No
Support Security Key Per PD = No
Support Persistent Id Reuse = No
Support LKM = No
Support EKM = No
Support LKM to EKM = No
Support EKM to LKM = No
Support Ldbbm = No
Support Shield State = No
Support SSD Ld Disk Cache Change = No
Support Operation Suspend Resume = No
Support Emergency Spares = No
Support Device Mgmt PEL = No
Support CC Schedule = No
Support PatrolRead = No
Support SSD PatrolRead = No
Support Resize Array = No
Support Drive Performance Monitoring = No
Support Emulated Drives = No
Support Limited Dedicated HotSpares = No
Support Factory Defaults set = No
Support Personality = No
Support NVCache Info Get = No
Support NVCache Erase = No
Support Cache Offload Encryption = No
Support CacheBypass Modes = No
Support Purge Cache During VD Delete = No
Support BoardLogic Update = No
Support Host Info = No
Support Hold-well Health Info = No
Support PCIe Devices = No
Support Extended MPB VPD pages = No
Support Snapdump = No
Support Energy Pack = No
Support Energy Pack VPD = No
Support Multiple Security keys(One Per PD) = No
Support Platform Security = No
Support SESCtrl In Multipath Config = No
Support R6 Individual PD Suspend/Resume = No
Support SAS Config = No
Support limiting of SAS Link speed = No
Support PCIe Config = No
Support limiting of PCIe Link Speed = No
Support PCIe Config Lane Mapping = No
Support Immediate Auto-configure = No
Support NVMe Recover = No
Support PCIe Clock mode = No
Support Enhanced Scheduling = No
Support Parallel Drive FW Download = No
Support Replicate IO = No
Support Drive Makers Authority = No
Support SED Drive FW download management = No
Support Escrow Clear = No
Support non-printable characters for keyid = No
Support non-printable characters for securityKey = No
Support non-printable characters for Passphrase = No
Support Reprovision With PSID = No
Support SID Ownership = No
Support SID Ownership Management = No
Lock Key Protection = No Protection
Support Controller Function = No
Support Function Profile management = No
Support Current Debug State settings = No
Support KEK and HMAC salt management = No
Support Factory Repurpose = No
Support Factory Defaults Reset Profile = No
Support LD size assistance = No
Support Debug Authorization = No
Support Snapdump Ext ID = No
Support Controller Function Device assignment = Yes
Support Function Auto Assign Policy = No
Support SVN Management = No
Support Lock Key Get Per PD = No


Supported PD operations :
=======================
Support Force Online = No
Support Make Offline = No
Support Make Failed = No
Support SpinDown Unconfigured = No
Support SpinDown HotSpare = No
Support SpinDown Configured = No
Support T10 Power State = No
Support Temperature Monitoring = No
Support WCE = No
Support Degraded Media Detection = No
Support PD Secure Erase = No
Support SSD Wear Gauge = No
Support Mark Missing = No
Support Replace Missing = No
Support Prepare For Removal = No
Support Drive Power State Change = No
Support NVMe Reconfigure = No
Support Drive FIPS Compliance Descriptor = No
Support Drive AU Controller Function Association = No
Support PD Power Off = No


Supported VD operations :
=======================
Support Changing Read Policy = No
Support Changing Write Policy = No
Support Changing Disk Cache Policy = No
Support Expansion = No
Support LDBBM = No
Support Secure Erase = No
Support Unmap for single drive RAID 0 VDs = No
Support Unmap for RAID 0 VDs = No
Support Unmap for RAID 1/10 VDs = No
Support Unmap for RAID 5/50/6/60 VDs = No
Support Writesame Unmap for single drive RAID 0 VDs = No
Support Writesame Unmap for RAID 0 VDs = No
Support Writesame Unmap for RAID 1/10 VDs = No
Support Writesame Unmap for RAID 5/50/6/60 VDs = No
Support T10 Atomicity = No


HwCfg :
=====
NVRAM = Absent
DDR Memory Size(MiB) = 0
Flash = Absent
Holdwell Flash Size(MiB) = 0
OCM Memory = Absent
IRC Memory = Absent
Current Size of FW Cache(MiB) = 0
DDR Width = 40-bit
Energy Pack = Absent
On Board Expander = Absent
Temperature Sensor for Chip = Absent
Temperature Sensor for Board = Absent
Upgradable Board Logic = Absent
PCI Switch = Absent
Serial Debugger = Absent
Controller Fan = Absent


Max. Supported Config :
=====================
Max Number of VDs = 32
Max Number of Physical Drives = 0
Max SAS/SATA Drives = 0
Max NVMe Drives = 0
Max Arrays = 0
Max PD Per Array = 0
Max Spans Per VD = 0
Max Dedicated HSPs = 0
Max Global HSPs = 0
Max VDs Per Array = 0
Max Phys = 0
Max JBODs = 0
Max RAID Configurable PDs = 0
Max Complex RAID VDs = 0
Max Data Transfer Size(Bytes) = 0
Max Parallel Commands = 0
Max NS/LU per JBOD = 0
Max NS/LU per RAID PDs = 0
Max Supported LUNs for SAS PDs = 0
Max Namespaces = 0
Max Persistent Id = 0
Max VD&apos;s per Array in configuration = 0
Max Key Id length = 0
Max Security Key length = 0
Max Secret Key length = 0
Max Parallel FW Download Drives = 0
Max Replicate IO Drives = 0
Max Replicate IO Data Transfer Size(KiB) = 0
Max Supported Escrow Keys = 0
Max Host Phys = 0


Properties :
==========
Rebuild Rate(%) = 0
Patrol Read Rate(%) = 0
BGI Rate(%) = 0
Consistency Check Rate(%) = 0
Expansion Rate(%) = 0
Drive Coercion Mode = 0 (32 MiB)
Auto Rebuild = No
Energy Pack Warning = No
Data Loss Warning = No
Headless Boot Mode = No
Ecc Bucket Size(Entries) = 0
ECC Bucket Leak Rate(minute(s)) = 0
Expose Enclosure Devices = No
Maintain Drive Fail History = No
Maintain Drive Fail History - JBOD = No
All Online Controller Reset = Yes
Auto Online Controller Reset = Yes
Drive WCE For Rebuild = No
Abort CC on Error = No
Replace Drive = No
HDD SMARTer Enabled = No
SSD SMARTer Enabled = No
PR Correct UnConfigured Areas = No
Support SSD Patrol Read = No
SpinDown Unconfigured Drive = No
Boot With Preserved Cache = No
SpinDown HotSpare = No
Emergency GHS = No
Emergency UG = No
Emergency SMARTer = No
Fail On SMARTer = No
Fail On Smart Error-JBOD PDs = No
LED management for JBOD = No
SES VPD Association = TargetPort
Base Enclosure Level = Enclosure level enumeration start with Zero
SMART/Temperature PollInterval-For External PDs only(second(s)) = 0
SMART/Temperature PollInterval-For Internal PDs only(second(s)) = 0
SpinDown Time(minute(s)) = 0
Spinup Drive Count = 0
Spinup Delay(second(s)) = 0
Spinup Encl Drive Count = 0
Spinup Enclosure Delay(second(s)) = 0
Drive Detection Type = Disabled
Drive Corrective Action = Only Log Events
Drive Error Threshold = Every 8 Hours
Boot Mode = COE
Name = 
Cache Offload Encryption Type = None
SmartPoll - RAID PDs = No
SmartPoll - JBOD PDs = No
PD Temperature Poll = No
PD Temperature Poll - RAID = No
PD Temperature Poll - JBOD = No
Security on JBOD = No
Host Managed Security on JBOD = No
ATA Security Commands on JBOD = No
Dedicated Management Host Interface = Disabled
Device Reporting Order = Logical drives are reported after JBOD devices
First Reporting Device Persistent Id = 0
Rebuild Operating Mode Priority = -
PCIe Reference Clock = Default (No Override)
PERST = Default (No Override)
HDD PD spindown at shutdown = None
Spindown direct attached SAS HDD at shutdown = Off
Spindown expander attached SAS HDD at shutdown = Off
Spindown direct attached SAS SSD at shutdown = Off
Spindown expander attached SAS SSD at shutdown = Off
Spindown direct attached SATA HDD at shutdown = Off
Spindown expander attached SATA HDD at shutdown = Off
Spindown direct attached SATA SSD at shutdown = Off
Spindown expander attached SATA SSD at shutdown = Off
Spindown direct attached NVME SSD at shutdown = Off
Spindown Switch attached NVME SSD at shutdown = Off
EID retention with i2c transport = No EID Retention across MPI soft reset
EID retention with pcie transport = No EID Retention across MPI soft reset
Security on Unconfigured PD = No
Capture start-of-day PL logs = No
SMART/Temperature Poll Interval-For Internal/External NVMe PDs only(second(s)) = 0
SMART Poll Command Timeout Interval in (second(s)) = 0

LD Defaults :
===========

-------------------------------------------------------------------------------------------------------------------------------------------
Property                 HDD_Default                           SSD_Default                           NVMe_Default                          
-------------------------------------------------------------------------------------------------------------------------------------------
Strip Size               512Bytes                              512Bytes                              512Bytes                              
Write Cache Policy       WriteThrough                          WriteThrough                          WriteThrough                          
Read Cache Policy        No Read Ahead                         No Read Ahead                         No Read Ahead                         
Drive Write Cache Policy Default                               Default                               Default                               
Cache Bypass IOSize      64KiB                                 64KiB                                 64KiB                                 
Cache Bypass Mode        Cachebypass Not Performed For Any IOs Cachebypass Not Performed For Any IOs Cachebypass Not Performed For Any IOs 
-------------------------------------------------------------------------------------------------------------------------------------------

Discovery Mode = I2C
Requested Discovery Mode = I2C
Current OOB Interface = 
Instance ID = 0x0


Capabilities :
============
Supported Drive Interfaces = None
Supported RAID Levels = None
Mix of SAS-HDD/SATA-HDD in VD = Not Allowed
Mix of SAS-SSD/SATA-SSD in VD = Not Allowed
Mix of SSD/HDD in VD = Not Allowed
Mix of SED type(Enterprise, OPAL and RUBY) for Security Enabled Arrays = Not Allowed
Mix of different NS/LU count in a VD = Not Allowed
Mix of NVMe SGL and PRP in a VD = Not Allowed
Supported VD Cache Policy = WriteThrough
Supported VD HDD Strip Size = 
Supported VD SSD Strip Size = 
Supported VD NVMe Strip Size = 
Supported VD Cachebypass size = 



</string></list></output>)zz",
         0},
        {"TwoFailedStepsLeaveTheLaterRow",
         twoFailedSteps(),
         {"/c1", "show", "all"},
         R"zz(CLI Version = @VERSION@
Operating system = OS
Controller = 1
Status = Failure
Description = None

Detailed Status :
===============

---------------------------------------------------------------------------------------------------------------------------
Status ErrType ErrCd ErrMsg                                                                                                
---------------------------------------------------------------------------------------------------------------------------
Failed DCMD      0x4 The requested operation cannot be completed because of a firmware error 16908544 and sub error code 0 
---------------------------------------------------------------------------------------------------------------------------



Basics :
======
Product Name = QTL 9600-16e HBA
Board Name = 9600-16e
Board Assembly = 03-50114-00002
Board Tracer Number = SV34A1H0012
Board Revision = A00
Chip Name = QTL3816
Chip Revision = B0
Board Mfg Date(yyyy/mm/dd) = 2025/11/04
Board Rework Date(yyyy/mm/dd) = 2026/01/20
Custom Serial Number = Unavailable
SAS Address = 0x500605b000000020
Serial Number = SV34A1H0012
Controller Time(Milliseconds after boot) = 0xdc46c327ff
System Time(LocalTime yyyy/mm/dd hh:mm:sec) = @SYSTIME@
OEM = Quantrel
SubOEMID = 0
PCI Slot Number = 3


Version :
=======
Package Version = 8.10.0.0-00012
Firmware Version = 8.10.0.0-00012
Firmware Security Version Number = 00.00.00.01
FMC Version = 8.10.0.0-00012
FMC Security Version Number = 00.00.00.01
BSP Version = 8.10.0.0-00012
BSP Security Version Number = 00.00.00.01
BIOS Version = 8.10.0.0-00012
BIOS Security Version Number = 00.00.00.01
HIIM Version = 8.10.0.0-00012
HIIM Security Version Number = 00.00.00.01
HIIA Version = 8.10.0.0-00012
HIIA Security Version Number = 00.00.00.01
OEM Version = 8.10.0.0-00012
OEM Security Version Number = 00.00.00.01
PSOC Hardware Version = 2.00
PSOC Firmware Version = 1.04
PSOC Part Number = PSOC-4640-A2
NVDATA Version = 0A.0B.0C.00
Driver Name = qtl_mpi3
Driver Version = 8.10.2.0.0.1
AK8 Library Version = 08.1812.0000


HostInterface :
=============
Max PCIe Link Rate = 0x08 (16GT/s)
Max PCIe Port Width = 8
PCI Address = 00:5e:00:0
PCIe Link Width = X8 Lane(s)
Current Max PCI Link Speed = 16GT/s
Current PCIe Port Width = 8


DeviceInterface :
===============
SAS/SATA = SAS/SATA-6G, SAS-12G, SAS-22.5G
PCIe = PCIE-8GT, PCIE-16GT
PCI Vendor ID = 0x1000
PCI Device ID = 0x00A6
PCI Subsystem Vendor ID = 0x1000
PCI Subsystem ID = 0x4640


Status :
======
VD Count = 0
VD Degraded Count = 0
VD Offline Count = 0
PD Count = 5
PD Drive Count = 4
Critical Predictive Failure PD Drive Count = 0
Failed PD Drive Count = 0
Memory Correctable Errors = 0
Memory Uncorrectable Errors = 0
ECC Bucket Count = 0
Preserved Cache Present = No
System Reboot Required = No
System Shutdown Required = No
Controller Reset Required = No
Security Key Assigned = No
Security Type = None
Failed to get Security key on bootup = No
Bios was not detected during boot = No
Boot Time Secret Key Provider = None
EKM Key Provider = None
Controller must be rebooted to complete security operation = No
Controller has booted into safe mode = No
Personality Change Pending = No
Security Key Rekey Pending = No
Escrow Key Count = 0
Reconfigure types = NVMe reconfigure is not supported
Controller Personality = Unknown
First Reporting Device Persistent Id Change Pending = No
Unstable PD Detected = No
Snapdump Prepare Ready State = No
I3C Provisioned ID = 0x0


Supported PD operations :
=======================
Support Force Online = No
Support Make Offline = No
Support Make Failed = No
Support SpinDown Unconfigured = No
Support SpinDown HotSpare = No
Support SpinDown Configured = No
Support T10 Power State = No
Support Temperature Monitoring = No
Support WCE = No
Support Degraded Media Detection = No
Support PD Secure Erase = No
Support SSD Wear Gauge = No
Support Mark Missing = No
Support Replace Missing = No
Support Prepare For Removal = No
Support Drive Power State Change = No
Support NVMe Reconfigure = No
Support Drive FIPS Compliance Descriptor = No
Support Drive AU Controller Function Association = No
Support PD Power Off = No


Supported VD operations :
=======================
Support Changing Read Policy = No
Support Changing Write Policy = No
Support Changing Disk Cache Policy = No
Support Expansion = No
Support LDBBM = No
Support Secure Erase = No
Support Unmap for single drive RAID 0 VDs = No
Support Unmap for RAID 0 VDs = No
Support Unmap for RAID 1/10 VDs = No
Support Unmap for RAID 5/50/6/60 VDs = No
Support Writesame Unmap for single drive RAID 0 VDs = No
Support Writesame Unmap for RAID 0 VDs = No
Support Writesame Unmap for RAID 1/10 VDs = No
Support Writesame Unmap for RAID 5/50/6/60 VDs = No
Support T10 Atomicity = No


HwCfg :
=====
NVRAM = Absent
DDR Memory Size(MiB) = 0
Flash = Absent
Holdwell Flash Size(MiB) = 0
OCM Memory = Absent
IRC Memory = Absent
Current Size of FW Cache(MiB) = 0
DDR Width = 72-bit
Energy Pack = Absent
On Board Expander = Absent
Temperature Sensor for Chip = Absent
Temperature Sensor for Board = Absent
Upgradable Board Logic = Absent
PCI Switch = Absent
Serial Debugger = Absent
Controller Fan = Absent


Max. Supported Config :
=====================
Max Number of VDs = 0
Max Number of Physical Drives = 0
Max SAS/SATA Drives = 0
Max NVMe Drives = 0
Max Arrays = 0
Max PD Per Array = 0
Max Spans Per VD = 0
Max Dedicated HSPs = 0
Max Global HSPs = 0
Max VDs Per Array = 0
Max Phys = 0
Max JBODs = 0
Max RAID Configurable PDs = 0
Max Complex RAID VDs = 0
Max Data Transfer Size(Bytes) = 0
Max Parallel Commands = 0
Max NS/LU per JBOD = 0
Max NS/LU per RAID PDs = 0
Max Supported LUNs for SAS PDs = 0
Max Namespaces = 0
Max Persistent Id = 256
Max VD&apos;s per Array in configuration = 0
Max Key Id length = 0
Max Security Key length = 0
Max Secret Key length = 0
Max Parallel FW Download Drives = 0
Max Replicate IO Drives = 0
Max Replicate IO Data Transfer Size(KiB) = 0
Max Supported Escrow Keys = 4
Max Host Phys = 0


Capabilities :
============
Supported Drive Interfaces = SAS, SATA
Supported RAID Levels = None
Mix of SAS-HDD/SATA-HDD in VD = Not Allowed
Mix of SAS-SSD/SATA-SSD in VD = Not Allowed
Mix of SSD/HDD in VD = Not Allowed
Mix of SED type(Enterprise, OPAL and RUBY) for Security Enabled Arrays = Not Allowed
Mix of different NS/LU count in a VD = Not Allowed
Mix of NVMe SGL and PRP in a VD = Not Allowed
Supported Drive Media Types = HDD, SSD
Supported VD Cache Policy = WriteThrough
Supported VD HDD Strip Size = 
Supported VD SSD Strip Size = 
Supported VD NVMe Strip Size = 
Supported VD Cachebypass size = 


NVCache Information :
===================
NVCache Flash Capacity(MiB) = 8192
Bad Block Capacity(MiB) = 16
Allowable bad blocks consumed(%) = 2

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
         1},
        {"TwoFailedStepsLeaveTheLaterRowJ",
         twoFailedSteps(),
         {"/c1", "show", "all", "J"},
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
				&quot;Status&quot; : &quot;Failed&quot;,
				&quot;ErrType&quot; : &quot;DCMD&quot;,
				&quot;ErrCd&quot; : 4,
				&quot;ErrMsg&quot; : &quot;The requested operation cannot be completed because of a firmware error 16908544 and sub error code 0&quot;
			}
		]
	},
	&quot;Response Data&quot; : {
		&quot;Basics&quot; : {
			&quot;Product Name&quot; : &quot;QTL 9600-16e HBA&quot;,
			&quot;Board Name&quot; : &quot;9600-16e&quot;,
			&quot;Board Assembly&quot; : &quot;03-50114-00002&quot;,
			&quot;Board Tracer Number&quot; : &quot;SV34A1H0012&quot;,
			&quot;Board Revision&quot; : &quot;A00&quot;,
			&quot;Chip Name&quot; : &quot;QTL3816&quot;,
			&quot;Chip Revision&quot; : &quot;B0&quot;,
			&quot;Board Mfg Date(yyyy/mm/dd)&quot; : &quot;2025/11/04&quot;,
			&quot;Board Rework Date(yyyy/mm/dd)&quot; : &quot;2026/01/20&quot;,
			&quot;Custom Serial Number&quot; : &quot;Unavailable&quot;,
			&quot;SAS Address&quot; : &quot;0x500605b000000020&quot;,
			&quot;Serial Number&quot; : &quot;SV34A1H0012&quot;,
			&quot;Controller Time(Milliseconds after boot)&quot; : &quot;0xdc46c327ff&quot;,
			&quot;System Time(LocalTime yyyy/mm/dd hh:mm:sec)&quot; : &quot;@SYSTIME@&quot;,
			&quot;OEM&quot; : &quot;Quantrel&quot;,
			&quot;SubOEMID&quot; : 0,
			&quot;PCI Slot Number&quot; : 3
		},
		&quot;Version&quot; : {
			&quot;Package Version&quot; : &quot;8.10.0.0-00012&quot;,
			&quot;Firmware Version&quot; : &quot;8.10.0.0-00012&quot;,
			&quot;Firmware Security Version Number&quot; : &quot;00.00.00.01&quot;,
			&quot;FMC Version&quot; : &quot;8.10.0.0-00012&quot;,
			&quot;FMC Security Version Number&quot; : &quot;00.00.00.01&quot;,
			&quot;BSP Version&quot; : &quot;8.10.0.0-00012&quot;,
			&quot;BSP Security Version Number&quot; : &quot;00.00.00.01&quot;,
			&quot;BIOS Version&quot; : &quot;8.10.0.0-00012&quot;,
			&quot;BIOS Security Version Number&quot; : &quot;00.00.00.01&quot;,
			&quot;HIIM Version&quot; : &quot;8.10.0.0-00012&quot;,
			&quot;HIIM Security Version Number&quot; : &quot;00.00.00.01&quot;,
			&quot;HIIA Version&quot; : &quot;8.10.0.0-00012&quot;,
			&quot;HIIA Security Version Number&quot; : &quot;00.00.00.01&quot;,
			&quot;OEM Version&quot; : &quot;8.10.0.0-00012&quot;,
			&quot;OEM Security Version Number&quot; : &quot;00.00.00.01&quot;,
			&quot;PSOC Hardware Version&quot; : &quot;2.00&quot;,
			&quot;PSOC Firmware Version&quot; : &quot;1.04&quot;,
			&quot;PSOC Part Number&quot; : &quot;PSOC-4640-A2&quot;,
			&quot;NVDATA Version&quot; : &quot;0A.0B.0C.00&quot;,
			&quot;Driver Name&quot; : &quot;qtl_mpi3&quot;,
			&quot;Driver Version&quot; : &quot;8.10.2.0.0.1&quot;,
			&quot;AK8 Library Version&quot; : &quot;08.1812.0000&quot;
		},
		&quot;HostInterface&quot; : {
			&quot;Max PCIe Link Rate&quot; : &quot;0x08 (16GT/s)&quot;,
			&quot;Max PCIe Port Width&quot; : 8,
			&quot;PCI Address&quot; : &quot;00:5e:00:0&quot;,
			&quot;PCIe Link Width&quot; : &quot;X8 Lane(s)&quot;,
			&quot;Current Max PCI Link Speed&quot; : &quot;16GT/s&quot;,
			&quot;Current PCIe Port Width&quot; : 8
		},
		&quot;DeviceInterface&quot; : {
			&quot;SAS/SATA&quot; : &quot;SAS/SATA-6G, SAS-12G, SAS-22.5G&quot;,
			&quot;PCIe&quot; : &quot;PCIE-8GT, PCIE-16GT&quot;,
			&quot;PCI Vendor ID&quot; : &quot;0x1000&quot;,
			&quot;PCI Device ID&quot; : &quot;0x00A6&quot;,
			&quot;PCI Subsystem Vendor ID&quot; : &quot;0x1000&quot;,
			&quot;PCI Subsystem ID&quot; : &quot;0x4640&quot;
		},
		&quot;Status&quot; : {
			&quot;VD Count&quot; : 0,
			&quot;VD Degraded Count&quot; : 0,
			&quot;VD Offline Count&quot; : 0,
			&quot;PD Count&quot; : 5,
			&quot;PD Drive Count&quot; : 4,
			&quot;Critical Predictive Failure PD Drive Count&quot; : 0,
			&quot;Failed PD Drive Count&quot; : 0,
			&quot;Memory Correctable Errors&quot; : 0,
			&quot;Memory Uncorrectable Errors&quot; : 0,
			&quot;ECC Bucket Count&quot; : 0,
			&quot;Preserved Cache Present&quot; : &quot;No&quot;,
			&quot;System Reboot Required&quot; : &quot;No&quot;,
			&quot;System Shutdown Required&quot; : &quot;No&quot;,
			&quot;Controller Reset Required&quot; : &quot;No&quot;,
			&quot;Security Key Assigned&quot; : &quot;No&quot;,
			&quot;Security Type&quot; : &quot;None&quot;,
			&quot;Failed to get Security key on bootup&quot; : &quot;No&quot;,
			&quot;Bios was not detected during boot&quot; : &quot;No&quot;,
			&quot;Boot Time Secret Key Provider&quot; : &quot;None&quot;,
			&quot;EKM Key Provider&quot; : &quot;None&quot;,
			&quot;Controller must be rebooted to complete security operation&quot; : &quot;No&quot;,
			&quot;Controller has booted into safe mode&quot; : &quot;No&quot;,
			&quot;Personality Change Pending&quot; : &quot;No&quot;,
			&quot;Security Key Rekey Pending&quot; : &quot;No&quot;,
			&quot;Escrow Key Count&quot; : 0,
			&quot;Reconfigure types&quot; : &quot;NVMe reconfigure is not supported&quot;,
			&quot;Controller Personality&quot; : &quot;Unknown&quot;,
			&quot;First Reporting Device Persistent Id Change Pending&quot; : &quot;No&quot;,
			&quot;Unstable PD Detected&quot; : &quot;No&quot;,
			&quot;Snapdump Prepare Ready State&quot; : &quot;No&quot;,
			&quot;I3C Provisioned ID&quot; : &quot;0x0&quot;
		},
		&quot;Supported PD operations&quot; : {
			&quot;Support Force Online&quot; : &quot;No&quot;,
			&quot;Support Make Offline&quot; : &quot;No&quot;,
			&quot;Support Make Failed&quot; : &quot;No&quot;,
			&quot;Support SpinDown Unconfigured&quot; : &quot;No&quot;,
			&quot;Support SpinDown HotSpare&quot; : &quot;No&quot;,
			&quot;Support SpinDown Configured&quot; : &quot;No&quot;,
			&quot;Support T10 Power State&quot; : &quot;No&quot;,
			&quot;Support Temperature Monitoring&quot; : &quot;No&quot;,
			&quot;Support WCE&quot; : &quot;No&quot;,
			&quot;Support Degraded Media Detection&quot; : &quot;No&quot;,
			&quot;Support PD Secure Erase&quot; : &quot;No&quot;,
			&quot;Support SSD Wear Gauge&quot; : &quot;No&quot;,
			&quot;Support Mark Missing&quot; : &quot;No&quot;,
			&quot;Support Replace Missing&quot; : &quot;No&quot;,
			&quot;Support Prepare For Removal&quot; : &quot;No&quot;,
			&quot;Support Drive Power State Change&quot; : &quot;No&quot;,
			&quot;Support NVMe Reconfigure&quot; : &quot;No&quot;,
			&quot;Support Drive FIPS Compliance Descriptor&quot; : &quot;No&quot;,
			&quot;Support Drive AU Controller Function Association&quot; : &quot;No&quot;,
			&quot;Support PD Power Off&quot; : &quot;No&quot;
		},
		&quot;Supported VD operations&quot; : {
			&quot;Support Changing Read Policy&quot; : &quot;No&quot;,
			&quot;Support Changing Write Policy&quot; : &quot;No&quot;,
			&quot;Support Changing Disk Cache Policy&quot; : &quot;No&quot;,
			&quot;Support Expansion&quot; : &quot;No&quot;,
			&quot;Support LDBBM&quot; : &quot;No&quot;,
			&quot;Support Secure Erase&quot; : &quot;No&quot;,
			&quot;Support Unmap for single drive RAID 0 VDs&quot; : &quot;No&quot;,
			&quot;Support Unmap for RAID 0 VDs&quot; : &quot;No&quot;,
			&quot;Support Unmap for RAID 1/10 VDs&quot; : &quot;No&quot;,
			&quot;Support Unmap for RAID 5/50/6/60 VDs&quot; : &quot;No&quot;,
			&quot;Support Writesame Unmap for single drive RAID 0 VDs&quot; : &quot;No&quot;,
			&quot;Support Writesame Unmap for RAID 0 VDs&quot; : &quot;No&quot;,
			&quot;Support Writesame Unmap for RAID 1/10 VDs&quot; : &quot;No&quot;,
			&quot;Support Writesame Unmap for RAID 5/50/6/60 VDs&quot; : &quot;No&quot;,
			&quot;Support T10 Atomicity&quot; : &quot;No&quot;
		},
		&quot;HwCfg&quot; : {
			&quot;NVRAM&quot; : &quot;Absent&quot;,
			&quot;DDR Memory Size(MiB)&quot; : 0,
			&quot;Flash&quot; : &quot;Absent&quot;,
			&quot;Holdwell Flash Size(MiB)&quot; : 0,
			&quot;OCM Memory&quot; : &quot;Absent&quot;,
			&quot;IRC Memory&quot; : &quot;Absent&quot;,
			&quot;Current Size of FW Cache(MiB)&quot; : 0,
			&quot;DDR Width&quot; : &quot;72-bit&quot;,
			&quot;Energy Pack&quot; : &quot;Absent&quot;,
			&quot;On Board Expander&quot; : &quot;Absent&quot;,
			&quot;Temperature Sensor for Chip&quot; : &quot;Absent&quot;,
			&quot;Temperature Sensor for Board&quot; : &quot;Absent&quot;,
			&quot;Upgradable Board Logic&quot; : &quot;Absent&quot;,
			&quot;PCI Switch&quot; : &quot;Absent&quot;,
			&quot;Serial Debugger&quot; : &quot;Absent&quot;,
			&quot;Controller Fan&quot; : &quot;Absent&quot;
		},
		&quot;Max. Supported Config&quot; : {
			&quot;Max Number of VDs&quot; : 0,
			&quot;Max Number of Physical Drives&quot; : 0,
			&quot;Max SAS/SATA Drives&quot; : 0,
			&quot;Max NVMe Drives&quot; : 0,
			&quot;Max Arrays&quot; : 0,
			&quot;Max PD Per Array&quot; : 0,
			&quot;Max Spans Per VD&quot; : 0,
			&quot;Max Dedicated HSPs&quot; : 0,
			&quot;Max Global HSPs&quot; : 0,
			&quot;Max VDs Per Array&quot; : 0,
			&quot;Max Phys&quot; : 0,
			&quot;Max JBODs&quot; : 0,
			&quot;Max RAID Configurable PDs&quot; : 0,
			&quot;Max Complex RAID VDs&quot; : 0,
			&quot;Max Data Transfer Size(Bytes)&quot; : 0,
			&quot;Max Parallel Commands&quot; : 0,
			&quot;Max NS/LU per JBOD&quot; : 0,
			&quot;Max NS/LU per RAID PDs&quot; : 0,
			&quot;Max Supported LUNs for SAS PDs&quot; : 0,
			&quot;Max Namespaces&quot; : 0,
			&quot;Max Persistent Id&quot; : 256,
			&quot;Max VD&apos;s per Array in configuration&quot; : 0,
			&quot;Max Key Id length&quot; : 0,
			&quot;Max Security Key length&quot; : 0,
			&quot;Max Secret Key length&quot; : 0,
			&quot;Max Parallel FW Download Drives&quot; : 0,
			&quot;Max Replicate IO Drives&quot; : 0,
			&quot;Max Replicate IO Data Transfer Size(KiB)&quot; : 0,
			&quot;Max Supported Escrow Keys&quot; : 4,
			&quot;Max Host Phys&quot; : 0
		},
		&quot;Capabilities&quot; : {
			&quot;Supported Drive Interfaces&quot; : &quot;SAS, SATA&quot;,
			&quot;Supported RAID Levels&quot; : &quot;None&quot;,
			&quot;Mix of SAS-HDD/SATA-HDD in VD&quot; : &quot;Not Allowed&quot;,
			&quot;Mix of SAS-SSD/SATA-SSD in VD&quot; : &quot;Not Allowed&quot;,
			&quot;Mix of SSD/HDD in VD&quot; : &quot;Not Allowed&quot;,
			&quot;Mix of SED type(Enterprise, OPAL and RUBY) for Security Enabled Arrays&quot; : &quot;Not Allowed&quot;,
			&quot;Mix of different NS/LU count in a VD&quot; : &quot;Not Allowed&quot;,
			&quot;Mix of NVMe SGL and PRP in a VD&quot; : &quot;Not Allowed&quot;,
			&quot;Supported Drive Media Types&quot; : &quot;HDD, SSD&quot;,
			&quot;Supported VD Cache Policy&quot; : &quot;WriteThrough&quot;,
			&quot;Supported VD HDD Strip Size&quot; : &quot;&quot;,
			&quot;Supported VD SSD Strip Size&quot; : &quot;&quot;,
			&quot;Supported VD NVMe Strip Size&quot; : &quot;&quot;,
			&quot;Supported VD Cachebypass size&quot; : &quot;&quot;
		},
		&quot;NVCache Information&quot; : {
			&quot;NVCache Flash Capacity(MiB)&quot; : 8192,
			&quot;Bad Block Capacity(MiB)&quot; : 16,
			&quot;Allowable bad blocks consumed(%)&quot; : 2
		},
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
         1},
        {"StatusWithLowByteZeroFails",
         lowByteZero(),
         {"/c1", "show", "all"},
         R"zz(CLI Version = @VERSION@
Operating system = OS
Controller = 1
Status = Failure
Description = None

Detailed Status :
===============

-------------------------------------------------------------------
Status ErrType ErrCd ErrMsg                                        
-------------------------------------------------------------------
Failed DCMD      0x0 because a security key activation is pending. 
-------------------------------------------------------------------



Basics :
======
Product Name = QTL 9600-16e HBA
Board Name = 9600-16e
Board Assembly = 03-50114-00002
Board Tracer Number = SV34A1H0012
Board Revision = A00
Chip Name = QTL3816
Chip Revision = B0
Board Mfg Date(yyyy/mm/dd) = 2025/11/04
Board Rework Date(yyyy/mm/dd) = 2026/01/20
Custom Serial Number = Unavailable
SAS Address = 0x500605b000000020
Serial Number = SV34A1H0012
Controller Time(Milliseconds after boot) = 0xdc46c327ff
System Time(LocalTime yyyy/mm/dd hh:mm:sec) = @SYSTIME@
OEM = Quantrel
SubOEMID = 0
PCI Slot Number = 3


Version :
=======
Package Version = 8.10.0.0-00012
Firmware Version = 8.10.0.0-00012
Firmware Security Version Number = 00.00.00.01
FMC Version = 8.10.0.0-00012
FMC Security Version Number = 00.00.00.01
BSP Version = 8.10.0.0-00012
BSP Security Version Number = 00.00.00.01
BIOS Version = 8.10.0.0-00012
BIOS Security Version Number = 00.00.00.01
HIIM Version = 8.10.0.0-00012
HIIM Security Version Number = 00.00.00.01
HIIA Version = 8.10.0.0-00012
HIIA Security Version Number = 00.00.00.01
OEM Version = 8.10.0.0-00012
OEM Security Version Number = 00.00.00.01
PSOC Hardware Version = 2.00
PSOC Firmware Version = 1.04
PSOC Part Number = PSOC-4640-A2
NVDATA Version = 0A.0B.0C.00
Driver Name = qtl_mpi3
Driver Version = 8.10.2.0.0.1
AK8 Library Version = 08.1812.0000


HostInterface :
=============
Max PCIe Link Rate = 0x08 (16GT/s)
Max PCIe Port Width = 8
PCI Address = 00:5e:00:0
PCIe Link Width = X8 Lane(s)
Current Max PCI Link Speed = 16GT/s
Current PCIe Port Width = 8


DeviceInterface :
===============
SAS/SATA = SAS/SATA-6G, SAS-12G, SAS-22.5G
PCIe = PCIE-8GT, PCIE-16GT
PCI Vendor ID = 0x1000
PCI Device ID = 0x00A6
PCI Subsystem Vendor ID = 0x1000
PCI Subsystem ID = 0x4640


Status :
======
VD Count = 0
VD Degraded Count = 0
VD Offline Count = 0
PD Count = 5
PD Drive Count = 4
Critical Predictive Failure PD Drive Count = 0
Failed PD Drive Count = 0
Memory Correctable Errors = 0
Memory Uncorrectable Errors = 0
ECC Bucket Count = 0
Preserved Cache Present = No
System Reboot Required = No
System Shutdown Required = No
Controller Reset Required = No
Security Key Assigned = No
Security Type = None
Failed to get Security key on bootup = No
Bios was not detected during boot = No
Boot Time Secret Key Provider = None
EKM Key Provider = None
Controller must be rebooted to complete security operation = No
Controller has booted into safe mode = No
Personality Change Pending = No
Security Key Rekey Pending = No
Escrow Key Count = 0
Reconfigure types = NVMe reconfigure is not supported
Controller Personality = HBA
First Reporting Device Persistent Id Change Pending = No
Unstable PD Detected = No
Snapdump Prepare Ready State = No
I3C Provisioned ID = 0x0


Supported PD operations :
=======================
Support Force Online = No
Support Make Offline = No
Support Make Failed = No
Support SpinDown Unconfigured = No
Support SpinDown HotSpare = No
Support SpinDown Configured = No
Support T10 Power State = No
Support Temperature Monitoring = No
Support WCE = No
Support Degraded Media Detection = No
Support PD Secure Erase = No
Support SSD Wear Gauge = No
Support Mark Missing = No
Support Replace Missing = No
Support Prepare For Removal = No
Support Drive Power State Change = No
Support NVMe Reconfigure = No
Support Drive FIPS Compliance Descriptor = No
Support Drive AU Controller Function Association = No
Support PD Power Off = No


Supported VD operations :
=======================
Support Changing Read Policy = No
Support Changing Write Policy = No
Support Changing Disk Cache Policy = No
Support Expansion = No
Support LDBBM = No
Support Secure Erase = No
Support Unmap for single drive RAID 0 VDs = No
Support Unmap for RAID 0 VDs = No
Support Unmap for RAID 1/10 VDs = No
Support Unmap for RAID 5/50/6/60 VDs = No
Support Writesame Unmap for single drive RAID 0 VDs = No
Support Writesame Unmap for RAID 0 VDs = No
Support Writesame Unmap for RAID 1/10 VDs = No
Support Writesame Unmap for RAID 5/50/6/60 VDs = No
Support T10 Atomicity = No


HwCfg :
=====
NVRAM = Absent
DDR Memory Size(MiB) = 0
Flash = Absent
Holdwell Flash Size(MiB) = 0
OCM Memory = Absent
IRC Memory = Absent
Current Size of FW Cache(MiB) = 0
DDR Width = 72-bit
Energy Pack = Absent
On Board Expander = Absent
Temperature Sensor for Chip = Absent
Temperature Sensor for Board = Absent
Upgradable Board Logic = Absent
PCI Switch = Absent
Serial Debugger = Absent
Controller Fan = Absent


Max. Supported Config :
=====================
Max Number of VDs = 0
Max Number of Physical Drives = 0
Max SAS/SATA Drives = 0
Max NVMe Drives = 0
Max Arrays = 0
Max PD Per Array = 0
Max Spans Per VD = 0
Max Dedicated HSPs = 0
Max Global HSPs = 0
Max VDs Per Array = 0
Max Phys = 0
Max JBODs = 0
Max RAID Configurable PDs = 0
Max Complex RAID VDs = 0
Max Data Transfer Size(Bytes) = 0
Max Parallel Commands = 0
Max NS/LU per JBOD = 0
Max NS/LU per RAID PDs = 0
Max Supported LUNs for SAS PDs = 0
Max Namespaces = 0
Max Persistent Id = 256
Max VD&apos;s per Array in configuration = 0
Max Key Id length = 0
Max Security Key length = 0
Max Secret Key length = 0
Max Parallel FW Download Drives = 0
Max Replicate IO Drives = 0
Max Replicate IO Data Transfer Size(KiB) = 0
Max Supported Escrow Keys = 4
Max Host Phys = 0


Capabilities :
============
Supported Drive Interfaces = SAS, SATA
Supported RAID Levels = None
Mix of SAS-HDD/SATA-HDD in VD = Not Allowed
Mix of SAS-SSD/SATA-SSD in VD = Not Allowed
Mix of SSD/HDD in VD = Not Allowed
Mix of SED type(Enterprise, OPAL and RUBY) for Security Enabled Arrays = Not Allowed
Mix of different NS/LU count in a VD = Not Allowed
Mix of NVMe SGL and PRP in a VD = Not Allowed
Supported Drive Media Types = HDD, SSD
Supported VD Cache Policy = WriteThrough
Supported VD HDD Strip Size = 
Supported VD SSD Strip Size = 
Supported VD NVMe Strip Size = 
Supported VD Cachebypass size = 


NVCache Information :
===================
NVCache Flash Capacity(MiB) = 8192
Bad Block Capacity(MiB) = 16
Allowable bad blocks consumed(%) = 2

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
         1},
        {"C1Kivlog",
         defaultHost(),
         {"/c1", "show", "kivlog"},
         R"zz(CLI Version = @VERSION@
Operating system = OS
Controller = 1
Status = Success
Description = None


Basics :
======
Product Name = QTL 9600-16e HBA
Board Name = 9600-16e
Board Assembly = 03-50114-00002
Board Tracer Number = SV34A1H0012
Board Revision = A00
Chip Name = QTL3816
Chip Revision = B0
Board Mfg Date(yyyy/mm/dd) = 2025/11/04
Board Rework Date(yyyy/mm/dd) = 2026/01/20
Custom Serial Number = Unavailable
SAS Address = 0x500605b000000020
Serial Number = SV34A1H0012
Controller Time(Milliseconds after boot) = 0xdc46c327ff
System Time(LocalTime yyyy/mm/dd hh:mm:sec) = @SYSTIME@
OEM = Quantrel
SubOEMID = 0
PCI Slot Number = 3


Version :
=======
Package Version = 8.10.0.0-00012
Firmware Version = 8.10.0.0-00012
Firmware Security Version Number = 00.00.00.01
FMC Version = 8.10.0.0-00012
FMC Security Version Number = 00.00.00.01
BSP Version = 8.10.0.0-00012
BSP Security Version Number = 00.00.00.01
BIOS Version = 8.10.0.0-00012
BIOS Security Version Number = 00.00.00.01
HIIM Version = 8.10.0.0-00012
HIIM Security Version Number = 00.00.00.01
HIIA Version = 8.10.0.0-00012
HIIA Security Version Number = 00.00.00.01
OEM Version = 8.10.0.0-00012
OEM Security Version Number = 00.00.00.01
PSOC Hardware Version = 2.00
PSOC Firmware Version = 1.04
PSOC Part Number = PSOC-4640-A2
NVDATA Version = 0A.0B.0C.00
Driver Name = qtl_mpi3
Driver Version = 8.10.2.0.0.1
AK8 Library Version = 08.1812.0000


HostInterface :
=============
Max PCIe Link Rate = 0x08 (16GT/s)
Max PCIe Port Width = 8
PCI Address = 00:5e:00:0
PCIe Link Width = X8 Lane(s)
Current Max PCI Link Speed = 16GT/s
Current PCIe Port Width = 8


DeviceInterface :
===============
SAS/SATA = SAS/SATA-6G, SAS-12G, SAS-22.5G
PCIe = PCIE-8GT, PCIE-16GT
PCI Vendor ID = 0x1000
PCI Device ID = 0x00A6
PCI Subsystem Vendor ID = 0x1000
PCI Subsystem ID = 0x4640


Status :
======
Controller Status = Optimal
VD Count = 0
VD Degraded Count = 0
VD Offline Count = 0
PD Count = 5
PD Drive Count = 4
Critical Predictive Failure PD Drive Count = 0
Failed PD Drive Count = 0
Memory Correctable Errors = 0
Memory Uncorrectable Errors = 0
ECC Bucket Count = 0
Preserved Cache Present = No
System Reboot Required = No
System Shutdown Required = No
Controller Reset Required = No
Security Key Assigned = No
Security Type = None
Failed to get Security key on bootup = No
Bios was not detected during boot = No
Boot Time Secret Key Provider = None
EKM Key Provider = None
Controller must be rebooted to complete security operation = No
Controller has booted into safe mode = No
Personality Change Pending = No
Security Key Rekey Pending = No
Escrow Key Count = 0
Reconfigure types = NVMe reconfigure is not supported
Controller Personality = HBA
First Reporting Device Persistent Id Change Pending = No
Unstable PD Detected = No
Snapdump Prepare Ready State = No
I3C Provisioned ID = 0x0


Supported Controller operations :
===============================
Support Enclosure Affinity = No
Support Foreign Config Import = No
Support Foreign Config Clear = No
Support Self Diagnostic Check = No
Support Diag Retention Test = No
Support Cache Offload Info = No
FW and Event Time in GMT = No
Support Abort CC on Error = No
Support Multipath = No
Support Security = No
Support Security Suggest = No
Support Portable Security Key = No
Support Security Key Per PD = No
Support Persistent Id Reuse = No
Support LKM = No
Support EKM = No
Support LKM to EKM = No
Support EKM to LKM = No
Support Ldbbm = No
Support Shield State = No
Support SSD Ld Disk Cache Change = No
Support Operation Suspend Resume = No
Support Emergency Spares = No
Support Device Mgmt PEL = No
Support CC Schedule = No
Support PatrolRead = No
Support SSD PatrolRead = No
Support Resize Array = No
Support Drive Performance Monitoring = No
Support Emulated Drives = No
Support Limited Dedicated HotSpares = No
Support Factory Defaults set = No
Support Personality = No
Support NVCache Info Get = Yes
Support NVCache Erase = No
Support Cache Offload Encryption = No
Support CacheBypass Modes = No
Support Purge Cache During VD Delete = No
Support BoardLogic Update = No
Support Host Info = Yes
Support Hold-well Health Info = No
Support PCIe Devices = No
Support Extended MPB VPD pages = No
Support Snapdump = No
Support Energy Pack = No
Support Energy Pack VPD = No
Support Multiple Security keys(One Per PD) = No
Support Platform Security = No
Support SESCtrl In Multipath Config = No
Support R6 Individual PD Suspend/Resume = No
Support SAS Config = No
Support limiting of SAS Link speed = No
Support PCIe Config = No
Support limiting of PCIe Link Speed = No
Support PCIe Config Lane Mapping = No
Support Immediate Auto-configure = No
Support NVMe Recover = No
Support PCIe Clock mode = No
Support Enhanced Scheduling = No
Support Parallel Drive FW Download = No
Support Replicate IO = No
Support Drive Makers Authority = No
Support SED Drive FW download management = No
Support Escrow Clear = No
Support non-printable characters for keyid = No
Support non-printable characters for securityKey = No
Support non-printable characters for Passphrase = No
Support Reprovision With PSID = No
Support SID Ownership = No
Support SID Ownership Management = No
Lock Key Protection = No Protection
Support PSOC Part Information = Yes
Support PSOC Version Information = Yes
Support Controller Function = No
Support Function Profile management = No
Support Current Debug State settings = No
Support KEK and HMAC salt management = No
Support Factory Repurpose = No
Support Factory Defaults Reset Profile = No
Support LD size assistance = No
Support Debug Authorization = No
Support Snapdump Ext ID = No
Support Controller Function Device assignment = Yes
Support Function Auto Assign Policy = No
Support SVN Management = No
Support Lock Key Get Per PD = No


Supported PD operations :
=======================
Support Force Online = No
Support Make Offline = No
Support Make Failed = No
Support SpinDown Unconfigured = No
Support SpinDown HotSpare = No
Support SpinDown Configured = No
Support T10 Power State = No
Support Temperature Monitoring = No
Support WCE = No
Support Degraded Media Detection = No
Support PD Secure Erase = No
Support SSD Wear Gauge = No
Support Mark Missing = No
Support Replace Missing = No
Support Prepare For Removal = No
Support Drive Power State Change = No
Support NVMe Reconfigure = No
Support Drive FIPS Compliance Descriptor = No
Support Drive AU Controller Function Association = No
Support PD Power Off = No


Supported VD operations :
=======================
Support Changing Read Policy = No
Support Changing Write Policy = No
Support Changing Disk Cache Policy = No
Support Expansion = No
Support LDBBM = No
Support Secure Erase = No
Support Unmap for single drive RAID 0 VDs = No
Support Unmap for RAID 0 VDs = No
Support Unmap for RAID 1/10 VDs = No
Support Unmap for RAID 5/50/6/60 VDs = No
Support Writesame Unmap for single drive RAID 0 VDs = No
Support Writesame Unmap for RAID 0 VDs = No
Support Writesame Unmap for RAID 1/10 VDs = No
Support Writesame Unmap for RAID 5/50/6/60 VDs = No
Support T10 Atomicity = No


HwCfg :
=====
NVRAM = Absent
DDR Memory Size(MiB) = 0
Flash = Absent
Holdwell Flash Size(MiB) = 0
OCM Memory = Absent
IRC Memory = Absent
Current Size of FW Cache(MiB) = 0
DDR Width = 72-bit
Energy Pack = Absent
On Board Expander = Absent
Temperature Sensor for Chip = Absent
Temperature Sensor for Board = Absent
Upgradable Board Logic = Absent
PCI Switch = Absent
Serial Debugger = Absent
Controller Fan = Absent


Max. Supported Config :
=====================
Max Number of VDs = 0
Max Number of Physical Drives = 0
Max SAS/SATA Drives = 0
Max NVMe Drives = 0
Max Arrays = 0
Max PD Per Array = 0
Max Spans Per VD = 0
Max Dedicated HSPs = 0
Max Global HSPs = 0
Max VDs Per Array = 0
Max Phys = 0
Max JBODs = 0
Max RAID Configurable PDs = 0
Max Complex RAID VDs = 0
Max Data Transfer Size(Bytes) = 0
Max Parallel Commands = 0
Max NS/LU per JBOD = 0
Max NS/LU per RAID PDs = 0
Max Supported LUNs for SAS PDs = 0
Max Namespaces = 0
Max Persistent Id = 256
Max VD&apos;s per Array in configuration = 0
Max Key Id length = 0
Max Security Key length = 0
Max Secret Key length = 0
Max Parallel FW Download Drives = 0
Max Replicate IO Drives = 0
Max Replicate IO Data Transfer Size(KiB) = 0
Max Supported Escrow Keys = 4
Max Host Phys = 0


Properties :
==========
Drive Coercion Mode = 0 (32 MiB)
Auto Rebuild = No
Energy Pack Warning = No
Data Loss Warning = No
Headless Boot Mode = No
Ecc Bucket Size(Entries) = 0
ECC Bucket Leak Rate(minute(s)) = 0
Expose Enclosure Devices = No
Maintain Drive Fail History = No
Maintain Drive Fail History - JBOD = No
All Online Controller Reset = Yes
Auto Online Controller Reset = Yes
Drive WCE For Rebuild = No
Abort CC on Error = No
Replace Drive = No
HDD SMARTer Enabled = No
SSD SMARTer Enabled = No
PR Correct UnConfigured Areas = No
Support SSD Patrol Read = No
SpinDown Unconfigured Drive = No
Boot With Preserved Cache = No
SpinDown HotSpare = No
Emergency GHS = No
Emergency UG = No
Emergency SMARTer = No
Fail On SMARTer = No
Fail On Smart Error-JBOD PDs = No
LED management for JBOD = No
SES VPD Association = TargetPort
Base Enclosure Level = Enclosure level enumeration start with Zero
SMART/Temperature PollInterval-For External PDs only(second(s)) = 300
SMART/Temperature PollInterval-For Internal PDs only(second(s)) = 300
SpinDown Time(minute(s)) = 0
Spinup Drive Count = 0
Spinup Delay(second(s)) = 0
Spinup Encl Drive Count = 0
Spinup Enclosure Delay(second(s)) = 0
Drive Detection Type = Disabled
Drive Corrective Action = Only Log Events
Drive Error Threshold = Every 8 Hours
Boot Mode = COE
Name = 
Cache Offload Encryption Type = None
SmartPoll - RAID PDs = No
SmartPoll - JBOD PDs = Yes
PD Temperature Poll = Yes
PD Temperature Poll - RAID = No
PD Temperature Poll - JBOD = No
Security on JBOD = No
Host Managed Security on JBOD = No
ATA Security Commands on JBOD = No
Dedicated Management Host Interface = Disabled
Device Reporting Order = Logical drives are reported after JBOD devices
First Reporting Device Persistent Id = None
Rebuild Operating Mode Priority = -
PCIe Reference Clock = Default (No Override)
PERST = Default (No Override)
HDD PD spindown at shutdown = None
Spindown direct attached SAS HDD at shutdown = Off
Spindown expander attached SAS HDD at shutdown = Off
Spindown direct attached SAS SSD at shutdown = Off
Spindown expander attached SAS SSD at shutdown = Off
Spindown direct attached SATA HDD at shutdown = Off
Spindown expander attached SATA HDD at shutdown = Off
Spindown direct attached SATA SSD at shutdown = Off
Spindown expander attached SATA SSD at shutdown = Off
Spindown direct attached NVME SSD at shutdown = Off
Spindown Switch attached NVME SSD at shutdown = Off
EID retention with i2c transport = No EID Retention across MPI soft reset
EID retention with pcie transport = Always retain EID across MPI soft reset
Security on Unconfigured PD = No
Capture start-of-day PL logs = No
SMART/Temperature Poll Interval-For Internal/External NVMe PDs only(second(s)) = 0
SMART Poll Command Timeout Interval in (second(s)) = 30
Discovery Mode = I2C
Requested Discovery Mode = I2C
Current OOB Interface = 
Instance ID = 0x0


Capabilities :
============
Supported Drive Interfaces = SAS, SATA
Supported RAID Levels = None
Mix of SAS-HDD/SATA-HDD in VD = Not Allowed
Mix of SAS-SSD/SATA-SSD in VD = Not Allowed
Mix of SSD/HDD in VD = Not Allowed
Mix of SED type(Enterprise, OPAL and RUBY) for Security Enabled Arrays = Not Allowed
Mix of different NS/LU count in a VD = Not Allowed
Mix of NVMe SGL and PRP in a VD = Not Allowed
Supported Drive Media Types = HDD, SSD
Supported VD Cache Policy = WriteThrough
Supported VD HDD Strip Size = 
Supported VD SSD Strip Size = 
Supported VD NVMe Strip Size = 
Supported VD Cachebypass size = 


NVCache Information :
===================
NVCache Flash Capacity(MiB) = 8192
Bad Block Capacity(MiB) = 16
Allowable bad blocks consumed(%) = 2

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




Physical Drive Information :
==========================

Drive /c1/e248/s0 :
=================

-----------------------------------------------------------------------------------------------------
EID:Slt PID State Status DG      Size Intf Med SED_Type SeSz Model            Sp LU/NS Count Alt-EID 
-----------------------------------------------------------------------------------------------------
248:0     0 JBOD  Good   -  2.183 TiB SAS  HDD -        512B KS2400SAS10K     U            1 -       
-----------------------------------------------------------------------------------------------------


LU/NS Information for Drive /c1/e248/s0  :
========================================

------------------------------------
PID LUN/NSID Index Status      Size 
------------------------------------
  0 0/-          0 Good   2.183 TiB 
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


Drive /c1/e248/s0 - Detailed Information :
========================================
Serial Number = K9C2T001
Vendor = KESTREL 
Model = KS2400SAS10K    
WWN = NA
Firmware Revision Level = C310
Firmware Release Number = C310    
Logical Sector Size = 512B
Physical Sector Size = 512B
Raw size = 2.183 TiB [0x11773c6b0 Sectors]
Capable Speed = 12.0Gb/s
Capable Link Width = x1
Negotiated Link Width = x1
Sequence Number = 1
Commissioned Spare = No
Emergency Spare = No
SED Capable = No
ISE Capable = No
Unmap Capable = No
Writesame Unmap Capable = No
T10 Rebuild Assist = No
Secured By EKM = No
Makers Authority Enabled = No
Drive Firmware download Locked = No
Drive Authority Locked out = No
Certified = Yes
Wide Port Capable = No
ATA Security Enabled = No
Supported Data Format = None
Hard Disk Drive RPM = 10000
Drive Ready for Firmware Update = No
Drive media format is corrupt = No
OS Drive Name = naa.5000c5a1b2d30000
Device port count = 1
AU Ctrl Func Association = No
Supported Minimum Firmware Download Chunk Size(KB) = 64

Path Information :
================

----------------------------------------------------------------------------------------
SASAddress         DevicePID Path    ConnectorIndex NegotiatedSpeed NegotiatedLinkWidth 
----------------------------------------------------------------------------------------
0x5000c5a1b2d30001         0 Primary              0 12.0Gb/s                          1 
----------------------------------------------------------------------------------------


Connector Information :
=====================

---------------------------------
ConnId Name Location Type        
---------------------------------
     0 C0   Internal SFF-8088 4X 
---------------------------------


LU/NS 0/- Properties for Drive /c1/e248/s0  :
===========================================
Logical Sector Size = 512B
Physical Sector Size = 512B
Raw size = 2.183 TiB [0x11773c6b0 Sectors]
FW managed drive security = No
PI Formatted = No
PI type = No PI
Number of bytes of user data in LBA = 512B
OS Drive Name = naa.5000c5a1b2d30000

Inquiry Data = 
00 00 06 12 1f 00 00 02 4b 45 53 54 52 45 4c 20 
4b 53 32 34 30 30 53 41 53 31 30 4b 20 20 20 20 
43 33 31 30 


Drive /c1/e248/s1 :
=================

-----------------------------------------------------------------------------------------------------
EID:Slt PID State Status DG      Size Intf Med SED_Type SeSz Model            Sp LU/NS Count Alt-EID 
-----------------------------------------------------------------------------------------------------
248:1     1 JBOD  Good   -  2.183 TiB SAS  HDD -        512B KS2400SAS10K     U            1 -       
-----------------------------------------------------------------------------------------------------


LU/NS Information for Drive /c1/e248/s1  :
========================================

------------------------------------
PID LUN/NSID Index Status      Size 
------------------------------------
  1 0/-          0 Good   2.183 TiB 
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


Drive /c1/e248/s1 - Detailed Information :
========================================
Serial Number = K9C2T002
Vendor = KESTREL 
Model = KS2400SAS10K    
WWN = NA
Firmware Revision Level = C310
Firmware Release Number = C310    
Logical Sector Size = 512B
Physical Sector Size = 512B
Raw size = 2.183 TiB [0x11773c6b0 Sectors]
Capable Speed = 12.0Gb/s
Capable Link Width = x1
Negotiated Link Width = x1
Sequence Number = 1
Commissioned Spare = No
Emergency Spare = No
SED Capable = No
ISE Capable = No
Unmap Capable = No
Writesame Unmap Capable = No
T10 Rebuild Assist = No
Secured By EKM = No
Makers Authority Enabled = No
Drive Firmware download Locked = No
Drive Authority Locked out = No
Certified = Yes
Wide Port Capable = No
ATA Security Enabled = No
Supported Data Format = None
Hard Disk Drive RPM = 10000
Drive Ready for Firmware Update = No
Drive media format is corrupt = No
OS Drive Name = naa.5000c5a1b2d30010
Device port count = 1
AU Ctrl Func Association = No
Supported Minimum Firmware Download Chunk Size(KB) = 64

Path Information :
================

----------------------------------------------------------------------------------------
SASAddress         DevicePID Path    ConnectorIndex NegotiatedSpeed NegotiatedLinkWidth 
----------------------------------------------------------------------------------------
0x5000c5a1b2d30011         1 Primary              0 12.0Gb/s                          1 
----------------------------------------------------------------------------------------


Connector Information :
=====================

---------------------------------
ConnId Name Location Type        
---------------------------------
     0 C0   Internal SFF-8088 4X 
---------------------------------


LU/NS 0/- Properties for Drive /c1/e248/s1  :
===========================================
Logical Sector Size = 512B
Physical Sector Size = 512B
Raw size = 2.183 TiB [0x11773c6b0 Sectors]
FW managed drive security = No
PI Formatted = No
PI type = No PI
Number of bytes of user data in LBA = 512B
OS Drive Name = naa.5000c5a1b2d30010

Inquiry Data = 
00 00 06 12 1f 00 00 02 4b 45 53 54 52 45 4c 20 
4b 53 32 34 30 30 53 41 53 31 30 4b 20 20 20 20 
43 33 31 30 


Drive /c1/e248/s2 :
=================

-----------------------------------------------------------------------------------------------------
EID:Slt PID State Status DG      Size Intf Med SED_Type SeSz Model            Sp LU/NS Count Alt-EID 
-----------------------------------------------------------------------------------------------------
248:2     2 JBOD  Good   -  2.183 TiB SAS  HDD -        512B KS2400SAS10K     U            1 -       
-----------------------------------------------------------------------------------------------------


LU/NS Information for Drive /c1/e248/s2  :
========================================

------------------------------------
PID LUN/NSID Index Status      Size 
------------------------------------
  2 0/-          0 Good   2.183 TiB 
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


Drive /c1/e248/s2 - Detailed Information :
========================================
Serial Number = K9C2T003
Vendor = KESTREL 
Model = KS2400SAS10K    
WWN = NA
Firmware Revision Level = C310
Firmware Release Number = C310    
Logical Sector Size = 512B
Physical Sector Size = 512B
Raw size = 2.183 TiB [0x11773c6b0 Sectors]
Capable Speed = 12.0Gb/s
Capable Link Width = x1
Negotiated Link Width = x1
Sequence Number = 1
Commissioned Spare = No
Emergency Spare = No
SED Capable = No
ISE Capable = No
Unmap Capable = No
Writesame Unmap Capable = No
T10 Rebuild Assist = No
Secured By EKM = No
Makers Authority Enabled = No
Drive Firmware download Locked = No
Drive Authority Locked out = No
Certified = Yes
Wide Port Capable = No
ATA Security Enabled = No
Supported Data Format = None
Hard Disk Drive RPM = 10000
Drive Ready for Firmware Update = No
Drive media format is corrupt = No
OS Drive Name = naa.5000c5a1b2d30020
Device port count = 1
AU Ctrl Func Association = No
Supported Minimum Firmware Download Chunk Size(KB) = 64

Path Information :
================

----------------------------------------------------------------------------------------
SASAddress         DevicePID Path    ConnectorIndex NegotiatedSpeed NegotiatedLinkWidth 
----------------------------------------------------------------------------------------
0x5000c5a1b2d30021         2 Primary              0 12.0Gb/s                          1 
----------------------------------------------------------------------------------------


Connector Information :
=====================

---------------------------------
ConnId Name Location Type        
---------------------------------
     0 C0   Internal SFF-8088 4X 
---------------------------------


LU/NS 0/- Properties for Drive /c1/e248/s2  :
===========================================
Logical Sector Size = 512B
Physical Sector Size = 512B
Raw size = 2.183 TiB [0x11773c6b0 Sectors]
FW managed drive security = No
PI Formatted = No
PI type = No PI
Number of bytes of user data in LBA = 512B
OS Drive Name = naa.5000c5a1b2d30020

Inquiry Data = 
00 00 06 12 1f 00 00 02 4b 45 53 54 52 45 4c 20 
4b 53 32 34 30 30 53 41 53 31 30 4b 20 20 20 20 
43 33 31 30 


Drive /c1/e248/s3 :
=================

-----------------------------------------------------------------------------------------------------
EID:Slt PID State Status DG      Size Intf Med SED_Type SeSz Model            Sp LU/NS Count Alt-EID 
-----------------------------------------------------------------------------------------------------
248:3     3 JBOD  Good   -  2.183 TiB SAS  HDD -        512B KS2400SAS10K     U            1 -       
-----------------------------------------------------------------------------------------------------


LU/NS Information for Drive /c1/e248/s3  :
========================================

------------------------------------
PID LUN/NSID Index Status      Size 
------------------------------------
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


Drive /c1/e248/s3 - Detailed Information :
========================================
Serial Number = K9C2T004
Vendor = KESTREL 
Model = KS2400SAS10K    
WWN = NA
Firmware Revision Level = C310
Firmware Release Number = C310    
Logical Sector Size = 512B
Physical Sector Size = 512B
Raw size = 2.183 TiB [0x11773c6b0 Sectors]
Capable Speed = 12.0Gb/s
Capable Link Width = x1
Negotiated Link Width = x1
Sequence Number = 1
Commissioned Spare = No
Emergency Spare = No
SED Capable = No
ISE Capable = No
Unmap Capable = No
Writesame Unmap Capable = No
T10 Rebuild Assist = No
Secured By EKM = No
Makers Authority Enabled = No
Drive Firmware download Locked = No
Drive Authority Locked out = No
Certified = Yes
Wide Port Capable = No
ATA Security Enabled = No
Supported Data Format = None
Hard Disk Drive RPM = 10000
Drive Ready for Firmware Update = No
Drive media format is corrupt = No
OS Drive Name = naa.5000c5a1b2d30030
Device port count = 1
AU Ctrl Func Association = No
Supported Minimum Firmware Download Chunk Size(KB) = 64

Path Information :
================

----------------------------------------------------------------------------------------
SASAddress         DevicePID Path    ConnectorIndex NegotiatedSpeed NegotiatedLinkWidth 
----------------------------------------------------------------------------------------
0x5000c5a1b2d30031         3 Primary              0 12.0Gb/s                          1 
----------------------------------------------------------------------------------------


Connector Information :
=====================

---------------------------------
ConnId Name Location Type        
---------------------------------
     0 C0   Internal SFF-8088 4X 
---------------------------------


LU/NS 0/- Properties for Drive /c1/e248/s3  :
===========================================
Logical Sector Size = 512B
Physical Sector Size = 512B
Raw size = 2.183 TiB [0x11773c6b0 Sectors]
FW managed drive security = No
PI Formatted = No
PI type = No PI
Number of bytes of user data in LBA = 512B
OS Drive Name = naa.5000c5a1b2d30030

Inquiry Data = 
00 00 06 12 1f 00 00 02 4b 45 53 54 52 45 4c 20 
4b 53 32 34 30 30 53 41 53 31 30 4b 20 20 20 20 
43 33 31 30 





Enclosure Information :
=====================

Enclosure /c1/e248  :
===================
Enclosure Count = 1

Properties :
==========

------------------------------------------------------------------------------------------
EID State DeviceType Slots PD Partner-EID Multipath PS Fans TSs Alms SIM ProdID           
------------------------------------------------------------------------------------------
248 OK    Enclosure      8  4 -           No         2    3   1    0   0 Expansion shelf  
------------------------------------------------------------------------------------------


Slot Map Information :
====================

-----------------------
EID SID SlotStatus PID 
-----------------------
248   0 Good       0   
248   1 Good       1   
248   2 Good       2   
248   3 Good       3   
248   4 -          -   
248   5 -          -   
248   6 -          -   
248   7 -          -   
-----------------------


Enclosure /c1/e248 Properties :
=============================

Information :
===========
Logical ID = 0x500605B000000248
Type = SAS Expander
Location = External
Position = 0
Name = Expansion shelf
Enclosure Serial Number = SES00004


Inquiry Data :
============
Vendor Id = QUANTREL
Product Id = Expansion shelf 
Product Revision Level = 1.00
Hex Data = 
0d 00 06 12 1f 00 40 02 51 55 41 4e 54 52 45 4c 
45 78 70 61 6e 73 69 6f 6e 20 73 68 65 6c 66 20 
31 2e 30 30 00 00 00 00 00 00 00 00 00 00 00 00 
00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 
00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 
00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 
00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 
00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 



EnclSasAddress :
==============

-------------------
SAS address        
-------------------
0x500605B000000248 
-------------------


Connector Information :
=====================

---------------------------------
ConnId Name Location Type        
---------------------------------
     0 C0   Internal SFF-8088 4X 
---------------------------------







</string></list></output>)zz",
         0},
        {"C1KivlogJ",
         defaultHost(),
         {"/c1", "show", "kivlog", "J"},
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
		&quot;Basics&quot; : {
			&quot;Product Name&quot; : &quot;QTL 9600-16e HBA&quot;,
			&quot;Board Name&quot; : &quot;9600-16e&quot;,
			&quot;Board Assembly&quot; : &quot;03-50114-00002&quot;,
			&quot;Board Tracer Number&quot; : &quot;SV34A1H0012&quot;,
			&quot;Board Revision&quot; : &quot;A00&quot;,
			&quot;Chip Name&quot; : &quot;QTL3816&quot;,
			&quot;Chip Revision&quot; : &quot;B0&quot;,
			&quot;Board Mfg Date(yyyy/mm/dd)&quot; : &quot;2025/11/04&quot;,
			&quot;Board Rework Date(yyyy/mm/dd)&quot; : &quot;2026/01/20&quot;,
			&quot;Custom Serial Number&quot; : &quot;Unavailable&quot;,
			&quot;SAS Address&quot; : &quot;0x500605b000000020&quot;,
			&quot;Serial Number&quot; : &quot;SV34A1H0012&quot;,
			&quot;Controller Time(Milliseconds after boot)&quot; : &quot;0xdc46c327ff&quot;,
			&quot;System Time(LocalTime yyyy/mm/dd hh:mm:sec)&quot; : &quot;@SYSTIME@&quot;,
			&quot;OEM&quot; : &quot;Quantrel&quot;,
			&quot;SubOEMID&quot; : 0,
			&quot;PCI Slot Number&quot; : 3
		},
		&quot;Version&quot; : {
			&quot;Package Version&quot; : &quot;8.10.0.0-00012&quot;,
			&quot;Firmware Version&quot; : &quot;8.10.0.0-00012&quot;,
			&quot;Firmware Security Version Number&quot; : &quot;00.00.00.01&quot;,
			&quot;FMC Version&quot; : &quot;8.10.0.0-00012&quot;,
			&quot;FMC Security Version Number&quot; : &quot;00.00.00.01&quot;,
			&quot;BSP Version&quot; : &quot;8.10.0.0-00012&quot;,
			&quot;BSP Security Version Number&quot; : &quot;00.00.00.01&quot;,
			&quot;BIOS Version&quot; : &quot;8.10.0.0-00012&quot;,
			&quot;BIOS Security Version Number&quot; : &quot;00.00.00.01&quot;,
			&quot;HIIM Version&quot; : &quot;8.10.0.0-00012&quot;,
			&quot;HIIM Security Version Number&quot; : &quot;00.00.00.01&quot;,
			&quot;HIIA Version&quot; : &quot;8.10.0.0-00012&quot;,
			&quot;HIIA Security Version Number&quot; : &quot;00.00.00.01&quot;,
			&quot;OEM Version&quot; : &quot;8.10.0.0-00012&quot;,
			&quot;OEM Security Version Number&quot; : &quot;00.00.00.01&quot;,
			&quot;PSOC Hardware Version&quot; : &quot;2.00&quot;,
			&quot;PSOC Firmware Version&quot; : &quot;1.04&quot;,
			&quot;PSOC Part Number&quot; : &quot;PSOC-4640-A2&quot;,
			&quot;NVDATA Version&quot; : &quot;0A.0B.0C.00&quot;,
			&quot;Driver Name&quot; : &quot;qtl_mpi3&quot;,
			&quot;Driver Version&quot; : &quot;8.10.2.0.0.1&quot;,
			&quot;AK8 Library Version&quot; : &quot;08.1812.0000&quot;
		},
		&quot;HostInterface&quot; : {
			&quot;Max PCIe Link Rate&quot; : &quot;0x08 (16GT/s)&quot;,
			&quot;Max PCIe Port Width&quot; : 8,
			&quot;PCI Address&quot; : &quot;00:5e:00:0&quot;,
			&quot;PCIe Link Width&quot; : &quot;X8 Lane(s)&quot;,
			&quot;Current Max PCI Link Speed&quot; : &quot;16GT/s&quot;,
			&quot;Current PCIe Port Width&quot; : 8
		},
		&quot;DeviceInterface&quot; : {
			&quot;SAS/SATA&quot; : &quot;SAS/SATA-6G, SAS-12G, SAS-22.5G&quot;,
			&quot;PCIe&quot; : &quot;PCIE-8GT, PCIE-16GT&quot;,
			&quot;PCI Vendor ID&quot; : &quot;0x1000&quot;,
			&quot;PCI Device ID&quot; : &quot;0x00A6&quot;,
			&quot;PCI Subsystem Vendor ID&quot; : &quot;0x1000&quot;,
			&quot;PCI Subsystem ID&quot; : &quot;0x4640&quot;
		},
		&quot;Status&quot; : {
			&quot;Controller Status&quot; : &quot;Optimal&quot;,
			&quot;VD Count&quot; : 0,
			&quot;VD Degraded Count&quot; : 0,
			&quot;VD Offline Count&quot; : 0,
			&quot;PD Count&quot; : 5,
			&quot;PD Drive Count&quot; : 4,
			&quot;Critical Predictive Failure PD Drive Count&quot; : 0,
			&quot;Failed PD Drive Count&quot; : 0,
			&quot;Memory Correctable Errors&quot; : 0,
			&quot;Memory Uncorrectable Errors&quot; : 0,
			&quot;ECC Bucket Count&quot; : 0,
			&quot;Preserved Cache Present&quot; : &quot;No&quot;,
			&quot;System Reboot Required&quot; : &quot;No&quot;,
			&quot;System Shutdown Required&quot; : &quot;No&quot;,
			&quot;Controller Reset Required&quot; : &quot;No&quot;,
			&quot;Security Key Assigned&quot; : &quot;No&quot;,
			&quot;Security Type&quot; : &quot;None&quot;,
			&quot;Failed to get Security key on bootup&quot; : &quot;No&quot;,
			&quot;Bios was not detected during boot&quot; : &quot;No&quot;,
			&quot;Boot Time Secret Key Provider&quot; : &quot;None&quot;,
			&quot;EKM Key Provider&quot; : &quot;None&quot;,
			&quot;Controller must be rebooted to complete security operation&quot; : &quot;No&quot;,
			&quot;Controller has booted into safe mode&quot; : &quot;No&quot;,
			&quot;Personality Change Pending&quot; : &quot;No&quot;,
			&quot;Security Key Rekey Pending&quot; : &quot;No&quot;,
			&quot;Escrow Key Count&quot; : 0,
			&quot;Reconfigure types&quot; : &quot;NVMe reconfigure is not supported&quot;,
			&quot;Controller Personality&quot; : &quot;HBA&quot;,
			&quot;First Reporting Device Persistent Id Change Pending&quot; : &quot;No&quot;,
			&quot;Unstable PD Detected&quot; : &quot;No&quot;,
			&quot;Snapdump Prepare Ready State&quot; : &quot;No&quot;,
			&quot;I3C Provisioned ID&quot; : &quot;0x0&quot;
		},
		&quot;Supported Controller operations&quot; : {
			&quot;Support Enclosure Affinity&quot; : &quot;No&quot;,
			&quot;Support Foreign Config Import&quot; : &quot;No&quot;,
			&quot;Support Foreign Config Clear&quot; : &quot;No&quot;,
			&quot;Support Self Diagnostic Check&quot; : &quot;No&quot;,
			&quot;Support Diag Retention Test&quot; : &quot;No&quot;,
			&quot;Support Cache Offload Info&quot; : &quot;No&quot;,
			&quot;FW and Event Time in GMT&quot; : &quot;No&quot;,
			&quot;Support Abort CC on Error&quot; : &quot;No&quot;,
			&quot;Support Multipath&quot; : &quot;No&quot;,
			&quot;Support Security&quot; : &quot;No&quot;,
			&quot;Support Security Suggest&quot; : &quot;No&quot;,
			&quot;Support Portable Security Key&quot; : &quot;No&quot;,
			&quot;Support Security Key Per PD&quot; : &quot;No&quot;,
			&quot;Support Persistent Id Reuse&quot; : &quot;No&quot;,
			&quot;Support LKM&quot; : &quot;No&quot;,
			&quot;Support EKM&quot; : &quot;No&quot;,
			&quot;Support LKM to EKM&quot; : &quot;No&quot;,
			&quot;Support EKM to LKM&quot; : &quot;No&quot;,
			&quot;Support Ldbbm&quot; : &quot;No&quot;,
			&quot;Support Shield State&quot; : &quot;No&quot;,
			&quot;Support SSD Ld Disk Cache Change&quot; : &quot;No&quot;,
			&quot;Support Operation Suspend Resume&quot; : &quot;No&quot;,
			&quot;Support Emergency Spares&quot; : &quot;No&quot;,
			&quot;Support Device Mgmt PEL&quot; : &quot;No&quot;,
			&quot;Support CC Schedule&quot; : &quot;No&quot;,
			&quot;Support PatrolRead&quot; : &quot;No&quot;,
			&quot;Support SSD PatrolRead&quot; : &quot;No&quot;,
			&quot;Support Resize Array&quot; : &quot;No&quot;,
			&quot;Support Drive Performance Monitoring&quot; : &quot;No&quot;,
			&quot;Support Emulated Drives&quot; : &quot;No&quot;,
			&quot;Support Limited Dedicated HotSpares&quot; : &quot;No&quot;,
			&quot;Support Factory Defaults set&quot; : &quot;No&quot;,
			&quot;Support Personality&quot; : &quot;No&quot;,
			&quot;Support NVCache Info Get&quot; : &quot;Yes&quot;,
			&quot;Support NVCache Erase&quot; : &quot;No&quot;,
			&quot;Support Cache Offload Encryption&quot; : &quot;No&quot;,
			&quot;Support CacheBypass Modes&quot; : &quot;No&quot;,
			&quot;Support Purge Cache During VD Delete&quot; : &quot;No&quot;,
			&quot;Support BoardLogic Update&quot; : &quot;No&quot;,
			&quot;Support Host Info&quot; : &quot;Yes&quot;,
			&quot;Support Hold-well Health Info&quot; : &quot;No&quot;,
			&quot;Support PCIe Devices&quot; : &quot;No&quot;,
			&quot;Support Extended MPB VPD pages&quot; : &quot;No&quot;,
			&quot;Support Snapdump&quot; : &quot;No&quot;,
			&quot;Support Energy Pack&quot; : &quot;No&quot;,
			&quot;Support Energy Pack VPD&quot; : &quot;No&quot;,
			&quot;Support Multiple Security keys(One Per PD)&quot; : &quot;No&quot;,
			&quot;Support Platform Security&quot; : &quot;No&quot;,
			&quot;Support SESCtrl In Multipath Config&quot; : &quot;No&quot;,
			&quot;Support R6 Individual PD Suspend/Resume&quot; : &quot;No&quot;,
			&quot;Support SAS Config&quot; : &quot;No&quot;,
			&quot;Support limiting of SAS Link speed&quot; : &quot;No&quot;,
			&quot;Support PCIe Config&quot; : &quot;No&quot;,
			&quot;Support limiting of PCIe Link Speed&quot; : &quot;No&quot;,
			&quot;Support PCIe Config Lane Mapping&quot; : &quot;No&quot;,
			&quot;Support Immediate Auto-configure&quot; : &quot;No&quot;,
			&quot;Support NVMe Recover&quot; : &quot;No&quot;,
			&quot;Support PCIe Clock mode&quot; : &quot;No&quot;,
			&quot;Support Enhanced Scheduling&quot; : &quot;No&quot;,
			&quot;Support Parallel Drive FW Download&quot; : &quot;No&quot;,
			&quot;Support Replicate IO&quot; : &quot;No&quot;,
			&quot;Support Drive Makers Authority&quot; : &quot;No&quot;,
			&quot;Support SED Drive FW download management&quot; : &quot;No&quot;,
			&quot;Support Escrow Clear&quot; : &quot;No&quot;,
			&quot;Support non-printable characters for keyid&quot; : &quot;No&quot;,
			&quot;Support non-printable characters for securityKey&quot; : &quot;No&quot;,
			&quot;Support non-printable characters for Passphrase&quot; : &quot;No&quot;,
			&quot;Support Reprovision With PSID&quot; : &quot;No&quot;,
			&quot;Support SID Ownership&quot; : &quot;No&quot;,
			&quot;Support SID Ownership Management&quot; : &quot;No&quot;,
			&quot;Lock Key Protection&quot; : &quot;No Protection&quot;,
			&quot;Support PSOC Part Information&quot; : &quot;Yes&quot;,
			&quot;Support PSOC Version Information&quot; : &quot;Yes&quot;,
			&quot;Support Controller Function&quot; : &quot;No&quot;,
			&quot;Support Function Profile management&quot; : &quot;No&quot;,
			&quot;Support Current Debug State settings&quot; : &quot;No&quot;,
			&quot;Support KEK and HMAC salt management&quot; : &quot;No&quot;,
			&quot;Support Factory Repurpose&quot; : &quot;No&quot;,
			&quot;Support Factory Defaults Reset Profile&quot; : &quot;No&quot;,
			&quot;Support LD size assistance&quot; : &quot;No&quot;,
			&quot;Support Debug Authorization&quot; : &quot;No&quot;,
			&quot;Support Snapdump Ext ID&quot; : &quot;No&quot;,
			&quot;Support Controller Function Device assignment&quot; : &quot;Yes&quot;,
			&quot;Support Function Auto Assign Policy&quot; : &quot;No&quot;,
			&quot;Support SVN Management&quot; : &quot;No&quot;,
			&quot;Support Lock Key Get Per PD&quot; : &quot;No&quot;
		},
		&quot;Supported PD operations&quot; : {
			&quot;Support Force Online&quot; : &quot;No&quot;,
			&quot;Support Make Offline&quot; : &quot;No&quot;,
			&quot;Support Make Failed&quot; : &quot;No&quot;,
			&quot;Support SpinDown Unconfigured&quot; : &quot;No&quot;,
			&quot;Support SpinDown HotSpare&quot; : &quot;No&quot;,
			&quot;Support SpinDown Configured&quot; : &quot;No&quot;,
			&quot;Support T10 Power State&quot; : &quot;No&quot;,
			&quot;Support Temperature Monitoring&quot; : &quot;No&quot;,
			&quot;Support WCE&quot; : &quot;No&quot;,
			&quot;Support Degraded Media Detection&quot; : &quot;No&quot;,
			&quot;Support PD Secure Erase&quot; : &quot;No&quot;,
			&quot;Support SSD Wear Gauge&quot; : &quot;No&quot;,
			&quot;Support Mark Missing&quot; : &quot;No&quot;,
			&quot;Support Replace Missing&quot; : &quot;No&quot;,
			&quot;Support Prepare For Removal&quot; : &quot;No&quot;,
			&quot;Support Drive Power State Change&quot; : &quot;No&quot;,
			&quot;Support NVMe Reconfigure&quot; : &quot;No&quot;,
			&quot;Support Drive FIPS Compliance Descriptor&quot; : &quot;No&quot;,
			&quot;Support Drive AU Controller Function Association&quot; : &quot;No&quot;,
			&quot;Support PD Power Off&quot; : &quot;No&quot;
		},
		&quot;Supported VD operations&quot; : {
			&quot;Support Changing Read Policy&quot; : &quot;No&quot;,
			&quot;Support Changing Write Policy&quot; : &quot;No&quot;,
			&quot;Support Changing Disk Cache Policy&quot; : &quot;No&quot;,
			&quot;Support Expansion&quot; : &quot;No&quot;,
			&quot;Support LDBBM&quot; : &quot;No&quot;,
			&quot;Support Secure Erase&quot; : &quot;No&quot;,
			&quot;Support Unmap for single drive RAID 0 VDs&quot; : &quot;No&quot;,
			&quot;Support Unmap for RAID 0 VDs&quot; : &quot;No&quot;,
			&quot;Support Unmap for RAID 1/10 VDs&quot; : &quot;No&quot;,
			&quot;Support Unmap for RAID 5/50/6/60 VDs&quot; : &quot;No&quot;,
			&quot;Support Writesame Unmap for single drive RAID 0 VDs&quot; : &quot;No&quot;,
			&quot;Support Writesame Unmap for RAID 0 VDs&quot; : &quot;No&quot;,
			&quot;Support Writesame Unmap for RAID 1/10 VDs&quot; : &quot;No&quot;,
			&quot;Support Writesame Unmap for RAID 5/50/6/60 VDs&quot; : &quot;No&quot;,
			&quot;Support T10 Atomicity&quot; : &quot;No&quot;
		},
		&quot;HwCfg&quot; : {
			&quot;NVRAM&quot; : &quot;Absent&quot;,
			&quot;DDR Memory Size(MiB)&quot; : 0,
			&quot;Flash&quot; : &quot;Absent&quot;,
			&quot;Holdwell Flash Size(MiB)&quot; : 0,
			&quot;OCM Memory&quot; : &quot;Absent&quot;,
			&quot;IRC Memory&quot; : &quot;Absent&quot;,
			&quot;Current Size of FW Cache(MiB)&quot; : 0,
			&quot;DDR Width&quot; : &quot;72-bit&quot;,
			&quot;Energy Pack&quot; : &quot;Absent&quot;,
			&quot;On Board Expander&quot; : &quot;Absent&quot;,
			&quot;Temperature Sensor for Chip&quot; : &quot;Absent&quot;,
			&quot;Temperature Sensor for Board&quot; : &quot;Absent&quot;,
			&quot;Upgradable Board Logic&quot; : &quot;Absent&quot;,
			&quot;PCI Switch&quot; : &quot;Absent&quot;,
			&quot;Serial Debugger&quot; : &quot;Absent&quot;,
			&quot;Controller Fan&quot; : &quot;Absent&quot;
		},
		&quot;Max. Supported Config&quot; : {
			&quot;Max Number of VDs&quot; : 0,
			&quot;Max Number of Physical Drives&quot; : 0,
			&quot;Max SAS/SATA Drives&quot; : 0,
			&quot;Max NVMe Drives&quot; : 0,
			&quot;Max Arrays&quot; : 0,
			&quot;Max PD Per Array&quot; : 0,
			&quot;Max Spans Per VD&quot; : 0,
			&quot;Max Dedicated HSPs&quot; : 0,
			&quot;Max Global HSPs&quot; : 0,
			&quot;Max VDs Per Array&quot; : 0,
			&quot;Max Phys&quot; : 0,
			&quot;Max JBODs&quot; : 0,
			&quot;Max RAID Configurable PDs&quot; : 0,
			&quot;Max Complex RAID VDs&quot; : 0,
			&quot;Max Data Transfer Size(Bytes)&quot; : 0,
			&quot;Max Parallel Commands&quot; : 0,
			&quot;Max NS/LU per JBOD&quot; : 0,
			&quot;Max NS/LU per RAID PDs&quot; : 0,
			&quot;Max Supported LUNs for SAS PDs&quot; : 0,
			&quot;Max Namespaces&quot; : 0,
			&quot;Max Persistent Id&quot; : 256,
			&quot;Max VD&apos;s per Array in configuration&quot; : 0,
			&quot;Max Key Id length&quot; : 0,
			&quot;Max Security Key length&quot; : 0,
			&quot;Max Secret Key length&quot; : 0,
			&quot;Max Parallel FW Download Drives&quot; : 0,
			&quot;Max Replicate IO Drives&quot; : 0,
			&quot;Max Replicate IO Data Transfer Size(KiB)&quot; : 0,
			&quot;Max Supported Escrow Keys&quot; : 4,
			&quot;Max Host Phys&quot; : 0
		},
		&quot;Properties&quot; : {
			&quot;Drive Coercion Mode&quot; : &quot;0 (32 MiB)&quot;,
			&quot;Auto Rebuild&quot; : &quot;No&quot;,
			&quot;Energy Pack Warning&quot; : &quot;No&quot;,
			&quot;Data Loss Warning&quot; : &quot;No&quot;,
			&quot;Headless Boot Mode&quot; : &quot;No&quot;,
			&quot;Ecc Bucket Size(Entries)&quot; : 0,
			&quot;ECC Bucket Leak Rate(minute(s))&quot; : 0,
			&quot;Expose Enclosure Devices&quot; : &quot;No&quot;,
			&quot;Maintain Drive Fail History&quot; : &quot;No&quot;,
			&quot;Maintain Drive Fail History - JBOD&quot; : &quot;No&quot;,
			&quot;All Online Controller Reset&quot; : &quot;Yes&quot;,
			&quot;Auto Online Controller Reset&quot; : &quot;Yes&quot;,
			&quot;Drive WCE For Rebuild&quot; : &quot;No&quot;,
			&quot;Abort CC on Error&quot; : &quot;No&quot;,
			&quot;Replace Drive&quot; : &quot;No&quot;,
			&quot;HDD SMARTer Enabled&quot; : &quot;No&quot;,
			&quot;SSD SMARTer Enabled&quot; : &quot;No&quot;,
			&quot;PR Correct UnConfigured Areas&quot; : &quot;No&quot;,
			&quot;Support SSD Patrol Read&quot; : &quot;No&quot;,
			&quot;SpinDown Unconfigured Drive&quot; : &quot;No&quot;,
			&quot;Boot With Preserved Cache&quot; : &quot;No&quot;,
			&quot;SpinDown HotSpare&quot; : &quot;No&quot;,
			&quot;Emergency GHS&quot; : &quot;No&quot;,
			&quot;Emergency UG&quot; : &quot;No&quot;,
			&quot;Emergency SMARTer&quot; : &quot;No&quot;,
			&quot;Fail On SMARTer&quot; : &quot;No&quot;,
			&quot;Fail On Smart Error-JBOD PDs&quot; : &quot;No&quot;,
			&quot;LED management for JBOD&quot; : &quot;No&quot;,
			&quot;SES VPD Association&quot; : &quot;TargetPort&quot;,
			&quot;Base Enclosure Level&quot; : &quot;Enclosure level enumeration start with Zero&quot;,
			&quot;SMART/Temperature PollInterval-For External PDs only(second(s))&quot; : 300,
			&quot;SMART/Temperature PollInterval-For Internal PDs only(second(s))&quot; : 300,
			&quot;SpinDown Time(minute(s))&quot; : 0,
			&quot;Spinup Drive Count&quot; : 0,
			&quot;Spinup Delay(second(s))&quot; : 0,
			&quot;Spinup Encl Drive Count&quot; : 0,
			&quot;Spinup Enclosure Delay(second(s))&quot; : 0,
			&quot;Drive Detection Type&quot; : &quot;Disabled&quot;,
			&quot;Drive Corrective Action&quot; : &quot;Only Log Events&quot;,
			&quot;Drive Error Threshold&quot; : &quot;Every 8 Hours&quot;,
			&quot;Boot Mode&quot; : &quot;COE&quot;,
			&quot;Name&quot; : &quot;&quot;,
			&quot;Cache Offload Encryption Type&quot; : &quot;None&quot;,
			&quot;SmartPoll - RAID PDs&quot; : &quot;No&quot;,
			&quot;SmartPoll - JBOD PDs&quot; : &quot;Yes&quot;,
			&quot;PD Temperature Poll&quot; : &quot;Yes&quot;,
			&quot;PD Temperature Poll - RAID&quot; : &quot;No&quot;,
			&quot;PD Temperature Poll - JBOD&quot; : &quot;No&quot;,
			&quot;Security on JBOD&quot; : &quot;No&quot;,
			&quot;Host Managed Security on JBOD&quot; : &quot;No&quot;,
			&quot;ATA Security Commands on JBOD&quot; : &quot;No&quot;,
			&quot;Dedicated Management Host Interface&quot; : &quot;Disabled&quot;,
			&quot;Device Reporting Order&quot; : &quot;Logical drives are reported after JBOD devices&quot;,
			&quot;First Reporting Device Persistent Id&quot; : &quot;None&quot;,
			&quot;Rebuild Operating Mode Priority&quot; : &quot;-&quot;,
			&quot;PCIe Reference Clock&quot; : &quot;Default (No Override)&quot;,
			&quot;PERST&quot; : &quot;Default (No Override)&quot;,
			&quot;HDD PD spindown at shutdown&quot; : &quot;None&quot;,
			&quot;Spindown direct attached SAS HDD at shutdown&quot; : &quot;Off&quot;,
			&quot;Spindown expander attached SAS HDD at shutdown&quot; : &quot;Off&quot;,
			&quot;Spindown direct attached SAS SSD at shutdown&quot; : &quot;Off&quot;,
			&quot;Spindown expander attached SAS SSD at shutdown&quot; : &quot;Off&quot;,
			&quot;Spindown direct attached SATA HDD at shutdown&quot; : &quot;Off&quot;,
			&quot;Spindown expander attached SATA HDD at shutdown&quot; : &quot;Off&quot;,
			&quot;Spindown direct attached SATA SSD at shutdown&quot; : &quot;Off&quot;,
			&quot;Spindown expander attached SATA SSD at shutdown&quot; : &quot;Off&quot;,
			&quot;Spindown direct attached NVME SSD at shutdown&quot; : &quot;Off&quot;,
			&quot;Spindown Switch attached NVME SSD at shutdown&quot; : &quot;Off&quot;,
			&quot;EID retention with i2c transport&quot; : &quot;No EID Retention across MPI soft reset&quot;,
			&quot;EID retention with pcie transport&quot; : &quot;Always retain EID across MPI soft reset&quot;,
			&quot;Security on Unconfigured PD&quot; : &quot;No&quot;,
			&quot;Capture start-of-day PL logs&quot; : &quot;No&quot;,
			&quot;SMART/Temperature Poll Interval-For Internal/External NVMe PDs only(second(s))&quot; : 0,
			&quot;SMART Poll Command Timeout Interval in (second(s))&quot; : 30,
			&quot;Discovery Mode&quot; : &quot;I2C&quot;,
			&quot;Requested Discovery Mode&quot; : &quot;I2C&quot;,
			&quot;Current OOB Interface&quot; : &quot;&quot;,
			&quot;Instance ID&quot; : &quot;0x0&quot;
		},
		&quot;Capabilities&quot; : {
			&quot;Supported Drive Interfaces&quot; : &quot;SAS, SATA&quot;,
			&quot;Supported RAID Levels&quot; : &quot;None&quot;,
			&quot;Mix of SAS-HDD/SATA-HDD in VD&quot; : &quot;Not Allowed&quot;,
			&quot;Mix of SAS-SSD/SATA-SSD in VD&quot; : &quot;Not Allowed&quot;,
			&quot;Mix of SSD/HDD in VD&quot; : &quot;Not Allowed&quot;,
			&quot;Mix of SED type(Enterprise, OPAL and RUBY) for Security Enabled Arrays&quot; : &quot;Not Allowed&quot;,
			&quot;Mix of different NS/LU count in a VD&quot; : &quot;Not Allowed&quot;,
			&quot;Mix of NVMe SGL and PRP in a VD&quot; : &quot;Not Allowed&quot;,
			&quot;Supported Drive Media Types&quot; : &quot;HDD, SSD&quot;,
			&quot;Supported VD Cache Policy&quot; : &quot;WriteThrough&quot;,
			&quot;Supported VD HDD Strip Size&quot; : &quot;&quot;,
			&quot;Supported VD SSD Strip Size&quot; : &quot;&quot;,
			&quot;Supported VD NVMe Strip Size&quot; : &quot;&quot;,
			&quot;Supported VD Cachebypass size&quot; : &quot;&quot;
		},
		&quot;NVCache Information&quot; : {
			&quot;NVCache Flash Capacity(MiB)&quot; : 8192,
			&quot;Bad Block Capacity(MiB)&quot; : 16,
			&quot;Allowable bad blocks consumed(%)&quot; : 2
		},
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
},
{
	&quot;Command Status&quot; : {},
	&quot;Response Data&quot; : [
		{
			&quot;Drive Information&quot; : {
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
			&quot;LU/NS Information&quot; : [
				{
					&quot;PID&quot; : 0,
					&quot;LUN/NSID&quot; : &quot;0/-&quot;,
					&quot;Index&quot; : 0,
					&quot;Status&quot; : &quot;Good&quot;,
					&quot;Size&quot; : &quot;2.183 TiB&quot;
				}
			],
			&quot;Drive Detailed Information&quot; : {
				&quot;Serial Number&quot; : &quot;K9C2T001&quot;,
				&quot;Vendor&quot; : &quot;KESTREL &quot;,
				&quot;Model&quot; : &quot;KS2400SAS10K    &quot;,
				&quot;WWN&quot; : &quot;NA&quot;,
				&quot;Firmware Revision Level&quot; : &quot;C310&quot;,
				&quot;Firmware Release Number&quot; : &quot;C310    &quot;,
				&quot;Logical Sector Size&quot; : &quot;512B&quot;,
				&quot;Physical Sector Size&quot; : &quot;512B&quot;,
				&quot;Raw size&quot; : &quot;2.183 TiB [0x11773c6b0 Sectors]&quot;,
				&quot;Capable Speed&quot; : &quot;12.0Gb/s&quot;,
				&quot;Capable Link Width&quot; : &quot;x1&quot;,
				&quot;Negotiated Link Width&quot; : &quot;x1&quot;,
				&quot;Sequence Number&quot; : 1,
				&quot;Commissioned Spare&quot; : &quot;No&quot;,
				&quot;Emergency Spare&quot; : &quot;No&quot;,
				&quot;SED Capable&quot; : &quot;No&quot;,
				&quot;ISE Capable&quot; : &quot;No&quot;,
				&quot;Unmap Capable&quot; : &quot;No&quot;,
				&quot;Writesame Unmap Capable&quot; : &quot;No&quot;,
				&quot;T10 Rebuild Assist&quot; : &quot;No&quot;,
				&quot;Secured By EKM&quot; : &quot;No&quot;,
				&quot;Makers Authority Enabled&quot; : &quot;No&quot;,
				&quot;Drive Firmware download Locked&quot; : &quot;No&quot;,
				&quot;Drive Authority Locked out&quot; : &quot;No&quot;,
				&quot;Certified&quot; : &quot;Yes&quot;,
				&quot;Wide Port Capable&quot; : &quot;No&quot;,
				&quot;ATA Security Enabled&quot; : &quot;No&quot;,
				&quot;Supported Data Format&quot; : &quot;None&quot;,
				&quot;Hard Disk Drive RPM&quot; : 10000,
				&quot;Drive Ready for Firmware Update&quot; : &quot;No&quot;,
				&quot;Drive media format is corrupt&quot; : &quot;No&quot;,
				&quot;OS Drive Name&quot; : &quot;naa.5000c5a1b2d30000&quot;,
				&quot;Device port count&quot; : 1,
				&quot;AU Ctrl Func Association&quot; : &quot;No&quot;,
				&quot;Supported Minimum Firmware Download Chunk Size(KB)&quot; : &quot;64&quot;,
				&quot;Path Information&quot; : [
					{
						&quot;SASAddress&quot; : &quot;0x5000c5a1b2d30001&quot;,
						&quot;DevicePID&quot; : 0,
						&quot;Path&quot; : &quot;Primary&quot;,
						&quot;ConnectorIndex&quot; : 0,
						&quot;NegotiatedSpeed&quot; : &quot;12.0Gb/s&quot;,
						&quot;NegotiatedLinkWidth&quot; : 1
					}
				],
				&quot;Connector Information&quot; : [
					{
						&quot;ConnId&quot; : 0,
						&quot;Name&quot; : &quot;C0&quot;,
						&quot;Location&quot; : &quot;Internal&quot;,
						&quot;Type&quot; : &quot;SFF-8088 4X&quot;
					}
				],
				&quot;LU/NS 0/- Properties&quot; : {
					&quot;Logical Sector Size&quot; : &quot;512B&quot;,
					&quot;Physical Sector Size&quot; : &quot;512B&quot;,
					&quot;Raw size&quot; : &quot;2.183 TiB [0x11773c6b0 Sectors]&quot;,
					&quot;FW managed drive security&quot; : &quot;No&quot;,
					&quot;PI Formatted&quot; : &quot;No&quot;,
					&quot;PI type&quot; : &quot;No PI&quot;,
					&quot;Number of bytes of user data in LBA&quot; : &quot;512B&quot;,
					&quot;OS Drive Name&quot; : &quot;naa.5000c5a1b2d30000&quot;
				},
				&quot;Inquiry Data&quot; : &quot;00 00 06 12 1f 00 00 02 4b 45 53 54 52 45 4c 20 4b 53 32 34 30 30 53 41 53 31 30 4b 20 20 20 20 43 33 31 30 &quot;
			}
		},
		{
			&quot;Drive Information&quot; : {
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
			&quot;LU/NS Information&quot; : [
				{
					&quot;PID&quot; : 1,
					&quot;LUN/NSID&quot; : &quot;0/-&quot;,
					&quot;Index&quot; : 0,
					&quot;Status&quot; : &quot;Good&quot;,
					&quot;Size&quot; : &quot;2.183 TiB&quot;
				}
			],
			&quot;Drive Detailed Information&quot; : {
				&quot;Serial Number&quot; : &quot;K9C2T002&quot;,
				&quot;Vendor&quot; : &quot;KESTREL &quot;,
				&quot;Model&quot; : &quot;KS2400SAS10K    &quot;,
				&quot;WWN&quot; : &quot;NA&quot;,
				&quot;Firmware Revision Level&quot; : &quot;C310&quot;,
				&quot;Firmware Release Number&quot; : &quot;C310    &quot;,
				&quot;Logical Sector Size&quot; : &quot;512B&quot;,
				&quot;Physical Sector Size&quot; : &quot;512B&quot;,
				&quot;Raw size&quot; : &quot;2.183 TiB [0x11773c6b0 Sectors]&quot;,
				&quot;Capable Speed&quot; : &quot;12.0Gb/s&quot;,
				&quot;Capable Link Width&quot; : &quot;x1&quot;,
				&quot;Negotiated Link Width&quot; : &quot;x1&quot;,
				&quot;Sequence Number&quot; : 1,
				&quot;Commissioned Spare&quot; : &quot;No&quot;,
				&quot;Emergency Spare&quot; : &quot;No&quot;,
				&quot;SED Capable&quot; : &quot;No&quot;,
				&quot;ISE Capable&quot; : &quot;No&quot;,
				&quot;Unmap Capable&quot; : &quot;No&quot;,
				&quot;Writesame Unmap Capable&quot; : &quot;No&quot;,
				&quot;T10 Rebuild Assist&quot; : &quot;No&quot;,
				&quot;Secured By EKM&quot; : &quot;No&quot;,
				&quot;Makers Authority Enabled&quot; : &quot;No&quot;,
				&quot;Drive Firmware download Locked&quot; : &quot;No&quot;,
				&quot;Drive Authority Locked out&quot; : &quot;No&quot;,
				&quot;Certified&quot; : &quot;Yes&quot;,
				&quot;Wide Port Capable&quot; : &quot;No&quot;,
				&quot;ATA Security Enabled&quot; : &quot;No&quot;,
				&quot;Supported Data Format&quot; : &quot;None&quot;,
				&quot;Hard Disk Drive RPM&quot; : 10000,
				&quot;Drive Ready for Firmware Update&quot; : &quot;No&quot;,
				&quot;Drive media format is corrupt&quot; : &quot;No&quot;,
				&quot;OS Drive Name&quot; : &quot;naa.5000c5a1b2d30010&quot;,
				&quot;Device port count&quot; : 1,
				&quot;AU Ctrl Func Association&quot; : &quot;No&quot;,
				&quot;Supported Minimum Firmware Download Chunk Size(KB)&quot; : &quot;64&quot;,
				&quot;Path Information&quot; : [
					{
						&quot;SASAddress&quot; : &quot;0x5000c5a1b2d30011&quot;,
						&quot;DevicePID&quot; : 1,
						&quot;Path&quot; : &quot;Primary&quot;,
						&quot;ConnectorIndex&quot; : 0,
						&quot;NegotiatedSpeed&quot; : &quot;12.0Gb/s&quot;,
						&quot;NegotiatedLinkWidth&quot; : 1
					}
				],
				&quot;Connector Information&quot; : [
					{
						&quot;ConnId&quot; : 0,
						&quot;Name&quot; : &quot;C0&quot;,
						&quot;Location&quot; : &quot;Internal&quot;,
						&quot;Type&quot; : &quot;SFF-8088 4X&quot;
					}
				],
				&quot;LU/NS 0/- Properties&quot; : {
					&quot;Logical Sector Size&quot; : &quot;512B&quot;,
					&quot;Physical Sector Size&quot; : &quot;512B&quot;,
					&quot;Raw size&quot; : &quot;2.183 TiB [0x11773c6b0 Sectors]&quot;,
					&quot;FW managed drive security&quot; : &quot;No&quot;,
					&quot;PI Formatted&quot; : &quot;No&quot;,
					&quot;PI type&quot; : &quot;No PI&quot;,
					&quot;Number of bytes of user data in LBA&quot; : &quot;512B&quot;,
					&quot;OS Drive Name&quot; : &quot;naa.5000c5a1b2d30010&quot;
				},
				&quot;Inquiry Data&quot; : &quot;00 00 06 12 1f 00 00 02 4b 45 53 54 52 45 4c 20 4b 53 32 34 30 30 53 41 53 31 30 4b 20 20 20 20 43 33 31 30 &quot;
			}
		},
		{
			&quot;Drive Information&quot; : {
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
			&quot;LU/NS Information&quot; : [
				{
					&quot;PID&quot; : 2,
					&quot;LUN/NSID&quot; : &quot;0/-&quot;,
					&quot;Index&quot; : 0,
					&quot;Status&quot; : &quot;Good&quot;,
					&quot;Size&quot; : &quot;2.183 TiB&quot;
				}
			],
			&quot;Drive Detailed Information&quot; : {
				&quot;Serial Number&quot; : &quot;K9C2T003&quot;,
				&quot;Vendor&quot; : &quot;KESTREL &quot;,
				&quot;Model&quot; : &quot;KS2400SAS10K    &quot;,
				&quot;WWN&quot; : &quot;NA&quot;,
				&quot;Firmware Revision Level&quot; : &quot;C310&quot;,
				&quot;Firmware Release Number&quot; : &quot;C310    &quot;,
				&quot;Logical Sector Size&quot; : &quot;512B&quot;,
				&quot;Physical Sector Size&quot; : &quot;512B&quot;,
				&quot;Raw size&quot; : &quot;2.183 TiB [0x11773c6b0 Sectors]&quot;,
				&quot;Capable Speed&quot; : &quot;12.0Gb/s&quot;,
				&quot;Capable Link Width&quot; : &quot;x1&quot;,
				&quot;Negotiated Link Width&quot; : &quot;x1&quot;,
				&quot;Sequence Number&quot; : 1,
				&quot;Commissioned Spare&quot; : &quot;No&quot;,
				&quot;Emergency Spare&quot; : &quot;No&quot;,
				&quot;SED Capable&quot; : &quot;No&quot;,
				&quot;ISE Capable&quot; : &quot;No&quot;,
				&quot;Unmap Capable&quot; : &quot;No&quot;,
				&quot;Writesame Unmap Capable&quot; : &quot;No&quot;,
				&quot;T10 Rebuild Assist&quot; : &quot;No&quot;,
				&quot;Secured By EKM&quot; : &quot;No&quot;,
				&quot;Makers Authority Enabled&quot; : &quot;No&quot;,
				&quot;Drive Firmware download Locked&quot; : &quot;No&quot;,
				&quot;Drive Authority Locked out&quot; : &quot;No&quot;,
				&quot;Certified&quot; : &quot;Yes&quot;,
				&quot;Wide Port Capable&quot; : &quot;No&quot;,
				&quot;ATA Security Enabled&quot; : &quot;No&quot;,
				&quot;Supported Data Format&quot; : &quot;None&quot;,
				&quot;Hard Disk Drive RPM&quot; : 10000,
				&quot;Drive Ready for Firmware Update&quot; : &quot;No&quot;,
				&quot;Drive media format is corrupt&quot; : &quot;No&quot;,
				&quot;OS Drive Name&quot; : &quot;naa.5000c5a1b2d30020&quot;,
				&quot;Device port count&quot; : 1,
				&quot;AU Ctrl Func Association&quot; : &quot;No&quot;,
				&quot;Supported Minimum Firmware Download Chunk Size(KB)&quot; : &quot;64&quot;,
				&quot;Path Information&quot; : [
					{
						&quot;SASAddress&quot; : &quot;0x5000c5a1b2d30021&quot;,
						&quot;DevicePID&quot; : 2,
						&quot;Path&quot; : &quot;Primary&quot;,
						&quot;ConnectorIndex&quot; : 0,
						&quot;NegotiatedSpeed&quot; : &quot;12.0Gb/s&quot;,
						&quot;NegotiatedLinkWidth&quot; : 1
					}
				],
				&quot;Connector Information&quot; : [
					{
						&quot;ConnId&quot; : 0,
						&quot;Name&quot; : &quot;C0&quot;,
						&quot;Location&quot; : &quot;Internal&quot;,
						&quot;Type&quot; : &quot;SFF-8088 4X&quot;
					}
				],
				&quot;LU/NS 0/- Properties&quot; : {
					&quot;Logical Sector Size&quot; : &quot;512B&quot;,
					&quot;Physical Sector Size&quot; : &quot;512B&quot;,
					&quot;Raw size&quot; : &quot;2.183 TiB [0x11773c6b0 Sectors]&quot;,
					&quot;FW managed drive security&quot; : &quot;No&quot;,
					&quot;PI Formatted&quot; : &quot;No&quot;,
					&quot;PI type&quot; : &quot;No PI&quot;,
					&quot;Number of bytes of user data in LBA&quot; : &quot;512B&quot;,
					&quot;OS Drive Name&quot; : &quot;naa.5000c5a1b2d30020&quot;
				},
				&quot;Inquiry Data&quot; : &quot;00 00 06 12 1f 00 00 02 4b 45 53 54 52 45 4c 20 4b 53 32 34 30 30 53 41 53 31 30 4b 20 20 20 20 43 33 31 30 &quot;
			}
		},
		{
			&quot;Drive Information&quot; : {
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
			},
			&quot;LU/NS Information&quot; : [
				{
					&quot;PID&quot; : 3,
					&quot;LUN/NSID&quot; : &quot;0/-&quot;,
					&quot;Index&quot; : 0,
					&quot;Status&quot; : &quot;Good&quot;,
					&quot;Size&quot; : &quot;2.183 TiB&quot;
				}
			],
			&quot;Drive Detailed Information&quot; : {
				&quot;Serial Number&quot; : &quot;K9C2T004&quot;,
				&quot;Vendor&quot; : &quot;KESTREL &quot;,
				&quot;Model&quot; : &quot;KS2400SAS10K    &quot;,
				&quot;WWN&quot; : &quot;NA&quot;,
				&quot;Firmware Revision Level&quot; : &quot;C310&quot;,
				&quot;Firmware Release Number&quot; : &quot;C310    &quot;,
				&quot;Logical Sector Size&quot; : &quot;512B&quot;,
				&quot;Physical Sector Size&quot; : &quot;512B&quot;,
				&quot;Raw size&quot; : &quot;2.183 TiB [0x11773c6b0 Sectors]&quot;,
				&quot;Capable Speed&quot; : &quot;12.0Gb/s&quot;,
				&quot;Capable Link Width&quot; : &quot;x1&quot;,
				&quot;Negotiated Link Width&quot; : &quot;x1&quot;,
				&quot;Sequence Number&quot; : 1,
				&quot;Commissioned Spare&quot; : &quot;No&quot;,
				&quot;Emergency Spare&quot; : &quot;No&quot;,
				&quot;SED Capable&quot; : &quot;No&quot;,
				&quot;ISE Capable&quot; : &quot;No&quot;,
				&quot;Unmap Capable&quot; : &quot;No&quot;,
				&quot;Writesame Unmap Capable&quot; : &quot;No&quot;,
				&quot;T10 Rebuild Assist&quot; : &quot;No&quot;,
				&quot;Secured By EKM&quot; : &quot;No&quot;,
				&quot;Makers Authority Enabled&quot; : &quot;No&quot;,
				&quot;Drive Firmware download Locked&quot; : &quot;No&quot;,
				&quot;Drive Authority Locked out&quot; : &quot;No&quot;,
				&quot;Certified&quot; : &quot;Yes&quot;,
				&quot;Wide Port Capable&quot; : &quot;No&quot;,
				&quot;ATA Security Enabled&quot; : &quot;No&quot;,
				&quot;Supported Data Format&quot; : &quot;None&quot;,
				&quot;Hard Disk Drive RPM&quot; : 10000,
				&quot;Drive Ready for Firmware Update&quot; : &quot;No&quot;,
				&quot;Drive media format is corrupt&quot; : &quot;No&quot;,
				&quot;OS Drive Name&quot; : &quot;naa.5000c5a1b2d30030&quot;,
				&quot;Device port count&quot; : 1,
				&quot;AU Ctrl Func Association&quot; : &quot;No&quot;,
				&quot;Supported Minimum Firmware Download Chunk Size(KB)&quot; : &quot;64&quot;,
				&quot;Path Information&quot; : [
					{
						&quot;SASAddress&quot; : &quot;0x5000c5a1b2d30031&quot;,
						&quot;DevicePID&quot; : 3,
						&quot;Path&quot; : &quot;Primary&quot;,
						&quot;ConnectorIndex&quot; : 0,
						&quot;NegotiatedSpeed&quot; : &quot;12.0Gb/s&quot;,
						&quot;NegotiatedLinkWidth&quot; : 1
					}
				],
				&quot;Connector Information&quot; : [
					{
						&quot;ConnId&quot; : 0,
						&quot;Name&quot; : &quot;C0&quot;,
						&quot;Location&quot; : &quot;Internal&quot;,
						&quot;Type&quot; : &quot;SFF-8088 4X&quot;
					}
				],
				&quot;LU/NS 0/- Properties&quot; : {
					&quot;Logical Sector Size&quot; : &quot;512B&quot;,
					&quot;Physical Sector Size&quot; : &quot;512B&quot;,
					&quot;Raw size&quot; : &quot;2.183 TiB [0x11773c6b0 Sectors]&quot;,
					&quot;FW managed drive security&quot; : &quot;No&quot;,
					&quot;PI Formatted&quot; : &quot;No&quot;,
					&quot;PI type&quot; : &quot;No PI&quot;,
					&quot;Number of bytes of user data in LBA&quot; : &quot;512B&quot;,
					&quot;OS Drive Name&quot; : &quot;naa.5000c5a1b2d30030&quot;
				},
				&quot;Inquiry Data&quot; : &quot;00 00 06 12 1f 00 00 02 4b 45 53 54 52 45 4c 20 4b 53 32 34 30 30 53 41 53 31 30 4b 20 20 20 20 43 33 31 30 &quot;
			}
		}
	]
},
{
	&quot;Command Status&quot; : {},
	&quot;Response Data&quot; : {
		&quot;Enclosure Information&quot; : {
			&quot;Enclosures&quot; : [
				{
					&quot;Enclosure Count&quot; : 1,
					&quot;Properties&quot; : [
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
					],
					&quot;Slot Map Information&quot; : [
						{
							&quot;EID&quot; : 248,
							&quot;SID&quot; : 0,
							&quot;SlotStatus&quot; : &quot;Good&quot;,
							&quot;PID&quot; : &quot;0&quot;
						},
						{
							&quot;EID&quot; : 248,
							&quot;SID&quot; : 1,
							&quot;SlotStatus&quot; : &quot;Good&quot;,
							&quot;PID&quot; : &quot;1&quot;
						},
						{
							&quot;EID&quot; : 248,
							&quot;SID&quot; : 2,
							&quot;SlotStatus&quot; : &quot;Good&quot;,
							&quot;PID&quot; : &quot;2&quot;
						},
						{
							&quot;EID&quot; : 248,
							&quot;SID&quot; : 3,
							&quot;SlotStatus&quot; : &quot;Good&quot;,
							&quot;PID&quot; : &quot;3&quot;
						},
						{
							&quot;EID&quot; : 248,
							&quot;SID&quot; : 4,
							&quot;SlotStatus&quot; : &quot;-&quot;,
							&quot;PID&quot; : &quot;-&quot;
						},
						{
							&quot;EID&quot; : 248,
							&quot;SID&quot; : 5,
							&quot;SlotStatus&quot; : &quot;-&quot;,
							&quot;PID&quot; : &quot;-&quot;
						},
						{
							&quot;EID&quot; : 248,
							&quot;SID&quot; : 6,
							&quot;SlotStatus&quot; : &quot;-&quot;,
							&quot;PID&quot; : &quot;-&quot;
						},
						{
							&quot;EID&quot; : 248,
							&quot;SID&quot; : 7,
							&quot;SlotStatus&quot; : &quot;-&quot;,
							&quot;PID&quot; : &quot;-&quot;
						}
					],
					&quot;Enclosure /c1/e248 Properties&quot; : {
						&quot;Information&quot; : {
							&quot;Logical ID&quot; : &quot;0x500605B000000248&quot;,
							&quot;Type&quot; : &quot;SAS Expander&quot;,
							&quot;Location&quot; : &quot;External&quot;,
							&quot;Position&quot; : 0,
							&quot;Name&quot; : &quot;Expansion shelf&quot;,
							&quot;Enclosure Serial Number&quot; : &quot;SES00004&quot;
						},
						&quot;Inquiry Data&quot; : {
							&quot;Vendor Id&quot; : &quot;QUANTREL&quot;,
							&quot;Product Id&quot; : &quot;Expansion shelf &quot;,
							&quot;Product Revision Level&quot; : &quot;1.00&quot;,
							&quot;Hex Data&quot; : &quot;0d 00 06 12 1f 00 40 02 51 55 41 4e 54 52 45 4c 45 78 70 61 6e 73 69 6f 6e 20 73 68 65 6c 66 20 31 2e 30 30 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 &quot;
						},
						&quot;EnclSasAddress&quot; : [
							{
								&quot;SAS address&quot; : &quot;0x500605B000000248&quot;
							}
						],
						&quot;Connector Information&quot; : [
							{
								&quot;ConnId&quot; : 0,
								&quot;Name&quot; : &quot;C0&quot;,
								&quot;Location&quot; : &quot;Internal&quot;,
								&quot;Type&quot; : &quot;SFF-8088 4X&quot;
							}
						]
					}
				}
			]
		}
	}
},
{
	&quot;Command Status&quot; : {}
}
]
}

</string></list></output>)zz",
         0},
    };
}

INSTANTIATE_TEST_SUITE_P(Runs, CtrlShowAllE2eTest, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<ShowAllCase>& info) {
                             return std::string(info.param.name);
                         });

// The documents of a JSON run.
nlohmann::json documents(const RunResult& r)
{
    return nlohmann::json::parse(documentText(withSystemTime(r.out))).at("Controllers");
}

TEST(CtrlShowAllE2eFormsTest, NoforeignLeavesEveryOtherStep)
{
    // Without foreign drives the foreign view adds nothing: both forms print the same.
    for (const char* ctrl : {"/c0", "/c1"}) {
        for (bool json : {false, true}) {
            std::vector<std::string> plain = {ctrl, "show", "all"};
            if (json)
                plain.push_back("J");
            std::vector<std::string> noforeign = plain;
            noforeign.insert(noforeign.begin() + 3, "noforeign");
            ScratchFolder dir;
            RunResult a = runOnHost(dir, defaultHost(), plain);
            RunResult b = runOnHost(dir, defaultHost(), noforeign);
            EXPECT_EQ(a.status, 0) << ctrl;
            EXPECT_EQ(b.status, a.status) << ctrl;
            EXPECT_EQ(withSystemTime(b.out), withSystemTime(a.out)) << ctrl << (json ? " J" : "");
        }
    }
}

TEST(CtrlShowAllE2eFormsTest, EveryControllerGetsItsOwnRun)
{
    // Controller 0 fails a step; the next controller's result is its own.
    const std::string host = defaultHostFailing(0, R"({"opcode": "0x01020100", "fwStatus": 4, "times": 99})");
    ScratchFolder dir;
    nlohmann::json all = documents(runOnHost(dir, host, {"/call", "show", "all", "J"}));
    ASSERT_EQ(all.size(), 3u);
    const char* statuses[] = {"Failure", "Success", "Failure"};
    for (size_t i = 0; i < all.size(); ++i) {
        const std::string ctrl = "/c" + std::to_string(i);
        EXPECT_EQ(all[i].at("Command Status").at("Status"), statuses[i]) << ctrl;
        nlohmann::json one = documents(runOnHost(dir, host, {ctrl, "show", "all", "J"}));
        ASSERT_EQ(one.size(), 1u);
        EXPECT_EQ(all[i], one[0]) << ctrl;
    }
    // Controller 1 failed nothing: no detailed status on its success.
    EXPECT_FALSE(all[1].at("Command Status").contains("Detailed Status"));
}

TEST(CtrlShowAllE2eFormsTest, ControllerBehindTheHostNvmeDriverHasNoPciInformation)
{
    // The bus step's PCI information needs the driver's configuration space, which the
    // host NVMe driver does not give: the step fails, the sections are still there.
    ScratchFolder dir;
    RunResult r = runOnHost(dir, defaultHost(), {"/c2", "show", "all", "J"});
    EXPECT_EQ(r.status, 1);
    nlohmann::json doc = documents(r).at(0);
    const nlohmann::json& rows = doc.at("Command Status").at("Detailed Status");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at("ErrCd"), 5);
    EXPECT_FALSE(doc.at("Response Data").at("HostInterface").contains("PCI Address"));
    EXPECT_TRUE(doc.at("Response Data").contains("Scheduled Tasks"));
}

TEST(CtrlShowAllE2eKivlogTest, SnapshotDumpsSupportedAndNoneListed)
{
    // Controller 0 supports snapshot dumps; none is listed, so none is saved.
    ScratchFolder dir;
    RunResult r = runOnHost(dir, defaultHost(), {"/c0", "show", "kivlog", "J"});
    EXPECT_EQ(r.status, 0);
    nlohmann::json docs = documents(r);
    ASSERT_GE(docs.size(), 2u);
    EXPECT_EQ(docs[0].at("Command Status").at("Status"), "Success");
    for (size_t i = 1; i < docs.size(); ++i) {
        EXPECT_FALSE(docs[i].at("Command Status").contains("CLI Version")) << i;
        EXPECT_FALSE(docs[i].at("Command Status").contains("Status")) << i;
    }
    // Drives, virtual drives, enclosures, energy pack, snapshot dumps.
    std::vector<std::string> sections;
    for (size_t i = 1; i < docs.size(); ++i) {
        const nlohmann::json& data = docs[i].value("Response Data", nlohmann::json::object());
        bool vds = data.is_array() && !data.empty() && data[0].contains("VD Info");
        sections.push_back(vds               ? "virtual drives"
                           : data.is_array() ? "drives"
                           : data.empty()    ? ""
                                             : data.begin().key());
    }
    EXPECT_EQ(sections, (std::vector<std::string>{"drives", "virtual drives", "Enclosure Information",
                                                  "Energy Pack Information", "Snapdump Information"}));
    EXPECT_EQ(docs.back().at("Response Data").at("Snapdump Information"),
              nlohmann::json::parse(R"([{"Prop": "Snapdump", "Description": "No Snapdumps present."}])"));
    // The run leaves nothing in its working directory but the host it was given.
    std::set<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
        files.insert(e.path().filename().string());
    }
    EXPECT_EQ(files, (std::set<std::string>{"test.host"}));
}

TEST(CtrlShowAllE2eKivlogTest, EveryVirtualDriveHasItsOwnDetailInJson)
{
    // A VD's detail has the same keys for every VD ("VD Info", "PDs", "VD Properties"):
    // gathered in one object, each VD replaced the one before and only the last was shown.
    ScratchFolder dir;
    nlohmann::json docs = documents(runOnHost(dir, defaultHost(), {"/c0", "show", "kivlog", "J"}));
    std::vector<std::string> shown;
    for (const nlohmann::json& doc : docs) {
        for (const nlohmann::json& vd : doc.value("Response Data", nlohmann::json::array())) {
            if (vd.is_object() && vd.contains("VD Info")) {
                shown.push_back(vd.at("VD Info").at("DG/VD"));
                EXPECT_TRUE(vd.contains("VD Properties")) << vd.dump();
            }
        }
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"0/0", "1/1", "2/3", "1/5"}));
}

TEST(CtrlShowAllE2eKivlogTest, FailedShowAllStepFailsTheLog)
{
    ScratchFolder dir;
    RunResult r = runOnHost(dir, twoFailedSteps(), {"/c1", "show", "kivlog", "J"});
    EXPECT_EQ(r.status, 1);
    nlohmann::json docs = documents(r);
    ASSERT_GE(docs.size(), 2u);
    EXPECT_EQ(docs[0].at("Command Status").at("Status"), "Failure");
    // The later sections still follow, without a headline.
    EXPECT_TRUE(docs[1].at("Response Data").is_array());
    EXPECT_FALSE(docs[1].at("Command Status").contains("Status"));
}

TEST(CtrlShowAllE2eKivlogTest, EveryControllersLogBeginsWithItsOwnHeadline)
{
    // Over all controllers each log begins with that controller's whole show-all
    // result, headline and status included, not only the first controller's.
    ScratchFolder dir;
    nlohmann::json docs = documents(runOnHost(dir, defaultHost(), {"/call", "show", "kivlog", "J"}));
    std::vector<nlohmann::json> showAlls;
    for (const nlohmann::json& doc : docs) {
        const nlohmann::json data = doc.value("Response Data", nlohmann::json::object());
        if (data.is_object() && data.contains("Basics"))
            showAlls.push_back(doc);
    }
    ASSERT_EQ(showAlls.size(), 3u);
    for (size_t i = 0; i < showAlls.size(); ++i) {
        const std::string ctrl = "/c" + std::to_string(i);
        EXPECT_EQ(showAlls[i].at("Command Status").value("Controller", ""), std::to_string(i)) << ctrl;
        nlohmann::json one = documents(runOnHost(dir, defaultHost(), {ctrl, "show", "all", "J"}));
        ASSERT_EQ(one.size(), 1u);
        EXPECT_EQ(showAlls[i], one[0]) << ctrl;
    }
}

TEST(CtrlShowAllE2eFormsTest, FailedNvCacheReadLeavesOutItsSectionAndNoRow)
{
    // Controller 1 supports the NV cache information, whose read is refused.
    ScratchFolder dir;
    RunResult r = runOnHost(dir, defaultHostFailing(1, R"({"opcode": "0x01070000", "fwStatus": 4, "times": 99})"),
                            {"/c1", "show", "all", "J"});
    EXPECT_EQ(r.status, 0);
    nlohmann::json doc = documents(r).at(0);
    EXPECT_EQ(doc.at("Command Status").at("Status"), "Success");
    EXPECT_FALSE(doc.at("Command Status").contains("Detailed Status"));
    EXPECT_FALSE(doc.at("Response Data").contains("NVCache Information"));
    EXPECT_TRUE(doc.at("Response Data").contains("Capabilities"));
}

TEST(CtrlShowAllE2eFormsTest, OutputFileThatCannotBeMadeFailsTheRun)
{
    for (const char* word : {"all", "kivlog"}) {
        ScratchFolder dir;
        RunResult r = runOnHost(dir, defaultHost(), {"/c1", "show", word, "logfile=missing/out.txt"});
        EXPECT_EQ(r.status, 255) << word;
        EXPECT_NE(r.out.find("Description = Could not generate log file.\n"), std::string::npos) << word;
    }
}

}  // namespace
