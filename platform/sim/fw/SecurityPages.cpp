// The debug-token pages of the security page type: page 10 (the token nonces and the
// diagnostic authorization id), page 11 (the token page: its flags and token length as
// last written; the token itself is kept only as a salted digest and not read back)
// and page 12 (the claims of the description while a token is in force).
#include <algorithm>
#include <cstring>

#include "platform/sim/fw/Pages.h"
#include "wire/MpiSecurityPages.h"

namespace {

void copyInto(U8* to, size_t room, const std::vector<U8>& from)
{
    memcpy(to, from.data(), std::min(room, from.size()));
}

}  // namespace

bool simSecurityPage(const SimInstance& inst, U8 number, SimBytes& page)
{
    const SimDebugToken& t = inst.ctrl.features.debugToken;
    if (!t.present)
        return false;
    switch (number) {
    case 10: {
        _MPI3_SECURITY_PAGE10 p{};
        copyInto(p.CurrentTokenNonce, sizeof p.CurrentTokenNonce, t.currentNonce);
        copyInto(p.PreviousTokenNonce, sizeof p.PreviousTokenNonce, t.previousNonce);
        copyInto(p.DiagnosticAuthId, sizeof p.DiagnosticAuthId, t.authId);
        page.assign(sizeof p, 0);
        memcpy(page.data(), &p, sizeof p);
        break;
    }
    case 11:
        page.assign(sizeof(_MPI3_SECURITY_PAGE11) + t.tokenArea, 0);
        page[offsetof(_MPI3_SECURITY_PAGE11, Flags)] = t.flags;
        memcpy(page.data() + offsetof(_MPI3_SECURITY_PAGE11, DiagnosticTokenLength), &t.tokenLength,
               sizeof t.tokenLength);
        break;
    case 12: {
        const bool active = t.flags == 1;
        const size_t n = active ? t.claims.size() : 0;
        page.assign(sizeof(_MPI3_SECURITY_PAGE12) + sizeof(_MPI3_SECURITY12_DIAG_FEATURE) * n, 0);
        page[offsetof(_MPI3_SECURITY_PAGE12, NumDiagFeatures)] = static_cast<U8>(n);
        for (size_t i = 0; i < n; ++i) {
            const SimDebugClaim& c = t.claims[i];
            _MPI3_SECURITY12_DIAG_FEATURE f{};
            f.FeatureIdentifier = c.id;
            f.FeatureType = c.type;
            f.FeatureSize = c.size;
            f.Section = c.section;
            if (!c.text.empty())
                memcpy(f.FeatureData, c.text.data(), std::min(c.text.size(), sizeof f.FeatureData));
            else
                copyInto(f.FeatureData, sizeof f.FeatureData, c.data);
            memcpy(page.data() + sizeof(_MPI3_SECURITY_PAGE12) + sizeof f * i, &f, sizeof f);
        }
        break;
    }
    default:
        return false;
    }
    simPageHeader(page, MPI3_CONFIG_PAGETYPE_SECURITY, number);
    return true;
}

bool simTokenPageWritten(SimInstance& inst, const U8* page, size_t bytes)
{
    SimDebugToken& t = inst.ctrl.features.debugToken;
    if (!t.present || bytes != sizeof(_MPI3_SECURITY_PAGE11) + t.tokenArea)
        return false;
    _MPI3_SECURITY_PAGE11 head;
    memcpy(&head, page, sizeof head);
    if (head.DiagnosticTokenLength > t.tokenArea)
        return false;
    t.flags = head.Flags;
    t.tokenLength = head.DiagnosticTokenLength;
    t.token = head.Flags != 0 ? simSealSecret(page + sizeof head, t.tokenArea) : SimSecret{};
    return true;
}
