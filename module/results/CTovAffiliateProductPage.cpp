/*
 * Runs the product search results tab: the list control turns a drag of the selected row into a
 * product insertion, and the page drives the search service, fills rows from its products and
 * loads row pictures in the background. A loader copies the current rows with a product reference
 * each, downloads and decodes each picture on its own thread, and passes the two thumbnails to
 * setRowThumbnail on the user-interface thread. Both image lists start with the three fixed state
 * pictures and grow by one thumbnail per row in step. Every change of the rows is bracketed by
 * stopImageLoader and startImageLoader, so a loader never sees rows being replaced.
 */
#include "CTovAffiliateProductPage.h"

#include "AfxMessageBox.h"
#include "AffiliateServer.h"
#include "CParamEngineer.h"
#include "CTovAffiliateConditionIF.h"
#include "CTovAffiliateContext.h"
#include "CTovAffiliateProductInsertion.h"
#include "CTovAffiliateSearchService.h"
#include "CTqmCommon.h"
#include "Desktop.h"
#include "MessageBox.h"
#include "ProductImageStore.h"
#include "ProductItem.h"
#include "ResourceChain.h"
#include "ResourceIds.h"
#include "WindowMessages.h"

#include <QImageReader>
#include <QMimeData>
#include <utility>

using namespace tovaff;

namespace {

// Outcome of a search the user gave up in the condition dialog.
constexpr int kOutcomeDialogCancelled = 5;
// Mask colour for the state bitmaps added in resetImageLists: pixels of this colour in the fixed
// pictures are transparent.
const QColor kFixedMask(0xFF, 0x00, 0xFF);

} // namespace

// ---------------------------------------------------------------- list

CTovAffiliateProductListCtrl::~CTovAffiliateProductListCtrl()
{
    releaseInsertion(m_pDragInsertion);
}

// The item argument is ignored: the first selected row is the one dragged.
void CTovAffiliateProductListCtrl::OnBeginDrag(int)
{
    const int item = GetNextItem(-1, plat::LVNI_SELECTED);
    auto* product = item >= 0 ? GetItemDataAs<ProductItem>(item) : nullptr;
    if (!product)
        return;
    CTovAffiliateContext* context = getAffiliateContext();
    AffiliateServer* server = context->getSelectedServer();
    if (!server || !context->getSelectedAccount())
        return;
    // Lets go of the previous drag's insertion, so the list never holds more than one.
    releaseInsertion(m_pDragInsertion);
    auto* insertion = new CTovAffiliateProductInsertion;
    insertion->setServer(server);
    insertion->setProduct(product);
    // The drop runs the format wizard first.
    insertion->setShowDialogOnInsert(1);
    m_pDragInsertion = insertion;
    // With no drag data no drag starts, but the insertion is still kept until the next drag or the
    // list's destruction.
    std::unique_ptr<QMimeData> data(insertion->makeDragData());
    if (data)
        plat::startDrag(this, std::move(data), Qt::CopyAction | Qt::MoveAction | Qt::LinkAction);
}

// ---------------------------------------------------------------- loader

CTovAffiliateProductPage::CTovAffLoadImageThread::CTovAffLoadImageThread(CTovAffiliateProductPage* owner)
    : m_pOwner(owner)
{
    // Without owner, server or list, m_hasServer stays false and Run hands nothing back.
    const AffiliateServer* server = getAffiliateContext()->getSelectedServer();
    if (!owner || !server || !owner->m_list)
        return;
    m_hasServer = true;
    m_imageField = server->itemImageField;
    m_smallImageField = server->itemSmallImageField;
    const int count = owner->m_list->GetItemCount();
    m_rows.reserve(size_t(count));
    // Rows without a product are skipped; the row index is kept so setRowThumbnail can check that
    // the row still holds the same product.
    for (int row = 0; row < count; ++row) {
        auto* product = owner->m_list->GetItemDataAs<ProductItem>(row);
        if (!product)
            continue;
        product->addRef();
        m_rows.push_back({row, product});
    }
}

CTovAffiliateProductPage::CTovAffLoadImageThread::~CTovAffLoadImageThread()
{
    // Run sets each handed-over entry to null, so a product is not released twice.
    releaseFrom(0); // a loader that never ran still holds its references
}

void CTovAffiliateProductPage::CTovAffLoadImageThread::releaseFrom(size_t first)
{
    for (size_t i = first; i < m_rows.size(); ++i)
        ProductItem::release(std::exchange(m_rows[i].product, nullptr));
}

CTovAffiliateProductPage::CTovAffLoadImageThread::Pictures
CTovAffiliateProductPage::CTovAffLoadImageThread::picturesOf(const QString& localFile)
{
    Pictures pictures;
    // Starting at ImageFailed makes every early return below report a failed picture.
    pictures.fixedImage = ImageFailed;
    if (localFile.isEmpty())
        return pictures;
    QImageReader reader(CTqmCommon::getNativePath(localFile));
    // The size is read from the header: a picture beyond the limit is not decoded. A
    // format that does not tell its size first is held to the same limit in bytes.
    reader.setAllocationLimit(int((kMaxPicturePixels * 4) >> 20));
    const QSize size = reader.size();
    // An invalid size skips this check and leaves only the allocation limit; 9000 x 100 is refused
    // by the side limit, 5000 x 4000 = 20,000,000 by the pixel limit.
    if (size.isValid()
        && (size.width() > kMaxPictureSide || size.height() > kMaxPictureSide
            || qint64(size.width()) * size.height() > kMaxPicturePixels))
        return pictures;
    const QImage image = reader.read();
    if (image.isNull())
        return pictures;
    pictures.large = makeThumbnail(image, LargeSize, LargeSize);
    pictures.small = makeThumbnail(image, SmallSize, SmallSize);
    // -1 means both thumbnails exist; if either scaling fails the row keeps its waiting picture,
    // since setRowThumbnail ignores ImageWaiting.
    pictures.fixedImage = pictures.large.isNull() || pictures.small.isNull() ? ImageWaiting : -1;
    return pictures;
}

int CTovAffiliateProductPage::CTovAffLoadImageThread::Run()
{
    // Read by isImageLoaderRunning on the page's thread.
    m_bFinished.store(0);
    size_t done = 0;
    // done counts the rows already handed over; after a break it indexes the first row not handed
    // over.
    for (; m_pOwner && m_hasServer && done < m_rows.size() && !cancelRequested(); ++done) {
        const Row& row = m_rows[done];
        // The large picture first, the small one when the large cannot be had.
        QString local = localImageFor(row.product, m_imageField, &m_bCancel);
        bool usedSmall = false;
        if (local.isEmpty() && !cancelRequested()) {
            local = localImageFor(row.product, m_smallImageField, &m_bCancel);
            usedSmall = true;
        }
        if (cancelRequested())
            break;
        // The address comes from the field whose picture was fetched, falling back to the other;
        // only when both are empty does the row get ImageNone, while a failed download (empty
        // local path) gives ImageFailed from picturesOf.
        QString url = row.product->field(usedSmall ? m_smallImageField : m_imageField);
        if (url.isEmpty())
            url = row.product->field(usedSmall ? m_imageField : m_smallImageField);
        Pictures pictures;
        if (url.isEmpty())
            pictures.fixedImage = ImageNone;
        else
            pictures = picturesOf(local);
        // Handed over in one call; one thrown away unrun (the program is ending) ends
        // the work.
        CTovAffiliateProductPage* owner = m_pOwner;
        const ProductItem* product = row.product;
        // A refused call leaves done unchanged, so releaseFrom below also lets go of this row's
        // product.
        if (!plat::callOnUiThread([&] { owner->setRowThumbnail(row.row, product, pictures); }))
            break;
        ProductItem::release(std::exchange(m_rows[done].product, nullptr));
    }
    // Releases every row not handed over, on cancel or failure, before the run is ended.
    releaseFrom(done);
    endRun();
    return 0;
}

// ---------------------------------------------------------------- page

CTovAffiliateProductPage::CTovAffiliateProductPage()
    : CTovAffiliatePropertyPage(IDD_PRODUCT_PAGE, IDC_PRODUCT_LIST)
{
}

CTovAffiliateProductPage::~CTovAffiliateProductPage()
{
    // The loader is stopped first because it calls back into this page and its rows; the rows'
    // products are then released before the service goes.
    stopImageLoader();
    clearResults();
    m_pService.reset(); // saves the condition
}

QWidget* CTovAffiliateProductPage::CreateControl(const plat::ControlTemplate& control)
{
    if (control.id != IDC_PRODUCT_LIST)
        return CTovAffiliatePropertyPage::CreateControl(control);
    // Swaps in the product list subclass so drags of rows become insertions; other controls come
    // from the base class.
    m_list = new CTovAffiliateProductListCtrl(nullptr, control.style);
    return m_list;
}

bool CTovAffiliateProductPage::OnInitDialog()
{
    CTovAffiliatePropertyPage::OnInitDialog();
    resetImageLists();
    return true;
}

void CTovAffiliateProductPage::OnCommand(int id, int notifyCode)
{
    // A selection change refreshes the pane's buttons, since canInsert depends on the selection.
    if (id == IDC_PRODUCT_LIST && notifyCode == plat::LVN_ITEMCHANGED) {
        getAffiliateContext()->updateButtons(nullptr, nullptr);
        return;
    }
    CTovAffiliatePropertyPage::OnCommand(id, notifyCode);
}

void CTovAffiliateProductPage::resizeEvent(QResizeEvent* event)
{
    CTovAffiliatePropertyPage::resizeEvent(event);
    if (m_list)
        m_list->Arrange(plat::LVA_ALIGNLEFT);
}

int CTovAffiliateProductPage::canPrev()
{
    // Pages count from 1: on page 3 of 3 canPrev is true and canNext false.
    return m_pService && m_pService->getPage() > 1;
}

int CTovAffiliateProductPage::canNext()
{
    return m_pService && m_pService->getPage() < m_pService->getPageCount();
}

int CTovAffiliateProductPage::canChangeView()
{
    return 1;
}

int CTovAffiliateProductPage::canSearch()
{
    return getAffiliateContext()->getSelectedAccount() != nullptr;
}

int CTovAffiliateProductPage::canInsert()
{
    return m_list && m_list->GetNextItem(-1, plat::LVNI_SELECTED) >= 0;
}

int CTovAffiliateProductPage::onNext()
{
    return canNext() ? gotoPage(m_pService->getPage() + 1) : 0;
}

int CTovAffiliateProductPage::onPrev()
{
    return canPrev() ? gotoPage(m_pService->getPage() - 1) : 0;
}

void CTovAffiliateProductPage::takeSelectedAccount()
{
    CTovAffiliateContext* context = getAffiliateContext();
    AffiliateServer* server = context->getSelectedServer();
    CTovAffiliateUser* account = context->getSelectedAccount();
    // The same account keeps its service with its condition and current page; another account gets
    // a new service, replacing the old one.
    if (m_pService && m_pService->getAccount() == account)
        return;
    m_pService = std::make_unique<CTovAffiliateSearchService>(server, account);
    // The buttons follow the new service, whose page state decides Prev and Next.
    context->updateButtons(nullptr, nullptr);
}

void CTovAffiliateProductPage::showOutcome(int outcome)
{
    // No answer and service errors empty the list; success refills it; other outcomes (not ready,
    // cancelled, dialog cancelled) leave the rows as they were.
    switch (outcome) {
    case CTovAffiliateSearchService::StateNoAnswer:
        tov::afxMessageBox(plat::loadString(IDS_CONNECTION_FAILED), plat::MB_OK, unsigned(-1));
        clearResults();
        break;
    case CTovAffiliateSearchService::StateServiceError:
        tov::afxMessageBox(m_pService->getMessage(), plat::MB_OK | plat::MB_ICONINFORMATION);
        clearResults();
        break;
    case CTovAffiliateSearchService::StateSuccess:
        showResults();
        break;
    default:
        break;
    }
}

void CTovAffiliateProductPage::onSearch()
{
    if (!m_pService)
        takeSelectedAccount();
    // Stopped before the dialog, because a successful search replaces the rows.
    stopImageLoader();
    int outcome = CTovAffiliateSearchService::StateNotReady;
    CTovAffiliateConditionIF* condition = m_pService ? m_pService->getCondition() : nullptr;
    // Without a condition, account or server the outcome stays StateNotReady and nothing is shown.
    if (condition && m_pService->getAccount() && m_pService->getServer()) {
        if (!condition->showConditionDialog()) {
            outcome = kOutcomeDialogCancelled;
        } else {
            // A search from the dialog always starts at the first page.
            int page = 1;
            outcome = m_pService->search(page);
        }
    }
    showOutcome(outcome);
    // The rows kept (nothing new, or a cancelled search) go on loading their pictures.
    if (outcome != CTovAffiliateSearchService::StateNoAnswer && outcome != CTovAffiliateSearchService::StateServiceError
        && outcome != CTovAffiliateSearchService::StateSuccess)
        startImageLoader();
}

int CTovAffiliateProductPage::gotoPage(int page)
{
    // Callers reach here only through canPrev and canNext, so page lies within 1 to the page
    // count.
    if (!m_pService || page > m_pService->getPageCount())
        return 0;
    stopImageLoader();
    clearResults();
    const int outcome = m_pService->search(page);
    showOutcome(outcome);
    if (outcome == CTovAffiliateSearchService::StateCancelled || outcome == kOutcomeDialogCancelled)
        startImageLoader();
    return 1;
}

void CTovAffiliateProductPage::showResults()
{
    if (!m_pService)
        return;
    stopImageLoader();
    // Filling happens only between stopping and restarting the loader, so a new loader sees the
    // new rows.
    fillResults();
    startImageLoader();
}

void CTovAffiliateProductPage::fillResults()
{
    QStringList keys;
    // The second part of each displayed field is the product field name; its order matches the
    // columns built in setupColumns.
    if (const AffiliateServer* server = getAffiliateContext()->getSelectedServer()) {
        for (const DisplayedField& field : server->displayedFields)
            keys.append(field.second);
    }
    // Old rows are released first, then the image lists are rebuilt with only the fixed pictures,
    // then the columns.
    clearResults();
    resetImageLists();
    setupColumns();
    // addResultRow takes no extra reference, so the service's references pass to the rows;
    // clearing the service's list leaves each reference held once.
    QList<ProductItem*>& products = m_pService->getProducts();
    for (ProductItem* product : std::as_const(products))
        addResultRow(product, keys);
    // The rows hold them now; a product no row took (no keys) is let go here.
    if (keys.isEmpty()) {
        for (ProductItem* product : std::as_const(products))
            ProductItem::release(product);
    }
    products.clear();
}

void CTovAffiliateProductPage::resetImageLists()
{
    m_imgLarge.DeleteImageList();
    m_imgSmall.DeleteImageList();
    // Lists start empty; the state bitmap below supplies indexes 0 to 2 (waiting, failed, none) at
    // the list's picture size.
    m_imgLarge.Create(LargeSize, LargeSize, plat::ILC_COLOR24, 0, 0);
    m_imgSmall.Create(SmallSize, SmallSize, plat::ILC_COLOR24, 0, 0);
    m_imgLarge.Add(plat::loadBitmap(IDB_ROW_STATES), kFixedMask);
    m_imgSmall.Add(plat::loadBitmap(IDB_ROW_STATES_SMALL), kFixedMask);
    if (m_list) {
        m_list->SetImageList(&m_imgLarge, plat::LVSIL_NORMAL);
        m_list->SetImageList(&m_imgSmall, plat::LVSIL_SMALL);
    }
}

void CTovAffiliateProductPage::setupColumns()
{
    const AffiliateServer* server = getAffiliateContext()->getSelectedServer();
    if (!server || !m_list)
        return;
    // Columns are rebuilt on every fill, so they follow the server selected at that time.
    while (m_list->GetColumnCount() > 0)
        m_list->DeleteColumn(0);
    const int count = int(server->displayedFields.size());
    if (count == 0)
        return;
    // Every column gets the same share of the width (the other choice, w, 2w, 3w ...,
    // pushes the later columns out of sight).
    const int width = m_list->GetClientRect().width() / count;
    for (int i = 0; i < count; ++i)
        m_list->InsertColumn(i, server->displayedFields[i].first, plat::LVCFMT_LEFT, width);
}

void CTovAffiliateProductPage::addResultRow(ProductItem* product, const QStringList& keys)
{
    if (!product || keys.isEmpty() || !m_list)
        return;
    const int row = m_list->InsertItem(m_list->GetItemCount(), product->field(keys[0]), ImageWaiting);
    for (int j = 1; j < keys.size(); ++j)
        m_list->SetItemText(row, j, product->field(keys[j]));
    // The row now owns the product's reference; clearResults releases it.
    m_list->SetItemData(row, product);
}

void CTovAffiliateProductPage::clearResults()
{
    if (m_list) {
        // Each row's product is released before the items are deleted, matching the reference
        // addResultRow handed over.
        for (int row = 0; row < m_list->GetItemCount(); ++row)
            ProductItem::release(m_list->GetItemDataAs<ProductItem>(row));
        m_list->DeleteAllItems();
    }
    // Removes thumbnails from the end down to the three fixed pictures; after 10 rows got
    // thumbnails the count is 13 and 10 removals follow.
    while (m_imgLarge.GetImageCount() > FixedImages)
        m_imgLarge.Remove(m_imgLarge.GetImageCount() - 1);
    while (m_imgSmall.GetImageCount() > FixedImages)
        m_imgSmall.Remove(m_imgSmall.GetImageCount() - 1);
}

void CTovAffiliateProductPage::onChangeView()
{
    if (!m_list)
        return;
    // Toggles between the icon view (large thumbnails) and the report view (columns with small
    // pictures).
    if (m_bThumbnailView == 0) {
        m_list->SetView(plat::ListCtrl::View::Icon);
        m_bThumbnailView = 1;
    } else {
        m_list->SetView(plat::ListCtrl::View::Report);
        m_bThumbnailView = 0;
    }
}

void CTovAffiliateProductPage::onInsert()
{
    CTovAffiliateContext* context = getAffiliateContext();
    AffiliateServer* server = context->getSelectedServer();
    if (!server || !context->getSelectedAccount() || !m_list)
        return;
    const int row = m_list->GetNextItem(-1, plat::LVNI_SELECTED);
    auto* product = row >= 0 ? m_list->GetItemDataAs<ProductItem>(row) : nullptr;
    if (!product)
        return;
    auto* insertion = new CTovAffiliateProductInsertion;
    insertion->setServer(server);
    insertion->setProduct(product);
    // The insertion is released whether the dialog was accepted or not.
    if (insertion->showDialog())
        insertion->insert();
    releaseInsertion(insertion);
}

void CTovAffiliateProductPage::startImageLoader()
{
    m_pImageLoader.reset();
    // The new loader copies the rows present now, so it must be made after the rows are filled.
    m_pImageLoader = makeWorker<CTovAffLoadImageThread>(this);
    if (!m_pImageLoader->CreateThread())
        m_pImageLoader.reset(); // never started: its references go with it
}

void CTovAffiliateProductPage::stopImageLoader()
{
    if (!m_pImageLoader)
        return;
    // Raises the flag checked by Run's loop and passed to the downloads, then waits for the thread
    // before dropping it.
    m_pImageLoader->m_bCancel.store(1);
    m_pImageLoader->waitUntilDone(false, nullptr, QString(), QString());
    m_pImageLoader.reset();
}

QString CTovAffiliateProductPage::localImageFor(const ProductItem* product, const QString& fieldName,
                                               const std::atomic<int>* cancel)
{
    // No product or an empty field name gives an empty result without any download.
    const QString url = product && !fieldName.isEmpty() ? product->field(fieldName) : QString();
    return url.isEmpty() ? QString() : localizeProductImage(url, cancel);
}

QImage CTovAffiliateProductPage::makeThumbnail(const QImage& image, int width, int height)
{
    if (image.isNull() || width <= 0 || height <= 0)
        return {};
    // A 200 x 100 picture becomes 66 x 66, stretched vertically; the RGB32 conversion gives the
    // lists a fixed format.
    return image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::FastTransformation)
        .convertToFormat(QImage::Format_RGB32);
}

void CTovAffiliateProductPage::setRowThumbnail(int row, const ProductItem* product,
                                               const CTovAffLoadImageThread::Pictures& pictures)
{
    // Pictures for a row that is gone or now holds another product are dropped, e.g. when the rows
    // were refilled after the loader copied them.
    if (!m_list || row < 0 || row >= m_list->GetItemCount() || m_list->GetItemDataAs<ProductItem>(row) != product)
        return;
    if (pictures.fixedImage >= 0) {
        // ImageWaiting leaves the waiting picture the row got when it was inserted.
        if (pictures.fixedImage != ImageWaiting)
            m_list->SetItemImage(row, pictures.fixedImage);
        return;
    }
    // Added without a mask colour: the black areas of a photo stay black.
    m_imgLarge.Add(pictures.large);
    // Both lists grow in step, so the small list's new index is also the large thumbnail's index,
    // and one item image index serves both views.
    const int index = m_imgSmall.Add(pictures.small);
    if (index >= 0)
        m_list->SetItemImage(row, index);
}
