#include "HostResources.h"

#include "ResourceRegistration.h"

namespace tov {

namespace {

// Pictures drawn by make_bar_strip.py.
const plat::BitmapResource kBitmaps[] = {
    {kBarPictureStrip, ":/tovhost/bitmaps/1835.png"},
};

} // namespace

const plat::ResourceSet& hostResources()
{
    static const plat::ResourceSet set(QStringLiteral("tovhost"), {}, {}, {}, kBitmaps);
    return set;
}

namespace {

const plat::ResourceRegistration registration(hostResources(), plat::ResourceChain::Layer::Host);

} // namespace

} // namespace tov
