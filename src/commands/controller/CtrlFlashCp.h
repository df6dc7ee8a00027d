#pragma once
// "/cx download file=<package> [activationtype=online|offline] [noverchk]": the whole
// firmware package in one download, its activation when the controller asks for one,
// and the component versions the controller will run after it.
#include <string>

#include "base/Types.h"
#include "commands/controller/ImageHandler.h"
#include "frontend/dispatch/CpOf.h"
#include "grammar/TokenNumbers.h"
#include "wire/Ak8ImageRecords.h"

class CtrlFlashCp : public CpOf<CtrlFlashCp> {
 public:
    static constexpr const char* kCpName = "CtrlFlashCp";
    static constexpr U16 kCpId = TOKEN_CPID_CTRL_FWFLASH;
    static constexpr U8 kCpTypes = cptype::kRaid | cptype::kHba;

    int process(CpController* cpController, ParsedObject* parsed) override;
    ~CtrlFlashCp() override;

    // True when the file's package version is older than the controller's.
    bool checkFWDowngrade();
    static bool isOlder(const _AK8_FLASH_COMPONENT_VERSION_T& file, const _AK8_FLASH_COMPONENT_VERSION_T& ctrl);
    // 0 with the length, -1 when the file cannot be opened or sought, or kNotRegularFile
    // when the name is no regular file (never opened).
    static constexpr int kNotRegularFile = -2;
    static int getFileLength(const std::string& path, unsigned long long& length);
    static void formOpStat(const std::string& name, const std::string& version, const std::string& previous,
                           const std::string& security, const std::string& status, unsigned errCode, json::Object& row);

 private:
    // The component table of what the controller will run; false when it holds no row.
    bool componentTable(bool fmcSkipped, json::Array& table);

    _AK8_FLASH_COMPONENT_INFO_LIST_T* m_fileFlashComponentInfoListPtr_ = nullptr;
    _AK8_CI_MANIFEST_DETAILS_T* m_filePackageManifestDetailsPtr_ = nullptr;
    _AK8_CI_MANIFEST_DETAILS_T* m_ctrPackageManifestDetailsPtr_ = nullptr;
    U32 m_ctrPackageManifestBytes_ = 0;
    ImageHandler imgHandler;
    U8* file_buffer = nullptr;
};
