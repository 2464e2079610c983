#include "ModuleResources.h"
#include "ResourceIds.h"

#include "ResourceRegistration.h"

namespace tovaff {

namespace {

// Pictures drawn by make_bitmaps.py.
const plat::BitmapResource kBitmaps[] = {
    {IDB_ROW_STATES, ":/tovaffiliate/bitmaps/9028.png"}, // large image list: waiting, failed, empty
    {IDB_ROW_STATES_SMALL, ":/tovaffiliate/bitmaps/9029.png"}, // small image list: the same
    {IDB_VIEW_ARROW, ":/tovaffiliate/bitmaps/9034.png"}, // arrow of the view menu button
};

} // namespace

const plat::ResourceSet& moduleResources()
{
    static const plat::ResourceSet set(QStringLiteral("tovaffiliateZ2a"), moduleStrings(), moduleDialogs(),
                                       moduleMenus(), kBitmaps);
    return set;
}

namespace {

// Joins the chain when the library is loaded and leaves it when it is unloaded.
const plat::ResourceRegistration registration(moduleResources(), plat::ResourceChain::Layer::Module);

} // namespace

} // namespace tovaff
