/*
 * Implements the identity, ownership and creation of graph elements. Ownership is a chain:
 * deleting an element deletes its data, which deletes its id, so none of these may be shared
 * between owners. initManager must run before the factory can create anything, because create only
 * walks the creators registered for a type.
 */
#include "data/config/RaidElement.h"

#include "data/config/Array.h"
#include "data/config/DiskGroup.h"
#include "data/config/PhysicalDevice.h"
#include "data/config/Span.h"
#include "data/config/Spare.h"
#include "data/config/VirtualDisk.h"
#include "model/Controller.h"

// The first argument is ignored: the target id also serves as the display number.
VdIdQki::VdIdQki(U16, U16 targetId, U16 seqNumber) : VdId(targetId), targetId_(targetId), seqNumber_(seqNumber) {}

void VdIdQki::setTargetId(U16 targetId)
{
    targetId_ = targetId;
    setDisplayId(static_cast<U8>(targetId));
}

// The sequence number takes no part, and an id of another class is unequal.
bool VdIdQki::operator==(const VdId& other) const
{
    const auto* qki = dynamic_cast<const VdIdQki*>(&other);
    return qki != nullptr && qki->targetId_ == targetId_;
}

RaidElementData::RaidElementData(Controller* controller, RaidElementId* id)
    : controllerPtr_(controller), controllerIdPtr_(controller ? controller->getControllerId() : nullptr), idPtr_(id)
{
}

RaidElementData::~RaidElementData()
{
    delete idPtr_;
}

RaidElement::~RaidElement()
{
    delete dataPtr_;
}

RaidElementFactory* RaidElementFactory::getInstance()
{
    // Built on the first call and destroyed at program exit.
    static RaidElementFactory factory;
    return &factory;
}

void RaidElementFactory::registerCreateMethod(U8 type, ReCreateMethod method)
{
    // A type of 16 or more is silently ignored, as it would index past the table.
    if (type >= kTypes) {
        return;
    }
    if (reTypeList[type] == nullptr) {
        reTypeList[type] = new ArrayList<ReCreateMethod>(4);
    }
    reTypeList[type]->add(method);
}

RaidElement* RaidElementFactory::create(U8 type, RaidElementData* data, Controller* controller)
{
    if (type >= kTypes || reTypeList[type] == nullptr) {
        return nullptr;
    }
    ArrayList<ReCreateMethod>* creators = reTypeList[type];
    for (U16 i = 0; i < creators->getCount(); ++i) {
        // The first creator to accept the data wins, so registration order is precedence.
        if (RaidElement* element = creators->get(i)(data, controller)) {
            return element;
        }
    }
    return nullptr;
}

RaidElementFactory::~RaidElementFactory()
{
    for (ArrayList<ReCreateMethod>*& list : reTypeList) {
        delete list;
        list = nullptr;
    }
}

void initManager()
{
    RaidElementFactory* factory = RaidElementFactory::getInstance();
    if (factory == nullptr) {
        return;
    }
    // Stays null: only its type matters, telling makeFunctor which functor to build.
    ReCreateMethod* select = nullptr;
    factory->registerCreateMethod(RE_TYPE_PD, makeFunctor(select, &PhysicalDevice::create));
    factory->registerCreateMethod(RE_TYPE_VD, makeFunctor(select, &VirtualDisk::create));
    factory->registerCreateMethod(RE_TYPE_ARRAY, makeFunctor(select, &ArrayHmg::create));
    factory->registerCreateMethod(RE_TYPE_DG, makeFunctor(select, &DiskGroup::create));
    factory->registerCreateMethod(RE_TYPE_SPARE, makeFunctor(select, &Spare::create));
    factory->registerCreateMethod(RE_TYPE_SPAN, makeFunctor(select, &Span::create));
}
