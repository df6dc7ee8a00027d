/*
 * Runs one parsed command against one controller, or none, and turns the outcome into output and a
 * status. The factory picks the class from the controller's type number, which needs
 * initOemCpCtMgmt to have filled its slots first. Processing then resets the result state, enters
 * the controller's output state, obtains a processor and runs it, and writes the result unless the
 * processor has already done so.
 */
#include "frontend/dispatch/CpController.h"

#include <cstdio>

#include "frontend/CommandLine.h"
#include "frontend/dispatch/CpFactory.h"
#include "grammar/ParsedObject.h"
#include "grammar/TokenNumbers.h"
#include "output/DebugFileLogger.h"
#include "output/messages/Resource.h"

const U16 CpController::cpControllerType_ = GENERIC_CONTROLLER;
const U16 OemCpController::cpControllerType_ = OEM_CONTROLLER;
const U16 OrnCpController::cpControllerType_ = ORN_CONTROLLER;
const U16 OrnSasHwrCpController::cpControllerType_ = QK_TRIMODE_CONTROLLER;
const U16 ITCpController::cpControllerType_ = IOC_TRIMODE_CONTROLLER;

namespace {
constexpr int kUnsupportedCommandMessage = 2306;
bool g_cpControllersRegistered = false;
}  // namespace

CpController::CpController(Controller* controllerPtr, ParsedObject* parsedObjectPtr)
    : controllerPtr_(controllerPtr), parsedObjectPtr_(parsedObjectPtr), cpPtr_(nullptr)
{
}

CpController::~CpController()
{
    // The parsed command and the processor are owned here, the controller is not. The command goes
    // first, so a processor's destructor must not touch it.
    delete parsedObjectPtr_;
    delete cpPtr_;
}

ParsedObject* CpController::releaseParsedObject()
{
    ParsedObject* parsed = parsedObjectPtr_;
    // Cleared so that the destructor deletes nothing; a process call after this would pass a null
    // command to the processor.
    parsedObjectPtr_ = nullptr;
    return parsed;
}

bool CpController::isDone()
{
    return cpPtr_ != nullptr ? cpPtr_->isDone() : true;
}

Resource* CpController::enterOutputState()
{
    Resource* words = gResStr != nullptr ? gResStr : Resource::getInstance();
    // Wording for the case without a controller; with one, the OEM of its id replaces this below.
    // When both flags are set, isOEMQuor wins.
    words->setOemString(isOEMQuor ? 2 : (isOEMkl ? 3 : 1));

    if (controllerPtr_ != nullptr) {
        auto* id = static_cast<TriModeCtrlId*>(controllerPtr_->getControllerId());
        setctrlId(id);
        NoCtrlCase = false;
        setController(controllerPtr_);
        words->setOemString(id->getCtrlOEM());
        setCtrlSafeModeStatus(id->getSafeModeStatus() != 0 ? 1 : 0);
        setCtrlStatus(id->getAdapterStatus());
        setCtrlCompatibilityWarningCondition(id->getCompatibilityWarningCondition());
        char sasText[50] = {};
        // No address was read for this controller (not operational, or no page 5): it
        // is named by its number.
        if (token_C_All && isSASObjController && id->getSASAddress() != 0) {
            // An address of 0x5000AB is written as "0X5000AB", with no padding to a fixed width.
            std::snprintf(sasText, sizeof sasText, "0X%llX", static_cast<unsigned long long>(id->getSASAddress()));
        } else if (parsedObjectPtr_ != nullptr) {
            std::snprintf(sasText, sizeof sasText, "%s", parsedObjectPtr_->getSasAddr());
        }
        setCtrlSasAddr(sasText);
    } else {
        setctrlId(nullptr);
    }
    return words;
}

int CpController::process()
{
    // Results of an earlier command must not leak into this one: errorHandled left true would
    // suppress the output, and documentLost left true could turn a status of 0 into -1.
    errorCode = 0;
    errorDesc.clear();
    SplFlag = false;
    arrStat.Clear();
    objObj.Clear();
    arrObjObj.Clear();
    errorHandled = false;
    documentLost = false;

    Resource* words = enterOutputState();

    U16 tokenId = parsedObjectPtr_ != nullptr ? parsedObjectPtr_->getTokenId() : 0;
    // The processor is kept after the run so that isDone can ask it, and a second process call on
    // this object reuses it.
    if (cpPtr_ == nullptr) {
        cpPtr_ = CpFactory::getInstance()->create(this, parsedObjectPtr_);
        if (cpPtr_ == nullptr) {
            DEBUG_LOG(3, "CpController::process no processor for the command on type %u", getCpControllerType());
            return handleOutput(-1, words->getCliMessage(kUnsupportedCommandMessage));
        }
    }
    int status = cpPtr_->process(this, parsedObjectPtr_);
    if (tokenId == TOKEN_APPVERSION || errorHandled) {
        // A processor that printed its own document and dropped what the print answered
        // still fails when that document was lost.
        return status == 0 && documentLost ? -1 : status;
    }
    return handleOutput(status, errorDesc);
}

CpControllerFactory* CpControllerFactory::getInstance()
{
    static CpControllerFactory gCpCtlFactory_;
    return &gCpCtlFactory_;
}

void CpControllerFactory::registerCreateMethod(U16 type, CpControllerCreateMethod method)
{
    // A type beyond the table is dropped silently, and create later answers null for it.
    if (type < MAX_NUMBER_OF_CONTROLLER_TYPES) {
        createMethodList_[type] = method;
    }
}

CpController* CpControllerFactory::create(Controller* controller, ParsedObject* parsed)
{
    if (controller == nullptr || controller->getControllerId() == nullptr) {
        return nullptr;
    }
    U8 type = controller->getControllerId()->getControllerType();
    // The range test must come first, as it protects the table access after it. A
    // default-constructed functor marks an empty slot.
    if (type >= MAX_NUMBER_OF_CONTROLLER_TYPES || createMethodList_[type] == CpControllerCreateMethod()) {
        return nullptr;
    }
    return createMethodList_[type](controller, parsed);
}

void CpControllerFactory::resetForTest()
{
    for (auto& slot : createMethodList_) {
        slot = CpControllerCreateMethod();
    }
    // Without this, initOemCpCtMgmt would return at once and the emptied table would never be
    // filled again.
    g_cpControllersRegistered = false;
}

void initOemCpCtMgmt()
{
    if (g_cpControllersRegistered) {
        return;
    }
    g_cpControllersRegistered = true;
    // The constructors do the registering, so these locals may end with the function: the factory
    // holds the create methods under each class's cpControllerType_.
    CpControllerRegistration<OrnSasHwrCpController> raid;
    CpControllerRegistration<ITCpController> hba;
}
