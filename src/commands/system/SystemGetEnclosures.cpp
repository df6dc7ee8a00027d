// The enclosure steps of the log collection: per enclosure expander of a supported
// family, its reports in one table (file, family, capturing and error lines, the
// report), each into a file of the enclosure's folder made afresh; the SAS4 phy error
// counters as an output document appended to its file.
#include <cstdio>
#include <string>

#include "commands/system/OtcSteps.h"
#include "commands/system/SystemGetCp.h"
#include "data/drive/DriveDataManager.h"
#include "data/enclosure/EnclosureInfo.h"
#include "output/json/Writer.h"
#include "output/messages/CliStatus.h"
#include "output/messages/CtMessage.h"
#include "output/messages/Resource.h"

namespace {

// Decides which rows of kReports run for an enclosure. The choice rests on the sas4 flag alone:
// Sas4 rows need it set, Sas3 rows need it clear, and Both rows ignore it.
enum class Family { Both, Sas4, Sas3 };

// What a report is given: the enclosure, its open file and the family flags.
struct ReportArgs {
    DriveDataManager& drives;
    const CLI_ENCL_INFO& e;
    // Opened and ended by enclosureReports around the report's call.
    FILE* f;
    // sas4 selects the rows; sas35 matters just to the Sas3 rows that pass it on.
    bool sas4, sas35;
};
using Report = int (*)(const ReportArgs&);

// One step of an enclosure. The error line is printed when the step's file cannot be opened; a
// report that runs and fails is told by its status, which goes back through runStep.
struct EnclosureReport {
    const char* file;
    Family family;
    // Also the line by which runStep names this step if it fails.
    const char* capturing;
    // May be null in the row without a function, since that branch does not read it.
    const char* error;
    Report report;  // null: the SAS4 phy error counters, an output document
};

// Rows run from top to bottom. A file name may occur twice, as route.txt does, because one
// occurrence is Sas4 and the other Sas3 and an enclosure gets one of the two. Two rows that can
// run for the same enclosure need different names, or the later would replace the earlier one's
// file.
const EnclosureReport kReports[] = {
    {"fwtrace.txt", Family::Both, "     Capturing the firmware traces...\n",
     "   ERROR: Failed to capture firmware traces.\n",
     [](const ReportArgs& a) { return a.drives.processFwTrace(a.e.enclSesDeviceId, a.f, a.sas4); }},
    {"phy_error_counters.txt", Family::Sas4, "     Capturing phy error counters...\n", nullptr, nullptr},
    {"phy_edfb.txt", Family::Sas4, "     Capturing phy EDFB information...\n",
     "   ERROR: Failed to capture phy EDFB information.\n",
     [](const ReportArgs& a) { return a.drives.getExpanderPhyInformation(a.e.deviceId, true, false, false, a.f); }},
    {"phy_da.txt", Family::Sas4, "     Capturing phy direct attached information...\n",
     "   ERROR: Failed to capture Phy direct attached information.\n",
     [](const ReportArgs& a) { return a.drives.getExpanderPhyInformation(a.e.deviceId, false, true, false, a.f); }},
    {"phy_speed.txt", Family::Sas4, "     Capturing phy speed details...\n",
     "   ERROR: Failed to capture phy speed details.\n",
     [](const ReportArgs& a) { return a.drives.getExpanderPhyInformation(a.e.deviceId, false, false, true, a.f); }},
    {"route.txt", Family::Sas4, "     Capturing route information...\n",
     "   ERROR: Failed to capture route information.\n",
     [](const ReportArgs& a) { return a.drives.getExpanderRouteInformation(a.e.deviceId, a.f); }},
    {"ubm_info.txt", Family::Sas4, "     Capturing UBM information...\n",
     "   ERROR: Failed to capture UBM information.\n",
     [](const ReportArgs& a) { return a.drives.processCliCommand(a.e.enclSesDeviceId, a.f, "ubminfo", 7); }},
    {"phy_ubm_info.txt", Family::Sas4, "     Capturing phy UBM information...\n",
     "   ERROR: Failed to capture phy UBM information.\n",
     [](const ReportArgs& a) { return a.drives.processCliCommand(a.e.enclSesDeviceId, a.f, "phyinfo ubm", 11); }},
    {"show_ftbl.txt", Family::Sas4, "     Capturing firmware flash table information...\n",
     "   ERROR: Failed to capture firmware flash table information.\n",
     [](const ReportArgs& a) { return a.drives.tivreliSGPrintFlashTable(a.e.enclSesDeviceId, a.f, a.sas4); }},
    {"phy_error_counters.txt", Family::Sas3, "     Capturing phy error counters...\n",
     "   ERROR: Failed to capture phy error counters.\n",
     [](const ReportArgs& a) {
         return a.drives.processJoxPhyErrorCounters(a.e.deviceId, a.e.enclSesDeviceId, a.f, a.sas35);
     }},
    {"phy_edfb.txt", Family::Sas3, "     Capturing phy EDFB information...\n",
     "   ERROR: Failed to capture phy EDFB information.\n",
     [](const ReportArgs& a) {
         return a.drives.processJoxPhyEdfbInfo(a.e.deviceId, a.e.enclSesDeviceId, a.f, a.sas35);
     }},
    {"phy_da.txt", Family::Sas3, "     Capturing phy direct attached information...\n",
     "   ERROR: Failed to capture phy direct attached information.\n",
     [](const ReportArgs& a) {
         return a.drives.processJoxPhyDirectAttachedInfo(a.e.deviceId, a.e.enclSesDeviceId, a.f, a.sas35);
     }},
    {"phy_speed.txt", Family::Sas3, "     Capturing phy speed details...\n",
     "   ERROR: Failed to capture phy speed details.\n",
     [](const ReportArgs& a) {
         return a.drives.processJoxPhySpeedInfo(a.e.deviceId, a.e.enclSesDeviceId, a.f, a.sas35);
     }},
    {"route.txt", Family::Sas3, "     Capturing route information...\n",
     "   ERROR: Failed to capture route information.\n",
     [](const ReportArgs& a) { return a.drives.processJoxRouteInfo(a.e.deviceId, a.e.enclSesDeviceId, a.f, a.sas35); }},
    {"show_ftbl.txt", Family::Sas3, "     Capturing firmware flash table information...\n",
     "   ERROR: Failed to capture firmware flash table information.\n",
     [](const ReportArgs& a) { return a.drives.processEnclShowFtblCommand(a.e.enclSesDeviceId, a.f); }},
    {"fwlogs.txt", Family::Both, "     Capturing firmware health logs...\n",
     "   ERROR: Failed to capture firmware health logs.\n",
     [](const ReportArgs& a) { return a.drives.processEnclFirmwareHealthLogs(a.e.enclSesDeviceId, a.f, a.sas4); }},
    {"show.txt", Family::Both, "     Capturing manufacturing/version details...\n",
     "   ERROR: Failed to capture manufacturing/version details.\n",
     [](const ReportArgs& a) {
         return a.drives.processEnclShowCommand(a.sas4, a.e.deviceId, a.e.enclSesDeviceId, a.f);
     }},
    {"config_pages.txt", Family::Both, "     Capturing configuration pages...\n",
     "   ERROR: Failed to capture configuration pages.\n",
     [](const ReportArgs& a) { return a.drives.processEnclConfigPages(a.e.enclSesDeviceId, a.f, a.sas4); }},
};

}  // namespace

// Filters the enclosure records, then for those that remain switches the current folder and runs
// the reports. Statuses are OR-ed, so the result tells that something failed but is not an error
// code: 1 and 4 give 5, and -1 with anything stays -1.
int SystemGetCp::processEnclosures(DriveDataManager& drives, ArrayList<CLI_ENCL_INFO*>& list, int index)
{
    int status = 0;
    // The heading waits for the first enclosure that passes both checks, so a controller without
    // one prints no heading.
    bool announced = false;
    for (U16 k = 0; k < list.getCount(); ++k) {
        const CLI_ENCL_INFO& e = *list.get(k);
        bool displayable = true;
        std::string partners;
        // The flag starts true, so an enclosure is dropped when the call clears it and kept when
        // the call leaves it alone. A dropped one adds nothing to the status.
        drives.checkEnclPartnerPersistentIdTable(e.deviceId, &displayable, partners);
        if (!displayable) {
            continue;
        }
        U8 sas4 = 0, sas35 = 0;
        // A non-zero result skips the enclosure without counting as a failure. The same call fills
        // the two family flags that pick the reports.
        if (drives.isEnclSupported(e.deviceId, e.type, e.subtype, e.enclSesDeviceId, &sas4, &sas35) != 0) {
            continue;
        }
        if (!announced) {
            otc::progress("7. Capturing the Enclosure Information..\n");
            announced = true;
        }
        // Holds the longest line: 3 blanks, up to 11 characters for an int and the 12 of
        // "-Enclosure:\n" make 26.
        char line[64];
        snprintf(line, sizeof line, "   %d-Enclosure:\n", e.deviceId);
        otc::progress(line);
        // Must come before the reports, because it sets folderName, where they put their files.
        // Its result is not needed here: replaceFile and the folderUsable_ test meet an unusable
        // folder report by report.
        createFolderWithIndexPrefix(index, collectionFolder_, true, e.deviceId);
        status |= enclosureReports(drives, e, sas4 != 0, sas35 != 0);
    }
    return status;
}

// Runs the matching rows of kReports one after another through runStep. A failed report does not
// stop the later ones; its status is kept in the OR-ed result.
int SystemGetCp::enclosureReports(DriveDataManager& drives, const CLI_ENCL_INFO& e, bool sas4, bool sas35)
{
    // One report: its status, a file that could not be made adding nothing.
    auto report = [&](const EnclosureReport& r) {
        if (r.report != nullptr) {
            RequestedOutput out;
            FILE* f = replaceFile(r.file, out);
            if (f == nullptr) {
                otc::progress(r.error);
                return 0;
            }
            const int status = r.report({drives, e, f, sas4, sas35});
            // Called whatever the report returned, so the file is ended after a failure too. A
            // lost write turns a report's 0 into -1, since 0 | -1 is -1.
            return status | closeCollected(out, pathInFolder(r.file));
        }
        // The SAS4 phy error counters: an output document appended to its file.
        if (!folderUsable_) {
            // This branch builds its path itself and has no replaceFile to refuse a bad folder, so
            // the flag is tested before folderName is used.
            return -1;
        }
        // These two are static members shared with the other output code. From here the path must
        // run on to endDocument, which clears that state; a return in between would send later
        // documents to this file.
        json::Writer::is_log_file_option_selected = true;
        json::Writer::fileName = std::string(folderName) + "/" + r.file;
        json::Array rows;
        std::string errMsg;
        const int read = drives.getExpanderPhyErrorCounters(rows, errMsg, e.deviceId);
        int documentStatus = 0;
        // A failed read that still brought rows is not handled here: the rows are written below,
        // and the step fails through the returned status.
        if (read != 0 && rows.Empty()) {
            // The text comes from the first source that has one: the read itself, the description
            // of its status, then the fixed message.
            if (errMsg.empty()) {
                std::string type;
                getfwerrordescription(read, errMsg, type);
            }
            if (errMsg.empty()) {
                errMsg = Resource::getInstance()->getCliMessage(CLI_STAT_ENCL_PHYERROR_INFO_GET_FAILED);
            }
            otc::progress(errMsg.c_str());
            // Marks the document as failed; the step's own result is taken from the read status.
            documentStatus = 1;
            otc::progress("    ERROR: Failed to get Phy error counters. Unsupported Enclosure type.\n");
        } else if (rows.Empty()) {
            otc::progress("    ERROR: No Error counters are present.\n");
        } else {
            objObj["PhyErrorCounters Information"] = std::move(rows);
        }
        // Has to run before endDocument, which closes the file the document is appended to.
        handleOutput(documentStatus, "");
        // endDocument gets 0 so that it reports just a lost document, as -1; the read status is
        // OR-ed in separately.
        return read | endDocument(0);
    };
    int status = 0;
    for (const EnclosureReport& r : kReports) {
        // A SAS4 expander gets 12 of the rows (4 Both, 8 Sas4), another supported one 10 (4 Both,
        // 6 Sas3).
        if ((r.family == Family::Sas4 && !sas4) || (r.family == Family::Sas3 && sas4)) {
            continue;
        }
        status |= runStep(r.capturing, [&] { return report(r); });
    }
    return status;
}
