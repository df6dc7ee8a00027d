#include "commands/drive/DrvSelfTest.h"

#include "wire/BigEndian.h"
#include "wire/Bytes.h"

namespace {
// Behind the 4-byte mode parameter header and the 8-byte block descriptor.
constexpr int kPageStart = 12;
constexpr U8 kDexcpt = 0x08;
constexpr int kControlPageLength = kPageStart + 1;
constexpr U8 kShortestWithTime = 10;
constexpr int kExtendedTime = kPageStart + 10;
constexpr int kShortPoll = 372, kExtendedPoll = 373, kExtendedPollWord = 375;
}  // namespace

bool sasSmartDisabled(const U8* modeSense)
{
    return (modeSense[kPageStart + 2] & kDexcpt) != 0;
}

U32 sasExtendedSelfTestMinutes(const U8* modeSense)
{
    if (modeSense[kControlPageLength] < kShortestWithTime) {
        return 0;
    }
    const U32 seconds = wireBe16(modeSense + kExtendedTime);
    return seconds / 60;
}

U32 sataSelfTestPollMinutes(const U8* smartData, bool shortTest)
{
    if (shortTest) {
        return smartData[kShortPoll];
    }
    const U32 word = wireLe16(smartData + kExtendedPollWord);
    if (smartData[kExtendedPoll] == 0xFF && word != 0 && word != 0xFFFF) {
        return word;
    }
    return smartData[kExtendedPoll];
}
