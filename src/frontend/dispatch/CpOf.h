#pragma once
// The base of every command processor class: its registration (create and
// getSupportedTokenId) read from the class's kCpName/kCpId/kCpTypes, and begin, which
// finds what the command works on and answers a missing piece in one way.
#include <initializer_list>
#include <optional>
#include <string>

#include "base/ArrayList.h"
#include "base/Types.h"
#include "frontend/dispatch/CommandProcessor.h"
#include "grammar/KeyValue.h"
#include "output/CLIHelper.h"

class CmdObject;
class ConfigDataManager;
class Controller;
class CpController;
class CtrlDataManager;
class DriveDataManager;
class ParsedObject;
class VolumeDataManager;

// The data managers a processor asks begin for, a bit set; they are found in this
// order, each only when asked for (finding one writes trace lines).
namespace cpneeds {
constexpr U8 kNone = 0;
constexpr U8 kCtrl = 1;
constexpr U8 kDrives = 2;
constexpr U8 kVolumes = 4;
constexpr U8 kConfig = 8;
constexpr U8 kAllManagers = kCtrl | kDrives | kVolumes | kConfig;
}  // namespace cpneeds

// What begin found: the command, its options, the controller (null for a command
// without one) and the managers asked for.
struct CpStart {
    Controller* controller = nullptr;
    CmdObject* cmd = nullptr;
    std::optional<KeyValueAdapter> options;
    CtrlDataManager* ctrl = nullptr;
    DriveDataManager* drives = nullptr;
    VolumeDataManager* volumes = nullptr;
    ConfigDataManager* config = nullptr;
};

// Fills `start`; false when the parsed command or its options are missing, or a
// manager asked for cannot be had (no controller, or its registry is full).
bool cpFindStart(CpController* cpController, ParsedObject* parsed, U8 needs, CpStart& start);

// A manager, or several, a processor cannot work without, and the message (a catalogue
// id) that answers its absence.
struct CpNeed {
    U8 managers;
    int message;
};

// Whether `start` holds every manager of the set.
bool cpHasManagers(const CpStart& start, U8 managers);
// The catalogue text of a message in the edition's words ("" for an unknown id).
std::string cpMessageText(int id);

template <class Self>
class CpOf : public CommandProcessor, public CLIHelper {
 public:
    static Self* create(unsigned short controllerType)
    {
        static ArrayList<unsigned short> supportedCtlTypeList(4);
        return cpAcceptsControllerType(supportedCtlTypeList, Self::kCpTypes, controllerType) ? new Self() : nullptr;
    }
    static ArrayList<unsigned short>* getSupportedTokenId() { return cpSupportedTokenIds(Self::kCpId); }

 protected:
    // 0 with `start` filled; otherwise the failure answer, written: the failure
    // document without description, and -1 for the process to return.
    int begin(CpController* cpController, ParsedObject* parsed, U8 needs, CpStart& start)
    {
        return cpFindStart(cpController, parsed, needs, start) ? 0 : handleOutput(-1, "");
    }
    // The same, with messages: a missing manager is answered with the message of the
    // first of `missing` that names it (they are asked in their order, after every
    // manager was looked up), any other failure with the failure document alone.
    int begin(CpController* cpController, ParsedObject* parsed, U8 needs, CpStart& start,
              std::initializer_list<CpNeed> missing)
    {
        const bool found = cpFindStart(cpController, parsed, needs, start);
        if (start.cmd != nullptr && start.options.has_value()) {
            for (const CpNeed& need : missing) {
                if (!cpHasManagers(start, need.managers)) {
                    return handleOutput(-1, cpMessageText(need.message));
                }
            }
        }
        return found ? 0 : handleOutput(-1, "");
    }
};
