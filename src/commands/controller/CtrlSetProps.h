#pragma once
// The working state of one controller property command and the one table of its
// properties. A property of the common pattern is a row alone (label, range and its
// message, getter and setter, the width of the value passed, the row form); one that
// departs from it names its own function, which uses the row's label and calls.
#include <span>
#include <string>

#include "base/Types.h"
#include "output/json/Elements.h"

class Controller;
class CpController;
class ParsedObject;
class CtrlDataManager;
class ConfigDataManager;
class KeyValue;
class KeyValueAdapter;
class StCtPrCp;

struct CtrlSetProp;

struct CtrlSetRun {
    StCtPrCp& cp;
    CpController* cpController;
    ParsedObject* parsed;
    Controller* controller;
    CtrlDataManager& ctrl;
    ConfigDataManager& config;
    KeyValueAdapter& options;

    int index = 0;  // the option being handled; a property that takes a follower moves it on
    // The forms of the option's value text.
    U8 ivalue8 = 0;
    U16 value16 = 0;
    U32 value32 = 0;
    std::string value8{};    // upper-cased
    std::string typed{};     // as typed
    std::string follower{};  // the consumed follower's text, upper-cased; empty when none

    int retCode = 0;
    bool partialErr = false;
    std::string tokenAttr{};
    json::Array arrSuccess{};
    json::Array arrErr{};
    // The result rows of changes the controller took at once: a failing write-back
    // does not undo them, so they are still shown.
    json::Array arrSent{};

    // The next option as the follower: its text upper-cased, and the loop goes on
    // after it. Past the last option nothing is read and the text is empty.
    std::string takeFollower();

    // The getter's modifiable flag; false after the non-modifiable row.
    bool modifiable(const CtrlSetProp& prop);

    // Rows labelled with tokenAttr. Every failure row sets partialErr.
    void failure(int code, const std::string& errType, const std::string& message);
    void nonModifiable();
    // -1, "CLI" and the text.
    void rejected(const std::string& message);
    void rejectedMessage(int messageId);
    // The call's status with the text and type of the last controller response.
    void firmwareError(int status);
    // The same with the type "CLI".
    void firmwareErrorCli(int status);
    void text(const std::string& value);
    void number(long value);
    void onOff(bool on) { text(on ? "On" : "Off"); }
    // The last result row is of a change sent at once, not at the write-back.
    void sentAtOnce();
};

// The getter's modifiable flag (the value and populated flag are not consulted) and
// the setter of one property, whatever their value types.
using CtrlSetGet = int (*)(CtrlDataManager& ctrl, bool* isModifiable);
using CtrlSetSet = int (*)(CtrlDataManager& ctrl, U32 value);

// The value handed to the setter.
enum class CtrlSetValue : U8 {
    OnOff,  // 1 for "on" in any case, else 0
    Byte,   // ivalue8
    Word,   // value16
    Long,   // value32
};

// The result row.
enum class CtrlSetRow : U8 {
    Number,   // the value passed, as a number
    OnOff,    // "On" for 1, "Off" for 0
    Texts,    // texts[value], each filled with the value ("%d")
    OneText,  // texts[0] filled with the value, for every value
    Word,     // the value text upper-cased
};

// What follows the property option: nothing, or the next option, taken by the frame
// before the property runs (its text in CtrlSetRun::follower). A sub-option is read
// by key by its property; the loop passes over it.
enum class CtrlSetFollower : U8 { None, Next, SubOption };

struct CtrlSetProp {
    U16 token;
    // Null for the row the option finds; else the word (drive type, transport, kind)
    // that selects this row among the rows of the same token.
    const char* variant;
    // The label: "[STR_PD_OBJ]"-style placeholders are the edition's words; null when
    // labelMessage names a catalogue text, or the property labels its rows itself.
    const char* label;
    int labelMessage;
    // value32 from min to max, else rangeMessage; no test when rangeMessage is 0.
    U32 min, max;
    int rangeMessage;
    CtrlSetGet get;
    CtrlSetSet set;
    CtrlSetValue value;
    CtrlSetRow row;
    std::span<const char* const> texts;
    CtrlSetFollower follower;
    // A property that departs from the common pattern; null for the pattern.
    void (*run)(CtrlSetRun& run, const CtrlSetProp& prop);
};

// The text with every letter upper-cased.
std::string ctrlSetUpper(std::string text);
// The first option with the key, or null.
KeyValue* ctrlSetFirst(const KeyValueAdapter& options, int token);

// The label of a property in the controller's wording.
std::string ctrlSetLabel(const CtrlSetProp& prop);
// One property option: its value's forms read, its follower taken when it has one,
// and the property handled.
void ctrlSetRunProperty(CtrlSetRun& run, const CtrlSetProp& prop, const KeyValue& option);
// The common pattern with the value to store and the value its row shows.
void ctrlSetCommon(CtrlSetRun& run, const CtrlSetProp& prop, U32 stored, U32 shown);
// The common pattern with the value of the row's width.
void ctrlSetPattern(CtrlSetRun& run, const CtrlSetProp& prop);

std::span<const CtrlSetProp> ctrlSetProps();
const CtrlSetProp* findCtrlSetProp(U16 token);

// The catalogue message that refuses a local time of the host (the year is tested
// first), or 0 for a time that is sent.
int ctrlSetTimeRefusal(int year, int month, int day, int hour, int minute, int second);
