/*
 * Builds and runs the affiliate pane. The constructor makes this the context's current pane and
 * makes the pages. OnCreate makes the child controls and restores the saved view and active page,
 * and layoutControls places them through computeLayout on every resize. Commands flow through
 * OnCommand to the active page, after which updateButtons derives each button's state from that
 * page. refreshAccounts fills the account box, and a change of account asks before results and
 * history are cleared.
 */
#include "CTovAffiliateDlgBar.h"

#include "AffiliateAccountList.h"
#include "AfxMainWnd.h"
#include "AfxMessageBox.h"
#include "CAVWatcher.h"
#include "CHisView.h"
#include "CRegistryBase.h"
#include "CTovAffButton.h"
#include "CTovAffFan.h"
#include "CTovAffiliateContext.h"
#include "CTovAffiliateHistoryPage.h"
#include "CTovAffiliatePartPage.h"
#include "CTovAffiliateProductPage.h"
#include "CTovAffiliatePropertySheet.h"
#include "CTovAffiliateUser.h"
#include "CTovAppEngineer.h"
#include "CTovComboBoxEx.h"
#include "CTovTopDownContainer.h"
#include "CTqmCommon.h"
#include "CommandIds.h"
#include "Help.h"
#include "HostResources.h"
#include "ImageList.h"
#include "Menu.h"
#include "ModuleHelp.h"
#include "ResourceChain.h"
#include "WindowMessages.h"

#include <QAbstractItemView>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTabBar>

namespace {

// Option value names: the view setting is read in the constructor and written in the destructor,
// the active page in OnCreate and OnDestroy.
const QString kViewSettingValue = QStringLiteral("AffiliateViewSetting");
const QString kActivePageValue = QStringLiteral("AffiliateSheetActivePage");

// The grey behind the host's bar pictures, and the affiliate pane's picture among them.
const QColor kBarPictureMask(227, 227, 227);
constexpr int kAffiliatePicture = 13;
// The arrow's face, the host's light blue.
const QColor kViewMenuFace(222, 227, 239);
constexpr int kViewMenuBitmap = 9034;
// The account combo box's dropped-down height.
constexpr int kComboDroppedHeight = 200;
// The confirmation before results and history are cleared for another account.
constexpr int kAccountSwitchQuestion = 9088;

// Opens the host's current-user options key for reading and returns the named DWORD value.
quint32 readOption(const QString& name)
{
    const CRegistryBase options(CTqmCommon::getHKCUTovpageOptions(), 0, 0);
    return options.GetValueDWORD(name, 0, 0);
}

// Writes the named DWORD value to the key that readOption reads.
void writeOption(const QString& name, quint32 value)
{
    CRegistryBase options(CTqmCommon::getHKCUTovpageOptions(), 1, 1);
    options.SetValueDWORD(name, value);
}

// Enables or disables a button only when its own state differs; true when it changed.
bool setButtonState(QWidget* button, bool enabled)
{
    // A null button counts as unchanged; WA_Disabled equal to !enabled means the button already
    // has the asked state, so nothing is set.
    if (!button || button->testAttribute(Qt::WA_Disabled) == !enabled)
        return false;
    button->setEnabled(enabled);
    return true;
}

// True for an existing, non-disabled widget; decides which control may take the focus and what
// state the arrow copies from View.
bool usable(const QWidget* w)
{
    return w && !w->testAttribute(Qt::WA_Disabled);
}

} // namespace

// m_controls passes each registered control's notification to OnCommand with its ID and notify
// code.
CTovAffiliateDlgBar::CTovAffiliateDlgBar()
    : m_controls(this, [this](int id, int notifyCode) { OnCommand(id, notifyCode); })
    , m_nViewSetting(readOption(kViewSettingValue))
{
    // The most recently constructed pane becomes the current one, replacing any earlier pane.
    getAffiliateContext()->m_pBar = this;
    // The host's bar pictures are cut into the shared list once, by the first bar that
    // finds none; the grey behind them becomes transparent.
    if (!m_imgList || !m_imgList->isCreated()) {
        auto list = std::make_shared<plat::ImageList>();
        list->Create(tov::kBarPictureSize, tov::kBarPictureSize, plat::ILC_COLOR32 | plat::ILC_MASK, 0, 1);
        list->Add(plat::loadBitmap(tov::kBarPictureStrip), kBarPictureMask);
        shareImageList(std::move(list));
    }
    setImageNumber(kAffiliatePicture);
    // The pages exist from construction, before any window; OnCreate adds them to the sheet.
    m_pProductPage = std::make_unique<CTovAffiliateProductPage>();
    m_pPartPage = std::make_unique<CTovAffiliatePartPage>();
    m_pHistoryPage = std::make_unique<CTovAffiliateHistoryPage>();
    m_pFan = std::make_unique<CTovAffFan>(this);
}

// The fan and pages go first, then the view setting is saved; the context forgets the pane only
// when it still names this one, so destroying an older pane leaves a newer one current.
CTovAffiliateDlgBar::~CTovAffiliateDlgBar()
{
    m_pFan.reset();
    m_pProductPage.reset();
    m_pPartPage.reset();
    m_pHistoryPage.reset();
    writeOption(kViewSettingValue, m_nViewSetting);
    CTovAffiliateContext* context = getAffiliateContext();
    if (context->m_pBar == this)
        context->m_pBar = nullptr;
}

QPushButton* CTovAffiliateDlgBar::makeTextButton(int id, int textId)
{
    auto* button = new QPushButton(plat::loadString(textId), this);
    // Not auto-default, so it does not become the default button on getting the focus; strong
    // focus lets both Tab and clicks reach it.
    button->setAutoDefault(false);
    button->setFocusPolicy(Qt::StrongFocus);
    m_controls.add(id, button, plat::ControlKind::PushButton);
    return button;
}

// Returns -1 when the base window or the sheet cannot be created, else 0; m_bCreated is set only
// at the end, so OnShowChanged ignores show changes until then.
int CTovAffiliateDlgBar::OnCreate()
{
    if (CTovSizableControlBar::OnCreate() == -1)
        return -1;

    m_comboAccount = new CTovComboBoxEx(false, false, this);
    m_comboAccount->setFocusPolicy(Qt::StrongFocus);
    const int rowHeight = m_comboAccount->view()->fontMetrics().height();
    // Rows fitting the dropped-down height, less one, at least one: a 16-pixel row gives 200 / 16
    // - 1 = 11 items; a zero row height is taken as 1.
    m_comboAccount->setMaxVisibleItems(qMax(1, kComboDroppedHeight / qMax(1, rowHeight) - 1));
    m_controls.add(IDC_ACCOUNT, m_comboAccount, plat::ControlKind::ComboBox, plat::ctl::DropDownList | plat::ctl::VScroll);
    // A long settings name is cut off in the narrow box: the tip shows it whole.
    connect(m_comboAccount, &QComboBox::currentIndexChanged, this,
            [this] { m_comboAccount->setToolTip(m_comboAccount->currentText()); });

    m_btnSettings = makeTextButton(IDC_SETTINGS, 9078);

    m_sheet = new CTovAffiliatePropertySheet(this, this);
    // The pages are added as product, part, history before the sheet window is created.
    m_sheet->AddPage(m_pProductPage.get());
    m_sheet->AddPage(m_pPartPage.get());
    m_sheet->AddPage(m_pHistoryPage.get());
    if (!m_sheet->Create(this))
        return -1;
    // The tab control joins the pane's controls under the sheet's tab-control ID.
    m_controls.add(plat::PropertySheet::kTabControlId, m_sheet->GetTabControl(), plat::ControlKind::Tab);

    m_btnPrev = makeTextButton(IDC_PREV, 9001);
    m_btnNext = makeTextButton(IDC_NEXT, 9002);
    m_btnSearch = makeTextButton(IDC_SEARCH, 9004);
    m_btnView = makeTextButton(IDC_VIEW, 9003);
    m_btnViewMenu = new CTovAffButton(this);
    m_btnViewMenu->setFocusPolicy(Qt::StrongFocus);
    m_btnViewMenu->setBackColor(kViewMenuFace);
    m_btnViewMenu->setBitmap(kViewMenuBitmap);
    m_controls.add(IDC_VIEW_MENU, m_btnViewMenu, plat::ControlKind::PushButton);
    m_btnInsert = makeTextButton(IDC_INSERT, 9005);

    // A saved non-zero view setting is applied to the sheet's initial active page, before the
    // saved active page is restored.
    if (m_nViewSetting != 0) {
        if (CTovAffiliatePropertyPage* page = activePage())
            page->onChangeView();
    }
    // 1, 2 and 3 select the product, part and history page as writeActivePage stores them; 0 or
    // any other value leaves the page the sheet chose.
    switch (readOption(kActivePageValue)) {
    case 1:
        m_sheet->SetActivePage(m_pProductPage.get());
        break;
    case 2:
        m_sheet->SetActivePage(m_pPartPage.get());
        break;
    case 3:
        m_sheet->SetActivePage(m_pHistoryPage.get());
        break;
    default:
        break;
    }

    // The system's general font goes to the combo box and the text buttons; the view-menu arrow is
    // left out.
    const QFont guiFont = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    for (QWidget* w : {static_cast<QWidget*>(m_comboAccount), static_cast<QWidget*>(m_btnPrev),
                       static_cast<QWidget*>(m_btnNext), static_cast<QWidget*>(m_btnView),
                       static_cast<QWidget*>(m_btnSearch), static_cast<QWidget*>(m_btnInsert),
                       static_cast<QWidget*>(m_btnSettings)})
        w->setFont(guiFont);

    // Placing the controls and filling the accounts wait until all controls exist, since both
    // return early without the combo box or the sheet.
    layoutControls();
    refreshAccounts();
    m_bCreated = true;
    return 0;
}

void CTovAffiliateDlgBar::OnSize(int cx, int cy)
{
    CTovSizableControlBar::OnSize(cx, cy);
    layoutControls();
}

// Example, client 0,0,300,400: the sheet is at (-6,48), 306 by 284; h = 150 - 2 = 148, above 120,
// so w = 120 + 28 / 4 = 127, and Previous and Next are each (127 - 2) / 2 = 62 wide. The rows
// stand at 342 and 376; View is 112 wide with the 14-pixel arrow at 113, and Search and Insert
// take the right 127 pixels. Up to h = 120 the buttons are h wide.
CTovAffiliateDlgBar::Layout CTovAffiliateDlgBar::computeLayout(int l, int t, int r, int b, int comboHeight)
{
    Layout lo;
    lo.combo = QRect(l, t, r - l, kComboDroppedHeight);
    lo.settings = QRect(r - 60, t + 24, 60, 24);
    lo.sheet = QRect(l - 6, t + 48, r - (l - 6), (b - 68) - (t + 48));

    const int h = (r - l) / 2 - 2;
    const int w = h <= 120 ? h : 120 + (h - 120) / 4;
    const int p = (w - 2) / 2;
    const int upper = b - 58;
    const int lower = b - 24;
    lo.prev = QRect(l, upper, p, 24);
    lo.next = QRect(l + p + 2, upper, p, 24);
    lo.search = QRect(r - w, upper, w, 24);
    lo.view = QRect(l, lower, w - 15, 24);
    lo.viewMenu = QRect(l + w - 14, lower, 14, 24);
    lo.insert = QRect(r - w, lower, w, 24);
    // The combo box shows only when the upper button row starts at or below its closed bottom:
    // with t = 0 and a 22-pixel box, b must be at least 80.
    lo.comboVisible = upper >= t + comboHeight;
    return lo;
}

void CTovAffiliateDlgBar::layoutControls()
{
    const QRect client = CTovTopDownContainer::getClientRect(this);
    // Nothing is placed before OnCreate has made the combo box and the sheet, or while the pane
    // has no area.
    if (client.isEmpty() || !m_comboAccount || !m_sheet)
        return;
    const int comboHeight = m_comboAccount->sizeHint().height();
    const Layout lo = computeLayout(client.left(), client.top(), client.left() + client.width(),
                                    client.top() + client.height(), comboHeight);
    const auto place = [](QWidget* w, const QRect& r) {
        // A narrow client gives negative sizes, which are clamped to 0.
        w->setGeometry(r.x(), r.y(), qMax(0, r.width()), qMax(0, r.height()));
    };
    // The closed box keeps its own height; the table's is that of the dropped-down list.
    place(m_comboAccount, QRect(lo.combo.topLeft(), QSize(lo.combo.width(), comboHeight)));
    place(m_btnSettings, lo.settings);
    place(m_sheet, lo.sheet);

    // The tab control reaches the sheet's right and bottom edges, and past the right one
    // when its last tab would not fit otherwise; the active page ends 7 pixels inside.
    plat::PropertyPage* active = m_sheet->GetActivePage();
    int clientRight = m_sheet->width();
    const int clientBottom = m_sheet->height();
    if (QTabBar* tabs = m_sheet->GetTabControl()) {
        const int count = tabs->count();
        if (count > 0) {
            const QRect last = tabs->tabRect(count - 1).translated(tabs->pos());
            // Example: with a 306-pixel sheet and the last tab ending at 300 in sheet coordinates,
            // clientRight becomes max(306, 310) = 310, widening the tab control past the sheet.
            clientRight = qMax(clientRight, last.x() + last.width() + 10);
        }
        place(tabs, QRect(tabs->x(), tabs->y(), clientRight - tabs->x(), clientBottom - tabs->y()));
        // The page active before the tab control was resized is made active again, then sized by
        // placePage.
        m_sheet->SetActivePage(active);
    }
    placePage(active);

    place(m_btnPrev, lo.prev);
    place(m_btnNext, lo.next);
    place(m_btnSearch, lo.search);
    place(m_btnView, lo.view);
    place(m_btnViewMenu, lo.viewMenu);
    place(m_btnInsert, lo.insert);
    m_comboAccount->setVisible(lo.comboVisible);
}

// Repeats layoutControls' right-edge rule (right() + 1 equals x + width), so a page sized alone
// matches one sized during layout.
void CTovAffiliateDlgBar::placePage(plat::PropertyPage* page)
{
    if (!page || !m_sheet)
        return;
    int clientRight = m_sheet->width();
    if (QTabBar* tabs = m_sheet->GetTabControl()) {
        if (const int count = tabs->count(); count > 0)
            clientRight = qMax(clientRight, tabs->tabRect(count - 1).translated(tabs->pos()).right() + 1 + 10);
    }
    // The page keeps its position and ends 7 pixels inside clientRight and the sheet's bottom,
    // never below 0 in size.
    page->setGeometry(page->x(), page->y(), qMax(0, clientRight - 7 - page->x()),
                      qMax(0, m_sheet->height() - 7 - page->y()));
}

CTovAffiliatePropertyPage* CTovAffiliateDlgBar::activePage() const
{
    return m_sheet ? static_cast<CTovAffiliatePropertyPage*>(m_sheet->GetActivePage()) : nullptr;
}

CTovAffiliateUser* CTovAffiliateDlgBar::selectedAccount() const
{
    if (!m_comboAccount)
        return nullptr;
    // GetCurSel gives -1 with no selection; the cast reads back the account pointer stored by
    // refreshAccounts.
    return static_cast<CTovAffiliateUser*>(m_comboAccount->GetItemDataPtr(m_comboAccount->GetCurSel()));
}

void CTovAffiliateDlgBar::refreshAccounts()
{
    // Nothing happens without an account list or before the combo box is made.
    const AffiliateAccountList* list = getAccountList();
    if (!list || !m_comboAccount)
        return;
    // Compared by address only: the remembered account may have been deleted since.
    const void* remembered = selectedAccount();
    m_comboAccount->ResetContent();
    int keep = -1;
    for (CTovAffiliateUser* account : list->accounts) {
        const int index = m_comboAccount->AddString(account->getDisplayName(), 0, 0);
        m_comboAccount->SetItemDataPtr(index, account);
        if (account == remembered)
            keep = index;
    }
    const bool empty = m_comboAccount->count() == 0;
    // No previous account: the first entry is chosen silently. Previous account gone: the first
    // entry is chosen and handled as a user change, so onAccountChanged asks before clearing.
    // Previous still listed: it stays chosen.
    if (!remembered) {
        m_comboAccount->SetCurSel(empty ? -1 : 0);
    } else if (keep < 0) {
        m_comboAccount->SetCurSel(empty ? -1 : 0);
        if (!empty)
            onAccountChanged();
    } else {
        m_comboAccount->SetCurSel(keep);
    }
    const int selected = m_comboAccount->GetCurSel();
    // With an empty box the stored name keeps its old value.
    if (selected >= 0)
        m_strAccountName = m_comboAccount->itemText(selected);
    m_comboAccount->AdjustDroppedWidth();
    // The context's current pane is refreshed, which may be a newer pane than this one.
    if (CTovAffiliateDlgBar* current = getAffiliateContext()->m_pBar)
        current->updateButtons(nullptr, nullptr);
}

void CTovAffiliateDlgBar::onAccountChanged()
{
    const int selected = m_comboAccount->GetCurSel();
    const QString text = selected >= 0 ? m_comboAccount->itemText(selected) : QString();
    // Case-insensitive: picking the same entry again, or one whose text differs only in case, does
    // nothing.
    if (text.compare(m_strAccountName, Qt::CaseInsensitive) == 0)
        return;
    const QString previous = m_strAccountName;
    // The new name is stored before asking, so keepPreviousAccount gets the old one and decides
    // whether it comes back.
    m_strAccountName = text;
    if (tov::afxMessageBox(plat::loadString(kAccountSwitchQuestion), plat::MB_OKCANCEL) != plat::IDOK) {
        keepPreviousAccount(previous);
        return;
    }
    // On OK the product page takes the new account, stops loading images and drops its results;
    // then the whole insertion history goes and the history page, if any, relists.
    m_pProductPage->takeSelectedAccount();
    m_pProductPage->stopImageLoader();
    m_pProductPage->clearResults();
    getAffiliateContext()->m_history.removeAll();
    if (CTovAffiliateHistoryPage* historyPage = getAffiliateContext()->m_pHistoryPage)
        historyPage->refreshList();
    updateButtons(nullptr, nullptr);
}

void CTovAffiliateDlgBar::keepPreviousAccount(const QString& previous)
{
    // The results and the history stay those of the previous account, and so must the
    // choice: a product or part inserted next carries the chosen account's link.
    const int entry = m_comboAccount->findText(previous, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (entry >= 0) {
        m_comboAccount->SetCurSel(entry);
        m_strAccountName = previous;
        return;
    }
    // The previous account was deleted: there is none to go back to, and the results
    // must not be paged or searched on with an account that no longer exists.
    m_pProductPage->takeSelectedAccount();
    updateButtons(nullptr, nullptr);
}

void CTovAffiliateDlgBar::updateButtons(CTovAffiliatePropertyPage* page, CHisView* view)
{
    // Null arguments are filled in: the active page, and the application's active view, which
    // stays null without an application.
    if (!page)
        page = activePage();
    if (!view) {
        const CTovAppEngineer* app = CTovAppEngineer::getInstance();
        view = app ? app->getHisActiveView() : nullptr;
    }
    const bool insertionAllowed = CHisView::acceptsInsertion(view);
    if (!page)
        return;
    // Only buttons whose state changes are touched; the arrow copies View's state, and only when
    // View itself changed.
    setButtonState(m_btnPrev, page->canPrev());
    setButtonState(m_btnNext, page->canNext());
    if (setButtonState(m_btnView, page->canChangeView()))
        m_btnViewMenu->setEnabled(usable(m_btnView));
    setButtonState(m_btnSearch, page->canSearch());
    // Insert needs both a page that can insert and a view that takes insertions.
    setButtonState(m_btnInsert, page->canInsert() && insertionAllowed);
}

void CTovAffiliateDlgBar::toggleView()
{
    CTovAffiliatePropertyPage* page = activePage();
    if (!page)
        return;
    // Flips 0 and 1; nothing changes when no page is active.
    m_nViewSetting = 1 - m_nViewSetting;
    page->onChangeView();
}

void CTovAffiliateDlgBar::OnCommand(int id, int notifyCode)
{
    // Looked up once; Previous, Next and Search refresh the buttons afterwards even without a
    // page, Insert and View do not.
    CTovAffiliatePropertyPage* page = activePage();
    switch (id) {
    case IDC_ACCOUNT:
        if (notifyCode == plat::CBN_SELCHANGE)
            onAccountChanged();
        break;
    case IDC_PREV:
        if (page)
            page->onPrev();
        updateButtons(nullptr, nullptr);
        break;
    case IDC_NEXT:
        if (page)
            page->onNext();
        updateButtons(nullptr, nullptr);
        break;
    case IDC_SEARCH:
        if (page)
            page->onSearch();
        updateButtons(nullptr, nullptr);
        break;
    case IDC_VIEW:
        toggleView();
        break;
    case IDC_INSERT:
        if (page)
            page->onInsert();
        break;
    case IDC_VIEW_MENU:
        showViewMenu();
        break;
    case IDC_SETTINGS:
        // Settings is posted to the main window as the host's settings command rather than handled
        // here.
        plat::postCommand(tov::afxGetMainWnd(), kHostSettingsCommand, 0);
        break;
    case ID_VIEW_LIST:
        // These switch only when the view differs, so choosing the checked item changes nothing.
        if (m_nViewSetting != 0)
            toggleView();
        break;
    case ID_VIEW_THUMBNAILS:
        if (m_nViewSetting != 1)
            toggleView();
        break;
    default:
        break;
    }
}

void CTovAffiliateDlgBar::showViewMenu()
{
    // The menu resource's first submenu; the current view is checked and the menu opens at the
    // arrow's top-right corner, and a returned 0 means nothing was chosen.
    plat::Menu menu = plat::Menu::load(kViewMenu).subMenu(0);
    if (menu.isNull())
        return;
    menu.checkItem(m_nViewSetting != 0 ? ID_VIEW_THUMBNAILS : ID_VIEW_LIST, true);
    const QPoint corner = m_btnViewMenu->mapToGlobal(QPoint(m_btnViewMenu->width(), 0));
    if (const int command = menu.trackPopup(corner, this))
        OnCommand(command, 0);
}

bool CTovAffiliateDlgBar::PreTranslateKey(QKeyEvent* event)
{
    // The tabs switch from anywhere in the pane, not only from inside the sheet, as the
    // buttons below act on the page shown.
    if (const int step = plat::PropertySheet::pageStepOf(event); step && m_sheet) {
        m_sheet->stepActivePage(step);
        return true;
    }
    // F1 counts only with no modifier besides the keypad one; the topic comes from the ID of the
    // control holding the focus and the active page's template, 0 without a page.
    if (event->key() == Qt::Key_F1 && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        const CTovAffiliatePropertyPage* page = activePage();
        tovaff::openHelp(tovaff::paneHelpTopic(plat::controlIdHolding(QApplication::focusWidget(), this),
                                               page ? page->templateId() : 0));
        return true;
    }
    // F6 hands the focus to the host, backwards with Shift; without the application the key goes
    // to the base class.
    if (event->key() != Qt::Key_F6)
        return CTovSizableControlBar::PreTranslateKey(event);
    CTovAppEngineer* app = CTovAppEngineer::getInstance();
    if (!app)
        return CTovSizableControlBar::PreTranslateKey(event);
    app->focusGoesOutOf(kPaneId, event->modifiers() & Qt::ShiftModifier);
    return true;
}

bool CTovAffiliateDlgBar::focusOutOfPane()
{
    CTovAppEngineer* app = CTovAppEngineer::getInstance();
    if (!app)
        return false;
    // As F6 but without a key event: the direction comes from the Shift state at this moment.
    app->focusGoesOutOf(kPaneId, QGuiApplication::keyboardModifiers() & Qt::ShiftModifier);
    return true;
}

bool CTovAffiliateDlgBar::focusLastPaneControl()
{
    // Backwards through the top row: Settings first, the combo box when Settings is disabled;
    // false when neither is usable.
    for (QWidget* w : {static_cast<QWidget*>(m_btnSettings), static_cast<QWidget*>(m_comboAccount)}) {
        if (usable(w)) {
            w->setFocus(Qt::BacktabFocusReason);
            return true;
        }
    }
    return false;
}

bool CTovAffiliateDlgBar::focusFirstPaneButton()
{
    // In the order the buttons stand and Tab goes on through them: Search, before View,
    // is not left out when Previous and Next are disabled.
    for (QWidget* w : {m_btnPrev, m_btnNext, m_btnSearch, m_btnView, m_btnInsert}) {
        if (usable(w)) {
            w->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return false;
}

void CTovAffiliateDlgBar::focusInEvent(QFocusEvent* event)
{
    CTovSizableControlBar::focusInEvent(event);
    // Before creation there is no combo box to take the focus.
    if (!m_comboAccount)
        return;
    const QWidget* focus = QApplication::focusWidget();
    const QWidget* inside[] = {m_pProductPage.get(), m_pPartPage.get(), m_pHistoryPage.get(), m_comboAccount,
                               m_btnPrev, m_btnNext, m_btnView, m_btnInsert, m_btnSettings, m_sheet};
    for (const QWidget* w : inside) {
        // The focus stays when it already lies within one of these widgets; otherwise it goes to
        // the combo box.
        if (isParentWnd(w, focus))
            return;
    }
    m_comboAccount->setFocus(Qt::OtherFocusReason);
}

void CTovAffiliateDlgBar::OnShowChanged(bool shown)
{
    CTovSizableControlBar::OnShowChanged(shown);
    // Show changes before OnCreate finishes are ignored.
    if (!m_bCreated)
        return;
    CAVWatcher* watcher = CAVWatcher::getInstance();
    if (!shown) {
        unsubscribe();
    } else if (!m_bSubscribed && watcher && m_pFan) {
        watcher->subscribe(m_pFan.get());
        m_pFan->onViewsReset(watcher->getHisActiveView());
        m_bSubscribed = true;
    }
}

void CTovAffiliateDlgBar::unsubscribe()
{
    CAVWatcher* watcher = CAVWatcher::getInstance();
    // Only undoes a subscription made in OnShowChanged; runs on hide and on destroy, and the fan
    // is reset with no view.
    if (!m_bSubscribed || !watcher || !m_pFan)
        return;
    watcher->unSubscribe(m_pFan.get());
    m_pFan->onViewsReset(nullptr);
    m_bSubscribed = false;
}

void CTovAffiliateDlgBar::writeActivePage()
{
    const plat::PropertyPage* active = m_sheet ? m_sheet->GetActivePage() : nullptr;
    // 0 when no page is active or it is none of the three, so OnCreate then keeps the sheet's
    // choice.
    quint32 value = 0;
    if (active && active == m_pProductPage.get())
        value = 1;
    else if (active && active == m_pPartPage.get())
        value = 2;
    else if (active && active == m_pHistoryPage.get())
        value = 3;
    writeOption(kActivePageValue, value);
}

void CTovAffiliateDlgBar::OnDestroy()
{
    // The active page is saved before the base class's teardown, and the fan unsubscribed after
    // it.
    writeActivePage();
    CTovSizableControlBar::OnDestroy();
    unsubscribe();
}
