#pragma once
// A hot spare: its drive and, for a dedicated spare, the arrays it protects.
#include "data/config/RaidElement.h"
#include "output/json/Elements.h"
#include "wire/qk8/Config.h"

class SpareData : public RaidElementData {
 public:
    SpareData(Controller* controller, RaidElementId* id) : RaidElementData(controller, id) {}
    virtual int isEnclAffinity(bool* affinity) = 0;
    virtual int isRevertible(bool* revertible) = 0;
};

class SpareDataQki : public SpareData {
 public:
    SpareDataQki(Controller* controller, RaidElementId* id) : SpareData(controller, id) {}
    void setQkSpare(QK8_SPARE* spare) { qkSparePtr_ = spare; }
    int isEnclAffinity(bool* affinity) override;
    int isRevertible(bool*) override { return 0; }
    std::string toString() override { return {}; }

 private:
    QK8_SPARE* qkSparePtr_ = nullptr;  // the configuration's record, not owned
};

class Spare : public RaidElement {
 public:
    Spare(SpareData* data, Controller* controller) : RaidElement(data, controller), spareDataPtr_(data) {}
    ~Spare() override;
    std::string toString() override;
    static RaidElement* create(RaidElementData* data, Controller* controller);

    int assignPd(PhysicalDevice* pd);
    int assignArray(Array* array);
    int getPd(PhysicalDevice** pd);
    // The protected arrays; -1 for a global spare.
    int getArrayList(ReArrayList** list);
    int isEnclAffinity(bool* affinity) { return spareDataPtr_->isEnclAffinity(affinity); }
    int isRevertible(bool* revertible) { return spareDataPtr_->isRevertible(revertible); }
    // The spare section of its drive's detailed output.
    int SpareInfo(json::Object& o);

 private:
    SpareData* spareDataPtr_;
    PhysicalDevice* pdPtr_ = nullptr;
    ReArrayList* arrayListPtr_ = nullptr;
};
