// STAND-IN: the drive's one status text over its allocation units, needed by the
// drive state command; the drive texts work builds it with the AU rows. Drop this
// file (and mark the operation built) when that lands.
#include <string>
#include <vector>

#include "data/config/Qk8Walk.h"
#include "data/drive/PdDataQki.h"

namespace {

const char* auStatusText(U8 status)
{
    static const char* const kTexts[] = {"Unknown", "Unusable", "Missing", "Good",   "Bad",
                                         "Rebuild", "Replace",  "Offline", "Failed", "Online"};
    return status < sizeof kTexts / sizeof kTexts[0] ? kTexts[status] : "-";
}

}  // namespace

int PdDataQki::getShortLUNStatus(std::string* text, U8* code)
{
    int status = getQkPdInfo(true, false, false);
    if (status != 0) {
        return status;
    }
    if (qkPdAUInfoArray_ == nullptr) {
        *text = "-";
        *code = 255;
        return 0;
    }
    Qk8Walk<QK8_PD_AU_INFO> units(qkPdAUInfoArray_);
    Qk8Walk<QK8_PD_AU_INFO> twins(qkPdAUInfoPopulatedArray_);
    std::vector<U8> statuses;
    for (U16 i = 0; i < units.count(); ++i) {
        if (i < twins.count() && twins.at(i)->auStatus == 0) {
            continue;
        }
        statuses.push_back(static_cast<U8>(units.at(i)->auStatus));
    }
    if (statuses.empty()) {
        return 0;
    }
    for (size_t i = 1; i < statuses.size(); ++i) {
        if (statuses[i] != statuses[i - 1]) {
            *text = "Various";
            *code = 255;
            return 0;
        }
    }
    *text = auStatusText(statuses[0]);
    *code = statuses[0];
    return 0;
}
