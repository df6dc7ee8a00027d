#pragma once
// The working state of one controller show command, which its plain show and the
// property cases share, and the table that maps an option's token to its case.
#include <span>
#include <string>

#include "base/Types.h"
#include "output/json/Elements.h"

class Controller;
class CtrlDataManager;
class DriveDataManager;
class VolumeDataManager;
class ConfigDataManager;
class KeyValueAdapter;
class SwCtPrCp;

struct CtrlPropWalk {
    SwCtPrCp& cp;  // the processor: its shared output state and its row builders
    Controller* controller;
    CtrlDataManager& ctrl;
    DriveDataManager& drives;
    VolumeDataManager& volumes;
    ConfigDataManager& config;
    KeyValueAdapter& options;

    json::Array ok{};   // "Controller Properties"
    json::Array err{};  // the detailed status
    bool failed = false;
    std::string description{};  // the command description (the PCI information case sets it)
    U16 maxVd = 0;              // the last virtual-drive limit read by a defaults case

    // Zeroed (first 100 characters) before every option.
    char scratch[1024] = {};
    char scratch2[256] = {};

    // Set by a case that ends the command; `result` is then the command's result.
    bool ended = false;
    int result = 0;

    // Row helpers of the common pattern. `status` is the getter's status: it fails
    // when it is not 0 as a whole, and its low byte is what the row reports.
    void failure(int status, const std::string& key);             // library text or "", into err
    void unavailable(const std::string& key);                     // -1, "Unavailable", "CLI", into err
    void text(const std::string& key, const std::string& value);  // string "Value", into ok
    void number(const std::string& key, long value);              // numeric "Value", into ok
    // A capability the controller lacks: 255, catalogue text `messageId`, "CLI", into err.
    void unsupported(const std::string& key, int messageId);
    // Ends the command: handleOutput(-1, catalogue text `messageId`), nothing else shown.
    void end(int messageId);
};

struct CtrlPropCase {
    U16 token;
    // The row key; "%s" and catalogue placeholders are filled by the case. Null for a
    // case whose rows are keyed otherwise (several rows, or a data manager's rows).
    const char* key;
    void (*run)(CtrlPropWalk& walk, const CtrlPropCase& row);
    // Not 0: the key is this catalogue text (in the controller's wording).
    int keyMessage = 0;
};

// The key of a case: its catalogue text, or its own text with the words of the
// controller's wording in place of the placeholders ("[STR_PD_OBJ]").
std::string ctrlPropKey(const CtrlPropCase& row);

// The cases in token order, one table.
std::span<const CtrlPropCase> ctrlPropCases();
const CtrlPropCase* findCtrlPropCase(U16 token);

// The common property pattern for a getter of the controller properties: failure row,
// value row via `Render`, or the Unavailable row. `Render` adds the success row.
template <typename T>
using CtrlPropGetter = int (CtrlDataManager::*)(T*, bool*, bool*);

template <typename T, CtrlPropGetter<T> Get, void (*Render)(CtrlPropWalk&, const std::string& key, T value)>
void ctrlPropCommon(CtrlPropWalk& walk, const CtrlPropCase& row);
