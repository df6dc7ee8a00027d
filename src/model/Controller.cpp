#include "model/Controller.h"

#include "model/ControllerExplorer.h"

ControllerTypeList::ControllerTypeList(U16 capacity)
    : listSize_(capacity), currentListCount_(0), list_(new U16[capacity > 0 ? capacity : 1])
{
}

ControllerTypeList::~ControllerTypeList()
{
    delete[] list_;
}

void ControllerTypeList::add(U16 type)
{
    if (currentListCount_ < listSize_) {
        list_[currentListCount_++] = type;
    }
}

U16 ControllerTypeList::getControllerType(U16 index) const
{
    return index < currentListCount_ ? list_[index] : static_cast<U16>(INVALID_CONTROLLER_TYPE);
}

U8 Controller::displayIdOffset = 0;

Controller::Controller(ControllerId* id) : typeList_(MAX_NUMBER_OF_CONTROLLER_TYPES), controllerIdPtr_(id)
{
    typeList_.add(GENERIC_CONTROLLER);
}

Controller::~Controller() {}

OemController::OemController(ControllerId* id) : Controller(id)
{
    addControllerType(OEM_CONTROLLER);
}

OemController::~OemController() {}

U16 TriModeController::controllerType_ = INVALID_CONTROLLER_TYPE;

TriModeController::TriModeController(ControllerId* id) : Controller(id), OemController(id)
{
    addControllerType(controllerType_);
}

const std::string& TriModeController::toString()
{
    static const std::string text = "ArkLib IT Controller";
    return text;
}

Controller* TriModeController::create(ControllerId* id)
{
    return new TriModeController(id);
}

ControllerFactory* ControllerFactory::getInstance()
{
    static ControllerFactory factory;
    return &factory;
}

void ControllerFactory::registerCreateMethod(U16 type, ControllerCreateMethod method)
{
    if (type < MAX_NUMBER_OF_CONTROLLER_TYPES) {
        createMethodList_[type] = method;
    }
}

Controller* ControllerFactory::create(U16 type, ControllerId* id)
{
    if (type >= MAX_NUMBER_OF_CONTROLLER_TYPES || createMethodList_[type] == ControllerCreateMethod()) {
        return nullptr;
    }
    return createMethodList_[type](id);
}

void ControllerFactory::resetForTest()
{
    for (auto& slot : createMethodList_) {
        slot = ControllerCreateMethod();
    }
}

ArrayList<ControllerMgmt*>* ControllerMgmt::ctrlMgmtListPtr_ = nullptr;

ControllerMgmt* ControllerMgmt::getInstance(U8 /*id*/)
{
    static bool firstTime = true;
    static ControllerMgmt* instance = nullptr;
    if (instance == nullptr) {
        static ControllerMgmt mgmt;
        instance = &mgmt;
    }
    if (firstTime) {
        firstTime = false;
        initCtrl();
    }
    return instance;
}

void ControllerMgmt::registerCtrl(ControllerMgmt* backEnd)
{
    if (ctrlMgmtListPtr_ == nullptr) {
        ctrlMgmtListPtr_ = new ArrayList<ControllerMgmt*>(5);
    }
    ctrlMgmtListPtr_->add(backEnd);
}

ControllerMgmt* ControllerMgmt::getCtrlMgmtPtr(U8 /*type*/)
{
    return TriModeControllerMgmt::getInstance(0);
}

void ControllerMgmt::resetForTest()
{
    delete ctrlMgmtListPtr_;
    ctrlMgmtListPtr_ = nullptr;
}

ControllerIdList* ControllerMgmt::explore()
{
    auto* ids = new ControllerIdList(4);
    if (ctrlMgmtListPtr_ != nullptr) {
        // Back ends that find nothing are not asked again in this process.
        auto* keep = new ArrayList<ControllerMgmt*>(5);
        for (U32 i = 0; i < ctrlMgmtListPtr_->getCount(); ++i) {
            ControllerMgmt* backEnd = ctrlMgmtListPtr_->get(static_cast<U16>(i));
            ControllerIdList* found = backEnd->explore();
            if (found == nullptr) {
                continue;
            }
            keep->add(backEnd);
            for (U32 j = 0; j < found->getCount(); ++j) {
                ids->add(found->get(static_cast<U16>(j)));
            }
            delete found;
        }
        delete ctrlMgmtListPtr_;
        ctrlMgmtListPtr_ = keep;
    }
    if (ids->getCount() == 0) {
        delete ids;
        return nullptr;
    }
    return ids;
}

Controller* ControllerMgmt::detect(ControllerId* id)
{
    ControllerMgmt* backEnd = getCtrlMgmtPtr(id->getControllerType());
    return backEnd != nullptr ? backEnd->detect(id) : nullptr;
}

ControllerList* ControllerMgmt::detectAllControllers(ControllerIdList* ids)
{
    return commonDetectAllControllers(ids);
}

ControllerList* ControllerMgmt::commonDetectAllControllers(ControllerIdList* ids)
{
    if (ids == nullptr || ids->getCount() == 0) {
        return nullptr;
    }
    auto* controllers = new ControllerList(ids->getCount());
    for (U32 i = 0; i < ids->getCount(); ++i) {
        Controller* controller = detect(ids->get(static_cast<U16>(i)));
        if (controller != nullptr) {
            controllers->add(controller);
        }
    }
    return controllers;
}

TriModeControllerMgmt* TriModeControllerMgmt::getInstance(U8 id)
{
    static TriModeControllerMgmt instance(id);
    return &instance;
}

TriModeControllerMgmt::TriModeControllerMgmt(U8 id) : TriModeCtMgmtId_(id)
{
    ControllerCreateMethod method =
        makeFunctor(static_cast<ControllerCreateMethod*>(nullptr), &TriModeController::create);
    ControllerFactory::getInstance()->registerCreateMethod(TriModeController::controllerType_, method);
}

ControllerIdList* TriModeControllerMgmt::explore()
{
    if (TriModeCtMgmtId_ != 0) {
        return nullptr;
    }
    return VurEzezIrodererirEdezaror::getInstance()->explore();
}

ControllerList* TriModeControllerMgmt::detectAllControllers(ControllerIdList* ids)
{
    return commonDetectAllControllers(ids);
}

void TriModeControllerMgmt::registerCtrlByMode(int type)
{
    TriModeController::controllerType_ = static_cast<U16>(type);
    TriModeControllerMgmt transient(0);
}

Controller* TriModeControllerMgmt::detect(ControllerId* id)
{
    U8 type = id->getControllerType();
    registerCtrlByMode(type);
    if (type == INVALID_CONTROLLER_TYPE) {
        return nullptr;
    }
    Controller* controller = ControllerFactory::getInstance()->create(type, id);
    if (controller != nullptr) {
        controller->addDataProvider();
    }
    return controller;
}

void initCtrl()
{
    // Nothing consults a detect-method registry in this program, so none is built.
}

void initCtrlMgmt()
{
    ControllerMgmt::registerCtrl(TriModeControllerMgmt::getInstance(0));
}

int libraryIdOf(Controller* controller)
{
    return static_cast<int>(static_cast<TriModeCtrlId*>(controller->getControllerId())->getCtrlId());
}
