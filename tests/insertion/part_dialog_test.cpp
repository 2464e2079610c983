// The part condition dialog as the user meets it: what it shows, what it refuses, and
// what it leaves in the part.
#include "CTovAffiliateRakutenPartConditionDlg.h"
#include "CTovAffiliateRakutenPartInsertion.h"
#include "CommandIds.h"
#include "DialogDriver.h"
#include "DroppedList.h"
#include "MessageBox.h"
#include "PartCondition.h"
#include "QtPrinters.h"
#include "ResourceIds.h"
#include "ScopedSeam.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace tovaff;
using Driver = plat::DialogDriver;

// What one run of the dialog gave: DoModal's result and every message box shown during the run.
struct DialogRun {
    int result = -1;
    QList<plat::MessageBoxRecord> boxes;
};

// Runs the dialog on condition with the user's actions; every message box is answered OK.
DialogRun runDialog(PartCondition* condition, const std::function<void(Driver&)>& act)
{
    // The seam lasts for this call only. act runs once the IDD_PART_CONDITION dialog is up, and
    // boxes from earlier runs are cleared first.
    plat::ScopedSeam seam;
    seam.answerMessageBoxesWith([](const QString&, const QString&, unsigned) { return plat::IDOK; });
    seam.onDialog(IDD_PART_CONDITION, act);
    plat::TestSeam::clearMessageBoxes();
    CTovAffiliateRakutenPartConditionDlg dialog(condition);
    DialogRun run;
    run.result = dialog.DoModal();
    run.boxes = plat::TestSeam::messageBoxes();
    return run;
}

// The dialog accepts this condition as it stands. The direction is in capitals to show that the
// match ignores case, and the keyword is set so OK passes the keyword check.
PartCondition templateCondition()
{
    PartCondition c;
    c.m_strDirection = "HORIZONTAL";
    c.m_strImageFormat = "small";
    c.m_nDisplayNumber = 4;
    c.m_nUpdatingInterval = 600;
    c.m_strKeyword = "緑茶";
    return c;
}

// Description, width and credit are not taken from the condition: whatever it held, the dialog
// opens with its own defaults.
TEST(PartDialog, OpensWithTheConditionAndFixedDefaults)
{
    PartCondition c = templateCondition();
    c.m_bKeywordInput = 0;
    c.m_bReferenceTypeInput = 1;
    c.m_nDesMaxLen = 0;
    c.m_nDivWidth = 999;
    c.m_bShowCredit = 0;
    runDialog(&c, [](Driver& d) {
        EXPECT_EQ(d.itemTexts(IDC_PART_DIRECTION), QStringList({"たて並び", "よこ並び"}));
        EXPECT_EQ(d.currentIndex(IDC_PART_DIRECTION), 1);
        EXPECT_EQ(d.itemTexts(IDC_PART_IMAGE_FORMAT), QStringList({"大きい商品画像", "小さい商品画像", "商品画像なし"}));
        EXPECT_EQ(d.currentIndex(IDC_PART_IMAGE_FORMAT), 1);
        EXPECT_EQ(d.itemTexts(IDC_PART_TYPE), QStringList({"楽天商品検索"}));
        EXPECT_EQ(d.currentIndex(IDC_PART_TYPE), 0);
        EXPECT_EQ(d.text(IDC_PART_NUMBER), "4");
        EXPECT_EQ(d.text(IDC_PART_INTERVAL), "600");
        EXPECT_EQ(d.text(IDC_PART_KEYWORD), "緑茶");
        // Whatever the part held: descriptions off at 100, width 200, credit on.
        EXPECT_FALSE(d.isChecked(IDC_PART_SHOW_DESCRIPTION));
        EXPECT_EQ(d.text(IDC_PART_DESCRIPTION_LENGTH), "100");
        EXPECT_EQ(d.text(IDC_PART_WIDTH), "200");
        EXPECT_TRUE(d.isChecked(IDC_PART_SHOW_CREDIT));
        // The type box follows the keyword box, the length follows the description box.
        EXPECT_TRUE(d.isChecked(IDC_PART_TYPE_INPUT));
        // The type-input box starts checked yet disabled, because keyword input is off.
        EXPECT_FALSE(d.isEnabled(IDC_PART_TYPE_INPUT));
        EXPECT_FALSE(d.isEnabled(IDC_PART_DESCRIPTION_LENGTH));
        d.setChecked(IDC_PART_KEYWORD_INPUT, true);
        EXPECT_TRUE(d.isEnabled(IDC_PART_TYPE_INPUT));
        d.setChecked(IDC_PART_SHOW_DESCRIPTION, true);
        EXPECT_TRUE(d.isEnabled(IDC_PART_DESCRIPTION_LENGTH));
        d.press(plat::IDCANCEL);
    });
    EXPECT_EQ(c.m_strDirection, "HORIZONTAL"); // Cancel changes nothing
    EXPECT_EQ(c.m_nDivWidth, 999);
}

// Neither "diagonal" nor "" matches an entry, so index 0 is selected. OK then writes the
// lower-case values of those first entries.
TEST(PartDialog, UnknownDirectionAndFormatShowTheFirstEntries)
{
    PartCondition c = templateCondition();
    c.m_strDirection = "diagonal";
    c.m_strImageFormat = "";
    runDialog(&c, [](Driver& d) {
        EXPECT_EQ(d.currentIndex(IDC_PART_DIRECTION), 0);
        EXPECT_EQ(d.currentIndex(IDC_PART_IMAGE_FORMAT), 0);
        d.press(plat::IDOK);
    });
    EXPECT_EQ(c.m_strDirection, "vertical");
    EXPECT_EQ(c.m_strImageFormat, "large");
}

// The accepted ranges are number 1 to 30, interval 0 to 4294967295, width at least 1, and
// description length at least 1 while descriptions are shown. A refused value shows one box and
// keeps the dialog open.
TEST(PartDialog, RangesRefuseAndKeepTheDialogOpen)
{
    struct Case {
        int id;
        const char* text;
        bool accepted;
        bool describe = false;
    };
    const Case cases[] = {
        {IDC_PART_NUMBER, "0", false},      {IDC_PART_NUMBER, "31", false},
        {IDC_PART_NUMBER, "1", true},       {IDC_PART_NUMBER, "30", true},
        {IDC_PART_NUMBER, "x", false},      {IDC_PART_INTERVAL, "0", true},
        {IDC_PART_INTERVAL, "4294967295", true}, {IDC_PART_INTERVAL, "4294967296", false},
        {IDC_PART_WIDTH, "0", false},       {IDC_PART_WIDTH, "1", true},
        {IDC_PART_DESCRIPTION_LENGTH, "abc", true, false}, // not read while descriptions are off
        {IDC_PART_DESCRIPTION_LENGTH, "abc", false, true},
        {IDC_PART_DESCRIPTION_LENGTH, "0", false, true},
        {IDC_PART_DESCRIPTION_LENGTH, "1", true, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.id) + " " + k.text + (k.describe ? " with descriptions" : ""));
        PartCondition c = templateCondition();
        bool stayedOpen = false;
        const DialogRun run = runDialog(&c, [&](Driver& d) {
            d.setChecked(IDC_PART_SHOW_DESCRIPTION, k.describe);
            d.setText(k.id, QString::fromLatin1(k.text));
            d.press(plat::IDOK);
            // This is read right after OK. A refused value leaves the dialog visible; the run then
            // presses Cancel, so the result is IDCANCEL.
            stayedOpen = d.dialog().isVisible();
            if (stayedOpen)
                d.press(plat::IDCANCEL);
        });
        EXPECT_EQ(run.result, k.accepted ? plat::IDOK : plat::IDCANCEL);
        EXPECT_EQ(stayedOpen, !k.accepted);
        EXPECT_EQ(run.boxes.size(), k.accepted ? 0 : 1);
    }
}

// An empty keyword is refused with one box, and the focus moves to the keyword box. Once the
// visitor may type a keyword, an empty one is accepted.
TEST(PartDialog, KeywordRequiredUnlessTheVisitorGivesOne)
{
    PartCondition c = templateCondition();
    c.m_strKeyword.clear();
    QWidget* focus = nullptr;
    const DialogRun refused = runDialog(&c, [&](Driver& d) {
        d.press(plat::IDOK);
        focus = d.dialog().focusWidget();
        EXPECT_EQ(focus, d.control(IDC_PART_KEYWORD));
        d.press(plat::IDCANCEL);
    });
    ASSERT_EQ(refused.boxes.size(), 1);
    EXPECT_EQ(refused.boxes[0].text, "検索キーワードを指定してください。");
    EXPECT_EQ(refused.result, plat::IDCANCEL);

    const DialogRun accepted = runDialog(&c, [](Driver& d) {
        d.setChecked(IDC_PART_KEYWORD_INPUT, true);
        d.press(plat::IDOK);
    });
    EXPECT_EQ(accepted.result, plat::IDOK);
    EXPECT_TRUE(accepted.boxes.isEmpty());
    EXPECT_EQ(c.m_bKeywordInput, 1);
}

// The display name joins the direction label, the number, the keyword in double quotes exactly as
// typed, and the type label. Neither the inner quotes nor "%s" in the keyword are changed.
TEST(PartDialog, OkStoresTheSettingsAndTheDisplayName)
{
    PartCondition c = templateCondition();
    c.m_strKeyword = "a %s \"b\"";
    runDialog(&c, [](Driver& d) {
        d.setChecked(IDC_PART_KEYWORD_INPUT, true);
        d.setChecked(IDC_PART_TYPE_INPUT, true);
        d.setChecked(IDC_PART_KEYWORD_INPUT, false); // the type flag then goes too
        d.setChecked(IDC_PART_SORT_INPUT, true);
        d.setChecked(IDC_PART_SHOW_CREDIT, false);
        // Entry 2 of the format list is stored as "no".
        d.select(IDC_PART_IMAGE_FORMAT, 2);
        d.setText(IDC_PART_NUMBER, "12");
        d.setText(IDC_PART_WIDTH, "150");
        d.press(plat::IDOK);
    });
    EXPECT_EQ(c.m_strDisplayName, "アフィリエイト部品（よこ並び 12個 \"a %s \"b\"\" 楽天商品検索）");
    EXPECT_EQ(c.m_strDirection, "horizontal");
    EXPECT_EQ(c.m_strImageFormat, "no");
    // The single type entry is stored as "ItemSearch".
    EXPECT_EQ(c.m_strReferenceType, "ItemSearch");
    EXPECT_EQ(c.m_nDisplayNumber, 12);
    EXPECT_EQ(c.m_bKeywordInput, 0);
    EXPECT_EQ(c.m_bReferenceTypeInput, 0);
    EXPECT_EQ(c.m_bSortingInput, 1);
    EXPECT_EQ(c.m_nDesMaxLen, 0); // descriptions off
    EXPECT_EQ(c.m_nDivWidth, 150);
    EXPECT_EQ(c.m_bShowCredit, 0);

    // Reopened: descriptions and credit are back to their defaults.
    runDialog(&c, [](Driver& d) {
        EXPECT_FALSE(d.isChecked(IDC_PART_SHOW_DESCRIPTION));
        EXPECT_TRUE(d.isChecked(IDC_PART_SHOW_CREDIT));
        // Width shows 200 again though 150 was stored, while the number keeps 12.
        EXPECT_EQ(d.text(IDC_PART_WIDTH), "200");
        EXPECT_EQ(d.text(IDC_PART_NUMBER), "12");
        d.setChecked(IDC_PART_SHOW_DESCRIPTION, true);
        d.setText(IDC_PART_DESCRIPTION_LENGTH, "80");
        d.press(plat::IDOK);
    });
    EXPECT_EQ(c.m_nDesMaxLen, 80);
    EXPECT_EQ(c.m_bShowCredit, 1);
}

// Dropped down, every list shows each of its entries whole; the closed box keeps its
// template width.
TEST(PartDialog, DroppedDownListsShowEveryEntryWhole)
{
    PartCondition c = templateCondition();
    runDialog(&c, [](Driver& d) {
        // Each listed combo box is checked by the shared helper.
        tovtest::expectListsDropWhole(d, {IDC_PART_DIRECTION, IDC_PART_IMAGE_FORMAT, IDC_PART_TYPE});
        d.press(plat::IDCANCEL);
    });
}

// With no condition the lists stay empty, and OK closes the dialog with IDOK and no box.
TEST(PartDialog, WithoutAConditionOkChangesNothing)
{
    const DialogRun run = runDialog(nullptr, [](Driver& d) {
        EXPECT_EQ(d.itemTexts(IDC_PART_DIRECTION), QStringList());
        d.press(plat::IDOK);
    });
    EXPECT_EQ(run.result, plat::IDOK);
    EXPECT_TRUE(run.boxes.isEmpty());
}

// showDialog returns 0 on Cancel and leaves the name empty. On OK it returns 1 and the part takes
// the display name, here with the template condition's 4.
TEST(PartDialog, TheInsertionTakesTheDisplayNameOnOkOnly)
{
    CTovAffiliateRakutenPartInsertion part;
    *part.condition() = templateCondition();
    {
        plat::ScopedSeam seam;
        seam.onDialog(IDD_PART_CONDITION, [](Driver& d) { d.press(plat::IDCANCEL); });
        EXPECT_EQ(part.showDialog(), 0);
        EXPECT_EQ(part.getName(), "");
        seam.onDialog(IDD_PART_CONDITION, [](Driver& d) { d.press(plat::IDOK); });
        EXPECT_EQ(part.showDialog(), 1);
    }
    EXPECT_EQ(part.getName(), "アフィリエイト部品（よこ並び 4個 \"緑茶\" 楽天商品検索）");
}

} // namespace
