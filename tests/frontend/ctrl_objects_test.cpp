#include <gtest/gtest.h>

#include "frontend/dispatch_fixture.h"

namespace dispatchtest {
namespace {

using ControllerObjectTest = DispatchTest;

TEST_F(ControllerObjectTest, TriModeControllerCarriesItsTypeList)
{
    TriModeCtrlId identity(0, 0, 0, 0, 2, 1, 0, "", 0, 0, 0, 255, 0, "");
    identity.setControllerType(17);
    Controller* c = ControllerMgmt::getInstance(255)->detect(&identity);
    ASSERT_NE(c, nullptr);
    ControllerTypeList* types = c->getControllerTypeList();
    EXPECT_EQ(types->getControllerTypeCount(), 3);
    EXPECT_EQ(types->getControllerType(0), 0);
    EXPECT_EQ(types->getControllerType(1), 1);
    EXPECT_EQ(types->getControllerType(2), 17);
    EXPECT_EQ(types->getControllerType(3), 255);
    EXPECT_EQ(c->toString(), "ArkLib IT Controller");
    EXPECT_EQ(c->getOemName(), "ORN");
    EXPECT_EQ(c->getStartDisplayId(), 0);
    EXPECT_EQ(c->getControllerId(), &identity);
    c->deleteSelf();
}

TEST_F(ControllerObjectTest, FactoryServesATypeOnlyAfterItsFirstDetection)
{
    ControllerFactory* f = ControllerFactory::getInstance();
    f->resetForTest();
    TriModeCtrlId identity(0, 0, 0, 0, 0, 1, 0, "", 0, 0, 0, 255, 0, "");
    EXPECT_EQ(f->create(18, &identity), nullptr);
    identity.setControllerType(18);
    Controller* first = ControllerMgmt::getInstance(255)->detect(&identity);
    ASSERT_NE(first, nullptr);
    first->deleteSelf();
    Controller* second = f->create(18, &identity);
    EXPECT_NE(second, nullptr);
    delete second;
    EXPECT_EQ(f->create(32, &identity), nullptr);
    identity.setControllerType(255);
    EXPECT_EQ(ControllerMgmt::getInstance(255)->detect(&identity), nullptr);
}

TEST_F(ControllerObjectTest, BoundedTypeListIgnoresAddsPastItsCapacity)
{
    ControllerTypeList list(2);
    list.add(7);
    list.add(8);
    list.add(9);
    EXPECT_EQ(list.getControllerTypeCount(), 2);
    EXPECT_EQ(list.getControllerType(1), 8);
    EXPECT_EQ(list.getControllerType(2), 255);
}

TEST_F(ControllerObjectTest, BackEndThatFindsNothingIsNotAskedAgain)
{
    gCtrls.clear();
    EXPECT_EQ(ControllerMgmt::getInstance(255)->explore(), nullptr);
    gCtrls = {FakeCtrl()};
    VurEzezIrodererirEdezaror::resetForTest();
    VurEzezIrodererirEdezaror::setLibraryEntryForTest(fakeEntry);
    EXPECT_EQ(ControllerMgmt::getInstance(255)->explore(), nullptr);
    EXPECT_EQ(gInitLengths.size(), 1U);
}

TEST_F(ControllerObjectTest, AllControllersOfIdentitiesWithoutTypeIsAnEmptyList)
{
    ControllerIdList ids(4);
    TriModeCtrlId a(0, 0, 0, 0, 0, 1, 0, "", 0, 0, 0, 255, 0, "");
    a.setControllerType(255);
    ids.add(&a);
    ControllerList* list = ControllerMgmt::getInstance(255)->detectAllControllers(&ids);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getCount(), 0);
    delete list;
    ControllerIdList none(4);
    EXPECT_EQ(ControllerMgmt::getInstance(255)->detectAllControllers(&none), nullptr);
}

}  // namespace
}  // namespace dispatchtest
