#pragma once
// The MPI 3 security configuration pages of the debug token: page 10 (the token
// nonces and the diagnostic authorization id), page 11 (the token itself) and page 12
// (the claims of the active token as the controller decoded them). Wire format,
// little-endian, packed; a page's length is its header's, in 32-bit words.
#include <cstddef>

#include "base/Types.h"
#include "wire/MpiWire.h"

#pragma pack(push, 1)

struct _MPI3_SECURITY_PAGE10 {
    AK8_CONFIG_PAGE_HEADER Header;
    U32 Reserved08[2];
    U8 MAC[64];                // 16
    U8 Nonce[64];              // 80
    U8 CurrentTokenNonce[8];   // 144
    U8 PreviousTokenNonce[8];  // 152
    U32 ReservedA0[8];         // 160
    U8 DiagnosticAuthId[64];   // 192
};
static_assert(sizeof(_MPI3_SECURITY_PAGE10) == 256);
static_assert(offsetof(_MPI3_SECURITY_PAGE10, CurrentTokenNonce) == 144);
static_assert(offsetof(_MPI3_SECURITY_PAGE10, DiagnosticAuthId) == 192);

// The fixed part of page 11; the token runs from byte 32 to the page's end.
struct _MPI3_SECURITY_PAGE11 {
    AK8_CONFIG_PAGE_HEADER Header;
    U8 Flags;  // 8: 1 a token is written, 0 disabled
    U8 Reserved09[3];
    U32 Reserved0C;
    U32 DiagnosticTokenLength;  // 16
    U32 Reserved14[3];
};
static_assert(sizeof(_MPI3_SECURITY_PAGE11) == 32);
static_assert(offsetof(_MPI3_SECURITY_PAGE11, DiagnosticTokenLength) == 16);

struct _MPI3_SECURITY12_DIAG_FEATURE {
    S32 FeatureIdentifier;
    U8 FeatureSize;  // 4
    U8 FeatureType;  // 5: the major type of CBOR
    U16 Reserved06;
    U8 Status;   // 8
    U8 Section;  // 9: 0 protected, 1 unprotected, 2 payload, 3 signature
    U16 Reserved0A;
    U32 Reserved0C;
    U8 FeatureData[64];  // 16
};
static_assert(sizeof(_MPI3_SECURITY12_DIAG_FEATURE) == 80);
static_assert(offsetof(_MPI3_SECURITY12_DIAG_FEATURE, Section) == 9);
static_assert(offsetof(_MPI3_SECURITY12_DIAG_FEATURE, FeatureData) == 16);

// The fixed part of page 12; NumDiagFeatures entries follow from byte 32.
struct _MPI3_SECURITY_PAGE12 {
    AK8_CONFIG_PAGE_HEADER Header;
    U32 Reserved08[2];
    U8 NumDiagFeatures;  // 16
    U8 Reserved11[3];
    U32 Reserved14[3];
};
static_assert(sizeof(_MPI3_SECURITY_PAGE12) == 32);
static_assert(offsetof(_MPI3_SECURITY_PAGE12, NumDiagFeatures) == 16);

#pragma pack(pop)
