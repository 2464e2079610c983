// The history tab as its user meets it: one row per entry with its name and time, Insert
// again without a dialog or a second entry, Delete and Delete all through the list's
// context menu and their questions, and the drag of an entry.
#include "CTovAffiliateContext.h"
#include "CTovAffiliateHistoryPage.h"
#include "CTovAffiliatePropertySheet.h"
#include "CTovAffiliateProductInsertion.h"
#include "InsertionFixture.h"
#include "MessageBox.h"
#include "ResourceIds.h"
#include "ScopedSeam.h"
#include "WindowDriver.h"

#include <QMimeData>

using namespace tovaff;

namespace {

class HistoryPageTest : public PageFixture {
protected:
    // Each entry gets a fixed insert time so the rows are predictable. Releasing right after
    // addInsertion leaves the history holding the only reference.
    void SetUp() override
    {
        for (const char* name : {"一つ目", "二つ目"}) {
            auto* insertion = new CTovAffiliateProductInsertion;
            insertion->m_nProductFormat = -2;
            insertion->m_strName = QString::fromUtf8(name);
            insertion->m_strLink = "http://l/";
            insertion->m_strInsertTime = QStringLiteral("time of %1").arg(insertion->m_strName);
            history().addInsertion(insertion);
            releaseInsertion(insertion);
        }
        sheet = std::make_unique<CTovAffiliatePropertySheet>(nullptr);
        sheet->AddPage(&page_);
        // The page's list and controls exist only after Create, so they are asserted and wrapped
        // after this call.
        ASSERT_TRUE(sheet->Create());
        ASSERT_NE(page_.list(), nullptr);
        list = std::make_unique<plat::WindowDriver>(page_.controls());
    }
    void TearDown() override
    {
        // The driver is destroyed before the sheet whose controls it drives, and both go before
        // the base TearDown clears the stores.
        list.reset();
        sheet.reset();
        PageFixture::TearDown();
    }
    static CTovAffiliateHistoryMgr& history() { return getAffiliateContext()->m_history; }
    // Gives one string per list row, with the columns joined by " | " and read through the driver
    // rather than the list object.
    QStringList rows() const
    {
        QStringList out;
        for (int row = 0; row < page_.list()->GetItemCount(); ++row)
            out << list->rowTexts(IDC_HISTORY_LIST, row).join(" | ");
        return out;
    }

    CTovAffiliateHistoryPage page_;
    std::unique_ptr<CTovAffiliatePropertySheet> sheet;
    std::unique_ptr<plat::WindowDriver> list;
    plat::ScopedSeam seam;
};

TEST_F(HistoryPageTest, ListsEveryEntryOldestFirstWithItsNameAndTime)
{
    EXPECT_EQ(page_.list()->GetColumnHeading(0), "名前");
    EXPECT_EQ(page_.list()->GetColumnHeading(1), "時間");
    EXPECT_EQ(rows(), QStringList({"一つ目 | time of 一つ目", "二つ目 | time of 二つ目"}));
    // Each row's item data is the history's insertion pointer, in the same order as the history.
    EXPECT_EQ(page_.list()->GetItemDataAs<CTovAffiliateInsertionIF>(1), history().insertions()[1]);
    // A new entry shows at once.
    auto* third = new CTovAffiliateProductInsertion;
    third->m_strName = "三つ目";
    history().addInsertion(third);
    releaseInsertion(third);
    // The new entry appears without calling refreshList.
    EXPECT_EQ(rows().size(), 3);
    // canInsert is 0 with no row selected and 1 once a row is selected.
    EXPECT_EQ(page_.canInsert(), 0);
    ASSERT_TRUE(list->select(IDC_HISTORY_LIST, 2));
    EXPECT_EQ(page_.canInsert(), 1);
    EXPECT_EQ(page_.getSelectedInsertion(), third);
}

TEST_F(HistoryPageTest, TheContextMenuOffersOnlyWhatCanBeDone)
{
    struct Case {
        int select; // -1: none
        bool empty;
        bool deleteEnabled, deleteAllEnabled;
    } cases[] = {{0, false, true, true}, {-1, false, false, true}, {-1, true, false, false}};
    for (const Case& c : cases) {
        if (c.empty)
            history().removeAll();
        // refreshList also drops any selection left by an earlier round, so select -1 really means
        // that no row is selected.
        page_.refreshList();
        if (c.select >= 0) {
            ASSERT_TRUE(list->select(IDC_HISTORY_LIST, c.select));
        }
        ASSERT_TRUE(list->openContextMenu(IDC_HISTORY_LIST));
        ASSERT_FALSE(seam.shownMenus().isEmpty());
        // Only the last menu shown is checked, because every round opens one.
        const plat::Menu& menu = seam.shownMenus().constLast();
        ASSERT_NE(menu.findItem(ID_HISTORY_DELETE), nullptr);
        EXPECT_EQ(menu.findItem(ID_HISTORY_DELETE)->text, "削除(&D)");
        EXPECT_EQ(menu.findItem(ID_HISTORY_DELETE)->enabled, c.deleteEnabled) << c.select << c.empty;
        EXPECT_EQ(menu.findItem(ID_HISTORY_DELETE_ALL)->enabled, c.deleteAllEnabled) << c.select << c.empty;
    }
}

TEST_F(HistoryPageTest, DeleteAsksAndOnYesRemovesTheSelectedEntryFromListAndFile)
{
    ASSERT_TRUE(list->select(IDC_HISTORY_LIST, 0));
    // The answer and the chosen command are queued on the seam before the menu opens;
    // openContextMenu then runs the command and asks the question.
    seam.answerMessageBox(plat::IDNO);
    seam.chooseMenuCommand(ID_HISTORY_DELETE);
    ASSERT_TRUE(list->openContextMenu(IDC_HISTORY_LIST));
    ASSERT_EQ(plat::TestSeam::messageBoxes().size(), 1);
    EXPECT_EQ(plat::TestSeam::messageBoxes()[0].text, "選択した挿入履歴項目を削除してもよろしいですか。");
    EXPECT_EQ(plat::TestSeam::messageBoxes()[0].type, plat::MB_YESNO | plat::MB_ICONQUESTION);
    // Answering No keeps both rows.
    EXPECT_EQ(rows().size(), 2);

    seam.answerMessageBox(plat::IDYES);
    seam.chooseMenuCommand(ID_HISTORY_DELETE);
    ASSERT_TRUE(list->openContextMenu(IDC_HISTORY_LIST));
    EXPECT_EQ(rows(), QStringList({"二つ目 | time of 二つ目"}));
    // The deletion is also written to the history file under the test's own root.
    const QByteArray file = tovtest::readAll(root.file("user/Aff/AffHistory.xml"));
    EXPECT_FALSE(file.contains("一つ目"));
    EXPECT_TRUE(file.contains("二つ目"));
}

TEST_F(HistoryPageTest, DeleteAllAsksAndOnYesEmptiesTheHistory)
{
    seam.answerMessageBox(plat::IDNO);
    seam.chooseMenuCommand(ID_HISTORY_DELETE_ALL);
    ASSERT_TRUE(list->openContextMenu(IDC_HISTORY_LIST));
    EXPECT_EQ(plat::TestSeam::messageBoxes().constLast().text, "すべての挿入履歴項目を削除しますか。");
    // Answering No leaves both entries in place.
    EXPECT_EQ(history().insertions().size(), 2);

    seam.answerMessageBox(plat::IDYES);
    seam.chooseMenuCommand(ID_HISTORY_DELETE_ALL);
    ASSERT_TRUE(list->openContextMenu(IDC_HISTORY_LIST));
    EXPECT_TRUE(history().insertions().isEmpty());
    EXPECT_EQ(rows(), QStringList());
}

TEST_F(HistoryPageTest, InsertAgainAddsToThePageButNotToTheHistory)
{
    openPage("<html><head></head><body></body></html>");
    ASSERT_TRUE(list->select(IDC_HISTORY_LIST, 1));
    // Two inserts from the same entry add two divs but no history entry, and the row keeps its
    // original time.
    page_.onInsert();
    page_.onInsert();
    EXPECT_EQ(page->getElementsByTagName("div").length(), 2);
    EXPECT_EQ(history().insertions().size(), 2);
    EXPECT_EQ(rows()[1], "二つ目 | time of 二つ目");
    // Nothing selected: nothing happens.
    page_.refreshList();
    // After refreshList no row is selected, so onInsert adds nothing.
    page_.onInsert();
    EXPECT_EQ(page->getElementsByTagName("div").length(), 2);
}

TEST_F(HistoryPageTest, DraggingAnEntryOffersItWithoutTakingAReference)
{
    CTovAffiliateInsertionIF* entry = history().insertions()[0];
    ASSERT_TRUE(list->dragRow(IDC_HISTORY_LIST, 0));
    ASSERT_EQ(seam.startedDrags().size(), 1);
    EXPECT_TRUE(seam.startedDrags()[0].contains(CParamEngineer::getInstance()->getClipboardFormat()));
    // The drag leaves the count at 1, the history's own reference. An entry from the history does
    // not show a dialog when inserted.
    EXPECT_EQ(entry->referenceCount(), 1);
    EXPECT_EQ(entry->showDialogOnInsert(), 0);
}

} // namespace
