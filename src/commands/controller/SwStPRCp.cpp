#include "commands/controller/SwStPRCp.h"

#include "data/controller/CtrlDataManager.h"
#include "output/messages/CliStatus.h"

namespace {

using C = CtrlDataManager;

const ScheduleTwin kPatrolRead = {
    "PR Property",
    false,
    "Patrol Read",
    CLI_CTRL_PATROL_READ_NOT_SUPPORTED,
    "Patrol Read Properties",
    "",
    "Clear Frequency",
    "Max Frequency",
    "Next Start time(Milliseconds after boot)",
    "Next Start time(LocalTime yyyy/mm/dd hh:mm:sec)",
    "Iterations completed",
    "PR Cycle completed %ss before the last clear",
    "PR Cycle completed %ss since the last clear",
    false,
    true,
    "Exclude %ss",
    "Include %ss",
    "Execution Frequency(hours)",
    "Set Patrol Read",
    true,
    false,
    true,
    true,
    true,
    TOKEN_PATROLREAD,
    [](C* c, bool* on) { return c->isPatrolReadSupported(on); },
    [](C* c, U8* mode, U8* pop, U8* mod) { return c->getPrMode(mode, pop, mod); },
    [](C* c, U8 mode) { return c->setPrMode(mode); },
    [](C* c, U8* units, U8* pop) { return c->getPRSupportedUnits(units, pop); },
    [](C* c, U32* value, U8* unit, U8* pop, U8* mod, U8* unitPop, U8* unitMod, U32* factory) {
        U16 v = 0, f = 0;
        const int status = c->getPrExecDelay(&v, unit, pop, mod, unitPop, unitMod, &f);
        *value = v;
        *factory = f;
        return status;
    },
    [](C* c, U64 value, U8 unit, std::string* refused) { return c->setPrExecDelay(value, unit, refused); },
    [](C* c, U32* value, U8* unit, U8* pop, U8* mod) {
        U16 v = 0;
        U8 unitPop = 0, unitMod = 0, valuePop = 0, valueMod = 0;
        const int status = c->getPRClearFreq(&v, unit, &unitPop, &unitMod, &valuePop, &valueMod);
        *value = v;
        *pop = unitPop && valuePop;
        *mod = valueMod;
        return status;
    },
    [](C* c, U32* value, U8* unit, U8* pop, U8* mod) {
        U16 v = 0;
        U8 valuePop = 0, valueMod = 0, unitPop = 0, unitMod = 0;
        const int status = c->getPRMaxFreq(&v, unit, &valuePop, &valueMod, &unitPop, &unitMod);
        *value = v;
        *pop = unitPop && valuePop;
        *mod = valueMod;
        return status;
    },
    [](C* c, char* text, U8* pop, U8* mod, bool* afterBoot) {
        return c->getPatrolReadSchedStartTime(text, pop, mod, afterBoot);
    },
    [](C* c, const tm* at) { return c->setPrStartTime(at); },
    [](C* c, U16* count, U8* pop, U8* mod) { return c->getPrMaxPD(count, pop, mod); },
    [](C* c, U16 count) { return c->setMaxConcurrentPD(count); },
    [](C* c, U8* state) { return c->getPrState(state); },
    [](C* c, U32* count) { return c->getPrNumIteration(count); },
    [](C* c, U16* done) { return c->getPrNumPdComplete(done); },
    [](C* c, IdList* ids) { return c->getPRLastPDList(ids); },
    [](C* c, IdList* ids) { return c->getPRCurrentPDList(ids); },
    [](C* c, IdList* ids) { return c->getPRSchedExcludedLdList(ids); },
    [](C* c, const IdList* ids) { return c->setPRSchedExcludedLdList(ids); },
    [](C* c, const IdList* ids) { return c->setPRSchedIncludedLdList(ids); },
    [](C* c) { return c->setPRFactoryDefaults(); },
    [](C* c) { return c->setPrProperties(); },
};

}  // namespace

const ScheduleTwin& SwStPRCp::twin()
{
    return kPatrolRead;
}
