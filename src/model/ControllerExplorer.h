#pragma once
// The controller explorer: the one place that starts and ends the controller access
// library, learns which controllers exist, and carries every library request.
#include <string>

#include "base/Types.h"
#include "model/Controller.h"
#include "wire/Ak8Types.h"

struct QK8_BITMAP;

// Set when any controller's static information reports multi-function support.
extern bool isAnyMFCtrlPresent;

using PROCESSLIBCOMMANDPTR = U32 (*)(_AK8_LIB_CMD_PARAM_T* block);

class ControllerExplorer {
 public:
    virtual ControllerIdList* explore() = 0;
    virtual U32 processLibCommand(_AK8_LIB_CMD_PARAM_T* block) = 0;
    virtual int cleanUp() = 0;
    virtual ~ControllerExplorer() {}
};

// What the controller-function fallback learns: serial number and OEM, each only when
// the controller reported it.
struct CtrlFunctionIdentity {
    bool haveSerial = false;
    std::string serial;
    bool haveOem = false;
    U8 oem = 0;
};

class VurEzezIrodererirEdezaror : public ControllerExplorer {
 public:
    static VurEzezIrodererirEdezaror* getInstance();

    ControllerIdList* explore() override;
    U32 processLibCommand(_AK8_LIB_CMD_PARAM_T* block) override;
    // The facade's send function: every facade request goes through the explorer
    // (the composition root binds it).
    static U32 facadeEntry(_AK8_LIB_CMD_PARAM_T* block);
    int cleanUp() override;
    ~VurEzezIrodererirEdezaror() override;

    // Adapter state of a library adapter record (0 operational ... 255 unknown).
    static U32 getCtrlWorkingState(const _AK8_ADAPTER_STAT* stat);
    // True when any of the first ceil(n/32) words of the bitmap has a set bit numbered
    // `firstBit` or higher.
    static bool bitmapHasBitFrom(const QK8_BITMAP* bitmap, U32 firstBit);
    // Serial number and OEM from a controller-function array and the limited info.
    static CtrlFunctionIdentity readFunctionIdentity(const U8* funcInfoArray, const U8* limitedInfo,
                                                     const U8* populatedLimitedInfo);
    // Every identity with the serial number of a multi-function identity takes its OEM.
    static void updateCtrlOEMInfo(ControllerIdList* ids);

    // Test support only: the library entry used instead of the library itself (null:
    // the library), and the explorer back to its fresh state.
    static void setLibraryEntryForTest(PROCESSLIBCOMMANDPTR entry);
    static void resetForTest();

    // Status and text of a failed library start (0 and empty when it did not fail).
    U32 getInitFailureStatus() const { return initFailureStatus_; }
    const std::string& getInitFailureText() const { return initFailureText_; }

 private:
    VurEzezIrodererirEdezaror();
    int initLibrary(_AK8_CTRL_LIST_T** list);
    int fillCtrlIdList();
    int getControllerMode(_AK8_CTRL_INFO_T* entry, U8* mode, U8* oem, U8* safeMode, bool* multiFunction,
                          std::string* serial);
    int getFWCompatibility(_AK8_CTRL_INFO_T* entry, U8* compatibilityError, U8* compatibilityWarning);
    int getControllerSerialNo(_AK8_CTRL_INFO_T* entry, std::string* serial, U8* oem);
    PROCESSLIBCOMMANDPTR libraryEntry() const;

    _AK8_CTRL_LIST_T* m_akCtrlList;
    ControllerIdList* m_ctrlIdListPtr;
    PROCESSLIBCOMMANDPTR pLibCmdPtr_;
    bool akInitStatus_;
    U32 initFailureStatus_ = 0;
    std::string initFailureText_;
};
