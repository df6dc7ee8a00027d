#pragma once
// The processor registry: command id -> the creators of its processor, asked with the
// command-side controller's type.
#include "base/ArrayList.h"
#include "base/Callback.h"
#include "base/Types.h"
#include "frontend/dispatch/CommandProcessor.h"

class CpController;
class ParsedObject;

using CpCreateMethod = CBFunctor1wRet<unsigned short, CommandProcessor*>;

class CpFactory {
 public:
    static constexpr U16 MAX_FIRST_OPTION_TOKENS = 255;
    static constexpr U8 MAX_CREATORS_PER_ID = 20;

    static CpFactory* getInstance();

    // Ids above 254 and a 21st creator for one id are dropped without a word.
    void registerCreateMethod(unsigned short tokenId, CpCreateMethod method);
    // The first creator of the command's id that accepts the controller's type, or null.
    CommandProcessor* create(CpController* cpControllerPtr, ParsedObject* parsedObjectPtr);
    // True when NO creator is registered under the id.
    bool isRegistered(unsigned short tokenId) const;

    // Fills the registry; set by the processor layer at start-up.
    static void (*registrationHook)();

    // Test support only: every slot emptied, and registration allowed to run again.
    static void resetForTest();

 private:
    // Constant, so that the registry starts as untouched zero pages. Creators are kept in
    // one list in registration order rather than in a 255 x 20 table: registering writes
    // only the pages the list fills, not one page for each id scattered over 165 KB.
    constexpr CpFactory() {}
    struct Creator {
        U16 id = 0;
        CpCreateMethod method;
    };
    U8 creatorCount_[MAX_FIRST_OPTION_TOKENS] = {};
    U16 creatorsUsed_ = 0;
    Creator creators_[MAX_FIRST_OPTION_TOKENS * MAX_CREATORS_PER_ID];
};

// Enters T::create under every id of T::getSupportedTokenId().
template <class T>
void cpRegisterProcessor()
{
    CpCreateMethod method = makeFunctor(static_cast<CpCreateMethod*>(nullptr), &T::create);
    CpFactory* factory = CpFactory::getInstance();
    ArrayList<unsigned short>* ids = T::getSupportedTokenId();
    for (U16 i = 0; i < ids->getCount(); ++i) {
        factory->registerCreateMethod(ids->get(i), method);
    }
    delete ids;
}

template <class T>
class CpRegistration {
 public:
    CpRegistration() { cpRegisterProcessor<T>(); }
    virtual ~CpRegistration() {}
};

template <class T>
class CpSubRegistration {
 public:
    CpSubRegistration() { cpRegisterProcessor<T>(); }
    virtual ~CpSubRegistration() {}
};

// Registers every processor, once per process.
void initCmdSubPro();
