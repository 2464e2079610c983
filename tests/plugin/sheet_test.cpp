// The pane's sheet on its own: pages made when first shown, tab texts, tab painting.
#include "CTovAffiliatePropertySheet.h"
#include "CTovAffiliatePartPage.h"
#include "CTovAffiliateHistoryPage.h"
#include "CTovAffiliateProductPage.h"
#include "CTovSheetTabCtrl.h"

#include <QTabBar>
#include <gtest/gtest.h>

namespace {

TEST(PaneSheet, TabsTakeTheTemplateCaptionsAndPagesAreMadeWhenFirstShown)
{
    CTovAffiliateProductPage products;
    CTovAffiliatePartPage parts;
    CTovAffiliateHistoryPage history;
    {
        CTovAffiliatePropertySheet sheet(nullptr);
        sheet.AddPage(&products);
        sheet.AddPage(&parts);
        sheet.AddPage(&history);
        EXPECT_FALSE(products.isWindowCreated());
        ASSERT_TRUE(sheet.Create());
        ASSERT_NE(sheet.tabCtrl(), nullptr);
        EXPECT_EQ(sheet.GetTabControl(), sheet.tabCtrl());
        EXPECT_EQ(sheet.GetTabControl()->property("controlId").toInt(), 12320);

        QStringList tabs;
        for (int i = 0; i < sheet.GetTabControl()->count(); ++i)
            tabs << sheet.GetTabControl()->tabText(i);
        EXPECT_EQ(tabs, QStringList({QStringLiteral("商品検索"), QStringLiteral("部品"), QStringLiteral("挿入履歴")}));

        EXPECT_TRUE(products.isWindowCreated());
        EXPECT_FALSE(parts.isWindowCreated());
        EXPECT_FALSE(history.isWindowCreated());
        // Choosing a tab makes that page's window, with its list control filling it.
        sheet.GetTabControl()->setCurrentIndex(2);
        EXPECT_EQ(sheet.GetActivePage(), &history);
        EXPECT_TRUE(history.isWindowCreated());
        EXPECT_FALSE(parts.isWindowCreated());
        ASSERT_NE(history.mainCtrl(), nullptr);
        EXPECT_EQ(history.mainCtrl()->property("controlId").toInt(), 2040);
        EXPECT_TRUE(history.isVisibleTo(&sheet));
        EXPECT_FALSE(products.isVisibleTo(&sheet));
    }
    // The sheet is gone; the pages, owned by their maker, are intact and can go after it.
    EXPECT_EQ(history.sheet(), nullptr);
    EXPECT_EQ(history.parentWidget(), nullptr);
}

TEST(PaneSheet, PagesDeletedBeforeTheSheetLeaveIt)
{
    CTovAffiliatePropertySheet sheet(nullptr);
    auto products = std::make_unique<CTovAffiliateProductPage>();
    auto parts = std::make_unique<CTovAffiliatePartPage>();
    sheet.AddPage(products.get());
    sheet.AddPage(parts.get());
    ASSERT_TRUE(sheet.Create());
    products.reset();
    EXPECT_EQ(sheet.GetPageCount(), 1);
    EXPECT_EQ(sheet.GetActivePage(), nullptr);
    EXPECT_EQ(sheet.GetTabControl()->count(), 1);
    EXPECT_TRUE(sheet.SetActivePage(0));
    EXPECT_EQ(sheet.GetActivePage(), parts.get());
}

TEST(PaneSheet, LongTabTextsArePaintedCutToFifty)
{
    CTovSheetTabCtrl tabs;
    tabs.addTab(QString(60, QChar(u'長')));
    tabs.addTab(QStringLiteral("部品"));
    EXPECT_EQ(tabs.paintedText(0), QString(50, QChar(u'長')));
    EXPECT_EQ(tabs.paintedText(1), QStringLiteral("部品"));
    // Painting goes through the host's look without tripping over either text.
    tabs.resize(400, 30);
    EXPECT_FALSE(tabs.grab().isNull());
}

} // namespace
