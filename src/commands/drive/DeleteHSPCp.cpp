#include "commands/drive/DeleteHSPCp.h"

#include <cstdio>

#include "commands/drive/DrvOpsFrame.h"
#include "data/config/PhysicalDevice.h"
#include "output/messages/Resource.h"

int DeleteHSPCp::process(CpController* cpController, ParsedObject* parsed)
{
    char name[64];
    snprintf(name, sizeof name, "Delete %s", Resource::getInstance()->STR_OBJ_SPARE);
    OprStr = name;
    CpStart s;
    if (const int failure = begin(cpController, parsed, cpneeds::kDrives, s)) {
        return failure;
    }
    ArrayList<PhysicalDevice*> list(4);
    bool named = false;
    drvops::SelectionEnd selectionEnd;
    selectionEnd.prop = Resource::getInstance()->STR_OBJ_HOTSPARE;
    if (auto ended = drvops::select(*this, s, list, named, selectionEnd)) {
        return *ended;
    }
    int overall = named ? 255 : 0;
    for (U16 i = 0; i < list.getCount(); ++i) {
        PhysicalDevice* pd = list.get(i);
        drvops::DriveName d;
        drvops::nameUnchecked(pd, d);
        drvops::resultRow(*this, d, pd->removeSpare(), overall);
    }
    return handleOutput(overall, "");
}
