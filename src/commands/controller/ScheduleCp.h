#pragma once
// The one implementation of the two schedule commands, "/cx show|set pr ..." and
// "/cx show|set cc ...": the schedule lives in the controller data manager's cache, a
// show reads it row by row, a set applies its options in order and writes the schedule
// back once. What differs between the twins (texts, keys, messages, limits, the
// accessors of each cache and the steps only one of them has) is one row of
// ScheduleTwin each (SwStPRCp.cpp, SwStCcCp.cpp).
#include <ctime>
#include <string>

#include "base/ArrayList.h"
#include "base/Types.h"
#include "frontend/dispatch/CpOf.h"

class CtrlDataManager;
using IdList = ArrayList<unsigned short>;

struct ScheduleTwin {
    // Rows and the support check.
    const char* propertyKey;  // "PR Property"
    bool failureValueDash;    // a failure row carries "Value" = "-"
    const char* supportKey;   // the row of an unsupported controller
    int supportMessage;
    const char* sectionKey;     // the properties section
    const char* otherModeText;  // the show's text for a mode other than 0 and 1
    // Show keys.
    const char* clearFailKey;
    const char* maxFailKey;
    const char* startBootKey;
    const char* startLocalKey;
    const char* iterationsKey;
    const char* lastListKey;  // a format with the word of `listWordVd`
    const char* currentListKey;
    bool listWordVd;  // the cycle lists name virtual drives (else drives)
    bool patrolRows;  // "Max Concurrent" as text, "Include SSD", "Active n"
    // Set.
    const char* excludeKey;
    const char* includeKey;
    const char* execKeyBeforeUnit;
    const char* writeBackKey;
    bool writeBackCliType;  // the write-back failure row's type is "CLI"
    bool refreshAndReadModeFirst;
    bool refuseWithoutVds;  // count 0 or an empty list refuse exclude/include
    bool unknownNumberEndsOption;
    bool patrolOptions;  // maxconcurrentpd and includessds, else maxvd
    U16 listToken;       // 549 or 557, passed over in the visit
    // The cache's accessors.
    int (*supported)(CtrlDataManager*, bool*);
    int (*getMode)(CtrlDataManager*, U8*, U8*, U8*);
    int (*setMode)(CtrlDataManager*, U8);
    int (*getUnits)(CtrlDataManager*, U8*, U8*);
    // value, unit, value populated/modifiable, unit populated/modifiable, factory value
    int (*getExec)(CtrlDataManager*, U32*, U8*, U8*, U8*, U8*, U8*, U32*);
    int (*setExec)(CtrlDataManager*, U64, U8, std::string*);
    int (*getClear)(CtrlDataManager*, U32*, U8*, U8*, U8*);  // value, unit, both populated, -
    int (*getMax)(CtrlDataManager*, U32*, U8*, U8*, U8*);
    int (*getStart)(CtrlDataManager*, char*, U8*, U8*, bool*);
    int (*setStart)(CtrlDataManager*, const tm*);
    int (*getMaxCount)(CtrlDataManager*, U16*, U8*, U8*);
    int (*setMaxCount)(CtrlDataManager*, U16);
    int (*getState)(CtrlDataManager*, U8*);
    int (*getIterations)(CtrlDataManager*, U32*);
    int (*getDone)(CtrlDataManager*, U16*);
    int (*getLast)(CtrlDataManager*, IdList*);
    int (*getCurrent)(CtrlDataManager*, IdList*);
    int (*getExcluded)(CtrlDataManager*, IdList*);
    int (*setExcluded)(CtrlDataManager*, const IdList*);
    int (*setIncluded)(CtrlDataManager*, const IdList*);
    int (*factory)(CtrlDataManager*);
    int (*writeBack)(CtrlDataManager*);
};

// The command on one controller: the status its process returns.
int runSchedule(CLIHelper& out, const ScheduleTwin& twin, CpController* cpController, ParsedObject* parsed);

template <class Self>
class ScheduleCpOf : public CpOf<Self> {
 public:
    int process(CpController* cpController, ParsedObject* parsed) override
    {
        return runSchedule(*this, Self::twin(), cpController, parsed);
    }
};
