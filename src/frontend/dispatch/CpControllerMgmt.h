#pragma once
// The dispatch between the command manager and the command processors: finds the
// addressed controllers, numbers and filters them, gates each on its health and runs
// the command on every controller that passes.
#include <string>

#include "base/ArrayList.h"
#include "base/Types.h"
#include "frontend/dispatch/CpController.h"
#include "model/Controller.h"

class ParsedObject;
class TriModeCtrlId;

// Read by the system view; nothing sets it.
extern bool ctrlBusy;

class CpControllerMgmt {
 public:
    static CpControllerMgmt* getInstance();
    virtual ~CpControllerMgmt();

    int process(ArrayList<ParsedObject*>* parsedObjectListPtr);
    CpController* getCpController(ParsedObject* parsed);
    ArrayList<CpController*>* getAllCpControllers(ParsedObject* parsed);
    void getControllerIdList(U16 tokenId);
    Controller* matchCtrlForDisplayId(U8 displayId, ControllerList* controllers);
    bool checkCommand(ArrayList<ParsedObject*>* list);
    std::string getAdapterStatusStr(U32 adapterState, U32 ctrlDisplayId, char* sasAddress);

    static bool isOEMHonoured(U8 oem);
    static bool isOEMKLE();

    // Reads the controller's SAS address (its IOC WWID): 0 and *wwid set, or the
    // failed read's status. Set by the composition root to the controller data
    // manager's reader; unset: the read fails and the controller has no SAS text.
    static int (*manufacturingPageHook)(Controller* controller, U64* wwid);

    // The command manager's dispatch, and the output core's view of identities;
    // the composition root installs them.
    static int dispatchRun(ArrayList<ParsedObject*>* list);
    static U8 displayIdOfIdentity(ControllerId* id);

    // Test support only: lists dropped, numbering restarted.
    static void resetForTest();

 private:
    CpControllerMgmt();
    CpControllerMgmt(const CpControllerMgmt&) = delete;
    CpControllerMgmt& operator=(const CpControllerMgmt&) = delete;

    struct GateInput {
        bool exceptionPermission;
        bool busy;
        bool allControllersPath;
    };
    // True when the controller may run; otherwise its report was written.
    bool passHealthGate(Controller* controller, const GateInput& in, bool* safeModeNote, ParsedObject* parsed);
    bool readSasText(Controller* controller, char* text, U64* wwid);
    U8 nextDisplayId(Controller* controller);
    bool droppedByOemFilter(TriModeCtrlId* id, bool allControllersPath);
    Controller* controllerOfIdentity(ControllerId* id);
    void releaseRun(ArrayList<ParsedObject*>* parsedObjects);

    ControllerIdList* controllerIdListPtr_;
    ControllerList* controllerListPtr_;
    int objectType;
    int lastDisplayId_;                     // -1 until a controller is numbered
    ControllerList* unclassedControllers_;  // made but without a command-side class
    ArrayList<CpController*>* madeCpControllers_;
};
