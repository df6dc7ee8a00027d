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
    // As handleOutput for a controller named by a number that is no display id (a typed
    // 252, 254 or 255): "Controller" shows the number whatever its value.
    int handleOutputForNumber(int retCode, std::string opStat, unsigned number);
    bool isNPCLI() const { return isNPCLI_; }

    // Filled by the dispatch layer when it starts; without one every command is refused.
    static void setDispatch(Dispatch dispatch);

 private:
    CmdToolManager() : isNPCLI_(false) {}
    // Fills the list with one copy per addressed controller; *refused tells that a
    // number was refused here.
    void selectControllers(CmdObject* cmdObj, bool dummyParse, ArrayList<ParsedObject*>* list, bool* refused);
    // number -1: no "Controller" in the report.
    int report(int retCode, const std::string& opStat, int number, const char* strSAS, bool inSafeMode);
    // Ends the run's output (printer, JSON frame, envelope); returns the run's status.
    int closeRun(int status);

    bool isNPCLI_;
};

// The texts around everything a run prints.
extern const char* const kEnvelopeOpening;
extern const char* const kEnvelopeClosing;
