// Held configuration pages in JSON: type, number, address and the page data after
// the header as bytes; the persistent copy defaults to the current one.
#include "platform/sim/model/PageJson.h"

namespace {

constexpr size_t kMaxPages = 64;
// The data of the longest page a 16-bit length in words describes, less its header.
constexpr size_t kMaxPageData = 0xFFFFu * 4 - 8;

}  // namespace

const SimKeyTable<SimConfigPage>& simPageKeys()
{
    using P = SimConfigPage;
    static const SimKeyTable<P> t(
        {
            simNum<&P::type>("type"),
            simNum<&P::number>("number"),
            simNum<&P::address>("address"),
            simNumbers<&P::current>("data", 0xFF, kMaxPageData),
            // The current copy is checked before the persistent one is measured by it.
            simCustom<P>(
                "persistent",
                [](const SimKeyDef& s, const SimJsonIn& in, P& p) {
                    if (p.current.size() % 4)
                        return in.failAt("data", "not a whole number of 32-bit words");
                    p.persistent = p.current;
                    if (in.has(s.name) && !in.at(s.name).numbers(p.persistent, 0xFF, kMaxPageData))
                        return false;
                    return p.persistent.size() == p.current.size() ||
                           in.failAt(s.name, "not as long as the current page");
                },
                &simkey::put<&P::persistent>, 0xFF),
        },
        {{"type", "number"}, "a page needs its type and number"});
    return t;
}

bool simPagesFromJson(const SimJsonIn& controller, SimController& c)
{
    if (!controller.list("pages", kMaxPages, c.pages,
                         [](const SimJsonIn& p, SimConfigPage& page, size_t) { return simPageKeys().read(p, page); }))
        return false;
    for (size_t i = 0; i < c.pages.size(); ++i)
        for (size_t k = 0; k < i; ++k)
            if (c.pages[k].type == c.pages[i].type && c.pages[k].number == c.pages[i].number &&
                c.pages[k].address == c.pages[i].address)
                return controller.at("pages").at(i).fail("the page is given twice");
    return true;
}

void simPageKeyTables(std::vector<SimKeyTableView>& out)
{
    out.push_back(simKeyView<SimConfigPage, simPageKeys>("held page"));
}
