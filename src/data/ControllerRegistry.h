#pragma once
// The per-controller registry every data manager kind shares: at most one manager per
// controller object, found again on later requests and kept for the rest of the run.
#include "base/Types.h"
#include "output/DebugFileLogger.h"

class Controller;

template <class Manager, U8 Slots = 64>
class ControllerRegistry {
 public:
    static constexpr U8 kSlots = Slots;

    constexpr ControllerRegistry() = default;
    ControllerRegistry(const ControllerRegistry&) = delete;
    ControllerRegistry& operator=(const ControllerRegistry&) = delete;

    // The controller's manager: the registered one, or a new one from make(controller),
    // registered. Null for a null controller, and when the registry is full (logged
    // under `owner`, the manager kind's name).
    template <class Make>
    Manager* findOrAdd(Controller* controller, const char* owner, Make make)
    {
        if (controller == nullptr) {
            return nullptr;
        }
        for (U8 i = 0; i < count_; ++i) {
            if (slots_[i]->getController() == controller) {
                return slots_[i];
            }
        }
        if (count_ >= Slots) {
            DEBUG_LOG(1, "%s::getInstance - registry full (%d managers), no manager for the controller", owner, Slots);
            return nullptr;
        }
        Manager* manager = make(controller);
        slots_[count_++] = manager;
        return manager;
    }

    U8 count() const { return count_; }

    // Test support only: every manager released, the registry empty.
    void releaseAll()
    {
        for (U8 i = 0; i < count_; ++i) {
            delete slots_[i];
            slots_[i] = nullptr;
        }
        count_ = 0;
    }

 private:
    Manager* slots_[Slots] = {};
    U8 count_ = 0;
};
