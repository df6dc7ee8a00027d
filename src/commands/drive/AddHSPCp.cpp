#include "commands/drive/AddHSPCp.h"

#include <cstdio>
#include <memory>
#include <string>

#include "commands/drive/DrvOpsFrame.h"
#include "data/config/ConfigDataManager.h"
#include "data/config/DiskGroup.h"
#include "data/config/PhysicalDevice.h"
#include "data/controller/CtrlDataManager.h"
#include "grammar/CmdObject.h"
#include "grammar/KeyValue.h"
#include "output/messages/CliStatus.h"
#include "output/messages/Resource.h"

using drvops::message;

namespace {
// The grammar admits fewer than 256 drive-group numbers; no more are read.
constexpr int kMostGroups = 255;
}  // namespace

int AddHSPCp::getDedicatedArrayList(CpStart& s, ArrayList<Array*>** arrays)
{
    *arrays = nullptr;
    cpMoreManagers(s, cpneeds::kConfig);
    ConfigDataManager* config = s.config;
    if (config == nullptr) {
        return -1;
    }
    const int status = config->updateConfig(s.controller, false, false, true, false, false);
    if (status != 0) {
        drvops::propertyRow(*this, status, "Hotspare", 0);
        std::string text, type;
        getfwerrordescription(status, text, type);
        return handleOutput(status, text);
    }
    KeyValueAdapter o(*s.cmd->getAttributeList());
    if (o(TOKEN_DG) == 0 && (config->getArrayList() == nullptr || config->getArrayList()->getCount() == 0)) {
        return handleOutput(-1, message(CLI_NO_ARRAY_FND));
    }
    DgList* groups = config->getDgList();
    if (groups == nullptr || groups->getCount() == 0) {
        return handleOutput(-1, message(CLI_STAT_DG_NOT_FOUND));
    }
    auto list = std::make_unique<ArrayList<Array*>>(4);
    const char* groupWord = Resource::getInstance()->STR_DG_OBJ;
    for (int i = 0; i < o(TOKEN_ARRAYS) && i < kMostGroups; ++i) {
        const U16 group = static_cast<U16>(*o(TOKEN_ARRAYS, i));
        char text[128];
        if (group >= groups->getCount()) {
            snprintf(text, sizeof text, "%s %d not found.", groupWord, group);
            return handleOutput(-1, text);
        }
        ReArrayList* own = nullptr;
        if (groups->get(group)->getArrayList(&own) != 0 || own == nullptr) {
            snprintf(text, sizeof text, "ArrayList not found for %s %d.", groupWord, group);
            return handleOutput(-1, text);
        }
        for (U16 a = 0; a < own->getCount(); ++a) {
            list->add(own->get(a));
        }
    }
    *arrays = list.release();
    return 0;
}

int AddHSPCp::process(CpController* cpController, ParsedObject* parsed)
{
    char name[64];
    snprintf(name, sizeof name, "Add %s", Resource::getInstance()->STR_OBJ_SPARE);
    OprStr = name;
    CpStart s;
    if (const int failure = begin(cpController, parsed, cpneeds::kCtrl | cpneeds::kDrives, s)) {
        return failure;
    }
    const KeyValueAdapter& o = *s.options;
    std::unique_ptr<ArrayList<Array*>> arrays;
    if (o(TOKEN_DG) > 0 || o(TOKEN_ARRAYS) > 0) {
        bool limited = false;
        if (s.ctrl->isLimitedDedicatedHSPSupported(&limited) == 0 && limited && o(TOKEN_ARRAYS) > 1) {
            return handleOutput(-1, message(CLI_CTRL_SUPPORTS_LIMITED_DED_HSP_ONLY));
        }
        ArrayList<Array*>* made = nullptr;
        getDedicatedArrayList(s, &made);
        if (made == nullptr) {
            return -1;
        }
        arrays.reset(made);
    }
    const bool affinity = o(TOKEN_ENCL_AFFINITY) > 0;
    if (affinity) {
        bool yes = false;
        if (s.ctrl->isEnclosureAffinitySupported(&yes) == 0 && !yes) {
            return handleOutput(-1, message(CLI_CTRL_ENCL_AFFINITY_NOT_SUPPORTED));
        }
    }
    ArrayList<PhysicalDevice*> list(4);
    bool named = false;
    drvops::SelectionEnd selectionEnd;
    selectionEnd.prop = "Hotspare";
    if (auto ended = drvops::select(*this, s, list, named, selectionEnd)) {
        return *ended;
    }
    int overall = named ? 255 : 0;
    for (U16 i = 0; i < list.getCount(); ++i) {
        PhysicalDevice* pd = list.get(i);
        drvops::DriveName d;
        if (!drvops::name(pd, d)) {
            overall = 255;
            continue;
        }
        drvops::resultRow(*this, d, pd->makeSpare(arrays.get(), affinity), overall);
    }
    return handleOutput(overall, "");
}
