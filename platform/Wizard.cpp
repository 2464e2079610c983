/*
 * Runs a wizard as a frame dialog hosting page dialogs it does not own inside one page-area
 * widget. OnInitDialog rebuilds the page area, lays out the header and buttons around the largest
 * page template and activates the start page. Back, Next and Finish clicks reach OnCommand, which
 * asks the page's hooks and then step, which validates with OnKillActive before SetActivePage
 * shows the target and lets it refuse through OnSetActive. Pages are parented to the page area
 * only while the sheet uses them, and detachPages takes them off again before the area or the
 * sheet is deleted.
 */
#include "Wizard.h"

#include "CommandIds.h"
#include "PlatformResources.h"
#include "ResourceChain.h"

#include <QLabel>
#include <QPainter>

namespace plat {

WizardPage::WizardPage(int templateId, QString caption, QString headerTitle, QString headerSubtitle)
    : Dialog(templateId)
    , m_caption(std::move(caption))
    , m_headerTitle(std::move(headerTitle))
    , m_headerSubtitle(std::move(headerSubtitle))
{
}

bool WizardPage::OnSetActive() { return true; }

bool WizardPage::OnKillActive() { return UpdateData(true); }

// Returning 0 makes step move to the neighbouring index.
int WizardPage::OnWizardNext() { return 0; }

int WizardPage::OnWizardBack() { return 0; }

// Finish validates as leaving the page does, so an override of OnKillActive also guards Finish
// unless OnWizardFinish is overridden too.
bool WizardPage::OnWizardFinish() { return OnKillActive(); }

WizardSheet::WizardSheet(QString caption, QWidget* parent, int startPage)
    : Dialog(IDD_WIZARD_FRAME, parent)
    , m_caption(std::move(caption))
    , m_startPage(startPage)
{
}

WizardSheet::~WizardSheet()
{
    // Page windows still under the page area are taken off first, or deleting the sheet's widgets
    // would delete them too; pages their owner already deleted are null here and skipped.
    detachPages();
    // Surviving pages forget the sheet, so their sheet() no longer points at the destroyed object.
    for (WizardPage* page : std::as_const(m_pages)) {
        if (page)
            page->m_sheet = nullptr;
    }
}

// Pages belong to their owner, not to the sheet's window: they leave it before the
// window goes, so that Qt does not delete them with it.
void WizardSheet::detachPages()
{
    for (WizardPage* page : std::as_const(m_pages)) {
        if (page && m_pageArea && page->parentWidget() == m_pageArea) {
            page->hide();
            page->setParent(nullptr);
        }
    }
}

void WizardSheet::AddPage(WizardPage* page)
{
    // Null and already added pages are ignored, so each page appears at most once.
    if (!page || m_pages.contains(page))
        return;
    page->m_sheet = this;
    m_pages.append(page);
}

void WizardSheet::RemovePage(WizardPage* page)
{
    const qsizetype index = m_pages.indexOf(page);
    if (index < 0)
        return;
    m_pages.removeAt(index);
    page->m_sheet = nullptr;
    if (page->parentWidget() == m_pageArea) {
        page->hide();
        page->setParent(nullptr);
    }
    // Keeps m_active on the same page: removing index 1 while page 3 is active makes it 2, and
    // removing the active page itself leaves no active page, so GetActivePage returns null.
    if (index < m_active)
        --m_active;
    else if (index == m_active)
        m_active = -1;
}

int WizardSheet::seamTemplateId() const
{
    const WizardPage* first = GetPage(0);
    return first ? first->templateId() : templateId();
}

int WizardSheet::helpTemplateId() const
{
    const int page = activePageTemplateId();
    // 0 means no page is shown, which falls back to the frame's template.
    return page ? page : templateId();
}

int WizardSheet::activePageTemplateId() const
{
    const WizardPage* page = GetActivePage();
    return page ? page->templateId() : 0;
}

void WizardSheet::SetWizardButtons(int buttons)
{
    // The mask is stored even when a button is not found, so OnInitDialog can apply it again once
    // the frame's controls exist.
    m_buttons = buttons;
    if (QWidget* back = GetDlgItem(ID_WIZBACK))
        back->setEnabled(buttons & Back);
    if (QWidget* next = GetDlgItem(ID_WIZNEXT))
        next->setEnabled(buttons & Next);
    if (QWidget* finish = GetDlgItem(ID_WIZFINISH))
        finish->setEnabled(buttons & Finish);
}

bool WizardSheet::OnInitDialog()
{
    Dialog::OnInitDialog();
    if (!m_caption.isEmpty())
        setWindowTitle(m_caption);
    // A second run of the same sheet starts over; the old page area is deleted only after its
    // pages are detached, so their windows survive and SetActivePage reparents them.
    m_active = -1;
    detachPages();
    delete m_pageArea;
    m_pageArea = new QWidget(this);
    if (auto* title = dlgItem<QLabel>(IDC_WIZARD_HEADER_TITLE)) {
        QFont bold = title->font();
        bold.setBold(true);
        title->setFont(bold);
    }
    layoutFrame();
    SetWizardButtons(m_buttons);
    // The start index is clamped to the page range, so startPage 5 with three pages shows page 2;
    // with no pages, or when that page refuses OnSetActive, the dialog ends as cancelled.
    if (m_pages.isEmpty() || !SetActivePage(qBound(0, m_startPage, GetPageCount() - 1)))
        EndDialog(IDCANCEL);
    return true;
}

// The page area takes the largest page; the header sits above it and the buttons below,
// right-aligned.
void WizardSheet::layoutFrame()
{
    // Each page's size comes from its own template, converted with that template's dialog font
    // rather than the frame's.
    QSize pageSize;
    for (const WizardPage* page : std::as_const(m_pages)) {
        if (const DialogTemplate* t = page ? page->dialogTemplate() : nullptr)
            pageSize = pageSize.expandedTo(DialogFont(*t).toPixels(QRect(0, 0, t->cx, t->cy)).size());
    }
    // Button, margin and header sizes are dialog units mapped to pixels through the frame's font.
    const QRect button = MapDialogRect(QRect(0, 0, 50, 14));
    const QRect margin = MapDialogRect(QRect(0, 0, 7, 7));
    m_headerHeight = MapDialogRect(QRect(0, 0, 0, 37)).height();
    // The frame is at least wide enough for four buttons and five margins, so the button row fits
    // beside a narrow page.
    const int width = qMax(pageSize.width(), 4 * button.width() + 4 * margin.width() + margin.width());
    m_pageArea->setGeometry(0, m_headerHeight, width, pageSize.height());
    const int buttonsTop = m_headerHeight + pageSize.height() + margin.height();
    // Buttons are placed right to left from one margin inside the right edge: Cancel, a margin,
    // Finish, a margin, then Next and Back touching.
    int x = width - margin.width();
    for (int id : {IDCANCEL, ID_WIZFINISH, ID_WIZNEXT, ID_WIZBACK}) {
        x -= button.width();
        if (QWidget* w = GetDlgItem(id))
            w->setGeometry(x, buttonsTop, button.width(), button.height());
        // Back and Next sit together; the others are set apart.
        if (id != ID_WIZNEXT)
            x -= margin.width();
    }
    // Header labels stretch from where they stand to one margin before the right edge.
    if (QWidget* title = GetDlgItem(IDC_WIZARD_HEADER_TITLE))
        title->setFixedWidth(width - title->x() - margin.width());
    if (QWidget* subtitle = GetDlgItem(IDC_WIZARD_HEADER_SUBTITLE))
        subtitle->setFixedWidth(width - subtitle->x() - margin.width());
    setFixedSize(width, buttonsTop + button.height() + margin.height());
}

bool WizardSheet::SetActivePage(int index)
{
    // value() gives null both for an index out of range and for a page its owner has deleted.
    WizardPage* page = m_pages.value(index);
    if (!page || !m_pageArea)
        return false;
    if (!page->isWindowCreated()) {
        if (!page->Create(m_pageArea))
            return false;
    } else if (page->parentWidget() != m_pageArea) {
        page->setParent(m_pageArea); // shown by an earlier run of the wizard
    }
    page->move(0, 0);
    WizardPage* previous = GetActivePage();
    if (previous && previous != page)
        previous->hide();
    // m_active is set before OnSetActive, so GetActivePage and GetActiveIndex already report the
    // new page inside that call.
    m_active = static_cast<int>(index);
    // A wizard without a caption of its own shows its page's.
    if (m_caption.isEmpty())
        setWindowTitle(page->caption());
    SetDlgItemText(IDC_WIZARD_HEADER_TITLE, page->headerTitle());
    SetDlgItemText(IDC_WIZARD_HEADER_SUBTITLE, page->headerSubtitle());
    page->show();
    // A refusal hides the new page and, when another page was active, puts back that page's index,
    // caption and header and shows it again.
    if (!page->OnSetActive()) {
        page->hide();
        if (previous && previous != page) {
            m_active = static_cast<int>(m_pages.indexOf(previous));
            if (m_caption.isEmpty())
                setWindowTitle(previous->caption());
            SetDlgItemText(IDC_WIZARD_HEADER_TITLE, previous->headerTitle());
            SetDlgItemText(IDC_WIZARD_HEADER_SUBTITLE, previous->headerSubtitle());
            previous->show();
        }
        return false;
    }
    return true;
}

void WizardSheet::step(int direction, int target)
{
    // Without a target this is the neighbour: active page 2 going Back gives 1.
    int index = m_active + direction;
    // A positive target is a template ID; the last page with that template wins, and an unmatched
    // ID leaves index -1 so nothing happens.
    if (target > 0) {
        index = -1;
        for (int i = 0; i < GetPageCount(); ++i) {
            if (m_pages[i] && m_pages[i]->templateId() == target)
                index = i;
        }
    }
    if (index < 0 || index >= GetPageCount())
        return;
    // The current page validates before it is left; if the target then refuses, SetActivePage
    // keeps the current page shown.
    if (WizardPage* page = GetActivePage(); page && !page->OnKillActive())
        return;
    SetActivePage(index);
}

void WizardSheet::OnCommand(int id, int notifyCode)
{
    WizardPage* page = GetActivePage();
    // Only button clicks while a page is shown count as wizard navigation; any other command,
    // including Cancel, goes to the base Dialog handling.
    if (notifyCode != BN_CLICKED || !page) {
        Dialog::OnCommand(id, notifyCode);
        return;
    }
    switch (id) {
    case ID_WIZNEXT:
        // -1 from the hook stays on the page without validating it.
        if (const int target = page->OnWizardNext(); target != -1)
            step(+1, target);
        break;
    case ID_WIZBACK:
        if (const int target = page->OnWizardBack(); target != -1)
            step(-1, target);
        break;
    case ID_WIZFINISH:
        if (page->OnWizardFinish())
            EndDialog(ID_WIZFINISH);
        break;
    default:
        Dialog::OnCommand(id, notifyCode);
    }
}

void WizardSheet::OnOK()
{
    // Next takes precedence over Finish when both are enabled; with neither, Enter does nothing.
    const int id = (m_buttons & Next) ? ID_WIZNEXT : (m_buttons & Finish) ? ID_WIZFINISH : 0;
    if (id)
        sendCommand(id, BN_CLICKED);
}

void WizardSheet::paintEvent(QPaintEvent* event)
{
    // The band is painted after the base dialog, covering the top m_headerHeight pixels across the
    // full width, with the rule on its last row.
    Dialog::paintEvent(event);
    // The header is a white band with a rule under it, as the platform's wizards show.
    QPainter painter(this);
    painter.fillRect(QRect(0, 0, width(), m_headerHeight), palette().base());
    painter.setPen(palette().mid().color());
    painter.drawLine(0, m_headerHeight - 1, width(), m_headerHeight - 1);
}

} // namespace plat
