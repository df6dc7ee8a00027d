#pragma once
// The per-controller data manager: the one object through which commands ask a
// controller for its firmware records and configuration pages. One manager per
// controller object, kept in a registry for the rest of the run.
#include "base/Types.h"
#include "data/ControllerRegistry.h"
#include "output/CLIHelper.h"

class Controller;

class CtrlDataManager : public CLIHelper {
 public:
    static constexpr U8 kMaxManagers = 64;

    // The controller's manager, made and registered on first request; null for a
    // null controller or when the registry is full.
    static CtrlDataManager* getInstance(Controller* controller);

    Controller* getController() const { return controllerPtr_; }
    int getTriModeCtrlId() const { return m_TriModeCtrlId; }

    // Length in 32-bit words of a configuration page, from its header (0 on failure).
    int getMfgPageHeaderLength(U8 pageNumber, U8 pageType, U16* pageLength, U32 pageAddress);
    // Reads pageLength words of a page; on success *pageData is a new buffer (header
    // first) that the caller releases with qk8FreeRecord. On failure it is untouched.
    int readMfgConfigPageData(U8 pageNumber, U8 action, U8 pageType, U16 pageLength, U8** pageData, U32 pageAddress);
    // Header, then the whole page, of any page type. A page whose header reports
    // length 0 gives status 0 and no page: callers test the page as well.
    int getManufacturingPage(U8 pageNumber, U8 action, U8 pageType, U8** pageData, U32 pageAddress);

    // The controller's SAS address: the IOC WWID of manufacturing page 5's first phy
    // entry. 0 and *wwid set, or the failed read's status (-1 for a page too short).
    int getCtrlSASAddress(U64* wwid);
    // The same for a controller object, through its manager.
    static int readCtrlSASAddress(Controller* controller, U64* wwid);

    ~CtrlDataManager() override = default;

    // Test support only: every registered manager released, the registry empty.
    static void resetForTest();

 private:
    explicit CtrlDataManager(Controller* controller) : controllerPtr_(controller) {}
    CtrlDataManager(const CtrlDataManager&) = delete;
    CtrlDataManager& operator=(const CtrlDataManager&) = delete;

    static ControllerRegistry<CtrlDataManager, kMaxManagers> registry_;

    Controller* controllerPtr_;  // not owned
    int m_TriModeCtrlId = 0;
};
