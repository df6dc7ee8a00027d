// The progress row of a virtual drive's operation: percentage, status and the time
// left, from the record the firmware answers.
#include <gtest/gtest.h>

#include <string>

#include "commands/vdrive/ShowVdInfoCp.h"
#include "data/Qk8Fields.h"
#include "output/json/Elements.h"
#include "wire/qk8/DriveAu.h"

namespace {

struct ProgressCase {
    const char* name;
    U8 selector;   // the option's operation: 0 init, 1 cc, 2 bgi, 4 oce, 5 erase
    // Numbered like the selector except for init, which is 0 as a selector and 3 here. Selector 0
    // against operation 2 is therefore "Not in progress".
    U8 operation;  // what the firmware reports running
    // Bit 0 says the percentage can be shown. The time left needs bit 1 as well: status 1 gives a
    // percentage with "-" for the time, and status 2 gives "-" for both.
    U8 status;
    bool suspended;
    // A share of 65535, with the percentage rounded down: 13107 gives exactly 20, while 6553 gives
    // 9.99 and shows 9.
    U16 progress;
    U32 elapsedSecs;
    const char* operationText;
    int percent;  // -1: "-"
    const char* state;
    const char* timeLeft;
};

// Suspension is the value 4 in the same info word as the status bits, so status 3 while suspended
// is sent as 7.
QK8_LD_PROGRESS record(const ProgressCase& c)
{
    QK8_LD_PROGRESS p{};
    p.operation = c.operation;
    p.progress.qkProgress.info = static_cast<U16>(c.status | (c.suspended ? 4 : 0));
    p.progress.qkProgress.progress = c.progress;
    p.progress.qkProgress.elapsedSecs = c.elapsedSecs;
    return p;
}

// The cast is unchecked, so the caller must know that the element is a String; number() below has
// the same rule for Number.
std::string text(const json::UnknownElement& e)
{
    return static_cast<const json::String&>(e).Value();
}

long number(const json::UnknownElement& e)
{
    return static_cast<const json::Number&>(e).Value();
}

TEST(VdProgressTest, RowOfTheRecord)
{
    // Time left is elapsed * 65535 / progress - elapsed: 3600 s at 32768 gives 7199 - 3600 = 3599
    // s, shown as "59 Minutes" with the seconds dropped. DaysLeft has a product above 32 bits but
    // a total that fits, and is shown; at progress 1 the total itself is 6553500000 and the time
    // becomes "-". Progress 65535 reads "Completed" even with the suspended bit set.
    const ProgressCase cases[] = {
        {"HalfAfterAnHour", 1, 1, 3, false, 32768, 3600, "CC", 50, "In Progress", "59 Minutes"},
        {"TenthAfterTenMinutes", 0, 3, 3, false, 6553, 600, "INIT", 9, "In Progress", "1 Hours 30 Minutes"},
        {"NearlyDone", 1, 1, 3, false, 60000, 100, "CC", 91, "In Progress", "9 Seconds"},
        {"DaysLeft", 1, 1, 3, false, 655, 86400, "CC", 0, "In Progress", "99 Days 1 Hours 16 Minutes"},
        {"NothingDoneYet", 1, 1, 3, false, 0, 50, "CC", 0, "In Progress", "-"},
        {"BeyondThirtyTwoBits", 1, 1, 3, false, 1, 100000, "CC", 0, "In Progress", "-"},
        {"Suspended", 2, 2, 3, true, 32768, 3600, "BGI", 50, "Suspended", "59 Minutes"},
        {"CompletedEvenSuspended", 2, 2, 1, true, 65535, 10, "BGI", 100, "Completed", "-"},
        {"CompletedWithoutPercent", 5, 5, 0, false, 65535, 10, "ERASE", -1, "Completed", "-"},
        {"PercentWithoutTime", 4, 4, 1, false, 13107, 300, "OCE", 20, "In Progress", "-"},
        {"NeitherStatusZero", 5, 5, 0, false, 1000, 40, "ERASE", -1, "In Progress", "-"},
        {"NeitherStatusTwo", 5, 5, 2, true, 1000, 40, "ERASE", -1, "Suspended", "-"},
        {"AnotherOperationRuns", 1, 2, 3, false, 32768, 3600, "CC", -1, "Not in progress", "-"},
        {"InitIsNotBackgroundInit", 0, 2, 3, false, 32768, 3600, "INIT", -1, "Not in progress", "-"},
    };
    for (const ProgressCase& c : cases) {
        SCOPED_TRACE(c.name);
        ShowVdInfoCp cp;
        json::Object row;
        cp.showVdOpProgress(7, record(c), c.selector, row);
        EXPECT_EQ(number(row["VD"]), 7);
        EXPECT_EQ(text(row["Operation"]), c.operationText);
        // The cell is a String when there is no percentage and a Number otherwise, so the reader
        // must be chosen before the cast.
        if (c.percent < 0) {
            EXPECT_EQ(text(row["Progress%"]), "-");
        } else {
            EXPECT_EQ(number(row["Progress%"]), c.percent);
        }
        EXPECT_EQ(text(row["Status"]), c.state);
        EXPECT_EQ(text(row["Estimated Time Left"]), c.timeLeft);
    }
}

}  // namespace
