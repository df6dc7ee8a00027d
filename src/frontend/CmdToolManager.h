#pragma once
// The command manager: one normalised command line in, one XML document on standard
// output and the command's status out.
#include <string>

#include "base/ArrayList.h"
#include "base/Types.h"
#include "grammar/Token.h"

class CmdObject;
class ParsedObject;

class CmdToolManager {
 public:
    // The dispatch of the parsed commands, one per addressed controller.
    using Dispatch = int (*)(ArrayList<ParsedObject*>* parsedObjects);

    static CmdToolManager* getInstance();
    virtual ~CmdToolManager() {}

    int createCmdString(char* inputStr, std::string& outputStr);
    int process(const std::string& cliOption, CmdObject* cmdObjPtr);
    int handleTokens(TokenList* tokenListPtr);
    int handleOutput(int retCode, std::string opStat, U8 adpDisplayId, char* strSAS, bool inSafeMode);
    bool isNPCLI() const { return isNPCLI_; }

    // Filled by the dispatch layer when it starts; without one every command is refused.
    static void setDispatch(Dispatch dispatch);

 private:
    CmdToolManager() : isNPCLI_(false) {}
    void selectControllers(CmdObject* cmdObj, bool dummyParse, ArrayList<ParsedObject*>* list);

    bool isNPCLI_;
};

// The texts around everything a run prints.
extern const char* const kEnvelopeOpening;
extern const char* const kEnvelopeClosing;
