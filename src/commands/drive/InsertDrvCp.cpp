/*
 * Puts a drive into the place of a missing array member, named by drive group, array and row. The
 * command checks the controller's support, refreshes the data, and then resolves the numbers step
 * by step: group to array list, span to array, array to a combined reference. Only after these
 * checks is the drive selected and the single request sent, so a wrong number ends the command
 * before any drive is addressed.
 */
#include "commands/drive/InsertDrvCp.h"

#include "commands/drive/DrvOpsFrame.h"
#include "data/config/Array.h"
#include "data/config/ConfigDataManager.h"
#include "data/config/DiskGroup.h"
#include "data/config/PhysicalDevice.h"
#include "data/controller/CtrlDataManager.h"
#include "grammar/KeyValue.h"
#include "output/messages/CliStatus.h"

using drvops::message;

int InsertDrvCp::process(CpController* cpController, ParsedObject* parsed)
{
    OprStr = "Insert Drive";
    CpStart s;
    if (const int failure = begin(cpController, parsed, cpneeds::kCtrl | cpneeds::kDrives | cpneeds::kConfig, s)) {
        return failure;
    }
    if (!drvops::supported(s.ctrl, &CtrlDataManager::isReplaceMissingSupported)) {
        return handleOutput(-1, message(CLI_STAT_DRV_REPLACE_MISSING_UNSUPPORTED));
    }
    if (auto ended = drvops::refresh(*this, s, "Insert Drive", true)) {
        return *ended;
    }
    const KeyValueAdapter& o = *s.options;
    // One row can take one drive, so more than one slot is refused.
    if (o(TOKEN_OBJ_SLOT) > 1) {
        return handleOutput(-1, message(CLI_STAT_DRV_CNT_INVALID));
    }
    // Read whole, never cut to the width of a field: dg=65536 or row=256 would name
    // group 0 or row 0.
    const U32 group = o(TOKEN_DG) ? o(TOKEN_DG, 0)->getIntValue() : 0;
    // An omitted group, span or row counts as 0.
    const U32 span = o(TOKEN_SPAN) ? o(TOKEN_SPAN, 0)->getIntValue() : 0;
    const U32 row = o(TOKEN_ROWNUM) ? o(TOKEN_ROWNUM, 0)->getIntValue() : 0;
    DgList* groups = s.config->getDgList();
    if (groups == nullptr || groups->getCount() == 0) {
        return handleOutput(-1, message(CLI_STAT_LD_CREATE_FAIL_DG_NOT_FOUND));
    }
    // The number is used as a position in the list, so with two groups only 0 and 1 pass.
    if (group >= groups->getCount()) {
        return handleOutput(-1, message(CLI_DG_INVALID));
    }
    ReArrayList* arrays = nullptr;
    // An unreadable array list ends the command with its status; the dispatch writes
    // the document.
    if (const int status = groups->get(group)->getArrayList(&arrays)) {
        return status;
    }
    if (arrays == nullptr) {
        return handleOutput(-1, message(CLI_ARRAY_NUM_NOT_FOUND));
    }
    if (span >= arrays->getCount()) {
        return handleOutput(-1, message(CLI_ARRAY_NUM_INVALID));
    }
    // Unread values stay 0xFFFF, which names no array.
    U16 index = 0xFFFF, seq = 0xFFFF;
    // The row is passed on as a U8 below; this limit is what makes that cast lossless.
    if (row > 0xFF) {
        return handleOutput(-1, "Invalid row number.");
    }
    arrays->get(span)->getArrRef(&index);
    arrays->get(span)->getArrSeqNum(&seq);
    // The request takes one 32-bit reference, sequence number in the upper half and array index in
    // the lower: sequence 2 and index 5 give 0x00020005.
    const U32 arrayRef = static_cast<U32>(seq) << 16 | index;
    ArrayList<PhysicalDevice*> list(4);
    bool named = false;
    drvops::SelectionEnd selectionEnd;
    selectionEnd.prop = "Insert PhysicalDrive";
    selectionEnd.fallback = CLI_STAT_DRV_NOT_FND;
    selectionEnd.showRows = false;
    if (auto ended = drvops::select(*this, s, list, named, selectionEnd)) {
        return *ended;
    }
    // Only the first drive of the selection is used.
    PhysicalDevice* pd = list.get(0);
    drvops::DriveName d;
    drvops::nameUnchecked(pd, d);
    int overall = 0;
    // The request's status goes into the drive's row and, through `overall`, into the command's
    // final status.
    drvops::resultRow(*this, d, pd->replaceMissingDrive(arrayRef, static_cast<U8>(row)), overall);
    return handleOutput(overall, "");
}
