#include "frontend/dispatch/CpControllerMgmt.h"

#include <cstdio>
#include <cstring>

#include "data/config/ConfigDataManager.h"
#include "frontend/CliVersion.h"
#include "frontend/CmdToolManager.h"
#include "frontend/CommandLine.h"
#include "frontend/OemSignature.h"
#include "frontend/dispatch/CpFactory.h"
#include "grammar/CmdObject.h"
#include "grammar/KeyValue.h"
#include "grammar/ParsedObject.h"
#include "grammar/TokenNumbers.h"
#include "model/ControllerExplorer.h"
#include "output/CLIHelper.h"
#include "output/DebugFileLogger.h"
#include "output/json/Writer.h"
#include "output/messages/Resource.h"

bool ctrlBusy = false;

int (*CpControllerMgmt::manufacturingPageHook)(Controller*, U64*) = nullptr;

namespace {

const char kIncompatibleText[] = "CLI and Firmware are not compatible. Use the compatible versions to proceed.";
const char kNoControllerText[] = "No Controller found";
constexpr U64 kDiscoveryStatusFilteredToo = 52;

// Commands that run without a controller when none is found.
bool isControllerlessToken(U16 token, bool allControllersPath)
{
    return token == TOKEN_HELP || token == TOKEN_HELP_SHT || token == TOKEN_Q_MARK || token == TOKEN_APPVERSION ||
           (allControllersPath && token == TOKEN_HELP_NPCLI);
}

bool isUnrecoverableForCommands(U32 state)
{
    return state == kAdapterUnknownFault || state == kAdapterTampered || state == kAdapterReset ||
           state == kAdapterInvalid || state == kAdapterUnrecoverable;
}

TriModeCtrlId* identityOf(Controller* controller)
{
    return static_cast<TriModeCtrlId*>(controller->getControllerId());
}

}  // namespace

U8 CpControllerMgmt::displayIdOfIdentity(ControllerId* id)
{
    return id != nullptr ? id->getDisplayId() : 0;
}

int CpControllerMgmt::dispatchRun(ArrayList<ParsedObject*>* list)
{
    return CpControllerMgmt::getInstance()->process(list);
}

CpControllerMgmt* CpControllerMgmt::getInstance()
{
    static CpControllerMgmt instance;
    return &instance;
}

CpControllerMgmt::CpControllerMgmt()
    : controllerIdListPtr_(nullptr),
      controllerListPtr_(nullptr),
      objectType(0),
      lastDisplayId_(-1),
      unclassedControllers_(nullptr),
      madeCpControllers_(nullptr)
{
    initOemCpCtMgmt();
    ctrlBusy = false;
    ControllerMgmt::getInstance(255);
    initCtrlMgmt();
}

CpControllerMgmt::~CpControllerMgmt() {}

void CpControllerMgmt::resetForTest()
{
    CpControllerMgmt* m = getInstance();
    m->releaseRun(nullptr);
    ctrlBusy = false;
    ControllerMgmt::resetForTest();
    initCtrlMgmt();
}

bool CpControllerMgmt::isOEMHonoured(U8 oem)
{
    return g_isOEMHonoured(oem);
}

bool CpControllerMgmt::isOEMKLE()
{
    return g_isOEMKLE();
}

void CpControllerMgmt::getControllerIdList(U16 /*tokenId*/)
{
    if (controllerIdListPtr_ != nullptr) {
        return;
    }
    controllerIdListPtr_ = ControllerMgmt::getInstance(255)->explore();
}

Controller* CpControllerMgmt::matchCtrlForDisplayId(U8 displayId, ControllerList* controllers)
{
    if (controllers == nullptr) {
        return nullptr;
    }
    for (U32 i = 0; i < controllers->getCount(); ++i) {
        Controller* c = controllers->get(static_cast<U16>(i));
        if (c->getControllerId()->getDisplayId() == displayId) {
            return c;
        }
    }
    return nullptr;
}

Controller* CpControllerMgmt::controllerOfIdentity(ControllerId* id)
{
    if (controllerListPtr_ == nullptr) {
        return nullptr;
    }
    for (U32 i = 0; i < controllerListPtr_->getCount(); ++i) {
        Controller* c = controllerListPtr_->get(static_cast<U16>(i));
        if (c->getControllerId() == id) {
            return c;
        }
    }
    return nullptr;
}

bool CpControllerMgmt::checkCommand(ArrayList<ParsedObject*>* list)
{
    for (U32 i = 0; i < list->getCount(); ++i) {
        ParsedObject* parsed = list->get(static_cast<U16>(i));
        U16 token = parsed->getTokenId();
        if (token == TOKEN_DOWNLOAD || token == TOKEN_ACK) {
            return true;
        }
        auto* cmd = dynamic_cast<CmdObject*>(parsed);
        if (cmd == nullptr || cmd->getAttributeList() == nullptr) {
            continue;
        }
        KeyValueAdapter adapter(*cmd->getAttributeList());
        // The controller keys come first in the option list.
        int first = adapter.count(TOKEN_OBJ_CONTROLLER) + adapter.count(TOKEN_OBJ_SAS);
        int n = adapter.count();
        for (int k = first; k < n; ++k) {
            KeyValue* option = adapter.get(k);
            if (option != nullptr && (option->getKey() == TOKEN_EVENTS || option->getKey() == TOKEN_UNLOCKKEY)) {
                return true;
            }
        }
    }
    return false;
}

std::string CpControllerMgmt::getAdapterStatusStr(U32 adapterState, U32 ctrlDisplayId, char* sasAddress)
{
    const char* format = nullptr;
    switch (adapterState) {
    case kAdapterUnknownFault:
        format = "Controller%s is in unknown fault state. Please flash the firmware.";
        break;
    case kAdapterTampered:
        format = "Controller%s is in tampered state. Controller cannot be recovered.";
        break;
    case kAdapterReset:
        format = "Controller%s is in reset state.";
        break;
    case kAdapterInvalid:
        format = "Controller%s is in invalid state. Controller cannot be recovered.";
        break;
    case kAdapterBusy:
        return "At least one controller is busy. Try after sometime.";
    case kAdapterUnrecoverable:
        format = "Controller%s is in fault state and is unrecoverable.";
        break;
    case kAdapterUnknown:
        format = "Controller%s is in unknown state.";
        break;
    case 0xF000:
        format = "Controller%s is in diag fault reset state. Please flash the firmware.";
        break;
    case 0xF001:
        format =
            "Controller%s is in Component Image Activation reset state. Please wait for the activation reset "
            "to complete.";
        break;
    case 0xF002:
        format = "Controller%s is in soft reset in progress state. Please wait for the soft reset to complete.";
        break;
    case 0xF003:
        format = "Controller%s is in complete reset needed state. Please issue complete reset on the controller.";
        break;
    case 0xF004:
        format = "Controller%s is in soft reset needed state. Please issue soft reset on the controller.";
        break;
    case 0xF005:
        format = "Controller%s requires a power cycle. Please power cycle the system.";
        break;
    case 0xF006:
        format = "Controller%s threshold temperature exceeded.";
        break;
    default:
        return std::string();
    }
    char name[64] = {};
    if (isSASObjController) {
        if (sasAddress != nullptr && sasAddress[0] != '\0') {
            std::snprintf(name, sizeof name, " %s", sasAddress);
        }
    } else {
        std::snprintf(name, sizeof name, " %u", ctrlDisplayId);
    }
    char text[256];
    std::snprintf(text, sizeof text, format, name);
    return text;
}

bool CpControllerMgmt::readSasText(Controller* controller, char* text, U64* wwid)
{
    text[0] = '\0';
    *wwid = 0;
    if (manufacturingPageHook == nullptr || manufacturingPageHook(controller, wwid) != 0) {
        return false;
    }
    std::snprintf(text, 50, "0X%llX", static_cast<unsigned long long>(*wwid));
    return true;
}

U8 CpControllerMgmt::nextDisplayId(Controller* controller)
{
    int number =
        lastDisplayId_ < 0 ? controller->getStartDisplayId() + Controller::getdisplayIdOffset() : lastDisplayId_ + 1;
    lastDisplayId_ = number;
    return static_cast<U8>(number);
}

bool CpControllerMgmt::droppedByOemFilter(TriModeCtrlId* id, bool allControllersPath)
{
    // A controller that is not operational stays, so that its state can be reported.
    if (id->getAdapterStatus() != kAdapterOperational) {
        return false;
    }
    if (!allControllersPath && id->getInitRetCode() != 0 && id->getInitRetCode() != kDiscoveryStatusFilteredToo) {
        return false;
    }
    return !isOEMHonoured(id->getCtrlOEM());
}

CpController* CpControllerMgmt::getCpController(ParsedObject* parsed)
{
    U8 display = parsed->getDisplayControllerId();
    U16 token = parsed->getTokenId();
    const char* sasText = parsed->getSasAddr();
    bool bySas = isSASObjController && display == ParsedObject::DISPLAY_BY_SAS_ADDRESS;
    U64 wantedSas = bySas ? atoh(sasText) : 0;
    if (display == ParsedObject::DISPLAY_NO_CONTROLLER) {
        return new CpController(nullptr, parsed);
    }
    Controller* found = bySas ? nullptr : matchCtrlForDisplayId(display, controllerListPtr_);
    if (found == nullptr) {
        getControllerIdList(token);
        if (controllerIdListPtr_ == nullptr) {
            return isControllerlessToken(token, false) ? new CpController(nullptr, parsed) : nullptr;
        }
        U32 count = controllerIdListPtr_->getCount();
        U32 start = 0;
        for (U32 k = count; k > 0; --k) {
            if (controllerIdListPtr_->get(static_cast<U16>(k - 1))->getDisplayId() != 255) {
                start = k;
                break;
            }
        }
        // An address lookup walks every identity, reusing the controllers made before.
        if (bySas) {
            start = 0;
        }
        for (U32 k = start; k < count && found == nullptr; ++k) {
            auto* id = static_cast<TriModeCtrlId*>(controllerIdListPtr_->get(static_cast<U16>(k)));
            Controller* controller = id->getDisplayId() != 255 ? controllerOfIdentity(id) : nullptr;
            if (controller == nullptr) {
                controller = ControllerMgmt::getInstance(255)->detect(id);
                if (controller == nullptr) {
                    continue;
                }
                if (droppedByOemFilter(id, false)) {
                    DEBUG_LOG(3, "CpControllerMgmt::getCpController ctrl %u dropped: OEM %u", id->getCtrlId(),
                              id->getCtrlOEM());
                    controller->deleteSelf();
                    continue;
                }
                id->setDisplayId(nextDisplayId(controller));
                if (controllerListPtr_ == nullptr) {
                    controllerListPtr_ = new ControllerList(4);
                }
                controllerListPtr_->add(controller);
            }
            if (bySas) {
                char text[50];
                U64 wwid = 0;
                // Addresses compare as numbers, so leading zeros do not matter.
                if (id->getAdapterStatus() == kAdapterOperational && id->getInitRetCode() == 0 &&
                    readSasText(controller, text, &wwid) && wwid == wantedSas) {
                    found = controller;
                }
            } else if (id->getDisplayId() == display) {
                found = controller;
            }
        }
    }
    if (found != nullptr) {
        return CpControllerFactory::getInstance()->create(found, parsed);
    }
    return isControllerlessToken(token, false) ? new CpController(nullptr, parsed) : nullptr;
}

ArrayList<CpController*>* CpControllerMgmt::getAllCpControllers(ParsedObject* parsed)
{
    if (controllerListPtr_ == nullptr) {
        getControllerIdList(parsed->getTokenId());
        if (controllerIdListPtr_ == nullptr) {
            return nullptr;
        }
        ControllerList* all = ControllerMgmt::getInstance(255)->detectAllControllers(controllerIdListPtr_);
        if (all == nullptr) {
            return nullptr;
        }
        auto* filtered = new ControllerList(all->getCount() > 0 ? all->getCount() : 1);
        for (U32 i = 0; i < all->getCount(); ++i) {
            Controller* c = all->get(static_cast<U16>(i));
            if (droppedByOemFilter(identityOf(c), true)) {
                c->deleteSelf();
            } else {
                filtered->add(c);
            }
        }
        delete all;
        if (filtered->getCount() == 0) {
            delete filtered;
            return nullptr;
        }
        controllerListPtr_ = filtered;
        lastDisplayId_ = -1;
        for (U32 i = 0; i < controllerListPtr_->getCount(); ++i) {
            Controller* c = controllerListPtr_->get(static_cast<U16>(i));
            c->getControllerId()->setDisplayId(nextDisplayId(c));
        }
    }
    U32 count = controllerListPtr_->getCount();
    auto* result = new ArrayList<CpController*>(static_cast<U16>(count));
    delete unclassedControllers_;
    unclassedControllers_ = new ControllerList(4);
    for (U32 i = 0; i < count; ++i) {
        Controller* c = controllerListPtr_->get(static_cast<U16>(i));
        auto* copy = new CmdObject(static_cast<CmdObject*>(parsed), c->getControllerId()->getDisplayId());
        copy->setDisplayControllerId(c->getControllerId()->getDisplayId());
        CpController* cp = CpControllerFactory::getInstance()->create(c, copy);
        if (cp == nullptr) {
            // Reported on its own; the other controllers still run.
            delete copy;
            unclassedControllers_->add(c);
            continue;
        }
        result->add(cp);
    }
    return result;
}

bool CpControllerMgmt::passHealthGate(Controller* controller, const GateInput& in, bool* safeModeNote,
                                      ParsedObject* parsed)
{
    TriModeCtrlId* id = identityOf(controller);
    U32 state = id->getAdapterStatus();
    U8 number = id->getDisplayId();
    if (id->getSafeModeStatus() != 0) {
        *safeModeNote = true;
    }
    bool permission = in.exceptionPermission;
    if (isUnrecoverableForCommands(state)) {
        permission = false;
    } else if (in.busy && !isSASObjController) {
        permission = false;
    } else if (in.busy && isSASObjController) {
        // Only controllers that can take commands at all get through while one is busy.
        permission = true;
    }
    char sasText[50] = {};
    U64 wwid = 0;
    bool pageRead = false;
    bool pageTried = in.allControllersPath || (state == kAdapterOperational && id->getInitRetCode() == 0);
    if (pageTried) {
        pageRead = readSasText(controller, sasText, &wwid);
        if (in.allControllersPath && state == kAdapterOperational && pageRead && id->getInitRetCode() == 0 &&
            isSASObjController) {
            id->setSASAddress(wwid);
        }
        if (isSASObjController && state == kAdapterOperational && !pageRead) {
            permission = false;
        }
    }
    if (in.busy && !permission) {
        state = kAdapterBusy;
        *safeModeNote = false;
    }
    std::string text = getAdapterStatusStr(state, number, sasText);
    char* reportSas = in.allControllersPath ? sasText : parsed->getSasAddr();
    CmdToolManager* manager = CmdToolManager::getInstance();
    if (!permission && !text.empty()) {
        DEBUG_LOG(3, "CpControllerMgmt::passHealthGate ctrl %u refused: state %u", number, state);
        manager->handleOutput(-1, text, number, reportSas, *safeModeNote);
        return false;
    }
    if (permission || state == kAdapterOperational) {
        if (id->getInitRetCode() != 0) {
            manager->handleOutput(-1, id->getInitErrMsg(), number, reportSas, *safeModeNote);
            return false;
        }
        if (id->getCompatibilityErrorCondition() != 0) {
            manager->handleOutput(-1, kIncompatibleText, number, reportSas, *safeModeNote);
            return false;
        }
        return true;
    }
    // A state without a text of its own: the controller is not run.
    manager->handleOutput(-1, getAdapterStatusStr(255, number, sasText), number, reportSas, *safeModeNote);
    return false;
}

void CpControllerMgmt::releaseRun(ArrayList<ParsedObject*>* parsedObjects)
{
    if (madeCpControllers_ != nullptr) {
        for (U32 i = 0; i < madeCpControllers_->getCount(); ++i) {
            CpController* cp = madeCpControllers_->get(static_cast<U16>(i));
            // Parsed commands of the command manager's list stay with it.
            if (parsedObjects != nullptr) {
                for (U32 k = 0; k < parsedObjects->getCount(); ++k) {
                    if (parsedObjects->get(static_cast<U16>(k)) == cp->getParsedObject()) {
                        cp->releaseParsedObject();
                        break;
                    }
                }
            } else {
                cp->releaseParsedObject();
            }
            delete cp;
        }
        delete madeCpControllers_;
        madeCpControllers_ = nullptr;
    }
    delete unclassedControllers_;
    unclassedControllers_ = nullptr;
    if (controllerListPtr_ != nullptr) {
        for (U32 i = 0; i < controllerListPtr_->getCount(); ++i) {
            controllerListPtr_->get(static_cast<U16>(i))->deleteSelf();
        }
        delete controllerListPtr_;
        controllerListPtr_ = nullptr;
    }
    deleteWithElements(controllerIdListPtr_);
    controllerIdListPtr_ = nullptr;
    lastDisplayId_ = -1;
}

int CpControllerMgmt::process(ArrayList<ParsedObject*>* parsedObjectListPtr)
{
    char version[100] = {};
    getCliVersion(version, sizeof version);
    DEBUG_LOG(3, "Entering CpControllerMgmt::process version %s interface 1:93", version);
    g_lCtMgmtCtrlCnt = parsedObjectListPtr->getCount();
    g_lCtMgmtCtrlCntIndex = g_lCtMgmtCtrlCnt;
    gResStr = Resource::getInstance();
    int status = 0;
    if (madeCpControllers_ == nullptr) {
        madeCpControllers_ = new ArrayList<CpController*>(4);
    }
    CmdToolManager* manager = CmdToolManager::getInstance();
    VurEzezIrodererirEdezaror* explorer = VurEzezIrodererirEdezaror::getInstance();
    // The permission depends on the whole list alone, which the run does not change:
    // asked once, not again per parsed command (each asking reads every option of every
    // copy, so a long controller list took time cubic in its length).
    bool exceptionPermission = checkCommand(parsedObjectListPtr);

    for (U32 i = 0; i < parsedObjectListPtr->getCount(); ++i) {
        ParsedObject* parsed = parsedObjectListPtr->get(static_cast<U16>(i));
        U16 token = parsed->getTokenId();
        U8 display = parsed->getDisplayControllerId();
        GateInput gate{exceptionPermission, false, false};
        bool safeModeNote = false;
        ArrayList<CpController*> run(4);

        if (parsed->namesNoController()) {
            char text[64];
            std::snprintf(text, sizeof text, "Controller %u not found", display);
            manager->handleOutputForNumber(-1, text, display);
            status = -1;
            continue;
        }

        if (display == ParsedObject::DISPLAY_ALL_CONTROLLERS) {
            gate.allControllersPath = true;
            ArrayList<CpController*>* all = getAllCpControllers(parsed);
            bool reported = false;
            if (all != nullptr) {
                U32 unclassed = unclassedControllers_ != nullptr ? unclassedControllers_->getCount() : 0;
                g_lCtMgmtCtrlCnt = static_cast<S64>(all->getCount() + unclassed);
                g_lCtMgmtCtrlCntIndex = g_lCtMgmtCtrlCnt;
                for (U32 k = 0; k < controllerListPtr_->getCount(); ++k) {
                    if (identityOf(controllerListPtr_->get(static_cast<U16>(k)))->getAdapterStatus() == kAdapterBusy) {
                        gate.busy = true;
                    }
                }
                for (U32 k = 0; k < all->getCount(); ++k) {
                    CpController* cp = all->get(static_cast<U16>(k));
                    madeCpControllers_->add(cp);
                    if (cp->getController() == nullptr) {
                        continue;
                    }
                    if (passHealthGate(cp->getController(), gate, &safeModeNote, parsed)) {
                        run.add(cp);
                    } else {
                        reported = true;
                        status = -1;
                    }
                }
                for (U32 k = 0; k < unclassed; ++k) {
                    ControllerId* id = unclassedControllers_->get(static_cast<U16>(k))->getControllerId();
                    char text[64];
                    std::snprintf(text, sizeof text, "Controller %u not found", id->getDisplayId());
                    manager->handleOutput(-1, text, id->getDisplayId(), nullptr, false);
                    reported = true;
                    status = -1;
                }
                delete all;
            }
            if (run.getCount() == 0) {
                if (isControllerlessToken(token, true)) {
                    auto* cp = new CpController(nullptr, parsed);
                    madeCpControllers_->add(cp);
                    run.add(cp);
                } else if (!reported && controllerIdListPtr_ == nullptr && explorer->getInitFailureStatus() != 0) {
                    // A library that did not start is a failure, not an empty system.
                    manager->handleOutput(-1, explorer->getInitFailureText(), 255, nullptr, false);
                    status = -1;
                    continue;
                } else if (!reported) {
                    // A success unless the document could not reach the log file.
                    int result = manager->handleOutput(0, kNoControllerText, 255, nullptr, false);
                    if (result != 0) {
                        status = result;
                    }
                    continue;
                } else {
                    status = -1;
                    break;
                }
            }
        } else {
            CpController* cp = getCpController(parsed);
            if (cp != nullptr) {
                madeCpControllers_->add(cp);
            }
            if (cp != nullptr && cp->getController() != nullptr) {
                for (U32 k = 0; k < controllerIdListPtr_->getCount(); ++k) {
                    auto* id = static_cast<TriModeCtrlId*>(controllerIdListPtr_->get(static_cast<U16>(k)));
                    if (id->getAdapterStatus() == kAdapterBusy) {
                        gate.busy = true;
                    }
                }
                if (!passHealthGate(cp->getController(), gate, &safeModeNote, parsed)) {
                    status = -1;
                    continue;
                }
            } else if (cp == nullptr) {
                if (controllerIdListPtr_ == nullptr && explorer->getInitFailureStatus() != 0) {
                    manager->handleOutput(-1, explorer->getInitFailureText(), display, parsed->getSasAddr(), false);
                } else {
                    char text[160];
                    if (isSASObjController) {
                        std::snprintf(text, sizeof text, "Controller %s not found", parsed->getSasAddr());
                    } else {
                        std::snprintf(text, sizeof text, "Controller %u not found", display);
                    }
                    manager->handleOutput(-1, text, display, parsed->getSasAddr(), false);
                }
                status = -1;
                continue;
            }
            run.add(cp);
        }

        for (U32 k = 0; k < run.getCount(); ++k) {
            initCmdSubPro();
            int result = run.get(static_cast<U16>(k))->process();
            // The configuration graph is read afresh for every controller's command.
            ConfigDataManager::freeList();
            if (result != 0) {
                status = result;
            }
        }
        json::Writer::endCommand();
    }

    int closeStatus = explorer->cleanUp();
    if (closeStatus != 0) {
        status = closeStatus;
    }
    releaseRun(parsedObjectListPtr);
    DEBUG_LOG(4, "Exiting CpControllerMgmt::process status %d", status);
    return status;
}
