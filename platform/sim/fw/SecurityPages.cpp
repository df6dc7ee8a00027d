// The debug-token pages of the security page type: page 10 (the token nonces and the
// diagnostic authorization id), page 11 (the token page: empty until a token is
// written, then kept as written) and page 12 (the claims of the description while the
// token page holds a token).
#include <algorithm>
#include <cstring>

#include "platform/sim/fw/Pages.h"
#include "wire/MpiSecurityPages.h"

namespace {

void copyInto(U8* to, size_t room, const std::vector<U8>& from)
{
    memcpy(to, from.data(), std::min(room, from.size()));
}

// Flags of the token page as last written (its bytes after the header).
bool tokenWritten(const SimController& c)
{
    for (const SimConfigPage& p : c.pages)
        if (p.type == MPI3_CONFIG_PAGETYPE_SECURITY && p.number == 11 && p.address == 0)
            return !p.current.empty() && p.current[0] == 1;
    return false;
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
        break;
    case 12: {
        const bool active = tokenWritten(inst.ctrl);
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
