// The thumbnail loader's threads, with nothing painted: the rows' products are shared
// between the page and the loader, which downloads on its thread and hands each row's
// pictures to the window thread; stopping it mid-page leaves every product with the
// row's reference alone. Run under ThreadSanitizer with the other worker tests.
#include "BackgroundWork.h"
#include "CRegistryBase.h"
#include "CTovAffiliateDlgBar.h"
#include "CTovAffiliateProductPage.h"
#include "CTovAffiliateSearchService.h"
#include "CTqmCommon.h"
#include "ProductItem.h"
#include "ResourceIds.h"
#include "ScopedSeam.h"
#include "SearchFixture.h"

#include <QCoreApplication>
#include <thread>

namespace {

using Page = CTovAffiliateProductPage;

struct ThumbnailLoaderTest : SearchFixture {
    QWidget frame; // never shown
    CTovAffiliateDlgBar* bar = nullptr;
    plat::ScopedSeam seam;

    void SetUp() override
    {
        SearchFixture::SetUp();
        CRegistryBase(CTqmCommon::getHKCUTovpageOptions(), 1, 1)
            .SetValueString(QStringLiteral("RAKUTEN_CONDITION_KEYWORD"), QStringLiteral("国産"));
        seam.letRun(tovaff::IDD_LOADING);
        bar = new CTovAffiliateDlgBar;
        bar->setParent(&frame);
        bar->resize(320, 600);
        ASSERT_TRUE(bar->Create(&frame));
        bar->productPage()->takeSelectedAccount();
    }
    void TearDown() override
    {
        bar->DestroyWindow();
        delete bar;
        SearchFixture::TearDown();
    }

    // A page of products shown, its loader started.
    void showPage()
    {
        Page* page = bar->productPage();
        int number = 1;
        ASSERT_EQ(page->service()->search(number), CTovAffiliateSearchService::StateSuccess);
        page->showResults();
        ASSERT_EQ(page->list()->GetItemCount(), 30);
    }
};

TEST_F(ThumbnailLoaderTest, RowsGetTheirPicturesAndTheLoaderLetsGoOfEveryProduct)
{
    // Some pictures fail on the way, so each ending is met.
    simulator.addFault(sim::Fault::closeEarly().on(sim::Fault::Scope::Images).times(3));
    showPage();
    ASSERT_TRUE(plat::waitForBackgroundWork(30000));
    Page* page = bar->productPage();
    for (int row = 0; row < 30; ++row) {
        EXPECT_NE(page->list()->GetItemImage(row), Page::ImageWaiting) << row;
        EXPECT_EQ(page->list()->GetItemDataAs<ProductItem>(row)->refCount(), 1) << row;
    }

    // Stopped while a picture stalls, then the page is replaced: nothing is left held.
    simulator.addFault(sim::Fault::stall(10).on(sim::Fault::Scope::Images).always());
    page->clearResults();
    page->resetImageLists();
    showPage();
    const long long before = simulator.requestCount();
    while (simulator.requestCount() == before) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    page->stopImageLoader();
    EXPECT_EQ(plat::backgroundWorkRunning(), 0);
    for (int row = 0; row < 30; ++row)
        EXPECT_EQ(page->list()->GetItemDataAs<ProductItem>(row)->refCount(), 1) << row;
    simulator.clearFaults();
}

} // namespace
