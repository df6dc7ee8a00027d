// The drive and enclosure commands run end to end on the sample hosts: enclosure
// tables, slot maps and properties (partner groups, faulty enclosures counted from
// their SES pages, missing SES pages, OEM port names), the drive show, every form of
// the drive state command with its refusals and the firmware's answers, changes that
// a second run sees, and injected faults; text and JSON, whole output and exit status.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "e2e/E2eTexts.h"
#include "e2e/RunProgram.h"

namespace {

struct DriveEnclosureCase {
    const char* name;
    std::string host;
    std::vector<std::vector<std::string>> before;  // runs first, over the same state
    std::vector<std::string> args;
    std::string expected;  // after the envelope's opening; @VERSION@ the program's version
    int exitStatus;
};

void PrintTo(const DriveEnclosureCase& c, std::ostream* os)
{
    *os << c.name;
}

class DriveEnclosureE2eTest : public ::testing::TestWithParam<DriveEnclosureCase> {};

TEST_P(DriveEnclosureE2eTest, WholeOutputAndExitStatus)
{
    const DriveEnclosureCase& c = GetParam();
    ScratchFolder dir;
    for (const auto& args : c.before) {
        runOnHost(dir, c.host, args);
    }
    RunResult r = runOnHost(dir, c.host, c.args);
    std::string expected = withVersion(c.expected);
    EXPECT_EQ(r.status, c.exitStatus);
    EXPECT_EQ(r.out, envelopeOpening() + expected);
    if (std::find(c.args.begin(), c.args.end(), "J") != c.args.end()) {
        nlohmann::json parsed = nlohmann::json::parse(documentText(r.out));
        const nlohmann::json& status = parsed.at("Controllers").at(0).at("Command Status");
        EXPECT_EQ(status.at("Status"), c.exitStatus == 0 ? "Success" : "Failure");
    }
}

std::vector<DriveEnclosureCase> cases()
{
    return {
        {"EallShow",
         sampleHost("default"),
         {},
         {"/c0/eall", "show"},
         R"zz(CLI Version = @VERSION@
Operating system = OS
Controller = 0
Status = Success
Description = None

Enclosure Count = 1

Properties :
==========

------------------------------------------------------------------------------------------
EID State DeviceType Slots PD Partner-EID Multipath PS Fans TSs Alms SIM ProdID           
------------------------------------------------------------------------------------------
252 OK    Enclosure     20 16 -           No         2    3   2    1   1 ZB-20 Backplane  
------------------------------------------------------------------------------------------

EID-Enclosure Persistent ID |SID-Slot ID |PID-Physical drive Persistent ID |PD-Physical drive count
PS-Power Supply count |TSs-Temperature sensor count |Alms-Alarm count |SIM-SIM Count |ProdID-Product ID
ConnId-ConnectorID



</string></list></output>)zz",
         0},
        {"EallShowJ",
         sampleHost("default"),
         {},
         {"/c0/eall", "show", "J"},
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
		&quot;Enclosure Count&quot; : 1,
		&quot;Properties&quot; : [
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
		]
	}
}
]
}

</string></list></output>)zz",
         0},
        {"EnclosureShowAll",
         sampleHost("default"),
         {},
         {"/c0/e252", "show", "all"},
         R"zz(CLI Version = @VERSION@
Operating system = OS
Controller = 0
Status = Success
Description = None


Enclosure /c0/e252  :
===================

Properties :
==========

------------------------------------------------------------------------------------------
EID State DeviceType Slots PD Partner-EID Multipath PS Fans TSs Alms SIM ProdID           
------------------------------------------------------------------------------------------
252 OK    Enclosure     20 16 -           No         2    3   2    1   1 ZB-20 Backplane  
------------------------------------------------------------------------------------------


Slot Map Information :
====================

-----------------------
EID SID SlotStatus PID 
-----------------------
252   0 Good       0   
252   1 Good       1   
252   2 Good       2   
252   3 Good       3   
252   4 Good       4   
252   5 Good       5   
252   6 Good       6   
252   7 Good       7   
252   8 Good       8   
252   9 Good       9   
252  10 Good       11  
252  11 -          -   
252  12 Good       12  
252  13 Good       13  
252  14 Good       14  
252  15 Good       15  
252  16 Good       16  
252  17 -          -   
252  18 -          -   
252  19 -          -   
-----------------------


Enclosure /c0/e252 Properties :
=============================

Information :
===========
Logical ID = 0x500605B000000052
Type = SAS Expander
Location = Internal
Position = 0
Name = Front backplane
Enclosure Serial Number = ZB20S0252


Inquiry Data :
============
Vendor Id = ZYLSIM  
Product Id = ZB-20 Backplane 
Product Revision Level = 0207
Hex Data = 
0d 00 06 12 1f 00 40 02 5a 59 4c 53 49 4d 20 20 
5a 42 2d 32 30 20 42 61 63 6b 70 6c 61 6e 65 20 
30 32 30 37 00 00 00 00 00 00 00 00 00 00 00 00 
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
0x500605B000000052 
-------------------


Connector Information :
=====================

---------------------------------
ConnId Name Location Type        
---------------------------------
     0 C0   Unknown  SFF-8470 4X 
---------------------------------



EID-Enclosure Persistent ID |SID-Slot ID |PID-Physical drive Persistent ID |PD-Physical drive count
PS-Power Supply count |TSs-Temperature sensor count |Alms-Alarm count |SIM-SIM Count |ProdID-Product ID
ConnId-ConnectorID



</string></list></output>)zz",
         0},
        {"EnclosureShowAllJ",
         sampleHost("default"),
         {},
         {"/c0/e252", "show", "all", "J"},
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
		&quot;Enclosures&quot; : [
			{
				&quot;Properties&quot; : [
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
				&quot;Slot Map Information&quot; : [
					{
						&quot;EID&quot; : 252,
						&quot;SID&quot; : 0,
						&quot;SlotStatus&quot; : &quot;Good&quot;,
						&quot;PID&quot; : &quot;0&quot;
					},
					{
						&quot;EID&quot; : 252,
						&quot;SID&quot; : 1,
						&quot;SlotStatus&quot; : &quot;Good&quot;,
						&quot;PID&quot; : &quot;1&quot;
					},
					{
						&quot;EID&quot; : 252,
						&quot;SID&quot; : 2,
						&quot;SlotStatus&quot; : &quot;Good&quot;,
						&quot;PID&quot; : &quot;2&quot;
					},
					{
						&quot;EID&quot; : 252,
						&quot;SID&quot; : 3,
						&quot;SlotStatus&quot; : &quot;Good&quot;,
						&quot;PID&quot; : &quot;3&quot;
					},
					{
						&quot;EID&quot; : 252,
						&quot;SID&quot; : 4,
						&quot;SlotStatus&quot; : &quot;Good&quot;,
						&quot;PID&quot; : &quot;4&quot;
					},
					{
						&quot;EID&quot; : 252,
						&quot;SID&quot; : 5,
						&quot;SlotStatus&quot; : &quot;Good&quot;,
						&quot;PID&quot; : &quot;5&quot;
					},
					{
						&quot;EID&quot; : 252,
						&quot;SID&quot; : 6,
						&quot;SlotStatus&quot; : &quot;Good&quot;,
						&quot;PID&quot; : &quot;6&quot;
					},
					{
						&quot;EID&quot; : 252,
						&quot;SID&quot; : 7,
						&quot;SlotStatus&quot; : &quot;Good&quot;,
						&quot;PID&quot; : &quot;7&quot;
					},
					{
						&quot;EID&quot; : 252,
						&quot;SID&quot; : 8,
						&quot;SlotStatus&quot; : &quot;Good&quot;,
						&quot;PID&quot; : &quot;8&quot;
					},
					{
						&quot;EID&quot; : 252,
						&quot;SID&quot; : 9,
						&quot;SlotStatus&quot; : &quot;Good&quot;,
						&quot;PID&quot; : &quot;9&quot;
					},
					{
						&quot;EID&quot; : 252,
						&quot;SID&quot; : 10,
						&quot;SlotStatus&quot; : &quot;Good&quot;,
						&quot;PID&quot; : &quot;11&quot;
					},
					{
						&quot;EID&quot; : 252,
						&quot;SID&quot; : 11,
						&quot;SlotStatus&quot; : &quot;-&quot;,
						&quot;PID&quot; : &quot;-&quot;
					},
					{
						&quot;EID&quot; : 252,
						&quot;SID&quot; : 12,
						&quot;SlotStatus&quot; : &quot;Good&quot;,
						&quot;PID&quot; : &quot;12&quot;
					},
					{
						&quot;EID&quot; : 252,
						&quot;SID&quot; : 13,
						&quot;SlotStatus&quot; : &quot;Good&quot;,
						&quot;PID&quot; : &quot;13&quot;
					},
					{
						&quot;EID&quot; : 252,
						&quot;SID&quot; : 14,
						&quot;SlotStatus&quot; : &quot;Good&quot;,
						&quot;PID&quot; : &quot;14&quot;
					},
					{
						&quot;EID&quot; : 252,
						&quot;SID&quot; : 15,
						&quot;SlotStatus&quot; : &quot;Good&quot;,
						&quot;PID&quot; : &quot;15&quot;
					},
					{
						&quot;EID&quot; : 252,
						&quot;SID&quot; : 16,
						&quot;SlotStatus&quot; : &quot;Good&quot;,
						&quot;PID&quot; : &quot;16&quot;
					},
					{
						&quot;EID&quot; : 252,
						&quot;SID&quot; : 17,
						&quot;SlotStatus&quot; : &quot;-&quot;,
						&quot;PID&quot; : &quot;-&quot;
					},
					{
						&quot;EID&quot; : 252,
						&quot;SID&quot; : 18,
						&quot;SlotStatus&quot; : &quot;-&quot;,
						&quot;PID&quot; : &quot;-&quot;
					},
					{
						&quot;EID&quot; : 252,
						&quot;SID&quot; : 19,
						&quot;SlotStatus&quot; : &quot;-&quot;,
						&quot;PID&quot; : &quot;-&quot;
					}
				],
				&quot;Enclosure /c0/e252 Properties&quot; : {
					&quot;Information&quot; : {
						&quot;Logical ID&quot; : &quot;0x500605B000000052&quot;,
						&quot;Type&quot; : &quot;SAS Expander&quot;,
						&quot;Location&quot; : &quot;Internal&quot;,
						&quot;Position&quot; : 0,
						&quot;Name&quot; : &quot;Front backplane&quot;,
						&quot;Enclosure Serial Number&quot; : &quot;ZB20S0252&quot;
					},
					&quot;Inquiry Data&quot; : {
						&quot;Vendor Id&quot; : &quot;ZYLSIM  &quot;,
						&quot;Product Id&quot; : &quot;ZB-20 Backplane &quot;,
						&quot;Product Revision Level&quot; : &quot;0207&quot;,
						&quot;Hex Data&quot; : &quot;0d 00 06 12 1f 00 40 02 5a 59 4c 53 49 4d 20 20 5a 42 2d 32 30 20 42 61 63 6b 70 6c 61 6e 65 20 30 32 30 37 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 &quot;
					},
					&quot;EnclSasAddress&quot; : [
						{
							&quot;SAS address&quot; : &quot;0x500605B000000052&quot;
						}
					],
					&quot;Connector Information&quot; : [
						{
							&quot;ConnId&quot; : 0,
							&quot;Name&quot; : &quot;C0&quot;,
							&quot;Location&quot; : &quot;Unknown&quot;,
							&quot;Type&quot; : &quot;SFF-8470 4X&quot;
						}
					]
				}
			}
		]
	}
}
]
}

</string></list></output>)zz",
         0},
        {"NamedEnclosureMissing",
         sampleHost("default"),
         {},
         {"/c0/e252,9", "show"},
         R"zz(CLI Version = @VERSION@
Operating system = OS
Controller = 0
Status = Failure
Description = None

Detailed Status :
===============

---------------------------------------------
EID Status ErrType ErrCd ErrMsg              
---------------------------------------------
  9 Failed CLI      0xFF Enclosure not found 
---------------------------------------------



Properties :
==========

------------------------------------------------------------------------------------------
EID State DeviceType Slots PD Partner-EID Multipath PS Fans TSs Alms SIM ProdID           
------------------------------------------------------------------------------------------
252 OK    Enclosure     20 16 -           No         2    3   2    1   1 ZB-20 Backplane  
------------------------------------------------------------------------------------------

EID-Enclosure Persistent ID |SID-Slot ID |PID-Physical drive Persistent ID |PD-Physical drive count
PS-Power Supply count |TSs-Temperature sensor count |Alms-Alarm count |SIM-SIM Count |ProdID-Product ID
ConnId-ConnectorID



</string></list></output>)zz",
         255},
        {"DrivesEallSall",
         sampleHost("default"),
         {},
         {"/c0/eall/sall", "show"},
         R"zz(CLI Version = @VERSION@
Operating system = OS
Controller = 0
Status = Success
Description = Show Drive Information Succeeded.


Drive Information :
=================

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


LU/NS Information :
=================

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



</string></list></output>)zz",
         0},
        {"DrivesEallSallJ",
         sampleHost("default"),
         {},
         {"/c0/eall/sall", "show", "J"},
         R"zz({
"Controllers":[
{
	&quot;Command Status&quot; : {
		&quot;CLI Version&quot; : &quot;@VERSION@&quot;,
		&quot;Operating system&quot; : &quot;OS&quot;,
		&quot;Controller&quot; : &quot;0&quot;,
		&quot;Status&quot; : &quot;Success&quot;,
		&quot;Description&quot; : &quot;Show Drive Information Succeeded.&quot;
	},
	&quot;Response Data&quot; : {
		&quot;Drive Information&quot; : [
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
		&quot;LU/NS Information&quot; : [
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
		]
	}
}
]
}

</string></list></output>)zz",
         0},
        {"DriveShowAll",
         sampleHost("default"),
         {},
         {"/c0/e252/s3", "show", "all"},
         R"zz(CLI Version = @VERSION@
Operating system = OS
Controller = 0
Status = Success
Description = Show Drive Information Succeeded.


Drive /c0/e252/s3 :
=================

-----------------------------------------------------------------------------------------------------
EID:Slt PID State Status DG      Size Intf Med SED_Type SeSz Model            Sp LU/NS Count Alt-EID 
-----------------------------------------------------------------------------------------------------
252:3     3 Conf  Online  1 1.637 TiB SAS  HDD -        512B KS1800SAS10K     U            1 -       
-----------------------------------------------------------------------------------------------------


LU/NS Information for Drive /c0/e252/s3  :
========================================

------------------------------------
PID LUN/NSID Index Status      Size 
------------------------------------
  3 0/-          0 Online 1.637 TiB 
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


Drive /c0/e252/s3 - Detailed Information :
========================================
Temperature(C) = 33
Vendor = KESTREL 
Model = KS1800SAS10K    
Firmware Revision Level = C304
Logical Sector Size = 512B
Physical Sector Size = 512B
Raw size = 1.637 TiB [0xd196e9b0 Sectors]
Coerced size = 1.637 TiB [0xd196e800 Sectors]
Capable Speed = 12.0Gb/s
Capable Link Width = x1
Negotiated Link Width = x1
Drive position = DriveGroup:1, Span:0, Row:1
Sequence Number = 1
Commissioned Spare = No
Emergency Spare = No
SED Capable = No
ISE Capable = No
Supported Erase Types = Simple, Normal, Thorough
Unmap Capable for Single Drive RAID 0 VDs = No
Unmap Capable for RAID 0 VDs = No
Unmap Capable for RAID 1 VDs = No
Unmap Capable for RAID 5/6 VDs = No
Unmap Capable = No
Writesame Unmap Capable for Single Drive RAID 0 VDs = No
Writesame Unmap Capable for RAID 0 VDs = No
Writesame Unmap Capable for RAID 1 VDs = No
Writesame Unmap Capable for RAID 5/6 VDs = No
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
Device port count = 1
AU Ctrl Func Association = No
Supported Minimum Firmware Download Chunk Size(KB) = 64

Path Information :
================

----------------------------------------------------------------------------------------
SASAddress         DevicePID Path    ConnectorIndex NegotiatedSpeed NegotiatedLinkWidth 
----------------------------------------------------------------------------------------
0x5000c5a1b2c30031         3 Primary              0 12.0Gb/s                          1 
----------------------------------------------------------------------------------------


Connector Information :
=====================

---------------------------------
ConnId Name Location Type        
---------------------------------
     0 C0   Unknown  SFF-8470 4X 
---------------------------------


LU/NS 0/- Properties for Drive /c0/e252/s3  :
===========================================
Media Error Count = 0
Other Error Count = 0
Predictive Failure Count = 0
Last Predictive Failure Event Sequence Number = 0
Logical Sector Size = 512B
Physical Sector Size = 512B
Raw size = 1.637 TiB [0xd196e9b0 Sectors]
Coerced size = 1.637 TiB [0xd196e800 Sectors]
Replace Drive Partner ID = 0
FW managed drive security = No
Secured = No
Locked = No
PI Formatted = No
PI type = No PI
Number of bytes of user data in LBA = 512B
Current Write Cache = Off
Default Write Cache = On
Write Cache Changeable = Yes

Inquiry Data = 
00 00 06 12 1f 00 00 02 4b 45 53 54 52 45 4c 20 
4b 53 31 38 30 30 53 41 53 31 30 4b 20 20 20 20 
43 33 30 34 



</string></list></output>)zz",
         0},
        {"DriveShowAllJ",
         sampleHost("default"),
         {},
         {"/c0/e252/s3", "show", "all", "J"},
         R"zz({
"Controllers":[
{
	&quot;Command Status&quot; : {
		&quot;CLI Version&quot; : &quot;@VERSION@&quot;,
		&quot;Operating system&quot; : &quot;OS&quot;,
		&quot;Controller&quot; : &quot;0&quot;,
		&quot;Status&quot; : &quot;Success&quot;,
		&quot;Description&quot; : &quot;Show Drive Information Succeeded.&quot;
	},
	&quot;Response Data&quot; : {
		&quot;Drives List&quot; : [
			{
				&quot;Drive Information&quot; : {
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
				&quot;LU/NS Information&quot; : [
					{
						&quot;PID&quot; : 3,
						&quot;LUN/NSID&quot; : &quot;0/-&quot;,
						&quot;Index&quot; : 0,
						&quot;Status&quot; : &quot;Online&quot;,
						&quot;Size&quot; : &quot;1.637 TiB&quot;
					}
				],
				&quot;Drive Detailed Information&quot; : {
					&quot;Temperature(C)&quot; : 33,
					&quot;Vendor&quot; : &quot;KESTREL &quot;,
					&quot;Model&quot; : &quot;KS1800SAS10K    &quot;,
					&quot;Firmware Revision Level&quot; : &quot;C304&quot;,
					&quot;Logical Sector Size&quot; : &quot;512B&quot;,
					&quot;Physical Sector Size&quot; : &quot;512B&quot;,
					&quot;Raw size&quot; : &quot;1.637 TiB [0xd196e9b0 Sectors]&quot;,
					&quot;Coerced size&quot; : &quot;1.637 TiB [0xd196e800 Sectors]&quot;,
					&quot;Capable Speed&quot; : &quot;12.0Gb/s&quot;,
					&quot;Capable Link Width&quot; : &quot;x1&quot;,
					&quot;Negotiated Link Width&quot; : &quot;x1&quot;,
					&quot;Drive position&quot; : &quot;DriveGroup:1, Span:0, Row:1&quot;,
					&quot;Sequence Number&quot; : 1,
					&quot;Commissioned Spare&quot; : &quot;No&quot;,
					&quot;Emergency Spare&quot; : &quot;No&quot;,
					&quot;SED Capable&quot; : &quot;No&quot;,
					&quot;ISE Capable&quot; : &quot;No&quot;,
					&quot;Supported Erase Types&quot; : &quot;Simple, Normal, Thorough&quot;,
					&quot;Unmap Capable for Single Drive RAID 0 VDs&quot; : &quot;No&quot;,
					&quot;Unmap Capable for RAID 0 VDs&quot; : &quot;No&quot;,
					&quot;Unmap Capable for RAID 1 VDs&quot; : &quot;No&quot;,
					&quot;Unmap Capable for RAID 5/6 VDs&quot; : &quot;No&quot;,
					&quot;Unmap Capable&quot; : &quot;No&quot;,
					&quot;Writesame Unmap Capable for Single Drive RAID 0 VDs&quot; : &quot;No&quot;,
					&quot;Writesame Unmap Capable for RAID 0 VDs&quot; : &quot;No&quot;,
					&quot;Writesame Unmap Capable for RAID 1 VDs&quot; : &quot;No&quot;,
					&quot;Writesame Unmap Capable for RAID 5/6 VDs&quot; : &quot;No&quot;,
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
					&quot;Device port count&quot; : 1,
					&quot;AU Ctrl Func Association&quot; : &quot;No&quot;,
					&quot;Supported Minimum Firmware Download Chunk Size(KB)&quot; : &quot;64&quot;,
					&quot;Path Information&quot; : [
						{
							&quot;SASAddress&quot; : &quot;0x5000c5a1b2c30031&quot;,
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
							&quot;Location&quot; : &quot;Unknown&quot;,
							&quot;Type&quot; : &quot;SFF-8470 4X&quot;
						}
					],
					&quot;LU/NS 0/- Properties&quot; : {
						&quot;Media Error Count&quot; : 0,
						&quot;Other Error Count&quot; : 0,
						&quot;Predictive Failure Count&quot; : 0,
						&quot;Last Predictive Failure Event Sequence Number&quot; : 0,
						&quot;Logical Sector Size&quot; : &quot;512B&quot;,
						&quot;Physical Sector Size&quot; : &quot;512B&quot;,
						&quot;Raw size&quot; : &quot;1.637 TiB [0xd196e9b0 Sectors]&quot;,
						&quot;Coerced size&quot; : &quot;1.637 TiB [0xd196e800 Sectors]&quot;,
						&quot;Replace Drive Partner ID&quot; : 0,
						&quot;FW managed drive security&quot; : &quot;No&quot;,
						&quot;Secured&quot; : &quot;No&quot;,
						&quot;Locked&quot; : &quot;No&quot;,
						&quot;PI Formatted&quot; : &quot;No&quot;,
						&quot;PI type&quot; : &quot;No PI&quot;,
						&quot;Number of bytes of user data in LBA&quot; : &quot;512B&quot;,
						&quot;Current Write Cache&quot; : &quot;Off&quot;,
						&quot;Default Write Cache&quot; : &quot;On&quot;,
						&quot;Write Cache Changeable&quot; : &quot;Yes&quot;
					},
					&quot;Inquiry Data&quot; : &quot;00 00 06 12 1f 00 00 02 4b 45 53 54 52 45 4c 20 4b 53 31 38 30 30 53 41 53 31 30 4b 20 20 20 20 43 33 30 34 &quot;
				}
			}
		]
	}
}
]
}

</string></list></output>)zz",
         0},
        {"DrivesOfNoEnclosure",
         sampleHost("default"),
         {},
         {"/c0/e9/s1-3", "show"},
         R"zz(CLI Version = @VERSION@
Operating system = OS
Controller = 0
Status = Failure
Description = No PD found.

Detailed Status :
===============

--------------------------------------------------------
EID:Slt PID Status  ErrType ErrCd ErrMsg                
--------------------------------------------------------
9:1     -   Failure CLI      0xFF Enclosure 9 not found 
9:2     -   Failure CLI      0xFF Enclosure 9 not found 
9:3     -   Failure CLI      0xFF Enclosure 9 not found 
--------------------------------------------------------



</string></list></output>)zz",
         255},
        {"EmptySlot",
         sampleHost("default"),
         {},
         {"/c0/e252/s11", "show", "J"},
         R"zz({
"Controllers":[
{
	&quot;Command Status&quot; : {
		&quot;CLI Version&quot; : &quot;@VERSION@&quot;,
		&quot;Operating system&quot; : &quot;OS&quot;,
		&quot;Controller&quot; : &quot;0&quot;,
		&quot;Status&quot; : &quot;Failure&quot;,
		&quot;Description&quot; : &quot;No PD found.&quot;,
		&quot;Detailed Status&quot; : [
			{
				&quot;EID:Slt&quot; : &quot;252:11&quot;,
				&quot;PID&quot; : &quot;-&quot;,
				&quot;Status&quot; : &quot;Failure&quot;,
				&quot;ErrType&quot; : &quot;CLI&quot;,
				&quot;ErrCd&quot; : 255,
				&quot;ErrMsg&quot; : &quot;Drive not found&quot;
			}
		]
	}
}
]
}

</string></list></output>)zz",
         255},
        {"SetOffline",
         sampleHost("default"),
         {},
         {"/c0/e252/s3", "set", "offline"},
         R"zz(CLI Version = @VERSION@
Operating system = OS
Controller = 0
Status = Success
Description = Set PD Offline Succeeded.


</string></list></output>)zz",
         0},
        {"SetOnlineForceAfterOffline",
         sampleHost("default"),
         {{"/c0/e252/s3", "set", "offline"}},
         {"/c0/e252/s3", "set", "online", "force"},
         R"zz(CLI Version = @VERSION@
Operating system = OS
Controller = 0
Status = Success
Description = Set PD Online Succeeded.


</string></list></output>)zz",
         0},
        {"SetOnlineNeedsForce",
         sampleHost("default"),
         {{"/c0/e252/s3", "set", "offline"}},
         {"/c0/e252/s3", "set", "online"},
         R"zz(CLI Version = @VERSION@
Operating system = OS
Controller = 0
Status = Failure
Description = Set PD Online Failed.

Detailed Status :
===============

----------------------------------------------------------------------------------------------------
EID:Slt PID Status ErrType ErrCd ErrMsg                                                             
----------------------------------------------------------------------------------------------------
252:3     3 Failed DCMD     0x11 The requested operation cannot be completed without &apos;force&apos; option 
----------------------------------------------------------------------------------------------------



</string></list></output>)zz",
         17},
        {"SetFailed",
         sampleHost("default"),
         {},
         {"/c0/e252/s3", "set", "failed", "J"},
         R"zz({
"Controllers":[
{
	&quot;Command Status&quot; : {
		&quot;CLI Version&quot; : &quot;@VERSION@&quot;,
		&quot;Operating system&quot; : &quot;OS&quot;,
		&quot;Controller&quot; : &quot;0&quot;,
		&quot;Status&quot; : &quot;Success&quot;,
		&quot;Description&quot; : &quot;Set PD Failed Succeeded.&quot;
	}
}
]
}

</string></list></output>)zz",
         0},
        {"SetMissing",
         sampleHost("default"),
         {},
         {"/c0/e252/s3", "set", "missing"},
         R"zz(CLI Version = @VERSION@
Operating system = OS
Controller = 0
Status = Failure
Description = Set Drive Missing Failed.

Detailed Status :
===============

--------------------------------------------------------------------------------------------------------------------------------
EID:Slt PID Status ErrType ErrCd ErrMsg                                                                                         
--------------------------------------------------------------------------------------------------------------------------------
252:3     3 Failed DCMD      0xB The requested command is not supported for the PD.  Enclosure Persistent Id:252, Slot Number:3 
--------------------------------------------------------------------------------------------------------------------------------



</string></list></output>)zz",
         11},
        {"SetBad",
         sampleHost("default"),
         {},
         {"/c0/e252/s6", "set", "bad"},
         R"zz(CLI Version = @VERSION@
Operating system = OS
Controller = 0
Status = Success
Description = Set PD Bad Succeeded.


</string></list></output>)zz",
         0},
        {"SetGoodAfterBad",
         sampleHost("default"),
         {{"/c0/e252/s6", "set", "bad"}},
         {"/c0/e252/s6", "set", "good"},
         R"zz(CLI Version = @VERSION@
Operating system = OS
Controller = 0
Status = Success
Description = Set PD Good Succeeded.


</string></list></output>)zz",
         0},
        {"SetGoodOnGood",
         sampleHost("default"),
         {},
         {"/c0/e252/s6", "set", "good"},
         R"zz(CLI Version = @VERSION@
Operating system = OS
Controller = 0
Status = Failure
Description = Set PD Good Failed.

Detailed Status :
===============

--------------------------------------------------------------------------------------------------------------------------------
EID:Slt PID Status ErrType ErrCd ErrMsg                                                                                         
--------------------------------------------------------------------------------------------------------------------------------
252:6     6 Failed DCMD      0xB The requested command is not supported for the PD.  Enclosure Persistent Id:252, Slot Number:6 
--------------------------------------------------------------------------------------------------------------------------------



</string></list></output>)zz",
         11},
        {"SetUconf",
         sampleHost("default"),
         {},
         {"/c0/e252/s7", "set", "uconf"},
         R"zz(CLI Version = @VERSION@
Operating system = OS
Controller = 0
Status = Success
Description = Set PD Unconfigured Succeeded.


</string></list></output>)zz",
         0},
        {"SetJbod",
         sampleHost("default"),
         {},
         {"/c0/e252/s6", "set", "jbod", "J"},
         R"zz({
"Controllers":[
{
	&quot;Command Status&quot; : {
		&quot;CLI Version&quot; : &quot;@VERSION@&quot;,
		&quot;Operating system&quot; : &quot;OS&quot;,
		&quot;Controller&quot; : &quot;0&quot;,
		&quot;Status&quot; : &quot;Success&quot;,
		&quot;Description&quot; : &quot;Set PD JBOD Succeeded.&quot;
	}
}
]
}

</string></list></output>)zz",
         0},
        {"SetJbodSecondRun",
         sampleHost("default"),
         {{"/c0/e252/s6", "set", "jbod"}},
         {"/c0/e252/s6", "set", "jbod"},
         R"zz(CLI Version = @VERSION@
Operating system = OS
Controller = 0
Status = Failure
Description = Set PD JBOD Failed.

Detailed Status :
===============

--------------------------------------------------------------------------------------------------------------------------------
EID:Slt PID Status ErrType ErrCd ErrMsg                                                                                         
--------------------------------------------------------------------------------------------------------------------------------
252:6     6 Failed DCMD      0xB The requested command is not supported for the PD.  Enclosure Persistent Id:252, Slot Number:6 
--------------------------------------------------------------------------------------------------------------------------------



</string></list></output>)zz",
         11},
        {"SetSecurityNotEnabled",
         sampleHost("default"),
         {},
         {"/c0/e252/s7", "set", "security=on"},
         R"zz(CLI Version = @VERSION@
Operating system = OS
Controller = 0
Status = Failure
Description = Security is not enabled on Controller


</string></list></output>)zz",
         255},
        {"SetSmartOff",
         sampleHost("default"),
         {},
         {"/c0/e252/s7", "set", "smartstate=off"},
         R"zz(CLI Version = @VERSION@
Operating system = OS
Controller = 0
Status = Success
Description = Set Drive Smart State on PD Succeeded.


</string></list></output>)zz",
         0},
        {"SetSmartOnNvme",
         sampleHost("default"),
         {},
         {"/c0/e252/s8", "set", "smartstate=on"},
         R"zz(CLI Version = @VERSION@
Operating system = OS
Controller = 0
Status = Failure
Description = None

Detailed Status :
===============

------------------------------------------------------------------------------------
EID:Slt PID Status ErrType ErrCd ErrMsg                                             
------------------------------------------------------------------------------------
252:8     8 Failed CLI      0xFF Set Smart State operation on NVMe PD not supported 
------------------------------------------------------------------------------------



</string></list></output>)zz",
         255},
        {"SetOnSlotsAndAbsentEnclosure",
         sampleHost("default"),
         {},
         {"/c0/e252,9/s6", "set", "bad"},
         R"zz(CLI Version = @VERSION@
Operating system = OS
Controller = 0
Status = Failure
Description = Set PD Bad Failed.

Detailed Status :
===============

--------------------------------------------------------
EID:Slt PID Status  ErrType ErrCd ErrMsg                
--------------------------------------------------------
9:6     -   Failure CLI      0xFF Enclosure 9 not found 
252:6   6   Success -           - -                     
--------------------------------------------------------



</string></list></output>)zz",
         255},
        {"SetForceOnlineUnsupported",
         sampleHostWith("default", "\"pdOperations.supportForceOnline\": 1", "\"pdOperations.supportForceOnline\": 0"),
         {},
         {"/c0/e252/s3", "set", "online", "force"},
         R"zz(CLI Version = @VERSION@
Operating system = OS
Controller = 0
Status = Failure
Description = Controller does not support forcing a PD online.


</string></list></output>)zz",
         255},
        {"SetBadOnOsDrive",
         sampleHostWith("default", "\"serial\": \"HY22B0451\",", "\"serial\": \"HY22B0451\", \"label\": \"gpt\","),
         {},
         {"/c0/e252/s7", "set", "bad"},
         R"zz(CLI Version = @VERSION@
Operating system = OS
Controller = 0
Status = Failure
Description = None

Detailed Status :
===============

------------------------------------------------------------------------------------------
EID:Slt PID Status ErrType ErrCd ErrMsg                                                   
------------------------------------------------------------------------------------------
252:7     7 Failed CLI      0xFF Its a JBOD PD with OS/FS! Use &apos;force&apos; option to confirm. 
------------------------------------------------------------------------------------------



</string></list></output>)zz",
         255},
        {"SetBadOnUnreadableBoot",
         sampleHostWith("default", "\"serial\": \"HY22B0451\",",
                        "\"serial\": \"HY22B0451\", \"label\": \"gptUnsigned\","),
         {},
         {"/c0/e252/s7", "set", "bad"},
         R"zz(CLI Version = @VERSION@
Operating system = OS
Controller = 0
Status = Failure
Description = None

Detailed Status :
===============

-------------------------------------------------------------------------------------------------------------------
EID:Slt PID Status ErrType ErrCd ErrMsg                                                                            
-------------------------------------------------------------------------------------------------------------------
252:7     7 Failed CLI      0xFF Boot partition could not be read for this JBOD PD. Use &apos;force&apos; option to confirm. 
-------------------------------------------------------------------------------------------------------------------



</string></list></output>)zz",
         255},
        {"SetRefused",
         sampleHostWith("default", "\"instance\": 0,",
                        "\"instance\": 0, \"faults\": {\"dcmd\": [{\"opcode\": \"0x02030100\", \"fwStatus\": 3}]},"),
         {},
         {"/c0/e252/s6", "set", "bad"},
         R"zz(CLI Version = @VERSION@
Operating system = OS
Controller = 0
Status = Failure
Description = Set PD Bad Failed.

Detailed Status :
===============

------------------------------------------------------
EID:Slt PID Status ErrType ErrCd ErrMsg               
------------------------------------------------------
252:6     6 Failed DCMD      0x3 PD Persistent Id:515 
------------------------------------------------------



</string></list></output>)zz",
         3},
        {"EnclosureReadFails",
         sampleHostWith(
             "default", "\"instance\": 0,",
             "\"instance\": 0, \"faults\": {\"dcmd\": [{\"opcode\": \"0x05010000\", \"fwStatus\": 3, \"times\": 9}]},"),
         {},
         {"/c0/eall", "show"},
         R"zz(CLI Version = @VERSION@
Operating system = OS
Controller = 0
Status = Failure
Description = Could not retrieve enclosure list.


</string></list></output>)zz",
         255},
        {"DriveSelectionEnclosureReadFails",
         sampleHostWith(
             "default", "\"instance\": 0,",
             "\"instance\": 0, \"faults\": {\"dcmd\": [{\"opcode\": \"0x05010000\", \"fwStatus\": 3, \"times\": 9}]},"),
         {},
         {"/c0/e252/s6", "set", "bad"},
         R"zz(CLI Version = @VERSION@
Operating system = OS
Controller = 0
Status = Failure
Description = No PD found.

Detailed Status :
===============

---------------------------------------------------------
Prop          Status ErrType ErrCd ErrMsg                
---------------------------------------------------------
PhysicalDrive Failed DCMD      0x3 PD Persistent Id:1281 
---------------------------------------------------------



</string></list></output>)zz",
         255},
        {"DriveReadFails",
         sampleHostWith("default", "\"instance\": 0,",
                        "\"instance\": 0, \"faults\": {\"dcmd\": [{\"opcode\": \"0x02010000\", \"fwStatus\": 3, "
                        "\"times\": 99}]},"),
         {},
         {"/c0/e252/s6", "set", "bad"},
         R"zz(CLI Version = @VERSION@
Operating system = OS
Controller = 0
Status = Failure
Description = No PD found.

Detailed Status :
===============

--------------------------------------------------
EID:Slt PID Status  ErrType ErrCd ErrMsg          
--------------------------------------------------
252:6   -   Failure CLI      0xFF Drive not found 
--------------------------------------------------



</string></list></output>)zz",
         255},
        {"EdgeEallShow",
         sampleHost("enclosure-edge"),
         {},
         {"/c0/eall", "show"},
         R"zz(CLI Version = @VERSION@
Operating system = OS
Controller = 0
Status = Success
Description = None

Enclosure Count = 8

Properties :
==========

----------------------------------------------------------------------------------------------------------
EID State          DeviceType        Slots PD Partner-EID Multipath PS Fans TSs Alms SIM ProdID           
----------------------------------------------------------------------------------------------------------
  5 OK             Enclosure             4  1 2           Yes        2    2   1    1   1 SES Processor    
  8 OK             Enclosure             2  0 7, 9        Yes        0    0   0    0   0 SES Processor    
 11 Faulty         Enclosure             -  - -           No         -    -   -    -   - SES Processor    
 13 Faulty         Enclosure             3  0 -           No         1    0   0    0   0 SES Processor    
 14 OK             Enclosure             -  0 -           No         0    0   0    0   0 SES Processor    
 15 Faulty         Logical Enclosure     8  - -           No         0    0   0    0   0 SES Processor    
 16 Need Attention Enclosure             2  1 -           No         0    0   0    0   0 SES Processor    
 17 OK             Enclosure             2  0 -           No         0    0   0    0   0 SES Processor    
----------------------------------------------------------------------------------------------------------

EID-Enclosure Persistent ID |SID-Slot ID |PID-Physical drive Persistent ID |PD-Physical drive count
PS-Power Supply count |TSs-Temperature sensor count |Alms-Alarm count |SIM-SIM Count |ProdID-Product ID
ConnId-ConnectorID



</string></list></output>)zz",
         0},
        {"EdgeEallShowJ",
         sampleHost("enclosure-edge"),
         {},
         {"/c0/eall", "show", "J"},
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
		&quot;Enclosure Count&quot; : 8,
		&quot;Properties&quot; : [
			{
				&quot;EID&quot; : 5,
				&quot;State&quot; : &quot;OK&quot;,
				&quot;DeviceType&quot; : &quot;Enclosure&quot;,
				&quot;Slots&quot; : 4,
				&quot;PD&quot; : 1,
				&quot;Partner-EID&quot; : &quot;2&quot;,
				&quot;Multipath&quot; : &quot;Yes&quot;,
				&quot;PS&quot; : 2,
				&quot;Fans&quot; : 2,
				&quot;TSs&quot; : 1,
				&quot;Alms&quot; : 1,
				&quot;SIM&quot; : 1,
				&quot;ProdID&quot; : &quot;SES Processor   &quot;
			},
			{
				&quot;EID&quot; : 8,
				&quot;State&quot; : &quot;OK&quot;,
				&quot;DeviceType&quot; : &quot;Enclosure&quot;,
				&quot;Slots&quot; : 2,
				&quot;PD&quot; : 0,
				&quot;Partner-EID&quot; : &quot;7, 9&quot;,
				&quot;Multipath&quot; : &quot;Yes&quot;,
				&quot;PS&quot; : 0,
				&quot;Fans&quot; : 0,
				&quot;TSs&quot; : 0,
				&quot;Alms&quot; : 0,
				&quot;SIM&quot; : 0,
				&quot;ProdID&quot; : &quot;SES Processor   &quot;
			},
			{
				&quot;EID&quot; : 11,
				&quot;State&quot; : &quot;Faulty&quot;,
				&quot;DeviceType&quot; : &quot;Enclosure&quot;,
				&quot;Slots&quot; : &quot;-&quot;,
				&quot;PD&quot; : &quot;-&quot;,
				&quot;Partner-EID&quot; : &quot;-&quot;,
				&quot;Multipath&quot; : &quot;No&quot;,
				&quot;PS&quot; : &quot;-&quot;,
				&quot;Fans&quot; : &quot;-&quot;,
				&quot;TSs&quot; : &quot;-&quot;,
				&quot;Alms&quot; : &quot;-&quot;,
				&quot;SIM&quot; : &quot;-&quot;,
				&quot;ProdID&quot; : &quot;SES Processor   &quot;
			},
			{
				&quot;EID&quot; : 13,
				&quot;State&quot; : &quot;Faulty&quot;,
				&quot;DeviceType&quot; : &quot;Enclosure&quot;,
				&quot;Slots&quot; : 3,
				&quot;PD&quot; : 0,
				&quot;Partner-EID&quot; : &quot;-&quot;,
				&quot;Multipath&quot; : &quot;No&quot;,
				&quot;PS&quot; : 1,
				&quot;Fans&quot; : 0,
				&quot;TSs&quot; : 0,
				&quot;Alms&quot; : 0,
				&quot;SIM&quot; : 0,
				&quot;ProdID&quot; : &quot;SES Processor   &quot;
			},
			{
				&quot;EID&quot; : 14,
				&quot;State&quot; : &quot;OK&quot;,
				&quot;DeviceType&quot; : &quot;Enclosure&quot;,
				&quot;Slots&quot; : &quot;-&quot;,
				&quot;PD&quot; : 0,
				&quot;Partner-EID&quot; : &quot;-&quot;,
				&quot;Multipath&quot; : &quot;No&quot;,
				&quot;PS&quot; : 0,
				&quot;Fans&quot; : 0,
				&quot;TSs&quot; : 0,
				&quot;Alms&quot; : 0,
				&quot;SIM&quot; : 0,
				&quot;ProdID&quot; : &quot;SES Processor   &quot;
			},
			{
				&quot;EID&quot; : 15,
				&quot;State&quot; : &quot;Faulty&quot;,
				&quot;DeviceType&quot; : &quot;Logical Enclosure&quot;,
				&quot;Slots&quot; : 8,
				&quot;PD&quot; : &quot;-&quot;,
				&quot;Partner-EID&quot; : &quot;-&quot;,
				&quot;Multipath&quot; : &quot;No&quot;,
				&quot;PS&quot; : 0,
				&quot;Fans&quot; : 0,
				&quot;TSs&quot; : 0,
				&quot;Alms&quot; : 0,
				&quot;SIM&quot; : 0,
				&quot;ProdID&quot; : &quot;SES Processor   &quot;
			},
			{
				&quot;EID&quot; : 16,
				&quot;State&quot; : &quot;Need Attention&quot;,
				&quot;DeviceType&quot; : &quot;Enclosure&quot;,
				&quot;Slots&quot; : 2,
				&quot;PD&quot; : 1,
				&quot;Partner-EID&quot; : &quot;-&quot;,
				&quot;Multipath&quot; : &quot;No&quot;,
				&quot;PS&quot; : 0,
				&quot;Fans&quot; : 0,
				&quot;TSs&quot; : 0,
				&quot;Alms&quot; : 0,
				&quot;SIM&quot; : 0,
				&quot;ProdID&quot; : &quot;SES Processor   &quot;
			},
			{
				&quot;EID&quot; : 17,
				&quot;State&quot; : &quot;OK&quot;,
				&quot;DeviceType&quot; : &quot;Enclosure&quot;,
				&quot;Slots&quot; : 2,
				&quot;PD&quot; : 0,
				&quot;Partner-EID&quot; : &quot;-&quot;,
				&quot;Multipath&quot; : &quot;No&quot;,
				&quot;PS&quot; : 0,
				&quot;Fans&quot; : 0,
				&quot;TSs&quot; : 0,
				&quot;Alms&quot; : 0,
				&quot;SIM&quot; : 0,
				&quot;ProdID&quot; : &quot;SES Processor   &quot;
			}
		]
	}
}
]
}

</string></list></output>)zz",
         0},
        {"EdgeSecondaryShow",
         sampleHost("enclosure-edge"),
         {},
         {"/c0/e2", "show"},
         R"zz(CLI Version = @VERSION@
Operating system = OS
Controller = 0
Status = Success
Description = None


Properties :
==========

------------------------------------------------------------------------------------------
EID State DeviceType Slots PD Partner-EID Multipath PS Fans TSs Alms SIM ProdID           
------------------------------------------------------------------------------------------
  2 OK    Enclosure      4  1 5           Yes        2    2   1    1   1 SES Processor    
------------------------------------------------------------------------------------------

EID-Enclosure Persistent ID |SID-Slot ID |PID-Physical drive Persistent ID |PD-Physical drive count
PS-Power Supply count |TSs-Temperature sensor count |Alms-Alarm count |SIM-SIM Count |ProdID-Product ID
ConnId-ConnectorID



</string></list></output>)zz",
         0},
        {"EdgeNamedMissing",
         sampleHost("enclosure-edge"),
         {},
         {"/c0/e2,99", "show"},
         R"zz(CLI Version = @VERSION@
Operating system = OS
Controller = 0
Status = Failure
Description = None

Detailed Status :
===============

---------------------------------------------
EID Status ErrType ErrCd ErrMsg              
---------------------------------------------
 99 Failed CLI      0xFF Enclosure not found 
---------------------------------------------



Properties :
==========

------------------------------------------------------------------------------------------
EID State DeviceType Slots PD Partner-EID Multipath PS Fans TSs Alms SIM ProdID           
------------------------------------------------------------------------------------------
  2 OK    Enclosure      4  1 5           Yes        2    2   1    1   1 SES Processor    
------------------------------------------------------------------------------------------

EID-Enclosure Persistent ID |SID-Slot ID |PID-Physical drive Persistent ID |PD-Physical drive count
PS-Power Supply count |TSs-Temperature sensor count |Alms-Alarm count |SIM-SIM Count |ProdID-Product ID
ConnId-ConnectorID



</string></list></output>)zz",
         255},
        {"EdgeGroupShowAllJ",
         sampleHost("enclosure-edge"),
         {},
         {"/c0/e5", "show", "all", "J"},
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
		&quot;Enclosures&quot; : [
			{
				&quot;Properties&quot; : [
					{
						&quot;EID&quot; : 5,
						&quot;State&quot; : &quot;OK&quot;,
						&quot;DeviceType&quot; : &quot;Enclosure&quot;,
						&quot;Slots&quot; : 4,
						&quot;PD&quot; : 1,
						&quot;Partner-EID&quot; : &quot;2&quot;,
						&quot;Multipath&quot; : &quot;Yes&quot;,
						&quot;PS&quot; : 2,
						&quot;Fans&quot; : 2,
						&quot;TSs&quot; : 1,
						&quot;Alms&quot; : 1,
						&quot;SIM&quot; : 1,
						&quot;ProdID&quot; : &quot;SES Processor   &quot;
					}
				],
				&quot;Slot Map Information&quot; : [
					{
						&quot;EID&quot; : 5,
						&quot;SID&quot; : 0,
						&quot;SlotStatus&quot; : &quot;Good&quot;,
						&quot;PID&quot; : &quot;0&quot;,
						&quot;PowerState&quot; : &quot;On&quot;
					},
					{
						&quot;EID&quot; : 5,
						&quot;SID&quot; : 1,
						&quot;SlotStatus&quot; : &quot;-&quot;,
						&quot;PID&quot; : &quot;-&quot;,
						&quot;PowerState&quot; : &quot;On&quot;
					},
					{
						&quot;EID&quot; : 5,
						&quot;SID&quot; : 2,
						&quot;SlotStatus&quot; : &quot;-&quot;,
						&quot;PID&quot; : &quot;-&quot;,
						&quot;PowerState&quot; : &quot;On&quot;
					},
					{
						&quot;EID&quot; : 5,
						&quot;SID&quot; : 3,
						&quot;SlotStatus&quot; : &quot;-&quot;,
						&quot;PID&quot; : &quot;-&quot;,
						&quot;PowerState&quot; : &quot;On&quot;
					}
				],
				&quot;Enclosure /c0/e5 Properties&quot; : {
					&quot;Information&quot; : {
						&quot;Logical ID&quot; : &quot;0x500605B000000005&quot;,
						&quot;Type&quot; : &quot;SAS Expander&quot;,
						&quot;Location&quot; : &quot;Internal&quot;,
						&quot;Position&quot; : 0,
						&quot;Enclosure Serial Number&quot; : &quot;SES00105&quot;
					},
					&quot;Inquiry Data&quot; : {
						&quot;Vendor Id&quot; : &quot;QUANTREL&quot;,
						&quot;Product Id&quot; : &quot;SES Processor   &quot;,
						&quot;Product Revision Level&quot; : &quot;1.00&quot;,
						&quot;Hex Data&quot; : &quot;0d 00 06 12 1f 00 40 02 51 55 41 4e 54 52 45 4c 53 45 53 20 50 72 6f 63 65 73 73 6f 72 20 20 20 31 2e 30 30 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 &quot;
					},
					&quot;EnclSasAddress&quot; : [
						{
							&quot;SAS address&quot; : &quot;0x500605B000000005&quot;
						}
					],
					&quot;Connector Information&quot; : [
						{
							&quot;ConnId&quot; : 0,
							&quot;Name&quot; : &quot;C0&quot;,
							&quot;Location&quot; : &quot;Internal&quot;,
							&quot;Type&quot; : &quot;SFF-8644 4X&quot;
						}
					]
				},
				&quot;Enclosure /c0/e2 Properties&quot; : {
					&quot;Information&quot; : {
						&quot;Logical ID&quot; : &quot;0x500605B000000002&quot;,
						&quot;Type&quot; : &quot;SAS Expander&quot;,
						&quot;Location&quot; : &quot;Internal&quot;,
						&quot;Position&quot; : 0,
						&quot;Enclosure Serial Number&quot; : &quot;SES00102&quot;
					},
					&quot;Inquiry Data&quot; : {
						&quot;Vendor Id&quot; : &quot;QUANTREL&quot;,
						&quot;Product Id&quot; : &quot;SES Processor   &quot;,
						&quot;Product Revision Level&quot; : &quot;1.00&quot;,
						&quot;Hex Data&quot; : &quot;0d 00 06 12 1f 00 40 02 51 55 41 4e 54 52 45 4c 53 45 53 20 50 72 6f 63 65 73 73 6f 72 20 20 20 31 2e 30 30 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 &quot;
					},
					&quot;EnclSasAddress&quot; : [
						{
							&quot;SAS address&quot; : &quot;0x500605B000000002&quot;
						}
					],
					&quot;Connector Information&quot; : [
						{
							&quot;ConnId&quot; : 1,
							&quot;Name&quot; : &quot;C1&quot;,
							&quot;Location&quot; : &quot;Virtual&quot;,
							&quot;Type&quot; : &quot;0x3(Unknown)&quot;
						}
					]
				}
			}
		]
	}
}
]
}

</string></list></output>)zz",
         0},
        {"EdgeEallShowAll",
         sampleHost("enclosure-edge"),
         {},
         {"/c0/eall", "show", "all"},
         R"zz(CLI Version = @VERSION@
Operating system = OS
Controller = 0
Status = Success
Description = None

Enclosure Count = 8

Enclosure /c0/e5  :
=================

Properties :
==========

------------------------------------------------------------------------------------------
EID State DeviceType Slots PD Partner-EID Multipath PS Fans TSs Alms SIM ProdID           
------------------------------------------------------------------------------------------
  5 OK    Enclosure      4  1 2           Yes        2    2   1    1   1 SES Processor    
------------------------------------------------------------------------------------------


Slot Map Information :
====================

----------------------------------
EID SID SlotStatus PID PowerState 
----------------------------------
  5   0 Good       0   On         
  5   1 -          -   On         
  5   2 -          -   On         
  5   3 -          -   On         
----------------------------------


Enclosure /c0/e5 Properties :
===========================

Information :
===========
Logical ID = 0x500605B000000005
Type = SAS Expander
Location = Internal
Position = 0
Enclosure Serial Number = SES00105


Inquiry Data :
============
Vendor Id = QUANTREL
Product Id = SES Processor   
Product Revision Level = 1.00
Hex Data = 
0d 00 06 12 1f 00 40 02 51 55 41 4e 54 52 45 4c 
53 45 53 20 50 72 6f 63 65 73 73 6f 72 20 20 20 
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
0x500605B000000005 
-------------------


Connector Information :
=====================

---------------------------------
ConnId Name Location Type        
---------------------------------
     0 C0   Internal SFF-8644 4X 
---------------------------------



Enclosure /c0/e2 Properties :
===========================

Information :
===========
Logical ID = 0x500605B000000002
Type = SAS Expander
Location = Internal
Position = 0
Enclosure Serial Number = SES00102


Inquiry Data :
============
Vendor Id = QUANTREL
Product Id = SES Processor   
Product Revision Level = 1.00
Hex Data = 
0d 00 06 12 1f 00 40 02 51 55 41 4e 54 52 45 4c 
53 45 53 20 50 72 6f 63 65 73 73 6f 72 20 20 20 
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
0x500605B000000002 
-------------------


Connector Information :
=====================

----------------------------------
ConnId Name Location Type         
----------------------------------
     1 C1   Virtual  0x3(Unknown) 
----------------------------------




Enclosure /c0/e8  :
=================

Properties :
==========

------------------------------------------------------------------------------------------
EID State DeviceType Slots PD Partner-EID Multipath PS Fans TSs Alms SIM ProdID           
------------------------------------------------------------------------------------------
  8 OK    Enclosure      2  0 7, 9        Yes        0    0   0    0   0 SES Processor    
------------------------------------------------------------------------------------------


Slot Map Information :
====================

----------------------------------
EID SID SlotStatus PID PowerState 
----------------------------------
  8   0 -          -   On         
  8   1 -          -   On         
----------------------------------


Enclosure /c0/e8 Properties :
===========================

Information :
===========
Logical ID = 0x0000000000000000
Type = SAS Expander
Location = Internal
Position = 0
Enclosure Serial Number = SES00108


Inquiry Data :
============
Vendor Id = QUANTREL
Product Id = SES Processor   
Product Revision Level = 1.00
Hex Data = 
0d 00 06 12 1f 00 40 02 51 55 41 4e 54 52 45 4c 
53 45 53 20 50 72 6f 63 65 73 73 6f 72 20 20 20 
31 2e 30 30 00 00 00 00 00 00 00 00 00 00 00 00 
00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 
00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 
00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 
00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 
00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 



EnclSasAddress :
==============

------------
SAS address 
------------
0x0         
------------


Connector Information :
=====================

---------------------------------
ConnId Name Location Type        
---------------------------------
     0 C0   Internal SFF-8644 4X 
---------------------------------



Enclosure /c0/e7 Properties :
===========================

Information :
===========
Logical ID = 0x0000000000000000
Type = SAS Expander
Location = Internal
Position = 0
Enclosure Serial Number = SES00107


Inquiry Data :
============
Vendor Id = QUANTREL
Product Id = SES Processor   
Product Revision Level = 1.00
Hex Data = 
0d 00 06 12 1f 00 40 02 51 55 41 4e 54 52 45 4c 
53 45 53 20 50 72 6f 63 65 73 73 6f 72 20 20 20 
31 2e 30 30 00 00 00 00 00 00 00 00 00 00 00 00 
00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 
00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 
00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 
00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 
00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 



EnclSasAddress :
==============

------------
SAS address 
------------
0x0         
------------


Connector Information :
=====================

----------------------------------
ConnId Name Location Type         
----------------------------------
     1 C1   Virtual  0x3(Unknown) 
----------------------------------



Enclosure /c0/e9 Properties :
===========================

Information :
===========
Logical ID = 0x0000000000000000
Type = SAS Expander
Location = Internal
Position = 0
Enclosure Serial Number = SES00109


Inquiry Data :
============
Vendor Id = QUANTREL
Product Id = SES Processor   
Product Revision Level = 1.00
Hex Data = 
0d 00 06 12 1f 00 40 02 51 55 41 4e 54 52 45 4c 
53 45 53 20 50 72 6f 63 65 73 73 6f 72 20 20 20 
31 2e 30 30 00 00 00 00 00 00 00 00 00 00 00 00 
00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 
00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 
00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 
00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 
00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 



EnclSasAddress :
==============

------------
SAS address 
------------
0x0         
------------




Enclosure /c0/e11  :
==================

Properties :
==========

-------------------------------------------------------------------------------------------
EID State  DeviceType Slots PD Partner-EID Multipath PS Fans TSs Alms SIM ProdID           
-------------------------------------------------------------------------------------------
 11 Faulty Enclosure  -     -  -           No        -  -    -   -    -   SES Processor    
-------------------------------------------------------------------------------------------


Slot Map Information :
====================

----------------------------------
EID SID SlotStatus PID PowerState 
----------------------------------
 11   0 -          -   On         
 11   1 -          -   On         
 11   2 -          -   On         
 11   3 -          -   On         
 11   4 -          -   On         
 11   5 -          -   On         
----------------------------------


Enclosure /c0/e11 Properties :
============================

Information :
===========
Logical ID = 0x0000000000000000
Type = SAS Expander
Location = Internal
Position = 0
Enclosure Serial Number = SES00111


Inquiry Data :
============
Vendor Id = QUANTREL
Product Id = SES Processor   
Product Revision Level = 1.00
Hex Data = 
0d 00 06 12 1f 00 40 02 51 55 41 4e 54 52 45 4c 
53 45 53 20 50 72 6f 63 65 73 73 6f 72 20 20 20 
31 2e 30 30 00 00 00 00 00 00 00 00 00 00 00 00 
00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 
00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 
00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 
00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 
00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 



EnclSasAddress :
==============

------------
SAS address 
------------
0x0         
------------


Connector Information :
=====================

---------------------------------
ConnId Name Location Type        
---------------------------------
     0 C0   Internal SFF-8644 4X 
---------------------------------




Enclosure /c0/e13  :
==================

Properties :
==========

-------------------------------------------------------------------------------------------
EID State  DeviceType Slots PD Partner-EID Multipath PS Fans TSs Alms SIM ProdID           
-------------------------------------------------------------------------------------------
 13 Faulty Enclosure      3  0 -           No         1    0   0    0   0 SES Processor    
-------------------------------------------------------------------------------------------


Slot Map Information :
====================

----------------------------------
EID SID SlotStatus PID PowerState 
----------------------------------
 13   0 -          -   On         
 13   1 -          -   On         
 13   2 -          -   On         
----------------------------------


Enclosure /c0/e13 Properties :
============================

Information :
===========
Logical ID = 0x0000000000000000
Type = SAS Expander
SubType = -
Location = Internal
Position = 0
Enclosure Serial Number = SES00113


Inquiry Data :
============
Vendor Id = QUANTREL
Product Id = SES Processor   
Product Revision Level = 1.00
Hex Data = 
0d 00 06 12 1f 00 40 02 51 55 41 4e 54 52 45 4c 
53 45 53 20 50 72 6f 63 65 73 73 6f 72 20 20 20 
31 2e 30 30 00 00 00 00 00 00 00 00 00 00 00 00 
00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 
00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 
00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 
00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 
00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 



EnclSasAddress :
==============

------------
SAS address 
------------
0x0         
------------


Connector Information :
=====================

---------------------------------
ConnId Name Location Type        
---------------------------------
     0 C0   Internal SFF-8644 4X 
---------------------------------




Enclosure /c0/e14  :
==================

Properties :
==========

------------------------------------------------------------------------------------------
EID State DeviceType Slots PD Partner-EID Multipath PS Fans TSs Alms SIM ProdID           
------------------------------------------------------------------------------------------
 14 OK    Enclosure  -      0 -           No         0    0   0    0   0 SES Processor    
------------------------------------------------------------------------------------------


Slot Map Information :
====================

----------------------------------
EID SID SlotStatus PID PowerState 
----------------------------------
 14   0 -          -   On         
 14   1 -          -   On         
 14   2 -          -   On         
 14   3 -          -   On         
 14   4 -          -   On         
 14   5 -          -   On         
 14   6 -          -   On         
 14   7 -          -   On         
 14   8 -          -   On         
 14   9 -          -   On         
 14  10 -          -   On         
 14  11 -          -   On         
 14  12 -          -   On         
 14  13 -          -   On         
 14  14 -          -   On         
 14  15 -          -   On         
 14  16 -          -   On         
 14  17 -          -   On         
 14  18 -          -   On         
 14  19 -          -   On         
 14  20 -          -   On         
 14  21 -          -   On         
 14  22 -          -   On         
 14  23 -          -   On         
 14  24 -          -   On         
 14  25 -          -   On         
 14  26 -          -   On         
 14  27 -          -   On         
 14  28 -          -   On         
 14  29 -          -   On         
 14  30 -          -   On         
 14  31 -          -   On         
 14  32 -          -   On         
 14  33 -          -   On         
 14  34 -          -   On         
 14  35 -          -   On         
 14  36 -          -   On         
 14  37 -          -   On         
 14  38 -          -   On         
 14  39 -          -   On         
 14  40 -          -   On         
 14  41 -          -   On         
 14  42 -          -   On         
 14  43 -          -   On         
 14  44 -          -   On         
 14  45 -          -   On         
 14  46 -          -   On         
 14  47 -          -   On         
 14  48 -          -   On         
 14  49 -          -   On         
 14  50 -          -   On         
 14  51 -          -   On         
 14  52 -          -   On         
 14  53 -          -   On         
 14  54 -          -   On         
 14  55 -          -   On         
 14  56 -          -   On         
 14  57 -          -   On         
 14  58 -          -   On         
 14  59 -          -   On         
 14  60 -          -   On         
 14  61 -          -   On         
 14  62 -          -   On         
 14  63 -          -   On         
 14  64 -          -   On         
 14  65 -          -   On         
 14  66 -          -   On         
 14  67 -          -   On         
 14  68 -          -   On         
 14  69 -          -   On         
 14  70 -          -   On         
 14  71 -          -   On         
 14  72 -          -   On         
 14  73 -          -   On         
 14  74 -          -   On         
 14  75 -          -   On         
 14  76 -          -   On         
 14  77 -          -   On         
 14  78 -          -   On         
 14  79 -          -   On         
 14  80 -          -   On         
 14  81 -          -   On         
 14  82 -          -   On         
 14  83 -          -   On         
 14  84 -          -   On         
 14  85 -          -   On         
 14  86 -          -   On         
 14  87 -          -   On         
 14  88 -          -   On         
 14  89 -          -   On         
 14  90 -          -   On         
 14  91 -          -   On         
 14  92 -          -   On         
 14  93 -          -   On         
 14  94 -          -   On         
 14  95 -          -   On         
 14  96 -          -   On         
 14  97 -          -   On         
 14  98 -          -   On         
 14  99 -          -   On         
 14 100 -          -   On         
 14 101 -          -   On         
 14 102 -          -   On         
 14 103 -          -   On         
 14 104 -          -   On         
 14 105 -          -   On         
 14 106 -          -   On         
 14 107 -          -   On         
 14 108 -          -   On         
 14 109 -          -   On         
 14 110 -          -   On         
 14 111 -          -   On         
 14 112 -          -   On         
 14 113 -          -   On         
 14 114 -          -   On         
 14 115 -          -   On         
 14 116 -          -   On         
 14 117 -          -   On         
 14 118 -          -   On         
 14 119 -          -   On         
 14 120 -          -   On         
 14 121 -          -   On         
 14 122 -          -   On         
 14 123 -          -   On         
 14 124 -          -   On         
 14 125 -          -   On         
 14 126 -          -   On         
 14 127 -          -   On         
 14 128 -          -   On         
 14 129 -          -   On         
 14 130 -          -   On         
 14 131 -          -   On         
 14 132 -          -   On         
 14 133 -          -   On         
 14 134 -          -   On         
 14 135 -          -   On         
 14 136 -          -   On         
 14 137 -          -   On         
 14 138 -          -   On         
 14 139 -          -   On         
 14 140 -          -   On         
 14 141 -          -   On         
 14 142 -          -   On         
 14 143 -          -   On         
 14 144 -          -   On         
 14 145 -          -   On         
 14 146 -          -   On         
 14 147 -          -   On         
 14 148 -          -   On         
 14 149 -          -   On         
 14 150 -          -   On         
 14 151 -          -   On         
 14 152 -          -   On         
 14 153 -          -   On         
 14 154 -          -   On         
 14 155 -          -   On         
 14 156 -          -   On         
 14 157 -          -   On         
 14 158 -          -   On         
 14 159 -          -   On         
 14 160 -          -   On         
 14 161 -          -   On         
 14 162 -          -   On         
 14 163 -          -   On         
 14 164 -          -   On         
 14 165 -          -   On         
 14 166 -          -   On         
 14 167 -          -   On         
 14 168 -          -   On         
 14 169 -          -   On         
 14 170 -          -   On         
 14 171 -          -   On         
 14 172 -          -   On         
 14 173 -          -   On         
 14 174 -          -   On         
 14 175 -          -   On         
 14 176 -          -   On         
 14 177 -          -   On         
 14 178 -          -   On         
 14 179 -          -   On         
 14 180 -          -   On         
 14 181 -          -   On         
 14 182 -          -   On         
 14 183 -          -   On         
 14 184 -          -   On         
 14 185 -          -   On         
 14 186 -          -   On         
 14 187 -          -   On         
 14 188 -          -   On         
 14 189 -          -   On         
 14 190 -          -   On         
 14 191 -          -   On         
 14 192 -          -   On         
 14 193 -          -   On         
 14 194 -          -   On         
 14 195 -          -   On         
 14 196 -          -   On         
 14 197 -          -   On         
 14 198 -          -   On         
 14 199 -          -   On         
 14 200 -          -   On         
 14 201 -          -   On         
 14 202 -          -   On         
 14 203 -          -   On         
 14 204 -          -   On         
 14 205 -          -   On         
 14 206 -          -   On         
 14 207 -          -   On         
 14 208 -          -   On         
 14 209 -          -   On         
 14 210 -          -   On         
 14 211 -          -   On         
 14 212 -          -   On         
 14 213 -          -   On         
 14 214 -          -   On         
 14 215 -          -   On         
 14 216 -          -   On         
 14 217 -          -   On         
 14 218 -          -   On         
 14 219 -          -   On         
 14 220 -          -   On         
 14 221 -          -   On         
 14 222 -          -   On         
 14 223 -          -   On         
 14 224 -          -   On         
 14 225 -          -   On         
 14 226 -          -   On         
 14 227 -          -   On         
 14 228 -          -   On         
 14 229 -          -   On         
 14 230 -          -   On         
 14 231 -          -   On         
 14 232 -          -   On         
 14 233 -          -   On         
 14 234 -          -   On         
 14 235 -          -   On         
 14 236 -          -   On         
 14 237 -          -   On         
 14 238 -          -   On         
 14 239 -          -   On         
 14 240 -          -   On         
 14 241 -          -   On         
 14 242 -          -   On         
 14 243 -          -   On         
 14 244 -          -   On         
 14 245 -          -   On         
 14 246 -          -   On         
 14 247 -          -   On         
 14 248 -          -   On         
 14 249 -          -   On         
 14 250 -          -   On         
 14 251 -          -   On         
 14 252 -          -   On         
 14 253 -          -   On         
 14 254 -          -   On         
----------------------------------


Enclosure /c0/e14 Properties :
============================

Information :
===========
Logical ID = 0x0000000000000000
Type = SAS Expander
Location = Internal
Position = 0
Enclosure Serial Number = SES00114


Inquiry Data :
============
Vendor Id = QUANTREL
Product Id = SES Processor   
Product Revision Level = 1.00
Hex Data = 
0d 00 06 12 1f 00 40 02 51 55 41 4e 54 52 45 4c 
53 45 53 20 50 72 6f 63 65 73 73 6f 72 20 20 20 
31 2e 30 30 00 00 00 00 00 00 00 00 00 00 00 00 
00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 
00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 
00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 
00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 
00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 



EnclSasAddress :
==============

------------
SAS address 
------------
0x0         
------------


Connector Information :
=====================

---------------------------------
ConnId Name Location Type        
---------------------------------
     0 C0   Internal SFF-8644 4X 
---------------------------------




Enclosure /c0/e15  :
==================

Properties :
==========

--------------------------------------------------------------------------------------------------
EID State  DeviceType        Slots PD Partner-EID Multipath PS Fans TSs Alms SIM ProdID           
--------------------------------------------------------------------------------------------------
 15 Faulty Logical Enclosure     8 -  -           No         0    0   0    0   0 SES Processor    
--------------------------------------------------------------------------------------------------


Slot Map Information :
====================

----------------------------------
EID SID SlotStatus PID PowerState 
----------------------------------
 15   0 -          -   On         
 15   1 -          -   On         
 15   2 -          -   On         
 15   3 -          -   On         
 15   4 -          -   On         
 15   5 -          -   On         
 15   6 -          -   On         
 15   7 -          -   On         
 15   8 -          -   On         
 15   9 -          -   On         
 15  10 -          -   On         
 15  11 -          -   On         
----------------------------------


Enclosure /c0/e15 Properties :
============================

Information :
===========
Logical ID = 0x0000000000000000
Type = Virtual SES
Location = Internal
Position = 0
Enclosure Serial Number = SES00115


Inquiry Data :
============
Vendor Id = QUANTREL
Product Id = SES Processor   
Product Revision Level = 1.00
Hex Data = 
0d 00 06 12 1f 00 40 02 51 55 41 4e 54 52 45 4c 
53 45 53 20 50 72 6f 63 65 73 73 6f 72 20 20 20 
31 2e 30 30 00 00 00 00 00 00 00 00 00 00 00 00 
00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 
00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 
00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 
00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 
00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 



EnclSasAddress :
==============

------------
SAS address 
------------
0x0         
------------


Connector Information :
=====================

---------------------------------
ConnId Name Location Type        
---------------------------------
     0 C0   Internal SFF-8644 4X 
---------------------------------




Enclosure /c0/e16  :
==================

Properties :
==========

---------------------------------------------------------------------------------------------------
EID State          DeviceType Slots PD Partner-EID Multipath PS Fans TSs Alms SIM ProdID           
---------------------------------------------------------------------------------------------------
 16 Need Attention Enclosure      2  1 -           No         0    0   0    0   0 SES Processor    
---------------------------------------------------------------------------------------------------


Slot Map Information :
====================

----------------------------------
EID SID SlotStatus PID PowerState 
----------------------------------
 16   0 Faulty     -   On         
 16   1 Good       3   On         
----------------------------------


Enclosure /c0/e16 Properties :
============================

Information :
===========
Logical ID = 0x0000000000000000
Type = SAS Expander
Location = External
Position = 0
Box = 4
Enclosure Serial Number = SES00116


Inquiry Data :
============
Vendor Id = QUANTREL
Product Id = SES Processor   
Product Revision Level = 1.00
Hex Data = 
0d 00 06 12 1f 00 40 02 51 55 41 4e 54 52 45 4c 
53 45 53 20 50 72 6f 63 65 73 73 6f 72 20 20 20 
31 2e 30 30 00 00 00 00 00 00 00 00 00 00 00 00 
00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 
00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 
00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 
00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 
00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 



EnclSasAddress :
==============

------------
SAS address 
------------
0x0         
------------


Connector Information :
=====================

---------------------------------
ConnId Name Location Type        
---------------------------------
     0 C0   Internal SFF-8644 4X 
---------------------------------




Enclosure /c0/e17  :
==================

Properties :
==========

------------------------------------------------------------------------------------------
EID State DeviceType Slots PD Partner-EID Multipath PS Fans TSs Alms SIM ProdID           
------------------------------------------------------------------------------------------
 17 OK    Enclosure      2  0 -           No         0    0   0    0   0 SES Processor    
------------------------------------------------------------------------------------------


Slot Map Information :
====================

----------------------------------
EID SID SlotStatus PID PowerState 
----------------------------------
 17   0 -          -   On         
 17   1 -          -   On         
----------------------------------


Enclosure /c0/e17 Properties :
============================

Information :
===========
Logical ID = 0x0000000000000000
Type = SAS Expander
Location = Internal
Position = 0


Inquiry Data :
============
Vendor Id = QUANTREL
Product Id = SES Processor   
Product Revision Level = 1.00
Hex Data = 
0d 00 06 12 1f 00 40 02 51 55 41 4e 54 52 45 4c 
53 45 53 20 50 72 6f 63 65 73 73 6f 72 20 20 20 
31 2e 30 30 00 00 00 00 00 00 00 00 00 00 00 00 
00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 
00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 
00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 
00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 
00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 



EnclSasAddress :
==============

------------
SAS address 
------------
0x0         
------------


Connector Information :
=====================

---------------------------------
ConnId Name Location Type        
---------------------------------
     0 C0   Internal SFF-8644 4X 
---------------------------------



EID-Enclosure Persistent ID |SID-Slot ID |PID-Physical drive Persistent ID |PD-Physical drive count
PS-Power Supply count |TSs-Temperature sensor count |Alms-Alarm count |SIM-SIM Count |ProdID-Product ID
ConnId-ConnectorID



</string></list></output>)zz",
         0},
        {"EdgeAttentionShowAll",
         sampleHost("enclosure-edge"),
         {},
         {"/c0/e16,17", "show", "all"},
         R"zz(CLI Version = @VERSION@
Operating system = OS
Controller = 0
Status = Success
Description = None


Enclosure /c0/e16  :
==================

Properties :
==========

---------------------------------------------------------------------------------------------------
EID State          DeviceType Slots PD Partner-EID Multipath PS Fans TSs Alms SIM ProdID           
---------------------------------------------------------------------------------------------------
 16 Need Attention Enclosure      2  1 -           No         0    0   0    0   0 SES Processor    
---------------------------------------------------------------------------------------------------


Slot Map Information :
====================

----------------------------------
EID SID SlotStatus PID PowerState 
----------------------------------
 16   0 Faulty     -   On         
 16   1 Good       3   On         
----------------------------------


Enclosure /c0/e16 Properties :
============================

Information :
===========
Logical ID = 0x0000000000000000
Type = SAS Expander
Location = External
Position = 0
Box = 4
Enclosure Serial Number = SES00116


Inquiry Data :
============
Vendor Id = QUANTREL
Product Id = SES Processor   
Product Revision Level = 1.00
Hex Data = 
0d 00 06 12 1f 00 40 02 51 55 41 4e 54 52 45 4c 
53 45 53 20 50 72 6f 63 65 73 73 6f 72 20 20 20 
31 2e 30 30 00 00 00 00 00 00 00 00 00 00 00 00 
00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 
00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 
00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 
00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 
00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 



EnclSasAddress :
==============

------------
SAS address 
------------
0x0         
------------


Connector Information :
=====================

---------------------------------
ConnId Name Location Type        
---------------------------------
     0 C0   Internal SFF-8644 4X 
---------------------------------




Enclosure /c0/e17  :
==================

Properties :
==========

------------------------------------------------------------------------------------------
EID State DeviceType Slots PD Partner-EID Multipath PS Fans TSs Alms SIM ProdID           
------------------------------------------------------------------------------------------
 17 OK    Enclosure      2  0 -           No         0    0   0    0   0 SES Processor    
------------------------------------------------------------------------------------------


Slot Map Information :
====================

----------------------------------
EID SID SlotStatus PID PowerState 
----------------------------------
 17   0 -          -   On         
 17   1 -          -   On         
----------------------------------


Enclosure /c0/e17 Properties :
============================

Information :
===========
Logical ID = 0x0000000000000000
Type = SAS Expander
Location = Internal
Position = 0


Inquiry Data :
============
Vendor Id = QUANTREL
Product Id = SES Processor   
Product Revision Level = 1.00
Hex Data = 
0d 00 06 12 1f 00 40 02 51 55 41 4e 54 52 45 4c 
53 45 53 20 50 72 6f 63 65 73 73 6f 72 20 20 20 
31 2e 30 30 00 00 00 00 00 00 00 00 00 00 00 00 
00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 
00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 
00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 
00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 
00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 



EnclSasAddress :
==============

------------
SAS address 
------------
0x0         
------------


Connector Information :
=====================

---------------------------------
ConnId Name Location Type        
---------------------------------
     0 C0   Internal SFF-8644 4X 
---------------------------------



EID-Enclosure Persistent ID |SID-Slot ID |PID-Physical drive Persistent ID |PD-Physical drive count
PS-Power Supply count |TSs-Temperature sensor count |Alms-Alarm count |SIM-SIM Count |ProdID-Product ID
ConnId-ConnectorID



</string></list></output>)zz",
         0},
        {"EdgeStatus",
         sampleHost("enclosure-edge"),
         {},
         {"/c0/e17,13,20", "show", "status"},
         R"zz(CLI Version = @VERSION@
Operating system = OS
Controller = 0
Status = Failure
Description = None

Detailed Status :
===============

-------------------------------------------------------------------------------------
EID Status ErrType ErrCd ErrMsg                                                      
-------------------------------------------------------------------------------------
 13 Failed CLI      0xFF Unsupported Enclosure type                                  
 17 Failed CLI      0xFF Requested information not available for this enclosure type 
 20 Failed CLI      0xFF Enclosure not found                                         
-------------------------------------------------------------------------------------



</string></list></output>)zz",
         255},
        {"EdgePhyVirtual",
         sampleHost("enclosure-edge"),
         {},
         {"/c0/e15", "show", "phyerrorcounters"},
         R"zz(CLI Version = @VERSION@
Operating system = OS
Controller = 0
Status = Failure
Description = None

Detailed Status :
===============

----------------------------------------------------
EID Status ErrType ErrCd ErrMsg                     
----------------------------------------------------
 15 Failed CLI      0xFF Unsupported Enclosure type 
----------------------------------------------------



</string></list></output>)zz",
         255},
        {"EdgeNoEnclosures",
         sampleHost("enclosure-edge"),
         {},
         {"/c1/eall", "show"},
         R"zz(CLI Version = @VERSION@
Operating system = OS
Controller = 1
Status = Success
Description = No Enclosure Found!


</string></list></output>)zz",
         0},
        {"EdgeNoDrives",
         sampleHost("enclosure-edge"),
         {},
         {"/c1/eall/sall", "show"},
         R"zz(CLI Version = @VERSION@
Operating system = OS
Controller = 1
Status = Success
Description = No PD found.


</string></list></output>)zz",
         0},
        {"EdgeIncompleteSlotMap",
         sampleHost("enclosure-edge"),
         {},
         {"/c2/eall", "show"},
         R"zz(CLI Version = @VERSION@
Operating system = OS
Controller = 2
Status = Success
Description = None

Enclosure Count = 1

Properties :
==========

------------------------------------------------------------------------------------------
EID State DeviceType Slots PD Partner-EID Multipath PS Fans TSs Alms SIM ProdID           
------------------------------------------------------------------------------------------
 12 OK    Enclosure      3 -  -           No         4    1   3    1   2 SES Processor    
------------------------------------------------------------------------------------------

EID-Enclosure Persistent ID |SID-Slot ID |PID-Physical drive Persistent ID |PD-Physical drive count
PS-Power Supply count |TSs-Temperature sensor count |Alms-Alarm count |SIM-SIM Count |ProdID-Product ID
ConnId-ConnectorID



</string></list></output>)zz",
         0},
        {"EdgeDrivesEall",
         sampleHost("enclosure-edge"),
         {},
         {"/c0/eall/sall", "set", "good"},
         R"zz(CLI Version = @VERSION@
Operating system = OS
Controller = 0
Status = Failure
Description = Set PD Good Failed.

Detailed Status :
===============

-------------------------------------------------------------------------------------------------------------------------------
EID:Slt PID Status ErrType ErrCd ErrMsg                                                                                        
-------------------------------------------------------------------------------------------------------------------------------
5:0       0 Failed DCMD      0xB The requested command is not supported for the PD.  Enclosure Persistent Id:5, Slot Number:0  
16:1      3 Failed DCMD      0xB The requested command is not supported for the PD.  Enclosure Persistent Id:16, Slot Number:1 
-------------------------------------------------------------------------------------------------------------------------------



</string></list></output>)zz",
         11},
        {"Oem3PortNumbers",
         sampleHost("oem3-controller"),
         {},
         {"/c0/e1,3", "show", "all"},
         R"zz(CLI Version = @VERSION@
Operating system = OS
Controller = 0
Status = Success
Description = None


Enclosure /c0/e1  :
=================

Properties :
==========

------------------------------------------------------------------------------------------
EID State DeviceType Slots PD Partner-EID Multipath PS Fans TSs Alms SIM ProdID           
------------------------------------------------------------------------------------------
  1 OK    Enclosure      2  0 -           No         0    0   0    0   0 SES Processor    
------------------------------------------------------------------------------------------


Slot Map Information :
====================

-----------------------
EID SID SlotStatus PID 
-----------------------
  1   0 -          -   
  1   1 -          -   
-----------------------


Enclosure /c0/e1 Properties :
===========================

Information :
===========
Logical ID = 0x500605B000000100
Type = SAS Expander
Location = Internal
Position = 0
Enclosure Serial Number = SES00040
Port Number = P0 &amp; P1 


Inquiry Data :
============
Vendor Id = QUANTREL
Product Id = SES Processor   
Product Revision Level = 1.00
Hex Data = 
0d 00 06 12 1f 00 40 02 51 55 41 4e 54 52 45 4c 
53 45 53 20 50 72 6f 63 65 73 73 6f 72 20 20 20 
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
0x500605B000000100 
0x500605B000000101 
-------------------


Connector Information :
=====================

---------------------------------
ConnId Name Location Type        
---------------------------------
     0 P0   External SFF-8644 4X 
---------------------------------




Enclosure /c0/e3  :
=================

Properties :
==========

------------------------------------------------------------------------------------------
EID State DeviceType Slots PD Partner-EID Multipath PS Fans TSs Alms SIM ProdID           
------------------------------------------------------------------------------------------
  3 OK    Enclosure      2  0 -           No         0    0   0    0   0 SES Processor    
------------------------------------------------------------------------------------------


Slot Map Information :
====================

-----------------------
EID SID SlotStatus PID 
-----------------------
  3   0 -          -   
  3   1 -          -   
-----------------------


Enclosure /c0/e3 Properties :
===========================

Information :
===========
Logical ID = 0x500605B000000300
Type = SAS Expander
Location = Internal
Position = 0
Enclosure Serial Number = SES00041
Port Number = P0 


Inquiry Data :
============
Vendor Id = QUANTREL
Product Id = SES Processor   
Product Revision Level = 1.00
Hex Data = 
0d 00 06 12 1f 00 40 02 51 55 41 4e 54 52 45 4c 
53 45 53 20 50 72 6f 63 65 73 73 6f 72 20 20 20 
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
0x500605B000000300 
0x500605B000000301 
-------------------


Connector Information :
=====================

---------------------------------
ConnId Name Location Type        
---------------------------------
     0 P0   External SFF-8644 4X 
---------------------------------



EID-Enclosure Persistent ID |SID-Drive Bay No |PD-Drive |PID-Physical drive Persistent ID |PD-Physical drive count
PS-Power Supply count |TSs-Temperature sensor count |Alms-Alarm count |SIM-SIM Count |ProdID-Product ID
Connector-Port|ConnId-ConnectorID/PortId



</string></list></output>)zz",
         0},
    };
}

INSTANTIATE_TEST_SUITE_P(Runs, DriveEnclosureE2eTest, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<DriveEnclosureCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
