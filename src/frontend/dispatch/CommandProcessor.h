#pragma once
// The abstract command processor and the helpers every processor class shares.
#include <initializer_list>

#include "base/ArrayList.h"
#include "base/Types.h"

class CpController;
class ParsedObject;

class CommandProcessor {
 public:
    virtual int process(CpController* cpController, ParsedObject* parsed) = 0;
    virtual bool isDone() { return true; }
    virtual ~CommandProcessor() {}

    // Every enclosure id counts as valid.
    int validateEnclId(CpController* cpController, U16* enclId);
};

// Hexadecimal text to number: leading blanks and "0x" skipped, stops at the first
// character that is no hex digit; keeps the low 64 bits.
U64 atoh(const char* str);

// The accepted-type check of a processor's create: fills the class's list on first
// use, then looks the type up in it.
bool cpAcceptsControllerType(ArrayList<unsigned short>& supportedCtlTypeList, std::initializer_list<U16> types,
                             U16 controllerType);

// The id list a processor class answers from getSupportedTokenId (owned by the caller).
ArrayList<unsigned short>* cpSupportedTokenIds(U16 id);
