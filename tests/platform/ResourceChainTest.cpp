// The resource chain: module sets are asked before host sets, newer sets before older
// ones of their layer, and a set leaves the chain with its registration.
#include "ModuleResources.h"
#include "ResourceChain.h"
#include "ResourceRegistration.h"
#include "ui/HostResources.h"

#include <gtest/gtest.h>

namespace {

using plat::ResourceChain;

// The set's first entry reuses id 9001, which the chain already answers with "前(&P)", while 60100
// exists only here; the two tests below show which layer wins a shared id.
const plat::StringResource kOverride[] = {{9001, "上書き"}, {60100, "テスト専用"}};
const plat::BitmapResource kOverrideBitmap[] = {{1835, ":/tovaffiliate/bitmaps/9029.png"}};

TEST(ResourceChain, ModuleSetComesBeforeHostSet)
{
    // The chain's order is the order of asking, so a smaller index means the set is consulted
    // earlier; indexOf gives -1 for an absent set, which the two ASSERT_GE lines catch first.
    const QList<const plat::ResourceSet*> sets = ResourceChain::sets();
    const qsizetype module = sets.indexOf(&tovaff::moduleResources());
    const qsizetype host = sets.indexOf(&tov::hostResources());
    ASSERT_GE(module, 0);
    ASSERT_GE(host, 0);
    EXPECT_LT(module, host);
}

TEST(ResourceChain, HostBarStripIsFoundThroughTheChain)
{
    // findBitmap names the set that answers the id; with no module override registered, the host
    // set answers 1835.
    EXPECT_EQ(ResourceChain::findBitmap(1835), &tov::hostResources());
    const QImage strip = plat::loadBitmap(1835);
    ASSERT_FALSE(strip.isNull());
    EXPECT_EQ(strip.height(), 16);
}

// The bars' image list cuts the strip into 16 x 16 pictures and masks RGB(227, 227, 227);
// the affiliate pane shows picture 13.
TEST(HostResources, BarStripHoldsMaskedPicturesUpToTheAffiliatePane)
{
    const QImage strip = plat::loadBitmap(tov::kBarPictureStrip);
    ASSERT_EQ(strip.height(), tov::kBarPictureSize);
    ASSERT_EQ(strip.width(), tov::kBarPictureSize * tov::kBarPictureCount);
    // Picture 13 is the fourteenth picture, so at least 14 are needed for the affiliate pane to
    // have one.
    ASSERT_GE(tov::kBarPictureCount, 14);
    const QRgb mask = qRgb(227, 227, 227);
    for (int i = 0; i < tov::kBarPictureCount; ++i) {
        // Picture i spans columns i * 16 to i * 16 + 15; picture 13, for example, starts at x =
        // 208.
        const QImage picture = strip.copy(i * 16, 0, 16, 16);
        int drawn = 0;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x)
                drawn += (picture.pixel(x, y) & 0xFFFFFF) != (mask & 0xFFFFFF) ? 1 : 0;
        }
        // More than 10 non-mask pixels means something is drawn; fewer than 256 (16 x 16) means
        // some background is left in the mask colour.
        EXPECT_GT(drawn, 10) << "picture " << i;
        EXPECT_LT(drawn, 256) << "picture " << i << " leaves no masked background";
    }
}

TEST(ResourceChain, LaterHostSetDoesNotHideTheModule)
{
    const plat::ResourceSet hostExtra(QStringLiteral("extra host"), kOverride, {}, {}, {});
    // A Host-layer registration is newer than the module set but still sits behind it, so 9001
    // keeps the module's text while the new 60100 is still reachable.
    const plat::ResourceRegistration registration(hostExtra, ResourceChain::Layer::Host);
    EXPECT_EQ(plat::loadString(9001), QStringLiteral("前(&P)"));
    // What only the extra set has is still found.
    EXPECT_EQ(plat::loadString(60100), QStringLiteral("テスト専用"));
}

TEST(ResourceChain, NewerModuleSetWinsAndLeavesWithItsRegistration)
{
    const plat::ResourceSet moduleExtra(QStringLiteral("extra module"), kOverride, {}, {}, kOverrideBitmap);
    {
        // Registered in the Module layer, the newest module set goes to the very front of the
        // chain, ahead of the older module set and the host set.
        const plat::ResourceRegistration registration(moduleExtra, ResourceChain::Layer::Module);
        EXPECT_EQ(ResourceChain::sets().first(), &moduleExtra);
        EXPECT_EQ(plat::loadString(9001), QStringLiteral("上書き"));
        EXPECT_EQ(plat::loadBitmap(1835).size(), QSize(48, 16));
    }
    // Destroying the registration at the end of the inner block is what removes the set;
    // afterwards every id falls back to the older sets.
    EXPECT_FALSE(ResourceChain::sets().contains(&moduleExtra));
    EXPECT_EQ(plat::loadString(9001), QStringLiteral("前(&P)"));
    // A string no set holds loads as a null QString, not as an empty one.
    EXPECT_TRUE(plat::loadString(60100).isNull());
    EXPECT_EQ(plat::loadBitmap(1835).width(), 16 * tov::kBarPictureCount);
}

TEST(ResourceChain, UnknownIdsGiveNothing)
{
    // Every lookup kind has its own "not found" result: a null string, a null template pointer or
    // a null image.
    EXPECT_TRUE(plat::loadString(8999).isNull());
    EXPECT_EQ(plat::findDialogTemplate(8999), nullptr);
    EXPECT_EQ(plat::findMenuTemplate(8999), nullptr);
    EXPECT_TRUE(plat::loadBitmap(8999).isNull());
    EXPECT_EQ(ResourceChain::findString(8999), nullptr);
}

// The same id can name a string and a dialog at once, because each resource kind is looked up in
// its own table.
TEST(ResourceChain, StringsAndDialogsAreSeparateTables)
{
    // 9027 and 9034 are both a message and a dialog.
    EXPECT_EQ(plat::loadString(9027),
              QStringLiteral("サーバーに接続できませんでした。インターネット接続をチェックしてください。"));
    const plat::DialogTemplate* dialog = plat::findDialogTemplate(9027);
    ASSERT_NE(dialog, nullptr);
    // The template keeps its title as UTF-8 bytes, so it is converted before being compared.
    EXPECT_EQ(QString::fromUtf8(dialog->title), QStringLiteral("商品検索条件 (楽天アフィリエイト) "));
    EXPECT_EQ(plat::loadString(9034), QStringLiteral("アフィリエィトID または　デベロッパーIDが間違っています。"));
    ASSERT_NE(plat::findDialogTemplate(9034), nullptr);
}

} // namespace
