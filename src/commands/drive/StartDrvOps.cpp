/*
 * Starts one operation on each selected drive: locate, rebuild, clear, SMART self-test, replace,
 * erase, or preparing for removal and undoing that. The command frame fills the drive list, the
 * erase patterns are parsed once, and the first operation word found in a table decides what the
 * drive loop does. A problem with one drive usually becomes a row for that drive and the loop goes
 * on, while a problem with the command itself ends it at once. The overall status gathered by the
 * rows is what the command finally returns. Erase first matches the options against the
 * capabilities the drive reports, and a self-test first checks that the drive can run one.
 */
#include "commands/drive/StartDrvOps.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "commands/drive/DrvOpsFrame.h"
#include "commands/drive/DrvSelfTest.h"
#include "data/config/ConfigDataManager.h"
#include "data/config/PhysicalDevice.h"
#include "data/controller/CtrlDataManager.h"
#include "data/drive/PdPassthruData.h"
#include "facade/ArkLIBFacade.h"
#include "grammar/KeyValue.h"
#include "output/CtPrint.h"
#include "output/json/Writer.h"
#include "output/messages/CliStatus.h"
#include "output/messages/CtMessage.h"
#include "output/messages/Resource.h"
#include "wire/qk8/Drive.h"
#include "wire/qk8/SecureErase.h"

using drvops::DriveName;
using drvops::message;

namespace {

// Selects the branch of the drive loop. Plain calls the table's function directly, Removal does so
// after a controller support check, and the other three have code of their own.
enum class Kind : U8 { Plain, SelfTest, Replace, Erase, Removal };

// This and the four functions below give the drive methods one common signature, so that the table
// can hold them as plain function pointers.
int locate(PhysicalDevice* pd)
{
    return pd->startLocate(0);
}
int rebuild(PhysicalDevice* pd)
{
    return pd->startRebuild();
}
int clear(PhysicalDevice* pd)
{
    return pd->startClear();
}
int prepare(PhysicalDevice* pd)
{
    return pd->prepareForRemoval();
}
int undo(PhysicalDevice* pd)
{
    return pd->undoPrepareForRemoval();
}

// One operation word: its operation name (a catalogue text, or a literal when the
// message is 0) and what it does. The first word present wins, in this order.
struct StartOp {
    U16 token;
    int message;
    const char* literal;
    Kind kind;
    // Null for the kinds with their own branch; only the Plain and Removal branches call it.
    int (*run)(PhysicalDevice*);
};

// A new Plain or Removal row needs a function, because those branches call it without a null
// check.
constexpr StartOp kStartOps[] = {
    {TOKEN_LOCATE, CLI_STAT_DRV_START_LOCT, nullptr, Kind::Plain, locate},
    {TOKEN_REBUILD, CLI_STAT_DRV_START_RBLD, nullptr, Kind::Plain, rebuild},
    {TOKEN_CLEAR, CLI_STAT_DRV_START_INIT, nullptr, Kind::Plain, clear},
    {TOKEN_SMART_SELF_TEST, CLI_STAT_DRV_START_SMART_TEST, nullptr, Kind::SelfTest, nullptr},
    {TOKEN_REPLACE_DRIVE, CLI_STAT_DRV_START_CB, nullptr, Kind::Replace, nullptr},
    {TOKEN_ERASE, CLI_STAT_DRV_START_ERASE, nullptr, Kind::Erase, nullptr},
    {TOKEN_PREP_FOR_REMOVAL, 0, "Prepare For Removal", Kind::Removal, prepare},
    {TOKEN_UNDO, 0, "Undo Prepare For Removal", Kind::Removal, undo},
};

// The literal wins when there is one; those rows carry message 0, which must not be looked up.
std::string operationName(const StartOp& op)
{
    return op.literal != nullptr ? std::string(op.literal) : message(op.message);
}

// Self-test codes by interface: SEND DIAGNOSTIC's self-test code in CDB byte 1 for SAS
// and NVMe, the SMART off-line subcommand for SATA.
constexpr U8 kSasExtended = 0x40, kSasShort = 0x20;
constexpr U8 kSataExtended = 2, kSataShort = 1;
constexpr U8 kInformationalExceptionsPage = 0x1C, kControlPage = 0x0A;
constexpr U16 kNvmeSelfTestSupported = 0x10;
const char* const kSmartDisabled = "SMART is Disabled.Enable SMART and issue the selftest.";

// Erase type words and their codes; sanitize takes its code from its mode.
struct EraseWord {
    const char* word;
    U8 code;
};
// Kept in upper case, because the typed word is converted to upper case before it is compared.
constexpr EraseWord kEraseWords[] = {
    {"SIMPLE", QK8_ERASE_SIMPLE},
    {"NORMAL", QK8_ERASE_NORMAL},
    {"THOROUGH", QK8_ERASE_THOROUGH},
    {"CRYPTO", QK8_ERASE_CRYPTOGRAPHIC_ERASE},
};
// Indexed by the mode option minus one, so the order is part of the command's syntax: mode 1 is
// overwrite and mode 3 is freeze lock.
constexpr U8 kSanitizeModes[] = {QK8_ERASE_SANITIZE_OVERWRITE, QK8_ERASE_SANITIZE_BLOCK_ERASE,
                                 QK8_ERASE_SANITIZE_FREEZE_LOCK, QK8_ERASE_SANITIZE_ANTIFREEZE_LOCK};
// Marks that no erase type has been recognized yet.
constexpr U8 kInvalidErase = 255;
constexpr U8 kDefaultPatternA = 0xAA, kDefaultPatternB = 0x55;
// The largest count that fits the five count bits of sanitizeErase.
constexpr U8 kMaxOverwriteCount = 31;
constexpr size_t kPatternBits = 8;
// sanitizeErase: bits 0-4 the overwrite count, bit 5 invert between passes.
constexpr U16 kOverwriteCountMask = 0x1F, kInvertBit = 0x20;

// A pattern option: false with the refusal's message when it is not a binary byte.
bool binaryPattern(const std::string& text, U8& value, int& refusal)
{
    // Checked before the loop, so at most eight bits are shifted in and none is lost from the
    // byte.
    if (text.size() > kPatternBits) {
        refusal = CLI_VD_INVALID_ERASE_PAT;
        return false;
    }
    value = 0;
    for (char c : text) {
        if (c != '0' && c != '1') {
            refusal = CLI_STAT_INVALID_BINARY_PATTERN;
            return false;
        }
        // Each digit moves the earlier ones up by one: "101" goes through 1 and 2 to 5. A pattern
        // shorter than eight digits therefore fills the low bits.
        value = static_cast<U8>(value << 1 | (c == '1'));
    }
    return true;
}

// Lets a unique_ptr hand the capability record to qk8FreeRecord instead of delete.
struct EraseInfoDeleter {
    void operator()(QK8_SECURE_ERASE_INFO_ARRAY* p) const { qk8FreeRecord(p); }
};

// The notice after a self-test started: it names the test that was started.
void selfTestNotice(bool shortTest, long minutes)
{
    // The long test has a catalogue message; the short test's text is built below and encoded
    // before printing.
    if (!shortTest) {
        PRINT_MESSAGE(MSGID_CP_PD_SMARTSELFTEST_NOTIFY, minutes);
        return;
    }
    char text[160];
    std::snprintf(text, sizeof text,
                  "Performing Short Background Selftest on Controller.\n It will take %ld minutes for the test to "
                  "complete\n\n",
                  minutes);
    CtPrint::getInstance()->print(json::Writer::xml_encode(std::string(text)), false);
}

}  // namespace

// The erase options of the command, read once.
struct StartDrvOps::Erase {
    // The flags are kept apart from the values because a pattern typed as zeros could not
    // otherwise be told from one left out.
    bool patternAGiven = false, patternBGiven = false;
    U8 patternA = 0, patternB = 0;
};

// Fits the user's options to what the drive reports for this erase type. Returns 1 with the
// request filled in, 0 when the type is not offered or the record is unusable, and -1 with the
// reason in opStat, which must hold 512 bytes. The request must come in zeroed, since pattern
// fields the drive does not support are not written, and it may be sent only after a 1.
int StartDrvOps::validateUserOptions(const QK8_SECURE_ERASE_INFO_ARRAY* capabilities, U8 type, bool patternAGiven,
                                     U8& patternA, bool patternBGiven, U8& patternB, U8& aue, U8 overwriteCount,
                                     U8 invert, char* opStat, QK8_SECURE_ERASE_INFO* request)
{
    if (capabilities == nullptr) {
        return 0;
    }
    // At most 255 elements, each at least a whole record apart; the facade has checked
    // that the header's elements lie inside what was read.
    const U8 count = static_cast<U8>(capabilities->arrayHeader.availableNumberOfElements & 0xFF);
    const U16 stride = capabilities->arrayHeader.sizeOfEachElementInBytes;
    // The walk steps by the element size the record reports, so larger elements are crossed
    // correctly. With a smaller size, reading a whole structure would run into the next element.
    if (stride < sizeof(QK8_SECURE_ERASE_INFO)) {
        return 0;
    }
    const U8* first = reinterpret_cast<const U8*>(capabilities->_secureEraseInfoArray);
    const QK8_SECURE_ERASE_INFO* found = nullptr;
    for (U8 i = 0; i < count && found == nullptr; ++i) {
        const auto* e = reinterpret_cast<const QK8_SECURE_ERASE_INFO*>(first + static_cast<size_t>(i) * stride);
        // The first element with the wanted type ends the search.
        if (e->eraseType == type) {
            found = e;
        }
    }
    if (found == nullptr) {
        return 0;
    }
    auto refuse = [opStat](const char* text) {
        snprintf(opStat, 512, "%s", text);
        return -1;
    };
    request->eraseType = type;
    // A pattern the drive cannot take is refused, not dropped, so the user does not believe it was
    // used.
    if (found->first == 0 && patternAGiven) {
        return refuse("Pattern A is not supported for the requested erase type");
    }
    if (found->second == 0 && patternBGiven) {
        return refuse("Pattern B is not supported for the requested erase type");
    }
    request->uninterruptedErase = aue;
    // A supported pattern that was not given falls back to its default, 0xAA here and 0x55 for
    // pattern B. A typed 00001111 is sent as 0x0F.
    if (found->first == 1) {
        request->first = patternAGiven && patternA != 0 ? patternA : kDefaultPatternA;
    }
    if (found->second == 1) {
        request->second = patternBGiven && patternB != 0 ? patternB : kDefaultPatternB;
    }
    // Built from the two options: a count of 3 with invert 1 gives 0x03 and then 0x23.
    U16 sanitize = 0;
    // A count field of 1 in the drive's element means that a count may be given. Without one, a
    // sanitize overwrite is sent with a single pass and other types with 0.
    if ((found->sanitizeErase & kOverwriteCountMask) == 1) {
        if (overwriteCount != kNotGiven) {
            sanitize = static_cast<U16>(overwriteCount & kOverwriteCountMask);
        } else if (type == QK8_ERASE_SANITIZE_OVERWRITE) {
            sanitize = 1;
        }
    } else if (overwriteCount != kNotGiven) {
        return refuse("OverwriteCount option is not supported for this erase type.");
    }
    if ((found->sanitizeErase & kInvertBit) != 0) {
        // An invert of 0 is accepted and leaves the bit clear; only a drive without the invert bit
        // refuses the option.
        if (invert != kNotGiven && (invert & 1) != 0) {
            sanitize |= kInvertBit;
        }
    } else if (invert != kNotGiven) {
        return refuse("Invert option is not supported for this erase type.");
    }
    request->sanitizeErase = sanitize;
    return 1;
}

// Handles the erase of one drive. True means the drive has its row, good or bad, and the loop may
// go on; false means the whole command stops with the status in `ended`. The option checks come
// before the capability read, and nothing is sent to erase the drive until they have passed.
bool StartDrvOps::erase(const CpStart& s, Erase& e, PhysicalDevice* pd, const DriveName& d, int& overall, int& ended)
{
    const KeyValueAdapter& o = *s.options;
    // Prints the message, stores the status for the caller and returns false, so that a check can
    // leave with one return statement.
    auto end = [&](int id) {
        ended = handleOutput(-1, message(id));
        return false;
    };
    // Dereferences the option, so it may be called only after the option is known to be present.
    auto byteOf = [&](int token) { return static_cast<U8>(*o(token, 0)); };
    if (!drvops::supported(s.ctrl, &CtrlDataManager::isDriveEraseSupported)) {
        return end(CLI_STAT_DRV_ERASE_NOT_SUPPORTED);
    }
    // Nothing is erased without the force option; the message differs when a PSID was given.
    if (o(TOKEN_FORCE) == 0) {
        return end(o(TOKEN_PSID) ? CLI_CTRL_DRIVE_PSID_FORCE_OPTION_NEEDED
                                 : CLI_CTRL_DRIVE_RECOVER_FORCE_OPTION_NEEDED);
    }
    OprStr = message(CLI_STAT_DRV_START_ERASE);
    U8 type = kInvalidErase;
    U8 aue = 0;
    std::string word = o(TOKEN_CLI_TYPE) ? o(TOKEN_CLI_TYPE, 0)->getValue() : std::string();
    for (char& c : word) {
        // The cast to unsigned char is needed because toupper is undefined for negative character
        // values.
        c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    }
    if (o(TOKEN_AUE)) {
        aue = byteOf(TOKEN_AUE);
        if (aue > 1) {
            return end(CLI_STAT_INVALID_AUE_VALUE);
        }
    }
    // Reprovision is a path of its own: it needs security support, uses the PSID only when one is
    // given, and returns before the erase types and capabilities are looked at.
    if (word == "REPROVISION") {
        if (!drvops::supported(s.ctrl, &CtrlDataManager::isSecurityEnabled)) {
            return end(CLI_CTRL_SECURITY_NOT_SUPPORTED);
        }
        std::string psid;
        if (o(TOKEN_PSID)) {
            if (!drvops::supported(s.ctrl, &CtrlDataManager::isDriveReprovisionWithPSIDSupported)) {
                return end(CLI_CTRL_ERASE_PSID_NOT_SUPPORTED);
            }
            psid = o(TOKEN_PSID, 0)->getValue();
        }
        const int status = pd->pdReprovision(psid);
        // The PSID has been used by now and must not be read after this call.
        pdWipe(psid.data(), psid.size());
        drvops::resultRow(*this, d, status, overall);
        return true;
    }
    if (word == "SANITIZE") {
        // A sanitize without a mode is an invalid mode.
        const U8 mode = o(TOKEN_MODE) ? byteOf(TOKEN_MODE) : 0;
        // The size in bytes equals the number of modes because each entry is one byte. This admits
        // 1 to 4; mode 2 then picks entry 1, the block erase.
        if (mode < 1 || mode > sizeof kSanitizeModes) {
            drvops::refusalRow(*this, d, message(CLI_STAT_DRV_ERASE_SANITIZE_MODE_INVALID), overall);
            return true;
        }
        type = kSanitizeModes[mode - 1];
    } else {
        for (const EraseWord& w : kEraseWords) {
            if (word == w.word) {
                type = w.code;
            }
        }
    }
    // Reached by an unknown word and also when no type was given, since an empty word matches
    // nothing.
    if (type == kInvalidErase) {
        drvops::refusalRow(*this, d, message(CLI_VD_INVALID_ERASE_OPT), overall);
        return true;
    }
    const bool countGiven = o(TOKEN_OVERWRITE_COUNT) > 0, invertGiven = o(TOKEN_INVERT) > 0;
    // The count and invert options go only with a sanitize overwrite, so any other type ends the
    // command before the drive is asked for its capabilities.
    if (type != QK8_ERASE_SANITIZE_OVERWRITE && (countGiven || invertGiven)) {
        return end(CLI_STAT_DRV_OVERWRITE_INVERT_OPTIONS_NOT_APPLICABLE);
    }
    QK8_SECURE_ERASE_INFO_ARRAY* raw = nullptr;
    const int read = pd->getDriveSecureEraseInfo(&raw);
    // Takes ownership before the status is checked, so each return below frees the record; a null
    // pointer is not passed to the deleter.
    std::unique_ptr<QK8_SECURE_ERASE_INFO_ARRAY, EraseInfoDeleter> capabilities(raw);
    if (read != 0) {
        overall = 255;
        std::string text, errType;
        getfwerrordescription(read, text, errType);
        // When there is no firmware text for the status, a catalogue text is used and the error
        // type is set to match.
        if (text.empty()) {
            text = message(CLI_STAT_DRV_ERASE_INFO_GET_FAIL);
            errType = "CLI";
        }
        buildDrvCmdStatus(const_cast<char*>(d.text), d.pid, text.data(), errType, read);
        return true;
    }
    // The marker keeps an option that was left out apart from one given as 0, which
    // validateUserOptions treats differently.
    U8 count = kNotGiven, invert = kNotGiven;
    if (countGiven) {
        count = byteOf(TOKEN_OVERWRITE_COUNT);
        // A larger count would lose its upper bits under the five-bit mask: 33 would be sent as 1.
        if (count > kMaxOverwriteCount) {
            return end(CLI_STAT_DRV_ERASE_SANITIZE_OVERWRITE_COUNT_INVALID);
        }
    }
    if (invertGiven) {
        invert = byteOf(TOKEN_INVERT);
        if (invert > 1) {
            return end(CLI_STAT_DRV_ERASE_SANITIZE_INVERT_INVALID);
        }
    }
    char opStat[512] = "tmp";
    QK8_SECURE_ERASE_INFO request{};
    const int fit = validateUserOptions(capabilities.get(), type, e.patternAGiven, e.patternA, e.patternBGiven,
                                        e.patternB, aue, count, invert, opStat, &request);
    // A negative result carries its own text in opStat; zero means the drive does not offer this
    // type and gets the catalogue text.
    if (fit < 0) {
        drvops::refusalRow(*this, d, opStat, overall);
        return true;
    }
    if (fit == 0) {
        drvops::refusalRow(*this, d, message(CLI_STAT_DRV_ERASE_TYPE_NOT_SUPPORTED), overall);
        return true;
    }
    // The call takes the address of a pointer, so the local request needs a named pointer to it.
    QK8_SECURE_ERASE_INFO* sent = &request;
    drvops::resultRow(*this, d, pd->startSecureErase(&sent), overall);
    return true;
}

// Starts a short or extended test, the extended one being the default. SAS and NVMe share the
// start codes but differ in how support is checked, and SATA has its own codes and checks. A drive
// that fails its check gets a refusal row and no test is started.
void StartDrvOps::selfTest(const CpStart& s, PhysicalDevice* pd, const DriveName& d, int& overall)
{
    const KeyValueAdapter& o = *s.options;
    const bool shortTest = o(TOKEN_SHORT) > 0;
    // The duration notices are plain text, so they are printed only with the legacy writer and do
    // not mix with structured output.
    const bool text = json::WriterFactory::getWriterType() == json::WriterFactory::LegacyWriter;
    U8 iface = 0;
    pd->getDeviceInterface(&iface);
    U8 page[512] = {};
    if (iface == QK8_PD_INTERFACE_TYPE_SAS || iface == QK8_PD_INTERFACE_TYPE_NVME) {
        bool disabled = false;
        if (iface == QK8_PD_INTERFACE_TYPE_SAS) {
            // An unreadable page leaves the buffer zero: SMART counts as enabled.
            pd->getSmartDataInfo(page, kInformationalExceptionsPage);
            disabled = sasSmartDisabled(page);
        } else {
            // If the call leaves this at 0, the self-test bit reads as clear and the drive is
            // refused.
            U16 oacs = 0;
            pd->isNVMeDrvSmartSupported(&oacs);
            disabled = (oacs & kNvmeSelfTestSupported) == 0;
        }
        if (disabled) {
            drvops::refusalRow(*this, d, kSmartDisabled, overall);
            return;
        }
        const int status = pd->startstopSmartSelftest(shortTest ? kSasShort : kSasExtended);
        drvops::resultRow(*this, d, status, overall);
        // The control page is read after the result row, and only for a SAS test that started. Its
        // minutes are for the extended test, so a short one prints no notice.
        if (status == 0 && iface == QK8_PD_INTERFACE_TYPE_SAS) {
            U8 control[512] = {};
            pd->getSmartDataInfo(control, kControlPage);
            const U32 minutes = sasExtendedSelfTestMinutes(control);
            if (!shortTest && text) {
                PRINT_MESSAGE(MSGID_CP_PD_SMARTSELFTEST_NOTIFY, static_cast<long>(minutes));
            }
        }
        return;
    }
    if (iface == QK8_PD_INTERFACE_TYPE_SATA) {
        pd->getSmartDataInfo(page, 0);
        if (!pdAtaSmartEnabled(page)) {
            drvops::refusalRow(*this, d, kSmartDisabled, overall);
            return;
        }
        const int status = pd->startstopSmartSelftest(shortTest ? kSataShort : kSataExtended);
        // The row takes the start's answer before the read below replaces it.
        drvops::resultRow(*this, d, status, overall);
        U8 smart[512] = {};
        pd->getATASmartReadValues(smart);
        // The notice only follows a test that started.
        if (status == 0 && text) {
            selfTestNotice(shortTest, static_cast<long>(sataSelfTestPollMinutes(smart, shortTest)));
        }
        return;
    }
    // Any other interface is refused with a row, so the drive still shows up in the output.
    drvops::refusalRow(*this, d, message(CLI_STAT_DRV_START_SMART_TEST_NOT_SUPPORTED), overall);
}

// Prepares the command, checks what holds for all drives, then runs the chosen operation drive by
// drive in list order. Drives already started stay started if a later one ends the command.
int StartDrvOps::process(CpController* cpController, ParsedObject* parsed)
{
    CpStart s;
    if (const int failure = begin(cpController, parsed, cpneeds::kCtrl | cpneeds::kConfig | cpneeds::kDrives, s)) {
        return failure;
    }
    ArrayList<PhysicalDevice*> list(4);
    int overall = 0;
    // A value from the frame means that the command is already over and its status is to be
    // returned; otherwise the list is ready to use.
    if (auto ended = drvops::frame(*this, s, list, overall, true)) {
        return *ended;
    }
    const KeyValueAdapter& o = *s.options;
    Erase e;
    const U16 patterns[2] = {TOKEN_ERASEPATTERN_A, TOKEN_ERASEPATTERN_B};
    // Parsed before the loop, so a malformed pattern ends the command before any drive is touched.
    for (U16 token : patterns) {
        if (!o(token)) {
            continue;
        }
        const bool isA = token == TOKEN_ERASEPATTERN_A;
        (isA ? e.patternAGiven : e.patternBGiven) = true;
        int refusal = 0;
        if (!binaryPattern(o(token, 0)->getValue(), isA ? e.patternA : e.patternB, refusal)) {
            return handleOutput(-1, message(refusal));
        }
    }
    const StartOp* op = drvops::firstPresent(kStartOps, o);
    if (op == nullptr) {
        return handleOutput(-1, message(CLI_UNSUPPORTED_CMD));
    }
    // The command names a single target, so it can replace only one drive at a time.
    if (op->kind == Kind::Replace && list.getCount() > 1) {
        return handleOutput(-1, message(CLI_STAT_DRV_CNT_INVALID));
    }
    for (U16 i = 0; i < list.getCount(); ++i) {
        PhysicalDevice* pd = list.get(i);
        DriveName d;
        // A drive whose name cannot be formed is passed over without a row.
        if (!drvops::name(pd, d)) {
            continue;
        }
        switch (op->kind) {
        case Kind::Plain:
            OprStr = operationName(*op);
            drvops::resultRow(*this, d, op->run(pd), overall);
            break;
        case Kind::SelfTest:
            OprStr = operationName(*op);
            selfTest(s, pd, d, overall);
            break;
        case Kind::Replace: {
            OprStr = operationName(*op);
            // Read whole: cut to 16 bits, 252:65545 would name 252:9 as the target.
            const U32 encl = o(TOKEN_ENCDEVID, 0)->getIntValue();
            const U32 slot = o(TOKEN_PD, 0)->getIntValue();
            PhysicalDevice* target = nullptr;
            // Both numbers must fit 16 bits before the casts below; otherwise the target stays
            // null and is reported as not found.
            if (encl <= 0xFFFF && slot <= 0xFFFF) {
                EnclSlotId place(static_cast<U16>(encl), static_cast<U16>(slot));
                target = s.config->getPd(&place);
            }
            if (target == nullptr) {
                char text[128];
                snprintf(text, sizeof text, "Drive /%s/e%u/s%u not found", getCtrlIDorSasAddr(), encl, slot);
                drvops::refusalRow(*this, d, text, overall);
                // Leaving the loop here skips no drive, because a replace has at most one in its
                // list.
                return handleOutput(overall, "");
            }
            // The listed drive is the source of the copy and the named one its target.
            drvops::resultRow(*this, d, pd->startCopyBack(target), overall);
            break;
        }
        case Kind::Erase: {
            int ended = 0;
            // Only a problem that ends the whole command comes back as false; a drive that was
            // refused has its row and the loop continues.
            if (!erase(s, e, pd, d, overall, ended)) {
                return ended;
            }
            break;
        }
        case Kind::Removal:
            // Support is a property of the controller, so a missing one ends the command instead
            // of giving a row to each drive.
            if (!drvops::supported(s.ctrl, &CtrlDataManager::isPrepareForRemovalSupported)) {
                return handleOutput(-1, message(CLI_STAT_DRV_PREPARE_FOR_REMOVAL_UNSUPPORTED));
            }
            OprStr = operationName(*op);
            drvops::resultRow(*this, d, op->run(pd), overall);
            break;
        }
    }
    // The rows have already been written, so only the overall status is passed on, with no further
    // text.
    return handleOutput(overall, "");
}
