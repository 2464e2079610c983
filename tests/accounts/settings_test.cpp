// The settings dialogs driven as the user drives them, against a simulator of the
// service: the settings list, the service choice and the account dialog with its check.
#include "AffiliateAccountList.h"
#include "AffiliateApiHost.h"
#include "AffiliateServer.h"
#include "CTovAffModule.h"
#include "CTovAffUtil.h"
#include "CTovAffiliateDlgBar.h"
#include "CTovAffiliateLoading.h"
#include "CTovAffiliateRakutenUser.h"
#include "CTovAffiliateRakutenUserDlg.h"
#include "CTovAffiliateSelectServerDlg.h"
#include "CommandIds.h"
#include "DemoProfile.h"
#include "DialogDriver.h"
#include "MessageBox.h"
#include "ResourceChain.h"
#include "ResourceIds.h"
#include "ScopedSeam.h"
#include "SearchFixture.h"
#include "TempRoot.h"
#include "WindowDriver.h"

#include <QComboBox>
#include <QWidget>
#include <functional>
#include <memory>

namespace {

using plat::DialogDriver;
using plat::IDCANCEL;
using plat::IDOK;
using namespace tovaff;

// The row text used in the settings list and the pane combo: the service's display string followed
// by the account name in parentheses.
QString display(const QString& name)
{
    return plat::loadString(IDS_RAKUTEN_AFFILIATE) + " (" + name + ")";
}

QString text(int id)
{
    return plat::loadString(id);
}

// Collects, in order, the text of every message box the seam has recorded so far.
QStringList messageTexts()
{
    QStringList texts;
    for (const plat::MessageBoxRecord& box : plat::TestSeam::messageBoxes())
        texts << box.text;
    return texts;
}

// Lays out one account element exactly as the file is expected to hold it, with CRLF breaks and
// indentation, so a written file can be compared byte for byte. The default identifiers are ones
// the checks in these tests accept.
QByteArray accountXml(const QByteArray& name, const QByteArray& developer = "demo-developer",
                      const QByteArray& affiliate = "demo-affiliate")
{
    return "\r\n  <account ServerName=\"api.rakuten.co.jp\">\r\n    <name>" + name + "</name>\r\n    <developerId>"
        + developer + "</developerId>\r\n    <affiliateId>" + affiliate + "</affiliateId>\r\n    </account>";
}

// Wraps account elements in the XML declaration and the accounts root with the same CRLF layout.
QByteArray accountsFile(const QByteArray& accounts)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<accounts>" + accounts + "\r\n</accounts>";
}

class Settings : public SearchFixture {
protected:
    // The accounts file the list is read from, under the test's own root.
    QString accountsPath() const { return root.file("user/Aff/AffiliateUser.XML"); }

    // Replaces the demo profile's accounts before the list is first read.
    void writeAccounts(const QList<QByteArray>& names)
    {
        QByteArray accounts;
        for (const QByteArray& name : names)
            accounts += accountXml(name);
        ASSERT_TRUE(tovtest::writeAll(accountsPath(), accountsFile(accounts)));
    }

    static CTovAffiliateRakutenUser* account(const QString& name)
    {
        // The cast holds because every account written through accountXml names the Rakuten
        // server.
        return static_cast<CTovAffiliateRakutenUser*>(findAccount(getAccountList(), name));
    }

    static QStringList fields(const CTovAffiliateRakutenUser* user)
    {
        return {user->getName(), user->getDeveloperId(), user->getAffiliateId()};
    }

    // Fills in the account dialog and presses OK.
    static void fillIn(DialogDriver& d, const QString& name, const QString& developer, const QString& affiliate)
    {
        // All three edits are set before OK, so the validation on OK sees the whole entry at once.
        d.setText(CTovAffiliateRakutenUserDlg::IDC_NAME, name);
        d.setText(CTovAffiliateRakutenUserDlg::IDC_DEVELOPER_ID, developer);
        d.setText(CTovAffiliateRakutenUserDlg::IDC_AFFILIATE_ID, affiliate);
        d.press(IDOK);
    }

    // fillIn where the texts are meant to be taken: a dialog kept open is a failure, and
    // is cancelled so that the test goes on.
    static void confirm(DialogDriver& d, const QString& name, const QString& developer, const QString& affiliate)
    {
        fillIn(d, name, developer, affiliate);
        // A dialog still visible after OK means the entry was refused, either by the dialog's own
        // validation or by the identifier check.
        if (d.dialog().isVisible()) {
            ADD_FAILURE() << "the account dialog stayed open";
            d.press(IDCANCEL);
        }
    }
};

TEST_F(Settings, FirstAccountEnablesEditAndDeleteAndDeletingTheLastDisablesThem)
{
    // An empty accounts file, so the settings list starts with no rows and Edit and Delete start
    // disabled.
    writeAccounts({});
    plat::ScopedSeam seam;
    // The progress dialog of the identifier check is let run instead of being driven by a handler.
    seam.letRun(CTovAffiliateLoading::IDD);
    seam.onDialog(IDD_SETUP, [&](DialogDriver& d) {
        EXPECT_FALSE(d.isEnabled(IDC_SETUP_EDIT));
        EXPECT_FALSE(d.isEnabled(IDC_SETUP_DELETE));

        // Handlers for nested dialogs are registered just before the press that opens them. OK on
        // the provider dialog takes the preselected first service.
        seam.onDialog(IDD_PROVIDER, [](DialogDriver& p) { p.press(IDOK); });
        seam.onDialog(IDD_ACCOUNT_NEW, [](DialogDriver& a) { confirm(a, "shop", "demo-developer", "demo-affiliate"); });
        d.press(IDC_SETUP_ADD);
        EXPECT_EQ(d.itemTexts(IDC_SETUP_LIST), QStringList{display("shop")});
        EXPECT_EQ(d.currentIndex(IDC_SETUP_LIST), 0);
        EXPECT_TRUE(d.isEnabled(IDC_SETUP_EDIT));
        EXPECT_TRUE(d.isEnabled(IDC_SETUP_DELETE));

        // No keeps it, Yes deletes it.
        seam.answerMessageBox(plat::IDNO);
        d.press(IDC_SETUP_DELETE);
        EXPECT_EQ(d.itemTexts(IDC_SETUP_LIST).size(), 1);
        seam.answerMessageBox(plat::IDYES);
        d.press(IDC_SETUP_DELETE);
        EXPECT_TRUE(d.itemTexts(IDC_SETUP_LIST).isEmpty());
        EXPECT_FALSE(d.isEnabled(IDC_SETUP_EDIT));
        EXPECT_FALSE(d.isEnabled(IDC_SETUP_DELETE));
        d.press(IDOK);
    });
    CTovAffUtil().setup();
    // The progress dialog is recorded last because it opens from the new-account dialog's OK,
    // after the dialogs that led to it.
    EXPECT_EQ(seam.openedDialogs(),
              (QList<int>{IDD_SETUP, IDD_PROVIDER, IDD_ACCOUNT_NEW, CTovAffiliateLoading::IDD}));
    const QList<plat::MessageBoxRecord> boxes = plat::TestSeam::messageBoxes();
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(boxes[0].text, text(IDS_CONFIRM_DELETE_ACCOUNT));
    EXPECT_EQ(boxes[0].type, plat::MB_YESNO | plat::MB_ICONQUESTION);
    // The deletion made in the dialog remains in the account list after OK.
    EXPECT_TRUE(getAccountList()->accounts.isEmpty());
}

TEST_F(Settings, RowsAreSortedByTextAndTheEditedAccountIsSelectedAgain)
{
    // Written out of order: the rows come out sorted by text while the list itself keeps the
    // file's order.
    writeAccounts({"zeta", "Alpha", "mid"});
    plat::ScopedSeam seam;
    seam.letRun(CTovAffiliateLoading::IDD);
    seam.onDialog(IDD_SETUP, [&](DialogDriver& d) {
        EXPECT_EQ(d.itemTexts(IDC_SETUP_LIST), (QStringList{display("Alpha"), display("mid"), display("zeta")}));
        EXPECT_EQ(d.currentIndex(IDC_SETUP_LIST), 0);
        // Each row's item data is the account object's pointer, which is how a row is tied to its
        // account.
        EXPECT_EQ(d.itemData(IDC_SETUP_LIST, 1).value<void*>(), static_cast<void*>(account("mid")));

        // Cancel changes nothing.
        seam.onDialog(IDD_ACCOUNT_EDIT, [](DialogDriver& a) {
            a.setText(CTovAffiliateRakutenUserDlg::IDC_NAME, "other");
            a.press(IDCANCEL);
        });
        // Edit acts on the selected row, which is row 0, Alpha.
        d.press(IDC_SETUP_EDIT);
        EXPECT_EQ(account("Alpha")->getName(), "Alpha");

        CTovAffiliateRakutenUser* alpha = account("Alpha");
        seam.onDialog(IDD_ACCOUNT_EDIT, [](DialogDriver& a) { confirm(a, "zz", "demo-developer", "demo-affiliate"); });
        d.press(IDC_SETUP_EDIT);
        // Renamed to zz, the row moves to the end and the selection follows the same object to
        // index 2.
        EXPECT_EQ(d.itemTexts(IDC_SETUP_LIST), (QStringList{display("mid"), display("zeta"), display("zz")}));
        EXPECT_EQ(d.currentIndex(IDC_SETUP_LIST), 2);
        EXPECT_EQ(d.itemData(IDC_SETUP_LIST, 2).value<void*>(), static_cast<void*>(alpha));
        d.press(IDOK);
    });
    CTovAffUtil().setup();
    EXPECT_EQ(seam.pendingDialogActions(), 0);
    // The list itself keeps the file's order.
    QStringList names;
    // The rename happened in place: zz stays at Alpha's position between zeta and mid.
    for (const CTovAffiliateUser* user : getAccountList()->accounts)
        names << user->getName();
    EXPECT_EQ(names, (QStringList{"zeta", "zz", "mid"}));
}

TEST_F(Settings, AccountDialogChecksAndTrimsWhatIsTyped)
{
    using Dlg = CTovAffiliateRakutenUserDlg;
    struct Case {
        const char* what;
        QString name, developer, affiliate;
        // message is the string id shown for a refusal; focus is the control that must hold focus
        // afterwards.
        int message; // 0: accepted
        int focus;
    };
    const Case cases[] = {
        {"own name in other case", "SHOP", "demo-developer", "demo-affiliate", 0, 0},
        {"spaces around", "  new name\t", " demo-developer ", "demo-affiliate\u3000", 0, 0},
        {"another's name in any case", " oTHER ", "demo-developer", "demo-affiliate", IDS_SETTING_NAME_IN_USE, Dlg::IDC_NAME},
        {"blank name", "   ", "demo-developer", "demo-affiliate", IDS_ENTER_SETTING_NAME, Dlg::IDC_NAME},
        {"blank developer ID", " Shop ", "  ", " demo-affiliate", IDS_ENTER_DEVELOPER_ID, Dlg::IDC_DEVELOPER_ID},
        {"developer ID refused", "Shop", "nobody ", "demo-affiliate", IDS_WRONG_DEVELOPER_ID, Dlg::IDC_DEVELOPER_ID},
        {"affiliate ID refused", "Shop", "demo-developer", " nobody", IDS_WRONG_AFFILIATE_ID, Dlg::IDC_AFFILIATE_ID},
        {"no affiliate ID: the service decides", "Shop", "demo-developer", "", IDS_WRONG_AFFILIATE_ID,
         Dlg::IDC_AFFILIATE_ID},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Rewritten for every case. releaseAll at the end of each case lets the next account() see
        // this file again.
        writeAccounts({"Shop", "Other"});
        CTovAffiliateRakutenUser* shop = account("Shop");
        // Each case's affiliate ID then differs from the stored one, so an entry that passes the
        // dialog's own validation goes through the identifier check.
        shop->setAffiliateId("old-affiliate");
        const QStringList before = fields(shop);
        plat::ScopedSeam seam;
        seam.letRun(CTovAffiliateLoading::IDD);
        if (c.message)
            seam.answerMessageBox(IDOK);
        seam.onDialog(Dlg::IDD_EDIT, [&](DialogDriver& d) {
            fillIn(d, c.name, c.developer, c.affiliate);
            // What OK took is shown, whether the dialog closed or a message kept it open.
            EXPECT_EQ(d.text(Dlg::IDC_NAME), c.name.trimmed());
            EXPECT_EQ(d.text(Dlg::IDC_DEVELOPER_ID), c.developer.trimmed());
            EXPECT_EQ(d.text(Dlg::IDC_AFFILIATE_ID), c.affiliate.trimmed());
            // The dialog stays open exactly when the entry was refused.
            EXPECT_EQ(d.dialog().isVisible(), c.message != 0);
            if (c.message) {
                // After a refusal, focus is on the field at fault.
                EXPECT_EQ(d.dialog().focusWidget(), d.control(c.focus));
                d.press(IDCANCEL);
            }
        });
        // edit returns 1 when the entry is taken and 0 when the dialog is cancelled.
        const int result = shop->edit();
        if (c.message == 0) {
            EXPECT_EQ(result, 1);
            EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join('\n').toStdString();
            EXPECT_EQ(fields(shop), (QStringList{c.name.trimmed(), c.developer.trimmed(), c.affiliate.trimmed()}));
        } else {
            EXPECT_EQ(result, 0);
            QString expected = text(c.message);
            // A %s in the message is replaced by the trimmed name. A text without one is compared
            // as loaded.
            expected.replace("%s", c.name.trimmed());
            EXPECT_EQ(messageTexts(), QStringList{expected});
            // A refusal leaves all three fields as they were, including old-affiliate.
            EXPECT_EQ(fields(shop), before);
        }
        CTovAffModule::releaseAll();
    }
}

TEST_F(Settings, NewAndExistingAccountsUseTheirOwnTemplatesAndTitles)
{
    writeAccounts({"Shop"});
    plat::ScopedSeam seam;
    // Id 0 handles the next dialog whatever its template, so the test can check which template was
    // chosen.
    seam.onDialog(0, [](DialogDriver& d) {
        EXPECT_EQ(d.templateId(), IDD_ACCOUNT_NEW);
        // The title is compared exactly with this literal, including its trailing space.
        EXPECT_EQ(d.title(), "アフィリエイト設定の追加 (楽天アフィリエイト) ");
        EXPECT_EQ(d.text(CTovAffiliateRakutenUserDlg::IDC_NAME), "");
        d.press(IDCANCEL);
    });
    // An account not in the list opens the add template with an empty name.
    CTovAffiliateRakutenUser fresh;
    EXPECT_EQ(fresh.edit(), 0);

    seam.onDialog(0, [](DialogDriver& d) {
        EXPECT_EQ(d.templateId(), IDD_ACCOUNT_EDIT);
        EXPECT_EQ(d.title(), text(IDS_ACCOUNT_EDIT_TITLE));
        EXPECT_EQ(d.text(CTovAffiliateRakutenUserDlg::IDC_NAME), "Shop");
        EXPECT_EQ(d.text(CTovAffiliateRakutenUserDlg::IDC_DEVELOPER_ID), "demo-developer");
        EXPECT_EQ(d.text(CTovAffiliateRakutenUserDlg::IDC_AFFILIATE_ID), "demo-affiliate");
        // The edit template has no affiliate-page button.
        EXPECT_FALSE(d.has(CTovAffiliateRakutenUserDlg::IDC_AFFILIATE_PAGE));
        d.press(IDCANCEL);
    });
    EXPECT_EQ(account("Shop")->edit(), 0);
    EXPECT_EQ(seam.openedDialogs(), (QList<int>{IDD_ACCOUNT_NEW, IDD_ACCOUNT_EDIT}));
}

// A check that gets no usable answer says 9027 and keeps the dialog open with the
// account as it was; a service that never answers can be given up, which says nothing.
// A service in trouble says so in its own words, where it has any.
TEST_F(Settings, FailedOrCancelledCheckKeepsTheAccountUnchanged)
{
    // Supplies the port for the case of a server that never answers. It lives for the whole test
    // so that case can use it.
    SilentPort silent;
    struct Case {
        const char* what;
        std::function<void()> arrange;
        bool cancel; // the user presses Cancel in the progress dialog
        // The message expected by default. The cancel cases pass {} to expect none, and the
        // maintenance case expects the service's own text.
        QString said = text(IDS_CONNECTION_FAILED);
    };
    const Case cases[] = {
        {"no connection", [&] { simulator.stop(); }, false},
        {"a page that is not the service's answer", [&] { server()->path = "/"; }, false},
        {"an empty answer", [&] { simulator.addFault(sim::Fault::emptyBody()); }, false},
        {"cancelled while the answer stalls", [&] { simulator.addFault(sim::Fault::stall(0)); }, true, {}},
        {"cancelled against a server that never answers",
         [&] {
             server()->hostName = "127.0.0.1";
             server()->port = QString::number(silent.port());
         },
         true, {}},
        {"maintenance", [&] { simulator.addFault(sim::Fault::service("Maintenance", QString::fromUtf8("メンテナンス中です"))); },
         false, QString::fromUtf8("メンテナンス中です")},
        {"a server error without a word", [&] { simulator.addFault(sim::Fault::service("ServerError")); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The no-connection case stops the simulator, so later cases start it again.
        if (!simulator.isRunning()) {
            ASSERT_TRUE(simulator.start());
        }
        // A check given up at once may never have reached the simulator: its fault
        // must not fall on the next case.
        simulator.clearFaults();
        // A fresh catalogue and list for each case, from the test's own files.
        CTovAffModule::releaseAll();
        // Reinstalling the profile undoes what the previous case's arrange changed in the server
        // entry (path, host, port).
        ASSERT_TRUE(tovdemo::installDemoProfile(root.path(), simulator.port()));
        writeAccounts({"Shop"});
        CTovAffiliateRakutenUser* shop = account("Shop");
        const QStringList before = fields(shop);
        // A changed identifier the service would take: only the fault stands in the way.
        simulator.addAffiliateId("changed-affiliate");
        c.arrange();

        plat::ScopedSeam seam;
        // A box is answered only when a message is expected. pendingAnswers() being 0 afterwards
        // proves the box was shown.
        if (!c.said.isEmpty())
            seam.answerMessageBox(IDOK);
        if (c.cancel) {
            // In the cancel cases the progress dialog is driven: its text and title are checked,
            // then Cancel gives the check up.
            seam.onDialog(CTovAffiliateLoading::IDD, [](DialogDriver& d) {
                // The progress says what is being done: the identifiers are checked.
                EXPECT_EQ(d.text(CTovAffiliateLoading::IDC_TEXT), text(IDS_CHECKING_IDS));
                EXPECT_EQ(d.title(), text(IDS_CHECKING_IDS));
                d.press(IDCANCEL);
            });
        } else {
            seam.letRun(CTovAffiliateLoading::IDD);
        }
        seam.onDialog(IDD_ACCOUNT_EDIT, [](DialogDriver& d) {
            // changed-affiliate differs from the stored identifier, so the check runs even though
            // the simulator would accept it.
            fillIn(d, "renamed", "demo-developer", "changed-affiliate");
            EXPECT_TRUE(d.dialog().isVisible());
            EXPECT_EQ(d.text(CTovAffiliateRakutenUserDlg::IDC_AFFILIATE_ID), "changed-affiliate");
            d.press(IDCANCEL);
        });
        EXPECT_EQ(shop->edit(), 0);
        // The progress dialog opens from within the edit dialog's OK, so it is recorded second.
        EXPECT_EQ(seam.openedDialogs(), (QList<int>{IDD_ACCOUNT_EDIT, CTovAffiliateLoading::IDD}));
        EXPECT_EQ(messageTexts(), c.said.isEmpty() ? QStringList{} : QStringList{c.said});
        EXPECT_EQ(seam.pendingAnswers(), 0);
        // Whatever went wrong, the name, developer ID and affiliate ID are all unchanged.
        EXPECT_EQ(fields(shop), before);
    }
}

// Identifiers taken before are not checked again: with the service out of reach an
// account can still be renamed. A changed identifier is checked, and fails.
TEST_F(Settings, OnlyChangedIdentifiersAreCheckedAgain)
{
    struct Case {
        const char* what;
        QString name, developer, affiliate;
        bool checked;
    };
    const Case cases[] = {
        {"renamed", "renamed", "demo-developer", "demo-affiliate", false},
        {"renamed, spaces around the identifiers", "renamed", " demo-developer ", "demo-affiliate ", false},
        {"developer ID changed", "Shop", "other-developer", "demo-affiliate", true},
        {"affiliate ID changed", "Shop", "demo-developer", "other-affiliate", true},
        {"identifier in other case", "Shop", "DEMO-developer", "demo-affiliate", true},
    };
    // The service stays unreachable for every case, so any check that runs fails with
    // IDS_CONNECTION_FAILED.
    simulator.stop();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeAccounts({"Shop"});
        CTovAffiliateRakutenUser* shop = account("Shop");
        const QStringList before = fields(shop);
        plat::ScopedSeam seam;
        if (c.checked) {
            // Only a checked case opens the progress dialog and shows a message, so only then are
            // both arranged.
            seam.letRun(CTovAffiliateLoading::IDD);
            seam.answerMessageBox(IDOK);
        }
        seam.onDialog(IDD_ACCOUNT_EDIT, [&](DialogDriver& d) {
            fillIn(d, c.name, c.developer, c.affiliate);
            EXPECT_EQ(d.dialog().isVisible(), c.checked);
            if (d.dialog().isVisible())
                d.press(IDCANCEL);
        });
        // A rename without a check is taken (1). A failed check keeps the dialog open until Cancel
        // (0).
        EXPECT_EQ(shop->edit(), c.checked ? 0 : 1);
        if (c.checked) {
            EXPECT_EQ(seam.openedDialogs(), (QList<int>{IDD_ACCOUNT_EDIT, CTovAffiliateLoading::IDD}));
            EXPECT_EQ(messageTexts(), QStringList{text(IDS_CONNECTION_FAILED)});
            EXPECT_EQ(fields(shop), before);
        } else {
            EXPECT_EQ(seam.openedDialogs(), QList<int>{IDD_ACCOUNT_EDIT});
            EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join('\n').toStdString();
            EXPECT_EQ(fields(shop), (QStringList{"renamed", "demo-developer", "demo-affiliate"}));
        }
        CTovAffModule::releaseAll();
    }
}

TEST_F(Settings, ServicePagesOpenInTheBrowserAfterConfirmation)
{
    using Dlg = CTovAffiliateRakutenUserDlg;
    struct Case {
        const char* what;
        QList<WebpageLink> pages;
        int button;
        int answer;      // 0: no question is asked
        int question;
        QString opened;  // empty: nothing opens
    };
    // Page ids are matched without regard to case. A missing page, an empty address or a file:
    // address asks nothing and opens nothing. Declining the question opens nothing either.
    const Case cases[] = {
        {"affiliate page", {{"webservice", "http://w/"}, {"affiliate", "https://a/"}}, Dlg::IDC_AFFILIATE_PAGE,
         IDOK, IDS_OPEN_AFFILIATE_PAGE, "https://a/"},
        {"id in other case", {{"WebService", "http://w/"}}, Dlg::IDC_DEVELOPER_PAGE, IDOK, IDS_OPEN_DEVELOPER_PAGE,
         "http://w/"},
        {"declined", {{"webservice", "http://w/"}}, Dlg::IDC_DEVELOPER_PAGE, IDCANCEL, IDS_OPEN_DEVELOPER_PAGE, ""},
        {"no such page", {{"webservice", "http://w/"}}, Dlg::IDC_AFFILIATE_PAGE, 0, 0, ""},
        {"empty address", {{"affiliate", ""}}, Dlg::IDC_AFFILIATE_PAGE, 0, 0, ""},
        {"not a web page", {{"affiliate", "file:///bin/sh"}}, Dlg::IDC_AFFILIATE_PAGE, 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The fixture's server entry is changed in place, so each case replaces its whole page
        // list.
        server()->webpages = c.pages;
        plat::ScopedSeam seam;
        if (c.answer)
            seam.answerMessageBox(c.answer);
        // The add dialog presses the page button and then cancels, so edit returns 0 in every
        // case.
        seam.onDialog(Dlg::IDD_ADD, [&](DialogDriver& d) {
            d.press(c.button);
            d.press(IDCANCEL);
        });
        CTovAffiliateRakutenUser fresh;
        EXPECT_EQ(fresh.edit(), 0);
        const QList<plat::MessageBoxRecord> boxes = plat::TestSeam::messageBoxes();
        ASSERT_EQ(boxes.size(), c.answer ? 1 : 0);
        if (c.answer) {
            EXPECT_EQ(boxes[0].text, text(c.question));
            // Only the button bits of the box type are compared; icon bits are masked off.
            EXPECT_EQ(boxes[0].type & plat::MB_TYPEMASK, plat::MB_OKCANCEL);
        }
        EXPECT_EQ(seam.openedUrls(), c.opened.isEmpty() ? QList<QUrl>{} : QList<QUrl>{QUrl(c.opened)});
    }
}

TEST_F(Settings, ServiceChoice)
{
    // The display names differ in case. By raw code order 'Z' would sort before 'a', so the
    // expected order alpha, Zeta shop shows the rows are sorted without regard to case.
    const QByteArray catalogue =
        "<servers><server><ServerName>other.example</ServerName><ServerDisplayName>Zeta shop</ServerDisplayName></server>"
        "<server><ServerName>API.rakuten.co.jp</ServerName><ServerDisplayName>alpha</ServerDisplayName></server>"
        "</servers>";
    ASSERT_TRUE(tovtest::writeAll(root.file("data/Aff/AffiliateServer.xml"), catalogue));
    writeAccounts({});
    QString chosen;
    plat::ScopedSeam seam;
    seam.onDialog(IDD_PROVIDER, [](DialogDriver& d) {
        EXPECT_EQ(d.itemTexts(CTovAffiliateSelectServerDlg::IDC_SERVERS), (QStringList{"alpha", "Zeta shop"}));
        EXPECT_EQ(d.currentIndex(CTovAffiliateSelectServerDlg::IDC_SERVERS), 0);
        // No choice: 9008, and the dialog stays.
        d.dialog().dlgItem<QComboBox>(CTovAffiliateSelectServerDlg::IDC_SERVERS)->setCurrentIndex(-1);
        d.press(IDOK);
        EXPECT_TRUE(d.dialog().isVisible());
        d.select(CTovAffiliateSelectServerDlg::IDC_SERVERS, 1);
        d.press(IDOK);
    });
    seam.answerMessageBox(IDOK);
    // chosen receives the selected server's ServerName, not its display text.
    EXPECT_EQ(CTovAffiliateSelectServerDlg(chosen).DoModal(), IDOK);
    EXPECT_EQ(chosen, "other.example");
    EXPECT_EQ(messageTexts(), QStringList{text(IDS_CHOOSE_SERVER)});

    // Another service adds nothing, and says nothing; the service's own name is matched
    // without regard to case.
    seam.onDialog(IDD_SETUP, [&](DialogDriver& d) {
        // Choosing other.example ends the add without an account dialog or a message. The second
        // add takes the preselected row, API.rakuten.co.jp, whose new-account dialog is cancelled.
        seam.onDialog(IDD_PROVIDER, [](DialogDriver& p) {
            p.selectText(CTovAffiliateSelectServerDlg::IDC_SERVERS, "Zeta shop");
            p.press(IDOK);
        });
        d.press(IDC_SETUP_ADD);
        seam.onDialog(IDD_PROVIDER, [](DialogDriver& p) { p.press(IDOK); });
        seam.onDialog(IDD_ACCOUNT_NEW, [](DialogDriver& a) { a.press(IDCANCEL); });
        d.press(IDC_SETUP_ADD);
        EXPECT_TRUE(d.itemTexts(IDC_SETUP_LIST).isEmpty());
        EXPECT_FALSE(d.isEnabled(IDC_SETUP_EDIT));
        d.press(IDOK);
    });
    // The box from the standalone choice above is cleared, so the next check sees only what setup
    // showed.
    plat::TestSeam::clearMessageBoxes();
    CTovAffUtil().setup();
    // mid(1) skips the first recorded dialog, the standalone provider dialog above.
    EXPECT_EQ(seam.openedDialogs().mid(1),
              (QList<int>{IDD_SETUP, IDD_PROVIDER, IDD_PROVIDER, IDD_ACCOUNT_NEW}));
    EXPECT_TRUE(messageTexts().isEmpty());
    EXPECT_TRUE(getAccountList()->accounts.isEmpty());
}

TEST_F(Settings, NoServerCatalogueMeansNoAccountCanBeAdded)
{
    // The catalogue file exists but holds no XML, so Add shows IDS_NO_SERVERS.
    ASSERT_TRUE(tovtest::writeAll(root.file("data/Aff/AffiliateServer.xml"), "not a catalogue"));
    writeAccounts({});
    plat::ScopedSeam seam;
    seam.answerMessageBox(IDOK);
    seam.onDialog(IDD_SETUP, [](DialogDriver& d) {
        d.press(IDC_SETUP_ADD);
        d.press(IDOK);
    });
    CTovAffUtil().setup();
    EXPECT_EQ(messageTexts(), QStringList{text(IDS_NO_SERVERS)});
    EXPECT_TRUE(getAccountList()->accounts.isEmpty());
}

// Awkward texts typed into the dialogs reach the file exactly, and a stored text longer
// than an edit usually takes comes back whole through the edit dialog.
TEST_F(Settings, AccountsFileAfterSetupAndUnload)
{
    // 40000 characters stored in the file. Had the edit dialog cut the name, the byte comparison
    // below would fail.
    const QString longName = QString(40000, QChar(u'\u3042'));
    const QByteArray longNameUtf8 = longName.toUtf8();
    writeAccounts({longNameUtf8});
    const QString developer = "dev \"q\" <x> \u0416\u0438\u0432";
    const QString affiliate = "aff 'q' \u05D0\u05D1 \u4E2D";
    // The simulator must accept the new account's identifiers, since they are new and so are
    // checked.
    simulator.addDeveloperId(developer.toStdString());
    simulator.addAffiliateId(affiliate.toStdString());
    // A name with XML special characters, Greek text and a character outside the BMP.
    const QString name = "A & <B> \"c\" 'd' \u0395\u03BB\u03BB\u03B7\u03BD\u03B9\u03BA\u03AC \U0001F600";

    plat::ScopedSeam seam;
    seam.letRun(CTovAffiliateLoading::IDD);
    seam.onDialog(IDD_SETUP, [&](DialogDriver& d) {
        seam.onDialog(IDD_ACCOUNT_EDIT, [](DialogDriver& a) {
            using Dlg = CTovAffiliateRakutenUserDlg;
            // Name and developer ID are handed back as loaded. The affiliate ID trims to the
            // stored one, so no check runs.
            confirm(a, a.text(Dlg::IDC_NAME), a.text(Dlg::IDC_DEVELOPER_ID), "demo-affiliate ");
        });
        d.press(IDC_SETUP_EDIT);
        seam.onDialog(IDD_PROVIDER, [](DialogDriver& p) { p.press(IDOK); });
        // The leading space is trimmed before the name is stored.
        seam.onDialog(IDD_ACCOUNT_NEW, [&](DialogDriver& a) { confirm(a, " " + name, developer, affiliate); });
        d.press(IDC_SETUP_ADD);
        d.press(IDOK);
    });
    CTovAffUtil().setup();
    EXPECT_EQ(seam.pendingDialogActions(), 0);
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join('\n').toStdString();
    CTovAffModule::releaseAll();

    // In element text only &, < and > are escaped. Quotes and apostrophes are written as they are,
    // and non-ASCII text is written as UTF-8.
    const QByteArray expected = accountsFile(
        accountXml(longNameUtf8)
        + accountXml("A &amp; &lt;B&gt; \"c\" 'd' " + QString("\u0395\u03BB\u03BB\u03B7\u03BD\u03B9\u03BA\u03AC \U0001F600").toUtf8(),
                     "dev \"q\" &lt;x&gt; " + QString("\u0416\u0438\u0432").toUtf8(), affiliate.toUtf8()));
    const QByteArray written = tovtest::readAll(accountsPath());
    // The sizes are compared first for a short report. On a mismatch the last 400 bytes of what
    // was written are printed.
    EXPECT_EQ(written.size(), expected.size());
    EXPECT_TRUE(written == expected) << written.right(400).toStdString();
}

TEST_F(Settings, PaneAccountsFollowAddRenameAndDelete)
{
    writeAccounts({"first"});
    // The frame is the bar's parent. The bar is still destroyed and deleted explicitly at the end.
    auto frame = std::make_unique<QWidget>();
    auto* bar = new CTovAffiliateDlgBar;
    bar->setParent(frame.get());
    bar->resize(245, 500);
    ASSERT_TRUE(bar->Create(frame.get()));
    frame->show();
    // Reads the current rows of the pane's account combo.
    const auto combo = [bar] { return plat::WindowDriver(bar->controls()).itemTexts(IDC_PANE_ACCOUNT); };
    EXPECT_EQ(combo(), QStringList{display("first")});

    plat::ScopedSeam seam;
    seam.letRun(CTovAffiliateLoading::IDD);
    // Runs one settings session: the given action, then OK on the settings dialog.
    const auto settings = [&](std::function<void(DialogDriver&)> action) {
        seam.onDialog(IDD_SETUP, [action](DialogDriver& d) {
            action(d);
            d.press(IDOK);
        });
        CTovAffUtil().setup();
    };
    settings([&](DialogDriver& d) {
        seam.onDialog(IDD_PROVIDER, [](DialogDriver& p) { p.press(IDOK); });
        seam.onDialog(IDD_ACCOUNT_NEW, [](DialogDriver& a) { confirm(a, "second", "demo-developer", "demo-affiliate"); });
        d.press(IDC_SETUP_ADD);
    });
    EXPECT_EQ(combo(), (QStringList{display("first"), display("second")}));

    settings([&](DialogDriver& d) {
        // Row 0 is "first", the account shown in the pane.
        d.select(IDC_SETUP_LIST, 0);
        seam.onDialog(IDD_ACCOUNT_EDIT, [](DialogDriver& a) { confirm(a, "renamed", "demo-developer", "demo-affiliate"); });
        d.press(IDC_SETUP_EDIT);
    });
    EXPECT_EQ(combo(), (QStringList{display("renamed"), display("second")}));

    // Deleting the account in use: the pane asks before it switches to the next one.
    seam.answerMessageBox(plat::IDYES);
    seam.answerMessageBox(IDOK);
    settings([&](DialogDriver& d) {
        d.select(IDC_SETUP_LIST, 0);
        d.press(IDC_SETUP_DELETE);
    });
    EXPECT_EQ(combo(), QStringList{display("second")});
    EXPECT_EQ(seam.pendingAnswers(), 0);

    // The window is destroyed before the object is deleted.
    bar->DestroyWindow();
    delete bar;
}

} // namespace
