#include "commands/vdrive/StartVdOpCp.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <utility>

#include "commands/vdrive/VdTargets.h"
#include "data/Qk8Walk.h"
#include "data/config/ConfigDataManager.h"
#include "data/config/VirtualDisk.h"
#include "data/controller/CtrlDataManager.h"
#include "data/volume/VolumeDataManager.h"
#include "facade/ArkLIBFacade.h"
#include "grammar/CmdObject.h"
#include "output/messages/CliStatus.h"

namespace {

constexpr U8 kNoEraseType = 255;
constexpr U8 kOsDriveObject = 2;  // the object isOSDriveOrLD looks at: a virtual drive
constexpr size_t kReasonBytes = 256;

struct EraseTypeWord {
    const char* word;
    U8 type;
};
constexpr EraseTypeWord kEraseTypes[] = {
    {"SIMPLE", QK8_ERASE_SIMPLE},
    {"NORMAL", QK8_ERASE_NORMAL},
    {"THOROUGH", QK8_ERASE_THOROUGH},
};

U8 eraseTypeOf(std::string word)
{
    for (char& c : word) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    for (const EraseTypeWord& t : kEraseTypes) {
        if (word == t.word) {
            return t.type;
        }
    }
    return kNoEraseType;
}

// The operation of the command, its word and its success message; the failure
// message of a refused request.
struct StartOperation {
    U16 token;
    const char* word;
    int success;
    int failure;
};
constexpr StartOperation kOperations[] = {
    {TOKEN_INIT, "INIT", CLI_VD_INIT_SUCCESS, CLI_VD_INIT_FAIL},
    {TOKEN_CC, "CC", CLI_VD_CC_SUCCESS, CLI_VD_CC_FAILED},
    {TOKEN_ERASE, "ERASE", CLI_VD_ERASE_SUCCESS, CLI_VD_ERASE_FAILED},
    {TOKEN_LOCATE, "LOCATE", CLI_VD_LOCATE_SUCCESS, CLI_VD_LOCATE_FAILED},
};

}  // namespace

int vdErasePattern(const std::string& digits, unsigned char& pattern)
{
    if (digits.size() > 8) {
        return CLI_VD_INVALID_ERASE_PAT;
    }
    unsigned value = 0;
    for (char c : digits) {
        if (c != '0' && c != '1') {
            return CLI_STAT_INVALID_BINARY_PATTERN;
        }
        value = value * 2 + static_cast<unsigned>(c - '0');
    }
    pattern = static_cast<unsigned char>(value);
    return 0;
}

int StartVdOpCp::validateUserOptions(QK8_SECURE_ERASE_INFO_ARRAY* PtrSecureEraseInfoArray, unsigned char EraseType,
                                     unsigned char IsErasePatternAProvided, unsigned char&,
                                     unsigned char IsErasePatternBProvided, unsigned char&, char* opStat)
{
    Qk8Walk<QK8_SECURE_ERASE_INFO> entries(PtrSecureEraseInfoArray);
    for (U16 i = 0; i < entries.count(); ++i) {
        const QK8_SECURE_ERASE_INFO& e = *entries.at(i);
        if (e.eraseType != EraseType) {
            continue;
        }
        if (e.first == 0 && IsErasePatternAProvided) {
            std::snprintf(opStat, kReasonBytes, "Pattern A is not supported for the requested erase type");
            return -1;
        }
        if (e.second == 0 && IsErasePatternBProvided) {
            std::snprintf(opStat, kReasonBytes, "Pattern B is not supported for the requested erase type");
            return -1;
        }
        return 1;
    }
    return 0;
}

int StartVdOpCp::process(CpController* cpController, ParsedObject* parsed)
{
    CpStart s;
    if (const int failure =
            begin(cpController, parsed, cpneeds::kCtrl | cpneeds::kVolumes | cpneeds::kConfig, s,
                  {{cpneeds::kConfig | cpneeds::kCtrl | cpneeds::kVolumes, CLI_FAILED_TO_GET_CONFIG_INSTANCE}})) {
        return failure;
    }
    KeyValueAdapter& o = *s.options;
    if (const int status = s.config->createVDList(false)) {
        return printNow(status, cfgMessage(CLI_FAILED_TO_GET_CONFIGURATION));
    }
    struct Pattern {
        U16 token;
        bool given = false;
        unsigned char value = 0;
    } patterns[] = {{TOKEN_ERASEPATTERN_A}, {TOKEN_ERASEPATTERN_B}};
    for (Pattern& p : patterns) {
        if (o(p.token) > 0) {
            p.given = true;
            if (const int refused = vdErasePattern(o(p.token, 0)->getValue(), p.value)) {
                return printNow(-1, cfgMessage(refused));
            }
        }
    }
    VdList* list = s.config->getVdList();
    const U16 count = list != nullptr ? list->getCount() : 0;
    const CfgTargets targets = cfgTargets(o, TOKEN_OBJ_VD, "VALL");
    if (targets.all && count == 0) {
        return printNow(-1, cfgMessage(CLI_STAT_VD_NOT_CONFIG));
    }
    const size_t n = targets.all ? count : targets.numbers.size();
    ConfigDataManager::sortVdList(list);

    const StartOperation* op = nullptr;
    for (const StartOperation& candidate : kOperations) {
        if (o(candidate.token) > 0) {
            op = &candidate;
        }
    }
    const bool force = o(TOKEN_FORCE) > 0;
    bool partial = false;
    int retVal = 0;
    auto row = [&](U16 ld, const std::string& word, int status, const std::string& text, const std::string& type) {
        json::Object r;
        crtDtldStatusForLdOp(ld, word, status, text, r, type);
        arrStat.Insert(std::move(r));
        if (status != 0) {
            partial = true;
        }
    };
    // A refused request's row: the firmware's text, or the operation's own message.
    auto refusedRow = [&](U16 ld, const std::string& word, int status, int message, int shown) {
        std::string text, type;
        getfwerrordescription(status, text, type);
        row(ld, word, shown, text.empty() ? cfgMessage(message) : text, type);
    };
    // The host's boot device or file system: true when the drive is refused for it.
    auto osDriveRefuses = [&](U16 ld, const char* word) {
        U8 exposed = 0;
        if (force || !s.ctrl->isOSDriveOrLD(ld, &exposed, kOsDriveObject)) {
            return false;
        }
        row(ld, word, -1, cfgMessage(exposed == 2 ? CLI_VD_HAS_OS_PARTITION_COULD_NOT_READ_INIT : CLI_VD_HAS_OS_INIT),
            "CLI");
        return true;
    };
    for (size_t i = 0; i < n; ++i) {
        const U64 number = targets.all ? vdDisplayId(list->get(static_cast<U16>(i))) : targets.numbers[i];
        const U16 ld = static_cast<U16>(number);
        VirtualDisk* vd = vdNamed(list, s.volumes, targets.all, number);
        if (vd == nullptr) {
            row(ld, "", -1, cfgMessage(CLI_VD_INVLD_NUM), "CLI");
            continue;
        }
        if (op == nullptr) {
            continue;
        }
        const size_t rowsBefore = arrStat.Size();
        if (op->token == TOKEN_INIT) {
            if (osDriveRefuses(ld, op->word)) {
                continue;
            }
            retVal = o(TOKEN_FULL) > 0 ? vd->startFullInit() : vd->startFastInit();
            if (retVal != 0) {
                refusedRow(ld, op->word, retVal, op->failure, retVal);
            }
        } else if (op->token == TOKEN_CC) {
            U8 consistent = 0;
            retVal = vd->getConsistentState(&consistent);
            if (retVal != 0) {
                refusedRow(ld, op->word, retVal, op->failure, retVal);
            } else if (consistent == 0 && !force) {
                row(ld, op->word, -1, cfgMessage(CLI_VD_VD_NOT_INITED), "CLI");
            } else if ((retVal = vd->startCc()) != 0) {
                refusedRow(ld, op->word, retVal, op->failure, retVal);
            }
        } else if (op->token == TOKEN_LOCATE) {
            retVal = vd->startLocate();
            if (retVal != 0) {
                refusedRow(ld, "Locate", retVal, op->failure, retVal);
            } else {
                row(ld, "Locate", 0, "", "-");
            }
        } else {
            bool supported = false;
            if (s.ctrl->isVDEraseSupported(&supported) != 0 || !supported) {
                return printNow(-1, cfgMessage(CLI_STAT_VD_ERASE_NOT_SUPPORTED));
            }
            // Each refusal ends this drive: no erase follows it.
            if (osDriveRefuses(ld, op->word)) {
                continue;
            }
            const U8 type = eraseTypeOf(o(TOKEN_CLI_TYPE) > 0 ? o(TOKEN_CLI_TYPE, 0)->getValue() : "");
            if (type == kNoEraseType) {
                row(ld, op->word, -1, cfgMessage(CLI_VD_INVALID_ERASE_OPT), "CLI");
                continue;
            }
            QK8_SECURE_ERASE_INFO_ARRAY* info = nullptr;
            retVal = vd->getSecureEraseInfo(&info);
            if (retVal != 0) {
                refusedRow(ld, op->word, retVal, CLI_STAT_VD_ERASE_INFO_GET_FAIL, -1);
                qk8FreeRecord(info);
                continue;
            }
            char reason[kReasonBytes] = {};
            retVal = validateUserOptions(info, type, patterns[0].given, patterns[0].value, patterns[1].given,
                                         patterns[1].value, reason);
            qk8FreeRecord(info);
            if (retVal == -1) {
                row(ld, op->word, -1, reason, "CLI");
            } else if (retVal == 0) {
                row(ld, op->word, -1, cfgMessage(CLI_STAT_DRV_ERASE_TYPE_NOT_SUPPORTED), "CLI");
            } else if ((retVal = vd->startSecureErase(type, o(TOKEN_DELETELD) > 0 ? 1 : 0, patterns[0].value,
                                                      patterns[1].value)) != 0) {
                refusedRow(ld, op->word, retVal, op->failure, retVal);
            }
        }
        if (arrStat.Size() == rowsBefore) {
            row(ld, op->word, 0, "", "-");
        }
    }
    std::string text;
    if (!partial) {
        text = cfgMessage(op != nullptr ? op->success : CLI_VD_START_SUCCESS);
    }
    const int printed = printNow(partial ? 1 : 0, text);
    // A printed failure never exits 0: the last failed request's status, else 1.
    if (partial) {
        return retVal != 0 ? retVal : 1;
    }
    return printed != 0 ? printed : retVal;
}
