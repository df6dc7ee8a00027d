#pragma once
// Translation of a library response into an error number, an error type word and one
// message. The result of the last request stays in one process-wide record until the
// next request; the output core reads it through ResponseDataSource.
#include <string>
#include <vector>

#include "base/Types.h"
#include "output/rows/ResponseDataSource.h"

struct _AK8_LIB_CMD_PARAM_T;

// The handler's own record: what the readers copy out (__RESP_PARAMS) plus the request
// under translation and the extended DCMD status a firmware handler found. The request
// pointer is valid only until the facade frees the block; readers never use it.
struct ResponseRecord : __RESP_PARAMS {
    _AK8_LIB_CMD_PARAM_T* ptr_ak8_lib_cmd_params = nullptr;
    U32 dcmd_stat_ext_error = 0;
};

// The texts one translation gathers, in order. Most translations gather none, and an
// empty list holds no memory.
class StatusTextList {
 public:
    void push_back(std::string text) { texts_.push_back(std::move(text)); }
    U32 getCount() const { return static_cast<U32>(texts_.size() - first_); }
    // The first text, taken out; an empty list yields an empty text.
    std::string pop_front() { return first_ < texts_.size() ? std::move(texts_[first_++]) : std::string(); }
    void clear()
    {
        texts_.clear();
        first_ = 0;
    }
    std::vector<std::string>::const_iterator begin() const { return texts_.begin() + static_cast<long>(first_); }
    std::vector<std::string>::const_iterator end() const { return texts_.end(); }

 private:
    std::vector<std::string> texts_;
    size_t first_ = 0;
};

class ResponseParser {
 public:
    virtual ~ResponseParser() = default;

    // Fills `texts` and may set the number, type, extended status and SCSI reason of
    // `params`. The result is informational only.
    virtual int GetErrorStrings(ResponseRecord* params, StatusTextList& texts) = 0;

    // The parser for the library status of params' request (null params: null) and
    // the error type of that status range. Parsers hold no state: one of each kind
    // serves every translation, nested ones included, and is never deleted.
    static ResponseParser* CreateInstance(ResponseRecord* params);
};

class ResponseHandler {
 public:
    explicit ResponseHandler(ResponseRecord* params);
    ~ResponseHandler();

    ResponseParser* GetResponseObject() { return ptrResponseObj; }

    // Translates the response of one request; the number is also left in the record.
    // A null request gives 0xFFFFFFFF.
    static U32 checkAk8Response(_AK8_LIB_CMD_PARAM_T* request);
    // Zeroes the read buffers of a DCMD passthrough that the firmware did not fill.
    static void handleQK8BufferStatus(_AK8_LIB_CMD_PARAM_T* request);
    // The last failure, placeholders filled, into `out`; nothing after a success.
    static void getAk8ResponseData(__RESP_PARAMS* out);
    // Empties the record except its SCSI failure reason.
    static void clearAk8ResponseData();
    static void getScsiFailReasonCodeDesc(__RESP_PARAMS* out);
    static void clearScsiFailReasonCodeDesc();

    static std::string getSCSIStatusMsg(U16 scsiStatus);
    // Text of an IOC status (its low 15 bits).
    static std::string getIOCLogStatusText(U32 status);

    // Created on the first check, lives until the process ends.
    static ResponseRecord* PtrRespData;

    // Test support only: drops the record so the next check starts from nothing.
    static void resetForTest();

 private:
    ResponseHandler(const ResponseHandler&) = delete;
    ResponseHandler& operator=(const ResponseHandler&) = delete;

    ResponseParser* ptrResponseObj;
};

// One process-wide error number, read and cleared in one step.
class PaxError {
 public:
    virtual ~PaxError() = default;

    static void setErrorNumber(U32 number) { errorNumber_ = number; }
    static U32 getErrorNumber()
    {
        const U32 number = errorNumber_;
        errorNumber_ = 0;
        return number;
    }

    static U32 errorNumber_;
};

#define SET_PAXERROR(n) PaxError::setErrorNumber(n)
