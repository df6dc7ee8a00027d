#pragma once
// Command-side controllers: one controller (or none) bound to one parsed command; the
// class follows the controller's type and selects the processors that may run.
#include "base/Callback.h"
#include "base/Types.h"
#include "frontend/dispatch/CommandProcessor.h"
#include "model/Controller.h"
#include "output/CLIHelper.h"
#include "output/messages/Resource.h"

class ParsedObject;

class CpController : public CLIHelper {
 public:
    static const U16 cpControllerType_;

    CpController(Controller* controllerPtr, ParsedObject* parsedObjectPtr);
    ~CpController() override;
    virtual U16 getCpControllerType() { return cpControllerType_; }
    // Prepares the output state, makes and runs the processor, writes the result.
    virtual int process();
    // The output state of this controller (its number, address, OEM wording) for the
    // documents written next, as process sets it; a collection over every controller
    // enters each in turn. Returns the message catalogue in force.
    Resource* enterOutputState();
    virtual Controller* getController() { return controllerPtr_; }
    bool isDone();

    ParsedObject* getParsedObject() const { return parsedObjectPtr_; }
    // Hands the parsed command back to its owner: it is not deleted with this object.
    ParsedObject* releaseParsedObject();

 private:
    CpController(const CpController&) = delete;
    CpController& operator=(const CpController&) = delete;

    Controller* controllerPtr_;
    ParsedObject* parsedObjectPtr_;
    CommandProcessor* cpPtr_;
};

class OemCpController : public virtual CpController {
 public:
    static const U16 cpControllerType_;
    OemCpController(Controller* c, ParsedObject* p) : CpController(c, p) {}
    U16 getCpControllerType() override { return cpControllerType_; }
    ~OemCpController() override {}
};

class OrnCpController : public OemCpController {
 public:
    static const U16 cpControllerType_;
    OrnCpController(Controller* c, ParsedObject* p) : CpController(c, p), OemCpController(c, p) {}
    U16 getCpControllerType() override { return cpControllerType_; }
    ~OrnCpController() override {}
};

class OrnSasHwrCpController : public OrnCpController {
 public:
    static const U16 cpControllerType_;
    OrnSasHwrCpController(Controller* c, ParsedObject* p) : CpController(c, p), OrnCpController(c, p) {}
    U16 getCpControllerType() override { return cpControllerType_; }
    ~OrnSasHwrCpController() override {}
    static CpController* create(Controller* c, ParsedObject* p) { return new OrnSasHwrCpController(c, p); }
};

class ITCpController : public OrnCpController {
 public:
    static const U16 cpControllerType_;
    ITCpController(Controller* c, ParsedObject* p) : CpController(c, p), OrnCpController(c, p) {}
    U16 getCpControllerType() override { return cpControllerType_; }
    ~ITCpController() override {}
    static CpController* create(Controller* c, ParsedObject* p) { return new ITCpController(c, p); }
};

using CpControllerCreateMethod = CBFunctor2wRet<Controller*, ParsedObject*, CpController*>;

class CpControllerFactory {
 public:
    static CpControllerFactory* getInstance();
    virtual void registerCreateMethod(U16 type, CpControllerCreateMethod method);
    // Null for a controller type without a command-side class.
    virtual CpController* create(Controller* controller, ParsedObject* parsed);
    virtual ~CpControllerFactory() {}

    // Test support only: every slot emptied.
    void resetForTest();

 private:
    CpControllerFactory() {}
    CpControllerCreateMethod createMethodList_[MAX_NUMBER_OF_CONTROLLER_TYPES];
};

template <class T>
class CpControllerRegistration {
 public:
    CpControllerRegistration()
    {
        CpControllerCreateMethod method = makeFunctor(static_cast<CpControllerCreateMethod*>(nullptr), &T::create);
        CpControllerFactory::getInstance()->registerCreateMethod(T::cpControllerType_, method);
    }
    virtual ~CpControllerRegistration() {}
};

// Registers the command-side controller classes, once per process.
void initOemCpCtMgmt();
