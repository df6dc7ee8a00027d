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
    if (creatorCount_[tokenId] >= MAX_CREATORS_PER_ID) {
        return;
    }
    ++creatorCount_[tokenId];
    creators_[creatorsUsed_++] = Creator{tokenId, method};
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
    for (U16 i = 0; i < creatorsUsed_; ++i) {
        if (creators_[i].id != id) {
            continue;
        }
        CommandProcessor* processor = creators_[i].method(cpControllerPtr->getCpControllerType());
        if (processor != nullptr) {
            return processor;
        }
    }
    return nullptr;
}

bool CpFactory::isRegistered(unsigned short tokenId) const
{
    return tokenId >= MAX_FIRST_OPTION_TOKENS || creatorCount_[tokenId] == 0;
}

void CpFactory::resetForTest()
{
    CpFactory* factory = getInstance();
    for (auto& count : factory->creatorCount_) {
        count = 0;
    }
    for (U16 i = 0; i < factory->creatorsUsed_; ++i) {
        factory->creators_[i] = Creator();
    }
    factory->creatorsUsed_ = 0;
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
