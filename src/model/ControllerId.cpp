#include "model/ControllerId.h"

#include <utility>

ControllerId::~ControllerId() {}

TriModeCtrlId::TriModeCtrlId(U32 ctrlId, U32 bus, U8 dev, U8 func, U8 mode, U8 oem, U8 inSafeMode,
                             std::string serialNumber, U8 compatiblityErrorDetected, U8 compatibilityWarningDetected,
                             U32 adapterStatus, U8 displayId, U64 initRetCode, std::string errMsg)
    : ControllerId(displayId),
      ctrlId_(ctrlId),
      bus_(bus),
      dev_(dev),
      func_(func),
      mode_(mode),
      oem_(oem),
      inSafeMode_(inSafeMode),
      compatiblityErrorDetected_(compatiblityErrorDetected),
      compatibilityWarningDetected_(compatibilityWarningDetected),
      adapterStatus_(adapterStatus),
      initRetCode_(initRetCode),
      initErrMsg_(std::move(errMsg)),
      isMultiFunctionSupp(false),
      srNumber_(std::move(serialNumber))
{
}
