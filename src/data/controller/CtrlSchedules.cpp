// The patrol-read and consistency-check schedules: one firmware record each, loaded
// once with its populated, modifiable and default copies and three bitmaps, changed
// in the cache and written back in one request. The two schedules share their
// layout and so one implementation; where they differ (the count of objects read at
// once, patrol read's options, the refused-unit message, the units a reset writes,
// the rules of the start time and the mode that keeps the mode) the caller says so.
// The patrol-read operations and both status records follow.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <type_traits>

#include "data/controller/CtrlDataManager.h"
#include "data/controller/CtrlFields.h"
#include "facade/ArkLIBFacadeSchedule.h"
#include "output/DebugFileLogger.h"
#include "output/rows/RowValues.h"
#include "wire/Qk8Opcodes.h"
#include "wire/qk8/Schedule.h"

namespace {

// One path names the field in all three copies of the controller properties, so the same constant
// answers whether SSD patrol read is on, populated or modifiable.
constexpr QK8_FIELD kSsdPatrolRead = propertyField("OnOffProperties.flags.enableSSDPatrolRead");
constexpr U32 kEmptyBitmapBytes = sizeof(QK8_BITMAP);
// The record's frequency values are stored through a U16 cast, so 65535 is the largest that
// survives. It is the limit for a requested interval and the cap for the clear frequency derived
// from it.
constexpr U64 kMaxFrequency = 0xFFFF;
// As a mode, 255 means "leave the mode as it is", but only for the consistency check. Patrol read
// stores 255 like any other value.
constexpr U8 kKeepMode = 255;
constexpr U8 kNoUnitPr = QK8_EXEC_FREQ_UNIT_NONE;
constexpr U8 kNoUnitCc = 0;

// Turns a field of the populated or modifiable copy into the byte handed to callers. Only the low
// eight bits are kept, so a 16-bit field of 0xFFFF comes out as 255 and one of 1 as 1. Test the
// result against zero, not against 1.
template <typename T>
U8 mark(T field)
{
    return static_cast<U8>(field);
}

QK8_BITMAP* emptyBitmap()
{
    return static_cast<QK8_BITMAP*>(qk8AllocRecord(kEmptyBitmapBytes));
}

// Takes the pointer by reference so that the member itself becomes null. load() decides by null
// pointers whether anything is cached, and a stale pointer would pass for a loaded record.
template <typename T>
void release(T*& record)
{
    qk8FreeRecord(record);
    record = nullptr;
}

// Rounds the bit count up to whole 32-bit words: 64 bits give 2 words, 65 give 3, and 0 gives
// none.
U32 wordsOf(const QK8_BITMAP* map)
{
    return (static_cast<U32>(map->numberOfValidBits) + 31) / 32;
}

// The bits start after a 4-byte header, hence the offset. Id 10 is bit 2 of byte 1, so that byte
// is masked with ~0x04. There is no range check here: the id must already have passed idsFit().
void clearBit(QK8_BITMAP* map, U32 id)
{
    U8* bytes = reinterpret_cast<U8*>(map) + 4;
    bytes[id / 8] = static_cast<U8>(bytes[id / 8] & ~(1u << (id % 8)));
}

}  // namespace

// A view over the manager's members for one schedule, with R as its record type. Records and the
// changed flag are held by reference, so an object can be built for a single call and dropped
// while its edits stay in the manager. It has no destructor and owns nothing; the records live on
// until load() replaces or releases them.
template <typename R>
struct CtrlDataManager::ScheduleCache {
    static constexpr bool kPatrol = std::is_same_v<R, QK8_PR_PROPERTIES>;

    CtrlDataManager& m;
    R*& values;
    R*& populated;
    R*& modifiable;
    R*& defaults;
    bool& changed;
    const char* loaderName;
    // Points at the field that limits how many objects are read at once: maxPD for patrol read,
    // maxLD for the consistency check. It lets setCount() and factoryDefaults() serve both record
    // types.
    U16 R::*count;
    int unitMessage;
    // The unit written when setMode() clears the times. The two schedules use different values for
    // it, so it comes from the caller.
    U8 resetUnit;

    // The three copies a getter needs to report a value with its two marks. The default copy is
    // left out, as the code that uses it tests it separately.
    bool twins() const { return values && populated && modifiable; }

    // Every reader and setter goes through here first. With the maps and three main records
    // present it returns 0 at once without asking the firmware, which also keeps edits that have
    // not been written yet. Otherwise all seven buffers are freed, allocated anew and filled by
    // one request. It returns the facade's status, 0 for success.
    int load()
    {
        DEBUG_LOG(3, "CtrlDataManager::%s Entering\n", loaderName);
        if (m.m_excludedLdMap && m.m_curPdMap && m.m_lastPdMap && twins())
            return 0;
        // These arrays hold the addresses of the member pointers, not the pointers, so the loops
        // below free and reassign the members themselves.
        QK8_BITMAP** maps[3] = {&m.m_excludedLdMap, &m.m_curPdMap, &m.m_lastPdMap};
        R** records[4] = {&values, &populated, &modifiable, &defaults};
        for (QK8_BITMAP** map : maps) {
            qk8FreeRecord(*map);
            *map = emptyBitmap();
        }
        for (R** record : records) {
            qk8FreeRecord(*record);
            *record = static_cast<R*>(qk8AllocRecord(sizeof(R)));
        }
        // The facade gets the address of each pointer and may put another buffer in its place.
        // This snapshot is the only way to find the buffers allocated above that were swapped out.
        void* before[7] = {values, populated, modifiable, defaults, m.m_excludedLdMap, m.m_curPdMap, m.m_lastPdMap};
        int status;
        int id = m.getTriModeCtrlId();
        // The facade call differs by record type, so the branch is taken at compile time; the call
        // for the other record type would not match these pointers.
        if constexpr (kPatrol)
            status = ArkLIBFacadeSchedule::getInstance()->getPrProperties(
                id, &values, &m.m_excludedLdMap, &m.m_curPdMap, &m.m_lastPdMap, &populated, &modifiable, &defaults);
        else
            status = ArkLIBFacadeSchedule::getInstance()->getCcProperties(
                id, &values, &m.m_excludedLdMap, &m.m_curPdMap, &m.m_lastPdMap, &populated, &modifiable, &defaults);
        void* after[7] = {values, populated, modifiable, defaults, m.m_excludedLdMap, m.m_curPdMap, m.m_lastPdMap};
        // On failure all seven pointers end up null, so no half-filled record can be taken for a
        // loaded one and the next call asks the firmware again.
        if (status != 0) {
            for (QK8_BITMAP** map : maps)
                release(*map);
            for (R** record : records)
                release(*record);
        } else {
            // What the facade replaced is ours to release; a map it left out is empty.
            for (int i = 0; i < 7; ++i)
                if (before[i] != after[i])
                    qk8FreeRecord(before[i]);
            // Later code, such as idsFit() and exclude(), reads the excluded map without testing
            // for null, so a map left out is replaced here.
            for (QK8_BITMAP** map : maps)
                if (*map == nullptr)
                    *map = emptyBitmap();
        }
        if constexpr (!kPatrol)
            DEBUG_LOG(3, "CtrlDataManager::%s Exiting - retCode:%d\n", loaderName, status);
        return status;
    }

    // Reads one simple field, chosen by a member pointer, from three copies: the value itself,
    // then its populated and modifiable marks. If the load succeeds but a copy is absent, the
    // result is still 0 and the outputs are not touched, so callers should set them beforehand.
    template <typename F, typename Out>
    int plain(F R::*field, Out* value, U8* isPopulated, U8* isModifiable)
    {
        int status = load();
        if (status != 0)
            return status;
        if (twins()) {
            *value = static_cast<Out>(values->*field);
            *isPopulated = mark(populated->*field);
            *isModifiable = mark(modifiable->*field);
        }
        return 0;
    }

    // Does the same as plain() for a frequency, which is a value and a unit with separate marks
    // for each. Out lets patrol read receive the value as U16 and the consistency check as U32.
    template <typename Out>
    int frequency(QK8_EXEC_FREQ R::*freq, Out* value, U8* unit, U8* valuePopulated, U8* valueModifiable,
                  U8* unitPopulated, U8* unitModifiable)
    {
        int status = load();
        if (status != 0)
            return status;
        if (twins()) {
            *value = static_cast<Out>((values->*freq).value);
            *unit = (values->*freq).unit;
            *valuePopulated = mark((populated->*freq).value);
            *valueModifiable = mark((modifiable->*freq).value);
            *unitPopulated = mark((populated->*freq).unit);
            *unitModifiable = mark((modifiable->*freq).unit);
        }
        return 0;
    }

    // The units are a bit mask, and isPopulated receives the populated copy's mask byte rather
    // than a plain yes or no. Only the value record is required; without the populated copy,
    // isPopulated is left alone.
    int supportedUnits(U8* units, U8* isPopulated)
    {
        int status = load();
        if (status != 0)
            return status;
        if (values) {
            *units = values->execFreq.supportedUnits;
            if (populated)
                *isPopulated = populated->execFreq.supportedUnits;
        }
        return 0;
    }

    // Changes the mode in the cache only; writeBack() sends it. The flag exists because patrol
    // read reports a failed load as -1, while the consistency check passes the status on.
    int setMode(U8 mode, bool loadFailureIsMinusOne)
    {
        int status = load();
        if (status != 0)
            return loadFailureIsMinusOne ? -1 : status;
        // Starts as false and the call's own result is not looked at, so unless the query sets it,
        // the controller counts as having no enhanced scheduling and disabling clears the times.
        bool enhanced = false;
        m.isEnhancedSchedulingSupported(&enhanced);
        if (!values || (!kPatrol && mode == kKeepMode))
            return 0;
        values->opMode = mode;
        // Mode 0 is the disabled one. Each field is reset only if the firmware marks it
        // modifiable, and value and unit are tested apart, so one may be cleared while the other
        // stays.
        if (mode == 0 && !enhanced) {
            // Without enhanced scheduling a disabled schedule keeps no times.
            if (modifiable->execFreq.value)
                values->execFreq.value = 0;
            if (modifiable->execFreq.unit)
                values->execFreq.unit = resetUnit;
            if (modifiable->nextExec)
                values->nextExec = 0;
            if (modifiable->clearFreq.value)
                values->clearFreq.value = 0;
            if (modifiable->clearFreq.unit)
                values->clearFreq.unit = resetUnit;
        }
        changed = true;
        return 0;
    }

    // Sets the interval and derives the clear frequency from it. All checks come before the first
    // assignment, so a refused request leaves the cached record as it was. A refusal returns -1;
    // missing records return 0 with nothing changed.
    int setExecDelay(U64 execFreq, U8 userUnit, std::string* errMsg)
    {
        int status = load();
        if (status != 0)
            return status;
        if (!values || !populated)
            return 0;
        // The message is optional, but errTypeStr is set on each refusal, whether or not the
        // caller asked for the text.
        auto refuse = [&](int message) {
            if (errMsg)
                *errMsg = rows::words()->getCliMessage(message);
            m.errTypeStr = "CLI";
            return -1;
        };
        // The unit must be exactly one bit of the supported mask. With a mask of 0x06, units 2 and
        // 4 pass; 1 is not offered, and 0 or a combination such as 6 equals no single bit and is
        // refused too.
        bool unitOffered = false;
        for (U32 bit = 1; bit <= 0x80; bit <<= 1)
            if (userUnit == bit && (values->execFreq.supportedUnits & bit))
                unitOffered = true;
        if (populated->execFreq.supportedUnits == 0 || !unitOffered)
            return refuse(unitMessage);
        // Must precede the cast to U16 below: 65536 would otherwise be stored as 0.
        if (execFreq > kMaxFrequency)
            return refuse(CLI_CTRL_INVALID_EXECUTION_FREQ);
        values->execFreq.value = static_cast<U16>(execFreq);
        values->execFreq.unit = userUnit;
        // The clear frequency is four times the interval, in the same unit. An interval of 168
        // gives 672; 20000 would give 80000 and is capped at 65535. The product is formed in 64
        // bits, so it cannot wrap before the cap.
        U64 clear = 4 * execFreq;
        if (clear > kMaxFrequency)
            clear = kMaxFrequency;
        // Value and unit are written only as a pair. Changing one alone would pair a number with a
        // unit it was not worked out for.
        if (modifiable && modifiable->clearFreq.value && modifiable->clearFreq.unit) {
            values->clearFreq.value = static_cast<U16>(clear);
            values->clearFreq.unit = userUnit;
        }
        changed = true;
        return 0;
    }

    // Writes the next start into text, which must hold at least 20 bytes. The marks are set even
    // when no text is written. isMsAfterBoot is only ever set to true here, so the caller must
    // start it as false, and text should start as an empty string.
    int startTimeText(char* text, U8* isPopulated, U8* isModifiable, bool* isMsAfterBoot, bool textNeedsPopulated)
    {
        int status = load();
        if (status != 0)
            return status;
        if (!twins())
            return 0;
        // A next time of 0 means none is set: it is reported as not populated whatever the
        // populated copy says, and text is left alone. With textNeedsPopulated, as for the
        // consistency check, an unpopulated time gives no text either.
        U64 next = values->nextExec;
        *isPopulated = next == 0 ? 0 : mark(populated->nextExec);
        *isModifiable = mark(modifiable->nextExec);
        if (next == 0 || (textNeedsPopulated && populated->nextExec == 0))
            return 0;
        // Above the limit the number is a time stamp in milliseconds, shown as a local date. At or
        // below it, it counts milliseconds since boot and has no date, so it is printed in
        // hexadecimal and flagged through isMsAfterBoot.
        if (next > kFwBootTimeLimitMs) {
            time_t seconds = static_cast<time_t>(next / 1000);
            const tm* local = m.getDstAdjustedLocalTime(&seconds);
            if (local == nullptr) {
                snprintf(text, 20, "Unknown");
            } else {
                // Made whole first: the caller's 20 bytes take its first 19 characters.
                char whole[80];
                // Minutes and seconds are printed as zeros whatever the stored time holds. A
                // normal result such as 2024/03/05 14:00:00 is exactly 19 characters, which fills
                // the 20 bytes with the terminator.
                snprintf(whole, sizeof whole, "%04d/%02d/%02d %02d:00:00", local->tm_year + 1900, local->tm_mon + 1,
                         local->tm_mday, local->tm_hour);
                const size_t n = std::min<size_t>(strlen(whole), 19);
                memcpy(text, whole, n);
                text[n] = '\0';
            }
        } else {
            *isMsAfterBoot = true;
            snprintf(text, 20, "0x%llx", static_cast<unsigned long long>(next));
        }
        return 0;
    }

    // Converts a local calendar time into the record's millisecond stamp. A failed load is -1 for
    // patrol read and the load's own status for the consistency check.
    int setStartTime(const tm* timeP, bool emptyDateKeeps)
    {
        int status = load();
        if (status != 0)
            return kPatrol ? -1 : status;
        if (timeP == nullptr)
            return -1;
        // A zeroed day and year mean "no date given", and patrol read then keeps its start time
        // and reports success. For the consistency check the same input goes on to mktime as 31
        // December 1899 and is refused with -1.
        if (emptyDateKeeps && timeP->tm_mday == 0 && timeP->tm_year == 0)
            return 0;
        // mktime normalises the structure it is given, so it works on a copy. The -1 makes it
        // determine for itself whether daylight saving time applies on that date, rather than rely
        // on the caller's flag.
        tm local = *timeP;
        local.tm_isdst = -1;
        time_t seconds = mktime(&local);
        // A time that cannot be converted, or has no place in a time stamp, is a
        // failure: nothing changes.
        if (seconds == static_cast<time_t>(-1) || seconds < 0 ||
            static_cast<U64>(seconds) > std::numeric_limits<U64>::max() / 1000)
            return -1;
        if (values) {
            // Seconds become milliseconds: 1700000000 is stored as 1700000000000. The check above
            // against the maximum divided by 1000 keeps this product from wrapping.
            values->nextExec = static_cast<U64>(seconds) * 1000;
            changed = true;
        }
        return 0;
    }

    int setCount(U16 value, bool loadFailureIsMinusOne)
    {
        int status = load();
        if (status != 0)
            return loadFailureIsMinusOne ? -1 : status;
        if (values) {
            values->*count = value;
            changed = true;
        }
        return 0;
    }

    // Every id must have its bit in the excluded map, or nothing is written.
    bool idsFit(const ArrayList<unsigned short>* ids) const
    {
        // Ids count from 0, so with 64 valid bits 63 fits and 64 does not. The map must be loaded
        // before this is called.
        for (U16 i = 0; i < ids->getCount(); ++i)
            if (ids->get(i) >= m.m_excludedLdMap->numberOfValidBits)
                return false;
        return true;
    }

    // Adds ids to the excluded map or takes them out, leaving other bits as they are: with 3
    // already excluded, the list {5} gives 3 and 5. An empty list clears the whole map in both
    // directions. The map must be loaded and the list must not be null.
    int exclude(const ArrayList<unsigned short>* ids, bool excluded)
    {
        QK8_BITMAP* map = m.m_excludedLdMap;
        if (ids->getCount() == 0) {
            memset(reinterpret_cast<U8*>(map) + 4, 0, 4 * wordsOf(map));
            changed = true;
            return 0;
        }
        // Checked for the whole list before the first bit changes, so one bad id cannot leave the
        // list half applied.
        if (!idsFit(ids))
            return -1;
        for (U16 i = 0; i < ids->getCount(); ++i) {
            U16 id = ids->get(i);
            if (excluded)
                qk8BitmapSet(map, id);
            else
                clearBit(map, id);
            changed = true;
        }
        return 0;
    }

    // A null list means "no change" and returns 0, unlike an empty list, which clears all
    // exclusions.
    int setExclusions(const ArrayList<unsigned short>* ids, bool excluded)
    {
        int status = load();
        if (status != 0)
            return status;
        if (ids == nullptr)
            return 0;
        return exclude(ids, excluded);
    }

    // Collects the ids of the set bits in ascending order. They are added to what the caller's
    // list already holds, as it is not emptied first.
    int list(QK8_BITMAP* CtrlDataManager::*member, ArrayList<unsigned short>* ids)
    {
        int status = load();
        if (status != 0)
            return status;
        const QK8_BITMAP* map = m.*member;
        if (!values || !map)
            return 0;
        for (U32 id = 0; id < map->numberOfValidBits; ++id)
            if (qk8BitmapTest(map, id))
                ids->add(static_cast<unsigned short>(id));
        return 0;
    }

    // Copies the default record into the cached values, field by field, where the firmware allows
    // a change. Nothing reaches the controller until writeBack(). The excluded map has no default
    // copy and is not touched.
    int factoryDefaults()
    {
        int status = load();
        if (status != 0)
            return status;
        if (!values || !modifiable || !defaults)
            return 0;
        if (modifiable->opMode)
            values->opMode = defaults->opMode;
        if constexpr (kPatrol) {
            if (modifiable->options)
                values->options = defaults->options;
        }
        if (modifiable->*count) {
            U16 value = defaults->*count;
            if constexpr (kPatrol) {
                // Patrol read never reads more drives at once than the controller has.
                U16 maxDrives = 0;
                // maxDrives stays 0 if the query does not fill it, and the default is then used
                // unchanged. With 64 drives, a default of 0 or 255 becomes 64, while 32 stays 32.
                m.getMaxAllowedPD(&maxDrives);
                if (maxDrives != 0 && (value == 0 || value > maxDrives))
                    value = maxDrives;
            }
            values->*count = value;
        }
        if (modifiable->nextExec)
            values->nextExec = defaults->nextExec;
        // As in setExecDelay(), value and unit move together or not at all, so a default number is
        // never left with the old unit.
        if (modifiable->execFreq.value && modifiable->execFreq.unit) {
            values->execFreq.value = defaults->execFreq.value;
            values->execFreq.unit = defaults->execFreq.unit;
        }
        if (modifiable->clearFreq.value && modifiable->clearFreq.unit) {
            values->clearFreq.value = defaults->clearFreq.value;
            values->clearFreq.unit = defaults->clearFreq.unit;
        }
        changed = true;
        return 0;
    }

    // Sends the cached values and the excluded map in one request. Without a change it returns 0
    // and sends nothing. A set flag with a record or map missing gives -1, since there is nothing
    // complete to send. The name is used for the log alone.
    int writeBack(const char* name)
    {
        DEBUG_LOG(3, "CtrlDataManager::%s Entering\n", name);
        ArkLIBFacadeSchedule* qk = ArkLIBFacadeSchedule::getInstance();
        if (!changed)
            return 0;
        if (!values || !m.m_excludedLdMap)
            return -1;
        int status;
        if constexpr (kPatrol)
            status = qk->setPrProperties(m.getTriModeCtrlId(), values, m.m_excludedLdMap);
        else
            status = qk->setCcProperties(m.getTriModeCtrlId(), values, m.m_excludedLdMap);
        DEBUG_LOG(3, "CtrlDataManager::%s Exiting retCode:%d\n", name, status);
        return status;
    }
};

// The braces fill ScheduleCache by position, so their order must match its field declarations,
// here and in ccCache(). The record pointers are bound by reference, not copied.
CtrlDataManager::ScheduleCache<QK8_PR_PROPERTIES> CtrlDataManager::prCache()
{
    return {*this,
            m_prProperties,
            m_populatedPrProperties,
            m_modifiablePrProperties,
            m_defaultPrProperties,
            m_ctrlPRPropertiesChanged,
            "getPrProperties",
            &QK8_PR_PROPERTIES::maxPD,
            CLI_CTRL_PATROL_READ_UNIT_NOT_SUPPORTED,
            kNoUnitPr};
}

CtrlDataManager::ScheduleCache<QK8_CC_SCHEDULE_PROPERTIES> CtrlDataManager::ccCache()
{
    return {*this,
            m_ccProperties,
            m_populatedCCProperties,
            m_modifiableCCProperties,
            m_defaultCCProperties,
            m_ctrlCCPropertiesChanged,
            "getCcScProperties",
            &QK8_CC_SCHEDULE_PROPERTIES::maxLD,
            CLI_CTRL_CC_UNIT_NOT_SUPPORTED,
            kNoUnitCc};
}

// --- Patrol read --------------------------------------------------------------------

int CtrlDataManager::getPrProperties()
{
    return prCache().load();
}
int CtrlDataManager::getPrMode(U8* mode, U8* isPopulated, U8* isModifiable)
{
    return prCache().plain(&QK8_PR_PROPERTIES::opMode, mode, isPopulated, isModifiable);
}
int CtrlDataManager::setPrMode(U8 mode)
{
    return prCache().setMode(mode, true);
}
int CtrlDataManager::getPRSupportedUnits(U8* supportedUnits, U8* isPopulated)
{
    return prCache().supportedUnits(supportedUnits, isPopulated);
}
int CtrlDataManager::getPrExecDelay(U16* execDelay, U8* unitValue, U8* isExecFreqPopulated, U8* isExecFreqModifiable,
                                    U8* isUnitPopulated, U8* isUnitModifiable, U16* factoryDefaultExecDelay)
{
    // The load inside frequency() is what fills m_defaultPrProperties, so the factory value can be
    // read only afterwards. Without a default record the last output is not touched.
    auto c = prCache();
    int status = c.frequency(&QK8_PR_PROPERTIES::execFreq, execDelay, unitValue, isExecFreqPopulated,
                             isExecFreqModifiable, isUnitPopulated, isUnitModifiable);
    if (status == 0 && m_defaultPrProperties)
        *factoryDefaultExecDelay = m_defaultPrProperties->execFreq.value;
    return status;
}
int CtrlDataManager::setPrExecDelay(U64 execFreq, U8 userUnit, std::string* errMsg)
{
    return prCache().setExecDelay(execFreq, userUnit, errMsg);
}
int CtrlDataManager::getPRClearFreq(U16* clearFreq, U8* unit, U8* isPopulated, U8* isModifiable,
                                    U8* isClearFreqPopulated, U8* isClearFreqModifiable)
{
    return prCache().frequency(&QK8_PR_PROPERTIES::clearFreq, clearFreq, unit, isPopulated, isModifiable,
                               isClearFreqPopulated, isClearFreqModifiable);
}
int CtrlDataManager::getPRMaxFreq(U16* maxFreq, U8* unit, U8* isPopulated, U8* isModifiable, U8* isUnitPopulated,
                                  U8* isUnitModifiable)
{
    return prCache().frequency(&QK8_PR_PROPERTIES::maxFreq, maxFreq, unit, isPopulated, isModifiable, isUnitPopulated,
                               isUnitModifiable);
}
int CtrlDataManager::getPatrolReadSchedStartTime(char* startTimeStr, U8* isPopulated, U8* isModifiable,
                                                 bool* isMsAfterBoot)
{
    return prCache().startTimeText(startTimeStr, isPopulated, isModifiable, isMsAfterBoot, false);
}
// Passing true makes an empty date a successful no-op, which the consistency check does not allow.
int CtrlDataManager::setPrStartTime(const tm* timeP)
{
    return prCache().setStartTime(timeP, true);
}
int CtrlDataManager::getPrMaxPD(U16* maxPD, U8* isPopulated, U8* isModifiable)
{
    return prCache().plain(&QK8_PR_PROPERTIES::maxPD, maxPD, isPopulated, isModifiable);
}
int CtrlDataManager::setMaxConcurrentPD(U16 Value)
{
    return prCache().setCount(Value, true);
}
int CtrlDataManager::getSSDPrStatus(U8* prSSDStat, U8* isPopulated, U8* isModifiable)
{
    return prCache().plain(&QK8_PR_PROPERTIES::options, prSSDStat, isPopulated, isModifiable);
}
int CtrlDataManager::setSSDPrStatus(U8 prSSDStat)
{
    // Two caches are needed: the controller properties tell whether SSD patrol read is on, and the
    // schedule record receives the new options. Both are loaded before the test, so a failure in
    // either changes nothing.
    int status = getQkCtrlProp();
    if (status != 0)
        return status;
    status = getPrProperties();
    if (status != 0)
        return status;
    // Only while SSD patrol read is on, as the cached properties (changes included) say.
    if (qk8GetField(m_qkCtrlProperties_, kSsdPatrolRead) == 0)
        return -1;
    if (m_prProperties) {
        m_prProperties->options = prSSDStat;
        m_ctrlPRPropertiesChanged = true;
    }
    return 0;
}
// Reads the controller properties, not the patrol-read record, so no schedule is loaded here. The
// value is reduced to 0 or 1.
int CtrlDataManager::getSSDPatrolReadState(U8* ssdPatrolReadState, bool* isPopulated, bool* isModifiable)
{
    int status = getQkCtrlProp();
    if (status != 0)
        return status;
    *ssdPatrolReadState = qk8GetField(m_qkCtrlProperties_, kSsdPatrolRead) != 0 ? 1 : 0;
    *isPopulated = qk8GetField(m_qkPopualtedCtrlProperties_, kSsdPatrolRead) != 0;
    *isModifiable = qk8GetField(m_qkModifiableCtrlProperties_, kSsdPatrolRead) != 0;
    return 0;
}
int CtrlDataManager::setPRSchedExcludedLdList(const ArrayList<unsigned short>* ldIdListP)
{
    return prCache().setExclusions(ldIdListP, true);
}
// Including a drive means clearing its bit in the excluded map; there is no separate list of
// included ones. An empty list therefore includes them all.
int CtrlDataManager::setPRSchedIncludedLdList(const ArrayList<unsigned short>* ldIdListP)
{
    return prCache().setExclusions(ldIdListP, false);
}
int CtrlDataManager::getPRSchedExcludedLdList(ArrayList<unsigned short>* ldIdListP)
{
    return prCache().list(&CtrlDataManager::m_excludedLdMap, ldIdListP);
}
int CtrlDataManager::getPRCurrentPDList(ArrayList<unsigned short>* pdidList)
{
    return prCache().list(&CtrlDataManager::m_curPdMap, pdidList);
}
int CtrlDataManager::getPRLastPDList(ArrayList<unsigned short>* pdidList)
{
    return prCache().list(&CtrlDataManager::m_lastPdMap, pdidList);
}
int CtrlDataManager::setPRFactoryDefaults()
{
    return prCache().factoryDefaults();
}
int CtrlDataManager::setPrProperties()
{
    return prCache().writeBack("setPrProperties");
}

// Shared by start, stop, pause and resume, which differ in the opcode. It acts on the controller
// at once and does not go through the cached schedule, so changes still waiting for
// setPrProperties() are not sent by it.
int CtrlDataManager::issuePatrolReadOperation(const char* name, U32 opcode)
{
    U32 reference = 0;
    int status = getCtrlRef(&reference);
    if (status == 0) {
        ArkLIBFacadeSchedule* qk = ArkLIBFacadeSchedule::getInstance();
        // Zeroed, so that start and stop carry nothing but the controller reference.
        DCMD_MBOX mbox{};
        mbox.w[0] = reference;
        // Pause and resume put the same operation code in the mailbox; the opcode alone tells them
        // apart.
        if (opcode == QK8_DCMD_PR_PAUSE || opcode == QK8_DCMD_PR_RESUME)
            mbox.b[4] = QK8_CTRL_OP_SUSPEND_RESUME_PR;
        status = static_cast<int>(qk->issuePROperation(getTriModeCtrlId(), opcode, mbox));
    }
    DEBUG_LOG(3, "CtrlDataManager::%s Exiting retCode:%d", name, status);
    return status;
}
int CtrlDataManager::startPr()
{
    return issuePatrolReadOperation("startPr", QK8_DCMD_PR_START);
}
int CtrlDataManager::stopPr()
{
    return issuePatrolReadOperation("stopPr", QK8_DCMD_PR_STOP);
}
int CtrlDataManager::pausePr()
{
    return issuePatrolReadOperation("pausePr", QK8_DCMD_PR_PAUSE);
}
int CtrlDataManager::resumePr()
{
    return issuePatrolReadOperation("resumePr", QK8_DCMD_PR_RESUME);
}

// Asks the controller on each call and caches nothing, so the readers below each get a fresh
// status, unlike the consistency check's getCcScStatus().
int CtrlDataManager::getPrStatus(QK8_PR_STATUS* prStat)
{
    ArkLIBFacadeSchedule* qk = ArkLIBFacadeSchedule::getInstance();
    if (prStat == nullptr)
        return -1;
    return qk->getPrStatus(getTriModeCtrlId(), &prStat);
}
int CtrlDataManager::getPrState(U8* prState)
{
    QK8_PR_STATUS s{};
    int status = getPrStatus(&s);
    if (status == 0)
        *prState = s.state;
    return status;
}
int CtrlDataManager::getPrNumIteration(U32* numIteration)
{
    QK8_PR_STATUS s{};
    int status = getPrStatus(&s);
    if (status == 0)
        *numIteration = s.numIteration;
    return status;
}
// In any state but active the call still returns 0 and leaves the output alone, so the caller must
// set it beforehand to tell "not running" from a real count.
int CtrlDataManager::getPrNumPdComplete(U16* numPdComplete)
{
    QK8_PR_STATUS s{};
    int status = getPrStatus(&s);
    // The count means something only while a patrol read runs.
    if (status == 0 && s.state == QK8_PR_STATE_ACTIVE)
        *numPdComplete = s.numPdDone;
    return status;
}

// --- Consistency check --------------------------------------------------------------

int CtrlDataManager::getCcScProperties()
{
    return ccCache().load();
}
// Fetches the status once and keeps it in m_ccStatus. The three readers at the end share this
// snapshot, so they agree with each other but do not follow a running check. After a failure the
// pointer is null again and the next call retries.
int CtrlDataManager::getCcScStatus()
{
    DEBUG_LOG(3, "CtrlDataManager::getCcScStatus Entering\n");
    ArkLIBFacadeSchedule* qk = ArkLIBFacadeSchedule::getInstance();
    if (m_ccStatus)
        return 0;
    m_ccStatus = static_cast<QK8_CC_SCHEDULE_STATUS*>(qk8AllocRecord(sizeof(QK8_CC_SCHEDULE_STATUS)));
    int status = qk->getCcStatus(getTriModeCtrlId(), &m_ccStatus);
    if (status != 0)
        release(m_ccStatus);
    return status;
}
int CtrlDataManager::getCcSchedMode(U8* modeP, U8* isPopulated, U8* isModifiable)
{
    return ccCache().plain(&QK8_CC_SCHEDULE_PROPERTIES::opMode, modeP, isPopulated, isModifiable);
}
// Sets the mode and adds exclusions as one request. A null list leaves the exclusions alone, while
// an empty one clears them. Mode 255 skips only the mode: the list is still applied.
int CtrlDataManager::setCcSchedMode(U8 mode, const ArrayList<unsigned short>* ldIdListP)
{
    auto c = ccCache();
    // Comes first because idsFit() reads the excluded map, which exists only after a load.
    int status = c.load();
    if (status != 0)
        return status;
    status = getQkCtrlInfo(false);
    if (status != 0)
        return status;
    // A list with an id the map cannot hold refuses the whole request.
    if (ldIdListP != nullptr && ldIdListP->getCount() != 0 && !c.idsFit(ldIdListP))
        return -1;
    // The list has been checked by now, so a bad id cannot leave the mode changed and the
    // exclusions not. exclude() is called directly, as the map is already loaded.
    c.setMode(mode, false);
    return ldIdListP != nullptr ? c.exclude(ldIdListP, true) : 0;
}
int CtrlDataManager::setCcSchedModeIncludeVD(const ArrayList<unsigned short>* ldIdListP)
{
    return ccCache().setExclusions(ldIdListP, false);
}
int CtrlDataManager::getCCSupportedUnits(U8* supportedUnits, U8* isPopulated)
{
    return ccCache().supportedUnits(supportedUnits, isPopulated);
}
int CtrlDataManager::getCcSchedExecDelay(U32* delayP, U8* unit, U8* isPopulated, U8* isModifiable, U8* isUnitPopulated,
                                         U8* isUnitModifiable, U32* factoryCcExecDelay)
{
    auto c = ccCache();
    int status = c.frequency(&QK8_CC_SCHEDULE_PROPERTIES::execFreq, delayP, unit, isPopulated, isModifiable,
                             isUnitPopulated, isUnitModifiable);
    // As for patrol read, the default record is there only after frequency() has loaded it.
    if (status == 0 && m_defaultCCProperties)
        *factoryCcExecDelay = m_defaultCCProperties->execFreq.value;
    return status;
}
int CtrlDataManager::setCcScExecDelay(U64 execFreq, U8 userUnit, std::string* errMsg)
{
    return ccCache().setExecDelay(execFreq, userUnit, errMsg);
}
int CtrlDataManager::getCcClearFrequency(U32* clearFreq, U8* unit, U8* isPopulated, U8* isModifiable,
                                         U8* isUnitPopulated, U8* isUnitModifiable)
{
    return ccCache().frequency(&QK8_CC_SCHEDULE_PROPERTIES::clearFreq, clearFreq, unit, isPopulated, isModifiable,
                               isUnitPopulated, isUnitModifiable);
}
int CtrlDataManager::getCcMaxFrequency(U32* maxFreq, U8* unit, U8* isPopulated, U8* isModifiable, U8* isUnitPopulated,
                                       U8* isUnitModifiable)
{
    return ccCache().frequency(&QK8_CC_SCHEDULE_PROPERTIES::maxFreq, maxFreq, unit, isPopulated, isModifiable,
                               isUnitPopulated, isUnitModifiable);
}
int CtrlDataManager::getCcSchedStartTime(char* startTimeStr, U8* isPopulated, U8* isModifiable, bool* isMsAfterBoot)
{
    return ccCache().startTimeText(startTimeStr, isPopulated, isModifiable, isMsAfterBoot, true);
}
// Passing false means an empty date is an error here, not a request to keep the current start
// time.
int CtrlDataManager::setCcScStartTime(const tm* timeP)
{
    return ccCache().setStartTime(timeP, false);
}
int CtrlDataManager::getCCMaxVD(U16* maxVd, U8* isPopulated, U8* isModifiable)
{
    return ccCache().plain(&QK8_CC_SCHEDULE_PROPERTIES::maxLD, maxVd, isPopulated, isModifiable);
}
int CtrlDataManager::setCCMaxVD(U16 maxVd)
{
    return ccCache().setCount(maxVd, false);
}
int CtrlDataManager::getCcSchedExcludedLdList(ArrayList<unsigned short>* ldIdListP)
{
    return ccCache().list(&CtrlDataManager::m_excludedLdMap, ldIdListP);
}
int CtrlDataManager::getCCCurrentVDList(ArrayList<unsigned short>* ldidList)
{
    return ccCache().list(&CtrlDataManager::m_curPdMap, ldidList);
}
int CtrlDataManager::getCCLastVDList(ArrayList<unsigned short>* pdidList)
{
    return ccCache().list(&CtrlDataManager::m_lastPdMap, pdidList);
}
int CtrlDataManager::setCcScFactoryDefaults()
{
    return ccCache().factoryDefaults();
}
int CtrlDataManager::setCcScProperties()
{
    return ccCache().writeBack("setCcScProperties");
}
// This and the two readers below copy one field from the cached status and leave the output
// untouched when the fetch fails.
int CtrlDataManager::getCCScheduledState(U8* ccState)
{
    int status = getCcScStatus();
    if (status == 0)
        *ccState = m_ccStatus->state;
    return status;
}
int CtrlDataManager::getCCScheduledNumIteration(U32* ccNumIteration)
{
    int status = getCcScStatus();
    if (status == 0)
        *ccNumIteration = m_ccStatus->numIteration;
    return status;
}
int CtrlDataManager::getCCScheduledNumLdDone(U16* ccNumLdDone)
{
    int status = getCcScStatus();
    if (status == 0)
        *ccNumLdDone = m_ccStatus->numLdDone;
    return status;
}
