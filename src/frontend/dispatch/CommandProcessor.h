#pragma once
// The abstract command processor and the helpers every processor class shares.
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

// The controller types a processor class accepts, as a bit set. A class writes its set
// once (its kCpTypes); its create and the registration table both read it.
namespace cptype {
constexpr U8 kNoController = 1;  // type 0: a command that addresses no controller
constexpr U8 kRaid = 2;          // type 17: a hardware-RAID controller
constexpr U8 kHba = 4;           // type 18: an HBA controller
constexpr U8 kAny = 0xFF;        // every type, those above and any other

constexpr bool accepts(U8 types, U16 controllerType)
{
    return types == kAny || (controllerType == 0 && (types & kNoController) != 0) ||
           (controllerType == 17 && (types & kRaid) != 0) || (controllerType == 18 && (types & kHba) != 0);
}
}  // namespace cptype

// The accepted-type check of a processor's create: fills the class's list from its
// type set on first use, then looks the type up in it. A class that accepts any type
// keeps no list.
bool cpAcceptsControllerType(ArrayList<unsigned short>& supportedCtlTypeList, U8 types, U16 controllerType);

// The id list a processor class answers from getSupportedTokenId (owned by the caller).
ArrayList<unsigned short>* cpSupportedTokenIds(U16 id);
