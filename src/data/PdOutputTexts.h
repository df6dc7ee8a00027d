#pragma once
// The fixed texts of the detailed drive output, the drive operations and the foreign
// and topology tables, held as tables: link speeds, erase types, connector types and
// locations, the operations of a progress row, NVMe formats, the reasons a drive is
// unusable or cannot be imported, and the key lists whose order the outputs keep.
#include <cstddef>
#include <string>

#include "base/Types.h"

// Link speed of a path or of a drive's capability ("Unknown" for a code without text).
const char* pdSpeedText(U8 code);
// Erase type of the firmware's erase list; null for a code the list skips.
const char* pdEraseTypeText(U8 eraseType);
// A controller connector's type ("0x%x(Unknown)" for a code without text); `out` holds
// at least 21 bytes.
void pdConnectorTypeText(U8 connectorType, char* out);
// A controller connector's location; codes above 3 have no text of their own and
// show as "Unknown" like code 0.
const char* pdConnectorLocationText(U8 location);
// Operation of a drive progress row.
const char* pdOperationText(U8 auOperation);
// Why an allocation unit is unusable ("Unknown" for an unlisted code).
const char* pdAuUnusableText(U8 reason);
// Why a drive of a foreign configuration cannot be imported ("-" for an unlisted
// code); the Kle wording names OCE drives transformation drives.
const char* foreignReasonText(U32 code, bool klWording);

// The catalogue message that explains an unusable drive's error code: 0 for "Unknown"
// (a code without message), -1 for an empty text (a namespace reason without one).
// `recoveryCode` is the populated recovery code's value, 0 when not populated.
int pdUnusableMessageId(U8 errorCode, U8 recoveryCode);

// NVMe namespace formats: the names of the set option bits in their order, joined by
// ","; the current configuration's and metadata type's texts (null when none applies).
std::string nvmeReconfigOptionsText(U16 options);
std::string nvmeMetadataOptionsText(U16 options);
const char* nvmeConfigText(U8 configuration);
const char* nvmeMetadataText(U8 metadataType);

// Drive cache policy of the topology ("PDC") and the power-saving policy text.
const char* topologyPdcText(U8 policy);
const char* getpowpolstr(U8 policy);
// Legend under a topology table.
const char* topologyLegend(bool klWording);

// The topology table's columns in their order.
extern const char* const kTopologyColumns[13];
// The keys of the detailed drive output's groups, in the order they are written.
extern const char* const kPdDetailFirstGroupKeys[16];
extern const char* const kPdComplianceKeys[7];
