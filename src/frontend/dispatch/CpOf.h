#pragma once
// The base of every command processor class: its registration (create and
// getSupportedTokenId) read from the class's kCpName/kCpId/kCpTypes, and begin, which
// finds what the command works on and answers a missing piece in one way.
#include <functional>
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

// A manager, or several, a processor cannot work without, and the message (a catalogue
// id) that answers its absence.
struct CpNeed {
    U8 managers;
    int message;
};

// The message of a missing piece without one of its own: the failure document then has
// no description.
constexpr int kCpNoMessage = -1;

// Looks up the parsed command, its options and the managers of `needs` into `start`
// (every manager asked for is looked up, also after one is missing). Empty when all are
// there; otherwise the message that answers what is missing: the first row of `missing`
// whose managers are not all found, or kCpNoMessage (no command or options, or a
// missing manager no row names).
std::optional<int> cpLookUp(CpController* cpController, ParsedObject* parsed, U8 needs, CpStart& start,
                            std::initializer_list<CpNeed> missing);
// The same for managers a processor asks for at a later step of its own, the command
// already found.
std::optional<int> cpLookUpMore(CpStart& start, U8 needs, std::initializer_list<CpNeed> missing);

// Whether `start` holds every manager of the set.
bool cpHasManagers(const CpStart& start, U8 managers);
// Adds the managers of `needs` that `start` lacks, for a step that answers their absence
// in a way of its own; whether all of them are there.
bool cpMoreManagers(CpStart& start, U8 needs);
// The catalogue text of a message in the edition's words ("" for an unknown id).
std::string cpMessageText(int id);

// How a start answers a missing piece: by the message, and the status it returns.
using CpAnswer = std::function<int(int message)>;
// The failure document of `out` with the message's text, and -1.
int cpFailureDocument(CLIHelper& out, int message);

// begin for the helpers of a processor that work through its CLIHelper: 0 with `start`
// filled; otherwise the answer (by default `out`'s failure document).
int cpBegin(CLIHelper& out, CpController* cpController, ParsedObject* parsed, U8 needs, CpStart& start,
            std::initializer_list<CpNeed> missing = {}, const CpAnswer& answer = {});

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
    // 0 with `start` filled; otherwise the answer written (answerMissing), whose status
    // process returns at once. A missing manager is answered with the message of the
    // first of `missing` that names it (they are asked in their order, after every
    // manager was looked up), any other failure without a message.
    int begin(CpController* cpController, ParsedObject* parsed, U8 needs, CpStart& start,
              std::initializer_list<CpNeed> missing = {})
    {
        const std::optional<int> lack = cpLookUp(cpController, parsed, needs, start, missing);
        return lack.has_value() ? answerMissing(*lack) : 0;
    }
    // The managers of a later step of the processor's own (after a capability check),
    // answered as begin answers.
    int beginMore(CpStart& start, U8 needs, std::initializer_list<CpNeed> missing)
    {
        const std::optional<int> lack = cpLookUpMore(start, needs, missing);
        return lack.has_value() ? answerMissing(*lack) : 0;
    }
    // The answer to a missing piece: the failure document with the message's text, and
    // -1. A processor whose missing managers end otherwise says so here.
    virtual int answerMissing(int message) { return cpFailureDocument(*this, message); }
};
