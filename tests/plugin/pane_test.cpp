// The affiliate pane in a window of its own: registry values, accounts, commands,
// buttons and keyboard focus, driven as the user and the host drive it.
#include "AffiliateAccountList.h"
#include "CAVWatcher.h"
#include "CHisView.h"
#include "CRegistryBase.h"
#include "CTovAffButton.h"
#include "CTovAffFan.h"
#include "ResourceChain.h"
#include "CTovAffUtil.h"
#include "CTovAffiliateContext.h"
#include "CTovAffiliateDlgBar.h"
#include "CTovAffiliatePartPage.h"
#include "CTovAffiliateProductPage.h"
#include "CTovAffiliateHistoryPage.h"
#include "CTovAffiliateProductInsertion.h"
#include "PropertySheet.h"
#include "CTovAffiliatePropertySheet.h"
#include "CTovAffiliateRakutenUser.h"
#include "CTovAffiliateSearchService.h"
#include "CTovAppEngineer.h"
#include "CTovComboBoxEx.h"
#include "CTovSheetTabCtrl.h"
#include "CTqmCommon.h"
#include "CommandIds.h"
#include "DialogDriver.h"
#include "HostResources.h"
#include "CTovTopDownContainer.h"
#include "ImageList.h"
#include "MessageBox.h"
#include "ScopedSeam.h"
#include "TempRoot.h"
#include "WindowDriver.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDockWidget>
#include <QKeyEvent>
#include <QMainWindow>
#include <QPushButton>
#include <QTabBar>
#include <gtest/gtest.h>
#include <memory>

namespace {

using Bar = CTovAffiliateDlgBar;

class FakeView : public CHisView {
public:
    explicit FakeView(int kind) : m_kind(kind) {}
    int getViewKind() const override { return m_kind; }

private:
    int m_kind;
};

class FakeApp : public CTovAppEngineer {
public:
    void focusGoesOutOf(int who, bool backwards) override { left.append({who, backwards}); }
    CTovAdapterIF* getCurrentAdapterIF() override { return nullptr; }
    QList<QPair<int, bool>> left;
};

// A page that can do everything, to see which buttons follow which rule.
class CapablePage : public CTovAffiliatePropertyPage {
public:
    CapablePage() : CTovAffiliatePropertyPage(2002, 2038) {}
    void onInsert() override {}
    int canPrev() override { return 1; }
    int canNext() override { return 0; }
    int canChangeView() override { return 1; }
    int canSearch() override { return 1; }
    int canInsert() override { return 1; }
};

quint32 option(const QString& name, quint32 absent = 0xdead)
{
    return CRegistryBase(CTqmCommon::getHKCUTovpageOptions()).GetValueDWORD(name, absent);
}

void setOption(const QString& name, quint32 value)
{
    CRegistryBase(CTqmCommon::getHKCUTovpageOptions(), 1, 1).SetValueDWORD(name, value);
}

CTovAffiliateUser* addAccount(const QString& name)
{
    auto* account = new CTovAffiliateRakutenUser;
    account->setName(name);
    account->setDeveloperId(QStringLiteral("dev"));
    account->setAffiliateId(QStringLiteral("aff"));
    getAccountList()->accounts.append(account);
    return account;
}

struct PaneTest : ::testing::Test {
    tovtest::TempRoot root;
    std::unique_ptr<QWidget> frame;

    void SetUp() override { clearAccounts(); }
    void TearDown() override
    {
        frame.reset();
        clearAccounts();
        // Nothing of a test may be written to the user's real folders at exit.
        getAccountList()->saveOnRelease = false;
    }

    static void clearAccounts()
    {
        for (CTovAffiliateUser* account : std::as_const(getAccountList()->accounts))
            delete account;
        getAccountList()->accounts.clear();
    }

    // A pane made as the host makes it, docked in a frame of that size.
    Bar* makePane(int width = 245, int height = 500)
    {
        frame = std::make_unique<QWidget>();
        frame->resize(width, height);
        auto* bar = new Bar;
        bar->setParent(frame.get());
        bar->resize(width, height);
        EXPECT_TRUE(bar->Create(frame.get()));
        frame->show();
        return bar;
    }

    // Destroys the window and deletes the pane as the host does.
    void closePane(Bar* bar)
    {
        bar->DestroyWindow();
        delete bar;
    }

    static QStringList comboTexts(Bar* bar)
    {
        return plat::WindowDriver(bar->controls()).itemTexts(Bar::IDC_ACCOUNT);
    }
};

TEST_F(PaneTest, RegistryValuesDefaultToListViewAndTheProductPage)
{
    Bar* bar = makePane();
    EXPECT_EQ(bar->viewSetting(), 0u);
    EXPECT_EQ(bar->sheet()->GetActivePage(), bar->productPage());
    closePane(bar);
    EXPECT_EQ(option(QStringLiteral("AffiliateViewSetting")), 0u);
    EXPECT_EQ(option(QStringLiteral("AffiliateSheetActivePage")), 1u);
}

TEST_F(PaneTest, BarPicturesAreCutOnceIntoTheSharedListWithTheGreyMadeTransparent)
{
    Bar* bar = makePane();
    const std::shared_ptr<plat::ImageList> list = CTovSizableControlBar::sharedImageList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->imageSize(), QSize(16, 16));
    EXPECT_EQ(list->flags(), plat::ILC_COLOR32 | plat::ILC_MASK);
    EXPECT_EQ(list->GetImageCount(), tov::kBarPictureCount);
    EXPECT_EQ(bar->getImageNumber(), 13);

    // The affiliate picture: where the strip has the grey the cell is see-through, and
    // every other pixel keeps its colour, opaque.
    const QImage strip = plat::loadBitmap(tov::kBarPictureStrip);
    const QImage cell = list->image(13);
    int grey = 0;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const QRgb source = strip.pixel(13 * 16 + x, y);
            if ((source & 0xFFFFFF) == (qRgb(227, 227, 227) & 0xFFFFFF)) {
                ++grey;
                EXPECT_EQ(qAlpha(cell.pixel(x, y)), 0) << x << "," << y;
            } else {
                EXPECT_EQ(cell.pixel(x, y), source | 0xFF000000) << x << "," << y;
            }
        }
    }
    EXPECT_GT(grey, 0);

    // A second pane shares the list as it is: the strip is not added again.
    auto second = std::make_unique<Bar>();
    EXPECT_EQ(CTovSizableControlBar::sharedImageList(), list);
    EXPECT_EQ(list->GetImageCount(), tov::kBarPictureCount);
    second.reset();
    getAffiliateContext()->m_pBar = bar;
    closePane(bar);
}

TEST_F(PaneTest, SavedTabIsRestoredAndUnknownValuesOpenOnProducts)
{
    struct Case {
        quint32 stored;
        int expectedIndex;
    };
    for (const Case c : {Case{2, 1}, Case{3, 2}, Case{1, 0}, Case{0, 0}, Case{4, 0}}) {
        SCOPED_TRACE(c.stored);
        setOption(QStringLiteral("AffiliateSheetActivePage"), c.stored);
        Bar* bar = makePane();
        EXPECT_EQ(bar->sheet()->GetActiveIndex(), c.expectedIndex);
        // Only the shown page has a window; the others wait until first shown.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(bar->sheet()->GetPage(i)->isWindowCreated(), i == 0 || i == c.expectedIndex) << i;
        bar->sheet()->SetActivePage(bar->historyPage());
        closePane(bar);
        EXPECT_EQ(option(QStringLiteral("AffiliateSheetActivePage")), 3u);
    }
}

TEST_F(PaneTest, ViewButtonAndMenuToggleTheSavedViewSetting)
{
    setOption(QStringLiteral("AffiliateViewSetting"), 1);
    Bar* bar = makePane();
    EXPECT_EQ(bar->viewSetting(), 1u);
    plat::WindowDriver pane(bar->controls());
    ASSERT_TRUE(pane.press(Bar::IDC_VIEW));
    EXPECT_EQ(bar->viewSetting(), 0u);

    plat::ScopedSeam seam;
    // The item already checked changes nothing; the other one switches.
    seam.chooseMenuCommand(Bar::ID_VIEW_LIST);
    ASSERT_TRUE(pane.press(Bar::IDC_VIEW_MENU));
    EXPECT_EQ(bar->viewSetting(), 0u);
    seam.chooseMenuCommand(Bar::ID_VIEW_THUMBNAILS);
    ASSERT_TRUE(pane.press(Bar::IDC_VIEW_MENU));
    EXPECT_EQ(bar->viewSetting(), 1u);
    seam.chooseMenuCommand(Bar::ID_VIEW_THUMBNAILS);
    ASSERT_TRUE(pane.press(Bar::IDC_VIEW_MENU));
    EXPECT_EQ(bar->viewSetting(), 1u);

    ASSERT_EQ(seam.shownMenus().size(), 3);
    EXPECT_EQ(seam.shownMenus()[0].resourceId(), 9030);
    EXPECT_TRUE(seam.shownMenus()[0].findItem(Bar::ID_VIEW_LIST)->checked);
    EXPECT_FALSE(seam.shownMenus()[0].findItem(Bar::ID_VIEW_THUMBNAILS)->checked);
    EXPECT_TRUE(seam.shownMenus()[2].findItem(Bar::ID_VIEW_THUMBNAILS)->checked);
    EXPECT_FALSE(seam.shownMenus()[2].findItem(Bar::ID_VIEW_LIST)->checked);

    closePane(bar);
    EXPECT_EQ(option(QStringLiteral("AffiliateViewSetting")), 1u);
}

int pixelsOf(const QImage& shot, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            n += shot.pixel(x, y) == colour;
    return n;
}

TEST_F(PaneTest, ViewMenuArrowIsGreyedLikeTheViewLabelWhereViewIsDisabled)
{
    Bar* bar = makePane();
    plat::WindowDriver pane(bar->controls());
    auto* arrow = qobject_cast<CTovAffButton*>(pane.control(Bar::IDC_VIEW_MENU));
    ASSERT_NE(arrow, nullptr);
    // The grey of View's own label when it is disabled, which the arrow's ink must take.
    const QRgb greyed = pane.control(Bar::IDC_VIEW)->palette().color(QPalette::Disabled, QPalette::ButtonText).rgb();
    ASSERT_GE(qGray(greyed), 128) << "the style's disabled text would not read as greyed";
    constexpr int kInk = 9; // the triangle's pixels
    const QRgb black = qRgb(0, 0, 0);

    EXPECT_EQ(pixelsOf(arrow->renderItem(), black), kInk);
    for (int tab : {1, 2, 0}) {
        SCOPED_TRACE(tab);
        ASSERT_TRUE(pane.select(plat::PropertySheet::kTabControlId, tab));
        const bool viewable = tab == 0;
        EXPECT_EQ(pane.isEnabled(Bar::IDC_VIEW), viewable);
        EXPECT_EQ(pane.isEnabled(Bar::IDC_VIEW_MENU), viewable);
        const QImage shot = arrow->renderItem();
        EXPECT_EQ(pixelsOf(shot, black), viewable ? kInk : 0);
        EXPECT_EQ(pixelsOf(shot, greyed), viewable ? 0 : kInk);
    }
    closePane(bar);
}

TEST_F(PaneTest, AccountsRefreshAfterAddRenameAndDelete)
{
    auto* first = addAccount(QStringLiteral("shop"));
    addAccount(QStringLiteral("blog"));
    Bar* bar = makePane();
    const QString firstText = first->getDisplayName();
    EXPECT_EQ(comboTexts(bar), QStringList({firstText, getAccountList()->accounts[1]->getDisplayName()}));
    EXPECT_EQ(bar->accountName(), firstText);
    EXPECT_EQ(getAffiliateContext()->getSelectedAccount(), first);

    plat::ScopedSeam seam;
    // Added: the selection stays.
    addAccount(QStringLiteral("news"));
    bar->refreshAccounts();
    EXPECT_EQ(comboTexts(bar).size(), 3);
    EXPECT_EQ(getAffiliateContext()->getSelectedAccount(), first);

    // Renamed: the same object stays selected and its new text is taken without asking.
    first->setName(QStringLiteral("SHOP2"));
    bar->refreshAccounts();
    EXPECT_EQ(getAffiliateContext()->getSelectedAccount(), first);
    EXPECT_EQ(bar->accountName(), first->getDisplayName());
    EXPECT_TRUE(plat::TestSeam::messageBoxes().isEmpty());

    // Deleted: the first entry is selected and, its text being another, 9088 is asked.
    getAccountList()->accounts.removeOne(first);
    delete first;
    seam.answerMessageBox(plat::IDOK);
    bar->refreshAccounts();
    EXPECT_EQ(comboTexts(bar).size(), 2);
    EXPECT_EQ(getAffiliateContext()->getSelectedAccount(), getAccountList()->accounts[0]);
    ASSERT_EQ(plat::TestSeam::messageBoxes().size(), 1);
    EXPECT_EQ(plat::TestSeam::messageBoxes()[0].text, plat::loadString(9088));
    EXPECT_EQ(plat::TestSeam::messageBoxes()[0].type & plat::MB_TYPEMASK, plat::MB_OKCANCEL);
    closePane(bar);
}

// Cancel keeps the results and the history, and with them the account they belong to:
// the previous entry is chosen again. OK takes the new one.
TEST_F(PaneTest, ChoosingAnotherAccountAsksAndCancelGoesBackToThePreviousOne)
{
    auto* shop = addAccount(QStringLiteral("shop"));
    auto* blog = addAccount(QStringLiteral("blog"));
    Bar* bar = makePane();
    plat::WindowDriver pane(bar->controls());
    plat::ScopedSeam seam;

    seam.answerMessageBox(plat::IDCANCEL);
    ASSERT_TRUE(pane.select(Bar::IDC_ACCOUNT, 1));
    EXPECT_EQ(plat::TestSeam::messageBoxes().size(), 1);
    EXPECT_EQ(getAffiliateContext()->getSelectedAccount(), shop);
    EXPECT_EQ(pane.text(Bar::IDC_ACCOUNT), shop->getDisplayName());
    EXPECT_EQ(bar->accountName(), shop->getDisplayName());

    // The current entry again, whatever the case of its text: nothing is asked.
    shop->setName(QStringLiteral("SHOP"));
    bar->refreshAccounts();
    ASSERT_TRUE(pane.select(Bar::IDC_ACCOUNT, 0));
    EXPECT_EQ(plat::TestSeam::messageBoxes().size(), 1);

    seam.answerMessageBox(plat::IDOK);
    ASSERT_TRUE(pane.select(Bar::IDC_ACCOUNT, 1));
    EXPECT_EQ(plat::TestSeam::messageBoxes().size(), 2);
    EXPECT_EQ(plat::TestSeam::messageBoxes()[1].answer, plat::IDOK);
    EXPECT_EQ(getAffiliateContext()->getSelectedAccount(), blog);
    EXPECT_EQ(bar->accountName(), blog->getDisplayName());
    EXPECT_EQ(seam.pendingAnswers(), 0);
    closePane(bar);
}

// The account in use was deleted: Cancel has nothing to go back to, so the first entry
// stays chosen, and the product page lets go of the deleted account.
TEST_F(PaneTest, CancelAfterTheAccountInUseWasDeletedKeepsTheNewChoice)
{
    auto* shop = addAccount(QStringLiteral("shop"));
    auto* blog = addAccount(QStringLiteral("blog"));
    Bar* bar = makePane();
    bar->productPage()->takeSelectedAccount();
    ASSERT_NE(bar->productPage()->service(), nullptr);
    ASSERT_EQ(bar->productPage()->service()->getAccount(), shop);

    plat::ScopedSeam seam;
    getAccountList()->accounts.removeOne(shop);
    delete shop;
    seam.answerMessageBox(plat::IDCANCEL);
    bar->refreshAccounts();
    EXPECT_EQ(plat::TestSeam::messageBoxes().size(), 1);
    EXPECT_EQ(getAffiliateContext()->getSelectedAccount(), blog);
    EXPECT_EQ(bar->accountName(), blog->getDisplayName());
    EXPECT_EQ(bar->productPage()->service()->getAccount(), blog);
    closePane(bar);
}

// A name too long for the narrow box is shown whole in the tip and in the dropped-down
// list, which grows to the longest entry.
TEST_F(PaneTest, LongAccountNamesShowWholeInTheTipAndTheDroppedDownList)
{
    addAccount(QStringLiteral("shop"));
    auto* longest = addAccount(QStringLiteral("とても長い名前のアフィリエイト設定、ブログの右側に置く商品の紹介用"));
    addAccount(QStringLiteral("blog"));
    Bar* bar = makePane(160);
    auto* combo = static_cast<CTovComboBoxEx*>(bar->controls().item(Bar::IDC_ACCOUNT));
    plat::WindowDriver pane(bar->controls());
    EXPECT_EQ(combo->toolTip(), getAccountList()->accounts[0]->getDisplayName());

    plat::ScopedSeam seam;
    seam.answerMessageBox(plat::IDOK);
    ASSERT_TRUE(pane.select(Bar::IDC_ACCOUNT, 1));
    EXPECT_EQ(combo->toolTip(), longest->getDisplayName());
    const int textWidth = combo->view()->fontMetrics().horizontalAdvance(longest->getDisplayName());
    ASSERT_GT(textWidth, combo->width());

    combo->showPopup();
    QAbstractItemView* list = combo->view();
    EXPECT_TRUE(list->isVisible());
    EXPECT_GE(list->viewport()->width(), textWidth);
    // Every entry's text fits in its row as the list shows it.
    for (int row = 0; row < combo->count(); ++row) {
        const QRect cell = list->visualRect(combo->model()->index(row, 0));
        EXPECT_GE(cell.width(), list->fontMetrics().horizontalAdvance(combo->itemText(row))) << row;
    }
    combo->hidePopup();

    // A shorter list narrows the dropped-down list again, never below the box.
    getAccountList()->accounts.removeOne(longest);
    delete longest;
    seam.answerMessageBox(plat::IDOK);
    bar->refreshAccounts();
    combo->showPopup();
    EXPECT_LT(combo->view()->width(), textWidth);
    EXPECT_GE(combo->view()->width(), combo->width());
    combo->hidePopup();
    closePane(bar);
}

TEST_F(PaneTest, AnAccountSwitchConfirmedEmptiesTheHistoryAndItsList)
{
    addAccount(QStringLiteral("shop"));
    addAccount(QStringLiteral("blog"));
    CTovAffiliateHistoryMgr& history = getAffiliateContext()->m_history;
    for (int i = 0; i < 2; ++i) {
        auto* entry = new CTovAffiliateProductInsertion;
        entry->m_strName = QStringLiteral("entry %1").arg(i);
        history.addInsertion(entry);
        releaseInsertion(entry);
    }
    Bar* bar = makePane();
    plat::WindowDriver pane(bar->controls());
    ASSERT_TRUE(pane.select(plat::PropertySheet::kTabControlId, 2));
    ASSERT_NE(bar->historyPage()->list(), nullptr);
    EXPECT_EQ(bar->historyPage()->list()->GetItemCount(), 2);

    plat::ScopedSeam seam;
    seam.answerMessageBox(plat::IDCANCEL);
    ASSERT_TRUE(pane.select(Bar::IDC_ACCOUNT, 1));
    EXPECT_EQ(history.insertions().size(), 2);
    EXPECT_EQ(bar->historyPage()->list()->GetItemCount(), 2);

    seam.answerMessageBox(plat::IDOK);
    ASSERT_TRUE(pane.select(Bar::IDC_ACCOUNT, 1));
    EXPECT_TRUE(history.insertions().isEmpty());
    EXPECT_EQ(bar->historyPage()->list()->GetItemCount(), 0);
    closePane(bar);
}

TEST_F(PaneTest, InsertNeedsAViewThatTakesInsertions)
{
    Bar* bar = makePane();
    auto* insert = bar->controls().item(Bar::IDC_INSERT);
    auto* next = bar->controls().item(Bar::IDC_NEXT);
    auto* view = bar->controls().item(Bar::IDC_VIEW);
    auto* arrow = bar->controls().item(Bar::IDC_VIEW_MENU);
    CapablePage page;
    const FakeView design(CHisView::DesignView), source(CHisView::SourceView), preview(CHisView::PreviewView);

    struct Case {
        const CHisView* view;
        bool insert;
    };
    for (const Case c : {Case{&design, true}, Case{&source, false}, Case{&preview, false}, Case{&design, true}}) {
        bar->updateButtons(&page, const_cast<CHisView*>(c.view));
        EXPECT_EQ(insert->isEnabled(), c.insert) << c.view->getViewKind();
        EXPECT_FALSE(next->isEnabled());
        EXPECT_TRUE(view->isEnabled());
    }
    // No application and no view given: nothing to insert into.
    bar->updateButtons(&page, nullptr);
    EXPECT_FALSE(insert->isEnabled());

    // The shells can change nothing but the product page's view; the arrow follows View.
    bar->sheet()->SetActivePage(bar->partPage());
    EXPECT_FALSE(view->isEnabled());
    EXPECT_FALSE(arrow->isEnabled());
    bar->sheet()->SetActivePage(bar->productPage());
    EXPECT_TRUE(view->isEnabled());
    EXPECT_TRUE(arrow->isEnabled());
    closePane(bar);
}

TEST_F(PaneTest, ActiveViewChangesReachTheButtonsOnlyWhileShown)
{
    FakeApp app;
    Bar* bar = makePane();
    EXPECT_TRUE(bar->isSubscribed());
    EXPECT_TRUE(CAVWatcher::getInstance()->isSubscribed(bar->fan()));
    FakeView design(CHisView::DesignView);
    CAVWatcher::getInstance()->activeViewChanged(&design);
    EXPECT_EQ(bar->fan()->lastView(), &design);
    bar->hide();
    EXPECT_FALSE(bar->isSubscribed());
    EXPECT_FALSE(CAVWatcher::getInstance()->isSubscribed(bar->fan()));
    bar->show();
    EXPECT_TRUE(bar->isSubscribed());
    CAVWatcher::getInstance()->activeViewChanged(nullptr);
    closePane(bar);
}

struct FocusTest : PaneTest {
    FakeApp app;

    static void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(focus, &event);
    }

    Bar* activePane()
    {
        Bar* bar = makePane();
        frame->activateWindow();
        QApplication::setActiveWindow(frame.get());
        return bar;
    }
};

TEST_F(FocusTest, TabFromThePageGoesToTheFirstEnabledButtonAndShiftTabBack)
{
    addAccount(QStringLiteral("shop")); // Search is enabled with an account
    Bar* bar = activePane();
    QWidget* list = bar->productPage()->mainCtrl();
    ASSERT_NE(list, nullptr);
    list->setFocus();
    ASSERT_TRUE(list->hasFocus()); // the list control passes the focus to the view it shows

    // Previous and Next are disabled before a search: Tab goes to the first enabled button
    // in the order they stand (Search, which a user without a mouse wants first), and on
    // through the rest, none left out.
    ASSERT_TRUE(bar->controls().item(Bar::IDC_SEARCH)->isEnabled());
    press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), bar->controls().item(Bar::IDC_SEARCH));
    press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), bar->controls().item(Bar::IDC_VIEW));
    list->setFocus();
    bar->controls().item(Bar::IDC_NEXT)->setEnabled(true);
    press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), bar->controls().item(Bar::IDC_NEXT));
    press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), bar->controls().item(Bar::IDC_SEARCH));
    bar->controls().item(Bar::IDC_NEXT)->setEnabled(false);

    // Shift+Tab on the tab control: Settings, or the combo box when Settings is disabled.
    bar->sheet()->GetTabControl()->setFocus();
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), bar->controls().item(Bar::IDC_SETTINGS));
    bar->controls().item(Bar::IDC_SETTINGS)->setEnabled(false);
    bar->sheet()->GetTabControl()->setFocus();
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), bar->controls().item(Bar::IDC_ACCOUNT));

    // Tab on the tab control goes into the page.
    bar->sheet()->GetTabControl()->setFocus();
    press(Qt::Key_Tab);
    EXPECT_TRUE(list->hasFocus());
    EXPECT_TRUE(app.left.isEmpty());
    closePane(bar);
}

TEST_F(FocusTest, TabStaysOnTheTabsWhenNoButtonIsEnabled)
{
    Bar* bar = activePane();
    for (int id : {Bar::IDC_PREV, Bar::IDC_NEXT, Bar::IDC_VIEW, Bar::IDC_SEARCH, Bar::IDC_INSERT})
        bar->controls().item(id)->setEnabled(false);
    bar->productPage()->mainCtrl()->setFocus();
    press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), bar->sheet()->GetTabControl());
    closePane(bar);
}

TEST_F(FocusTest, CtrlTabAndCtrlPageKeysSwitchTabsFromAnywhereInThePaneAndWrap)
{
    Bar* bar = activePane();
    plat::WindowDriver pane(bar->controls());
    QTabBar* tabs = bar->sheet()->GetTabControl();
    const auto tab = [&] { return pane.currentIndex(plat::PropertySheet::kTabControlId); };
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const Qt::KeyboardModifiers ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;

    // From a page's list the focus goes along to the list of the page shown.
    bar->productPage()->mainCtrl()->setFocus();
    struct Step {
        int key;
        Qt::KeyboardModifiers modifiers;
        int tab;
        QWidget* page;
    };
    const Step fromTheList[] = {
        {Qt::Key_Tab, ctrl, 1, bar->partPage()},
        {Qt::Key_PageDown, ctrl, 2, bar->historyPage()},
        {Qt::Key_Tab, ctrl, 0, bar->productPage()}, // past the last tab: the first
        {Qt::Key_Backtab, ctrlShift, 2, bar->historyPage()}, // before the first: the last
        {Qt::Key_PageUp, ctrl, 1, bar->partPage()},
        {Qt::Key_Tab, ctrlShift, 0, bar->productPage()}, // Shift+Tab as some keyboards send it
    };
    for (const Step& step : fromTheList) {
        SCOPED_TRACE(step.tab);
        press(step.key, step.modifiers);
        EXPECT_EQ(tab(), step.tab);
        EXPECT_EQ(bar->sheet()->GetActivePage(), step.page);
        EXPECT_TRUE(step.page->isAncestorOf(QApplication::focusWidget()));
    }

    // From the pane's own controls and the tabs the focus stays where it is.
    for (int id : {int(Bar::IDC_SETTINGS), int(Bar::IDC_ACCOUNT), plat::PropertySheet::kTabControlId}) {
        SCOPED_TRACE(id);
        QWidget* control = pane.control(id);
        control->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), control);
        const int before = tab();
        press(Qt::Key_PageDown, ctrl);
        EXPECT_EQ(tab(), (before + 1) % 3);
        press(Qt::Key_Backtab, ctrlShift);
        press(Qt::Key_Backtab, ctrlShift);
        EXPECT_EQ(tab(), (before + 2) % 3);
        EXPECT_EQ(QApplication::focusWidget(), control);
        pane.select(plat::PropertySheet::kTabControlId, 0);
    }

    // Other modifiers leave the tabs alone.
    tabs->setFocus();
    press(Qt::Key_PageDown, Qt::ControlModifier | Qt::AltModifier);
    press(Qt::Key_PageDown);
    EXPECT_EQ(tab(), 0);
    EXPECT_TRUE(app.left.isEmpty());
    closePane(bar);
}

TEST_F(FocusTest, TheTabsShowAFocusMarkOnlyWhileTheyHaveTheFocus)
{
    Bar* bar = activePane();
    auto* tabs = qobject_cast<CTovSheetTabCtrl*>(bar->sheet()->GetTabControl());
    ASSERT_NE(tabs, nullptr);
    const auto markDots = [tabs] {
        // The mark's left edge lies left of the tab's text: only the mark draws there.
        const QImage shot = tabs->grab().toImage();
        const QRect mark = tabs->focusMarkRect();
        int dots = 0;
        for (int y = mark.top(); y <= mark.bottom(); ++y)
            dots += shot.pixel(mark.left(), y) == qRgb(0, 0, 0);
        return dots;
    };
    for (int tab : {0, 2}) {
        SCOPED_TRACE(tab);
        plat::WindowDriver(bar->controls()).select(plat::PropertySheet::kTabControlId, tab);
        const QRect mark = tabs->focusMarkRect();
        ASSERT_FALSE(mark.isEmpty());
        EXPECT_TRUE(tabs->tabRect(tab).contains(mark.center()));

        bar->productPage()->mainCtrl()->setFocus();
        EXPECT_EQ(markDots(), 0);
        tabs->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(tabs->hasFocus());
        // A dotted line: every other pixel.
        EXPECT_EQ(markDots(), (mark.height() + 1) / 2);
    }
    closePane(bar);
}

TEST_F(FocusTest, F6LeavesThePaneThroughTheHost)
{
    Bar* bar = activePane();
    bar->productPage()->mainCtrl()->setFocus();
    press(Qt::Key_F6);
    bar->controls().item(Bar::IDC_ACCOUNT)->setFocus();
    press(Qt::Key_F6, Qt::ShiftModifier);
    ASSERT_EQ(app.left.size(), 2);
    EXPECT_EQ(app.left[0], qMakePair(16, false));
    EXPECT_EQ(app.left[1], qMakePair(16, true));
    closePane(bar);
}

TEST(PluginObject, GetBarTwiceGivesTwoPanesAndTheContextTheSecond)
{
    tovtest::TempRoot root;
    const std::unique_ptr<CTovAffiliateIF> plugin(tovaffCreatePlugin());
    ASSERT_NE(plugin, nullptr);
    std::unique_ptr<CTovSizableControlBar> first(plugin->getBar());
    std::unique_ptr<CTovSizableControlBar> second(plugin->getBar());
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(getAffiliateContext()->m_pBar, second.get());
    // Deleting the older pane leaves the context alone; deleting the current one clears it.
    first.reset();
    EXPECT_EQ(getAffiliateContext()->m_pBar, second.get());
    second.reset();
    EXPECT_EQ(getAffiliateContext()->m_pBar, nullptr);
}

TEST_F(PaneTest, SetupRunsTheSettingsAndFlagsTheAccountListWhateverTheAnswer)
{
    CTovAffUtil plugin;
    for (int button : {plat::IDOK, plat::IDCANCEL}) {
        getAccountList()->saveOnRelease = false;
        plat::ScopedSeam seam;
        // The settings list has only a close button; Escape stands for Cancel.
        seam.onDialog(2000, [button](plat::DialogDriver& d) { d.press(button); });
        plugin.setup();
        EXPECT_EQ(seam.openedDialogs(), QList<int>{2000});
        EXPECT_TRUE(getAccountList()->saveOnRelease);
    }
}

TEST_F(PaneTest, SetupRefillsTheCurrentPanesAccounts)
{
    Bar* bar = makePane();
    EXPECT_TRUE(comboTexts(bar).isEmpty());
    addAccount(QStringLiteral("shop"));
    plat::ScopedSeam seam;
    seam.onDialog(2000, [](plat::DialogDriver& d) { d.press(plat::IDOK); });
    CTovAffUtil().setup();
    EXPECT_EQ(comboTexts(bar).size(), 1);
    closePane(bar);
}

// Docked as the host docks it, the pane lays out inside its edges: nothing touches the
// dock's border, and the right-hand column lines up with the combo box.
TEST_F(PaneTest, InTheHostsDockTheControlsKeepClearOfItsEdges)
{
    QMainWindow window;
    auto* dock = new QDockWidget(QStringLiteral("アフィリエイト"), &window);
    window.setCentralWidget(new QWidget(&window));
    window.addDockWidget(Qt::RightDockWidgetArea, dock);
    auto* bar = new Bar;
    ASSERT_TRUE(bar->Create(dock));
    dock->setWidget(bar);
    window.resize(1100, 760);
    window.resizeDocks({dock}, {245}, Qt::Horizontal);
    window.show();
    QApplication::processEvents();

    const QRect inside = bar->rect().adjusted(1, 1, -1, -1); // within the bar's frame line
    const QRect client = CTovTopDownContainer::getClientRect(bar);
    ASSERT_TRUE(inside.contains(client)) << client << bar->rect();
    const QWidget* combo = bar->controls().item(Bar::IDC_ACCOUNT);
    for (int id : {int(Bar::IDC_ACCOUNT), int(Bar::IDC_SETTINGS), int(Bar::IDC_PREV), int(Bar::IDC_SEARCH),
                   int(Bar::IDC_VIEW), int(Bar::IDC_INSERT)}) {
        const QRect r = bar->controls().item(id)->geometry();
        EXPECT_TRUE(inside.contains(r)) << id << r << bar->rect();
    }
    for (int id : {int(Bar::IDC_SETTINGS), int(Bar::IDC_SEARCH), int(Bar::IDC_INSERT)})
        EXPECT_EQ(bar->controls().item(id)->geometry().right(), combo->geometry().right()) << id;
    bar->DestroyWindow();
    delete bar;
}

TEST_F(PaneTest, ControlsSitWhereTheLayoutPutsThem)
{
    Bar* bar = makePane(245, 500);
    const QRect c = CTovTopDownContainer::getClientRect(bar);
    const auto lo = Bar::computeLayout(c.left(), c.top(), c.left() + c.width(), c.top() + c.height(),
                                       bar->controls().item(Bar::IDC_ACCOUNT)->height());
    EXPECT_EQ(bar->controls().item(Bar::IDC_PREV)->geometry(), lo.prev);
    EXPECT_EQ(bar->controls().item(Bar::IDC_VIEW_MENU)->geometry(), lo.viewMenu);
    EXPECT_EQ(bar->controls().item(Bar::IDC_INSERT)->geometry(), lo.insert);
    EXPECT_EQ(bar->sheet()->geometry(), lo.sheet);
    // The active page ends 7 pixels inside the sheet, its list 7 pixels inside the page.
    const QWidget* page = bar->productPage();
    EXPECT_EQ(page->geometry().right() + 1, bar->sheet()->width() - 7);
    EXPECT_EQ(page->geometry().bottom() + 1, bar->sheet()->height() - 7);
    EXPECT_EQ(bar->productPage()->mainCtrl()->geometry(), page->rect().adjusted(7, 7, -7, -7));
    EXPECT_TRUE(bar->controls().item(Bar::IDC_ACCOUNT)->isVisible());

    frame->resize(245, 70);
    bar->resize(245, 70);
    EXPECT_FALSE(bar->controls().item(Bar::IDC_ACCOUNT)->isVisible());

    // For looking at the pane: TOV_PANE_SHOT=file.png saves it at 245 x 500.
    if (const QString shot = qEnvironmentVariable("TOV_PANE_SHOT"); !shot.isEmpty()) {
        frame->resize(245, 500);
        bar->resize(245, 500);
        bar->grab().save(shot);
    }
    closePane(bar);
}

TEST_F(PaneTest, APageChosenAgainAfterThePaneGrewFillsTheSheet)
{
    Bar* bar = makePane(245, 500);
    bar->sheet()->SetActivePage(bar->historyPage());
    frame->resize(400, 700);
    bar->resize(400, 700); // only the history page is active while the pane grows
    for (plat::PropertyPage* page : {static_cast<plat::PropertyPage*>(bar->productPage()),
                                     static_cast<plat::PropertyPage*>(bar->partPage())}) {
        ASSERT_TRUE(bar->sheet()->SetActivePage(page));
        EXPECT_EQ(page->geometry().right() + 1, bar->sheet()->width() - 7) << page->templateId();
        EXPECT_EQ(page->geometry().bottom() + 1, bar->sheet()->height() - 7) << page->templateId();
    }
    closePane(bar);
}

} // namespace
