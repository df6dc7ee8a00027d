#include "commands/controller/CtrlFlashCp.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "base/FileIO.h"
#include "base/TrustedFiles.h"
#include "data/controller/CtrlDataManager.h"
#include "facade/ArkLIBFacade.h"
#include "frontend/dispatch/CpController.h"
#include "model/Controller.h"
#include "model/ControllerId.h"
#include "output/CtPrint.h"
#include "output/DebugFileLogger.h"
#include "output/json/Writer.h"
#include "output/messages/CliStatus.h"
#include "output/rows/RowValues.h"
#include "wire/Ak8Types.h"

namespace {

constexpr U8 kDownload = 1;
constexpr U8 kOnlineActivation = 2;
constexpr U8 kOfflineActivation = 3;
constexpr int kVersionFloor = 0x10000044;
constexpr int kFmcSkipped = 0x10000028;
constexpr const char* kMinimumVersion = "8.18.0";
// The previous version of every row when the controller's own manifest could not be read.
constexpr const char* kPreviousUnknown = "Unknown";

std::string message(int id)
{
    return rows::words()->getCliMessage(id);
}

std::string textOf(const char* field, size_t width)
{
    return std::string(field, strnlen(field, width));
}

std::string securityText(U32 word)
{
    char text[16];
    snprintf(text, sizeof text, "%02u.%02u.%02u.%02u", (word >> 24) & 0xFFu, (word >> 16) & 0xFFu, (word >> 8) & 0xFFu,
             word & 0xFFu);
    return text;
}

// The components of a list, stepping by the header's element size and never reading
// past `capacity` bytes of the list record (its header included).
std::vector<_AK8_FLASH_COMPONENT_INFO_T> componentsOf(const _AK8_FLASH_COMPONENT_INFO_LIST_T* list, U64 capacity)
{
    std::vector<_AK8_FLASH_COMPONENT_INFO_T> out;
    if (list == nullptr || list->arrayHeader.sizeOfEachElementInBytes == 0) {
        return out;
    }
    const U8* base = reinterpret_cast<const U8*>(list);
    const U32 stride = list->arrayHeader.sizeOfEachElementInBytes;
    for (U32 i = 0; i < list->arrayHeader.availableNumberOfElements; ++i) {
        const U64 at = AK8_FLASH_COMPONENT_LIST_HEAD + static_cast<U64>(i) * stride;
        if (at + sizeof(_AK8_FLASH_COMPONENT_INFO_T) > capacity) {
            break;
        }
        _AK8_FLASH_COMPONENT_INFO_T c;
        memcpy(&c, base + at, sizeof c);
        out.push_back(c);
    }
    return out;
}

// A list the library filled from a package file: it counts the room it had in
// numberOfArrayElements, and the facade sized the record by the component record.
U64 fileListCapacity(const _AK8_FLASH_COMPONENT_INFO_LIST_T* list)
{
    const _AK8_ARRAY_HEADER_T& h = list->arrayHeader;
    const U16 room =
        h.availableNumberOfElements < h.numberOfArrayElements ? h.availableNumberOfElements : h.numberOfArrayElements;
    return AK8_FLASH_COMPONENT_LIST_HEAD + static_cast<U64>(room) * sizeof(_AK8_FLASH_COMPONENT_INFO_T);
}

std::string upper(std::string text)
{
    for (char& c : text) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return text;
}

}  // namespace

CtrlFlashCp::~CtrlFlashCp()
{
    qk8FreeRecord(m_fileFlashComponentInfoListPtr_);
    qk8FreeRecord(m_filePackageManifestDetailsPtr_);
}

bool CtrlFlashCp::isOlder(const _AK8_FLASH_COMPONENT_VERSION_T& file, const _AK8_FLASH_COMPONENT_VERSION_T& ctrl)
{
    const unsigned fileFields[] = {file.GenMajor, file.GenMinor, file.PhaseMajor, file.PhaseMinor, file.BuildNum};
    const unsigned ctrlFields[] = {ctrl.GenMajor, ctrl.GenMinor, ctrl.PhaseMajor, ctrl.PhaseMinor, ctrl.BuildNum};
    for (size_t i = 0; i < sizeof fileFields / sizeof fileFields[0]; ++i) {
        if (fileFields[i] != ctrlFields[i]) {
            return fileFields[i] < ctrlFields[i];
        }
    }
    return false;
}

bool CtrlFlashCp::checkFWDowngrade()
{
    if (m_filePackageManifestDetailsPtr_ == nullptr || m_ctrPackageManifestDetailsPtr_ == nullptr ||
        m_filePackageManifestDetailsPtr_->packageVersionPresent == 0) {
        return false;
    }
    return isOlder(m_filePackageManifestDetailsPtr_->packageVersion, m_ctrPackageManifestDetailsPtr_->packageVersion);
}

int CtrlFlashCp::getFileLength(const std::string& path, unsigned long long& length)
{
    // Only a regular file is opened: a FIFO or device named in its place would hold the run.
    if (namedFileKind(path.c_str()) == NamedFile::NotRegular) {
        return kNotRegularFile;
    }
    FileIO* io = FileIO::getInstance();
    FileHandle* f = openRegularFileHandle(path.c_str());
    if (f == nullptr) {
        return -1;
    }
    long end = io->fseek(f, 0, 2) == 0 ? io->ftell(f) : -1;
    io->fclose(f);
    if (end < 0) {
        return -1;
    }
    length = static_cast<unsigned long long>(end);
    return 0;
}

void CtrlFlashCp::formOpStat(const std::string& name, const std::string& version, const std::string& previous,
                             const std::string& security, const std::string& status, unsigned errCode,
                             json::Object& row)
{
    row["ComponentName"] = json::String(name);
    row["ComponentVersion"] = json::String(version);
    row["PreviousComponentVersion"] = json::String(previous);
    row["SecurityVersionNumber"] = json::String(security);
    row["Status"] = json::String(status);
    if (errCode != 0) {
        row["ErrCd"] = rows::errorNumber(static_cast<long>(errCode));
    }
}

bool CtrlFlashCp::componentTable(bool fmcSkipped, json::Array& table)
{
    const _AK8_CI_MANIFEST_DETAILS_T* file = m_filePackageManifestDetailsPtr_;
    const _AK8_CI_MANIFEST_DETAILS_T* ctrl = m_ctrPackageManifestDetailsPtr_;
    std::vector<_AK8_FLASH_COMPONENT_INFO_T> running;
    if (ctrl != nullptr && m_ctrPackageManifestBytes_ > offsetof(_AK8_CI_MANIFEST_DETAILS_T, ak8FlashCompInfoList)) {
        running = componentsOf(&ctrl->ak8FlashCompInfoList,
                               m_ctrPackageManifestBytes_ - offsetof(_AK8_CI_MANIFEST_DETAILS_T, ak8FlashCompInfoList));
    }
    std::vector<_AK8_FLASH_COMPONENT_INFO_T> components;
    if (file->packageVersionPresent != 0) {
        json::Object row;
        formOpStat(
            "Package Manifest", textOf(file->packageVersionString, sizeof file->packageVersionString),
            ctrl != nullptr ? textOf(ctrl->packageVersionString, sizeof ctrl->packageVersionString) : kPreviousUnknown,
            "N/A", "Success", 0, row);
        table.Insert(std::move(row));
        components = componentsOf(&file->ak8FlashCompInfoList, fileListCapacity(&file->ak8FlashCompInfoList));
    } else {
        components = componentsOf(m_fileFlashComponentInfoListPtr_, fileListCapacity(m_fileFlashComponentInfoListPtr_));
    }
    for (const _AK8_FLASH_COMPONENT_INFO_T& c : components) {
        const std::string name = textOf(c.name, sizeof c.name);
        std::string previous = ctrl != nullptr ? "-" : kPreviousUnknown;
        for (const _AK8_FLASH_COMPONENT_INFO_T& r : running) {
            if (textOf(r.name, sizeof r.name) == name) {
                previous = textOf(r.buildVersion, sizeof r.buildVersion);
                break;
            }
        }
        const bool skipped = fmcSkipped && memcmp(&c.signature, "FMC ", 4) == 0;
        json::Object row;
        formOpStat(name, textOf(c.buildVersion, sizeof c.buildVersion), previous, securityText(c.securityVersion),
                   skipped ? "Skipped" : "Success", 0, row);
        table.Insert(std::move(row));
    }
    return !table.Empty();
}

int CtrlFlashCp::process(CpController* cpController, ParsedObject* parsed)
{
    CpStart s;
    if (const int failure = begin(cpController, parsed, cpneeds::kCtrl, s)) {
        return failure;
    }
    DEBUG_LOG(3, "CtrlFlashCp::process Entering");
    const KeyValueAdapter& options = *s.options;
    const bool confirmed = options.count(TOKEN_NOVERCHK) > 0;
    KeyValue* activation = options.get(TOKEN_ACTIVATION_TYPE, 0);
    const bool offline = activation != nullptr && upper(activation->getValue()) == "OFFLINE";
    auto* id = dynamic_cast<TriModeCtrlId*>(s.controller->getControllerId());
    const bool operational = id != nullptr && id->getAdapterStatus() == kAdapterOperational;

    bool cached = false;
    if (operational && s.ctrl->isPreservedCachePresent(&cached) == 0 && cached) {
        return handleOutput(-1, message(CLI_STAT_PRSV_CACHE_PRESENT));
    }
    KeyValue* file = options.get(TOKEN_FILEPATH, 0);
    if (file == nullptr) {
        return handleOutput(-1, message(CLI_STAT_FILE_OPTION_MISSING));
    }
    const std::string path = file->getValue();
    if (path.empty()) {
        return handleOutput(-1, message(CLI_STAT_FILE_NOT_GIVEN));
    }
    unsigned long long length = 0;
    const int measured = getFileLength(path, length);
    if (measured == kNotRegularFile) {
        return handleOutput(-1, notRegularFileText(path));
    }
    if (measured != 0) {
        return handleOutput(-1, message(CLI_STAT_KEY_FILE_NOT_FOUND) + ". Name " + path);
    }
    if (length > ImageHandler::kMostBytes) {
        return handleOutput(-1, fileTooLargeText(ImageHandler::kMostBytes));
    }
    // Parsed and sent by the length of the buffer read, whatever the file became since.
    file_buffer = imgHandler.readFile2Buffer(path.c_str());
    if (file_buffer == nullptr) {
        return handleOutput(-1, message(CLI_STAT_FILE_READ_FAIL));
    }
    const U32 size = imgHandler.file_size;
    int status = s.ctrl->readComponentPackage(file_buffer, size, &m_fileFlashComponentInfoListPtr_,
                                              &m_filePackageManifestDetailsPtr_);
    if (status != 0) {
        std::string text;
        getfwerrordescription(status, text, errTypeStr);
        return handleOutput(-1, text);
    }
    if (m_fileFlashComponentInfoListPtr_ == nullptr || m_filePackageManifestDetailsPtr_ == nullptr) {
        return handleOutput(-1, "Unable to parse the package file to read the component information");
    }
    bool downgrade = false;
    if (operational &&
        s.ctrl->getControllerFlashInfo(&m_ctrPackageManifestDetailsPtr_, &m_ctrPackageManifestBytes_) == 0 &&
        m_ctrPackageManifestDetailsPtr_ != nullptr) {
        downgrade = checkFWDowngrade();
    }
    if (downgrade && !confirmed) {
        return handleOutput(-1, message(CLI_CTRL_FW_DOWNGRADE));
    }
    if (json::WriterFactory::getWriterType() == json::WriterFactory::LegacyWriter) {
        CtPrint::getInstance()->print(json::Writer::xml_encode(message(CLI_CTRL_FLSH_DNLD_WAIT) + "\n"), false);
    }

    _AK8_CI_DOWNLOAD_STAT reply{};
    status = s.ctrl->downloadComponentImage(kDownload, file_buffer, size, 0, reply);
    if (status == kVersionFloor) {
        const _AK8_FLASH_COMPONENT_VERSION_T& v = m_filePackageManifestDetailsPtr_->packageVersion;
        char text[2048];
        snprintf(text, sizeof text, "%s Try version: (%u.%u.%u) Min version: (%s)",
                 message(CLI_CTRL_FW_DOWNGRADE_BLOCK).c_str(), v.GenMajor, v.GenMinor, v.PhaseMajor, kMinimumVersion);
        return handleOutput(-1, text);
    }
    const bool fmcSkipped = status == kFmcSkipped;
    if (status != 0 && !fmcSkipped) {
        std::string text;
        getfwerrordescription(status, text, errTypeStr);
        return handleOutput(status, message(CLI_CTRL_FLSH_FAILED) + "-" + text);
    }
    // The FMC left as it was is part of a successful download.
    status = 0;
    const std::string versions = downgrade ? std::string(" Current FW version:") +
                                                 textOf(m_ctrPackageManifestDetailsPtr_->packageVersionString,
                                                        sizeof m_ctrPackageManifestDetailsPtr_->packageVersionString) +
                                                 ". New FW version:" +
                                                 textOf(m_filePackageManifestDetailsPtr_->packageVersionString,
                                                        sizeof m_filePackageManifestDetailsPtr_->packageVersionString)
                                           : std::string();
    if (operational) {
        cached = false;
        status = s.ctrl->isPreservedCachePresent(&cached);
        if (status != 0) {
            std::string text;
            getfwerrordescription(status, text, errTypeStr);
            return handleOutput(status, text);
        }
        if (cached) {
            return handleOutput(-1, message(CLI_STAT_PRSV_CACHE_PRESENT));
        }
    }
    std::string description;
    if (reply.activationStatus == 0) {
        description = message(CLI_CTRL_FLSH_DONE) + versions;
    } else if (reply.OfflineActivationRequired && !offline) {
        return handleOutput(-1, message(CLI_CTRL_FLSH_FAILED_NEED_OFFLINE));
    } else {
        const U8 action = offline ? kOfflineActivation : kOnlineActivation;
        reply = _AK8_CI_DOWNLOAD_STAT{};
        status = s.ctrl->activateComponentImage(action, reply);
        if (status != 0) {
            std::string text;
            getfwerrordescription(status, text, errTypeStr);
            const int failed =
                action == kOfflineActivation ? CLI_CTRL_FLSH_DONE_OFCR_FAIL : CLI_CTRL_FLSH_DONE_OCR_FAIL;
            return handleOutput(status, message(failed) + "-" + text);
        }
        if (!reply.compatible) {
            description = "Component Image download complete. Downloaded images are not compatible." + versions;
        } else {
            const int byState[] = {0, CLI_CTRL_FLSH_DONE_REQ_ACTIVATION, CLI_CTRL_FLSH_DONE_ONLINE_ACTIVATION_PROG,
                                   CLI_CTRL_FLSH_DONE_RESET_NEEDED};
            if (reply.activationStatus >= 1 && reply.activationStatus <= 3) {
                description = message(byState[reply.activationStatus]);
            }
            if (reply.KeyUpdatePending) {
                description += ".Key Update Pending. A Complete reset is required to update the Public Key.";
            }
            description = description.empty() ? message(CLI_CTRL_FLSH_DONE) + versions : description + versions;
        }
    }
    json::Array table;
    if (componentTable(fmcSkipped, table)) {
        objObj["Expected Flash Details Post Activation"] = std::move(table);
    }
    DEBUG_LOG(3, "CtrlFlashCp::process Exiting retCode:%d", status);
    return handleOutput(status, description);
}
