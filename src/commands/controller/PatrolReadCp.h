#pragma once
// "/cx start|stop|suspend|resume pr": one patrol-read request and one status row. The
// four processors share one flow; what differs between them is a row of data.
#include "base/Types.h"
#include "frontend/dispatch/CpOf.h"
#include "grammar/TokenNumbers.h"

class CLIHelper;
class CtrlDataManager;

struct PatrolReadOp {
    const char* operation;  // the rows' "Operation"
    bool checksBgSuspend;   // asks isSuspendResumeBGOpsSupported first
    int bgUnsupported;      // message when it says no
    int (CtrlDataManager::*request)();
    bool takesResponseText;  // the response's text and type as they are, no fallback
    const char* fallback;    // when the error text is empty (null: stays empty)
    bool returnsLastStatus;  // else the partial-failure flag (0 or 1)
};

int runPatrolReadOp(CLIHelper& out, const PatrolReadOp& op, CpController* cpController, ParsedObject* parsed);

template <class Self>
class PatrolReadCpOf : public CpOf<Self> {
 public:
    int process(CpController* cpController, ParsedObject* parsed) override
    {
        return runPatrolReadOp(*this, Self::op(), cpController, parsed);
    }
};

class StrtCtrP : public PatrolReadCpOf<StrtCtrP> {
 public:
    static constexpr const char* kCpName = "StrtCtrP";
    static constexpr U16 kCpId = TOKEN_CPID_CTRL_START;
    static constexpr U8 kCpTypes = cptype::kRaid | cptype::kHba;
    static const PatrolReadOp& op();
};

class StopCtrP : public PatrolReadCpOf<StopCtrP> {
 public:
    static constexpr const char* kCpName = "StopCtrP";
    static constexpr U16 kCpId = TOKEN_CPID_CTRL_STOP;
    static constexpr U8 kCpTypes = cptype::kRaid | cptype::kHba;
    static const PatrolReadOp& op();
};

class SusCtrP : public PatrolReadCpOf<SusCtrP> {
 public:
    static constexpr const char* kCpName = "SusCtrP";
    static constexpr U16 kCpId = TOKEN_CPID_CTRL_SUSPEND;
    static constexpr U8 kCpTypes = cptype::kRaid | cptype::kHba;
    static const PatrolReadOp& op();
};

class ResCtrP : public PatrolReadCpOf<ResCtrP> {
 public:
    static constexpr const char* kCpName = "ResCtrP";
    static constexpr U16 kCpId = TOKEN_CPID_CTRL_RESUME;
    static constexpr U8 kCpTypes = cptype::kRaid | cptype::kHba;
    static const PatrolReadOp& op();
};
