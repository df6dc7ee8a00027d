#include "commands/controller/DebugTokenCp.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <utility>

#include "base/TrustedFiles.h"
#include "base/Wipe.h"
#include "data/controller/CtrlDataManager.h"
#include "facade/ArkLIBFacade.h"
#include "grammar/KeyValue.h"
#include "output/DebugFileLogger.h"
#include "output/messages/CliStatus.h"
#include "output/rows/RowValues.h"
#include "wire/Bytes.h"
#include "wire/MpiSecurityPages.h"

namespace {

constexpr U8 kPageTokenInfo = 10;
constexpr U8 kPageToken = 11;
constexpr U8 kPageClaims = 12;
constexpr U8 kSectionPayload = 2;
constexpr size_t kFeatureDataBytes = sizeof(_MPI3_SECURITY12_DIAG_FEATURE::FeatureData);

// How the controller shows a claim: its value as rendered, an integer as a local time,
// "Enabled"/"Disabled" from its first byte, or the name of a console access level.
enum class Shown : U8 { Rendered, Time, Switch, Access };

struct Claim {
    S32 id;
    const char* name;
    Shown shown;
};

// The claim keys of a CBOR Web Token (1 to 7) and the private claims of the
// controller's token format.
constexpr Claim kClaims[] = {
    {1, "Issuer", Shown::Rendered},
    {2, "Subject", Shown::Rendered},
    {3, "Audience", Shown::Rendered},
    {4, "Expiration", Shown::Time},
    {5, "NotBefore", Shown::Time},
    {6, "Issued At", Shown::Time},
    {7, "Nonce", Shown::Rendered},
    {-67000, "Auth Id", Shown::Rendered},
    {-67001, "Persist", Shown::Switch},
    {-67002, "Exp_limit(mins)", Shown::Rendered},
    {-68000, "Serial DeBug", Shown::Switch},
    {-68001, "Non-secure JTAG", Shown::Switch},
    {-68002, "Hardware I2C", Shown::Switch},
    {-68003, "Diagnostic Read Write", Shown::Switch},
    {-68004, "VELMOR Hardware", Shown::Switch},
    {-68005, "PCIe Embedded Analyzer", Shown::Switch},
    {-68100, "fwcli-access", Shown::Access},
};
constexpr S32 kAuthIdClaim = -67000;
constexpr const char* kAccessNames[] = {"default", "restricted", "full_access", "output-only"};

const Claim* claimOf(S32 id)
{
    for (const Claim& c : kClaims) {
        if (c.id == id) {
            return &c;
        }
    }
    return nullptr;
}

std::string message(int id)
{
    const char* text = rows::words()->getCliMessage(id);
    return text != nullptr ? text : "";
}

std::string hexOf(const U8* bytes, size_t count)
{
    std::string text;
    char two[3];
    for (size_t i = 0; i < count; ++i) {
        snprintf(two, sizeof two, "%02X", bytes[i]);
        text += two;
    }
    return text;
}

// A page read, released (and wiped: the token page holds a token) on every way out.
struct Page {
    U8* bytes = nullptr;
    size_t length = 0;  // bytes read
    ~Page()
    {
        if (bytes != nullptr) {
            wipeBytes(bytes, length);
        }
        qk8FreeRecord(bytes);
    }
};

int readPage(CtrlDataManager& ctrl, U8 number, Page& page)
{
    // The header first, for the length; a header of length 0 brings no page.
    U16 words = 0;
    int status = ctrl.getMfgPageHeaderLength(number, MPI3_CONFIG_PAGETYPE_SECURITY, &words, 0);
    if (status != 0 || words == 0) {
        return status;
    }
    status = ctrl.readMfgConfigPageData(number, MPI3_CONFIG_ACTION_READ_CURRENT, MPI3_CONFIG_PAGETYPE_SECURITY, words,
                                        &page.bytes, 0);
    page.length = page.bytes != nullptr ? static_cast<size_t>(words) * 4 : 0;
    return status;
}

}  // namespace

void DebugTokenCp::getClaimKeyValue(S32 id, char* outputBuf, U8 featureType, const U8* featureData, U8 featureSize)
{
    if (outputBuf == nullptr) {
        return;
    }
    outputBuf[0] = '\0';
    if (featureData == nullptr) {
        return;
    }
    const size_t size = featureSize > kFeatureDataBytes ? kFeatureDataBytes : featureSize;
    switch (featureType) {
    case 0: {  // unsigned integer
        const size_t bytes = size == 1 ? 1 : size == 2 ? 2 : (size == 3 || size == 4) ? 4 : 8;
        const U64 value = wireLe(featureData, static_cast<int>(bytes));
        const Claim* claim = claimOf(id);
        if (claim != nullptr && claim->shown == Shown::Time) {
            time_t seconds = static_cast<time_t>(value);
            const tm* local = ctrlDataMgr != nullptr ? ctrlDataMgr->getDstAdjustedLocalTime(&seconds) : nullptr;
            if (local != nullptr) {
                snprintf(outputBuf, kValueBytes, "%04d/%02d/%02d %02d:%02d:%02d", local->tm_year + 1900,
                         local->tm_mon + 1, local->tm_mday, local->tm_hour, local->tm_min, local->tm_sec);
            }
        } else {
            snprintf(outputBuf, kValueBytes, "%llu", static_cast<unsigned long long>(value));
        }
        break;
    }
    case 2:  // byte string
        snprintf(outputBuf, kValueBytes, "%s", hexOf(featureData, size).c_str());
        break;
    case 3: {  // text string: to its first zero byte, whatever its size says
        const size_t length = strnlen(reinterpret_cast<const char*>(featureData), kFeatureDataBytes);
        memcpy(outputBuf, featureData, length);
        outputBuf[length] = '\0';
        break;
    }
    case 7: {  // simple value
        const unsigned simple = featureData[0] & 0x1F;
        snprintf(outputBuf, kValueBytes, "%s",
                 simple == 20   ? "false"
                 : simple == 21 ? "true"
                 : simple == 22 ? "null"
                                : std::to_string(simple).c_str());
        break;
    }
    default:
        snprintf(outputBuf, kValueBytes, "<type %u>", featureType);
        break;
    }
}

int DebugTokenCp::process(CpController* cpController, ParsedObject* parsed)
{
    DEBUG_LOG(3, "DebugTokenCp::process Entering");
    if (parsed == nullptr) {
        return handleOutput(-1, "");
    }
    CpStart s;
    if (const int failure =
            begin(cpController, parsed, cpneeds::kCtrl, s, {{cpneeds::kCtrl, CLI_CTRL_MANAGER_INSTANCE_FAIL}})) {
        return failure;
    }
    ctrlDataMgr = s.ctrl;
    CtrlDataManager& ctrl = *s.ctrl;
    const KeyValueAdapter& options = *s.options;

    // Every form reads page 10 first: without it the controller has no debug tokens.
    Page info;
    int status = readPage(ctrl, kPageTokenInfo, info);
    DEBUG_LOG(3, "DebugTokenCp::process - page 10 read retCode:%d bytes:%zu", status, info.length);
    if (status != 0) {
        return handleOutput(status, message(CLI_DEBUG_TOKEN_NOT_SUPPORTED));
    }
    if (info.bytes == nullptr) {
        return handleOutput(-1, message(CLI_DEBUG_TOKEN_NOT_SUPPORTED));
    }

    if (options(TOKEN_SHOW) > 0) {
        if (info.length < sizeof(_MPI3_SECURITY_PAGE10)) {
            return handleOutput(-1, "The debug token page is shorter than its fields.");
        }
        _MPI3_SECURITY_PAGE10 p;
        memcpy(&p, info.bytes, sizeof p);
        json::Object section;
        section["Current Token Nonce"] = json::String(hexOf(p.CurrentTokenNonce, sizeof p.CurrentTokenNonce));
        section["Previous Token Nonce"] = json::String(hexOf(p.PreviousTokenNonce, sizeof p.PreviousTokenNonce));
        section["Diagnostic Auth ID"] = json::String(hexOf(p.DiagnosticAuthId, sizeof p.DiagnosticAuthId));
        objObj["Controller Debug Token Info"] = section;
        return handleOutput(0, "");
    }

    if (options(TOKEN_SET) > 0 || options(TOKEN_DISABLEALL) > 0) {
        std::string label = "Set Debug Token";
        auto statusRow = [&](int code, const std::string& text, const std::string& type) {
            json::Object row;
            formOpStat(code, label, text, row, type, "", 0xFFFF);
            arrStat.Insert(std::move(row));
        };
        Page current;
        status = readPage(ctrl, kPageToken, current);
        if (status != 0 || current.bytes == nullptr) {
            std::string text;
            if (status != 0) {
                getfwerrordescription(status, text, errTypeStr);
                statusRow(status, text, errTypeStr);
            }
            return handleOutput(status != 0 ? status : -1, "Failed to read the current Debug Token data");
        }
        std::string path;
        if (KeyValue* file = options.get(TOKEN_FILEPATH, 0)) {
            path = file->getValue();
            if (path.empty()) {
                return handleOutput(-1, "File Name is not valid");
            }
        }
        U16 words = 0;
        const int headerStatus = ctrl.getMfgPageHeaderLength(kPageToken, MPI3_CONFIG_PAGETYPE_SECURITY, &words, 0);
        const size_t pageBytes = static_cast<size_t>(words) * 4;

        if (options(TOKEN_DISABLEALL) > 0) {
            label = "Disable Token";
            // The page is cleared in place: its header must give at least the token
            // length's words, and exactly the page that was read.
            if (headerStatus != 0 || words < 5 || pageBytes != current.length) {
                statusRow(-1, "The token page length is not valid.", "CLI");
                return handleOutput(-1, "Failed to disable the Debug Token");
            }
            current.bytes[offsetof(_MPI3_SECURITY_PAGE11, Flags)] = 0;
            const size_t from = offsetof(_MPI3_SECURITY_PAGE11, DiagnosticTokenLength);
            memset(current.bytes + from, 0, pageBytes - from);
            status = ctrl.writeMfgConfigPageData(kPageToken, MPI3_CONFIG_ACTION_WRITE_PERSISTENT,
                                                 MPI3_CONFIG_PAGETYPE_SECURITY, words, current.bytes);
            DEBUG_LOG(3, "DebugTokenCp::process - disable write retCode:%d", status);
            if (status != 0) {
                std::string text;
                getfwerrordescription(status, text, errTypeStr);
                statusRow(status, text, errTypeStr);
                return handleOutput(status, "Failed to disable the Debug Token");
            }
            return handleOutput(0, "Successfully disabled the Debug token");
        }

        // Only a regular file is measured and read: a FIFO or device in its place
        // would hold the run.
        if (namedFileKind(path.c_str()) == NamedFile::NotRegular) {
            return handleOutput(-1, notRegularFileText(path));
        }
        struct stat st;
        if (path.empty() || stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0) {
            return handleOutput(-1, "File size is invalid or empty");
        }
        const long long fileBytes = st.st_size;
        const long long area =
            static_cast<long long>(pageBytes) - static_cast<long long>(sizeof(_MPI3_SECURITY_PAGE11));
        if (area <= 0 || area < fileBytes) {
            return handleOutput(-1, "File size is greater than supported token size");
        }
        Page written;
        written.bytes = static_cast<U8*>(qk8AllocRecord(pageBytes));
        if (written.bytes == nullptr) {
            return handleOutput(-1, "Failed to allocate memory");
        }
        written.length = pageBytes;
        U64 got = 0;
        U8* token = readWholeRegularFile(path.c_str(), static_cast<U64>(fileBytes) + 1, &got);
        if (token == nullptr || got != static_cast<U64>(fileBytes)) {
            if (token != nullptr) {
                wipeBytes(token, got);
            }
            delete[] token;
            statusRow(-1, message(CLI_STAT_FILE_READ_FAIL), "CLI");
            return handleOutput(-1, "");
        }
        memcpy(written.bytes + sizeof(_MPI3_SECURITY_PAGE11), token, got);
        wipeBytes(token, got);
        delete[] token;
        written.bytes[offsetof(_MPI3_SECURITY_PAGE11, Flags)] = 1;
        const U32 tokenLength = static_cast<U32>(got);
        memcpy(written.bytes + offsetof(_MPI3_SECURITY_PAGE11, DiagnosticTokenLength), &tokenLength,
               sizeof tokenLength);
        status = ctrl.writeMfgConfigPageData(kPageToken, MPI3_CONFIG_ACTION_WRITE_PERSISTENT,
                                             MPI3_CONFIG_PAGETYPE_SECURITY, words, written.bytes);
        DEBUG_LOG(3, "DebugTokenCp::process - enable write of %u token bytes retCode:%d", tokenLength, status);
        if (status != 0) {
            std::string text;
            getfwerrordescription(status, text, errTypeStr);
            statusRow(status, text, errTypeStr);
            return handleOutput(status, "Failed to enable the Debug Token");
        }
        return handleOutput(0, "Successfully enabled the Debug token");
    }

    if (options(TOKEN_GET) > 0) {
        Page claims;
        status = readPage(ctrl, kPageClaims, claims);
        if (status != 0) {
            std::string text;
            getfwerrordescription(status, text, errTypeStr);
            return handleOutput(status, text);
        }
        if (claims.bytes == nullptr || claims.length < sizeof(_MPI3_SECURITY_PAGE12)) {
            return handleOutput(-1, "The controller returned no debug token claims.");
        }
        const U8 count = claims.bytes[offsetof(_MPI3_SECURITY_PAGE12, NumDiagFeatures)];
        if (count == 0) {
            return handleOutput(0, message(CLI_DEBUG_TOKEN_NO_CLAIMS));
        }
        // Every entry must lie inside the page that was read.
        if (sizeof(_MPI3_SECURITY_PAGE12) + sizeof(_MPI3_SECURITY12_DIAG_FEATURE) * count > claims.length) {
            return handleOutput(-1, "The debug token claims run past the page read.");
        }
        json::Array list;
        char value[kValueBytes];
        for (U8 i = 0; i < count; ++i) {
            _MPI3_SECURITY12_DIAG_FEATURE f;
            memcpy(&f, claims.bytes + sizeof(_MPI3_SECURITY_PAGE12) + sizeof f * i, sizeof f);
            if (f.Section != kSectionPayload) {
                continue;
            }
            const Claim* claim = claimOf(f.FeatureIdentifier);
            json::Object row;
            row["Feature ID"] = json::String(std::to_string(f.FeatureIdentifier));
            row["Name"] = json::String(claim != nullptr ? claim->name : "-");
            getClaimKeyValue(f.FeatureIdentifier, value, f.FeatureType, f.FeatureData, f.FeatureSize);
            row["Value"] = json::String(value);
            if (f.FeatureIdentifier == kAuthIdClaim) {
                objObj["Diagnostic Auth ID"] = json::String(value);
                continue;
            }
            if (claim != nullptr && claim->shown == Shown::Switch) {
                row["Value"] = json::String(f.FeatureData[0] != 0 ? "Enabled" : "Disabled");
            } else if (claim != nullptr && claim->shown == Shown::Access &&
                       f.FeatureData[0] < sizeof kAccessNames / sizeof kAccessNames[0]) {
                row["Value"] = json::String(kAccessNames[f.FeatureData[0]]);
            }
            row["Section"] = json::String("Payload");
            row["Feature Type"] = json::Number(static_cast<long>(f.FeatureType));
            row["Feature Size"] = json::Number(static_cast<long>(f.FeatureSize));
            list.Insert(std::move(row));
        }
        if (!list.Empty()) {
            objObj["Controller Diagnostic Debug Tokens"] = list;
        }
        return handleOutput(0, "");
    }
    return handleOutput(0, "");
}
