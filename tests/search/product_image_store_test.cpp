// The local copies of product pictures: where an address puts its file, that nothing
// the service sends can place a file outside the picture folder, that a file already
// there is not fetched again, and that a raised cancel flag stops a stalled download.
#include "CTqmCommon.h"
#include "ProductImageStore.h"
#include "SearchFixture.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <thread>

namespace {

// Each case feeds an address to productImageRelativeName and expects either its path inside the
// picture folder or an empty string for a refusal. Traced from the table: "?s=1" turns into
// "_s=1"; an ending such as ".php", or no ending at all, gets ".jpg" added, while ".gif" and
// ".JPEG" keep theirs; a port stays part of the host folder, as in "h:8080".
TEST(ProductImageName, FollowsTheAddressInsideThePictureFolder)
{
    const struct {
        const char* url;
        const char* name; // "" when refused
    } cases[] = {
        {"http://h/x/y.gif?s=1", "h/x/y.gif_s=1"},
        {"http://h/x/y.php?s=1", "h/x/y.php_s=1.jpg"},
        {"http://h/x/y", "h/x/y.jpg"},
        {"HTTP://h/a.JPEG", "h/a.JPEG"},
        {"http://h:8080/img/64/1.png", "h:8080/img/64/1.png"},
        {"http://h/a%2F..%2F..%2Fb.png", "h/a%2F..%2F..%2Fb.png"}, // an encoded "/" is no separator
        // Refused: climbing out, absolute, empty parts, other schemes, controls.
        {"http://h/../../etc/passwd", ""},
        {"http://h/x/..\\..\\..\\b.png", ""},
        {"http://../b.png", ""},
        {"http:///etc/passwd", ""},
        {"http://h//b.png", ""},
        {"http://h/./b.png", ""},
        {"http://h", ""},
        {"https://h/b.png", ""},
        {"file:///etc/passwd", ""},
        {"/etc/passwd", ""},
        {"http://h/a\nb.png", ""},
        {"", ""},
    };
    // The address is streamed after each check so a failing row names itself.
    for (const auto& c : cases)
        EXPECT_EQ(productImageRelativeName(QString::fromUtf8(c.url)), QString::fromUtf8(c.name)) << c.url;
}

class ProductImageStoreTest : public SearchFixture {
protected:
    // The native folder that every localized picture must fall inside; tests compare against it
    // with a trailing "/" so that a sibling folder sharing the same prefix would not pass.
    QString pictureFolder() const
    {
        return CTqmCommon::getNativePathUnder(CTqmCommon::getProductFolder(CTqmCommon::ProductImages),
                                              QStringLiteral("ProductImages"));
    }
    // Builds the simulator's picture address at the given size for the first catalogue product
    // with a JPEG picture; the find_if result is dereferenced unchecked, so the catalogue must
    // hold such a product.
    QString imageUrl(int size = 64) const
    {
        const auto& products = simulator.catalogue().products();
        const sim::Product& product = *std::find_if(products.begin(), products.end(), [](const sim::Product& p) {
            return p.hasImage && p.imageFormat == sim::ImageFormat::Jpeg;
        });
        return QString::fromStdString(simulator.baseUrl()) + QStringLiteral("/img/%1/%2.jpg").arg(size).arg(product.number);
    }
};

TEST_F(ProductImageStoreTest, DownloadsOnceIntoItsPlaceAndKeepsIt)
{
    const QString url = imageUrl();
    // localizeProductImage returns the stored file's name in the program's own path form, or an
    // empty string when nothing was stored.
    const QString local = localizeProductImage(url);
    ASSERT_FALSE(local.isEmpty());
    const QString native = CTqmCommon::getNativePath(local);
    EXPECT_TRUE(native.startsWith(pictureFolder() + "/")) << native.toStdString();
    EXPECT_TRUE(native.endsWith(productImageRelativeName(url))) << native.toStdString();
    EXPECT_GT(QFileInfo(native).size(), 0);
    // Exactly one request reached the simulator: the picture download itself.
    EXPECT_EQ(simulator.requestCount(), 1);

    // Already there: the same name, no second request.
    EXPECT_EQ(localizeProductImage(url), local);
    EXPECT_EQ(simulator.requestCount(), 1);
}

TEST_F(ProductImageStoreTest, AFailedRefusedOrCancelledDownloadGivesNoFile)
{
    // The 404 applies only to picture requests, so the failure comes from the download and not
    // from any other call.
    simulator.addFault(sim::Fault::status(404).on(sim::Fault::Scope::Images));
    EXPECT_TRUE(localizeProductImage(imageUrl()).isEmpty());
    // The failed download leaves no file under the name the address would have used.
    EXPECT_FALSE(QFileInfo::exists(pictureFolder() + '/' + productImageRelativeName(imageUrl())));

    const qint64 before = simulator.requestCount();
    // An address that climbs out of the folder is refused by name alone, so the simulator's count
    // stays where it was.
    EXPECT_TRUE(localizeProductImage(QString::fromStdString(simulator.baseUrl()) + "/../../x.jpg").isEmpty());
    EXPECT_EQ(simulator.requestCount(), before); // refused before any request

    // A flag already raised before the call stops it before it sends anything.
    std::atomic<int> cancel{1};
    EXPECT_TRUE(localizeProductImage(imageUrl(), &cancel).isEmpty());
    EXPECT_EQ(simulator.requestCount(), before);
}

TEST_F(ProductImageStoreTest, ARaisedCancelFlagEndsAStalledDownload)
{
    // The picture answer stalls for 10, so only the cancel flag can end the download promptly.
    simulator.addFault(sim::Fault::stall(10).on(sim::Fault::Scope::Images));
    std::atomic<int> cancel{0};
    // The thread waits until the simulator has counted the request, so the flag goes up during the
    // download rather than before it starts.
    std::thread raiser([&] {
        while (simulator.requestCount() == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        cancel.store(1);
    });
    EXPECT_TRUE(localizeProductImage(imageUrl(), &cancel).isEmpty());
    // Joined before the final check so the raiser has finished before the folder is examined.
    raiser.join();
    EXPECT_FALSE(QFileInfo::exists(pictureFolder() + '/' + productImageRelativeName(imageUrl())));
}

} // namespace
