/*
 * Tests for host-side singletons reached through getInstance: the stored product-format option, a
 * drag registry that turns live objects into clipboard data and back, the mapping from web URLs to
 * files below the download cache, and a DOM engineer that follows the application's current
 * adapter. Because the singletons outlive each test, the tests that store options or make cache
 * folders first create a tovtest::TempRoot.
 */
#include "CDOMEngineer.h"
#include "COptionEngineer.h"
#include "CParamEngineer.h"
#include "CTovAdapterIF.h"
#include "CTovAppEngineer.h"
#include "CTovHttp.h"
#include "CTqmCommon.h"
#include "Document.h"
#include "TempRoot.h"

#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QMimeData>
#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(ProductFormatOption, DefaultsUntilStoredThenWhatWasStored)
{
    tovtest::TempRoot root;
    COptionEngineer* options = COptionEngineer::getInstance();
    const COptionEngineer::ProductFormat defaults;
    EXPECT_EQ(options->getProductFormat(), defaults);

    // The two formats differ in every field, one with a negative format number, so a setter that
    // drops or swaps any field fails one of the two checks.
    for (const COptionEngineer::ProductFormat f : {COptionEngineer::ProductFormat{-2, false, true, false, true, false},
                                                   COptionEngineer::ProductFormat{1, true, false, true, false, true}}) {
        ASSERT_TRUE(options->setProductFormat(f));
        EXPECT_EQ(options->getProductFormat(), f) << f.format;
    }
}

// For its whole lifetime an Item sits in the param engineer's live set, which the drag registry
// resolves against.
struct Item {
    explicit Item(int v) : value(v) { CParamEngineer::getInstance()->addLive(this); }
    ~Item() { CParamEngineer::getInstance()->removeLive(this); }
    int value;
};
// Never registered; it serves only as the wrong type to ask for.
struct Other {};

TEST(DragRegistry, ADropReachesOnlyALiveObjectOfTheRightType)
{
    CParamEngineer* param = CParamEngineer::getInstance();
    auto item = std::make_unique<Item>(42);
    std::unique_ptr<QMimeData> data(param->makeDragData(item.get()));
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->hasFormat(param->getClipboardFormat()));
    EXPECT_EQ(data->data(param->getClipboardFormat()).size(), 16); // no address inside, a serial number

    Item* dropped = param->objectFromDragData<Item>(data.get());
    ASSERT_EQ(dropped, item.get());
    EXPECT_EQ(dropped->value, 42);
    // The same bytes asked for as another type give null, so the drag data names the type as well
    // as the object.
    EXPECT_EQ(param->objectFromDragData<Other>(data.get()), nullptr);

    item.reset();
    // Once the object is destroyed and has left the live set, the old drag data resolves to
    // nothing.
    EXPECT_EQ(param->objectFromDragData<Item>(data.get()), nullptr);
    // A new object, even at the same address, is not the one the drag named.
    auto again = std::make_unique<Item>(7);
    EXPECT_EQ(param->objectFromDragData<Item>(data.get()), nullptr);

    // Objects never registered make no drag data.
    Item unregistered(1);
    // The object is taken out of the live set by hand, so its destructor calls removeLive a second
    // time when the test ends.
    param->removeLive(&unregistered);
    EXPECT_EQ(param->makeDragData(&unregistered), nullptr);
}

TEST(DragRegistry, ForeignOrDamagedDragDataResolvesToNothing)
{
    CParamEngineer* param = CParamEngineer::getInstance();
    Item item(1);
    std::unique_ptr<QMimeData> good(param->makeDragData(&item));
    const QByteArray bytes = good->data(param->getClipboardFormat());

    QByteArray otherSession = bytes;
    // XOR with 0x5A changes the first byte but keeps the length at 16. That is unlike the empty,
    // 12-byte, 17-byte and 8-byte cases next to it.
    otherSession[0] = char(otherSession[0] ^ 0x5A);
    const QByteArray cases[] = {QByteArray(), bytes.left(12), bytes + "x", otherSession,
                                QByteArray::fromHex("0000000000000000")};
    for (const QByteArray& c : cases) {
        QMimeData data;
        data.setData(param->getClipboardFormat(), c);
        EXPECT_EQ(param->objectFromDragData<Item>(&data), nullptr) << c.toHex().constData();
    }
    QMimeData text;
    text.setText("4");
    EXPECT_EQ(param->objectFromDragData<Item>(&text), nullptr);
    // A null QMimeData and data holding only text also resolve to null.
    EXPECT_EQ(param->objectFromDragData<Item>(nullptr), nullptr);
}

TEST(WebCache, UrlsMapToFilesInsideTheCache)
{
    tovtest::TempRoot root;
    const QString cache = CTqmCommon::getProductFolder(CTqmCommon::DownloadCache);
    const QString web = cache + "web\\";
    struct Case { const char* url; QString path; };
    const Case cases[] = {
        {"http://Img.Example.jp/x/y.gif", web + "img.example.jp\\x\\y.gif"},
        {"http://img.example.jp:8080/x/y.gif?s=1&t=a/b", web + "img.example.jp_8080\\x\\y.gif_s=1&t=a_b"},
        {"https://h/dir/", web + "h\\dir\\index.html"},
        {"http://h/a/../b.png", web + "h\\b.png"},
        {"http://h/%E7%94%BB%E5%83%8F.jpg", web + "h\\%E7%94%BB%E5%83%8F.jpg"},
        {"http://h/a%5Cb.jpg", web + "h\\a%5Cb.jpg"},
        {"ftp://h/x.gif", QString()},
        {"file:///etc/passwd", QString()},
        {"not a url", QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CTovHttp::getCachePath(c.url, false), c.path) << c.url;

    // However its path climbs, a URL's file stays below the cache.
    for (const char* url : {"http://h/../../../../etc/passwd", "http://h/%2e%2e/%2e%2e/%2e%2e/x"}) {
        const QString path = CTovHttp::getCachePath(url, false);
        // A climbing URL may be refused with an empty path. Any path it does get is compared after
        // cleanPath with a trailing "/", so a sibling folder that only shares the prefix does not
        // pass.
        if (!path.isEmpty()) {
            EXPECT_TRUE(QDir::cleanPath(CTqmCommon::getNativePath(path)).startsWith(
                QDir::cleanPath(CTqmCommon::getNativePath(cache)) + "/"))
                << url << " " << path.toStdString();
        }
    }

    // With true as the second argument, the parent folder of the file exists afterwards.
    const QString made = CTovHttp::getCachePath("http://h/p/q/r.jpg", true);
    EXPECT_TRUE(QFileInfo(CTqmCommon::getNativePath(made)).dir().exists());
}

TEST(WebCache, BaseNameExtensionAndProtocol)
{
    struct Case { const char* path; const char* base; const char* ext; };
    // The query and fragment are cut before splitting at the last dot: "a.b.JPEG" gives base "a.b"
    // and keeps the case of "JPEG". ".hidden" gives an empty base.
    for (const Case c : {Case{"h/x/y.gif?s=1", "y", "gif"}, Case{"C:\\img\\a.b.JPEG", "a.b", "JPEG"},
                         Case{"http://h/noext", "noext", ""}, Case{"h/dir/", "", ""}, Case{"x.png#top", "x", "png"},
                         Case{".hidden", "", "hidden"}}) {
        const CTovHttp::BaseExt r = CTovHttp::getBaseExt(c.path);
        EXPECT_EQ(r.base, c.base) << c.path;
        EXPECT_EQ(r.ext, c.ext) << c.path;
    }
    // Matching ignores case and holds only at the start of the string; an empty protocol never
    // matches.
    EXPECT_NE(CTovHttp::is_protocol("http://h/x", "http:"), 0);
    EXPECT_NE(CTovHttp::is_protocol("HTTP://h/x", "http:"), 0);
    EXPECT_EQ(CTovHttp::is_protocol("https://h/x", "http:"), 0);
    EXPECT_EQ(CTovHttp::is_protocol("/local/http:", "http:"), 0);
    EXPECT_EQ(CTovHttp::is_protocol("http://h", ""), 0);
}

// A minimal host application whose current adapter is whatever the test puts in adapter.
class OnePageApp : public CTovAppEngineer {
public:
    void focusGoesOutOf(int, bool) override {}
    CTovAdapterIF* getCurrentAdapterIF() override { return adapter; }
    CTovAdapterIF* adapter = nullptr;
};

TEST(DomEngineer, FollowsTheActivePageOfTheApplication)
{
    // With no OnePageApp alive, getDocument returns null; once one exists, the result follows its
    // adapter field.
    EXPECT_EQ(CDOMEngineer::getInstance()->getDocument(), nullptr); // no host application
    Document page("p", Document::Html);
    CTovPageAdapter adapter(&page);
    OnePageApp app;
    EXPECT_EQ(CDOMEngineer::getInstance()->getDocument(), nullptr); // no active page
    app.adapter = &adapter;
    EXPECT_EQ(CDOMEngineer::getInstance()->getDocument(), &page);
}

} // namespace
