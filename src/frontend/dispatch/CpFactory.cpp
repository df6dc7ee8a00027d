#include "frontend/dispatch/CpFactory.h"

#include "frontend/dispatch/CpController.h"
#include "grammar/CmdObject.h"

void (*CpFactory::registrationHook)() = nullptr;

namespace {
int g_firstTime = 1;
}

CpFactory* CpFactory::getInstance()
{
    // Made by the compiler: no constructor runs and no page is touched before a slot is.
    static constinit CpFactory gCpFactory_;
    return &gCpFactory_;
}

void CpFactory::registerCreateMethod(unsigned short tokenId, CpCreateMethod method)
{
    if (tokenId >= MAX_FIRST_OPTION_TOKENS) {
        return;
    }
    _CpCreateMethodListInfoT& slot = createMethodList_[tokenId];
    if (slot.count >= MAX_CREATORS_PER_ID) {
        return;
    }
    slot.methodList[slot.count++] = method;
}

CommandProcessor* CpFactory::create(CpController* cpControllerPtr, ParsedObject* parsedObjectPtr)
{
    auto* cmd = dynamic_cast<CmdObject*>(parsedObjectPtr);
    if (cmd == nullptr || cpControllerPtr == nullptr) {
        return nullptr;
    }
    U16 id = cmd->getCmdProcessorID();
    if (id >= MAX_FIRST_OPTION_TOKENS) {
        return nullptr;
    }
    const _CpCreateMethodListInfoT& slot = createMethodList_[id];
    for (U8 i = 0; i < slot.count; ++i) {
        CommandProcessor* processor = slot.methodList[i](cpControllerPtr->getCpControllerType());
        if (processor != nullptr) {
            return processor;
        }
    }
    return nullptr;
}

bool CpFactory::isRegistered(unsigned short tokenId) const
{
    return tokenId >= MAX_FIRST_OPTION_TOKENS || createMethodList_[tokenId].count == 0;
}

void CpFactory::resetForTest()
{
    CpFactory* factory = getInstance();
    for (auto& slot : factory->createMethodList_) {
        slot.count = 0;
        for (auto& method : slot.methodList) {
            method = CpCreateMethod();
        }
    }
    g_firstTime = 1;
}

void initCmdSubPro()
{
    if (g_firstTime == 0) {
        return;
    }
    g_firstTime = 0;
    if (CpFactory::registrationHook != nullptr) {
        CpFactory::registrationHook();
    }
}
