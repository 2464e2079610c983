/*
 * Two wizard pages and their sheet edit a product insertion's output. The first page chooses the
 * picture, its size, the name and the description. The second chooses an in-page or popup format
 * and a plain or event link. Each page copies its settings from the insertion when built, edits
 * those copies, and writes them back only in apply. The sheet owns both pages and adds them in
 * order, and applyLastPage writes back from whichever of them is last.
 */
#include "CTovAffiliateProductFormatSheet.h"

#include "AfxMessageBox.h"
#include "CTovAffiliateProductInsertion.h"
#include "CTqmCommon.h"
#include "ResourceChain.h"
#include "ResourceIds.h"
#include "WindowMessages.h"

#include <QImageReader>
#include <QPainter>

using namespace tovaff;

// ---------------------------------------------------------------- items page

CTovAffiliateProductCustomFormatPage::CTovAffiliateProductCustomFormatPage(CTovAffiliateProductInsertion* insertion)
    : CTovWzdPage(IDD_WIZARD_ITEMS, IDS_WIZARD_ITEMS_CAPTION, IDS_WIZARD_ITEMS_TITLE, IDS_WIZARD_ITEMS_SUBTITLE)
    , m_pInsertion(insertion)
    , m_bIncludeImage(insertion ? insertion->m_bIncludeImage : 0)
    , m_bUseLargeImage(insertion ? insertion->m_bUseLargeImage : 0)
    , m_bIncludeName(insertion ? insertion->m_bIncludeName : 0)
    , m_bIncludeDescription(insertion ? insertion->m_bIncludeDescription : 0)
{
}

// Without an insertion the page does not start.
bool CTovAffiliateProductCustomFormatPage::OnInitDialog()
{
    CTovWzdPage::OnInitDialog();
    if (!m_pInsertion)
        return false;
    CheckDlgButton(IDC_WIZARD_INCLUDE_NAME, m_bIncludeName == 1);
    CheckDlgButton(IDC_WIZARD_INCLUDE_DESCRIPTION, m_bIncludeDescription == 1);
    // Both pictures are fetched now, so that switching between them shows at once.
    CTovAffiliateProductInsertion::localizeImage(m_pInsertion->m_strLargeImage);
    CTovAffiliateProductInsertion::localizeImage(m_pInsertion->m_strImage);
    loadPreview();
    // With neither picture URL, including a picture is disabled and turned off.
    if (m_pInsertion->m_strImage.isEmpty() && m_pInsertion->m_strLargeImage.isEmpty()) {
        if (QWidget* include = GetDlgItem(IDC_WIZARD_INCLUDE_IMAGE))
            include->setEnabled(false);
        m_bIncludeImage = 0;
    }
    CheckDlgButton(IDC_WIZARD_INCLUDE_IMAGE, m_bIncludeImage == 1);
    CheckDlgButton(IDC_WIZARD_LARGE_IMAGE, m_bUseLargeImage == 1);
    // The size radio pair shows small unless the large flag is exactly 1.
    CheckDlgButton(IDC_WIZARD_SMALL_IMAGE, m_bUseLargeImage != 1);
    applyIncludeImageRule();
    SetDlgItemText(IDC_WIZARD_NAME, m_pInsertion->m_strName);
    SetDlgItemText(IDC_WIZARD_DESCRIPTION, m_pInsertion->m_strDescription);
    return true;
}

bool CTovAffiliateProductCustomFormatPage::OnSetActive()
{
    if (plat::WizardSheet* wizard = sheet())
        wizard->SetWizardButtons(plat::WizardSheet::Next);
    return CTovWzdPage::OnSetActive();
}

// Keeps m_bIncludeImage equal to the checkbox; a size button is enabled only while the box is
// checked and that size has a URL.
void CTovAffiliateProductCustomFormatPage::applyIncludeImageRule()
{
    auto enable = [this](int id, bool on) {
        if (QWidget* w = GetDlgItem(id))
            w->setEnabled(on);
    };
    if (!IsDlgButtonChecked(IDC_WIZARD_INCLUDE_IMAGE)) {
        enable(IDC_WIZARD_SMALL_IMAGE, false);
        enable(IDC_WIZARD_LARGE_IMAGE, false);
        m_bIncludeImage = 0;
    } else {
        enable(IDC_WIZARD_SMALL_IMAGE, !m_pInsertion->m_strImage.isEmpty());
        enable(IDC_WIZARD_LARGE_IMAGE, !m_pInsertion->m_strLargeImage.isEmpty());
        m_bIncludeImage = 1;
    }
    if (plat::WizardSheet* wizard = sheet())
        wizard->SetWizardButtons(plat::WizardSheet::Next);
}

// The chosen size falls back to the one that exists: large chosen with only a small URL turns the
// large flag to 0, and the small picture is previewed.
void CTovAffiliateProductCustomFormatPage::loadPreview()
{
    const QString& small = m_pInsertion->m_strImage;
    const QString& large = m_pInsertion->m_strLargeImage;
    if (small.isEmpty() && large.isEmpty())
        return;
    // The old preview is dropped first, so a failed read leaves none.
    m_image = QImage();
    if (m_bUseLargeImage && large.isEmpty())
        m_bUseLargeImage = 0;
    else if (!m_bUseLargeImage && small.isEmpty())
        m_bUseLargeImage = 1;
    const QString local = CTovAffiliateProductInsertion::localizeImage(m_bUseLargeImage ? large : small);
    if (!local.isEmpty()) {
        // A picture that cannot be decoded leaves no preview.
        QImageReader reader(CTqmCommon::getNativePath(local));
        reader.setAutoTransform(true);
        m_image = reader.read();
    }
    // Only the frame area is repainted, and only when a picture was read.
    if (QWidget* frame = GetDlgItem(IDC_WIZARD_PREVIEW); frame && !m_image.isNull())
        update(frame->geometry());
}

// Scales down to fit while keeping the ratio, never up, and centres the result. Example: 400x300
// in a 200x200 frame at (10,10) gives r=2, a 200x150 picture at (10,35); 100x50 stays its size at
// (60,85). An empty size or frame gives an empty rect.
QRect CTovAffiliateProductCustomFormatPage::previewPlace(const QSize& picture, const QRect& frame)
{
    if (picture.isEmpty() || frame.isEmpty())
        return {};
    int w = picture.width();
    int h = picture.height();
    if (w > frame.width() || h > frame.height()) {
        const double r = qMax(double(w) / frame.width(), double(h) / frame.height());
        w = int(w / r);
        h = int(h / r);
    }
    return QRect(frame.left() + (frame.width() - w) / 2, frame.top() + (frame.height() - h) / 2, w, h);
}

// The picture is drawn over the base painting inside the preview frame.
void CTovAffiliateProductCustomFormatPage::paintEvent(QPaintEvent* event)
{
    CTovWzdPage::paintEvent(event);
    const QWidget* frame = GetDlgItem(IDC_WIZARD_PREVIEW);
    if (!frame || m_image.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(previewPlace(m_image.size(), frame->geometry()), m_image);
}

void CTovAffiliateProductCustomFormatPage::OnCommand(int id, int notifyCode)
{
    // Only button clicks are handled here; all other notifications go to the base page.
    if (notifyCode != plat::BN_CLICKED) {
        CTovWzdPage::OnCommand(id, notifyCode);
        return;
    }
    switch (id) {
    case IDC_WIZARD_INCLUDE_IMAGE:
        applyIncludeImageRule();
        break;
    case IDC_WIZARD_SMALL_IMAGE:
    case IDC_WIZARD_LARGE_IMAGE:
        // Both radio buttons are set from the one flag, then the preview switches size.
        m_bUseLargeImage = id == IDC_WIZARD_LARGE_IMAGE;
        CheckDlgButton(IDC_WIZARD_SMALL_IMAGE, !m_bUseLargeImage);
        CheckDlgButton(IDC_WIZARD_LARGE_IMAGE, m_bUseLargeImage);
        loadPreview();
        break;
    case IDC_WIZARD_INCLUDE_NAME:
        m_bIncludeName = IsDlgButtonChecked(IDC_WIZARD_INCLUDE_NAME) ? 1 : 0;
        if (plat::WizardSheet* wizard = sheet())
            wizard->SetWizardButtons(plat::WizardSheet::Next);
        break;
    case IDC_WIZARD_INCLUDE_DESCRIPTION:
        m_bIncludeDescription = IsDlgButtonChecked(IDC_WIZARD_INCLUDE_DESCRIPTION) ? 1 : 0;
        if (plat::WizardSheet* wizard = sheet())
            wizard->SetWizardButtons(plat::WizardSheet::Next);
        break;
    default:
        CTovWzdPage::OnCommand(id, notifyCode);
    }
}

// The four flags go to the insertion before the check below, so a refusal still leaves them
// written. An included picture of the chosen size is fetched locally and copied to the web cache.
bool CTovAffiliateProductCustomFormatPage::apply()
{
    m_pInsertion->m_bIncludeImage = m_bIncludeImage;
    m_pInsertion->m_bUseLargeImage = m_bUseLargeImage;
    m_pInsertion->m_bIncludeName = m_bIncludeName;
    m_pInsertion->m_bIncludeDescription = m_bIncludeDescription;
    if (m_bIncludeImage) {
        const QString& url = m_bUseLargeImage ? m_pInsertion->m_strLargeImage : m_pInsertion->m_strImage;
        const QString local = CTovAffiliateProductInsertion::localizeImage(url);
        if (!local.isEmpty())
            CTovAffiliateProductInsertion::copyToWebCache(url, local);
    }
    // At least one of picture, name and description must be checked; otherwise the user is told
    // and the page refuses.
    if (!IsDlgButtonChecked(IDC_WIZARD_INCLUDE_IMAGE) && !IsDlgButtonChecked(IDC_WIZARD_INCLUDE_NAME)
        && !IsDlgButtonChecked(IDC_WIZARD_INCLUDE_DESCRIPTION)) {
        tov::afxMessageBox(plat::loadString(IDS_CHOOSE_ITEMS), plat::MB_OK, 0);
        return false;
    }
    return true;
}

// The base step runs only after apply accepts; otherwise -1 is returned.
int CTovAffiliateProductCustomFormatPage::OnWizardNext()
{
    return apply() ? CTovWzdPage::OnWizardNext() : -1;
}

// Finishing also applies this page first.
bool CTovAffiliateProductCustomFormatPage::OnWizardFinish()
{
    return apply() && CTovWzdPage::OnWizardFinish();
}

// ---------------------------------------------------------------- format page

CTovAffiliateProductTypeAndLinkPage::CTovAffiliateProductTypeAndLinkPage(CTovAffiliateProductInsertion* insertion)
    : CTovWzdPage(IDD_WIZARD_TYPE_LINK, IDS_WIZARD_TYPE_LINK_CAPTION, IDS_WIZARD_TYPE_LINK_TITLE,
                  IDS_WIZARD_TYPE_LINK_SUBTITLE)
    , m_pInsertion(insertion)
    , m_bPlainLink(insertion ? insertion->m_bPlainLink : 1)
{
}

// Product format 1 selects popup and 0 selects in-page; any other value leaves both unselected
// until the user picks one.
bool CTovAffiliateProductTypeAndLinkPage::OnInitDialog()
{
    CTovWzdPage::OnInitDialog();
    if (!m_pInsertion)
        return false;
    if (m_pInsertion->m_nProductFormat == 1)
        selectPopup();
    if (m_pInsertion->m_nProductFormat == 0)
        selectInPage();
    setPlainLink(m_bPlainLink);
    return true;
}

bool CTovAffiliateProductTypeAndLinkPage::OnSetActive()
{
    if (plat::WizardSheet* wizard = sheet())
        wizard->SetWizardButtons(plat::WizardSheet::Back | plat::WizardSheet::Finish);
    return CTovWzdPage::OnSetActive();
}

void CTovAffiliateProductTypeAndLinkPage::setPlainLink(bool plain)
{
    CheckDlgButton(IDC_WIZARD_PLAIN_LINK, plain);
    CheckDlgButton(IDC_WIZARD_EVENT_LINK, !plain);
}

// In-page is choice 1, and it lets the link kind be chosen.
void CTovAffiliateProductTypeAndLinkPage::selectInPage()
{
    m_nFormatChoice = 1;
    CheckDlgButton(IDC_WIZARD_IN_PAGE, 1);
    CheckDlgButton(IDC_WIZARD_POPUP, 0);
    for (int id : {IDC_WIZARD_PLAIN_LINK, IDC_WIZARD_EVENT_LINK})
        if (QWidget* w = GetDlgItem(id))
            w->setEnabled(true);
    setPlainLink(m_bPlainLink);
}

// Popup is choice 2 and disables the link buttons, but m_bPlainLink keeps its value.
void CTovAffiliateProductTypeAndLinkPage::selectPopup()
{
    m_nFormatChoice = 2;
    CheckDlgButton(IDC_WIZARD_IN_PAGE, 0);
    CheckDlgButton(IDC_WIZARD_POPUP, 1);
    for (int id : {IDC_WIZARD_PLAIN_LINK, IDC_WIZARD_EVENT_LINK})
        if (QWidget* w = GetDlgItem(id))
            w->setEnabled(false);
}

void CTovAffiliateProductTypeAndLinkPage::OnCommand(int id, int notifyCode)
{
    if (notifyCode != plat::BN_CLICKED) {
        CTovWzdPage::OnCommand(id, notifyCode);
        return;
    }
    switch (id) {
    case IDC_WIZARD_IN_PAGE: selectInPage(); break;
    case IDC_WIZARD_POPUP: selectPopup(); break;
    case IDC_WIZARD_PLAIN_LINK:
    case IDC_WIZARD_EVENT_LINK:
        m_bPlainLink = id == IDC_WIZARD_PLAIN_LINK;
        setPlainLink(m_bPlainLink);
        break;
    default:
        CTovWzdPage::OnCommand(id, notifyCode);
    }
}

// Choice 2 writes format 1 and choice 1 writes format 0, each with the link flag; with neither
// choice the insertion is left as it was.
void CTovAffiliateProductTypeAndLinkPage::apply()
{
    if (m_nFormatChoice == 2) {
        m_pInsertion->m_nProductFormat = 1;
        m_pInsertion->m_bPlainLink = m_bPlainLink;
    } else if (m_nFormatChoice == 1) {
        m_pInsertion->m_nProductFormat = 0;
        m_pInsertion->m_bPlainLink = m_bPlainLink;
    }
}

// ---------------------------------------------------------------- sheet

CTovAffiliateProductFormatSheet::CTovAffiliateProductFormatSheet(const QString& caption, QWidget* parent, int startPage)
    : CTovWzdSheet(caption, parent, startPage)
{
}

// Pages leave the sheet before the unique_ptr members free them after this body, so the sheet
// keeps no pointer to a destroyed page.
CTovAffiliateProductFormatSheet::~CTovAffiliateProductFormatSheet()
{
    if (m_pItemsPage)
        RemovePage(m_pItemsPage.get());
    if (m_pTypeAndLinkPage)
        RemovePage(m_pTypeAndLinkPage.get());
}

// Page order is fixed here: items first, then type and link. Both pages copy the insertion's
// settings now.
void CTovAffiliateProductFormatSheet::setInsertion(CTovAffiliateProductInsertion* insertion)
{
    m_pInsertion = insertion;
    m_pItemsPage = std::make_unique<CTovAffiliateProductCustomFormatPage>(insertion);
    m_pTypeAndLinkPage = std::make_unique<CTovAffiliateProductTypeAndLinkPage>(insertion);
    AddPage(m_pItemsPage.get());
    AddPage(m_pTypeAndLinkPage.get());
}

// Writes back only the page that is last in the sheet; the other page's edits are not applied
// here.
void CTovAffiliateProductFormatSheet::applyLastPage()
{
    plat::WizardPage* last = GetPage(GetPageCount() - 1);
    if (last && last == m_pTypeAndLinkPage.get())
        m_pTypeAndLinkPage->apply();
    else if (last && last == m_pItemsPage.get())
        m_pItemsPage->apply();
}
