#include "commands/system/AppVersionCp.h"

#include <cstdio>
#include <string>

#include "frontend/CliVersion.h"
#include "frontend/dispatch/CpController.h"
#include "frontend/dispatch/CpControllerMgmt.h"
#include "output/CtPrint.h"

#define CT_PRINT(text) CtPrint::getInstance()->print((text), false)

namespace {
const char kToolTitle[] = "Storage Command Line Tool";
const char kRightsLine[] = "(c) Copyright 2026, Zyl Storage. All Rights Reserved.";
}  // namespace

AppVersionCp* AppVersionCp::create(unsigned short controllerType)
{
    // The list is kept for the registry's contract; the version runs on every type.
    static ArrayList<unsigned short> supportedCtlTypeList(2);
    if (supportedCtlTypeList.getCount() == 0) {
        supportedCtlTypeList.add(0);
    }
    return cptype::accepts(kCpTypes, controllerType) ? new AppVersionCp() : nullptr;
}

ArrayList<unsigned short>* AppVersionCp::getSupportedTokenId()
{
    return cpSupportedTokenIds(kCpId);
}

std::string AppVersionCp::banner(const char* version)
{
    const char* name = CpControllerMgmt::isOEMHonoured(1) ? "ZylCli2" : "TevCli2";
    char text[512];
    std::snprintf(text, sizeof text, "\n      %s %s Ver %s\n\n    %s\n", name, kToolTitle, version, kRightsLine);
    return text;
}

int AppVersionCp::process(CpController* cpController, ParsedObject* parsed)
{
    if (parsed == nullptr) {
        return -1;
    }
    if (cpController != nullptr && cpController->getController() != nullptr) {
        oem_ = 1;
    }
    char version[100] = {};
    getCliVersion(version, sizeof version);
    CT_PRINT(banner(version));
    return 0;
}
