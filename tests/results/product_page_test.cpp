// The product tab as its user meets it, in a pane docked in a frame, against the
// in-process simulator: searches through the condition dialog, paging, the two views,
// the thumbnails each row ends with, stopping the loader, and dragging products.
#include "AffiliateServer.h"
#include "BackgroundWork.h"
#include "AffiliateAccountList.h"
#include "CHisView.h"
#include "CParamEngineer.h"
#include "CTovAdapterIF.h"
#include "CTovAppEngineer.h"
#include "Document.h"
#include "CTovAffiliateRakutenUser.h"
#include "CTovAffiliateContext.h"
#include "CTovAffiliateDlgBar.h"
#include "CTovAffiliateInsertionIF.h"
#include "CTovAffiliateProductPage.h"
#include "CTovAffiliateSearchService.h"
#include "CTqmCommon.h"
#include "CommandIds.h"
#include "DialogDriver.h"
#include "MessageBox.h"
#include "ProductItem.h"
#include "ResourceChain.h"
#include "ResourceIds.h"
#include "ScopedSeam.h"
#include "SearchFixture.h"
#include "WindowDriver.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QMimeData>
#include <algorithm>
#include <QPushButton>
#include <thread>

namespace {

using Bar = CTovAffiliateDlgBar;
using Page = CTovAffiliateProductPage;
using tovaff::IDC_PRODUCT_LIST;

struct ProductPageTest : SearchFixture {
    std::unique_ptr<QWidget> frame;
    Bar* bar = nullptr;
    std::unique_ptr<plat::ScopedSeam> seam;

    // The seam is made before the bar's Create, so dialogs the pane opens from the start go
    // through it, and the loading dialog is marked with letRun. The selected server is asserted
    // because hasImage and the column checks dereference it without a null check.
    void SetUp() override
    {
        SearchFixture::SetUp();
        seam = std::make_unique<plat::ScopedSeam>();
        seam->letRun(tovaff::IDD_LOADING);
        frame = std::make_unique<QWidget>();
        frame->resize(320, 600);
        // The bar is a plain pointer whose parent is the frame. TearDown deletes it before
        // resetting the frame; deleting a Qt child removes it from its parent, so the frame does
        // not delete it a second time.
        bar = new Bar;
        bar->setParent(frame.get());
        bar->resize(320, 600);
        ASSERT_TRUE(bar->Create(frame.get()));
        frame->show();
        ASSERT_NE(getAffiliateContext()->getSelectedServer(), nullptr);
    }

    // Teardown runs in the reverse order of SetUp: the bar's window and object go first, then the
    // frame, then the seam, and the base fixture last. The null check matters because an ASSERT
    // that fails early in SetUp still leads to TearDown.
    void TearDown() override
    {
        if (bar) {
            bar->DestroyWindow();
            delete bar;
        }
        frame.reset();
        seam.reset();
        SearchFixture::TearDown();
    }

    Page* page() const { return bar->productPage(); }
    CTovAffiliateProductListCtrl* list() const { return page()->list(); }
    // Each call wraps the current controls in a new driver, so a test never keeps a driver that
    // points at a stale window.
    plat::WindowDriver pane() const { return plat::WindowDriver(bar->controls()); }
    plat::WindowDriver pageDriver() const { return plat::WindowDriver(page()->controls()); }

    // Search pressed, the keyword typed into the condition dialog and OK pressed (or
    // Cancel).
    void search(bool ok = true, const QString& keyword = QStringLiteral("国産"))
    {
        // The handler is registered before Search is pressed. Checking pendingDialogActions
        // afterwards shows that the condition dialog really opened and used up the handler.
        seam->onDialog(tovaff::IDD_SEARCH_CONDITION, [ok, keyword](plat::DialogDriver& d) {
            if (!ok) {
                d.press(plat::IDCANCEL);
                return;
            }
            EXPECT_TRUE(d.setText(tovaff::IDC_SEARCH_KEYWORD, keyword));
            d.press(plat::IDOK);
        });
        ASSERT_TRUE(pane().press(Bar::IDC_SEARCH));
        EXPECT_EQ(seam->pendingDialogActions(), 0);
    }
    // Fails the test if the background work is not done within the limit of 30000.
    void waitForThumbnails() { ASSERT_TRUE(plat::waitForBackgroundWork(30000)); }
    // Serves the loader's calls until the simulator has been asked for count pictures.
    void waitForPictureRequests(long long count)
    {
        // rfind with position 0 can only match at the start, so this counts the simulator requests
        // whose target begins with "/img/".
        const auto pictures = [this] {
            const std::vector<std::string> targets = simulator.targets();
            return std::count_if(targets.begin(), targets.end(),
                                 [](const std::string& t) { return t.rfind("/img/", 0) == 0; });
        };
        // There is no deadline, so a count that never comes makes the test hang. processEvents
        // lets main-thread work queued by the loader run between checks.
        while (pictures() < count) {
            QCoreApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    const ProductItem* product(int row) const { return list()->GetItemDataAs<ProductItem>(row); }
    // A row counts as having a picture when either its large or its small image field is
    // non-empty. The server's field names decide which fields are read.
    bool hasImage(int row) const
    {
        const AffiliateServer* server = getAffiliateContext()->getSelectedServer();
        return !product(row)->field(server->itemImageField).isEmpty()
            || !product(row)->field(server->itemSmallImageField).isEmpty();
    }
    // The rows whose products have a picture, in order.
    QList<int> rowsWithImages() const
    {
        // Walks every row in list order. For example, if only rows 0, 3 and 4 have a field set,
        // the result is [0, 3, 4].
        QList<int> rows;
        for (int row = 0; row < list()->GetItemCount(); ++row)
            if (hasImage(row))
                rows.append(row);
        return rows;
    }
    bool enabled(int id) const { return pane().isEnabled(id); }
};

TEST_F(ProductPageTest, ASearchShowsTheServersColumnsAndEveryRowEndsWithItsPicture)
{
    // The first product's pictures both fail (red cross); the second's large one fails
    // and its small one is shown instead.
    simulator.addFault(sim::Fault::status(404).on(sim::Fault::Scope::Images).times(3));
    search();
    waitForThumbnails();
    EXPECT_TRUE(plat::TestSeam::messageBoxes().isEmpty());

    const AffiliateServer* server = getAffiliateContext()->getSelectedServer();
    // Headings come from displayedFields[c].first and cell texts from the field named by .second,
    // in the same column order.
    ASSERT_EQ(list()->GetColumnCount(), server->displayedFields.size());
    for (int c = 0; c < list()->GetColumnCount(); ++c)
        EXPECT_EQ(list()->GetColumnHeading(c), server->displayedFields[c].first);
    ASSERT_EQ(list()->GetItemCount(), 30);
    for (int c = 0; c < list()->GetColumnCount(); ++c)
        EXPECT_EQ(list()->GetItemText(0, c), product(0)->field(server->displayedFields[c].second));
    EXPECT_EQ(product(0)->refCount(), 1); // the row's reference alone once the loader is done

    const QList<int> withImages = rowsWithImages();
    ASSERT_GE(withImages.size(), 2);
    int thumbnails = 0;
    for (int row = 0; row < list()->GetItemCount(); ++row) {
        // This traces the 404s: withImages[0] shows ImageFailed. Later picture rows get images
        // numbered past the fixed ones, in order: withImages[1] gets FixedImages+0, withImages[2]
        // gets FixedImages+1, and so on. Rows without a picture show ImageNone.
        const int image = pageDriver().rowImage(IDC_PRODUCT_LIST, row);
        if (!hasImage(row))
            EXPECT_EQ(image, Page::ImageNone) << row;
        else if (row == withImages[0])
            EXPECT_EQ(image, Page::ImageFailed) << row;
        else {
            EXPECT_EQ(image, Page::FixedImages + thumbnails) << row;
            EXPECT_EQ(page()->largeImages().image(image).size(), QSize(66, 66));
            EXPECT_EQ(page()->smallImages().image(image).size(), QSize(16, 16));
            ++thumbnails;
        }
    }
    // The large and small lists grow together: the fixed entries plus exactly one entry per
    // thumbnail counted above.
    EXPECT_EQ(page()->largeImages().GetImageCount(), Page::FixedImages + thumbnails);
    EXPECT_EQ(page()->smallImages().GetImageCount(), Page::FixedImages + thumbnails);
    // The second product's large picture failed: its small one was fetched and shown.
    const QString small = product(withImages[1])->field(server->itemSmallImageField);
    const std::vector<std::string> targets = simulator.targets();
    // Simulator targets are paths only, so the small picture's full field value is matched by its
    // ending.
    EXPECT_TRUE(std::any_of(targets.begin(), targets.end(), [&](const std::string& t) {
        return small.endsWith(QString::fromStdString(t));
    })) << small.toStdString();
}

TEST_F(ProductPageTest, FailedSearchesSayWhyAndLeaveTheListEmpty)
{
    search();
    waitForThumbnails();
    ASSERT_GT(list()->GetItemCount(), 0);

    struct Case {
        const char* name;
        QString keyword;
        std::function<void()> prepare;
        QString message; // empty: any text of the service
    };
    // The prepare steps are never undone, so their order matters. The "nobody" IDs stay in place
    // for the "no connection" case, and stopping the simulator comes last because no later case
    // could reach it.
    const Case cases[] = {
        {"no hits", QStringLiteral("どこにもない言葉"), [] {}, plat::loadString(tovaff::IDS_NOT_FOUND)},
        {"rejected account", QStringLiteral("国産"),
         [] {
             // Replacing the selected Rakuten account's IDs with "nobody" makes the service reject
             // the next request.
             SearchFixture::setIds(*static_cast<CTovAffiliateRakutenUser*>(getAffiliateContext()->getSelectedAccount()),
                                   QStringLiteral("nobody"));
         },
         QString()},
        {"no connection", QStringLiteral("国産"), [this] { simulator.stop(); },
         plat::loadString(tovaff::IDS_CONNECTION_FAILED)},
    };
    // A rejected account is also told while the condition dialog loads the genres.
    seam->answerMessageBoxesWith(plat::ScopedSeam::defaultButton);
    // Message boxes are cleared before each search, so boxes.last() comes from this case's search.
    // An empty expected message accepts any non-empty text from the service.
    for (const Case& c : cases) {
        c.prepare();
        plat::TestSeam::clearMessageBoxes();
        search(true, c.keyword);
        waitForThumbnails();
        const QList<plat::MessageBoxRecord> boxes = plat::TestSeam::messageBoxes();
        ASSERT_FALSE(boxes.isEmpty()) << c.name;
        if (c.message.isEmpty())
            EXPECT_FALSE(boxes.last().text.isEmpty()) << c.name;
        else
            EXPECT_EQ(boxes.last().text, c.message) << c.name;
        EXPECT_EQ(list()->GetItemCount(), 0) << c.name;
        // After a failure only the fixed images stay in the large list, and both paging buttons
        // are disabled.
        EXPECT_EQ(page()->largeImages().GetImageCount(), Page::FixedImages) << c.name;
        EXPECT_FALSE(enabled(Bar::IDC_PREV)) << c.name;
        EXPECT_FALSE(enabled(Bar::IDC_NEXT)) << c.name;
    }
}

TEST_F(ProductPageTest, CancelInTheConditionDialogKeepsTheRowsAndTheirPicturesGoOnLoading)
{
    // Every picture stalls: the loader is stuck in its first download.
    simulator.addFault(sim::Fault::stall(10).on(sim::Fault::Scope::Images).always());
    search();
    ASSERT_EQ(list()->GetItemCount(), 30);
    // Waiting for the first picture request ensures the second Search arrives while the loader is
    // stuck in a download.
    waitForPictureRequests(1);

    // Search stops the stalled loader (its cancel flag reaches the download), and Cancel
    // in the dialog keeps the rows.
    search(false);
    // Two openings of the condition dialog: one for each press of Search.
    EXPECT_EQ(seam->openedDialogs().count(tovaff::IDD_SEARCH_CONDITION), 2);
    ASSERT_EQ(list()->GetItemCount(), 30);
    // Even though pressing Search stopped it, the loader is running again after Cancel, because
    // the kept rows still need their pictures.
    EXPECT_TRUE(page()->isImageLoaderRunning());

    // Clearing the faults lets the stalled download finish, so every row leaves the waiting image.
    simulator.clearFaults();
    waitForThumbnails();
    for (int row = 0; row < list()->GetItemCount(); ++row)
        EXPECT_NE(pageDriver().rowImage(IDC_PRODUCT_LIST, row), Page::ImageWaiting) << row;
}

TEST_F(ProductPageTest, StoppingTheLoaderInTheMiddleOfAPageLeavesTheRestWaiting)
{
    // Two pictures come, the third stalls.
    simulator.addFault(sim::Fault::delay(0).on(sim::Fault::Scope::Images).times(2));
    // The delay(0) fault, used twice, was added before the stall, so the first two picture
    // requests succeed and the third one stalls.
    simulator.addFault(sim::Fault::stall(10).on(sim::Fault::Scope::Images).always());
    search();
    waitForPictureRequests(3);
    page()->stopImageLoader();
    EXPECT_FALSE(page()->isImageLoaderRunning());

    const QList<int> withImages = rowsWithImages();
    ASSERT_GE(withImages.size(), 3);
    for (int row = 0; row < list()->GetItemCount(); ++row) {
        const int image = pageDriver().rowImage(IDC_PRODUCT_LIST, row);
        // Rows before the third picture row are finished (a thumbnail or ImageNone). Every row
        // from that one on is expected to stay ImageWaiting, whether or not it has a picture.
        if (row < withImages[2])
            EXPECT_NE(image, Page::ImageWaiting) << row;
        else
            EXPECT_EQ(image, Page::ImageWaiting) << row;
        EXPECT_EQ(product(row)->refCount(), 1) << row; // the loader let go of what it held
    }
}

TEST_F(ProductPageTest, PagingStopsAtBothEndsAndTheViewsSwitchBothWays)
{
    search();
    waitForThumbnails();
    CTovAffiliateSearchService* service = page()->service();
    ASSERT_GE(service->getPageCount(), 2);
    EXPECT_FALSE(enabled(Bar::IDC_PREV));
    EXPECT_TRUE(enabled(Bar::IDC_NEXT));
    const QString firstOfPage1 = list()->GetItemText(0, 0);

    // Next is pressed until it turns itself off, and each press must move exactly one page. This
    // ends on the last page, where calling onNext directly returns 0.
    while (enabled(Bar::IDC_NEXT)) {
        const int before = service->getPage();
        ASSERT_TRUE(pane().press(Bar::IDC_NEXT));
        ASSERT_EQ(service->getPage(), before + 1);
        EXPECT_TRUE(enabled(Bar::IDC_PREV));
        EXPECT_GT(list()->GetItemCount(), 0);
    }
    EXPECT_EQ(service->getPage(), service->getPageCount());
    EXPECT_EQ(page()->onNext(), 0);
    // Going back to page 1 must show the same first row as the original search, so paging back
    // fetches the same results.
    while (enabled(Bar::IDC_PREV))
        ASSERT_TRUE(pane().press(Bar::IDC_PREV));
    EXPECT_EQ(service->getPage(), 1);
    EXPECT_EQ(list()->GetItemText(0, 0), firstOfPage1);
    waitForThumbnails();

    // The list starts in report view. Three presses of View go icons, report, icons, and the row
    // count must survive each switch.
    for (const char* view : {"icons", "report", "icons"}) {
        ASSERT_TRUE(pane().press(Bar::IDC_VIEW));
        EXPECT_EQ(pageDriver().listView(IDC_PRODUCT_LIST), QString::fromLatin1(view));
        EXPECT_EQ(page()->isThumbnailView(), QLatin1String(view) == QLatin1String("icons"));
        EXPECT_EQ(list()->GetItemCount(), 30);
    }
    // The bar records the last view as 1, which matches ending in the icon view.
    EXPECT_EQ(bar->viewSetting(), 1u);
}

TEST_F(ProductPageTest, BadPicturesEndAsTheRedCross)
{
    // Each pair of faults meets one product's large and small picture in turn.
    const sim::Fault pairs[][2] = {
        {sim::Fault::closeEarly(), sim::Fault::status(500)},
        {sim::Fault::emptyBody(), sim::Fault::malformed()},
        {sim::Fault::oversized(17ll << 20), sim::Fault::status(404)},
    };
    // The six faults apply to picture requests in order, two per product. Each of the first three
    // products with a picture loses both its large and its small one, and the fourth loads
    // normally. The oversized argument is 17ll << 20 = 17 × 1048576 = 17825792.
    for (const auto& pair : pairs)
        for (const sim::Fault& fault : pair)
            simulator.addFault(fault.on(sim::Fault::Scope::Images));
    search();
    waitForThumbnails();
    const QList<int> withImages = rowsWithImages();
    ASSERT_GE(withImages.size(), 4);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(pageDriver().rowImage(IDC_PRODUCT_LIST, withImages[i]), Page::ImageFailed) << i;
    EXPECT_GE(pageDriver().rowImage(IDC_PRODUCT_LIST, withImages[3]), Page::FixedImages);
}

TEST_F(ProductPageTest, ASecondDragLetsGoOfTheFirstsInsertion)
{
    search();
    waitForThumbnails();
    ASSERT_TRUE(pageDriver().dragRow(IDC_PRODUCT_LIST, 0));
    // A drag keeps one insertion object with a single reference. The started drag carries the
    // clipboard format registered in CParamEngineer.
    CTovAffiliateInsertionIF* first = list()->dragInsertion();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->referenceCount(), 1);
    EXPECT_TRUE(first->showDialogOnInsert());
    EXPECT_EQ(seam->startedDrags().size(), 1);
    EXPECT_TRUE(seam->startedDrags()[0].contains(CParamEngineer::getInstance()->getClipboardFormat()));

    // What the first drag offered names the first insertion while it lives.
    CParamEngineer* params = CParamEngineer::getInstance();
    // Drag data is built for the first insertion so it can be looked up again after the second
    // drag.
    const std::unique_ptr<QMimeData> firstDrag(params->makeDragData<CTovAffiliateInsertionIF>(first));
    ASSERT_EQ(params->objectFromDragData<CTovAffiliateInsertionIF>(firstDrag.get()), first);

    ASSERT_TRUE(pageDriver().dragRow(IDC_PRODUCT_LIST, 1));
    // After the second drag, the first insertion can no longer be found through its old drag data,
    // and the new insertion again holds one reference.
    EXPECT_EQ(params->objectFromDragData<CTovAffiliateInsertionIF>(firstDrag.get()), nullptr); // released, and gone
    ASSERT_NE(list()->dragInsertion(), nullptr);
    EXPECT_EQ(list()->dragInsertion()->referenceCount(), 1);
}

// ---------------------------------------------------------------- account switch

class DesignPageView : public CHisView {
public:
    int getViewKind() const override { return CHisView::DesignView; }
};

// A host with one page open in a view that takes insertions.
class OnePageHost : public CTovAppEngineer {
public:
    // The page starts with a single paragraph in its body. body() returns that body's source,
    // where the inserted product's link is checked.
    OnePageHost() { page.createNodes(QStringLiteral("<html><body><p>x</p></body></html>"), -1, nullptr, false); }
    void focusGoesOutOf(int, bool) override {}
    CHisView* getHisActiveView() const override { return const_cast<DesignPageView*>(&view); }
    CTovAdapterIF* getCurrentAdapterIF() override { return &adapter; }
    QString body() { return page.getBODYElement()->getChildSource(); }

    // Members are built in declaration order, so page exists before adapter takes its address.
    Document page{QStringLiteral("page"), Document::Html};
    CTovPageAdapter adapter{&page};
    DesignPageView view;
};

// The results belong to the account they were searched with. Cancel on the question
// before a switch keeps them, and the account chosen again is theirs: a product inserted
// next carries that account's affiliate link. OK clears them, and the next search and
// insertion are the new account's.
TEST_F(ProductPageTest, CancelledAccountSwitchKeepsTheAccountTheResultsBelongTo)
{
    OnePageHost host;
    simulator.addAffiliateId("other-affiliate");
    // A second account with its own affiliate ID, which the simulator also accepts.
    // refreshAccounts puts it in the pane's account list at index 1.
    auto* other = new CTovAffiliateRakutenUser;
    other->setName("other");
    setIds(*other, "demo-developer", "other-affiliate");
    getAccountList()->accounts.append(other);
    bar->refreshAccounts();
    CTovAffiliateUser* demo = getAffiliateContext()->getSelectedAccount();
    ASSERT_NE(demo, other);

    // Each insertion registers the wizard handler (Next, then Finish) before Insert is pressed,
    // selects row 0, and returns the page body after background work ends.
    const auto insertFirstRow = [this, &host] {
        seam->onDialog(tovaff::IDD_WIZARD_ITEMS, [](plat::DialogDriver& d) {
            d.press(plat::ID_WIZNEXT);
            d.press(plat::ID_WIZFINISH);
        });
        EXPECT_TRUE(pageDriver().select(IDC_PRODUCT_LIST, 0));
        EXPECT_TRUE(pane().press(Bar::IDC_INSERT));
        EXPECT_EQ(seam->pendingDialogActions(), 0);
        waitForThumbnails();
        return host.body();
    };

    search();
    waitForThumbnails();
    // Cancel answers the question asked before the switch. The combo falls back to the first
    // account, and the 30 rows stay.
    seam->answerMessageBox(plat::IDCANCEL);
    ASSERT_TRUE(pane().select(Bar::IDC_ACCOUNT, 1));
    EXPECT_EQ(pane().text(Bar::IDC_ACCOUNT), demo->getDisplayName());
    EXPECT_EQ(getAffiliateContext()->getSelectedAccount(), demo);
    EXPECT_EQ(list()->GetItemCount(), 30);
    QString inserted = insertFirstRow();
    // The inserted link contains the searching account's affiliate ID, not the other account's ID.
    EXPECT_TRUE(inserted.contains("/aff/demo-affiliate/")) << inserted.toStdString();
    EXPECT_FALSE(inserted.contains("other-affiliate"));

    // OK confirms the switch: the rows are cleared, and the next search and insertion use the
    // other account's ID.
    seam->answerMessageBox(plat::IDOK);
    ASSERT_TRUE(pane().select(Bar::IDC_ACCOUNT, 1));
    EXPECT_EQ(pane().text(Bar::IDC_ACCOUNT), other->getDisplayName());
    EXPECT_EQ(list()->GetItemCount(), 0);
    search();
    waitForThumbnails();
    inserted = insertFirstRow();
    EXPECT_TRUE(inserted.contains("/aff/other-affiliate/")) << inserted.toStdString();
    // Both queued answers were used, so both switches did ask the question.
    EXPECT_EQ(seam->pendingAnswers(), 0);
}

// ---------------------------------------------------------------- pictures

TEST(ProductThumbnails, SqueezedToTheCellAndBlackStaysBlack)
{
    const struct {
        QSize source;
    } cases[] = {{{400, 100}}, {{100, 400}}, {{66, 66}}, {{1, 1}}, {{3000, 2}}};
    for (const auto& c : cases) {
        QImage image(c.source, QImage::Format_RGB32);
        image.fill(Qt::black);
        for (const QSize size : {QSize(66, 66), QSize(16, 16)}) {
            const QImage thumb = Page::makeThumbnail(image, size.width(), size.height());
            EXPECT_EQ(thumb.size(), size) << c.source.width() << "x" << c.source.height();
        }
    }
    // An empty image gives an empty thumbnail.
    EXPECT_TRUE(Page::makeThumbnail(QImage(), 66, 66).isNull());

    // A photo's black areas stay opaque black in the thumbnail lists.
    plat::ImageList large;
    // The list is 24-bit colour. A pixel inside the black photo must come back as opaque black,
    // qRgb(0, 0, 0).
    ASSERT_TRUE(large.Create(66, 66, plat::ILC_COLOR24, 0, 0));
    QImage photo(200, 100, QImage::Format_RGB32);
    photo.fill(Qt::black);
    large.Add(Page::makeThumbnail(photo, 66, 66));
    EXPECT_EQ(large.image(0).pixel(30, 30), qRgb(0, 0, 0));
}

TEST(ProductThumbnails, PicturesThatCannotBeReadOrAreTooLargeGiveTheRedCross)
{
    tovtest::TempRoot root;
    // A 20000×2 picture is saved correctly but still has to give ImageFailed, so the failure comes
    // from its size, not from reading the file.
    QImage wide(20000, 2, QImage::Format_RGB32);
    wide.fill(Qt::red);
    ASSERT_TRUE(wide.save(root.file("wide.png")));
    QImage fine(120, 80, QImage::Format_RGB32);
    fine.fill(Qt::blue);
    ASSERT_TRUE(fine.save(root.file("fine.jpg")));
    ASSERT_TRUE(tovtest::writeAll(root.file("text.jpg"), "not a picture at all"));

    const struct {
        QString file;
        // A fixed value of -1 means real thumbnails are expected. Any other value is the fixed
        // image that stands in for them.
        int fixed; // -1: thumbnails
    } cases[] = {
        {CTqmCommon::toModulePath(root.file("wide.png")), Page::ImageFailed},
        {CTqmCommon::toModulePath(root.file("text.jpg")), Page::ImageFailed},
        {CTqmCommon::toModulePath(root.file("missing.jpg")), Page::ImageFailed},
        {QString(), Page::ImageFailed},
        {CTqmCommon::toModulePath(root.file("fine.jpg")), -1},
    };
    for (const auto& c : cases) {
        const Page::CTovAffLoadImageThread::Pictures p = Page::CTovAffLoadImageThread::picturesOf(c.file);
        EXPECT_EQ(p.fixedImage, c.fixed) << c.file.toStdString();
        // The large picture is null exactly when a fixed image is chosen: an unreadable, missing,
        // empty-path or too-large file gives the red cross, and only the JPEG picture is decoded.
        EXPECT_EQ(p.large.isNull(), c.fixed >= 0) << c.file.toStdString();
    }
}

} // namespace
