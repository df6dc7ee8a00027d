#pragma once
// The configuration graph of one controller: every element (drive, array, drive
// group, virtual drive, span, hot spare) is an element object carrying the graph's
// links, a data object answering from the firmware records, and an id object naming
// it in firmware terms. An element owns its data object, a data object its id.
#include <string>

#include "base/ArrayList.h"
#include "base/Callback.h"
#include "base/Types.h"

class Controller;
class ControllerId;
class RaidElement;
class RaidElementData;
class PhysicalDevice;
class VirtualDisk;
class Array;
class DiskGroup;
class Spare;
class Span;

using ReArrayList = ArrayList<Array*>;
using PdList = ArrayList<PhysicalDevice*>;
using VdList = ArrayList<VirtualDisk*>;
using DgList = ArrayList<DiskGroup*>;
using SpareList = ArrayList<Spare*>;
using SpanList = ArrayList<Span*>;
using ReCreateMethod = CBFunctor2wRet<RaidElementData*, Controller*, RaidElement*>;

// Element type codes of the factory.
enum : U8 {
    RE_TYPE_PD = 1,
    RE_TYPE_VD = 2,
    RE_TYPE_ARRAY = 3,
    RE_TYPE_DG = 4,
    RE_TYPE_SPARE = 5,
    RE_TYPE_SPAN = 6,
};

// 0xFFFF in a 16-bit id: a value the firmware did not give.
constexpr U16 kNoId16 = 0xFFFF;

class RaidElementId {
 public:
    virtual std::string toString() = 0;
    virtual ~RaidElementId() {}
};

class ArrayId : public RaidElementId {};

class ArrayIdQki : public ArrayId {
 public:
    explicit ArrayIdQki(U16 arrayRef) : arrayRef_(arrayRef) {}
    U16 getArrayRef() const { return arrayRef_; }
    std::string toString() override { return {}; }

 private:
    U16 arrayRef_;
};

class DiskGroupId : public RaidElementId {
 public:
    explicit DiskGroupId(U8 displayId) : displayId_(displayId) {}
    U8 getDisplayId() const { return displayId_; }
    std::string toString() override { return {}; }

 private:
    U8 displayId_;
};

class PhysicalDeviceId : public RaidElementId {};

// A drive's identity: enclosure number and slot of its path, persistent id and the
// enclosure's persistent id (0xFFFF where the creator did not know one).
class PdIdQki : public PhysicalDeviceId {
 public:
    PdIdQki(U16 enclIndex, U16 slotNumber, U16 deviceId, U16 enclDeviceId)
        : enclIndex_(enclIndex), slotNumber_(slotNumber), deviceId_(deviceId), enclDeviceId_(enclDeviceId)
    {
    }
    U16 getEnclIndex() const { return enclIndex_; }
    U16 getSlotNumber() const { return slotNumber_; }
    U16 getDeviceId() const { return deviceId_; }
    U16 getEnclDeviceId() const { return enclDeviceId_; }
    std::string toString() override { return {}; }

 private:
    U16 enclIndex_;
    U16 slotNumber_;
    U16 deviceId_;
    U16 enclDeviceId_;
};

class VdId : public RaidElementId {
 public:
    explicit VdId(U16 displayId) : displayId_(displayId) {}
    U16 getDisplayId() const { return displayId_; }
    void setDisplayId(U16 id) { displayId_ = id; }
    virtual U16 getTargetId() const = 0;
    virtual bool operator==(const VdId& other) const = 0;

 private:
    U16 displayId_;
};

// A virtual drive's number /vN is its target id.
class VdIdQki : public VdId {
 public:
    VdIdQki(U16 displayId, U16 targetId, U16 seqNumber);
    U16 getTargetId() const override { return targetId_; }
    U16 getSeqNumber() const { return seqNumber_; }
    void setSeqNumber(U16 seq) { seqNumber_ = seq; }
    void setTargetId(U16 targetId);
    bool operator==(const VdId& other) const override;
    std::string toString() override { return {}; }

 private:
    U16 targetId_;
    U16 seqNumber_;
};

// A drive named by enclosure and slot.
class EnclSlotId {
 public:
    EnclSlotId(U16 enclId, U16 slotNumber) : enclId_(enclId), slotNumber_(slotNumber) {}
    virtual ~EnclSlotId() {}
    U16 getEnclId() const { return enclId_; }
    U16 getSlotNumber() const { return slotNumber_; }

 private:
    U16 enclId_;
    U16 slotNumber_;
};

class RaidElementData {
 public:
    RaidElementData(Controller* controller, RaidElementId* id);
    virtual std::string toString() = 0;
    virtual ~RaidElementData();
    RaidElementId* getId() const { return idPtr_; }
    Controller* getController() const { return controllerPtr_; }
    ControllerId* getControllerId() const { return controllerIdPtr_; }

 protected:
    Controller* controllerPtr_;
    ControllerId* controllerIdPtr_;
    RaidElementId* idPtr_;

 private:
    RaidElementData(const RaidElementData&) = delete;
    RaidElementData& operator=(const RaidElementData&) = delete;
};

class RaidElement {
 public:
    RaidElement(RaidElementData* data, Controller* controller) : controllerPtr_(controller), dataPtr_(data) {}
    virtual std::string toString() = 0;
    virtual ~RaidElement();
    RaidElementId* getId() const { return dataPtr_ ? dataPtr_->getId() : nullptr; }
    Controller* getController() const { return controllerPtr_; }

 protected:
    Controller* controllerPtr_;
    RaidElementData* dataPtr_;

 private:
    RaidElement(const RaidElement&) = delete;
    RaidElement& operator=(const RaidElement&) = delete;
};

// Drive groups carry no records of their own.
class DgData : public RaidElementData {
 public:
    DgData(Controller* controller, DiskGroupId* id) : RaidElementData(controller, id) {}
    std::string toString() override { return {}; }
};

// The one factory of elements: per type, its creators in registration order.
class RaidElementFactory {
 public:
    static RaidElementFactory* getInstance();
    virtual void registerCreateMethod(U8 type, ReCreateMethod method);
    virtual RaidElement* create(U8 type, RaidElementData* data, Controller* controller);
    virtual ~RaidElementFactory();

 private:
    RaidElementFactory() = default;
    static constexpr U8 kTypes = 16;
    ArrayList<ReCreateMethod>* reTypeList[kTypes] = {};
};

// Registers the six element types, once per process.
void initManager();
