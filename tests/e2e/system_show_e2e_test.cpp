// The system commands end to end: the system view on the sample hosts (busy
// controllers, safe mode, the other wording, controller functions, a controller whose
// row cannot be built before one that can), the controller count, "verify", and the
// package show over packages of our own component format with every failure of its
// file; text and JSON, whole output and exit status.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "e2e/E2eTexts.h"
#include "e2e/RunProgram.h"
#include "platform/HostJson.h"
#include "platform/sim/fw/SimImages.h"

namespace {

// The host's name and operating system depend on the machine.
std::string withoutHost(const std::string& out)
{
    static const std::regex name("Host Name = [^\n]*");
    static const std::regex os("Operating System  = [^\n]*");
    static const std::regex jsonName("&quot;Host Name&quot; : &quot;[^&]*&quot;");
    static const std::regex jsonOs("&quot;Operating System &quot; : &quot;[^&]*&quot;");
    std::string s = std::regex_replace(out, name, "Host Name = HOST");
    s = std::regex_replace(s, os, "Operating System  = OS");
    s = std::regex_replace(s, jsonName, "&quot;Host Name&quot; : &quot;HOST&quot;");
    return std::regex_replace(s, jsonOs, "&quot;Operating System &quot; : &quot;OS&quot;");
}

// ---- Packages ----

std::vector<U8> bytesOf(std::initializer_list<std::vector<U8>> parts)
{
    std::vector<U8> out;
    for (const auto& p : parts) {
        out.insert(out.end(), p.begin(), p.end());
    }
    return out;
}

std::vector<U8> component(U32 signature, const std::string& text, U32 securityVersion = 0)
{
    SimComponent c;
    c.signature1 = signature;
    c.versionText = text;
    c.securityVersion = securityVersion;
    return simBuildComponent(c);
}

// A manifest component; the package's security version stands for each component.
std::vector<U8> manifest(const std::string& packageText, std::vector<SimManifestRef> refs,
                         U8 type = MPI3_MANIFEST_TYPE_MPI)
{
    SimManifest m;
    m.type = type;
    m.vendorId = 0x1000;
    m.deviceId = 0x00A5;
    m.packageText = packageText;
    // Bytes dev 5, unit 0, minor 2, major 1.
    m.packageSecurityVersion = 0x01020005;
    m.refs = std::move(refs);
    return simBuildManifestComponent(m);
}

std::vector<SimManifestRef> threeComponents()
{
    return {
        {MPI3_CI_SIG_APP, {}, "8.10.0.0-00012"}, {MPI3_CI_SIG_FMC, {}, "8.9.1.0-00003"}, {MPI3_CI_SIG_PBLP, {}, "2.1"}};
}

// What stands under the package's name in the scratch folder before the run.
using Package = std::function<void(const std::string& path)>;

Package file(std::vector<U8> bytes)
{
    return [bytes](const std::string& path) {
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        ::close(fd);
    };
}

// `bytes` at the start of a sparse file of `length` bytes.
Package sparse(std::vector<U8> bytes, off_t length)
{
    return [bytes, length](const std::string& path) {
        file(bytes)(path);
        ASSERT_EQ(::truncate(path.c_str(), length), 0);
    };
}

const Package kNothing = [](const std::string&) {};
const Package kFolder = [](const std::string& path) { ASSERT_EQ(::mkdir(path.c_str(), 0700), 0); };
// Opening it for reading would wait for a writer that never comes.
const Package kFifo = [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); };

constexpr off_t kFourGiB = off_t(1) << 32;

// ---- Cases ----

struct SystemCase {
    const char* name;
    std::string host;  // empty: the built-in one
    Package package;   // made as "package.bin" in the scratch folder
    std::vector<std::string> args;
    std::string expected;  // after the envelope's opening; @VERSION@ the program's version
    int exitStatus;
};

void PrintTo(const SystemCase& c, std::ostream* os)
{
    *os << c.name;
}

// A RAID controller numbered `n` in its serial number and SAS address.
std::string raidInstance(unsigned n, const std::string& more = "")
{
    const std::string id = std::to_string(n);
    const std::string adapter = R"("adapter": {"pciDeviceId": "0x00A5", "states": [1]}, )";
    const std::string facts = R"("iocFacts": {"IOCRequestFrameSize": 32, "ReplyFrameSize": 32, "Flags": 2}, )";
    const std::string info = R"("controller": {"staticInfo": {"oem": 1, "supportedFWConfig.maxLDs": 32}, )";
    const std::string serial = R"("serialNumber": "SV34A1D006)" + id + R"(", )";
    const std::string address = R"("sasAddress": "0x52E5A1B00000006)" + id + R"(", "phys": 1})";
    return simInstance(n, adapter + facts + info + serial + address + more);
}

// Two RAID controllers; the first cannot read its configuration, so its row is not
// built, while the second's is.
std::string droppedRowHost()
{
    return simHost(raidInstance(0, R"(, "faults": {"dcmd": [{"opcode": "0x04010000", "fwStatus": 2, "times": 99}]})") +
                   ", " + raidInstance(1));
}

// One multi-function controller whose firmware the program cannot work with; its
// function is listed, but no overview row.
const char kIncompatibleFunctionHost[] = R"({"format": "zylcli2-host", "version": 1, "instances": [
  {"instance": 0, "adapter": {"pciDeviceId": "0x00A5", "states": [1]},
   "iocFacts": {"IOCRequestFrameSize": 32, "ReplyFrameSize": 32, "Flags": 2},
   "controller": {"staticInfo": {"oem": 1, "supportedFWConfig.maxLDs": 32, "adapterOperations.supportMultiFunction": 1},
                  "serialNumber": "SV34A1D0070", "sasAddress": "0x52E5A1B000000070", "phys": 1,
                  "compatibility": {"errors": [3]}, "functions": [{"id": 1, "type": 1, "current": true, "name": "fn1"}]}}]})";

class SystemShowE2eTest : public ::testing::TestWithParam<SystemCase> {};

TEST_P(SystemShowE2eTest, WholeOutputAndExitStatus)
{
    const SystemCase& c = GetParam();
    ScratchFolder dir;
    c.package(dir.path() + "/package.bin");
    RunResult r = runOnHost(dir, c.host, c.args);
    std::string expected = withVersion(c.expected);
    EXPECT_EQ(r.status, c.exitStatus);
    EXPECT_EQ(withoutHost(r.out), envelopeOpening() + expected);
    if (std::find(c.args.begin(), c.args.end(), "J") != c.args.end()) {
        nlohmann::json parsed = nlohmann::json::parse(documentText(r.out));
        const nlohmann::json& status = parsed.at("Controllers").at(0).at("Command Status");
        EXPECT_EQ(status.at("Status"), c.exitStatus == 0 ? "Success" : "Failure");
    }
}

std::vector<SystemCase> cases()
{
    return {
        {"DefaultShow",
         "",
         kNothing,
         {"show"},
         R"zz(CLI Version = @VERSION@
Operating system = OS
Status Code = 0
Status = Success
Description = None

Number of Controllers = 3
Host Name = HOST
Operating System  = OS
AK8 Library Version = 08.1812.0000

System Overview :
===============

----------------------------------------------------------------------------------------------------------------
Ctrl Product Name      SASAddress         Personality Status         PD(s) VD(s) VNOpt EPack       SerialNumber 
----------------------------------------------------------------------------------------------------------------
   0 QTL ZR40-x16 RAID 0X52E5A1B000000010 RAID        Need Attention    16     4     0 Warning     SV34A1Q0007  
   1 QTL ZH00-e16 HBA  0X52E5A1B000000020 HBA         Optimal            4     0     0 Unavailable SV34A1H0012  
   2 QTL ZR60-x16 RAID 0X52E5A1B000000030 RAID        Optimal            0     0     0 Unavailable SV34A1N0020  
----------------------------------------------------------------------------------------------------------------

Ctrl=Controller Index|PD(s)=Physical Drives|VD(s)=Virtual Drive(s)
VNOpt=VD Not Optimal|EPack=Energy Pack|Unkwn=Unknown



</string></list></output>)zz",
         0},
        {"DefaultShowJ",
         "",
         kNothing,
         {"show", "J"},
         R"zz({
"Controllers":[
{
	&quot;Command Status&quot; : {
		&quot;CLI Version&quot; : &quot;@VERSION@&quot;,
		&quot;Operating system&quot; : &quot;OS&quot;,
		&quot;Status Code&quot; : 0,
		&quot;Status&quot; : &quot;Success&quot;,
		&quot;Description&quot; : &quot;None&quot;
	},
	&quot;Response Data&quot; : {
		&quot;Number of Controllers&quot; : 3,
		&quot;Host Name&quot; : &quot;HOST&quot;,
		&quot;Operating System &quot; : &quot;OS&quot;,
		&quot;AK8 Library Version&quot; : &quot;08.1812.0000&quot;,
		&quot;System Overview&quot; : [
			{
				&quot;Ctrl&quot; : 0,
				&quot;Product Name&quot; : &quot;QTL ZR40-x16 RAID&quot;,
				&quot;SASAddress&quot; : &quot;0X52E5A1B000000010&quot;,
				&quot;Personality&quot; : &quot;RAID&quot;,
				&quot;Status&quot; : &quot;Need Attention&quot;,
				&quot;PD(s)&quot; : 16,
				&quot;VD(s)&quot; : 4,
				&quot;VNOpt&quot; : 0,
				&quot;EPack&quot; : &quot;Warning&quot;,
				&quot;SerialNumber&quot; : &quot;SV34A1Q0007&quot;
			},
			{
				&quot;Ctrl&quot; : 1,
				&quot;Product Name&quot; : &quot;QTL ZH00-e16 HBA&quot;,
				&quot;SASAddress&quot; : &quot;0X52E5A1B000000020&quot;,
				&quot;Personality&quot; : &quot;HBA&quot;,
				&quot;Status&quot; : &quot;Optimal&quot;,
				&quot;PD(s)&quot; : 4,
				&quot;VD(s)&quot; : 0,
				&quot;VNOpt&quot; : 0,
				&quot;EPack&quot; : &quot;Unavailable&quot;,
				&quot;SerialNumber&quot; : &quot;SV34A1H0012&quot;
			},
			{
				&quot;Ctrl&quot; : 2,
				&quot;Product Name&quot; : &quot;QTL ZR60-x16 RAID&quot;,
				&quot;SASAddress&quot; : &quot;0X52E5A1B000000030&quot;,
				&quot;Personality&quot; : &quot;RAID&quot;,
				&quot;Status&quot; : &quot;Optimal&quot;,
				&quot;PD(s)&quot; : 0,
				&quot;VD(s)&quot; : 0,
				&quot;VNOpt&quot; : 0,
				&quot;EPack&quot; : &quot;Unavailable&quot;,
				&quot;SerialNumber&quot; : &quot;SV34A1N0020&quot;
			}
		]
	}
}
]
}

</string></list></output>)zz",
         0},
        {"DefaultCtrlCount",
         "",
         kNothing,
         {"show", "ctrlcount"},
         R"zz(CLI Version = @VERSION@
Operating system = OS
Status Code = 0
Status = Success
Description = None

Controller Count = 3


</string></list></output>)zz",
         0},
        {"DefaultCtrlCountJ",
         "",
         kNothing,
         {"show", "ctrlcount", "J"},
         R"zz({
"Controllers":[
{
	&quot;Command Status&quot; : {
		&quot;CLI Version&quot; : &quot;@VERSION@&quot;,
		&quot;Operating system&quot; : &quot;OS&quot;,
		&quot;Status Code&quot; : 0,
		&quot;Status&quot; : &quot;Success&quot;,
		&quot;Description&quot; : &quot;None&quot;
	},
	&quot;Response Data&quot; : {
		&quot;Controller Count&quot; : 3
	}
}
]
}

</string></list></output>)zz",
         0},
        {"BusyShow",
         sampleHost("busy-adapter"),
         kNothing,
         {"show"},
         R"zz(CLI Version = @VERSION@
Operating system = OS
Status Code = 34
Status = Failure
Description = IOC Status: The configuration page is not supported

Number of Controllers = 2
Host Name = HOST
Operating System  = OS
AK8 Library Version = 08.1812.0000

System Overview :
===============

-----------------------------------------------------------------------------------------------------
Ctrl Product Name SASAddress         Personality Status   PD(s) VD(s) VNOpt EPack       SerialNumber 
-----------------------------------------------------------------------------------------------------
-    Unavailable  0X52E5A1B000000030 RAID        Optimal      0     0     0 Unavailable SV34A1B0001  
-    Unknown      -                  -           Critical     -     -     - -           -            
-----------------------------------------------------------------------------------------------------

Ctrl=Controller Index|PD(s)=Physical Drives|VD(s)=Virtual Drive(s)
VNOpt=VD Not Optimal|EPack=Energy Pack|Unkwn=Unknown



</string></list></output>)zz",
         34},
        {"BusyCtrlCount",
         sampleHost("busy-adapter"),
         kNothing,
         {"show", "ctrlcount"},
         R"zz(CLI Version = @VERSION@
Operating system = OS
Status Code = 0
Status = Success
Description = None

Controller Count = 2


</string></list></output>)zz",
         0},
        {"BusyMultifunctionShow",
         sampleHost("busy-multifunction"),
         kNothing,
         {"show"},
         R"zz(CLI Version = @VERSION@
Operating system = OS
Status Code = 0
Status = Success
Description = None

Number of Controllers = 2
Host Name = HOST
Operating System  = OS
AK8 Library Version = 08.1812.0000

System Overview :
===============

-------------------------------------------------------------------------------------------------------------
Ctrl Product Name      SASAddress         Personality Status   PD(s) VD(s) VNOpt EPack       MF SerialNumber 
-------------------------------------------------------------------------------------------------------------
-    QTL ZR70-x24 RAID 0X52E5A1B000000041 RAID        Optimal      0     0     0 Unavailable Y  SV34A1M0041  
-    Unknown           0X52E5A1B000000042 -           Critical     -     -     - -           -  -            
-------------------------------------------------------------------------------------------------------------


Controller Function IO Controllers :
==================================

----------------------------------
Ctrl FunctionID Name SerialNumber 
----------------------------------
-             2 fn2  SV34A1M0041  
----------------------------------

Ctrl=Controller Index|PD(s)=Physical Drives|VD(s)=Virtual Drive(s)
VNOpt=VD Not Optimal|EPack=Energy Pack|Unkwn=Unknown|MF-Controller Function



</string></list></output>)zz",
         0},
        {"BusyMultifunctionShowJ",
         sampleHost("busy-multifunction"),
         kNothing,
         {"show", "J"},
         R"zz({
"Controllers":[
{
	&quot;Command Status&quot; : {
		&quot;CLI Version&quot; : &quot;@VERSION@&quot;,
		&quot;Operating system&quot; : &quot;OS&quot;,
		&quot;Status Code&quot; : 0,
		&quot;Status&quot; : &quot;Success&quot;,
		&quot;Description&quot; : &quot;None&quot;
	},
	&quot;Response Data&quot; : {
		&quot;Number of Controllers&quot; : 2,
		&quot;Host Name&quot; : &quot;HOST&quot;,
		&quot;Operating System &quot; : &quot;OS&quot;,
		&quot;AK8 Library Version&quot; : &quot;08.1812.0000&quot;,
		&quot;System Overview&quot; : [
			{
				&quot;Ctrl&quot; : &quot;-&quot;,
				&quot;Product Name&quot; : &quot;QTL ZR70-x24 RAID&quot;,
				&quot;SASAddress&quot; : &quot;0X52E5A1B000000041&quot;,
				&quot;Personality&quot; : &quot;RAID&quot;,
				&quot;Status&quot; : &quot;Optimal&quot;,
				&quot;PD(s)&quot; : 0,
				&quot;VD(s)&quot; : 0,
				&quot;VNOpt&quot; : 0,
				&quot;EPack&quot; : &quot;Unavailable&quot;,
				&quot;MF&quot; : &quot;Y&quot;,
				&quot;SerialNumber&quot; : &quot;SV34A1M0041&quot;
			},
			{
				&quot;Ctrl&quot; : &quot;-&quot;,
				&quot;ProductName&quot; : &quot;Unknown&quot;,
				&quot;SASAddress&quot; : &quot;0X52E5A1B000000042&quot;,
				&quot;Personality&quot; : &quot;-&quot;,
				&quot;Status&quot; : &quot;Critical&quot;,
				&quot;PD(s)&quot; : &quot;-&quot;,
				&quot;VD(s)&quot; : &quot;-&quot;,
				&quot;VNOpt&quot; : &quot;-&quot;,
				&quot;EPack&quot; : &quot;-&quot;,
				&quot;MF&quot; : &quot;-&quot;,
				&quot;SerialNumber&quot; : &quot;-&quot;
			}
		],
		&quot;Controller Function IO Controllers&quot; : [
			{
				&quot;Ctrl&quot; : &quot;-&quot;,
				&quot;FunctionID&quot; : 2,
				&quot;Name&quot; : &quot;fn2&quot;,
				&quot;SerialNumber&quot; : &quot;SV34A1M0041&quot;
			}
		]
	}
}
]
}

</string></list></output>)zz",
         0},
        // The busy controller's address read fails with a status whose low byte is 0: the
        // run still fails.
        {"BusyControllerFailsWithoutALowByte",
         sampleHostWith("busy-multifunction", R"("controller": {"serialNumber": "SV34A1M0042")",
                        R"("faults": {"pages": [{"type": 1, "number": 5, "iocStatus": "0x0100"}]},
                           "controller": {"serialNumber": "SV34A1M0042")"),
         kNothing,
         {"show"},
         R"zz(CLI Version = @VERSION@
Operating system = OS
Status Code = 256
Status = Failure
Description = The error returned is 256 

Number of Controllers = 2
Host Name = HOST
Operating System  = OS
AK8 Library Version = 08.1812.0000

System Overview :
===============

-------------------------------------------------------------------------------------------------------------
Ctrl Product Name      SASAddress         Personality Status   PD(s) VD(s) VNOpt EPack       MF SerialNumber 
-------------------------------------------------------------------------------------------------------------
-    QTL ZR70-x24 RAID 0X52E5A1B000000041 RAID        Optimal      0     0     0 Unavailable Y  SV34A1M0041  
-    Unknown           -                  -           Critical     -     -     - -           -  -            
-------------------------------------------------------------------------------------------------------------


Controller Function IO Controllers :
==================================

----------------------------------
Ctrl FunctionID Name SerialNumber 
----------------------------------
-             2 fn2  SV34A1M0041  
----------------------------------

Ctrl=Controller Index|PD(s)=Physical Drives|VD(s)=Virtual Drive(s)
VNOpt=VD Not Optimal|EPack=Energy Pack|Unkwn=Unknown|MF-Controller Function



</string></list></output>)zz",
         255},
        {"SafeModeShow",
         sampleHost("safe-mode"),
         kNothing,
         {"show"},
         R"zz(CLI Version = @VERSION@
Operating system = OS
Status Code = 0
Status = Success
Description = At least one Adapter is in safe mode;only limited operations are supported.To exit safe mode,Correct the problem and reboot your computer. 

Number of Controllers = 2
Host Name = HOST
Operating System  = OS
AK8 Library Version = 08.1812.0000

System Overview :
===============

---------------------------------------------------------------------------------------------------------
Ctrl Product Name     SASAddress         Personality Status   PD(s) VD(s) VNOpt EPack       SerialNumber 
---------------------------------------------------------------------------------------------------------
   0 QTL ZR40-x8 RAID 0X52E5A1B000000051 RAID        Optimal      0     0     0 Unavailable SV34A1S0051  
   1 QTL ZR40-x8 RAID 0X52E5A1B000000052 RAID        Critical     0     0     0 Unavailable SV34A1S0052  
---------------------------------------------------------------------------------------------------------

Ctrl=Controller Index|PD(s)=Physical Drives|VD(s)=Virtual Drive(s)
VNOpt=VD Not Optimal|EPack=Energy Pack|Unkwn=Unknown



</string></list></output>)zz",
         0},
        {"SafeModeShowJ",
         sampleHost("safe-mode"),
         kNothing,
         {"show", "J"},
         R"zz({
"Controllers":[
{
	&quot;Command Status&quot; : {
		&quot;CLI Version&quot; : &quot;@VERSION@&quot;,
		&quot;Operating system&quot; : &quot;OS&quot;,
		&quot;Status Code&quot; : 0,
		&quot;Status&quot; : &quot;Success&quot;,
		&quot;Description&quot; : &quot;At least one Adapter is in safe mode;only limited operations are supported.To exit safe mode,Correct the problem and reboot your computer. &quot;
	},
	&quot;Response Data&quot; : {
		&quot;Number of Controllers&quot; : 2,
		&quot;Host Name&quot; : &quot;HOST&quot;,
		&quot;Operating System &quot; : &quot;OS&quot;,
		&quot;AK8 Library Version&quot; : &quot;08.1812.0000&quot;,
		&quot;System Overview&quot; : [
			{
				&quot;Ctrl&quot; : 0,
				&quot;Product Name&quot; : &quot;QTL ZR40-x8 RAID&quot;,
				&quot;SASAddress&quot; : &quot;0X52E5A1B000000051&quot;,
				&quot;Personality&quot; : &quot;RAID&quot;,
				&quot;Status&quot; : &quot;Optimal&quot;,
				&quot;PD(s)&quot; : 0,
				&quot;VD(s)&quot; : 0,
				&quot;VNOpt&quot; : 0,
				&quot;EPack&quot; : &quot;Unavailable&quot;,
				&quot;SerialNumber&quot; : &quot;SV34A1S0051&quot;
			},
			{
				&quot;Ctrl&quot; : 1,
				&quot;Product Name&quot; : &quot;QTL ZR40-x8 RAID&quot;,
				&quot;SASAddress&quot; : &quot;0X52E5A1B000000052&quot;,
				&quot;Personality&quot; : &quot;RAID&quot;,
				&quot;Status&quot; : &quot;Critical&quot;,
				&quot;PD(s)&quot; : 0,
				&quot;VD(s)&quot; : 0,
				&quot;VNOpt&quot; : 0,
				&quot;EPack&quot; : &quot;Unavailable&quot;,
				&quot;SerialNumber&quot; : &quot;SV34A1S0052&quot;
			}
		]
	}
}
]
}

</string></list></output>)zz",
         0},
        {"SafeModeCtrlCount",
         sampleHost("safe-mode"),
         kNothing,
         {"show", "ctrlcount"},
         R"zz(CLI Version = @VERSION@
Operating system = OS
Status Code = 0
Status = Success
Description = At least one Adapter is in safe mode;only limited operations are supported.To exit safe mode,Correct the problem and reboot your computer. 

Controller Count = 2


</string></list></output>)zz",
         0},
        {"SafeModeCtrlCountJ",
         sampleHost("safe-mode"),
         kNothing,
         {"show", "ctrlcount", "J"},
         R"zz({
"Controllers":[
{
	&quot;Command Status&quot; : {
		&quot;CLI Version&quot; : &quot;@VERSION@&quot;,
		&quot;Operating system&quot; : &quot;OS&quot;,
		&quot;Status Code&quot; : 0,
		&quot;Status&quot; : &quot;Success&quot;,
		&quot;Description&quot; : &quot;At least one Adapter is in safe mode;only limited operations are supported.To exit safe mode,Correct the problem and reboot your computer. &quot;
	},
	&quot;Response Data&quot; : {
		&quot;Controller Count&quot; : 2
	}
}
]
}

</string></list></output>)zz",
         0},
        {"Wording3Show",
         sampleHost("oem3-controller"),
         kNothing,
         {"show"},
         R"zz(CLI Version = @VERSION@
Operating system = OS
Status Code = 0
Status = Success
Description = None

Number of Controllers = 1
Host Name = HOST
Operating System  = OS
AK8 Library Version = 08.1812.0000

System Overview :
===============

--------------------------------------------------------------------------------------------
Ctrl Product Name SASAddress Personality Status  PD(s) VD(s) VNOpt EPack       SerialNumber 
--------------------------------------------------------------------------------------------
   0 Unavailable  0X0        RAID        Optimal     0     0     0 Unavailable SV34A1K0003  
--------------------------------------------------------------------------------------------

Ctrl=Adapter Index|PD(s)=Physical Drives|VD(s)=Volume(s)
VNOpt=Volume Not Optimal|EPack=Energy Pack|Unkwn=Unknown|MF-Controller Function



</string></list></output>)zz",
         0},
        {"Wording3ShowJ",
         sampleHost("oem3-controller"),
         kNothing,
         {"show", "J"},
         R"zz({
"Controllers":[
{
	&quot;Command Status&quot; : {
		&quot;CLI Version&quot; : &quot;@VERSION@&quot;,
		&quot;Operating system&quot; : &quot;OS&quot;,
		&quot;Status Code&quot; : 0,
		&quot;Status&quot; : &quot;Success&quot;,
		&quot;Description&quot; : &quot;None&quot;
	},
	&quot;Response Data&quot; : {
		&quot;Number of Controllers&quot; : 1,
		&quot;Host Name&quot; : &quot;HOST&quot;,
		&quot;Operating System &quot; : &quot;OS&quot;,
		&quot;AK8 Library Version&quot; : &quot;08.1812.0000&quot;,
		&quot;System Overview&quot; : [
			{
				&quot;Ctrl&quot; : 0,
				&quot;Product Name&quot; : &quot;Unavailable&quot;,
				&quot;SASAddress&quot; : &quot;0X0&quot;,
				&quot;Personality&quot; : &quot;RAID&quot;,
				&quot;Status&quot; : &quot;Optimal&quot;,
				&quot;PD(s)&quot; : 0,
				&quot;VD(s)&quot; : 0,
				&quot;VNOpt&quot; : 0,
				&quot;EPack&quot; : &quot;Unavailable&quot;,
				&quot;SerialNumber&quot; : &quot;SV34A1K0003&quot;
			}
		]
	}
}
]
}

</string></list></output>)zz",
         0},
        {"Wording3CtrlCount",
         sampleHost("oem3-controller"),
         kNothing,
         {"show", "ctrlcount"},
         R"zz(CLI Version = @VERSION@
Operating system = OS
Status Code = 0
Status = Success
Description = None

Controller Count = 1


</string></list></output>)zz",
         0},
        {"NoControllerShow",
         simHost(),
         kNothing,
         {"show"},
         R"zz(CLI Version = @VERSION@
Operating system = OS
Status Code = 0
Status = Success
Description = None

Number of Controllers = 0
Host Name = HOST
Operating System  = OS
AK8 Library Version = 08.1812.0000


</string></list></output>)zz",
         0},
        {"NoControllerCtrlCount",
         simHost(),
         kNothing,
         {"show", "ctrlcount"},
         R"zz(CLI Version = @VERSION@
Operating system = OS
Status Code = 0
Status = Success
Description = None

Controller Count = 0


</string></list></output>)zz",
         0},
        {"IncompatibleFunctionOnly",
         kIncompatibleFunctionHost,
         kNothing,
         {"show"},
         R"zz(CLI Version = @VERSION@
Operating system = OS
Status Code = 0
Status = Success
Description = None

Number of Controllers = 1
Host Name = HOST
Operating System  = OS
AK8 Library Version = 08.1812.0000

Controller Function IO Controllers :
==================================

----------------------------------
Ctrl FunctionID Name SerialNumber 
----------------------------------
   0          1 fn1  SV34A1D0070  
----------------------------------



</string></list></output>)zz",
         0},
        {"IncompatibleFunctionOnlyJ",
         kIncompatibleFunctionHost,
         kNothing,
         {"show", "J"},
         R"zz({
"Controllers":[
{
	&quot;Command Status&quot; : {
		&quot;CLI Version&quot; : &quot;@VERSION@&quot;,
		&quot;Operating system&quot; : &quot;OS&quot;,
		&quot;Status Code&quot; : 0,
		&quot;Status&quot; : &quot;Success&quot;,
		&quot;Description&quot; : &quot;None&quot;
	},
	&quot;Response Data&quot; : {
		&quot;Number of Controllers&quot; : 1,
		&quot;Host Name&quot; : &quot;HOST&quot;,
		&quot;Operating System &quot; : &quot;OS&quot;,
		&quot;AK8 Library Version&quot; : &quot;08.1812.0000&quot;,
		&quot;Controller Function IO Controllers&quot; : [
			{
				&quot;Ctrl&quot; : 0,
				&quot;FunctionID&quot; : 1,
				&quot;Name&quot; : &quot;fn1&quot;,
				&quot;SerialNumber&quot; : &quot;SV34A1D0070&quot;
			}
		]
	}
}
]
}

</string></list></output>)zz",
         0},
        {"DroppedRowBeforeABuiltOne",
         droppedRowHost(),
         kNothing,
         {"show"},
         R"zz(CLI Version = @VERSION@
Operating system = OS
Status Code = 2
Status = Failure
Description = Failed to read Adapter information.

Number of Controllers = 2
Host Name = HOST
Operating System  = OS
AK8 Library Version = 08.1812.0000

System Overview :
===============

----------------------------------------------------------------------------------------------------
Ctrl Product Name SASAddress         Personality Status  PD(s) VD(s) VNOpt EPack       SerialNumber 
----------------------------------------------------------------------------------------------------
   1 Unavailable  0X52E5A1B000000061 RAID        Optimal     0     0     0 Unavailable SV34A1D0061  
----------------------------------------------------------------------------------------------------

Ctrl=Controller Index|PD(s)=Physical Drives|VD(s)=Virtual Drive(s)
VNOpt=VD Not Optimal|EPack=Energy Pack|Unkwn=Unknown



</string></list></output>)zz",
         2},
        {"DroppedRowBeforeABuiltOneJ",
         droppedRowHost(),
         kNothing,
         {"show", "J"},
         R"zz({
"Controllers":[
{
	&quot;Command Status&quot; : {
		&quot;CLI Version&quot; : &quot;@VERSION@&quot;,
		&quot;Operating system&quot; : &quot;OS&quot;,
		&quot;Status Code&quot; : 2,
		&quot;Status&quot; : &quot;Failure&quot;,
		&quot;Description&quot; : &quot;Failed to read Adapter information.&quot;
	},
	&quot;Response Data&quot; : {
		&quot;Number of Controllers&quot; : 2,
		&quot;Host Name&quot; : &quot;HOST&quot;,
		&quot;Operating System &quot; : &quot;OS&quot;,
		&quot;AK8 Library Version&quot; : &quot;08.1812.0000&quot;,
		&quot;System Overview&quot; : [
			{
				&quot;Ctrl&quot; : 1,
				&quot;Product Name&quot; : &quot;Unavailable&quot;,
				&quot;SASAddress&quot; : &quot;0X52E5A1B000000061&quot;,
				&quot;Personality&quot; : &quot;RAID&quot;,
				&quot;Status&quot; : &quot;Optimal&quot;,
				&quot;PD(s)&quot; : 0,
				&quot;VD(s)&quot; : 0,
				&quot;VNOpt&quot; : 0,
				&quot;EPack&quot; : &quot;Unavailable&quot;,
				&quot;SerialNumber&quot; : &quot;SV34A1D0061&quot;
			}
		]
	}
}
]
}

</string></list></output>)zz",
         2},
        {"VerifyJ",
         "",
         kNothing,
         {"verify", "file=package.bin", "J"},
         R"zz({
"Controllers":[
{
	&quot;Command Status&quot; : {
		&quot;CLI Version&quot; : &quot;@VERSION@&quot;,
		&quot;Operating system&quot; : &quot;OS&quot;,
		&quot;Status&quot; : &quot;Failure&quot;,
		&quot;Description&quot; : &quot;Un-supported command&quot;
	}
}
]
}

</string></list></output>)zz",
         255},
        {"VerifyWithKey",
         "",
         file(manifest("8.10.0.0-00012", threeComponents())),
         {"verify", "file=package.bin", "key=abc"},
         R"zz(CLI Version = @VERSION@
Operating system = OS
Status = Failure
Description = Un-supported command


</string></list></output>)zz",
         255},
        {"PackageWithManifestVersion",
         "",
         file(manifest("8.10.0.0-00012", threeComponents())),
         {"show", "file=package.bin"},
         R"zz(CLI Version = @VERSION@
Operating system = OS
Status Code = 0
Status = Success
Description = None


Image Overview :
==============

-----------------------------------------------
Component Version        SecurityVersionNumber 
-----------------------------------------------
MANF      8.10.0.0-00012 N/A                   
APP       8.10.0.0-00012 01.02.00.05           
FMC       8.9.1.0-00003  01.02.00.05           
PBLP      2.1            01.02.00.05           
-----------------------------------------------



</string></list></output>)zz",
         0},
        {"PackageWithManifestVersionJ",
         "",
         file(manifest("8.10.0.0-00012", threeComponents())),
         {"show", "file=package.bin", "J"},
         R"zz({
"Controllers":[
{
	&quot;Command Status&quot; : {
		&quot;CLI Version&quot; : &quot;@VERSION@&quot;,
		&quot;Operating system&quot; : &quot;OS&quot;,
		&quot;Status Code&quot; : 0,
		&quot;Status&quot; : &quot;Success&quot;,
		&quot;Description&quot; : &quot;None&quot;
	},
	&quot;Response Data&quot; : {
		&quot;Image Overview&quot; : [
			{
				&quot;Component&quot; : &quot;MANF&quot;,
				&quot;Version&quot; : &quot;8.10.0.0-00012&quot;,
				&quot;SecurityVersionNumber&quot; : &quot;N/A&quot;
			},
			{
				&quot;Component&quot; : &quot;APP&quot;,
				&quot;Version&quot; : &quot;8.10.0.0-00012&quot;,
				&quot;SecurityVersionNumber&quot; : &quot;01.02.00.05&quot;
			},
			{
				&quot;Component&quot; : &quot;FMC&quot;,
				&quot;Version&quot; : &quot;8.9.1.0-00003&quot;,
				&quot;SecurityVersionNumber&quot; : &quot;01.02.00.05&quot;
			},
			{
				&quot;Component&quot; : &quot;PBLP&quot;,
				&quot;Version&quot; : &quot;2.1&quot;,
				&quot;SecurityVersionNumber&quot; : &quot;01.02.00.05&quot;
			}
		]
	}
}
]
}

</string></list></output>)zz",
         0},
        {"PackageWithoutManifest",
         "",
         file(bytesOf(
             {component(MPI3_CI_SIG_APP, "8.10.0.0-00012", 0x64000C07), component(MPI3_CI_SIG_FMC, "8.9.1.0-00003")})),
         {"show", "file=package.bin"},
         R"zz(CLI Version = @VERSION@
Operating system = OS
Status Code = 0
Status = Success
Description = None


Image Overview :
==============

-----------------------------------------------
Component Version        SecurityVersionNumber 
-----------------------------------------------
APP       8.10.0.0-00012 100.00.12.07          
-----------------------------------------------



</string></list></output>)zz",
         0},
        {"PackageWithoutManifestJ",
         "",
         file(bytesOf(
             {component(MPI3_CI_SIG_APP, "8.10.0.0-00012", 0x64000C07), component(MPI3_CI_SIG_FMC, "8.9.1.0-00003")})),
         {"show", "file=package.bin", "J"},
         R"zz({
"Controllers":[
{
	&quot;Command Status&quot; : {
		&quot;CLI Version&quot; : &quot;@VERSION@&quot;,
		&quot;Operating system&quot; : &quot;OS&quot;,
		&quot;Status Code&quot; : 0,
		&quot;Status&quot; : &quot;Success&quot;,
		&quot;Description&quot; : &quot;None&quot;
	},
	&quot;Response Data&quot; : {
		&quot;Image Overview&quot; : [
			{
				&quot;Component&quot; : &quot;APP&quot;,
				&quot;Version&quot; : &quot;8.10.0.0-00012&quot;,
				&quot;SecurityVersionNumber&quot; : &quot;100.00.12.07&quot;
			}
		]
	}
}
]
}

</string></list></output>)zz",
         0},
        {"ManifestWithoutComponents",
         "",
         file(manifest("8.10.0.0-00099", {})),
         {"show", "file=package.bin"},
         R"zz(CLI Version = @VERSION@
Operating system = OS
Status Code = 255
Status = Failure
Description = Invalid image

Component = MANF
Version = 8.10.0.0-00099
SecurityVersionNumber = N/A


</string></list></output>)zz",
         255},
        {"ManifestWithoutComponentsJ",
         "",
         file(manifest("8.10.0.0-00099", {})),
         {"show", "file=package.bin", "J"},
         R"zz({
"Controllers":[
{
	&quot;Command Status&quot; : {
		&quot;CLI Version&quot; : &quot;@VERSION@&quot;,
		&quot;Operating system&quot; : &quot;OS&quot;,
		&quot;Status Code&quot; : 255,
		&quot;Status&quot; : &quot;Failure&quot;,
		&quot;Description&quot; : &quot;Invalid image&quot;
	},
	&quot;Response Data&quot; : {
		&quot;Component&quot; : &quot;MANF&quot;,
		&quot;Version&quot; : &quot;8.10.0.0-00099&quot;,
		&quot;SecurityVersionNumber&quot; : &quot;N/A&quot;
	}
}
]
}

</string></list></output>)zz",
         255},
        {"UnparsablePackageJ",
         "",
         file(std::vector<U8>(300, 0x5A)),
         {"show", "file=package.bin", "J"},
         R"zz({
"Controllers":[
{
	&quot;Command Status&quot; : {
		&quot;CLI Version&quot; : &quot;@VERSION@&quot;,
		&quot;Operating system&quot; : &quot;OS&quot;,
		&quot;Status Code&quot; : 255,
		&quot;Status&quot; : &quot;Failure&quot;,
		&quot;Description&quot; : &quot;Component image validation failed&quot;
	}
}
]
}

</string></list></output>)zz",
         15},
        {"MissingFileJ",
         "",
         kNothing,
         {"show", "file=package.bin", "J"},
         R"zz({
"Controllers":[
{
	&quot;Command Status&quot; : {
		&quot;CLI Version&quot; : &quot;@VERSION@&quot;,
		&quot;Operating system&quot; : &quot;OS&quot;,
		&quot;Status Code&quot; : 255,
		&quot;Status&quot; : &quot;Failure&quot;,
		&quot;Description&quot; : &quot;Reading File failed.&quot;
	}
}
]
}

</string></list></output>)zz",
         255},
    };
}

INSTANTIATE_TEST_SUITE_P(Runs, SystemShowE2eTest, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<SystemCase>& info) { return std::string(info.param.name); });

// Every way a package file fails, in the order the show meets them: the status block
// alone, "Status Code" -1 whatever the run's status.
TEST(PackageShowE2eTest, EachFailureOfTheFileEndsWithItsDescription)
{
    const std::vector<U8> package = manifest("8.10.0.0-00012", threeComponents());
    struct Case {
        const char* name;
        Package package;
        const char* option;
        const char* description;
        int exitStatus;
    } cases[] = {
        {"FileNameMissing", kNothing, "file=\"\"", "File name is missing.", 255},
        {"MissingFile", kNothing, "file=package.bin", "Reading File failed.", 255},
        {"Folder", kFolder, "file=package.bin", "Reading File failed.", 255},
        {"EmptyFile", file({}), "file=package.bin", "Reading File failed.", 255},
        {"Fifo", kFifo, "file=package.bin", "Reading File failed.", 255},
        {"FourGiB", sparse({}, kFourGiB), "file=package.bin", "Reading File failed.", 255},
        // Cut to 32 bits its length would be 4096 bytes: a package that parses.
        {"PackageBeyondFourGiB", sparse(package, kFourGiB + 4096), "file=package.bin", "Reading File failed.", 255},
        // The library's status leaves the program; its text is the description.
        {"Unparsable", file(std::vector<U8>(300, 0x5A)), "file=package.bin", "Component image validation failed", 15},
        {"UnsupportedManifestType", file(manifest("8.10.0.0-00012", threeComponents(), 2)), "file=package.bin",
         "Manifest CI is not supported.", 66},
        // The first component is of a kind without a name: the library lists none.
        {"WithoutComponents", file(component(MPI3_CI_SIG_SPD, "1.0")), "file=package.bin", "Invalid image", 255},
    };
    for (const Case& c : cases) {
        ScratchFolder dir;
        c.package(dir.path() + "/package.bin");
        RunResult r = runOnHost(dir, "", {"show", c.option});
        EXPECT_EQ(r.status, c.exitStatus) << c.name;
        EXPECT_EQ(r.out, envelopeOpening() +
                             withVersion("CLI Version = @VERSION@\nOperating system = OS\nStatus Code = "
                                         "255\nStatus = Failure\nDescription = ") +
                             c.description + "\n\n\n" + kEnd)
            << c.name;
    }
}

// "verify" is not supported whatever the host holds.
TEST(VerifyE2eTest, IsUnsupportedOnEveryHost)
{
    for (const std::string& host : {std::string(), sampleHost("busy-adapter"), sampleHost("busy-multifunction"),
                                    sampleHost("safe-mode"), sampleHost("oem3-controller")}) {
        ScratchFolder dir;
        RunResult r = runOnHost(dir, host, {"verify", "file=package.bin"});
        EXPECT_EQ(r.status, 255);
        EXPECT_EQ(r.out, envelopeOpening() + statusBlock(nullptr, "Failure", "Un-supported command") + "\n" + kEnd);
    }
}

// "show all" is the same command as "show", on every host.
TEST(SystemShowAllE2eTest, PrintsWhatShowPrints)
{
    for (const std::string& host :
         {std::string(), sampleHost("busy-adapter"), sampleHost("busy-multifunction"), sampleHost("safe-mode"),
          sampleHost("oem3-controller"), droppedRowHost(), std::string(kIncompatibleFunctionHost)}) {
        for (const char* writer : {"", "J"}) {
            ScratchFolder dir;
            std::vector<std::string> show = {"show"}, all = {"show", "all"};
            if (writer[0] != '\0') {
                show.push_back(writer);
                all.push_back(writer);
            }
            RunResult a = runOnHost(dir, host, show);
            RunResult b = runOnHost(dir, host, all);
            EXPECT_EQ(b.status, a.status);
            EXPECT_EQ(b.out, a.out);
        }
    }
}

}  // namespace
