#include "commands/controller/SwStCcCp.h"

#include "data/controller/CtrlDataManager.h"
#include "output/messages/CliStatus.h"

namespace {

using C = CtrlDataManager;
constexpr U8 kKeepMode = 255;

const ScheduleTwin kConsistencyCheck = {
    "CC Property",
    true,
    "Consistency Check",
    CLI_CTRL_CC_SCHEDULE_NOT_SUPPORTED,
    "Consistency Check Properties",
    "Unknown",
    "Clear Frequency(seconds)",
    "Max Frequency(seconds)",
    "Next Start Time(Milliseconds after boot)",
    "Next Start Time(LocalTime yyyy/mm/dd hh:mm:sec)",
    "Number of iterations",
    "CC Scheduled Cycle completed %ss before the last clear",
    "CC Scheduled Cycle completed %ss since the last clear",
    true,
    false,
    "Excluded %ss",
    "Included %ss",
    "Execution Frequency",
    "Set Consistency Check",
    false,
    true,
    false,
    false,
    false,
    TOKEN_CC,
    [](C* c, bool* on) { return c->isCCScheduleSupported(on); },
    [](C* c, U8* mode, U8* pop, U8* mod) { return c->getCcSchedMode(mode, pop, mod); },
    [](C* c, U8 mode) { return c->setCcSchedMode(mode, nullptr); },
    [](C* c, U8* units, U8* pop) { return c->getCCSupportedUnits(units, pop); },
    [](C* c, U32* value, U8* unit, U8* pop, U8* mod, U8* unitPop, U8* unitMod, U32* factory) {
        return c->getCcSchedExecDelay(value, unit, pop, mod, unitPop, unitMod, factory);
    },
    [](C* c, U64 value, U8 unit, std::string* refused) { return c->setCcScExecDelay(value, unit, refused); },
    [](C* c, U32* value, U8* unit, U8* pop, U8* mod) {
        U8 unitPop = 0, unitMod = 0, valuePop = 0;
        const int status = c->getCcClearFrequency(value, unit, &valuePop, mod, &unitPop, &unitMod);
        *pop = unitPop && valuePop;
        return status;
    },
    [](C* c, U32* value, U8* unit, U8* pop, U8* mod) {
        U8 unitPop = 0, unitMod = 0, valuePop = 0;
        const int status = c->getCcMaxFrequency(value, unit, &valuePop, mod, &unitPop, &unitMod);
        *pop = unitPop && valuePop;
        return status;
    },
    [](C* c, char* text, U8* pop, U8* mod, bool* afterBoot) {
        return c->getCcSchedStartTime(text, pop, mod, afterBoot);
    },
    [](C* c, const tm* at) { return c->setCcScStartTime(at); },
    [](C* c, U16* count, U8* pop, U8* mod) { return c->getCCMaxVD(count, pop, mod); },
    [](C* c, U16 count) { return c->setCCMaxVD(count); },
    [](C* c, U8* state) { return c->getCCScheduledState(state); },
    [](C* c, U32* count) { return c->getCCScheduledNumIteration(count); },
    [](C* c, U16* done) { return c->getCCScheduledNumLdDone(done); },
    [](C* c, IdList* ids) { return c->getCCLastVDList(ids); },
    [](C* c, IdList* ids) { return c->getCCCurrentVDList(ids); },
    [](C* c, IdList* ids) { return c->getCcSchedExcludedLdList(ids); },
    [](C* c, const IdList* ids) { return c->setCcSchedMode(kKeepMode, ids); },
    [](C* c, const IdList* ids) { return c->setCcSchedModeIncludeVD(ids); },
    [](C* c) { return c->setCcScFactoryDefaults(); },
    [](C* c) { return c->setCcScProperties(); },
};

}  // namespace

const ScheduleTwin& SwStCcCp::twin()
{
    return kConsistencyCheck;
}
