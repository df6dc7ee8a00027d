#pragma once
// The simulated host: driver instances and, behind each, a controller firmware that
// answers from a model of the controller's objects (platform/sim/model). Only
// platform/ and its tests see this.
#include <atomic>
#include <mutex>
#include <set>
#include <string>

#include "base/Types.h"
#include "platform/sim/instance/SimInstance.h"

// Parses a host description (JSON); false with the key and the reason on a fault,
// and then nothing of it is kept.
bool simParseHost(std::string text, SimHostModel& model, std::string& error);

// The one simulated host of the process.
class SimHost {
 public:
    static SimHost& instance();

    // Loads from the environment on first use: ZYLCLI2_HOST names the description
    // (unset: the built-in default host), ZYLCLI2_STATE the state file.
    void ensureLoaded();
    // Whether the host came up; a description that could not be read or parsed
    // leaves a host whose management interface does not start.
    bool usable();
    // Tests: load a description text (and state path) and register its interfaces.
    bool loadText(std::string text, const std::string& statePath, std::string* error = nullptr);
    // Tests: forget everything, unregister the interfaces.
    void reset();

    // The driver of instance `number` answers callback `id` (blocks in place).
    int invoke(U32 number, U32 id, U32 numParms, void** parms);
    // The host NVMe driver: its adapter listing and the admin commands of one adapter.
    int invokeNvmeListing(U32 id, U32 numParms, void** parms);
    int invokeNvme(U32 number, U32 id, U32 numParms, void** parms);

    // Test access to an instance's model (null when absent). Callers hold lock().
    SimInstance* find(U32 number);
    std::recursive_mutex& lock() { return mutex_; }

    // Persists the models of the controllers that changed (tests call it directly).
    void saveState();

 private:
    SimHost() = default;
    void loadFromEnvironment();
    void registerInterfaces();
    void applyState();
    void raiseEvents(SimInstance& inst, U32 callbackId);

    std::recursive_mutex mutex_;
    bool loaded_ = false;
    std::atomic<bool> ready_{false};  // loaded, and no load under way
    bool usable_ = false;
    SimHostModel model_;
    std::string statePath_;
    std::set<U32> changed_;  // instances whose model this process changed
};

// The host's loader as the management interface calls it (platform/HvkRegistry.h).
void simHostEnsureLoaded();
bool simHostUsable();
// Registers that loader; done before main in every program that links this file, and
// by the program's composition root, which names the host it runs against.
void simHostInstall();

// The built-in default host description.
const char* simDefaultHostText();

// Firmware of a controller behind the host NVMe driver: one admin command (the
// 120-byte block of the NVMe driver's callback 17).
void simNvmeAdminCommand(SimInstance& inst, void* block, SimChangeGuard& guard);
