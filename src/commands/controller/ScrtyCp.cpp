/*
 * Carries out the set, show and delete commands for a controller's lock key. process gathers the
 * option values into static members, and processTokenFile writes key file lines into the same
 * members, so a value read later replaces an earlier one. For a set command the values pass
 * capability queries and value rules before the one call that changes the controller. The length
 * limits have to be read first, because the rules compare against them. Outcomes become rows in a
 * success or an error array for the output, and RunSecrets wipes the values on the way out.
 */
#include "commands/controller/ScrtyCp.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "base/TrustedFiles.h"
#include "base/Wipe.h"
#include "data/controller/CtrlDataManager.h"
#include "grammar/KeyValue.h"
#include "grammar/ParsedObject.h"
#include "output/DebugFileLogger.h"
#include "output/messages/CliStatus.h"
#include "output/rows/RowValues.h"
#include "wire/qk8/Security.h"

// Static, so these values outlive the object: a run starts with empty ones because the run before
// it wiped them, and an empty value counts as not given.
std::string ScrtyCp::securityKey;
std::string ScrtyCp::oldSecurityKey;
std::string ScrtyCp::passPhraseTemp;
std::string ScrtyCp::strKeyid;
// Set by options alone; a key file has no keyword for either flag.
bool ScrtyCp::useEkms = false;
bool ScrtyCp::rekey = false;

namespace {

// A key record's text field less its terminating NUL: no longer value can be sent.
constexpr U16 kMostKeyBytes = sizeof(QK8_SECURITY_STR::keyString) - 1;

// Key file lines: read into a buffer of this many bytes (with the line end); the
// keyword and the value are at most this long.
constexpr int kLineBytes = 320;
constexpr size_t kKeywordChars = 99;
// This limit is reached before the line buffer's: OLDSECURITYKEY, the longest keyword, takes 15
// characters with its separator, and a line of 318 characters plus its line end fits the buffer,
// which leaves 303 for the value.
constexpr size_t kValueChars = 299;

// An id without a text gives an empty string, since a std::string must not be built from a null
// pointer.
std::string message(int id)
{
    const char* text = rows::words()->getCliMessage(id);
    return text != nullptr ? text : "";
}

// The format must take exactly one int. Text beyond 127 characters is cut by snprintf, not written
// past the buffer.
std::string formatted(const char* format, int value)
{
    char text[128];
    snprintf(text, sizeof text, format, value);
    return text;
}

// Wipes before assigning, because a shorter new value would leave the tail of the old one in the
// buffer, and a longer one could free that buffer unwiped. from must not point into to, as its
// bytes would be gone before the copy.
void setSecret(std::string& to, const char* from, size_t length)
{
    wipeString(to);
    to.assign(from, length);
}

// Done, with a note that a halted firmware needs attention (the reboot and reset notes
// arrive as success).
bool advisory(int status)
{
    return CLIHelper::isAdvisory(status, false);
}

// The values handed to the firmware and the texts of a run, wiped on every way out.
struct RunSecrets {
    // Filled only after a value has passed its rule, so a value that was not given reaches the
    // firmware call as an empty string.
    std::string tempSecurityKey, tempPassphrase, tempKeyId;
    ~RunSecrets()
    {
        wipeString(tempSecurityKey);
        wipeString(tempPassphrase);
        wipeString(tempKeyId);
        ScrtyCp::wipeRequestValues();
    }
};

// Hands the check a writable copy, so that the request value itself cannot change; the copy may
// hold a key and is wiped before the result goes back.
bool classOf(const std::string& value, U8 charType)
{
    std::string copy = value;
    const bool valid = CLIHelper::isValidCharArrayRange(copy.data(), static_cast<U32>(copy.size()), charType) != 0;
    wipeString(copy);
    return valid;
}

// The texts of a value rule, joined in their order: too long, characters outside the
// class (when the class is checked), weak (when a strength text is given).
std::string ruleTexts(const std::string& value, U16 limit, const char* tooLong, bool classChecked, U8 charClass,
                      int invalidCharacters, const char* weak)
{
    // Faults are collected rather than stopping at the first. With a limit of 32, a pass phrase of
    // 40 lower-case letters gets the length text followed by the strength text. An empty result
    // means that the value passed.
    std::string text;
    if (value.size() > limit) {
        text = formatted(tooLong, limit);
    }
    if (classChecked && !classOf(value, charClass)) {
        text += message(invalidCharacters);
    }
    if (weak != nullptr && !ScrtyCp::validatePasswordStrength(value)) {
        text += weak;
    }
    return text;
}

// The keyword table of key files.
struct KeyFileWord {
    const char* keyword;
    // Points at the request value itself, so a match in the table is stored without a second
    // switch over the keywords.
    std::string* value;
};

// One key file line: true with keyword and value set, false for a line that sets
// nothing (a comment, an empty line, an empty keyword or value).
bool splitKeyLine(const char* line, size_t length, std::string& keyword, std::string& value)
{
    if (length == 0 || line[0] == '#' || line[0] == '\n') {
        return false;
    }
    // The keyword ends at the first space, so later spaces belong to the value: "KEYID lab 1"
    // stops at index 5, the value starts at 6, and "lab 1" is kept whole.
    size_t at = 0;
    while (at < length && line[at] != ' ' && line[at] != '\n' && at < kKeywordChars) {
        ++at;
    }
    keyword.assign(line, at);
    ++at;  // the separator, whatever it is
    size_t end = at;
    while (end < length && line[end] != '\n') {
        ++end;
    }
    // With no value on the line, at has moved past end: "KEYID" and its line end give at 6 and end
    // 6. The count is then 0, and line serves merely as a valid pointer for the empty assignment.
    value.assign(at < end ? line + at : line, at < end ? end - at : 0);
    return !keyword.empty() && !value.empty();
}

}  // namespace

void ScrtyCp::wipeRequestValues()
{
    wipeString(securityKey);
    wipeString(oldSecurityKey);
    wipeString(passPhraseTemp);
    wipeString(strKeyid);
    // The flags are static too; left set, they would turn the next command of the same process
    // into a re-key or an external key request.
    useEkms = false;
    rekey = false;
}

// Adds keys without clearing, so a reused object has to be cleared by the caller. For status 0 msg
// itself becomes the Result, either "Success" or the note of an advisory status, and errType is
// not used.
void ScrtyCp::formOpStat(int retCode, std::string key, std::string msg, json::Object& objStat, std::string errType)
{
    objStat["Operation"] = json::String(key);
    if (retCode == 0) {
        objStat["Result"] = json::String(msg);
        return;
    }
    objStat["Result"] = json::String("Failure");
    objStat["ErrType"] = rows::textOrDash(errType);
    objStat["ErrCd"] = rows::errorNumber(retCode);
    objStat["ErrMsg"] = json::String(msg);
}

// Needs eight bytes and one of each of the four classes: "Passw0rd" has the length but no special
// character and fails, "Passw0rd!" passes. A space counts towards the length but belongs to no
// class.
bool ScrtyCp::validatePasswordStrength(const std::string& text)
{
    if (text.size() < 8) {
        return false;
    }
    bool digit = false, lower = false, upper = false, special = false;
    // Read as unsigned, because bytes from 128 up would be negative in a signed char and could
    // never match the 128 to 254 range below.
    for (unsigned char c : text) {
        if (c >= '0' && c <= '9') {
            digit = true;
        } else if (c >= 'a' && c <= 'z') {
            lower = true;
        } else if (c >= 'A' && c <= 'Z') {
            upper = true;
        } else if ((c >= 33 && c <= 47) || (c >= 58 && c <= 64) || (c >= 91 && c <= 96) || (c >= 123 && c <= 126) ||
                   (c >= 128 && c <= 254)) {
            special = true;
        }
    }
    return digit && lower && upper && special;
}

int ScrtyCp::validateKeyId(std::string& errorText, bool nonPrintableAllowed)
{
    // The null last argument leaves out the strength test: a key ID is a label that the show
    // command prints, not a secret.
    errorText = ruleTexts(strKeyid, maxKeyIdLength, "Maximum keyid length is %d.", !nonPrintableAllowed && !useEkms, 1,
                          CLI_STAT_INVALID_CHARACTERS_KEYID, nullptr);
    return errorText.empty() ? 0 : -1;
}

// The character class is checked only when non-printable bytes are not allowed and use-EKMS is
// off; length and strength are tested in either case. errorText is replaced on each call, so
// nothing is left over from an earlier rule.
int ScrtyCp::validateSecurityKey(std::string& errorText, bool nonPrintableAllowed)
{
    errorText =
        ruleTexts(securityKey, maxLockKeyLength, "Maximum security key length is %d.", !nonPrintableAllowed && !useEkms,
                  2, CLI_STAT_INVALID_CHARACTERS_SECURITY_KEY, "Security key strength is weak.");
    return errorText.empty() ? 0 : -1;
}

int ScrtyCp::validatePassphrase(std::string& errorText, bool nonPrintableAllowed)
{
    // A limit of 0 means that the controller takes no pass phrase. Without this test the user
    // would be told that the maximum length is 0.
    if (maxSecretKeyLength == 0) {
        errorText = message(CLI_STAT_BTP_NOT_SUPPORTED);
        return -1;
    }
    errorText = ruleTexts(passPhraseTemp, maxSecretKeyLength, "Maximum passphrase length is %d.",
                          !nonPrintableAllowed && !useEkms, 2, CLI_STAT_INVALID_CHARACTERS_PASSPHRASE,
                          "Passphrase strength is weak.");
    return errorText.empty() ? 0 : -1;
}

// The old key is only compared by the firmware: no strength test, and use-EKMS does not
// lift the character rule.
int ScrtyCp::validateOldSecurityKey(std::string& errorText, bool nonPrintableAllowed)
{
    // Stops at the first fault, unlike the rules built on ruleTexts, so errorText holds one text
    // at most.
    errorText.clear();
    if (oldSecurityKey.size() > maxLockKeyLength) {
        errorText = formatted("Maximum old security key length is %d", maxLockKeyLength);
        return -1;
    }
    if (!nonPrintableAllowed && !classOf(oldSecurityKey, 2)) {
        errorText = message(CLI_STAT_INVALID_CHARACTERS_OLD_SECURITY_KEY);
        return -1;
    }
    return 0;
}

// Stores values as the lines are read, so lines ahead of an invalid one have already taken effect
// when the file is refused. The caller must give up the command on a nonzero result, as process
// does.
int ScrtyCp::processTokenFile(const std::string& fileName)
{
    // Tested by name ahead of the open, to give this case its own text; a file that then fails to
    // open gets the not-found text.
    if (namedFileKind(fileName.c_str()) == NamedFile::NotRegular) {
        return handleOutput(-1, notRegularFileText(fileName));
    }
    FILE* file = openRegularFileToRead(fileName.c_str());
    if (file == nullptr) {
        return handleOutput(-1, message(CLI_STAT_KEY_FILE_NOT_FOUND));
    }
    // A key file is a few short lines: a larger one is refused before it is read.
    struct stat st {};
    // Asks the open descriptor, not the name, so the size belongs to the very file that is read
    // below. A negative size turns into a huge unsigned number and is refused as well.
    if (fstat(fileno(file), &st) != 0 || static_cast<U64>(st.st_size) > kKeyFileMostBytes) {
        fclose(file);
        return handleOutput(-1, fileTooLargeText(kKeyFileMostBytes));
    }
    // The stream's own buffer holds the file's bytes: ours, so that it is wiped too.
    char streamBuffer[BUFSIZ];
    // setvbuf has to come before the first read, and the array has to stay in place until the
    // stream is closed.
    setvbuf(file, streamBuffer, _IOFBF, sizeof streamBuffer);
    const KeyFileWord words[] = {{"SECURITYKEY", &securityKey},
                                 {"OLDSECURITYKEY", &oldSecurityKey},
                                 {"PASSPHRASE", &passPhraseTemp},
                                 {"KEYID", &strKeyid}};
    char line[kLineBytes] = {};
    std::string keyword, value;
    bool invalid = false;
    while (!invalid && fgets(line, sizeof line, file) != nullptr) {
        const size_t length = strlen(line);
        // A line the buffer cannot hold whole, or a value longer than a value may be,
        // is refused: a key cut short would lock its owner out.
        bool whole = length == 0 || line[length - 1] == '\n';
        if (!whole && length + 1 == sizeof line) {
            const int next = fgetc(file);
            whole = next == EOF;
            if (next != EOF) {
                ungetc(next, file);
            }
        }
        const bool sets = whole && splitKeyLine(line, length, keyword, value);
        // keyword and value now hold what is needed, so the raw line is wiped before any decision
        // is made about it.
        wipeBytes(line, sizeof line);
        if (!whole || value.size() > kValueChars) {
            invalid = true;
        } else if (sets) {
            // Keywords match in any letter case. The cast to unsigned char is needed because
            // toupper is undefined for negative values other than EOF.
            for (char& c : keyword) {
                c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
            }
            const KeyFileWord* word = nullptr;
            for (const KeyFileWord& w : words) {
                if (keyword == w.keyword) {
                    word = &w;
                }
            }
            // An unknown keyword refuses the whole file instead of being skipped, so a misspelt
            // one cannot silently drop a key.
            if (word == nullptr) {
                invalid = true;
            } else {
                // A keyword that appears twice keeps its last value.
                setSecret(*word->value, value.data(), value.size());
            }
        }
        // Reached on the refusing turns too, as invalid ends the loop only at its next test.
        wipeString(keyword);
        wipeString(value);
    }
    // Closed before the wipe, because the stream owns streamBuffer until then.
    fclose(file);
    wipeBytes(streamBuffer, sizeof streamBuffer);
    if (invalid) {
        return handleOutput(-1, message(CLI_STAT_KEY_INVALID_INPUT));
    }
    const bool s = !securityKey.empty(), o = !oldSecurityKey.empty(), p = !passPhraseTemp.empty(),
               k = !strKeyid.empty(), e = useEkms;
    // Judges the options read so far together with the file's lines. An old key alone is refused,
    // but passes when use-EKMS was read before the file. A pass phrase with a key ID needs a new
    // or an old key beside it, and all five together are refused.
    if ((o && !s && !p && !k && !e) || (p && k && !s && !o) || (s && o && p && k && e)) {
        return handleOutput(-1, message(CLI_STAT_KEY_INVALID_OPTION));
    }
    return 0;
}

int ScrtyCp::process(CpController* cpController, ParsedObject* parsed)
{
    DEBUG_LOG(3, "ScrtyCp::process Entering");
    // Stands ahead of the first return, so that a failing begin, a refusal and a normal end all
    // wipe the values.
    RunSecrets secrets;
    CpStart s;
    if (const int failure = begin(cpController, parsed, cpneeds::kCtrl, s)) {
        return failure;
    }
    CtrlDataManager& ctrl = *s.ctrl;
    const KeyValueAdapter& options = *s.options;
    // 1. The limits, no more than a key record holds (their statuses do not matter).
    ctrl.getMaxKeyIdLength(&maxKeyIdLength);
    ctrl.getMaxSecretKeyLength(&maxSecretKeyLength);
    ctrl.getMaxLockKeyLength(&maxLockKeyLength);
    // A limit of 0 stays 0: validatePassphrase takes it as no support, while the other rules then
    // find any non-empty value too long.
    for (U16* limit : {&maxKeyIdLength, &maxSecretKeyLength, &maxLockKeyLength}) {
        if (*limit > kMostKeyBytes) {
            *limit = kMostKeyBytes;
        }
    }

    // 2. The options in their order; a key file is read where its option stands.
    const int count = options.count();
    for (int i = 0; i < count; ++i) {
        KeyValue* option = options.get(i);
        // Read only in the cases that carry a value; the flag options never look at it.
        char* text = static_cast<char*>(*option);
        switch (option->getKey()) {
        case TOKEN_USEEKMS:
            useEkms = true;
            break;
        case TOKEN_KEYID:
            setSecret(strKeyid, text, strlen(text));
            break;
        case TOKEN_OLDSECURITYKEY:
            setSecret(oldSecurityKey, text, strlen(text));
            break;
        case TOKEN_PASSPHRASE:
            setSecret(passPhraseTemp, text, strlen(text));
            break;
        case TOKEN_SECURITYKEY:
            setSecret(securityKey, text, strlen(text));
            break;
        case TOKEN_REKEY:
            rekey = true;
            break;
        case TOKEN_FILEPATH: {
            const std::string fileName = options.get(TOKEN_FILEPATH, 0)->getValue();
            if (fileName.empty()) {
                return handleOutput(-1, message(CLI_STAT_FILE_NOT_GIVEN));
            }
            // The key file reader has already written its failure output, so only the status is
            // passed on.
            if (processTokenFile(fileName) != 0) {
                return -1;
            }
            break;
        }
        default:
            break;
        }
    }
    // Logs lengths only; the values themselves must stay out of the log.
    DEBUG_LOG(4,
              "ScrtyCp::process - security key length:%zu old key length:%zu pass phrase length:%zu key id "
              "length:%zu useEkms:%d rekey:%d",
              securityKey.size(), oldSecurityKey.size(), passPhraseTemp.size(), strKeyid.size(), useEkms, rekey);

    int retCode = 0;
    bool partialErr = false;
    std::string tokenAttr;
    json::Array arrSuccess, arrErr;
    json::Object objResp;
    std::string errorBuf;

    // A refusal before any request: the failure row, left for the dispatcher to print.
    auto refuse = [&](int status, const std::string& text, const std::string& type) {
        // Cleared because formOpStat only adds keys. tokenAttr is captured by reference, so the
        // row carries the operation name in force at the moment of refusal, for example the unlock
        // name once that branch has set it.
        objResp.Clear();
        formOpStat(status, tokenAttr, text, objResp, type);
        arrErr.Insert(std::move(objResp));
        arrStat = arrErr;
        return status;
    };
    // A non-printable query: 0, or its failure refuses the command.
    auto nonPrintable = [&](int (CtrlDataManager::*query)(bool*), bool& allowed) { return (ctrl.*query)(&allowed); };

    const U16 command = parsed->getTokenId();
    if (command == TOKEN_SHOW) {
        tokenAttr = "KeyID";
        // Starts false, so a query that leaves it alone ends as disabled.
        bool enabled = false;
        ctrl.isSecurityEnabled(&enabled);
        json::Object row;
        if (!enabled) {
            // The qualified name selects the row builder with seven arguments; the plain name
            // would find this class's own, which takes five.
            CLIHelper::formOpStat(-1, tokenAttr, "Security is disabled.", row, "CLI", "", 0xFFFF);
            arrErr.Insert(std::move(row));
            arrStat = arrErr;
            return -1;
        }
        std::string keyId;
        retCode = ctrl.getKeyID(keyId);
        if (retCode != 0) {
            std::string text;
            getfwerrordescription(retCode, text, errTypeStr);
            CLIHelper::formOpStat(retCode, tokenAttr, text, row, errTypeStr, "", 0xFFFF);
            arrErr.Insert(std::move(row));
            partialErr = true;
        } else {
            CLIHelper::formOpStat(0, tokenAttr, keyId, row, "", "", 0xFFFF);
            arrSuccess.Insert(std::move(row));
        }
    } else if (command == TOKEN_SET) {
        tokenAttr = message(CLI_STAT_KEY_SET_SECURITY);
        bool enabled = false;
        ctrl.isSecurityEnabled(&enabled);
        if (!enabled) {
            return refuse(-1, message(CLI_STAT_SECURITY_NOT_ENABLED), "CLI");
        }
        // An old key makes sense only for a re-key, since createLockKey has no parameter for it.
        if (!oldSecurityKey.empty() && !rekey) {
            return refuse(-1, "Unexpected oldSecurityKey", "CLI");
        }
        // A pass phrase given beside a key or a key ID goes to the other branch instead, where it
        // travels in the same call as the lock key.
        if (!passPhraseTemp.empty() && securityKey.empty() && oldSecurityKey.empty() && strKeyid.empty()) {
            // The lone pass phrase: no key-management capability is asked.
            tokenAttr = message(CLI_STAT_KEY_UNLOCK_SET);
            bool allowed = false;
            if (const int status = nonPrintable(&CtrlDataManager::isNonPrintableSecretKeySupported, allowed)) {
                return refuse(status, "", "CLI");
            }
            if (validatePassphrase(errorBuf, allowed) != 0) {
                return refuse(-1, errorBuf, "CLI");
            }
            retCode = ctrl.unlockController(passPhraseTemp);
            DEBUG_LOG(3, "ScrtyCp::process - unlockController retCode:%d", retCode);
            objResp.Clear();
            if (retCode == 0) {
                formOpStat(0, tokenAttr, "Success", objResp, "-");
                arrSuccess.Insert(std::move(objResp));
            } else {
                std::string text;
                getfwerrordescription(retCode, text, errTypeStr);
                // Gives the failure row a text even when the firmware status has no description.
                if (text.empty()) {
                    text = message(CLI_STAT_KEY_UNLOCK_FAIL);
                }
                if (!advisory(retCode)) {
                    return refuse(retCode, text, errTypeStr);
                }
                // An advisory status means that the work was done, so the command ends with 0 and
                // the note takes the place of "Success" in the row.
                retCode = 0;
                formOpStat(0, tokenAttr, text, objResp, errTypeStr);
                arrSuccess.Insert(std::move(objResp));
            }
        } else {
            bool ekm = false, lkm = false, lkmToEkm = false, ekmToLkm = false;
            ctrl.isEKMSupported(&ekm);
            ctrl.isLKMSupported(&lkm);
            ctrl.isLKMToEKMSupported(&lkmToEkm);
            ctrl.isEKMToLKMSupported(&ekmToLkm);
            // Picks the capability that the request depends on. Use-EKMS needs external key
            // support, and with an old key also the switch from local to external. A re-key
            // without an old key is the switch back to local. A re-key with an old key asks for
            // nothing here, and a plain create needs local key support.
            if (useEkms) {
                if (!ekm) {
                    return refuse(-1, message(CLI_CTRL_EKM_NOT_SUPPORTED), "CLI");
                }
                if (!oldSecurityKey.empty() && !lkmToEkm) {
                    return refuse(-1, message(CLI_CTRL_LKM_TO_EKM_NOT_SUPPORTED), "CLI");
                }
            } else if (rekey) {
                if (oldSecurityKey.empty() && !ekmToLkm) {
                    return refuse(-1, message(CLI_CTRL_EKM_TO_LKM_NOT_SUPPORTED), "CLI");
                }
            } else if (!lkm) {
                return refuse(-1, message(CLI_CTRL_LKM_NOT_SUPPORTED), "CLI");
            }

            // The values in their order; each only when given.
            struct ValueRule {
                std::string* value;
                int (CtrlDataManager::*query)(bool*);
                bool allowedUnreported;
                int (ScrtyCp::*rule)(std::string&, bool);
                // Null for the old key, which rekeyLock takes straight from the request value.
                std::string* accepted;
            };
            const ValueRule rules[] = {
                {&strKeyid, &CtrlDataManager::isNonPrintableKeyIdSupported, false, &ScrtyCp::validateKeyId,
                 &secrets.tempKeyId},
                {&securityKey, &CtrlDataManager::isNonPrintableLockKeySupported, true, &ScrtyCp::validateSecurityKey,
                 &secrets.tempSecurityKey},
                {&passPhraseTemp, &CtrlDataManager::isNonPrintableSecretKeySupported, true,
                 &ScrtyCp::validatePassphrase, &secrets.tempPassphrase},
                {&oldSecurityKey, &CtrlDataManager::isNonPrintableLockKeySupported, true,
                 &ScrtyCp::validateOldSecurityKey, nullptr},
            };
            // The table order decides which refusal the user sees when several values are wrong:
            // key ID, new key, pass phrase, old key.
            for (const ValueRule& r : rules) {
                // Skipping empty values also keeps a controller without pass phrase support
                // usable, since validatePassphrase would refuse there whatever the text.
                if (r.value->empty()) {
                    continue;
                }
                // Holds the answer to use when the query succeeds without setting one; the table
                // chooses it for each value.
                bool allowed = r.allowedUnreported;
                if (const int status = nonPrintable(r.query, allowed)) {
                    return refuse(status, "", "CLI");
                }
                if ((this->*r.rule)(errorBuf, allowed) != 0) {
                    return refuse(-1, errorBuf, "CLI");
                }
                if (r.accepted != nullptr) {
                    setSecret(*r.accepted, r.value->data(), r.value->size());
                }
            }

            // The same key twice is refused when the key is bound to the controller
            // alone; a binding that cannot be read refuses with the read's status.
            if (!oldSecurityKey.empty() && oldSecurityKey.size() == securityKey.size() &&
                memcmp(oldSecurityKey.data(), securityKey.data(), securityKey.size()) == 0) {
                U8 lockKeyBinding = 0;
                if (const int status = ctrl.getlockKeyBinding(&lockKeyBinding)) {
                    std::string text;
                    getfwerrordescription(status, text, errTypeStr);
                    return refuse(status, text, errTypeStr);
                }
                // Other bindings let the same key through to the firmware call.
                if (lockKeyBinding == QK8_CTRL_LOCK_KEY_BINDING_CTRL) {
                    return refuse(-1, "Existing and new security keys are same", "CLI");
                }
            }

            std::string text;
            if (rekey) {
                // The pass phrase stands before the new key here and after it in createLockKey.
                // Both are strings, so the compiler would not notice a swap.
                retCode = ctrl.rekeyLock(oldSecurityKey, secrets.tempPassphrase, secrets.tempSecurityKey,
                                         secrets.tempKeyId, useEkms);
                if (retCode != 0) {
                    getfwerrordescription(retCode, text, errTypeStr);
                }
            } else {
                retCode =
                    ctrl.createLockKey(secrets.tempSecurityKey, secrets.tempPassphrase, secrets.tempKeyId, useEkms);
                if (retCode != 0) {
                    char buffer[512] = "";
                    getFWErrorMsg(static_cast<U32>(retCode), buffer, errTypeStr);
                    text = buffer;
                }
            }
            DEBUG_LOG(3, "ScrtyCp::process - %s retCode:%d", rekey ? "rekeyLock" : "createLockKey", retCode);
            objResp.Clear();
            if (retCode == 0) {
                formOpStat(0, tokenAttr, "Success", objResp, "-");
                arrSuccess.Insert(std::move(objResp));
            } else if (advisory(retCode)) {
                // Cleared only after the advisory test and the description have used the status.
                retCode = 0;
                formOpStat(0, tokenAttr, text, objResp, errTypeStr);
                arrSuccess.Insert(std::move(objResp));
            } else {
                formOpStat(retCode, tokenAttr, text, objResp, errTypeStr);
                arrErr.Insert(std::move(objResp));
                partialErr = true;
            }
        }
    } else if (command == TOKEN_DELETE) {
        tokenAttr = message(CLI_STAT_KEY_DELETE);
        bool enabled = false;
        ctrl.isSecurityEnabled(&enabled);
        objResp.Clear();
        if (!enabled) {
            formOpStat(-1, tokenAttr, message(CLI_STAT_KEY_NOT_ENABLED), objResp, "CLI");
            arrErr.Insert(std::move(objResp));
            arrStat = arrErr;
            return -1;
        }
        if (options(TOKEN_ESCROWKEY) > 0) {
            // Renamed before the call, so that success and failure rows both name the escrow key.
            tokenAttr = message(CLI_STAT_KEY_CLEAR_ESCROW_KEY);
            retCode = ctrl.clearEscrowKey();
        } else {
            retCode = ctrl.destroyLockKey();
        }
        DEBUG_LOG(3, "ScrtyCp::process - delete retCode:%d", retCode);
        if (retCode == 0) {
            formOpStat(0, tokenAttr, "Success", objResp, "-");
            arrSuccess.Insert(std::move(objResp));
        } else {
            std::string text;
            getfwerrordescription(retCode, text, errTypeStr);
            if (advisory(retCode)) {
                retCode = 0;
                formOpStat(0, tokenAttr, text, objResp, errTypeStr);
                arrSuccess.Insert(std::move(objResp));
            } else {
                // Only a real failure gets the general text; an advisory row above keeps whatever
                // the description gave.
                if (text.empty()) {
                    text = message(CLI_STAT_KEY_DELETE_FAIL);
                }
                formOpStat(retCode, tokenAttr, text, objResp, errTypeStr);
                arrErr.Insert(std::move(objResp));
                partialErr = true;
            }
        }
    }

    // Empty unless a query or a firmware call failed, since the earlier refusals have returned by
    // now.
    arrStat = arrErr;
    if (!arrSuccess.Empty()) {
        objObj["Security Operation"] = arrSuccess;
    }
    // The output learns just that something failed, while the caller gets the firmware's own
    // status: with retCode 5 the output is given 1 and process returns 5. The output's status
    // counts when retCode is 0.
    const int printed = handleOutput(partialErr ? 1 : 0, "");
    DEBUG_LOG(3, "ScrtyCp::process Exiting retCode:%d", retCode);
    return retCode != 0 ? retCode : printed;
}
