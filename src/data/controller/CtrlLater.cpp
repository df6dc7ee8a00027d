// SEAM: the controller functions come with later work. Their read answers -1 with a
// failure row of its own.
#include <utility>

#include "data/controller/CtrlDataManager.h"
#include "grammar/KeyValue.h"

namespace {

constexpr int kNotBuilt = -1;

}  // namespace

// The seams take the operations' parameters without using them.
#pragma GCC diagnostic ignored "-Wunused-parameter"

int CtrlDataManager::getCtrlFunctionInfo(KeyValueAdapter keyValues, unsigned char ctrlFuncID, json::Array& funcErr,
                                         bool isDetailed)
{
    json::Object row;
    formFuncStat(ctrlFuncID, kNotBuilt, "Function Info", "Controller function information is not available", row,
                 "CLI");
    funcErr.Insert(std::move(row));
    return kNotBuilt;
}
