#include "facade/FacadeSend.h"

#include "arklib/Ak8Library.h"
#include "base/System.h"

namespace {
FacadeLibCommandFn gLibCommand = nullptr;
FacadeSleepFn gSleep = nullptr;

void systemSleep(U32 seconds)
{
    System::getInstance()->sysSleep(seconds);
}
}  // namespace

void setFacadeLibCommand(FacadeLibCommandFn fn)
{
    gLibCommand = fn;
}
FacadeLibCommandFn facadeLibCommand()
{
    return gLibCommand ? gLibCommand : &ProcessLibCommand8;
}

void setFacadeSleepForTest(FacadeSleepFn fn)
{
    gSleep = fn;
}
FacadeSleepFn facadeSleep()
{
    return gSleep ? gSleep : &systemSleep;
}
