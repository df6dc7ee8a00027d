#include "commands/controller/StEPackCp.h"

#include "commands/controller/SwEPackCp.h"

#include <utility>

#include "data/controller/CtrlDataManager.h"
#include "grammar/KeyValue.h"
#include "output/DebugFileLogger.h"
#include "output/messages/CliStatus.h"
#include "output/rows/RowValues.h"

namespace {

constexpr U8 kBattery = 2;
constexpr size_t kDescriptionChars = 1023;

const char* learnModeText(U32 mode)
{
    static const char* const kTexts[] = {"Auto", "Disabled", "Warning"};
    return kTexts[mode];
}

}  // namespace

int StEPackCp::process(CpController* cpController, ParsedObject* parsed)
{
    DEBUG_LOG(3, "StEPackCp::process Entering");
    CpStart s;
    if (const int failure = begin(cpController, parsed, cpneeds::kCtrl, s)) {
        return failure;
    }
    CtrlDataManager& ctrl = *s.ctrl;
    int ended = 0;
    if (!ePackReady(*this, ctrl, -1, &ended)) {
        return ended;
    }
    bool flag = false;
    if (ctrl.isManuaEPackLearnSupported(&flag) != 0 || !flag) {
        return handleOutput(-1, rows::words()->getCliMessage(CLI_CTRL_ENERGY_PACK_LEARN_NOT_SUPPORTED));
    }

    json::Array results, failures;
    std::string description;
    bool learnRequested = false, partial = false;
    auto add = [&](int status, const char* label, const std::string& text, const std::string& type) {
        json::Object row;
        formOpStat(status, label, text, row, type, "", 0xFFFF);
        (status == 0 ? results : failures).Insert(std::move(row));
        partial = partial || status != 0;
    };
    auto failed = [&](int status, const char* label) {
        std::string text;
        getfwerrordescription(status, text, errTypeStr);
        add(status, label, text, errTypeStr);
    };

    const KeyValueAdapter& options = *s.options;
    for (int i = 0; i < options.count(); ++i) {
        KeyValue* option = options.get(i);
        if (option->getKey() == TOKEN_BBUAUTOLEARNMODE) {
            const char* label = "autolearnmode";
            U8 type = 0;
            if (const int status = ctrl.getEnergyPackType(&type)) {
                std::string text;
                getfwerrordescription(status, text, errTypeStr);
                return handleOutput(status, text);
            }
            if (type != kBattery) {
                add(-1, label, "Setting of AutoLearnMode is not supported on this energy pack.", "CLI");
                continue;
            }
            U8 mode = 0;
            bool populated = false, modifiable = false;
            ctrl.getEPackAutoLearnMode(&mode, &populated, &modifiable);
            if (!modifiable) {
                add(-1, label, rows::words()->getCliMessage(CLI_STAT_NON_MOD_PROP), "CLI");
                continue;
            }
            const U32 value = option->getIntValue();
            if (value > 2) {
                add(-1, label, "AutoLearnMode range should be between 0 and 2", "CLI");
                continue;
            }
            if (const int status = ctrl.setEPackAutoLearnMode(static_cast<U8>(value), kBattery)) {
                failed(status, label);
            } else {
                add(0, label, learnModeText(value), "");
            }
        } else if (option->getKey() == TOKEN_LEARNJOB) {
            if (const int status = ctrl.startEnergyPackLearn()) {
                failed(status, "Start Learn");
            } else {
                add(0, "Start Learn", "Success", "");
            }
            learnRequested = true;
        }
    }

    bool written = true;
    if (!learnRequested) {
        if (const int status = ctrl.setEPackProperties()) {
            std::string text;
            getfwerrordescription(status, text, errTypeStr);
            add(status, "-", "Failed to set Energy Pack properties", errTypeStr);
            description = text.substr(0, kDescriptionChars);
            written = false;
        }
    }
    if (!failures.Empty()) {
        arrStat = std::move(failures);
    }
    // A change the controller did not take is not shown as made.
    if (!results.Empty() && written) {
        objObj["Energy Pack Property"] = std::move(results);
    }
    DEBUG_LOG(3, "StEPackCp::process Exiting partial:%d", partial);
    return handleOutput(partial ? 1 : 0, description);
}
