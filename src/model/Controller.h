#pragma once
// Controller objects made from identities, their factory and the controller
// management that runs discovery through its back ends.
#include <string>

#include "base/ArrayList.h"
#include "base/Callback.h"
#include "base/Types.h"
#include "model/ControllerId.h"

class Controller;
using ControllerIdList = ArrayList<ControllerId*>;
using ControllerList = ArrayList<Controller*>;

// Bounded list of controller types: adds beyond the capacity are ignored.
class ControllerTypeList {
 public:
    explicit ControllerTypeList(U16 capacity);
    virtual ~ControllerTypeList();
    void add(U16 type);
    U16 getControllerTypeCount() const { return currentListCount_; }
    // The entry, or 255 at or beyond the count.
    U16 getControllerType(U16 index) const;

 private:
    ControllerTypeList(const ControllerTypeList&) = delete;
    ControllerTypeList& operator=(const ControllerTypeList&) = delete;
    U16 listSize_;
    U16 currentListCount_;
    U16* list_;
};

class Controller {
 public:
    explicit Controller(ControllerId* id);
    virtual U16 getControllerType() { return GENERIC_CONTROLLER; }
    virtual ControllerTypeList* getControllerTypeList() { return &typeList_; }
    virtual const std::string& toString() = 0;
    virtual ControllerId* getControllerId() { return controllerIdPtr_; }
    virtual void deleteSelf() { delete this; }
    virtual U8 getStartDisplayId() = 0;
    virtual std::string getOemName() = 0;
    virtual ~Controller() = 0;

    void addControllerType(U16 type) { typeList_.add(type); }
    static U8 getdisplayIdOffset() { return displayIdOffset; }
    static void setdisplayIdOffset(U8 offset) { displayIdOffset = offset; }
    static int execute() { return 0; }
    void addDataProvider() {}

 private:
    ControllerTypeList typeList_;
    ControllerId* controllerIdPtr_;  // not owned: the identity outlives the controller
    static U8 displayIdOffset;
};

class OemController : public virtual Controller {
 public:
    explicit OemController(ControllerId* id);
    U16 getControllerType() override { return OEM_CONTROLLER; }
    virtual U16 getBestMatchControllerType(const ControllerTypeList& list) = 0;
    ~OemController() override = 0;
};

// The one concrete controller class, made for every identity whatever its type.
class TriModeController : public OemController {
 public:
    explicit TriModeController(ControllerId* id);
    U16 getControllerType() override { return controllerType_; }
    U16 getBestMatchControllerType(const ControllerTypeList&) override { return 0; }
    ~TriModeController() override {}
    const std::string& toString() override;
    U8 getStartDisplayId() override { return 0; }
    std::string getOemName() override { return "ORN"; }

    static Controller* create(ControllerId* id);
    // The type of the most recent creation; set before each one.
    static U16 controllerType_;
};

using ControllerCreateMethod = CBFunctor1wRet<ControllerId*, Controller*>;

class ControllerFactory {
 public:
    static ControllerFactory* getInstance();
    virtual ~ControllerFactory() {}
    // Replaces the slot's method; types of 32 or more are ignored.
    void registerCreateMethod(U16 type, ControllerCreateMethod method);
    // None for a type of 32 or more or an empty slot.
    Controller* create(U16 type, ControllerId* id);

    // Test support only: every slot emptied.
    void resetForTest();

 private:
    ControllerFactory() {}
    ControllerCreateMethod createMethodList_[MAX_NUMBER_OF_CONTROLLER_TYPES];
};

class ControllerMgmt {
 public:
    static ControllerMgmt* getInstance(U8 id);
    static void registerCtrl(ControllerMgmt* backEnd);
    static ControllerMgmt* getCtrlMgmtPtr(U8 type);

    virtual ControllerIdList* explore();
    virtual ControllerList* detectAllControllers(ControllerIdList* ids);
    virtual Controller* detect(ControllerId* id);
    virtual ~ControllerMgmt() {}

    ControllerList* commonDetectAllControllers(ControllerIdList* ids);
    void registerVdIdList() {}
    void deregisterVdIdList() {}

    // Test support only: the back-end registry back to its start (empty, so the next
    // registration creates it anew).
    static void resetForTest();

 protected:
    ControllerMgmt() {}

 private:
    static ArrayList<ControllerMgmt*>* ctrlMgmtListPtr_;
};

class TriModeControllerMgmt : public ControllerMgmt {
 public:
    static TriModeControllerMgmt* getInstance(U8 id);
    explicit TriModeControllerMgmt(U8 id);
    ~TriModeControllerMgmt() override {}

    ControllerIdList* explore() override;
    ControllerList* detectAllControllers(ControllerIdList* ids) override;
    Controller* detect(ControllerId* id) override;
    static void registerCtrlByMode(int type);

 private:
    U8 TriModeCtMgmtId_;
};

// The library's id of a discovered controller: every identity the discovery makes is a
// tri-mode identity.
int libraryIdOf(Controller* controller);

// Registrations performed once per process by the dispatch's construction.
void initCtrl();
void initCtrlMgmt();
