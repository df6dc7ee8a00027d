#pragma once
// Stand-in: the drive data manager's registry and enclosure list, with the
// signatures of the drive data model, until its enclosure cache lands and replaces
// this file. The stand-in lists no enclosure unless a test gives it some.
#include <vector>

#include "base/ArrayList.h"
#include "base/Types.h"
#include "data/ControllerRegistry.h"

class Controller;

// An enclosure list entry: the fields the controller status reads.
struct CLI_ENCL_INFO {
    U16 deviceId;  // persistent id
    U8 enclState;  // 0 not reported, 1 OK, 2 faulty, 3 needs attention
    U8 isFault;
};

class DriveDataManager {
 public:
    static constexpr U8 kMaxManagers = 64;
    static DriveDataManager* getInstance(Controller* controller);
    Controller* getController() const { return controllerPtr_; }

    // Appends one new entry per enclosure, which the caller owns.
    int getAllEnclosureList(ArrayList<CLI_ENCL_INFO*>* list);

    static void resetForTest();
    // Test support only: the enclosures listed, and the status the list answers.
    void setEnclosuresForTest(std::vector<CLI_ENCL_INFO> enclosures, int status);

 private:
    explicit DriveDataManager(Controller* controller) : controllerPtr_(controller) {}
    DriveDataManager(const DriveDataManager&) = delete;
    DriveDataManager& operator=(const DriveDataManager&) = delete;

    static ControllerRegistry<DriveDataManager, kMaxManagers> registry_;
    Controller* controllerPtr_;  // not owned
    std::vector<CLI_ENCL_INFO> enclosures_;
    int listStatus_ = 0;
};
