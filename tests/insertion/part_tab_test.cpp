// The parts tab in the pane, as the user meets it: Insert through the condition dialog,
// the messages when the account's service has no parts or the page takes none, and the
// drag of a template.
#include "AffiliateAccountList.h"
#include "CTovAdapterIF.h"
#include "CTovAffModule.h"
#include "CTovAffiliateContext.h"
#include "CTovAffiliateDlgBar.h"
#include "CTovAffiliateHistoryMgr.h"
#include "CTovAffiliateInsertionIF.h"
#include "CTovAffiliatePartListCtrl.h"
#include "CTovAffiliatePartPage.h"
#include "CTovAffiliatePropertySheet.h"
#include "CTovAffiliateRakutenUser.h"
#include "CTovAppEngineer.h"
#include "CommandIds.h"
#include "DOM.h"
#include "DialogDriver.h"
#include "Document.h"
#include "QtPrinters.h"
#include "ResourceIds.h"
#include "ScopedSeam.h"
#include "TempRoot.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <memory>

namespace {

using Bar = CTovAffiliateDlgBar;

// An account of a service that the catalogue lists but that has no parts.
class OtherServiceUser : public CTovAffiliateRakutenUser {
public:
    // The catalogue written in SetUp lists this server name as its second server. An account of it
    // can still choose a row, but inserting shows the unsupported-provider message and dragging
    // carries no part.
    QString getServerName() const override { return QStringLiteral("other.example"); }
};

// Hands the parts tab an adapter over the test's document while page is true, and null once a test
// sets page to false. The second test does this to make an accepted insert fail with a message.
class PageApp : public CTovAppEngineer {
public:
    // app is declared after doc in the fixture, so it is destroyed first and this adapter never
    // outlives the document it wraps.
    explicit PageApp(Document* page) : m_adapter(page) {}
    void focusGoesOutOf(int, bool) override {}
    CTovAdapterIF* getCurrentAdapterIF() override { return page ? &m_adapter : nullptr; }
    bool page = true;

private:
    CTovPageAdapter m_adapter;
};

// Each test gets a temporary root holding the shipped part templates and a two-server catalogue, a
// parsed one-paragraph page, and a bar that openPartsTab builds. TearDown removes all of them.
struct PartTab : ::testing::Test {
    tovtest::TempRoot root;
    std::unique_ptr<Document> doc{DOM::getDOM()->createHTMLDocument()};
    std::unique_ptr<PageApp> app;
    std::unique_ptr<QWidget> frame;
    Bar* bar = nullptr;

    void SetUp() override
    {
        // The installed data: the shipped part templates, and two services.
        const QString shipped = QStringLiteral(TOV_SOURCE_DIR "/data/aff");
        // mkpath also creates data/aff, so both copy loops below have a target directory. An
        // ASSERT failing in SetUp stops the test before its body runs.
        ASSERT_TRUE(QDir().mkpath(root.file("data/aff/icons")));
        for (const QString& name : QDir(shipped).entryList({"*.xml"}, QDir::Files))
            ASSERT_TRUE(QFile::copy(shipped + "/" + name, root.file("data/aff/" + name)));
        for (const QString& name : QDir(shipped + "/icons").entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(shipped + "/icons/" + name, root.file("data/aff/icons/" + name)));
        // The catalogue names api.rakuten.co.jp and other.example. The tests use a plain account
        // and OtherServiceUser to pick between them.
        ASSERT_TRUE(tovtest::writeAll(root.file("data/Aff/AffiliateServer.xml"),
                                      "<servers><server><ServerName>api.rakuten.co.jp</ServerName></server>"
                                      "<server><ServerName>other.example</ServerName></server></servers>"));
        // The page has one paragraph and no form, so forms() starts at 0 and each part put into
        // the page raises it by one.
        const QString html = "<html><head></head><body><p>x</p></body></html>";
        doc->createNodes(html, int(html.size()), nullptr, false);
        app = std::make_unique<PageApp>(doc.get());
    }

    void TearDown() override
    {
        // The bar is a raw pointer set only by openPartsTab. It is destroyed and deleted before
        // its parent frame is reset.
        if (bar) {
            bar->DestroyWindow();
            delete bar;
        }
        frame.reset();
        // Insertions recorded by one test would otherwise still be in the process-wide history
        // when the next test counts them.
        getAffiliateContext()->m_history.removeAll();
        // Cleared before releaseAll below, which drops the process-wide lists read from this
        // test's root.
        getAccountList()->saveOnRelease = false;
        // The process-wide lists were read from this test's root: they go with it.
        CTovAffModule::releaseAll();
    }

    void addAccount(CTovAffiliateRakutenUser* account)
    {
        // Names come from the current list size: the first account is acc0, a second would be
        // acc1, so names never repeat within a test.
        account->setName(QStringLiteral("acc%1").arg(getAccountList()->accounts.size()));
        account->setDeveloperId(QStringLiteral("dev"));
        account->setAffiliateId(QStringLiteral("aff"));
        // The list takes the pointer. Tests pass newly allocated accounts and never delete them
        // themselves.
        getAccountList()->accounts.append(account);
    }

    CTovAffiliatePartPage* openPartsTab()
    {
        frame = std::make_unique<QWidget>();
        frame->resize(245, 500);
        bar = new Bar;
        bar->setParent(frame.get());
        bar->resize(245, 500);
        // EXPECT is used because gtest's ASSERT macros can only be used in functions returning
        // void, and this one returns the page.
        EXPECT_TRUE(bar->Create(frame.get()));
        frame->show();
        // Index 1 of the sheet is switched to before partPage is returned, so the tests act on an
        // active, shown page.
        EXPECT_TRUE(bar->sheet()->SetActivePage(1));
        return bar->partPage();
    }

    int forms() const { return doc->getElementsByTagName("form").length(); }
};

TEST_F(PartTab, InsertAsksForTheConditionsAndPutsThePartIntoThePage)
{
    addAccount(new CTovAffiliateRakutenUser);
    CTovAffiliatePartPage* page = openPartsTab();
    ASSERT_NE(page, nullptr);
    // canInsert gives 0 while no row is selected and 1 once selectRowAsUser has chosen one.
    EXPECT_EQ(page->canInsert(), 0); // nothing chosen yet
    page->partList()->selectRowAsUser(3);
    EXPECT_EQ(page->canInsert(), 1);

    plat::ScopedSeam seam;
    // The handler runs when onInsert opens the condition dialog. It checks that direction starts
    // at index 1, types a keyword and accepts.
    seam.onDialog(tovaff::IDD_PART_CONDITION, [](plat::DialogDriver& d) {
        EXPECT_EQ(d.currentIndex(tovaff::IDC_PART_DIRECTION), 1); // the template's よこ並び
        d.setText(tovaff::IDC_PART_KEYWORD, "緑茶");
        d.press(plat::IDOK);
    });
    page->onInsert();
    EXPECT_EQ(forms(), 1);
    // The recorded name is built from the chosen conditions: direction よこ並び, 3 items, the keyword
    // 緑茶 and the search 楽天商品検索.
    ASSERT_EQ(getAffiliateContext()->m_history.insertions().size(), 1);
    EXPECT_EQ(getAffiliateContext()->m_history.insertions()[0]->getName(),
              "アフィリエイト部品（よこ並び 3個 \"緑茶\" 楽天商品検索）");

    // Cancelled: nothing inserted, nothing said.
    seam.onDialog(tovaff::IDD_PART_CONDITION, [](plat::DialogDriver& d) { d.press(plat::IDCANCEL); });
    // Clearing first means the check below sees only boxes raised by this cancelled insert.
    plat::TestSeam::clearMessageBoxes();
    page->onInsert();
    EXPECT_EQ(forms(), 1);
    EXPECT_TRUE(plat::TestSeam::messageBoxes().isEmpty());
}

TEST_F(PartTab, APageThatTakesNoPartIsReported)
{
    addAccount(new CTovAffiliateRakutenUser);
    CTovAffiliatePartPage* page = openPartsTab();
    page->partList()->selectRowAsUser(0);
    // From here getCurrentAdapterIF returns null, so the accepted dialog has no page to put the
    // part into.
    app->page = false;
    plat::ScopedSeam seam;
    seam.onDialog(tovaff::IDD_PART_CONDITION, [](plat::DialogDriver& d) {
        d.setText(tovaff::IDC_PART_KEYWORD, "緑茶");
        d.press(plat::IDOK);
    });
    // The answer is queued so the failure message closes on its own. Exactly one box is then
    // expected, and no history entry.
    seam.answerMessageBox(plat::IDOK);
    plat::TestSeam::clearMessageBoxes();
    page->onInsert();
    ASSERT_EQ(plat::TestSeam::messageBoxes().size(), 1);
    EXPECT_EQ(plat::TestSeam::messageBoxes()[0].text, "ページにアフィリエイト部品を挿入出来ませんでした。");
    EXPECT_TRUE(getAffiliateContext()->m_history.insertions().isEmpty());
}

TEST_F(PartTab, AServiceWithoutPartsIsReportedOnInsertAndADragDoesNothing)
{
    addAccount(new OtherServiceUser);
    CTovAffiliatePartPage* page = openPartsTab();
    CTovAffiliatePartListCtrl* list = page->partList();
    list->selectRowAsUser(0);
    EXPECT_EQ(page->canInsert(), 1);
    plat::ScopedSeam seam;
    seam.answerMessageBox(plat::IDOK);
    plat::TestSeam::clearMessageBoxes();
    page->onInsert();
    ASSERT_EQ(plat::TestSeam::messageBoxes().size(), 1);
    EXPECT_EQ(plat::TestSeam::messageBoxes()[0].text, "本アフィリエイトプロバイダをサポートしていません。");
    // startDragAsUser still reports true, yet the seam records no drag and the list holds no
    // insertion.
    EXPECT_TRUE(list->startDragAsUser(0));
    EXPECT_TRUE(seam.startedDrags().isEmpty());
    EXPECT_EQ(list->dragInsertion(), nullptr);
}

TEST_F(PartTab, EachDragCarriesANewPartAndLetsTheLastOneGo)
{
    addAccount(new CTovAffiliateRakutenUser);
    CTovAffiliatePartPage* page = openPartsTab();
    CTovAffiliatePartListCtrl* list = page->partList();
    plat::ScopedSeam seam;
    ASSERT_TRUE(list->startDragAsUser(1));
    CTovAffiliateInsertionIF* first = list->dragInsertion();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->showDialogOnInsert(), 1);
    EXPECT_EQ(first->getName(), "たて並び（小さい画像）");
    // Taking a second reference keeps first alive across the next drag. The count falling from 2
    // to 1 shows the list released its own reference.
    first->addReference(); // the test keeps it to watch the list let go
    EXPECT_EQ(first->referenceCount(), 2);
    ASSERT_TRUE(list->startDragAsUser(4));
    EXPECT_EQ(first->referenceCount(), 1);
    EXPECT_NE(list->dragInsertion(), first);
    EXPECT_EQ(seam.startedDrags().size(), 2);
    // Drops the test's reference, the last one still held on the first part.
    releaseInsertion(first);

    // Dropped on the page, the part asks for its conditions first.
    seam.onDialog(tovaff::IDD_PART_CONDITION, [](plat::DialogDriver& d) {
        d.setText(tovaff::IDC_PART_KEYWORD, "ランタン");
        d.press(plat::IDOK);
    });
    // The held drag part has showDialogOnInsert set, so insert opens the condition dialog first.
    // After it has run, the flag reads 0.
    EXPECT_EQ(list->dragInsertion()->insert(), 1);
    EXPECT_EQ(forms(), 1);
    EXPECT_EQ(list->dragInsertion()->showDialogOnInsert(), 0);
}

} // namespace
