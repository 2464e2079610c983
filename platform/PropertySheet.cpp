/*
 * Keeps the pages in a list with the index of the active one, and a tab bar whose tab indexes
 * match that list. Create makes the tab bar, sizes the sheet to the largest page template and
 * activates page 0. SetActivePage asks the old page's OnKillActive and the new page's OnSetActive
 * before switching, and makes a page's window on its first activation. The m_switching flag marks
 * tab-bar index changes the sheet makes itself, so tabChosen ignores them. Key handling runs in
 * PreTranslateMessage: page-stepping keys first, then Tab and Shift+Tab focus cycling.
 */
#include "PropertySheet.h"

#include "PropertyPage.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTabBar>

namespace plat {

namespace {

// Space between the tab control's edges and a page.
constexpr int kPageMargin = 7;

// Visibility is judged against the window rather than the screen, so the check holds before the
// window is shown.
bool takesTabFocus(const QWidget* w)
{
    return w->isEnabled() && w->isVisibleTo(w->window()) && (w->focusPolicy() & Qt::TabFocus);
}

} // namespace

PropertySheet::PropertySheet(QWidget* parent)
    : QWidget(parent)
{
}

PropertySheet::~PropertySheet()
{
    // The pages outlive the sheet; they must not be deleted with it as children.
    for (PropertyPage* page : std::as_const(m_pages)) {
        // Cleared first so a page deleted later does not call back into this destroyed sheet.
        page->m_sheet = nullptr;
        if (page->parentWidget() == this) {
            page->hide();
            // Unparenting keeps Qt from deleting the page along with the sheet's children.
            page->setParent(nullptr);
        }
    }
}

void PropertySheet::AddPage(PropertyPage* page)
{
    // A null page, or one already in a sheet (this one included), is ignored.
    if (!page || page->m_sheet)
        return;
    page->m_sheet = this;
    m_pages.append(page);
    // Before Create there is no tab bar; Create then adds a tab for every page.
    if (m_tabControl)
        m_tabControl->addTab(page->caption());
}

void PropertySheet::removePage(PropertyPage* page)
{
    const int index = GetPageIndex(page);
    if (index < 0)
        return;
    page->m_sheet = nullptr;
    m_pages.removeAt(index);
    // removeTab may emit currentChanged; the flag makes tabChosen ignore it.
    m_switching = true;
    if (m_tabControl)
        m_tabControl->removeTab(index);
    m_switching = false;
    // No other page is made active: pages are taken out while their owner tears the
    // sheet down, when making another page's window would be wasted work.
    if (index < m_active)
        --m_active;
    else if (index == m_active)
        m_active = -1;
}

PropertyPage* PropertySheet::GetPage(int index) const
{
    return index >= 0 && index < m_pages.size() ? m_pages[index] : nullptr;
}

int PropertySheet::GetPageIndex(const PropertyPage* page) const
{
    // indexOf needs a non-const pointer; the cast only serves the search.
    return static_cast<int>(m_pages.indexOf(const_cast<PropertyPage*>(page)));
}

PropertyPage* PropertySheet::GetActivePage() const
{
    return GetPage(m_active);
}

QTabBar* PropertySheet::CreateTabControl()
{
    return new QTabBar;
}

QRect PropertySheet::pageRect() const
{
    // Example: a tab bar 20 pixels high on a 300 by 200 sheet gives a page at (7, 23) sized 286 by
    // 170.
    const int top = m_tabControl ? m_tabControl->sizeHint().height() : 0;
    return QRect(kPageMargin, top + kPageMargin / 2, width() - 2 * kPageMargin,
                 height() - top - kPageMargin / 2 - kPageMargin);
}

bool PropertySheet::Create(QWidget* parent)
{
    // Only once, and only with at least one page, since page 0 must become active.
    if (m_tabControl || m_pages.isEmpty())
        return false;
    if (parent)
        setParent(parent);

    m_tabControl = CreateTabControl();
    m_tabControl->setParent(this);
    m_tabControl->setProperty("controlId", kTabControlId);
    m_tabControl->setDrawBase(false);
    m_tabControl->setExpanding(false);
    m_tabControl->setFocusPolicy(Qt::TabFocus);
    for (const PropertyPage* page : std::as_const(m_pages))
        m_tabControl->addTab(page->caption());

    // As large as the largest page, as the platform's sheets size themselves.
    QSize largest;
    for (const PropertyPage* page : std::as_const(m_pages)) {
        if (const DialogTemplate* t = page->dialogTemplate())
            largest = largest.expandedTo(DialogFont(*t).toPixels(QRect(0, 0, t->cx, t->cy)).size());
    }
    const int tabHeight = m_tabControl->sizeHint().height();
    // The tab height, the half margin above and the full margin below are exactly what pageRect
    // subtracts, so pageRect comes out the size of the largest page.
    resize(largest.width() + 2 * kPageMargin, tabHeight + largest.height() + kPageMargin / 2 + kPageMargin);
    m_tabControl->setGeometry(0, 0, width(), height());

    connect(m_tabControl, &QTabBar::currentChanged, this, &PropertySheet::tabChosen);
    if (!SetActivePage(0)) {
        // Without an active page the tab bar goes, leaving isWindowCreated false so Create can be
        // tried again.
        delete m_tabControl;
        m_tabControl = nullptr;
        return false;
    }
    return true;
}

bool PropertySheet::SetActivePage(PropertyPage* page)
{
    return SetActivePage(GetPageIndex(page));
}

bool PropertySheet::SetActivePage(int index)
{
    PropertyPage* page = GetPage(index);
    // Refused while the sheet itself is changing the tab bar, so a currentChanged emitted
    // mid-switch cannot start a second switch.
    if (!page || !m_tabControl || m_switching)
        return false;
    if (index == m_active)
        return true;
    PropertyPage* previous = GetActivePage();
    // Order: the leaving page may veto first, then the new page's window is made, then the new
    // page may veto; any refusal leaves m_active unchanged.
    if (previous && !previous->OnKillActive())
        return false;
    if (!page->isWindowCreated()) {
        if (!page->Create(this))
            return false;
        // Placed only when first made; later resizes of the sheet do not move it.
        page->setGeometry(pageRect());
    }
    if (!page->OnSetActive())
        return false;

    m_switching = true;
    m_active = index;
    // setCurrentIndex emits currentChanged; with m_switching set, tabChosen returns at once.
    m_tabControl->setCurrentIndex(index);
    m_switching = false;
    page->show();
    page->raise();
    if (previous && previous != page)
        previous->hide();
    return true;
}

void PropertySheet::tabChosen(int index)
{
    if (m_switching || index == m_active)
        return;
    if (!SetActivePage(index)) {
        // A page refused: the tab goes back to the page still shown.
        m_switching = true;
        // The bar already shows the clicked tab whose switch was refused, so it is set back
        // without starting another switch.
        m_tabControl->setCurrentIndex(m_active);
        m_switching = false;
    }
}

bool PropertySheet::moveFocusWithinSheet(bool forward)
{
    if (!m_tabControl)
        return false;
    // The chain is the tab bar, when it takes Tab, followed by the active page's focusable
    // descendants in Qt's focus-chain order, each once.
    QList<QWidget*> chain;
    if (takesTabFocus(m_tabControl))
        chain.append(m_tabControl);
    if (PropertyPage* page = GetActivePage()) {
        // The walk starts after the page and stops on coming back round to it, so the page itself
        // is never in the chain.
        for (QWidget* w = page->nextInFocusChain(); w && w != page; w = w->nextInFocusChain()) {
            if (page->isAncestorOf(w) && takesTabFocus(w) && !chain.contains(w))
                chain.append(w);
        }
    }
    if (chain.isEmpty())
        return false;
    QWidget* focus = QApplication::focusWidget();
    qsizetype at = -1;
    for (qsizetype i = 0; i < chain.size(); ++i) {
        // The last entry that is the focus or contains it wins; with no match, at stays -1.
        if (chain[i] == focus || chain[i]->isAncestorOf(focus))
            at = i;
    }
    const qsizetype n = chain.size();
    // Adding n-1 instead of subtracting 1 keeps the index non-negative. With n = 3: at 2 forward
    // gives 0, at 0 backward gives 2; with the focus outside the chain, forward starts at 0 and
    // backward at 2.
    const qsizetype next = at < 0 ? (forward ? 0 : n - 1) : (at + (forward ? 1 : n - 1)) % n;
    chain[next]->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

int PropertySheet::pageStepOf(const QKeyEvent* event)
{
    // The keypad flag is dropped so keypad PageUp and PageDown count; other modifiers must match
    // exactly, so Ctrl+Alt+Tab gives 0.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const bool ctrl = mods == Qt::ControlModifier;
    const bool ctrlShift = mods == (Qt::ControlModifier | Qt::ShiftModifier);
    switch (event->key()) {
    case Qt::Key_Tab:
        return ctrl ? 1 : ctrlShift ? -1 : 0;
    case Qt::Key_Backtab:
        // Shift+Tab may arrive as Backtab; only Ctrl+Shift then steps back.
        return ctrlShift ? -1 : 0;
    case Qt::Key_PageDown:
        return ctrl ? 1 : 0;
    case Qt::Key_PageUp:
        return ctrl ? -1 : 0;
    default:
        return 0;
    }
}

bool PropertySheet::stepActivePage(int step)
{
    const int n = GetPageCount();
    // Nothing to step to with fewer than two pages or no active page.
    if (!m_tabControl || n < 2 || m_active < 0 || step == 0)
        return false;
    PropertyPage* left = GetActivePage();
    const QWidget* focus = QApplication::focusWidget();
    // Checked before switching, while the page being left is still the active one.
    const bool focusOnPage = focus && left && left->isAncestorOf(focus);
    // Wraps both ways: with 4 pages, active 0 and step -1, ((0 - 1) % 4 + 4) % 4 = 3.
    const int target = ((m_active + step) % n + n) % n;
    if (!SetActivePage(target))
        return false;
    if (focusOnPage) {
        PropertyPage* shown = GetActivePage();
        // The first control of the new page in focus-chain order, as moveFocusWithinSheet would
        // pick.
        for (QWidget* w = shown->nextInFocusChain(); w && w != shown; w = w->nextInFocusChain()) {
            if (shown->isAncestorOf(w) && takesTabFocus(w)) {
                w->setFocus(Qt::TabFocusReason);
                return true;
            }
        }
        // A page with nothing to focus: the tabs keep the focus, not a hidden control.
        m_tabControl->setFocus(Qt::TabFocusReason);
    }
    return true;
}

bool PropertySheet::PreTranslateMessage(QKeyEvent* event, QWidget*)
{
    if (const int step = pageStepOf(event)) {
        // The result is ignored: the key is consumed whether or not the page changed.
        stepActivePage(step);
        // Consumed even at a single page, so no control inside takes it for its own.
        return true;
    }
    // Any other key with Ctrl or Alt goes on unconsumed.
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    // Shift+Tab may come as Key_Backtab or as Key_Tab with Shift; both move backwards. When there
    // is nothing to focus, the key goes on unconsumed.
    if (event->key() == Qt::Key_Backtab || (event->key() == Qt::Key_Tab && (event->modifiers() & Qt::ShiftModifier)))
        return moveFocusWithinSheet(false);
    if (event->key() == Qt::Key_Tab)
        return moveFocusWithinSheet(true);
    return false;
}

} // namespace plat
