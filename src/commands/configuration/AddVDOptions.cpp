// The options of "/cx add vd" turned into level, geometry and policies, and the
// controller's defaults for what the user left out.
#include <cctype>
#include <cstring>
#include <string>

#include "commands/configuration/AddVDCp.h"
#include "data/config/ConfigDataManager.h"
#include "data/config/VdCreateRequest.h"
#include "data/controller/CtrlDataManager.h"
#include "frontend/dispatch/CpController.h"
#include "grammar/CmdObject.h"
#include "output/messages/CliStatus.h"

namespace {

constexpr size_t kMaxNameLength = 15;
constexpr U64 kMaxStripKiB = 0xFFFF;  // the option's field is 16 bits wide
constexpr U64 kMaxInitState = 2;

// RAID level as typed: the number, with "0" and "00" told apart by their text.
struct LevelWord {
    int number;
    U8 level;
};
constexpr LevelWord kLevels[] = {
    {1, VD_PLAN_RAID1},   {5, VD_PLAN_RAID5},   {6, VD_PLAN_RAID6},
    {10, VD_PLAN_RAID10}, {50, VD_PLAN_RAID50}, {60, VD_PLAN_RAID60},
};

U8 levelOf(const std::string& text, int number)
{
    if (number == 0) {
        return text == "0" ? VD_PLAN_RAID0 : text == "00" ? VD_PLAN_RAID00 : VD_PLAN_LEVEL_NOT_SET;
    }
    for (const LevelWord& w : kLevels) {
        if (w.number == number) {
            return w.level;
        }
    }
    return VD_PLAN_LEVEL_NOT_SET;
}

// A policy option word and the code it gives; the first word present wins.
struct PolicyWord {
    U16 token;
    U8 code;
};
constexpr PolicyWord kWritePolicies[] = {
    {TOKEN_WT, VD_WRITE_THROUGH}, {TOKEN_WB, VD_WRITE_BACK}, {TOKEN_AWB, VD_ALWAYS_WRITE_BACK}};
constexpr PolicyWord kReadPolicies[] = {{TOKEN_RAN, VD_NO_READ_AHEAD}, {TOKEN_RA, VD_READ_AHEAD}};
// "pdcache=" values arrive as the token number of their word.
constexpr PolicyWord kDriveCache[] = {{TOKEN_ON, 1}, {TOKEN_OFF, 2}, {TOKEN_DEFAULT, 0}};

bool anyOf(const KeyValueAdapter& o, const PolicyWord* words, size_t n, U8* code)
{
    for (size_t i = 0; i < n; ++i) {
        if (o(words[i].token)) {
            *code = words[i].code;
            return true;
        }
    }
    return false;
}

// "cachebypass=" texts (upper case) and their (mode, size code).
struct BypassWord {
    const char* text;
    U8 mode;
    U8 size;
};
constexpr BypassWord kBypass[] = {{"ALL", 2, 0}, {"NONE", 0, 0}, {"64", 1, 0},  {"128", 1, 1},
                                  {"256", 1, 2}, {"512", 1, 3},  {"1024", 1, 4}};

// The refusals of the level, in their order: each rule that holds ends the command
// with its message.
struct LevelCheck {
    const KeyValueAdapter& o;
    CtrlDataManager* ctrl;
    U8 level;
    int drives;
};
struct LevelRule {
    bool (*refuses)(const LevelCheck& c);
    int message;
};
bool unsupportedLevel(const LevelCheck& c)
{
    bool supported = false;
    return c.ctrl == nullptr || c.ctrl->isSupportedRAIDLevel(c.level, &supported) != 0 || !supported;
}
const LevelRule kLevelRules[] = {
    {[](const LevelCheck& c) { return c.o(TOKEN_EACH) > 0 && c.level != VD_PLAN_RAID0; },
     CLI_STAT_LD_CREATE_INVALID_OPTION_EACH},
    {unsupportedLevel, CLI_STAT_LD_CREATE_INVALID_RAID_LEVEL_VD},
    {[](const LevelCheck& c) {
         return c.o(TOKEN_PD_PER_ARRAY) > 0 && (c.level == VD_PLAN_RAID10 || c.level == VD_PLAN_RAID00);
     },
     CLI_STAT_LD_CREATE_PDPER_INVALID_OPTION},
    {[](const LevelCheck& c) { return c.level == VD_PLAN_RAID1 && c.drives > 2; },
     CLI_STAT_LD_CREATE_INVALID_RAID1_PDS},
    {[](const LevelCheck& c) { return c.level == VD_PLAN_RAID10 && c.drives <= 2; }, CLI_STAT_DRV_CNT_INVALID},
    {[](const LevelCheck& c) { return c.level == VD_PLAN_LEVEL_NOT_SET; }, CLI_STAT_LD_CREATE_INVALID_RAID_LEVEL_VD},
};

}  // namespace

int AddVDCp::getPropertiesFromKeyval(CmdObject* cmd)
{
    KeyValueAdapter o(*cmd->getAttributeList());
    CtrlDataManager* ctrl = start_.ctrl;
    pd_cnt = 0;
    for (int i = 0; i < o(TOKEN_DG); ++i) {
        pd_cnt += static_cast<int>(static_cast<U32>(*o(TOKEN_DG, i)));
    }
    hsp_start_index = pd_cnt;

    for (int i = 0; i < o(TOKEN_NAME); ++i) {
        std::string name = o(TOKEN_NAME, i)->getValue();
        if (name.size() > kMaxNameLength) {
            return returnStatus(CLI_VD_NAME_EXCEED, "");
        }
        if (!isValidCharArrayRange(name.data(), kMaxNameLength + 1, 1)) {
            return returnStatus(-1, cfgMessage(CLI_STAT_INVALID_CHARACTERS_VD_NAME));
        }
    }

    const U64 perArray = o(TOKEN_PD_PER_ARRAY) ? static_cast<U64>(*o(TOKEN_PD_PER_ARRAY, 0)) : 0;
    if (perArray != 0) {
        if (perArray > static_cast<U64>(pd_cnt) || pd_cnt % static_cast<int>(perArray) != 0) {
            return returnStatus(CLI_STAT_LD_CREATE_PDPER_ARRAY_MISMATCH, "");
        }
        pd_perarray = static_cast<int>(perArray);
        dg_cnt = pd_cnt / pd_perarray;
    } else {
        dg_cnt = o(TOKEN_DG);
        pd_perarray = dg_cnt > 0 ? static_cast<int>(static_cast<U32>(*o(TOKEN_DG, 0))) : 0;
    }

    const std::string levelText = o(TOKEN_CLI_TYPE) ? o(TOKEN_CLI_TYPE, 0)->getValue() : "";
    userRl_ = levelOf(levelText, o(TOKEN_CLI_TYPE) ? static_cast<int>(*o(TOKEN_CLI_TYPE, 0)) : -1);
    const LevelCheck check{o, ctrl, userRl_, pd_cnt};
    for (const LevelRule& rule : kLevelRules) {
        if (rule.refuses(check)) {
            return returnStatus(rule.message, "");
        }
    }

    strpSz_ = 9;
    strpSize_retCode = 0;
    if (o(TOKEN_STRPSZ)) {
        // Tested as typed: a value beyond the field's 16 bits is refused, not cut down
        // to another strip.
        const U64 typed = static_cast<U64>(*o(TOKEN_STRPSZ, 0));
        if (typed == 0 || typed >= 0x8000 || typed > kMaxStripKiB) {
            return returnStatus(CLI_STAT_LD_CREATE_INVALID_STRIP, "");
        }
        U32 v = static_cast<U32>(typed) * 2;
        U8 code = 0;
        while (v > 1) {
            if (v % 2 != 0) {
                strpSize_retCode = -1;
                break;
            }
            v /= 2;
            ++code;
        }
        if (code != 7 && code != 8 && code != 9) {
            return returnStatus(CLI_STAT_LD_CREATE_INVALID_STRIP, "");
        }
        strpSz_ = strpSize_retCode == 0 ? code : 255;
    }

    wPolicy_ = VD_WRITE_BACK;
    anyOf(o, kWritePolicies, std::size(kWritePolicies), &wPolicy_);
    rPolicy_ = VD_NO_READ_AHEAD;
    anyOf(o, kReadPolicies, std::size(kReadPolicies), &rPolicy_);
    pdCache_ = 0;
    if (o(TOKEN_PDCACHE)) {
        const int word = static_cast<int>(*o(TOKEN_PDCACHE, 0));
        for (const PolicyWord& w : kDriveCache) {
            if (w.token == word) {
                pdCache_ = w.code;
            }
        }
    }
    DSType_ = o(TOKEN_PS) && static_cast<int>(*o(TOKEN_PS, 0)) == TOKEN_NONE ? 1 : 2;

    if (o(TOKEN_CACHEBYPASS)) {
        bool cb = false;
        if (ctrl->isCbsupported(&cb) != 0 || !cb) {
            return returnStatus(CLI_CTRL_DOESNOT_SUPPORT_CACHEBYPASS_ON_VD, "");
        }
        std::string text = o(TOKEN_CACHEBYPASS, 0)->getValue();
        for (char& c : text) {
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        const BypassWord* found = nullptr;
        for (const BypassWord& w : kBypass) {
            if (text == w.text) {
                found = &w;
            }
        }
        if (found == nullptr) {
            return returnStatus(CLI_VD_INVALID_CACHEBYPASS_VALUE, "");
        }
        cbmodevalue_ = found->mode;
        cbsizevalue_ = found->size;
    }

    initState_ = 0;
    if (o(TOKEN_INIT)) {
        // As typed, before the 8-bit field: 258 is no full initialisation.
        const U64 typed = static_cast<U64>(*o(TOKEN_INIT, 0));
        if (typed > kMaxInitState) {
            return returnStatus(CLI_VD_INVALID_INIT_STATE, "");
        }
        initState_ = static_cast<U8>(typed);
    }
    noAutoBgi_ = o(TOKEN_NO_AUTOBGI) ? 1 : 0;
    if (o(TOKEN_CRYPTOERASE)) {
        optCryptoErase = 1;
    }
    return 0;
}

int AddVDCp::setDefaultPolicies(CmdObject* cmd)
{
    KeyValueAdapter o(*cmd->getAttributeList());
    CtrlDataManager* ctrl = start_.ctrl;
    if (ctrl == nullptr) {
        return -1;
    }
    const U8 media = anyHDD ? 0 : anySSD ? 1 : anyNVMe ? 2 : 0;
    int status = 0;
    if (!o(TOKEN_STRPSZ) && (status = ctrl->getDefaultStripSize(media, strpSz_)) != 0) {
        return status;
    }
    if (!o(TOKEN_PDCACHE) && (status = ctrl->getDefaultPDCache(media, pdCache_)) != 0) {
        return status;
    }
    if (!o(TOKEN_WB) && !o(TOKEN_WT) && !o(TOKEN_AWB) &&
        (status = ctrl->getDefaultWriteCachePol(media, wPolicy_)) != 0) {
        return status;
    }
    if (!o(TOKEN_RA) && !o(TOKEN_RAN) && (status = ctrl->getDefaultReadCachePol(media, rPolicy_)) != 0) {
        return status;
    }
    bool cb = false;
    if (ctrl->isCbsupported(&cb) == 0 && cb && !o(TOKEN_CACHEBYPASS)) {
        if ((status = ctrl->getDefaultCacheBypassSize(media, cbsizevalue_)) != 0) {
            return status;
        }
        status = ctrl->getDefaultCacheBypassMode(media, cbmodevalue_);
    }
    return status;
}
