// The property cases of the controller show command, one row per keyword token, in
// token order. Rows that follow the common pattern name their getter and rendering;
// the others name their own small function.
#include <iterator>

#include "commands/controller/CtrlPropCommon.h"
#include "commands/controller/CtrlPropRates.h"
#include "grammar/TokenNumbers.h"

namespace {

using M = CtrlDataManager;

template <typename T, CtrlPropGetter<T> Get>
constexpr auto number = ctrlPropCommon<T, Get, ctrlPropNumber<T>>;
template <typename T, CtrlPropGetter<T> Get>
constexpr auto onWhenOne = ctrlPropCommon<T, Get, ctrlPropOnWhenOne<T>>;

constexpr CtrlPropCase kCases[] = {
    // Rates, timings and drive-failure options.
    {TOKEN_BGIRATE, "BGI Rate(%)", number<U8, &M::getBGIRate>},
    {TOKEN_SPINUPDRVCNT, "Spinup Drive Count", number<U8, &M::getSpinupDriveCount>},
    {TOKEN_SPINUPDELAY, "Spinup Delay(second(s))", number<U8, &M::getSpinupDelay>},
    {TOKEN_COERCIONMODE, "Drive Coercion Mode", ctrlPropCommon<U8, &M::getCoercionMode, ctrlPropCoercionMode>},
    {TOKEN_ECCBUCKETSIZE, "Ecc Bucket Size(Entries)", number<U8, &M::getECCBucketSize>},
    {TOKEN_ECCBUCKETLEAKRATE, "Ecc Bucket Leak Rate(minute(s))", number<U16, &M::getECCBucketLeakRate>},
    {TOKEN_ABORTCCONERROR, "Abort CC On Error", onWhenOne<U8, &M::getAbortCCOnError>},
    {TOKEN_ALLOWBOOTWITHPRESERVEDCACHE, "Boot With Preserved Cache", onWhenOne<U8, &M::getBootWithPreservedCacheState>},
    {TOKEN_TIME, "Controller Time(Local Time yyyy/mm/dd hh:mm:sec)", ctrlPropTime},
    {TOKEN_NAME, "Name", ctrlPropName},
    {TOKEN_SUPPORTSSDPATROLREAD, "Support SSD Patrol Read", onWhenOne<U8, &M::getSSDPatrolReadState>},
    {TOKEN_REBUILDRATE, "Rebuild Rate(%)", number<U8, &M::getRebuildRate>},
    {TOKEN_PATROLREADRATE, "Patrol Read Rate(%)", number<U8, &M::getPatrolReadRate>},
    {TOKEN_CCRATE, "Consistency Check Rate(%)", number<U8, &M::getCCRate>},
    {TOKEN_AUTOREBUILD, "Auto Rebuild", onWhenOne<U8, &M::getAutoRebuildState>},
    {TOKEN_ENBL_SMARTER, "Emergency SMARTer", ctrlPropEmergencySmarter},
    {TOKEN_SMARTPOLLINTERVAL, nullptr, ctrlPropSmartPollInterval},
    {TOKEN_OCR, nullptr, ctrlPropOnlineCtrlReset},
    {TOKEN_EXPOSEENCLOSUREDEVICES, "Expose Enclosure Device", onWhenOne<U8, &M::getExposeEnclDevices>},
    {TOKEN_PRCORRECTCONFGUREDAREAS, "Patrol Read Correct UnConfigured Areas",
     onWhenOne<U32, &M::getPrCorrectUncfgdAreas>},
    {TOKEN_MAINTAINPDFAILHISTORY, "Maintain Drive Fail History", onWhenOne<U8, &M::getMaintainPdFailHistory>},
    {TOKEN_EPACKWARNING, "Energy Pack Warning", onWhenOne<U8, &M::getEnergyPackWarningState>},
    {TOKEN_PS, nullptr, ctrlPropPowerSaving},
    {TOKEN_SMARTERROR, nullptr, ctrlPropFailOnSmartError},
    {TOKEN_PDFAILEVENT_OPT, "Drive Failure Event Options", ctrlPropDriveFailureEvents},
};

constexpr bool inTokenOrder()
{
    for (size_t i = 1; i < std::size(kCases); ++i) {
        if (kCases[i - 1].token >= kCases[i].token) {
            return false;
        }
    }
    return true;
}
static_assert(inTokenOrder(), "one row per token, in token order");

}  // namespace

std::span<const CtrlPropCase> ctrlPropCases()
{
    return kCases;
}

const CtrlPropCase* findCtrlPropCase(U16 token)
{
    for (const CtrlPropCase& row : ctrlPropCases()) {
        if (row.token == token) {
            return &row;
        }
    }
    return nullptr;
}
