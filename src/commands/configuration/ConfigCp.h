#pragma once
// The frame of the configuration processors (creation, deletion, expansion, free
// space, foreign configuration, and the virtual-drive and drive-group commands).
//
// A processor class derives from ConfigCpOf<Self> and writes kCpName, kCpId and
// kCpTypes once (CpOf reads them for create, getSupportedTokenId and its registry
// row). It selects the virtual drives or drive groups of its object path with
// cfgTargets, and ends in one of two ways:
//   - printNow(status, text): the whole output is written at once; later prints of
//     the same command write nothing;
//   - recordForDispatch(status, text) (or the class's returnStatus, which completes
//     the text first): the command-side controller prints after process returns.
// Its status rows go into arrStat and its data into objObj; refusals it decides
// itself carry "CLI" and -1 (cfgRefusalRow).
#include <string>
#include <vector>

#include "base/Types.h"
#include "frontend/dispatch/CpOf.h"
#include "grammar/KeyValue.h"

// The objects an object path names: all of them (/cx/vall, /cx/dall in any letter
// case) or the numbers typed, one per option in option order. A number is kept as
// typed (no narrowing), so one beyond 16 bits names no object.
struct CfgTargets {
    bool all = false;
    std::vector<U64> numbers;
};
// `token` is the VD (537) or DG (562) object option; `allWord` "VALL" or "DALL".
CfgTargets cfgTargets(const KeyValueAdapter& options, U16 token, const char* allWord);

// The catalogue text of a message in the edition's words.
std::string cfgMessage(int id);

template <class Self>
class ConfigCpOf : public CpOf<Self> {
 protected:
    int printNow(int status, const std::string& text) { return this->handleOutput(status, text); }
    int recordForDispatch(int status, const std::string& text)
    {
        this->setError(status, text);
        return status;
    }
    // The error type and text of the last controller response as they stand (status 0
    // lies outside the catalogue, so no catalogue text stands in for an empty one);
    // the type is "-" when it has none.
    void lastResponse(std::string& type, std::string& text) { this->getfwerrordescription(0, text, type); }
};
