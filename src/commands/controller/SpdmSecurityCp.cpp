#include "commands/controller/SpdmSecurityCp.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "base/TrustedFiles.h"
#include "data/controller/CtrlDataManager.h"
#include "grammar/KeyValue.h"
#include "grammar/ParsedObject.h"
#include "output/DebugFileLogger.h"
#include "output/messages/CliStatus.h"
#include "output/rows/RowValues.h"

namespace {

// The most of a subject file that is read: its first line is the name.
constexpr long kSubjectBytes = 64 * 1024;

bool isWhite(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string message(int id)
{
    const char* text = rows::words()->getCliMessage(id);
    return text != nullptr ? text : "";
}

// The slot a change was made to, for the answer whose own description is empty.
std::string slotText(unsigned group, unsigned slot)
{
    char text[48];
    snprintf(text, sizeof text, "slot %u of slot group %u", slot, group);
    return text;
}

}  // namespace

char* SpdmSecurityCp::trim_nl(char* text)
{
    for (size_t i = strlen(text); i-- > 1;) {
        if (text[i] == '\r' || text[i] == '\n') {
            text[i] = '\0';
        }
    }
    return text;
}

char* SpdmSecurityCp::ltrim(char* text)
{
    size_t skip = 0;
    while (text[skip] != '\0' && isWhite(text[skip])) {
        ++skip;
    }
    memmove(text, text + skip, strlen(text + skip) + 1);
    return text;
}

char* SpdmSecurityCp::rtrim(char* text)
{
    size_t end = strlen(text);
    while (end > 0 && isWhite(text[end - 1])) {
        --end;
    }
    text[end] = '\0';
    return text;
}

char* SpdmSecurityCp::trim(char* text)
{
    if (text[0] == '\0') {
        return text;
    }
    return rtrim(ltrim(trim_nl(text)));
}

int SpdmSecurityCp::validateAndReadSubject()
{
    // Only a regular file is opened: a FIFO or device would hold the run.
    FILE* file = openRegularFileToRead(subjectFile.c_str());
    if (file == nullptr) {
        return handleOutput(-1, "Subject file not found");
    }
    long size = -1;
    if (fseek(file, 0, SEEK_END) == 0) {
        size = ftell(file);
    }
    if (size < 0 || fseek(file, 0, SEEK_SET) != 0) {
        fclose(file);
        return handleOutput(-1, "Subject file not found");
    }
    // A file without a single byte names no subject at all.
    if (size == 0) {
        fclose(file);
        return handleOutput(-1, "Empty File given.");
    }
    const long wanted = size < kSubjectBytes ? size : kSubjectBytes;
    std::unique_ptr<char[]> text(new (std::nothrow) char[static_cast<size_t>(wanted) + 10]());
    if (!text) {
        fclose(file);
        return -1;
    }
    const size_t got = fread(text.get(), 1, static_cast<size_t>(wanted), file);
    fclose(file);
    text[got] = '\0';
    // A first line that does not end within what was read would be cut: refused.
    if (size > kSubjectBytes && strpbrk(text.get() + 1, "\r\n") == nullptr) {
        return handleOutput(-1, "The subject file's first line is too long.");
    }
    subjectName = trim(text.get());
    DEBUG_LOG(3, "SpdmSecurityCp::validateAndReadSubject - file of %ld bytes, name of %zu", size, subjectName.size());
    return 0;
}

int SpdmSecurityCp::process(CpController* cpController, ParsedObject* parsed)
{
    DEBUG_LOG(3, "SpdmSecurityCp::process Entering");
    CpStart s;
    if (const int failure = begin(cpController, parsed, cpneeds::kCtrl, s)) {
        return failure;
    }
    CtrlDataManager& ctrl = *s.ctrl;
    const KeyValueAdapter& options = *s.options;
    U8 supported = 0;
    if (ctrl.isSPDMSupported(&supported) != 0 || supported == 0) {
        return handleOutput(-1, message(CLI_CTRL_SPDM_NOT_SUPPORTED));
    }
    operation = parsed->getTokenId();
    const bool groupGiven = options(TOKEN_SLOTGROUP) > 0;
    if (KeyValue* v = options.get(TOKEN_SLOTGROUP, 0)) {
        slotGroup = static_cast<U8>(*v);
        if (static_cast<U32>(*v) > 255) {
            return handleOutput(-1, "Invalid Slotgroup");
        }
    }
    if (KeyValue* v = options.get(TOKEN_SLOT, 0)) {
        slot = static_cast<U8>(*v);
        if (static_cast<U32>(*v) > 255) {
            return handleOutput(-1, "Invalid Slot");
        }
    }
    if (options(TOKEN_INVALIDATE) > 0 && options(TOKEN_FORCE) == 0) {
        return handleOutput(
            -1, "This is a destructive command and invalidates the slot. Please use 'force' option to confirm.");
    }
    if (KeyValue* v = options.get(TOKEN_FILEPATH, 0)) {
        fileName = v->getValue();
        if (fileName.empty()) {
            return handleOutput(-1, message(CLI_STAT_FILE_NOT_GIVEN));
        }
    }
    if (KeyValue* v = options.get(TOKEN_SUBJECT, 0)) {
        subjectFile = v->getValue();
        if (subjectFile.empty()) {
            return handleOutput(-1, message(CLI_CTRL_PSEC_NO_SUBJECT_FAIL));
        }
        if (validateAndReadSubject() != 0) {
            return -1;
        }
    }

    int status = 0;
    switch (operation) {
    case TOKEN_SHOW:
        if (groupGiven) {
            json::Array slots;
            status = ctrl.getPSecSlotStaus(slots, slotGroup, slot, opStat);
            if (status == 0) {
                objObj["Slot Status Details"] = slots;
            }
        } else {
            json::Object details;
            status = ctrl.getPlatformSecurityInfo(details, true);
            if (status == 0) {
                objObj["Security Protocol Details"] = details;
            }
        }
        break;
    case TOKEN_SET:
        opStat.clear();
        status = ctrl.invalidatePlatfrmSecSlot(slotGroup, slot, opStat);
        changeMade = "Invalidated " + slotText(slotGroup, slot) + ".";
        break;
    case TOKEN_GET:
        opStat = "Get Certificate Chain";
        status = ctrl.getPlatformSecSlotCSR(slotGroup, slot, fileName, opStat);
        break;
    case TOKEN_IMPORT:
        opStat.clear();
        status = ctrl.importPlatfrmSecCSR(slotGroup, slot, fileName, opStat);
        changeMade = "Certificate chain imported into " + slotText(slotGroup, slot) + ".";
        break;
    case TOKEN_EXPORT:
        opStat = "Export Certificate Signing Request";
        status = ctrl.exportPlatfrmSecCSR(slotGroup, slot, subjectName, fileName, opStat);
        break;
    default:
        break;
    }
    DEBUG_LOG(3, "SpdmSecurityCp::process - operation %u slot group %u slot %u retCode:%d", operation, slotGroup, slot,
              status);
    if (status != 0 && status != -1) {
        getfwerrordescription(status, opStat, errTypeStr);
    }
    if (status != 0) {
        changeMade.clear();
    }
    return handleOutput(status, opStat);
}
