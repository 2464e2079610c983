/*
 * Maps a dialog template and its focused control to a help topic, turns the topic into a file
 * address under the installed data, and opens it. helpTopic tries the per-dialog table first, then
 * the pane's pages, and then any other template of the module, which gets the index page.
 * paneHelpTopic prefers the focused control's anchor over that of the page shown. A static
 * HelpRegistration hooks F1 and the Help buttons for as long as the library stays loaded, running
 * helpTopic and then openHelp.
 */
#include "ModuleHelp.h"

#include "CTqmCommon.h"
#include "Desktop.h"
#include "Help.h"
#include "ModuleResources.h"
#include "PropertySheet.h"
#include "ResourceIds.h"

#include <QUrl>
#include <algorithm>
#include <span>

namespace tovaff {

namespace {

// Several controls may share one anchor. Both sort combos, for instance, lead to "sort".
struct ControlTopic {
    int controlId;
    const char* anchor;
};

// One page per dialog template, with the anchors of that dialog's controls.
struct DialogTopic {
    int templateId;
    const char* page;
    std::span<const ControlTopic> controls;
};

const ControlTopic kSetup[] = {
    {IDC_SETUP_LIST, "list"},
    {IDC_SETUP_ADD, "add"},
    {IDC_SETUP_EDIT, "edit"},
    {IDC_SETUP_DELETE, "delete"},
};

const ControlTopic kProvider[] = {
    {IDC_PROVIDER_LIST, "provider"},
};

// Shared by the new-account and edit-account templates. Each page button goes to the same anchor
// as the ID edit beside it.
const ControlTopic kAccount[] = {
    {IDC_ACCOUNT_NAME, "name"},
    {IDC_ACCOUNT_AFFILIATE_ID, "affiliate-id"},
    {IDC_ACCOUNT_AFFILIATE_PAGE, "affiliate-id"},
    {IDC_ACCOUNT_DEVELOPER_ID, "developer-id"},
    {IDC_ACCOUNT_DEVELOPER_PAGE, "developer-id"},
};

const ControlTopic kSearch[] = {
    {IDC_SEARCH_TYPE, "type"},
    {IDC_SEARCH_KEYWORD, "keyword"},
    {IDC_SEARCH_GENRE, "genre"},
    {IDC_SEARCH_SORT_KEY, "sort"},
    {IDC_SEARCH_SORT_ORDER, "sort"},
    {IDC_SEARCH_DETAIL, "detail"},
};

const ControlTopic kDetail[] = {
    {IDC_DETAIL_HITS, "hits"},
    {IDC_DETAIL_IMAGE_FLAG, "image"},
    {IDC_DETAIL_MAX_PRICE, "price"},
    {IDC_DETAIL_MIN_PRICE, "price"},
    {IDC_DETAIL_AVAILABILITY, "availability"},
    {IDC_DETAIL_NG_KEYWORD, "excluded"},
    {IDC_DETAIL_CARRIER_PC, "carrier"},
    {IDC_DETAIL_CARRIER_MOBILE, "carrier"},
};

const ControlTopic kWizardItems[] = {
    {IDC_WIZARD_INCLUDE_IMAGE, "image"},
    {IDC_WIZARD_SMALL_IMAGE, "image"},
    {IDC_WIZARD_LARGE_IMAGE, "image"},
    {IDC_WIZARD_INCLUDE_NAME, "name"},
    {IDC_WIZARD_NAME, "name"},
    {IDC_WIZARD_INCLUDE_DESCRIPTION, "description"},
    {IDC_WIZARD_DESCRIPTION, "description"},
};

const ControlTopic kWizardFormat[] = {
    {IDC_WIZARD_IN_PAGE, "format"},
    {IDC_WIZARD_POPUP, "format"},
    {IDC_WIZARD_PLAIN_LINK, "link"},
    {IDC_WIZARD_EVENT_LINK, "link"},
};

const ControlTopic kPart[] = {
    {IDC_PART_NUMBER, "number"},
    {IDC_PART_INTERVAL, "interval"},
    {IDC_PART_DIRECTION, "direction"},
    {IDC_PART_IMAGE_FORMAT, "image"},
    {IDC_PART_SHOW_DESCRIPTION, "description"},
    {IDC_PART_DESCRIPTION_LENGTH, "description"},
    {IDC_PART_WIDTH, "description"},
    {IDC_PART_KEYWORD_INPUT, "visitor"},
    {IDC_PART_TYPE_INPUT, "visitor"},
    {IDC_PART_SORT_INPUT, "visitor"},
    {IDC_PART_SHOW_CREDIT, "credit"},
    {IDC_PART_KEYWORD, "keyword"},
    {IDC_PART_TYPE, "type"},
};

// The pane's controls, its tabs and the pages' lists.
const ControlTopic kPane[] = {
    {IDC_PANE_ACCOUNT, "account"},
    {IDC_PANE_SETTINGS, "settings"},
    {plat::PropertySheet::kTabControlId, "tabs"},
    {IDC_PRODUCT_LIST, "products"},
    {IDC_PART_LIST, "parts"},
    {IDC_HISTORY_LIST, "history"},
    {IDC_PANE_PREV, "paging"},
    {IDC_PANE_NEXT, "paging"},
    {IDC_PANE_SEARCH, "search"},
    {IDC_PANE_VIEW, "view"},
    {IDC_PANE_VIEW_MENU, "view"},
    {IDC_PANE_INSERT, "insert"},
};

// Holds the pane pages' template IDs in the controlId field, so anchorOf can both find a page's
// anchor and tell whether a template is one of the pane's pages.
const ControlTopic kPanePages[] = {
    {IDD_PRODUCT_PAGE, "products"},
    {IDD_PART_PAGE, "parts"},
    {IDD_HISTORY_PAGE, "history"},
};

// Templates not listed here fall through in helpTopic to the pane pages or to the index page.
const DialogTopic kDialogs[] = {
    {IDD_SETUP, "settings.html", kSetup},
    {IDD_PROVIDER, "service.html", kProvider},
    {IDD_ACCOUNT_NEW, "account.html", kAccount},
    {IDD_ACCOUNT_EDIT, "account.html", kAccount},
    {IDD_SEARCH_CONDITION, "search.html", kSearch},
    {IDD_DETAIL_CONDITION, "search-detail.html", kDetail},
    {IDD_WIZARD_ITEMS, "wizard-items.html", kWizardItems},
    {IDD_WIZARD_TYPE_LINK, "wizard-format.html", kWizardFormat},
    {IDD_PART_CONDITION, "part.html", kPart},
};

// A linear search in which the first match wins. It returns nullptr when no entry has the ID, and
// topic then leaves the anchor off.
const char* anchorOf(std::span<const ControlTopic> topics, int id)
{
    const auto it = std::find_if(topics.begin(), topics.end(), [id](const ControlTopic& t) { return t.controlId == id; });
    return it == topics.end() ? nullptr : it->anchor;
}

// ("search.html", "sort") gives "search.html#sort". A null anchor gives the page name alone.
QString topic(const char* page, const char* anchor)
{
    QString t = QString::fromLatin1(page);
    if (anchor)
        t += QLatin1Char('#') + QString::fromLatin1(anchor);
    return t;
}

// Only the dialog table is searched, so the progress dialog, which has no page of its own, is
// still recognised as the module's.
bool isModuleTemplate(int templateId)
{
    const auto dialogs = moduleDialogs();
    return std::any_of(dialogs.begin(), dialogs.end(), [templateId](const plat::DialogTemplate& t) { return t.id == templateId; });
}

// F1 and the Help buttons of the module's dialogs, while the library is loaded.
const plat::HelpRegistration registration([](const plat::HelpRequest& request) {
    // Returns false when the template is not the module's (empty topic) or when the browser could
    // not be opened.
    const QString t = helpTopic(request.templateId, request.controlId);
    return !t.isEmpty() && openHelp(t);
});

} // namespace

QString helpTopic(int templateId, int controlId)
{
    // A focused control without an anchor still yields the dialog's page. IDD_SETUP with OK
    // focused gives "settings.html".
    for (const DialogTopic& dialog : kDialogs) {
        if (dialog.templateId == templateId)
            return topic(dialog.page, anchorOf(dialog.controls, controlId));
    }
    // Controls on the pane's pages are looked up in the pane's own table, which also holds those
    // pages' lists.
    if (anchorOf(kPanePages, templateId))
        return paneHelpTopic(controlId, templateId);
    // A dialog of the module without a page of its own (the progress of a download).
    return isModuleTemplate(templateId) ? QString::fromLatin1(kHelpIndex) : QString();
}

QString paneHelpTopic(int controlId, int pageTemplateId)
{
    // The control's anchor wins first. When no pane entry matches, the shown page's anchor is
    // used: IDD_PART_PAGE gives "pane.html#parts". If neither matches, the result is "pane.html"
    // alone.
    const char* anchor = anchorOf(kPane, controlId);
    if (!anchor)
        anchor = anchorOf(kPanePages, pageTemplateId);
    return topic("pane.html", anchor);
}

QString helpUrl(const QString& topic)
{
    // The anchor is split off so the file lookup sees only the page name.
    // "account.html#developer-id" resolves "account.html", and "#developer-id" is added back to
    // the address afterwards.
    const qsizetype hash = topic.indexOf(QLatin1Char('#'));
    const QString page = hash < 0 ? topic : topic.left(hash);
    // The help folder and page name are resolved under the installed-data product folder. An empty
    // result stops here and no anchor is appended.
    const QString url = CTqmCommon::getFileUrlUnder(CTqmCommon::getProductFolder(CTqmCommon::InstalledData, 0),
                                                    QString::fromLatin1(kHelpFolder) + page);
    if (url.isEmpty() || hash < 0)
        return url;
    return url + topic.mid(hash);
}

bool openHelp(const QString& topic)
{
    const QString url = helpUrl(topic);
    // An empty address skips the open and returns false. Otherwise the address is parsed in strict
    // mode before it is handed to the browser opener.
    return !url.isEmpty() && plat::openUrl(QUrl(url, QUrl::StrictMode));
}

} // namespace tovaff
