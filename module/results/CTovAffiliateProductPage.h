#pragma once
// The product search results tab (template 102, list control 2039). It owns the search
// service of the account chosen in the pane, runs searches and page changes for the
// pane's buttons, shows the products of the current page as rows (report view) or as
// 66 x 66 thumbnails (icon view), and loads the thumbnails in the background.
//
// Each row holds one reference to its product. The thumbnail loader copies the rows'
// products (with a reference each) when it starts, on this thread; it downloads,
// decodes and scales on its own thread and hands each row's pictures back in one call,
// which adds them to both image lists and sets the row's image. The page stops the
// loader (and waits for it) before any change of the rows, and starts a new one after.
#include "CTovAffiliatePropertyPage.h"
#include "CTovBaseThread.h"
#include "ImageList.h"
#include "ListCtrl.h"

#include <QImage>
#include <QPointer>
#include <QStringList>
#include <memory>
#include <vector>

class CTovAffiliateInsertionIF;
class CTovAffiliateSearchService;
class ProductItem;

// The result list: a drag offers the selected product as a new product insertion, which
// the list keeps (one reference) until the next drag or its end.
class CTovAffiliateProductListCtrl : public plat::ListCtrl {
    Q_OBJECT
public:
    using plat::ListCtrl::ListCtrl;
    ~CTovAffiliateProductListCtrl() override;

    // The insertion of the last drag, or null.
    CTovAffiliateInsertionIF* dragInsertion() const { return m_pDragInsertion; }

protected:
    void OnBeginDrag(int item) override;

private:
    CTovAffiliateInsertionIF* m_pDragInsertion = nullptr; // one reference
};

class CTovAffiliateProductPage : public CTovAffiliatePropertyPage {
    Q_OBJECT
public:
    // The fixed pictures at the head of both image lists.
    enum { ImageWaiting = 0, ImageFailed = 1, ImageNone = 2, FixedImages = 3 };
    enum { LargeSize = 66, SmallSize = 16 };
    // A picture larger than this is refused before it is decoded (the red cross).
    static constexpr int kMaxPictureSide = 8192;
    static constexpr qint64 kMaxPicturePixels = 16ll << 20;

    // The thumbnail loader: the rows present when it starts, one at a time in row order.
    class CTovAffLoadImageThread : public CTovBaseThread {
    public:
        // Copies the page's rows and their products (a reference each) and the selected
        // server's picture fields; on the user-interface thread.
        explicit CTovAffLoadImageThread(CTovAffiliateProductPage* owner);
        int Run() override;

        // What one row ends with: a fixed picture (ImageFailed, ImageNone), or the two
        // thumbnails; ImageWaiting when no thumbnail could be made.
        struct Pictures {
            int fixedImage = ImageWaiting;
            QImage large;
            QImage small;
        };
        // The pictures of a local file: decoded once (refused beyond the pixel limit),
        // scaled twice. ImageFailed when it cannot be read.
        static Pictures picturesOf(const QString& localFile);

        CTovAffiliateProductPage* m_pOwner;

    protected:
        ~CTovAffLoadImageThread() override;

    private:
        struct Row {
            int row;
            ProductItem* product; // one reference, released when the row is done
        };
        void releaseFrom(size_t first);

        std::vector<Row> m_rows;
        QString m_imageField;
        QString m_smallImageField;
        bool m_hasServer = false;
    };

    CTovAffiliateProductPage();
    ~CTovAffiliateProductPage() override;

    void onInsert() override;
    void onSearch() override;
    void onChangeView() override;
    int canPrev() override;
    int canNext() override;
    // The results can always be switched between list and thumbnails.
    int canChangeView() override;
    int canSearch() override;
    int canInsert() override;
    int onNext() override;
    int onPrev() override;

    // Makes the service match the account selected in the pane.
    void takeSelectedAccount();
    // Searches page (without the condition dialog); 0 when there is no such page.
    int gotoPage(int page);
    void showResults();
    void fillResults();
    void resetImageLists();
    void setupColumns();
    void addResultRow(ProductItem* product, const QStringList& keys);
    // Empties the list, letting go of its products, and the thumbnails.
    void clearResults();
    void startImageLoader();
    void stopImageLoader();

    // The local copy of the picture in a product's field; empty when the field is empty,
    // the address is refused, the download fails or cancel is raised.
    static QString localImageFor(const ProductItem* product, const QString& fieldName,
                                 const std::atomic<int>* cancel = nullptr);
    // The image squeezed to exactly width x height (the aspect ratio is not kept; pixels
    // are dropped, not blended); null when it cannot be made.
    static QImage makeThumbnail(const QImage& image, int width, int height);
    // Gives a row its pictures (called on this thread by the loader): a fixed picture,
    // or the thumbnails added to both lists and the row's image set to them.
    void setRowThumbnail(int row, const ProductItem* product, const CTovAffLoadImageThread::Pictures& pictures);

    CTovAffiliateProductListCtrl* list() const { return m_list; }
    CTovAffiliateSearchService* service() const { return m_pService.get(); }
    int isThumbnailView() const { return m_bThumbnailView; }
    plat::ImageList& largeImages() { return m_imgLarge; }
    plat::ImageList& smallImages() { return m_imgSmall; }
    bool isImageLoaderRunning() const { return m_pImageLoader && !m_pImageLoader->m_bFinished.load(); }

protected:
    QWidget* CreateControl(const plat::ControlTemplate& control) override;
    bool OnInitDialog() override;
    void OnCommand(int id, int notifyCode) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // A search's outcome: the message and the state of the list.
    void showOutcome(int outcome);

    QPointer<CTovAffiliateProductListCtrl> m_list; // child of the page's window
    std::unique_ptr<CTovAffiliateSearchService> m_pService;
    int m_bThumbnailView = 0;
    plat::ImageList m_imgLarge;
    plat::ImageList m_imgSmall;
    WorkerPtr<CTovAffLoadImageThread> m_pImageLoader; // after what it works on
};
