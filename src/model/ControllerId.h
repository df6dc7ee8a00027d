#pragma once
// Identity of one discovered controller: what every later step asks about it (library
// id, display number, type, health, discovery status).
#include <string>

#include "base/Types.h"

// Controller type numbering shared by the controller classes and the command-side
// controller classes.
enum : U16 {
    GENERIC_CONTROLLER = 0,
    OEM_CONTROLLER = 1,
    ORN_CONTROLLER = 4,
    QK_TRIMODE_CONTROLLER = 17,
    IOC_TRIMODE_CONTROLLER = 18,
    MAX_NUMBER_OF_CONTROLLER_TYPES = 32,
    INVALID_CONTROLLER_TYPE = 255,
};

class ControllerId {
 public:
    explicit ControllerId(U8 displayId)
        : displayId_(displayId), ctrlType_(GENERIC_CONTROLLER), sasAddress_(0), isIOCtrl(false)
    {
    }
    virtual ~ControllerId() = 0;

    U8 getDisplayId() const { return displayId_; }
    void setDisplayId(U8 id) { displayId_ = id; }
    U8 getControllerType() const { return static_cast<U8>(ctrlType_); }
    void setControllerType(U8 type) { ctrlType_ = type; }
    U64 getSASAddress() const { return sasAddress_; }
    void setSASAddress(U64 address) { sasAddress_ = address; }
    bool isIOController() const { return isIOCtrl; }
    void setIOController(bool flag) { isIOCtrl = flag; }
    bool isSwrRaidController() const { return false; }

 private:
    U8 displayId_;
    int ctrlType_;
    U64 sasAddress_;
    bool isIOCtrl;
};

// The adapter state of a discovered controller, worked out by discovery from the
// library's adapter state, boot mode and condition; a busy controller is marked by the
// health gate.
enum CtrlAdapterState : U32 {
    kAdapterOperational = 0,
    kAdapterUnknownFault = 1,
    kAdapterTampered = 2,
    kAdapterReset = 3,
    kAdapterInvalid = 4,
    kAdapterBusy = 5,
    kAdapterUnrecoverable = 6,
    kAdapterUnknown = 255,
};

class TriModeCtrlId : public ControllerId {
 public:
    TriModeCtrlId(U32 ctrlId, U32 bus, U8 dev, U8 func, U8 mode, U8 oem, U8 inSafeMode, std::string serialNumber,
                  U8 compatiblityErrorDetected, U8 compatibilityWarningDetected, U32 adapterStatus, U8 displayId,
                  U64 initRetCode, std::string errMsg);
    ~TriModeCtrlId() override {}

    U32 getCtrlId() const { return ctrlId_; }
    U32 getBus() const { return bus_; }
    U8 getDev() const { return dev_; }
    U8 getFunc() const { return func_; }
    U8 getCtrlMode() const { return mode_; }
    U8 getCtrlOEM() const { return oem_; }
    void setCtrlOEM(U8 oem) { oem_ = oem; }
    U8 getSafeModeStatus() const { return inSafeMode_; }
    U8 getCompatibilityErrorCondition() const { return compatiblityErrorDetected_; }
    U8 getCompatibilityWarningCondition() const { return compatibilityWarningDetected_; }
    U32 getAdapterStatus() const { return adapterStatus_; }
    U64 getInitRetCode() const { return initRetCode_; }
    std::string getInitErrMsg() const { return initErrMsg_; }
    bool getMFSupp() const { return isMultiFunctionSupp; }
    void setMFSupp(bool flag) { isMultiFunctionSupp = flag; }
    std::string getCtrlSrNumber() const { return srNumber_; }

 private:
    U32 ctrlId_;
    U32 bus_;
    U8 dev_;
    U8 func_;
    U8 mode_;
    U8 oem_;
    U8 inSafeMode_;
    U8 compatiblityErrorDetected_;
    U8 compatibilityWarningDetected_;
    U32 adapterStatus_;
    U64 initRetCode_;
    std::string initErrMsg_;
    bool isMultiFunctionSupp;
    std::string srNumber_;
};
