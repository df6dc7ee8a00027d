#pragma once
// The outcome of the last controller request as the rows see it. The record itself
// belongs to the response handler of the request layer, which sits above this library:
// that layer installs its handler here at start-up. With nothing installed no request
// has failed as far as the rows can tell.
#include <string>

#include "base/Types.h"

// The caller's copy of the handler's record, constructed empty by the caller.
struct __RESP_PARAMS {
    U32 errorToReturn = 0;
    std::string messageToReturn;
    // The layer that failed ("CLI", "AK8 Library", "IOCTL", "Driver", "DCMD", ...) or empty.
    std::string errorType;
    // The reason text of the last failed SCSI passthrough; kept until it is read.
    std::string reasonCodeDesc;
};

class ResponseDataSource {
 public:
    virtual ~ResponseDataSource() = default;

    // When the last request failed: message (placeholders already filled with the
    // edition's words), type and code into params; otherwise params stays as it is.
    virtual void getAk8ResponseData(__RESP_PARAMS* params) = 0;
    // A non-empty SCSI failure reason into params->reasonCodeDesc; otherwise unchanged.
    virtual void getScsiFailReasonCodeDesc(__RESP_PARAMS* params) = 0;
    virtual void clearScsiFailReasonCodeDesc() = 0;

    // The handler in force, or null.
    static ResponseDataSource* installed() { return current_; }
    static void install(ResponseDataSource* source) { current_ = source; }

    // Test support only: nothing installed.
    static void resetForTest() { current_ = nullptr; }

 private:
    static ResponseDataSource* current_;
};
