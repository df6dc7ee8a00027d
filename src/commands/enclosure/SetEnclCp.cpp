#include "commands/enclosure/SetEnclCp.h"

#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include "data/drive/DriveDataManager.h"
#include "data/enclosure/EnclosureInfo.h"
#include "grammar/KeyValue.h"
#include "output/messages/CliStatus.h"
#include "output/messages/Resource.h"

namespace {

std::string message(int id)
{
    return Resource::getInstance()->getCliMessage(id);
}

}  // namespace

int SetEnclCp::process(CpController* cpController, ParsedObject* parsed)
{
    CpStart s;
    if (const int failure = begin(cpController, parsed, cpneeds::kDrives | cpneeds::kConfig, s)) {
        return failure;
    }
    KeyValueAdapter& o = *s.options;
    std::string first = o(TOKEN_OBJ_ENCLOSURE) ? o(TOKEN_OBJ_ENCLOSURE, 0)->getValue() : "";
    for (char& c : first) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    const bool all = first == "EALL";
    ArrayList<CLI_ENCL_INFO*> list(4);
    struct Release {
        ArrayList<CLI_ENCL_INFO*>& list;
        ~Release() { deleteElements(list); }
    } release{list};
    if (s.drives->getAllEnclosureList(&list) != 0) {
        return handleOutput(-1, message(CLI_STAT_ENCL_LIST_FAIL));
    }
    // The path's list can hold 65535 ids: a vector grows in amortised constant time.
    std::vector<U16> ids;
    for (int i = all ? 1 : 0; i < o(TOKEN_OBJ_ENCLOSURE); ++i) {
        ids.push_back(static_cast<U16>(*o(TOKEN_OBJ_ENCLOSURE, i)));
    }
    if (all) {
        if (list.getCount() == 0) {
            return handleOutput(0, message(CLI_STAT_ENCL_NONE));
        }
        for (U16 i = 0; i < list.getCount(); ++i) {
            ids.push_back(list.get(i)->deviceId);
        }
    }
    int overall = 0;
    for (const U16 id : ids) {
        const CLI_ENCL_INFO* encl = nullptr;
        for (U16 i = 0; i < list.getCount() && encl == nullptr; ++i) {
            if (list.get(i)->deviceId == id) {
                encl = list.get(i);
            }
        }
        json::Object row;
        if (encl == nullptr) {
            enclDetailedErrStatus(id, -1, message(CLI_STAT_ENCL_NOT_FOUND), row, "CLI");
            overall = -1;
        } else if (const int status = s.drives->setEnclosureTime(encl->enclSesDeviceId); status != 0) {
            // An enclosure without an SES device (id 0xFFFF) is still asked: its row
            // shows the library's answer.
            std::string text, type;
            getfwerrordescription(status, text, type);
            enclDetailedErrStatus(id, status, text, row, "CLI");
            overall = status;
        } else {
            enclDetailedErrStatus(id, 0, "", row, "");
        }
        arrStat.Insert(std::move(row));
    }
    return handleOutput(overall, overall != 0 ? "" : "Set enclosure time is success");
}
