// The module's help: the installed pages hold together (every link and anchor resolves,
// every page is reached from the index), every topic the module asks for exists, and F1
// and the Help buttons open the page of the dialog or of the control with the focus.
#include "AffiliateAccountList.h"
#include "CTovAffRakutenDetailConditionDlg.h"
#include "CTovAffiliateDlgBar.h"
#include "CTovAffiliateRakutenCondition.h"
#include "CTovAffiliateRakutenPartConditionDlg.h"
#include "CTovAffiliateRakutenUser.h"
#include "CTovAffiliateRakutenUserDlg.h"
#include "CTovAffiliateSelectServerDlg.h"
#include "CTovAffiliateSetupDlg.h"
#include "CTqmCommon.h"
#include "CommandIds.h"
#include "DialogDriver.h"
#include "ModuleHelp.h"
#include "ModuleResources.h"
#include "PartCondition.h"
#include "PropertySheet.h"
#include "ResourceIds.h"
#include "ScopedSeam.h"
#include "TempRoot.h"
#include "WindowDriver.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <QUrl>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

namespace {

using namespace tovaff;

QString helpFolder()
{
    // The help pages live in a folder under the installed data folder of the product.
    return CTqmCommon::getNativePathUnder(CTqmCommon::getProductFolder(CTqmCommon::InstalledData, 0),
                                          QString::fromLatin1(kHelpFolder));
}

struct Page {
    QSet<QString> ids;
    QStringList links; // href and src values as written
};

// The pages as they are installed: their ids and the addresses they refer to.
QHash<QString, Page> readPages(QStringList* faults)
{
    // Attributes match only when whitespace precedes them and their value is in double quotes; the
    // patterns are static, so they are compiled once.
    static const QRegularExpression idAttribute(QStringLiteral("\\sid=\"([^\"]*)\""));
    static const QRegularExpression linkAttribute(QStringLiteral("\\s(?:href|src)=\"([^\"]*)\""));
    QHash<QString, Page> pages;
    const QDir folder(helpFolder());
    // Only the top level of the folder is listed, and only files ending in .html.
    for (const QString& name : folder.entryList({QStringLiteral("*.html")}, QDir::Files)) {
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::ReadOnly)) {
            faults->append(name + ": cannot be read");
            continue;
        }
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString text = utf8(file.readAll());
        // The decoder flags invalid bytes only after converting, so the text is still kept and its
        // ids and links are checked.
        if (utf8.hasError())
            faults->append(name + ": not UTF-8");
        // A plain substring test, so the tag must be written exactly this way.
        if (!text.contains(QLatin1String("<meta charset=\"UTF-8\">")))
            faults->append(name + ": does not declare UTF-8");
        Page page;
        for (auto it = idAttribute.globalMatch(text); it.hasNext();) {
            const QString id = it.next().captured(1);
            // A repeated id is reported once per repeat; the set still ends up holding it once.
            if (page.ids.contains(id))
                faults->append(name + ": id " + id + " twice");
            page.ids.insert(id);
        }
        for (auto it = linkAttribute.globalMatch(text); it.hasNext();)
            page.links.append(it.next().captured(1));
        // Pages are keyed by bare file name, the same form that links use.
        pages.insert(name, page);
    }
    return pages;
}

// A link of a page resolved to the page (or file) and the anchor it names.
struct Target {
    QString file;
    QString anchor;
};

Target resolve(const QString& from, const QString& link)
{
    // Splits at the first '#': "a.html#b" gives {a.html, b}, "a.html" gives {a.html, ""}, and "#b"
    // on page p gives {p, b}.
    const qsizetype hash = link.indexOf(QLatin1Char('#'));
    Target t{hash < 0 ? link : link.left(hash), hash < 0 ? QString() : link.mid(hash + 1)};
    if (t.file.isEmpty())
        t.file = from;
    return t;
}

TEST(HelpPages, EveryLinkAndAnchorResolvesAndEveryPageIsReachedFromTheIndex)
{
    QStringList faults;
    const QHash<QString, Page> pages = readPages(&faults);
    ASSERT_TRUE(pages.contains(QString::fromLatin1(kHelpIndex))) << helpFolder().toStdString();
    const QDir folder(helpFolder());

    for (auto it = pages.cbegin(); it != pages.cend(); ++it) {
        const QString& name = it.key();
        // Only a link that is exactly the index name counts; a link such as "index.html#top" does
        // not.
        if (name != QLatin1String(kHelpIndex) && !it->links.contains(QString::fromLatin1(kHelpIndex)))
            faults.append(name + ": no link to the index");
        for (const QString& link : it->links) {
            const QUrl url(link);
            // The pages are read from disk, often without a connection: nothing outside.
            if (!url.scheme().isEmpty() || link.startsWith(QLatin1Char('/')) || link.contains(QLatin1String(".."))) {
                faults.append(name + ": " + link + " leaves the help folder");
                continue;
            }
            const Target t = resolve(name, link);
            // The file is looked for on disk, so images and style sheets resolve too; an anchor
            // into a file that is not a page finds no ids and is reported as missing.
            if (!QFileInfo(folder.filePath(t.file)).isFile())
                faults.append(name + ": " + link + " names a missing file");
            else if (!t.anchor.isEmpty() && !pages.value(t.file).ids.contains(t.anchor))
                faults.append(name + ": " + link + " names a missing anchor");
        }
    }

    // Walks the links breadth-first from the index; reached keeps each page from being queued
    // twice.
    QSet<QString> reached{QString::fromLatin1(kHelpIndex)};
    QStringList queue{QString::fromLatin1(kHelpIndex)};
    while (!queue.isEmpty()) {
        const QString name = queue.takeFirst();
        for (const QString& link : pages.value(name).links) {
            const QString file = resolve(name, link).file;
            // Only targets that are pages are followed, since other files have no links.
            if (pages.contains(file) && !reached.contains(file)) {
                reached.insert(file);
                queue.append(file);
            }
        }
    }
    for (const QString& name : pages.keys()) {
        if (!reached.contains(name))
            faults.append(name + ": not reached from the index");
    }
    // All faults are reported together in one failure message.
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

// Whether a topic ("page.html#anchor") names an installed page and, if given, its anchor.
bool topicExists(const QString& topic, const QHash<QString, Page>& pages)
{
    // The base page is empty, so a bare "#anchor" topic resolves to no file and counts as missing.
    const Target t = resolve(QString(), topic);
    return pages.contains(t.file) && (t.anchor.isEmpty() || pages.value(t.file).ids.contains(t.anchor));
}

TEST(HelpPages, EveryDialogAndControlOfTheModuleHasAnExistingTopic)
{
    QStringList faults;
    const QHash<QString, Page> pages = readPages(&faults);
    for (const plat::DialogTemplate& dialog : moduleDialogs()) {
        // Id 0 stands for the dialog itself (its Help button), followed by every control in the
        // template.
        QList<int> ids{0};
        for (const plat::ControlTemplate& control : dialog.controls)
            ids.append(control.id);
        for (int id : ids) {
            const QString topic = helpTopic(dialog.id, id);
            if (!topicExists(topic, pages))
                faults.append(QStringLiteral("%1/%2: %3").arg(dialog.id).arg(id).arg(topic));
        }
    }
    for (int id : {IDC_PANE_ACCOUNT, IDC_PANE_SETTINGS, plat::PropertySheet::kTabControlId, IDC_PRODUCT_LIST,
                   IDC_PART_LIST, IDC_HISTORY_LIST, IDC_PANE_PREV, IDC_PANE_NEXT, IDC_PANE_VIEW, IDC_PANE_VIEW_MENU,
                   IDC_PANE_SEARCH, IDC_PANE_INSERT}) {
        const QString topic = paneHelpTopic(id, 0);
        // Pane topics must also carry an anchor, because the pane's page is shared by all of its
        // controls.
        if (!topicExists(topic, pages) || !topic.contains(QLatin1Char('#')))
            faults.append(QStringLiteral("pane/%1: %2").arg(id).arg(topic));
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    // A template that is not the module's is left to others.
    EXPECT_TRUE(helpTopic(60001, 0).isEmpty());
}

// The address the seam recorded for a topic: the installed page, as a file: URL.
QString expectedUrl(const QString& topic)
{
    const Target t = resolve(QString(), topic);
    // The page's file URL is fully encoded, and the anchor is appended after it as written:
    // "account.html#name" becomes the encoded file URL of account.html with "#name" added.
    QString url = QUrl::fromLocalFile(QDir(helpFolder()).filePath(t.file)).toString(QUrl::FullyEncoded);
    if (!t.anchor.isEmpty())
        url += QLatin1Char('#') + t.anchor;
    return url;
}

void pressKey(int key)
{
    // The key goes to the focused widget, so the window has to be active and a control focused
    // beforehand.
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(focus, &press);
}

// What a user does in a dialog: F1 on a control (0: the Help button), and the topic
// that must open.
struct Ask {
    int controlId;
    const char* topic;
};

struct HelpTest : ::testing::Test {
    tovtest::TempRoot root;
    plat::ScopedSeam seam;

    // Runs dialog; in it, each ask in turn opens the expected address; then Cancel.
    void ask(plat::Dialog& dialog, int templateId, const QList<Ask>& asks)
    {
        // The script runs when the dialog with that template opens; all asks happen inside one
        // modal run.
        seam.onDialog(templateId, [&](plat::DialogDriver& d) {
            d.window()->activateWindow();
            QApplication::setActiveWindow(d.window());
            for (const Ask& a : asks) {
                SCOPED_TRACE(a.topic);
                const qsizetype before = seam.openedUrls().size();
                if (a.controlId) {
                    QWidget* control = d.control(a.controlId);
                    ASSERT_NE(control, nullptr);
                    control->setFocus(Qt::TabFocusReason);
                    pressKey(Qt::Key_F1);
                } else {
                    // Control id 0 means pressing the dialog's Help button instead of F1.
                    ASSERT_TRUE(d.press(plat::ID_HELP));
                }
                ASSERT_EQ(seam.openedUrls().size(), before + 1);
                EXPECT_EQ(seam.openedUrls().last().toString(QUrl::FullyEncoded), expectedUrl(QString::fromLatin1(a.topic)));
                // Beyond the string match, the recorded address must point at a page that exists
                // on disk.
                EXPECT_TRUE(QFileInfo(seam.openedUrls().last().toLocalFile()).isFile());
            }
            d.press(plat::IDCANCEL);
        });
        EXPECT_EQ(dialog.DoModal(), plat::IDCANCEL);
        // Every script the test queued must have been used.
        EXPECT_EQ(seam.pendingDialogActions(), 0);
    }
};

TEST_F(HelpTest, SettingsDialogsOpenTheirPagesAndTheFocusedControlsPlace)
{
    CTovAffiliateSetupDlg setup;
    ask(setup, IDD_SETUP, {{0, "settings.html"}, {IDC_SETUP_LIST, "settings.html#list"}, {IDC_SETUP_ADD, "settings.html#add"}});

    QString server;
    CTovAffiliateSelectServerDlg provider(server);
    ask(provider, IDD_PROVIDER, {{IDC_PROVIDER_LIST, "service.html#provider"}, {0, "service.html"}});

    QString developer, affiliate, name;
    CTovAffiliateRakutenUserDlg adding(developer, affiliate, name, nullptr);
    ask(adding, IDD_ACCOUNT_NEW,
        {{0, "account.html"}, {IDC_ACCOUNT_NAME, "account.html#name"}, {IDC_ACCOUNT_DEVELOPER_ID, "account.html#developer-id"},
         {IDC_ACCOUNT_AFFILIATE_PAGE, "account.html#affiliate-id"}});

    QString existing = QStringLiteral("既存");
    CTovAffiliateRakutenUserDlg editing(developer, affiliate, existing, nullptr);
    ask(editing, IDD_ACCOUNT_EDIT, {{IDC_ACCOUNT_AFFILIATE_ID, "account.html#affiliate-id"}, {0, "account.html"}});
    // None of the four dialogs may show a message box while help is being asked for.
    EXPECT_TRUE(plat::TestSeam::messageBoxes().isEmpty());
}

TEST_F(HelpTest, ConditionDialogsOpenTheirPages)
{
    CTovAffiliateRakutenCondition condition;
    CTovAffRakutenDetailConditionDlg detail(&condition);
    ask(detail, IDD_DETAIL_CONDITION,
        {{0, "search-detail.html"}, {IDC_DETAIL_HITS, "search-detail.html#hits"}, {IDC_DETAIL_MIN_PRICE, "search-detail.html#price"},
         {IDC_DETAIL_CARRIER_MOBILE, "search-detail.html#carrier"}});

    PartCondition part;
    part.m_nDisplayNumber = 4;
    CTovAffiliateRakutenPartConditionDlg partDialog(&part);
    ask(partDialog, IDD_PART_CONDITION,
        {{IDC_PART_INTERVAL, "part.html#interval"}, {IDC_PART_KEYWORD_INPUT, "part.html#visitor"}, {0, "part.html"}});
}

TEST_F(HelpTest, F1InThePaneOpensThePlaceOfTheFocusedControlOrOfThePageShown)
{
    auto frame = std::make_unique<QWidget>();
    frame->resize(245, 500);
    auto* bar = new CTovAffiliateDlgBar;
    bar->setParent(frame.get());
    bar->resize(245, 500);
    // Create builds the pane's controls inside frame, and the driver below reaches them by id.
    ASSERT_TRUE(bar->Create(frame.get()));
    frame->show();
    frame->activateWindow();
    QApplication::setActiveWindow(frame.get());
    plat::WindowDriver pane(bar->controls());

    const struct {
        int tab;
        int controlId;
        const char* topic;
    } cases[] = {
        {0, IDC_PRODUCT_LIST, "pane.html#products"},
        {1, IDC_PART_LIST, "pane.html#parts"},
        {2, IDC_HISTORY_LIST, "pane.html#history"},
        {2, IDC_PANE_SETTINGS, "pane.html#settings"},
        {1, IDC_PANE_ACCOUNT, "pane.html#account"},
        {0, plat::PropertySheet::kTabControlId, "pane.html#tabs"},
        {0, IDC_PANE_VIEW, "pane.html#view"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.topic);
        // The tab is selected first, so the case's control is on the page being shown before it
        // takes the focus.
        ASSERT_TRUE(pane.select(plat::PropertySheet::kTabControlId, c.tab));
        QWidget* control = pane.control(c.controlId);
        ASSERT_NE(control, nullptr);
        control->setFocus(Qt::TabFocusReason);
        pressKey(Qt::Key_F1);
        ASSERT_FALSE(seam.openedUrls().isEmpty());
        EXPECT_EQ(seam.openedUrls().last().toString(QUrl::FullyEncoded), expectedUrl(QString::fromLatin1(c.topic)));
    }
    // Each F1 must open exactly one address, one per case.
    EXPECT_EQ(seam.openedUrls().size(), std::size(cases));
    // Deleting a child widget detaches it from its parent, so frame does not delete the bar a
    // second time when it is reset.
    bar->DestroyWindow();
    delete bar;
    frame.reset();
    getAccountList()->saveOnRelease = false;
}

} // namespace
