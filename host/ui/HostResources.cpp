/*
 * Registers the host's messages and the bar picture strip as one resource set on the chain's host
 * layer during static initialisation, so module lookups fall back to them.
 */
#include "HostResources.h"

#include "ResourceRegistration.h"

namespace tov {

namespace {

// Pictures drawn by make_bar_strip.py.
const plat::BitmapResource kBitmaps[] = {
    {kBarPictureStrip, ":/tovhost/bitmaps/1835.png"},
};

const plat::StringResource kStrings[] = {
    {kStrOptionsStoreDamaged, "オプション設定ファイル「%1」が壊れているため読み込めませんでした。\n"
                              "元のファイルは「%2」として残し、既定の設定で続けます。"},
    {kStrOptionsStoreNotMovable, "オプション設定ファイル「%1」が壊れているため読み込めませんでした。\n"
                                 "既定の設定で続けます。"},
    {kStrOptionsStoreUnreadable, "オプション設定ファイル「%1」を読み込めません（%2）。\n"
                                 "ファイルはそのまま残し、今回は既定の設定で続けます。今回変えた設定はこのファイルには保存されません。"},
};

} // namespace

const plat::ResourceSet& hostResources()
{
    static const plat::ResourceSet set(QStringLiteral("tovhost"), kStrings, {}, {}, kBitmaps);
    return set;
}

namespace {

// The set is a function-local static built on the first call, so it already exists when this
// registration takes it.
const plat::ResourceRegistration registration(hostResources(), plat::ResourceChain::Layer::Host);

} // namespace

} // namespace tov
