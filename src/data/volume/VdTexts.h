#pragma once
// The texts of virtual-drive tables and sections as data: levels, states, access
// and cache policies, operations in progress with their time left, the legend, and
// the keys and value texts of the detail's properties.
#include <string>

#include "base/Types.h"

namespace vdtext {

// "0", "1", "5", "6", "10", "00", "50", "60" of a primary level and a span depth;
// false (nothing written) for another level.
bool raidLevel(U8 prl, U8 spanDepth, std::string* out);
// "R,AWB", "NR,WB", ... of a cache-policy byte.
std::string cachePolicy(U8 byte);
const char* state(U8 state);
const char* access(U8 access);
const char* foreignAccess(U8 access);
// The legend under VD tables; the Kle wording adds its object names.
std::string legend(bool kle);

// An operation in progress.
struct Progress {
    U8 operation = 0;
    U8 status = 0;  // 1 and 3 carry a percentage, 3 a time as well
    bool suspended = false;
    U16 progress = 0;  // 0 to 65535 for 0 to 100 %
    U32 elapsedSecs = 0;
};
const char* operation(U8 operation, const char* migrateWord);
std::string progressPercent(const Progress& p);
std::string timeLeft(const Progress& p);
// "%d Seconds", "%d Minutes", "%d Hours %d Minutes" or "%d Days %d Hours %d Minutes".
std::string durationText(long long seconds);
// "Background Operations" of the detail; the Kle wording names an expansion a
// transformation.
std::string backgroundOperation(const Progress& p, bool kle);

// Names of erase types; null for a type without one.
const char* eraseType(U8 type);

// Value texts of the detail's properties.
const char* driveWriteCache(U8 policy);
const char* powerSave(U8 policy);  // null for a policy without a text
std::string accessPolicyStatus(U16 status, const char* vdWord);
const char* initState(U8 state);  // null for a state without a text
const char* secured(U8 encryptionType);
const char* cacheBypassMode(U8 mode);
const char* cacheBypassSize(U8 size);
const char* dataFormat(U8 sglType);
const char* yesNo(bool yes);

// The detail's property rows in their order, by their key in the default and the
// Kle wording.
enum VdProperty : U8 {
    VD_PROP_STRIP_SIZE,
    VD_PROP_BLOCK_SIZE,
    VD_PROP_NUMBER_OF_BLOCKS,
    VD_PROP_EMULATED_DRIVE,
    VD_PROP_SPAN_DEPTH,
    VD_PROP_NUMBER_OF_DRIVES,
    VD_PROP_DRIVE_WRITE_CACHE,
    VD_PROP_DEFAULT_POWER_SAVE,
    VD_PROP_CURRENT_POWER_SAVE,
    VD_PROP_ACCESS_POLICY_STATUS,
    VD_PROP_AUTO_BGI,
    VD_PROP_SECURED,
    VD_PROP_INIT_STATE,
    VD_PROP_CONSISTENT,
    VD_PROP_MORPHING,
    VD_PROP_CACHE_PRESERVED,
    VD_PROP_BAD_BLOCK_EXISTS,
    VD_PROP_READY_FOR_OS,
    VD_PROP_BBM_THRESHOLD,
    VD_PROP_BACKGROUND_OPERATIONS,
    VD_PROP_ERASE_TYPES,
    VD_PROP_EXPOSED_TO_OS,
    VD_PROP_CREATION_TIME,
    VD_PROP_DEFAULT_CB_MODE,
    VD_PROP_DEFAULT_CB_SIZE,
    VD_PROP_CURRENT_CB_MODE,
    VD_PROP_CURRENT_CB_SIZE,
    VD_PROP_NAA_ID,
    VD_PROP_OS_DRIVE_NAME,
    VD_PROP_DEFAULT_UNMAP,
    VD_PROP_CURRENT_UNMAP,
    VD_PROP_DEFAULT_WS_UNMAP,
    VD_PROP_CURRENT_WS_UNMAP,
    VD_PROP_LU_NS_COUNT,
    VD_PROP_DATA_FORMAT,
    VD_PROP_SERIAL_NUMBER,
    VD_PROP_MAPPED_FUNCTION,
    VD_PROP_HOST_NAMESPACE,
    VD_PROP_COUNT
};
const char* propertyKey(VdProperty p, bool kle);

}  // namespace vdtext
