#include "data/PdOutputTexts.h"

#include <cstdio>
#include <span>

#include "data/CodeTexts.h"

namespace {

constexpr CodeText kSpeeds[] = {
    {1, "1.5Gb/s"},    {2, "3.0Gb/s"},    {3, "6.0Gb/s"},    {4, "12.0Gb/s"},    {5, "22.5Gb/s"},
    {0x80, "2.5GT/s"}, {0x81, "5.0GT/s"}, {0x82, "8.0GT/s"}, {0x83, "16.0GT/s"}, {0x84, "32.0GT/s"},
};

constexpr CodeText kConnectorTypes[] = {
    {0, "No Info"},        {1, "SFF-8470 4X"},   {2, "SFF-8088 4X"},           {4, "SFF-8088 Active"},
    {5, "SFF-8644 4X"},    {6, "SFF-8644 8X"},   {7, "SFF-8644 16X"},          {16, "SFF-8484 4I"},
    {17, "SFF-8087 4I"},   {18, "SFF-8643 4I"},  {19, "SFF-8643 8I"},          {20, "SFF-8643 16I"},
    {21, "SFF-8654 4I"},   {22, "SFF-8654 8I"},  {23, "SFF-8612 4I"},          {24, "SFF-8612 8I"},
    {32, "SFF-8482 BP2I"}, {33, "SATA-HOST 1I"}, {39, "SFF-8486 SAS-SATA-2I"}, {112, "Vendor Specific"},
};

constexpr CodeText kLocations[] = {{0, "Unknown"}, {1, "Internal"}, {2, "External"}, {3, "Virtual"}};

constexpr CodeText kOperations[] = {
    {1, "Rebuild"}, {2, "Patrol Read"}, {3, "Clear"},        {4, "Replace Drive"}, {5, "Erase"},
    {6, "Erase"},   {7, "Reconfigure"}, {8, "Depopulation"}, {9, "Restoration"},
};

constexpr CodeText kAuUnusable[] = {
    {1, "Invalid or out of FW supported range"},
    {2, "Out of range of FW Max supported LU/NS"},
    {3, "Configuration is present which is using a subset of LU/NS"},
    {4, "Foreign drive SID credential is not compatible"},
};

constexpr CodeText kForeignReasons[] = {
    {0, "Unknown"},
    {1, "Internal error"},
    {2, "Incompatible DDF parameter(s)"},
    {3, "Invalid RAID parameter(s)"},
    {4, "Incompatible RAID parameter(s)"},
    {5, "Configuration limit exceeded"},
    {6, "Configuration is incomplete"},
    {7, "Secure ID credential is not compatible"},
};
constexpr U32 kForeignReasonOce = 8;

// Catalogue messages of an unusable drive's error code.
struct CodeMessage {
    U8 code;
    int id;
};
constexpr CodeMessage kUnusableMessages[] = {
    {0x00, 20880}, {0x01, 20881}, {0x02, 20882}, {0x03, 20883}, {0x04, 20884}, {0x05, 20885}, {0x06, 20879},
    {0x10, 20864}, {0x11, 20865}, {0x12, 20866}, {0x1F, 20867}, {0x20, 20868}, {0x21, 20869}, {0x22, 20870},
    {0x23, 20871}, {0x24, 20872}, {0x25, 20873}, {0x26, 20874}, {0x27, 20875}, {0x28, 20876}, {0x29, 20877},
    {0x2A, 20946}, {0x2F, 20878}, {0x30, 20836}, {0x31, 20837}, {0x32, 20838}, {0x33, 20839}, {0x34, 20840},
    {0x40, 20841}, {0x41, 20842}, {0x42, 20843}, {0x43, 20844}, {0x44, 20845}, {0x45, 20846}, {0x46, 20847},
    {0x47, 20848}, {0x48, 20849}, {0x49, 20850}, {0x4A, 20851}, {0x4B, 20852}, {0x4C, 20853}, {0x4D, 20854},
    {0x4E, 20855}, {0x4F, 20856}, {0x50, 20857},
};
constexpr U8 kNamespaceProblem = 0x51;
// Namespace problems (error code 51h) by the recovery code's low four bits.
constexpr int kNamespaceMessages[] = {20858, 20859, 20860, 20861, 20862, 20863};

constexpr const char* kReconfigOptions[] = {"512", "512-PI8", "4096", "4096-PI8"};
constexpr const char* kMetadataOptions[] = {"None", "PIType-1", "PIType-2", "PIType-3"};
constexpr CodeText kConfigs[] = {{1, "512"}, {2, "512-PI"}, {4, "4096"}, {8, "4096-PI"}};
constexpr CodeText kMetadata[] = {{1, "None"}, {2, "PIType-1"}, {4, "PIType-2"}, {8, "PIType-3"}};

std::string bitNames(U16 bits, std::span<const char* const> names)
{
    std::string out;
    for (size_t i = 0; i < names.size(); ++i) {
        if (!(bits & (1u << i)))
            continue;
        if (!out.empty())
            out += ",";
        out += names[i];
    }
    return out;
}

}  // namespace

const char* const kTopologyColumns[13] = {"DG",     "Span", "Row",  "EID:Slot", "PID",     "Type",  "State",
                                          "Status", "BT",   "Size", "PDC",      "Secured", "FSpace"};

const char* const kPdDetailFirstGroupKeys[16] = {
    "Shield Counter",
    "Temperature(C)",
    "Recording Technology",
    "Serial Number",
    "Vendor",
    "Model",
    "WWN",
    "Firmware Revision Level",
    "Firmware Release Number",
    "Logical Sector Size",
    "Physical Sector Size",
    "Raw size",
    "Coerced size",
    "Capable Speed",
    "Capable Link Width",
    "Negotiated Link Width",
};

const char* const kPdComplianceKeys[7] = {
    "Compliance Descriptor Type",       "Compliance Descriptor Length(Bytes)", "Compliance Overall Security level",
    "Compliance Related Standard",      "Compliance Descriptor Module Name",   "Compliance Descriptor HW Version",
    "Compliance Descriptor FW Version",
};

const char* pdSpeedText(U8 code)
{
    return codeText(kSpeeds, code, "Unknown");
}

const char* pdEraseTypeText(U8 eraseType)
{
    static constexpr CodeText kTexts[] = {
        {0, "Simple"},
        {1, "Normal"},
        {2, "Thorough"},
        {0x20, "Cryptographic"},
        {0x21, "Sanitize Overwrite"},
        {0x22, "Sanitize Block"},
        {0x23, "Sanitize Freeze Lock"},
        {0x24, "Sanitize Antifreeze Lock"},
    };
    return codeText(kTexts, eraseType, nullptr);
}

void pdConnectorTypeText(U8 connectorType, char* out)
{
    const char* text = codeText(kConnectorTypes, connectorType, nullptr);
    if (text)
        snprintf(out, 21, "%s", text);
    else
        snprintf(out, 21, "0x%x(Unknown)", connectorType);
}

const char* pdConnectorLocationText(U8 location)
{
    return codeText(kLocations, location, "Unknown");
}

const char* pdOperationText(U8 auOperation)
{
    return codeText(kOperations, auOperation, "None");
}

const char* pdAuUnusableText(U8 reason)
{
    return codeText(kAuUnusable, reason, "Unknown");
}

const char* foreignReasonText(U32 code, bool klWording)
{
    if (code == kForeignReasonOce)
        return klWording ? "Foreign import of transformation drives is not allowed"
                         : "Foreign import of OCE drives is not allowed";
    return codeText(kForeignReasons, code, "-");
}

int pdUnusableMessageId(U8 errorCode, U8 recoveryCode)
{
    if (errorCode == kNamespaceProblem) {
        U8 reason = recoveryCode & 0x0F;
        return reason < std::size(kNamespaceMessages) ? kNamespaceMessages[reason] : -1;
    }
    for (const CodeMessage& m : kUnusableMessages)
        if (m.code == errorCode)
            return m.id;
    return 0;
}

std::string nvmeReconfigOptionsText(U16 options)
{
    return bitNames(options, kReconfigOptions);
}

std::string nvmeMetadataOptionsText(U16 options)
{
    return bitNames(options, kMetadataOptions);
}

const char* nvmeConfigText(U8 configuration)
{
    // The first set bit names the format.
    for (const CodeText& t : kConfigs)
        if (configuration & t.code)
            return t.text;
    return nullptr;
}

const char* nvmeMetadataText(U8 metadataType)
{
    return codeText(kMetadata, metadataType, nullptr);
}

const char* topologyPdcText(U8 policy)
{
    return policy == 0 ? "dflt" : policy == 1 ? "enbl" : "dsbl";
}

const char* getpowpolstr(U8 policy)
{
    return policy == 1 ? "none" : policy == 4 ? "T10" : "dflt";
}

const char* topologyLegend(bool klWording)
{
    if (klWording)
        return "DG-Array Index|VD-Volume|Virtual Drive-Volume|PD-Drive|Span-Span Index|Row-Row Index|EID-Enclosure "
               "Persistent ID\nPID-Persistent ID|Slot-Drive Bay No|Type-Drive Type|Onln-Online|Rbld-Rebuild|Dgrd-"
               "Degraded\nPdgd-Partially degraded|Offln-Offline|BT-Background Task Active\nPDC-Drive Write Cache "
               "Policy|Frgn-Foreign|Optl-Optimal|FSpace-Free Space Present\ndflt-Default|Msng-Missing\n";
    return "DG-Drive Group Index|Span-Span Index|Row-Row Index|EID-Enclosure Persistent ID\nPID-Persistent ID|Slot-"
           "Slot Number|Type-Drive Type|Onln-Online|Rbld-Rebuild|Dgrd-Degraded\nPdgd-Partially degraded|Offln-"
           "Offline|BT-Background Task Active\nPDC-Drive Write Cache Policy|Frgn-Foreign|Optl-Optimal|FSpace-Free "
           "Space Present\ndflt-Default|Msng-Missing\n";
}
