// Held configuration pages in JSON: type, number, address and the page data after
// the header as bytes; the persistent copy defaults to the current one.
#include "platform/sim/model/PageJson.h"

namespace {

constexpr size_t kMaxPages = 64;
// The data of the longest page a 16-bit length in words describes, less its header.
constexpr size_t kMaxPageData = 0xFFFFu * 4 - 8;

bool pageOf(const SimJsonIn& in, SimConfigPage& p)
{
    if (!in.object({"type", "number", "address", "data", "persistent"}))
        return false;
    if (!in.has("type") || !in.has("number"))
        return in.fail("a page needs its type and number");
    if (!in.num("type", p.type) || !in.num("number", p.number) || !in.num("address", p.address))
        return false;
    if (in.has("data") && !in.at("data").numbers(p.current, 0xFF, kMaxPageData))
        return false;
    if (p.current.size() % 4)
        return in.failAt("data", "not a whole number of 32-bit words");
    p.persistent = p.current;
    if (in.has("persistent") && !in.at("persistent").numbers(p.persistent, 0xFF, kMaxPageData))
        return false;
    if (p.persistent.size() != p.current.size())
        return in.failAt("persistent", "not as long as the current page");
    return true;
}

}  // namespace

bool simPagesFromJson(const SimJsonIn& controller, SimController& c)
{
    if (!controller.list("pages", kMaxPages, c.pages,
                         [](const SimJsonIn& p, SimConfigPage& page, size_t) { return pageOf(p, page); }))
        return false;
    for (size_t i = 0; i < c.pages.size(); ++i)
        for (size_t k = 0; k < i; ++k)
            if (c.pages[k].type == c.pages[i].type && c.pages[k].number == c.pages[i].number &&
                c.pages[k].address == c.pages[i].address)
                return controller.at("pages").at(i).fail("the page is given twice");
    return true;
}

SimJson simPagesToJson(const SimController& c)
{
    SimJson pages = SimJson::array();
    for (const SimConfigPage& p : c.pages)
        pages.push_back({{"type", p.type},
                         {"number", p.number},
                         {"address", p.address},
                         {"data", p.current},
                         {"persistent", p.persistent}});
    return pages;
}
