// The product format wizard as its user meets it, run through the insertion's
// showDialog: what each page shows and enables, what Next and Finish apply, message 9075,
// and the host's stored format; then pictures localised once into ProductImages and a
// web cache file never replaced, against the simulator's pictures.
#include "CTovAffiliateProductFormatSheet.h"
#include "CTovAffiliateProductInsertion.h"
#include "COptionEngineer.h"
#include "CTovHttp.h"
#include "CTqmCommon.h"
#include "CommandIds.h"
#include "DialogDriver.h"
#include "InsertionFixture.h"
#include "MessageBox.h"
#include "ResourceIds.h"
#include "ScopedSeam.h"
#include "Wizard.h"
#include "sim/SiteLinks.h"
#include "sim/Simulator.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

using namespace tovaff;

namespace {

// Owns one newly allocated insertion and releases it at scope end. Tests that stop early on a
// failed ASSERT still let it go.
struct Insertion {
    CTovAffiliateProductInsertion* p = new CTovAffiliateProductInsertion;
    ~Insertion() { releaseInsertion(p); }
    CTovAffiliateProductInsertion* operator->() const { return p; }
};

// previewPlace scales by min(frame width / picture width, frame height / picture height, 1) and
// centres the result, truncating sizes and offsets. For example, 200x50 in a 100x50 frame scales
// by 0.5 to 100x25, so y is 20 + (50-25)/2 = 32. For 301x50 the factor is about 0.332, giving
// height 16 and y 20 + 17 = 37. A zero-width picture gives an empty rectangle.
TEST(PreviewPlace, APictureIsScaledDownToFitAndCentredButNeverEnlarged)
{
    const QRect frame(10, 20, 100, 50);
    struct Case {
        QSize picture;
        QRect expected;
    } cases[] = {
        {{200, 50}, {10, 32, 100, 25}}, // twice as wide, as high: half size, centred vertically
        {{40, 20}, {40, 35, 40, 20}},   // fits: own size, centred
        {{100, 100}, {35, 20, 50, 50}}, // taller: scaled by height
        {{301, 50}, {10, 37, 100, 16}}, // truncated sizes, offsets towards zero
        {{0, 10}, {}},
    };
    // The picture width is streamed on failure to tell which case failed.
    for (const Case& c : cases)
        EXPECT_EQ(CTovAffiliateProductCustomFormatPage::previewPlace(c.picture, frame), c.expected) << c.picture.width();
}

class WizardTest : public PageFixture {
protected:
    // Each test starts from a default stored product format, because the wizard's pages take their
    // initial state from it.
    void SetUp() override { COptionEngineer::getInstance()->setProductFormat({}); }
    plat::ScopedSeam seam;
};

// Without a picture address, the image controls start disabled and unchecked. The name and
// description fields come from the insertion. The first page offers only Next.
TEST_F(WizardTest, WithoutPicturesTheImageChoiceIsOffAndSomeItemMustBeChosen)
{
    Insertion insertion;
    insertion->m_strName = "名前";
    insertion->m_strDescription = "説明";
    seam.onDialog(IDD_WIZARD_ITEMS, [&](plat::DialogDriver& d) {
        auto& wizard = static_cast<plat::WizardSheet&>(d.dialog());
        EXPECT_EQ(wizard.activePageTemplateId(), IDD_WIZARD_ITEMS);
        EXPECT_FALSE(d.isEnabled(IDC_WIZARD_INCLUDE_IMAGE));
        EXPECT_FALSE(d.isChecked(IDC_WIZARD_INCLUDE_IMAGE));
        EXPECT_FALSE(d.isEnabled(IDC_WIZARD_SMALL_IMAGE));
        EXPECT_FALSE(d.isEnabled(IDC_WIZARD_LARGE_IMAGE));
        EXPECT_TRUE(d.isChecked(IDC_WIZARD_INCLUDE_NAME));
        EXPECT_EQ(d.text(IDC_WIZARD_NAME), "名前");
        EXPECT_EQ(d.text(IDC_WIZARD_DESCRIPTION), "説明");
        EXPECT_EQ(wizard.wizardButtons(), plat::WizardSheet::Next);
        // Nothing chosen: the message, and the page stays.
        d.setChecked(IDC_WIZARD_INCLUDE_NAME, false);
        // The answer is queued before Next so the message box closes without blocking the handler.
        seam.answerMessageBox(plat::IDOK);
        d.press(plat::ID_WIZNEXT);
        EXPECT_EQ(wizard.activePageTemplateId(), IDD_WIZARD_ITEMS);
        ASSERT_EQ(plat::TestSeam::messageBoxes().size(), 1);
        EXPECT_EQ(plat::TestSeam::messageBoxes()[0].text, "表示する項目を選択してください。");
        d.setChecked(IDC_WIZARD_INCLUDE_DESCRIPTION, true);
        d.press(plat::ID_WIZNEXT);
        // The second page is the last one: Back and Finish, no Next.
        EXPECT_EQ(wizard.activePageTemplateId(), IDD_WIZARD_TYPE_LINK);
        EXPECT_EQ(wizard.wizardButtons(), plat::WizardSheet::Back | plat::WizardSheet::Finish);
        d.press(plat::ID_WIZFINISH);
    });
    // Finish makes showDialog return 1, copies the three include flags into the insertion and
    // stores them in the options.
    ASSERT_EQ(insertion->showDialog(), 1);
    EXPECT_EQ(QList<int>({insertion->m_bIncludeImage, insertion->m_bIncludeName, insertion->m_bIncludeDescription}),
              QList<int>({0, 0, 1}));
    const COptionEngineer::ProductFormat stored = COptionEngineer::getInstance()->getProductFormat();
    EXPECT_FALSE(stored.includeImage);
    EXPECT_FALSE(stored.includeName);
    EXPECT_TRUE(stored.includeDescription);
}

// Each case sets a stored format and link style, runs choose on the second page, then checks the
// insertion's format and link flag and the stored format.
TEST_F(WizardTest, TheFormatPageAppliesItsChoiceAtFinishAndPopupDisablesTheLinkChoice)
{
    struct Case {
        const char* what;
        int storedFormat;
        bool storedPlain;
        std::function<void(plat::DialogDriver&)> choose;
        int format, plainLink;
    } cases[] = {
        {"in the page with an event link", 1, true,
         [](plat::DialogDriver& d) {
             d.setChecked(IDC_WIZARD_IN_PAGE, true);
             EXPECT_TRUE(d.isEnabled(IDC_WIZARD_EVENT_LINK));
             d.setChecked(IDC_WIZARD_EVENT_LINK, true);
         },
         0, 0},
        {"popup keeps the link method set before", 0, false,
         [](plat::DialogDriver& d) {
             // These start checked because this case stored format 0 with plainLink false, which
             // shows that the page opens from the stored values.
             EXPECT_TRUE(d.isChecked(IDC_WIZARD_IN_PAGE));
             EXPECT_TRUE(d.isChecked(IDC_WIZARD_EVENT_LINK));
             d.setChecked(IDC_WIZARD_POPUP, true);
             EXPECT_FALSE(d.isEnabled(IDC_WIZARD_PLAIN_LINK));
             EXPECT_FALSE(d.isEnabled(IDC_WIZARD_EVENT_LINK));
         },
         1, 0},
        {"no format chosen keeps the stored inline format", -1, true,
         [](plat::DialogDriver& d) {
             // A stored format of -1 leaves both format radios unchecked. Finish then keeps -1 and
             // the stored plain-link value of 1.
             EXPECT_FALSE(d.isChecked(IDC_WIZARD_IN_PAGE));
             EXPECT_FALSE(d.isChecked(IDC_WIZARD_POPUP));
         },
         -1, 1},
    };
    // Stored values are set anew for each case, so no case depends on the one before it.
    for (const Case& c : cases) {
        COptionEngineer::ProductFormat stored;
        stored.format = c.storedFormat;
        stored.plainLink = c.storedPlain;
        COptionEngineer::getInstance()->setProductFormat(stored);
        Insertion insertion;
        insertion->m_strName = "n";
        // Capturing c by reference works because the handler runs inside showDialog, within the
        // same loop iteration.
        seam.onDialog(IDD_WIZARD_ITEMS, [&](plat::DialogDriver& d) {
            d.press(plat::ID_WIZNEXT);
            c.choose(d);
            d.press(plat::ID_WIZFINISH);
        });
        ASSERT_EQ(insertion->showDialog(), 1) << c.what;
        EXPECT_EQ(insertion->m_nProductFormat, c.format) << c.what;
        EXPECT_EQ(insertion->m_bPlainLink, c.plainLink) << c.what;
        EXPECT_EQ(COptionEngineer::getInstance()->getProductFormat().format, c.format) << c.what;
    }
}

// With showDialogOnInsert set, insert opens the wizard. Cancelling it still makes insert return 1,
// but nothing reaches the page or the options.
TEST_F(WizardTest, CancelStoresNothingAndADroppedInsertionThenInsertsNothing)
{
    openPage("<html><head></head><body></body></html>");
    COptionEngineer::ProductFormat stored;
    stored.format = 1;
    COptionEngineer::getInstance()->setProductFormat(stored);
    Insertion insertion;
    insertion->m_strName = "n";
    insertion->setShowDialogOnInsert(1);
    seam.onDialog(IDD_WIZARD_ITEMS, [](plat::DialogDriver& d) {
        d.press(plat::ID_WIZNEXT);
        d.setChecked(IDC_WIZARD_IN_PAGE, true);
        d.press(plat::IDCANCEL);
    });
    EXPECT_EQ(insertion->insert(), 1);
    // The flag is cleared even though the wizard was cancelled.
    EXPECT_EQ(insertion->showDialogOnInsert(), 0);
    EXPECT_EQ(COptionEngineer::getInstance()->getProductFormat(), stored);
    EXPECT_EQ(page->getBODYElement()->getFirstChild(), nullptr);
    // No insert time is recorded when nothing was inserted.
    EXPECT_TRUE(insertion->getInsertTime().isEmpty());
}

// ---------------------------------------------------------------- pictures

class PictureTest : public WizardTest {
protected:
    // Starts the simulator and takes the 64- and 128-pixel picture addresses of the first
    // catalogue product that has a picture.
    void SetUp() override
    {
        WizardTest::SetUp();
        ASSERT_TRUE(simulator.start());
        const sim::SiteLinks links(QString::fromStdString(simulator.baseUrl()));
        const auto& products = simulator.catalogue().products();
        const auto product = *std::find_if(products.begin(), products.end(), [](const sim::Product& p) { return p.hasImage; });
        small = links.imageUrl(product, 64);
        large = links.imageUrl(product, 128);
    }
    // Counts the simulator's requests for the address's path. The tests use it to see whether a
    // picture was actually downloaded.
    long long fetches(const QString& url) const
    {
        return simulator.requestCount(QUrl(url).path().toStdString());
    }

    sim::Simulator simulator;
    QString small;
    QString large;
};

TEST_F(PictureTest, ThePreviewShowsTheSmallPictureWhenThereIsNoLargeOne)
{
    Insertion insertion;
    insertion->m_strImage = small;
    // Only a small picture exists, so the large choice is disabled and the small one checked, even
    // though the stored format asks for the large one.
    insertion->m_bUseLargeImage = 0;
    COptionEngineer::ProductFormat stored;
    stored.useLargeImage = true;
    COptionEngineer::getInstance()->setProductFormat(stored);
    seam.onDialog(IDD_WIZARD_ITEMS, [&](plat::DialogDriver& d) {
        auto& wizard = static_cast<plat::WizardSheet&>(d.dialog());
        auto* page = static_cast<CTovAffiliateProductCustomFormatPage*>(wizard.GetActivePage());
        EXPECT_FALSE(page->previewImage().isNull());
        EXPECT_EQ(page->previewImage().width(), 64);
        EXPECT_TRUE(d.isChecked(IDC_WIZARD_SMALL_IMAGE));
        EXPECT_FALSE(d.isEnabled(IDC_WIZARD_LARGE_IMAGE));
        // Next applies the items page; Cancel then stores nothing in the options.
        d.press(plat::ID_WIZNEXT);
        // Next has applied the items page, but Cancel makes showDialog return 0. The insertion
        // keeps m_bUseLargeImage 0 and the options keep useLargeImage true.
        d.press(plat::IDCANCEL);
    });
    EXPECT_EQ(insertion->showDialog(), 0);
    EXPECT_EQ(insertion->m_bUseLargeImage, 0);
    EXPECT_TRUE(COptionEngineer::getInstance()->getProductFormat().useLargeImage);
}

TEST_F(PictureTest, TheImageChoicesFollowTheIncludeBoxAndSwitchThePreview)
{
    Insertion insertion;
    insertion->m_strImage = small;
    insertion->m_strLargeImage = large;
    seam.onDialog(IDD_WIZARD_ITEMS, [&](plat::DialogDriver& d) {
        auto& wizard = static_cast<plat::WizardSheet&>(d.dialog());
        auto* page = static_cast<CTovAffiliateProductCustomFormatPage*>(wizard.GetActivePage());
        EXPECT_EQ(page->previewImage().width(), 64);
        EXPECT_TRUE(d.isEnabled(IDC_WIZARD_LARGE_IMAGE));
        // Checking the large picture unchecks the small one and switches the preview from 64 to
        // 128 pixels wide.
        ASSERT_TRUE(d.setChecked(IDC_WIZARD_LARGE_IMAGE, true));
        EXPECT_FALSE(d.isChecked(IDC_WIZARD_SMALL_IMAGE));
        EXPECT_EQ(page->previewImage().width(), 128);
        // Unchecking the include box disables both size choices. Checking it again re-enables
        // them.
        ASSERT_TRUE(d.setChecked(IDC_WIZARD_INCLUDE_IMAGE, false));
        EXPECT_FALSE(d.isEnabled(IDC_WIZARD_SMALL_IMAGE));
        EXPECT_FALSE(d.isEnabled(IDC_WIZARD_LARGE_IMAGE));
        ASSERT_TRUE(d.setChecked(IDC_WIZARD_INCLUDE_IMAGE, true));
        EXPECT_TRUE(d.isEnabled(IDC_WIZARD_SMALL_IMAGE));
        d.press(plat::ID_WIZNEXT);
        d.press(plat::ID_WIZFINISH);
    });
    ASSERT_EQ(insertion->showDialog(), 1);
    EXPECT_EQ(insertion->m_bIncludeImage, 1);
    EXPECT_EQ(insertion->m_bUseLargeImage, 1);
    // Next put the chosen picture into the web cache.
    EXPECT_FALSE(tovtest::readAll(CTqmCommon::getNativePath(CTovHttp::getCachePath(large, false))).isEmpty());
}

TEST_F(PictureTest, PicturesAreFetchedOnceAndAnExistingCacheFileIsNotReplaced)
{
    openPage("<html><head></head><body></body></html>");
    const QString cache = CTqmCommon::getNativePath(CTovHttp::getCachePath(large, false));
    ASSERT_FALSE(cache.isEmpty());
    // A cache file written beforehand must survive both inserts unchanged.
    ASSERT_TRUE(tovtest::writeAll(cache, "the host's own copy"));

    // Two inserts of the same large picture: the simulator must see one request for it and none
    // for the small picture, which the in-page format 0 with the large choice does not use.
    for (int round = 0; round < 2; ++round) {
        Insertion insertion;
        insertion->m_nProductFormat = 0;
        insertion->m_bUseLargeImage = 1;
        insertion->m_strImage = small;
        insertion->m_strLargeImage = large;
        ASSERT_EQ(insertion->insert(), 1);
    }
    EXPECT_EQ(fetches(large), 1);
    EXPECT_EQ(fetches(small), 0);
    EXPECT_EQ(tovtest::readAll(cache), "the host's own copy");
    // localizeImage maps the address to its copy under the root's images/ProductImages, in a
    // directory that starts with the simulator's host 127.0.0.1.
    const QString local = CTqmCommon::getNativePath(CTovAffiliateProductInsertion::localizeImage(large));
    EXPECT_TRUE(local.startsWith(root.path() + "/images/ProductImages/127.0.0.1")) << local.toStdString() << " " << large.toStdString();
    EXPECT_GT(QFileInfo(local).size(), 0);

    // The small picture, never cached before, is copied into the cache.
    Insertion other;
    other->m_strImage = small;
    ASSERT_EQ(other->insert(), 1);
    const QString smallCache = CTqmCommon::getNativePath(CTovHttp::getCachePath(small, false));
    EXPECT_EQ(tovtest::readAll(smallCache), tovtest::readAll(CTqmCommon::getNativePath(CTovAffiliateProductInsertion::localizeImage(small))));
}

// Addresses containing dot-dot segments, percent-encoded dots, backslashes and query parts must
// each map to a path inside ProductImages, or to nothing at all.
TEST_F(PictureTest, ALocalPictureStaysInsideProductImagesWhateverTheAddressHolds)
{
    const QString base = QString::fromStdString(simulator.baseUrl());
    const QString inside = QDir(root.path() + "/images/ProductImages").absolutePath() + "/";
    for (const QString& url : {base + "/img/../../../../../etc/x.gif", base + "/%2e%2e/%2e%2e/x.gif",
                               base + "/img/..\\..\\..\\x.gif", QString("http://../../x.gif"), small + "?a=/../../b",
                               small + "?a=/../../../../../escaped"}) {
        const QString local = CTovAffiliateProductInsertion::localizeImage(url);
        // An empty result means no local copy exists, so only non-empty paths are checked.
        if (!local.isEmpty()) {
            EXPECT_TRUE(QFileInfo(CTqmCommon::getNativePath(local)).absoluteFilePath().startsWith(inside)) << url.toStdString();
        }
    }
    QStringList outside;
    // Walks every file under the root. Anything outside ProductImages, other than files under
    // user/ or data/ or options.ini, fails the test, even if no returned path pointed there.
    QDirIterator it(root.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        if (!file.startsWith(inside) && !file.contains("/user/") && !file.contains("/data/") && !file.endsWith("/options.ini"))
            outside << file;
    }
    EXPECT_EQ(outside, QStringList());
}

TEST_F(WizardTest, APictureThatCannotBeDecodedGivesNoPreviewAndNoError)
{
    // Already in ProductImages, so nothing is fetched: bytes that are no picture.
    ASSERT_TRUE(tovtest::writeAll(root.file("images/ProductImages/127.0.0.1_1/broken.gif"), "GIF89a but not really"));
    Insertion insertion;
    insertion->m_strImage = "http://127.0.0.1_1/broken.gif";
    insertion->m_strName = "n";
    seam.onDialog(IDD_WIZARD_ITEMS, [&](plat::DialogDriver& d) {
        auto& wizard = static_cast<plat::WizardSheet&>(d.dialog());
        EXPECT_TRUE(static_cast<CTovAffiliateProductCustomFormatPage*>(wizard.GetActivePage())->previewImage().isNull());
        // The include box stays enabled because the insertion has an address, even though the
        // preview is null.
        EXPECT_TRUE(d.isEnabled(IDC_WIZARD_INCLUDE_IMAGE));
        EXPECT_FALSE(d.dialog().grab().isNull()); // painting without a picture
        d.press(plat::IDCANCEL);
    });
    EXPECT_EQ(insertion->showDialog(), 0);
    // An undecodable picture raises no message box; cancelling makes showDialog return 0.
    EXPECT_TRUE(plat::TestSeam::messageBoxes().isEmpty());
}

TEST_F(PictureTest, APictureThatCannotBeFetchedKeepsItsAddressAndNothingIsStored)
{
    openPage("<html><head></head><body></body></html>");
    Insertion insertion;
    // The simulator has no picture at this path, so the fetch fails.
    insertion->m_strImage = QString::fromStdString(simulator.baseUrl()) + "/img/64/missing.gif";
    ASSERT_EQ(insertion->insert(), 1);
    // Insert still returns 1, and the page keeps the remote address because there is no local copy
    // to point at.
    EXPECT_TRUE(body().contains(insertion->m_strImage));
    EXPECT_TRUE(CTovAffiliateProductInsertion::localizeImage(insertion->m_strImage).isEmpty());
    // A failed fetch leaves neither a local copy nor a web cache file behind.
    EXPECT_FALSE(QFileInfo::exists(CTqmCommon::getNativePath(CTovHttp::getCachePath(insertion->m_strImage, false))));
}

} // namespace
