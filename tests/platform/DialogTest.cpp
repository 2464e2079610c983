// Dialogs built from templates: placement in dialog units, command routing, the modal
// loop with the test seam, check-box and radio-button rules, lists, timers and pages.
#include "CommandIds.h"
#include "ComboBox.h"
#include "Dialog.h"
#include "DialogDriver.h"
#include "DroppedList.h"
#include "QtPrinters.h"
#include "ListBox.h"
#include "ResourceRegistration.h"
#include "ScopedSeam.h"
#include "WindowMessages.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>
#include <QStyleFactory>

#include <gtest/gtest.h>
#include <functional>
#include <memory>

namespace {

using K = plat::ControlKind;
using plat::DialogDriver;
using plat::IDCANCEL;
using plat::IDOK;
using namespace plat::ctl;

// Ids of this file's own templates. The fixture registers kTestDialogs, so a Dialog built with one
// of these ids finds its template for the length of a test.
constexpr int kProbe = 60001;
constexpr int kProbeLarge = 60002;
constexpr int kPage = 60003;
constexpr int kBare = 60004;

// Each entry gives kind, id, text, then left, top, width and height in dialog units, then optional
// flags. The Group flag opens a run of radio buttons, so 110 and 111 form one group and 120 and
// 121 another. 102 carries Manual, 151 starts Disabled, and the static label uses IDC_STATIC, so
// it is left out of controlIds.
const plat::ControlTemplate kProbeControls[] = {
    {K::Static, plat::IDC_STATIC, "名前(&N):", 7, 9, 40, 8},
    {K::Edit, 100, "", 50, 7, 100, 14},
    {K::CheckBox, 101, "自動", 7, 26, 60, 10},
    {K::CheckBox, 102, "手動", 70, 26, 60, 10, Manual},
    {K::RadioButton, 110, "A", 7, 40, 30, 10, Group},
    {K::RadioButton, 111, "B", 40, 40, 30, 10},
    {K::RadioButton, 120, "C", 7, 54, 30, 10, Group},
    {K::RadioButton, 121, "D", 40, 54, 30, 10},
    {K::ComboBox, 130, "", 7, 68, 80, 60, DropDownList | Sorted},
    {K::ListBox, 140, "", 100, 68, 60, 40, Notify | Sorted},
    {K::ListBox, 141, "", 170, 68, 60, 40},
    {K::PushButton, 150, "実行", 7, 120, 50, 14, Group},
    {K::PushButton, 151, "無効", 60, 120, 50, 14, Disabled},
    {K::DefPushButton, IDOK, "OK", 120, 140, 50, 14},
    {K::PushButton, IDCANCEL, "キャンセル", 174, 140, 50, 14},
};

// The controls of the child-style page, used to check that a page sits inside its parent and that
// its controls answer presses.
const plat::ControlTemplate kPageControls[] = {
    {K::Edit, 200, "", 7, 7, 80, 14},
    {K::PushButton, 201, "押す", 7, 26, 50, 14},
};

// Has only an edit, with no OK, Cancel or default button, so Enter and Escape have no button of
// the template to reach.
const plat::ControlTemplate kBareControls[] = {
    {K::Edit, 300, "", 7, 7, 80, 14},
};

// Each entry gives id, title, width and height in dialog units, font face, point size, style and
// controls. kProbeLarge reuses kProbeControls at 18 points instead of 9, so the placement test can
// check that pixel positions follow the font.
const plat::DialogTemplate kTestDialogs[] = {
    {kProbe, "テスト", 240, 160, "ＭＳ Ｐゴシック", 9, plat::DialogStyle::Popup, kProbeControls},
    {kProbeLarge, "大きい", 240, 160, "ＭＳ Ｐゴシック", 18, plat::DialogStyle::Popup, kProbeControls},
    {kPage, "ページ", 100, 60, "MS UI Gothic", 9, plat::DialogStyle::Child, kPageControls},
    {kBare, "ボタンなし", 100, 40, "MS UI Gothic", 9, plat::DialogStyle::Popup, kBareControls},
};

// Records what reaches the dialog's virtual operations.
class ProbeDialog : public plat::Dialog {
public:
    using Dialog::Dialog;

    // Every OnCommand call in order, as (control id, notification code), recorded before the hook
    // and the base handler run.
    QList<QPair<int, int>> commands;
    int initCount = 0;
    // Counts OnCancel calls even when refuseCancel keeps the base OnCancel from ending the dialog.
    int cancelCount = 0;
    bool refuseCancel = false;
    // When set, onInit's return value replaces the base OnInitDialog result. The hooks get the
    // dialog itself, so a test can end it or change its controls from inside the call.
    std::function<bool(ProbeDialog&)> onInit;
    std::function<void(ProbeDialog&, int)> onCommand;
    std::function<void(ProbeDialog&)> onShown;
    int shownCount = 0;
    QList<int> ticks;
    int endAfterTicks = 0;

protected:
    bool OnInitDialog() override
    {
        ++initCount;
        // The counter goes up before the hook, so initCount also counts runs whose onInit ends the
        // dialog at once.
        return onInit ? onInit(*this) : Dialog::OnInitDialog();
    }
    void OnCommand(int id, int code) override
    {
        commands.append({id, code});
        if (onCommand)
            onCommand(*this, id);
        // The base handler runs after the hook, so a press of IDOK or IDCANCEL still ends the
        // dialog. A hook that opens an inner dialog finishes before the base acts on the id.
        Dialog::OnCommand(id, code);
    }
    void OnShown() override
    {
        ++shownCount;
        if (onShown)
            onShown(*this);
    }
    // Counted and recorded whether or not the dialog then ends, so a test can see cancel requests
    // that refuseCancel turns away.
    void OnCancel() override
    {
        ++cancelCount;
        if (!refuseCancel)
            Dialog::OnCancel();
    }
    // Ends the dialog with 40 plus the timer id when the tick count reaches endAfterTicks. For
    // example, timer 5 with endAfterTicks 3 gives 45 on the third tick. With the default 0 the
    // count, which is at least 1 after the append, never matches.
    void OnTimer(int id) override
    {
        ticks.append(id);
        if (ticks.size() == endAfterTicks)
            EndDialog(40 + id);
    }
};

// Members are built in declaration order, so m_set exists before the registration that refers to
// it. Each test gets the templates at the module layer and a fresh seam.
class DialogTest : public ::testing::Test {
protected:
    plat::ResourceSet m_set{QStringLiteral("dialog tests"), {}, kTestDialogs, {}, {}};
    plat::ResourceRegistration m_registration{m_set, plat::ResourceChain::Layer::Module};
    plat::ScopedSeam m_seam;
};

// The pair OnCommand records for a button click, used to build the expected command lists.
const QPair<int, int> clicked(int id) { return {id, plat::BN_CLICKED}; }

TEST_F(DialogTest, ButtonPressesEndTheDialogThroughOnCommand)
{
    struct Case {
        QList<int> presses;
        int result;
        QList<QPair<int, int>> commands;
    };
    // Each case gives the ids pressed by the seam, the expected DoModal result and the commands
    // recorded. In the third case 150 is recorded twice and the dialog stays open until IDOK. In
    // the last, 151 is Disabled in the template, so its press records nothing and IDCANCEL ends
    // the run.
    const Case cases[] = {
        {{IDOK}, IDOK, {clicked(IDOK)}},
        {{IDCANCEL}, IDCANCEL, {clicked(IDCANCEL)}},
        {{150, 150, IDOK}, IDOK, {clicked(150), clicked(150), clicked(IDOK)}},
        // A disabled button cannot be pressed.
        {{151, IDCANCEL}, IDCANCEL, {clicked(IDCANCEL)}},
    };
    for (const Case& c : cases) {
        ProbeDialog dialog(kProbe);
        bool shownAndModal = false;
        m_seam.onDialog(kProbe, [&](DialogDriver& d) {
            // Checked inside the action, so it shows that the seam runs while the dialog is
            // visible and inside its modal loop.
            shownAndModal = d.dialog().isVisible() && d.dialog().isRunningModal() && d.title() == QStringLiteral("テスト");
            for (int id : c.presses)
                d.press(id);
        });
        // DoModal returns only after the action has run and a press has ended the dialog. The
        // result is the id of the button that ended it.
        EXPECT_EQ(dialog.DoModal(), c.result);
        EXPECT_TRUE(shownAndModal);
        EXPECT_EQ(dialog.commands, c.commands);
        EXPECT_FALSE(dialog.isVisible());
    }
    // One action is registered per case and each DoModal is recorded once, which gives four opened
    // dialogs.
    EXPECT_EQ(m_seam.openedDialogs().size(), 4);
}

TEST_F(DialogTest, EscapeAndClosingGoThroughOnCancel)
{
    ProbeDialog dialog(kProbe);
    // With refuseCancel set, each cancel request is counted but the dialog stays open. Escape and
    // close() can then both be seen within one run.
    dialog.refuseCancel = true;
    bool stillOpen = false;
    m_seam.onDialog(kProbe, [&](DialogDriver& d) {
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        // Escape goes to the edit control rather than the dialog, so the key must reach the
        // dialog's cancel path from a child control.
        QApplication::sendEvent(d.dialog().GetDlgItem(100), &escape);
        d.dialog().close();
        stillOpen = d.dialog().isVisible();
        // Only this explicit EndDialog ends the run, and its value 17 becomes DoModal's result.
        d.dialog().EndDialog(17);
    });
    EXPECT_EQ(dialog.DoModal(), 17);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(dialog.cancelCount, 2);
    // Escape and close() each arrive as a click of IDCANCEL through OnCommand, and each leads to
    // one OnCancel call, so cancelCount is 2.
    EXPECT_EQ(dialog.commands, (QList<QPair<int, int>>{clicked(IDCANCEL), clicked(IDCANCEL)}));
}

TEST_F(DialogTest, EnterWithoutDefaultButtonSendsIdOk)
{
    ProbeDialog dialog(kBare);
    m_seam.onDialog(kBare, [](DialogDriver& d) {
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        // kBare has no default push button, yet Enter in its edit still ends the dialog with IDOK.
        QApplication::sendEvent(d.dialog().GetDlgItem(300), &enter);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // And Escape, with no Cancel button, is still IDCANCEL, also when pressed through
    // the window driver the dialog driver is.
    m_seam.onDialog(kBare, [](DialogDriver& d) { EXPECT_TRUE(d.press(IDCANCEL)); });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    m_seam.onDialog(kBare, [](DialogDriver& d) { EXPECT_TRUE(static_cast<plat::WindowDriver&>(d).press(IDCANCEL)); });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST_F(DialogTest, EndingInsideOnInitDialogNeverShowsTheDialog)
{
    ProbeDialog dialog(kProbe);
    // EndDialog during initialisation ends the run before the dialog is shown.
    dialog.onInit = [](ProbeDialog& d) {
        d.EndDialog(IDCANCEL);
        return true;
    };
    // An action under id 0 that fails the test if it ever runs.
    m_seam.onDialog(0, [](DialogDriver&) { FAIL() << "the seam saw a dialog that never opened"; });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(m_seam.openedDialogs().isEmpty());
    // The one registered action is still waiting, because no dialog opened to meet it.
    EXPECT_EQ(m_seam.pendingDialogActions(), 1);
    EXPECT_EQ(dialog.shownCount, 0);
}

// The work a dialog does once it is shown (a download behind a progress dialog over it)
// is over before the seam meets the dialog, whatever that work opens in between.
TEST_F(DialogTest, OnShownRunsOverTheShownDialogBeforeTheSeamMeetsIt)
{
    ProbeDialog dialog(kProbe);
    QStringList events;
    dialog.onInit = [&](ProbeDialog& d) {
        // A command posted while the dialog initialises comes before OnShown.
        plat::postCommand(&d, 150, plat::BN_CLICKED);
        return true;
    };
    dialog.onCommand = [&](ProbeDialog&, int id) {
        if (id == 150)
            events << "posted";
    };
    dialog.onShown = [&](ProbeDialog& d) {
        events << QStringLiteral("shown visible=%1 modal=%2").arg(d.isVisible()).arg(d.isRunningModal());
        // The inner dialog runs its own modal loop inside OnShown. Its seam action presses
        // IDCANCEL, which appears as "inner 2".
        ProbeDialog inner(kBare, &d);
        events << QStringLiteral("inner %1").arg(inner.DoModal());
        // The outer action later reads this text, which shows that the seam meets the outer dialog
        // only after OnShown has returned.
        d.SetDlgItemText(100, QStringLiteral("読み込み済み"));
    };
    // Two runs on the same object. shownCount reaches 1 and then 2, and both runs must give the
    // same order of events.
    for (int run = 1; run <= 2; ++run) {
        events.clear();
        m_seam.onDialog(kBare, [&](DialogDriver& d) {
            events << "seam inner";
            d.press(IDCANCEL);
        });
        m_seam.onDialog(kProbe, [&](DialogDriver& d) {
            events << "seam outer " + d.text(100);
            d.press(IDOK);
        });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(dialog.shownCount, run);
        EXPECT_EQ(events, (QStringList{"posted", "shown visible=1 modal=1", "seam inner", "inner 2",
                                       "seam outer 読み込み済み"}));
    }
    // In each run the inner kBare dialog is met before the outer kProbe one, because the inner
    // opens during the outer's OnShown.
    EXPECT_EQ(m_seam.openedDialogs(), (QList<int>{kBare, kProbe, kBare, kProbe}));

    // A dialog that ends itself there is never met by the seam.
    dialog.onShown = [](ProbeDialog& d) { d.EndDialog(31); };
    m_seam.onDialog(kProbe, [](DialogDriver&) { ADD_FAILURE() << "the seam met a dialog that had ended"; });
    EXPECT_EQ(dialog.DoModal(), 31);
    // The kProbe action registered just above is left unused, since the dialog ended inside
    // OnShown.
    EXPECT_EQ(m_seam.pendingDialogActions(), 1);
}

TEST_F(DialogTest, EachRunBuildsFreshControlsAndInitialisesAgain)
{
    ProbeDialog dialog(kProbe);
    dialog.onInit = [](ProbeDialog& d) {
        // Each run starts from fresh controls, so the edit is empty here even though the run
        // before typed into it.
        EXPECT_EQ(d.GetDlgItemText(100), QString());
        d.SetDlgItemText(100, QStringLiteral("初期値"));
        return true;
    };
    QString seen;
    for (int run = 0; run < 2; ++run) {
        m_seam.onDialog(kProbe, [&](DialogDriver& d) {
            seen = d.text(100);
            d.setText(100, QStringLiteral("入力"));
            d.press(IDOK);
        });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        // The seam sees the text from initialisation on both runs, never the "入力" typed in the run
        // before.
        EXPECT_EQ(seen, QStringLiteral("初期値"));
    }
    EXPECT_EQ(dialog.initCount, 2);
}

TEST_F(DialogTest, AutomaticButtonsFollowTheirGroupsAndManualOnesWaitForTheProgram)
{
    ProbeDialog dialog(kProbe);
    QList<int> checked;
    m_seam.onDialog(kProbe, [&](DialogDriver& d) {
        d.press(120); // the second group
        d.press(110);
        d.press(111); // clears 110, leaves the second group alone
        d.press(111); // pressing a checked radio button keeps it checked
        d.press(101); // automatic check box checks itself
        d.press(102); // manual one does not
        for (int id : {101, 102, 110, 111, 120, 121})
            checked.append(d.isChecked(id) ? id : 0);
        d.press(IDOK);
    });
    dialog.DoModal();
    // 101 is checked after one press. 102 is Manual and stays clear. 110 was cleared by 111, which
    // stays checked. 120 was checked by the first press and is untouched by the other group. 121
    // was never pressed. A 0 marks an unchecked id.
    EXPECT_EQ(checked, (QList<int>{101, 0, 0, 111, 120, 0}));
    // The manual check box still reports its click, so the program can decide its state.
    EXPECT_TRUE(dialog.commands.contains(clicked(102)));
}

TEST_F(DialogTest, ProgramSetsAndClearsCheckStatesFreely)
{
    ProbeDialog dialog(kProbe);
    // Create builds the controls without a modal loop, so these program calls act on a dialog that
    // no seam drives.
    ASSERT_TRUE(dialog.Create());
    dialog.CheckDlgButton(110, 1);
    dialog.CheckDlgButton(111, 1); // no automatic clearing when the program checks
    EXPECT_EQ(dialog.IsDlgButtonChecked(110), 1);
    dialog.CheckDlgButton(110, 0);
    dialog.CheckDlgButton(111, 0);
    EXPECT_EQ(dialog.IsDlgButtonChecked(110) + dialog.IsDlgButtonChecked(111), 0);
    // A state of 2 is stored and read back as 2.
    dialog.CheckDlgButton(101, 2);
    EXPECT_EQ(dialog.IsDlgButtonChecked(101), 2);
    // None of the program's check changes produce commands.
    EXPECT_TRUE(dialog.commands.isEmpty());
}

TEST_F(DialogTest, ListsKeepSortOrderAndItemDataAndNotifyUserChoices)
{
    ProbeDialog dialog(kProbe);
    dialog.onInit = [](ProbeDialog& d) {
        auto* combo = d.dlgItem<plat::ComboBox>(130);
        for (const char* text : {"b", "C", "a", "B"})
            combo->addString(QString::fromUtf8(text), QString::fromUtf8(text).toUpper());
        combo->setCurrentIndex(1); // the program's choice is not notified
        // 140 is Sorted and 141 is not, so the same z, y inserts come back as y, z and as z, y.
        for (int id : {140, 141}) {
            for (const char* text : {"z", "y"})
                d.dlgItem<plat::ListBox>(id)->addString(QString::fromUtf8(text), id);
        }
        return true;
    };
    QStringList comboTexts, sortedList, plainList;
    QVariant data;
    m_seam.onDialog(kProbe, [&](DialogDriver& d) {
        comboTexts = d.itemTexts(130);
        sortedList = d.itemTexts(140);
        plainList = d.itemTexts(141);
        EXPECT_TRUE(d.selectText(130, QStringLiteral("C")));
        data = d.itemData(130, d.currentIndex(130));
        EXPECT_TRUE(d.select(140, 1));
        EXPECT_TRUE(d.select(141, 1));
        // Index 9 is past the combo's four entries, so the selection fails and records nothing.
        EXPECT_FALSE(d.select(130, 9));
        d.press(IDOK);
    });
    dialog.DoModal();
    EXPECT_EQ(comboTexts, (QStringList{"a", "b", "B", "C"}));
    EXPECT_EQ(sortedList, (QStringList{"y", "z"}));
    EXPECT_EQ(plainList, (QStringList{"z", "y"}));
    EXPECT_EQ(data, QVariant(QStringLiteral("C")));
    // Only the driver's choices are notified. The program's setCurrentIndex at init gives nothing,
    // and 141 lacks the Notify flag, so selecting in it sends no LBN_SELCHANGE.
    const QList<QPair<int, int>> expected = {{130, plat::CBN_SELCHANGE}, {140, plat::LBN_SELCHANGE}, clicked(IDOK)};
    EXPECT_EQ(dialog.commands, expected);
}

// A drop-down list narrower than its entries shows each whole when it drops down, with
// a scroll bar beside them and in the window font the list itself uses; the closed box
// keeps its template width.
TEST_F(DialogTest, DroppedDownListShowsEveryEntryWhole)
{
    struct Case {
        const char* name;
        int entries;
        int appPointSize; // 0: the font as it stands
        bool editable = false;
        const char* style = nullptr; // a desktop style of its own, not the default one
    };
    const Case cases[] = {
        {"few entries", 2, 0},
        {"a list that scrolls", 12, 0},
        {"a window font larger than the dialog's", 2, 14},
        {"a drop-down with an edit", 12, 0, true},
        {"the plain desktop style", 12, 0, false, "Windows"},
    };
    // Saved so each case can restore it. Otherwise a larger application font would carry into the
    // cases and tests that follow.
    const QFont appFont = QApplication::font();
    for (const Case& c : cases) {
        if (c.appPointSize) {
            QFont larger = appFont;
            larger.setPointSize(c.appPointSize);
            QApplication::setFont(larger);
        }
        // A widget does not own a style set on it: this one outlives the dialog.
        const std::unique_ptr<QStyle> style(c.style ? QStyleFactory::create(QString::fromUtf8(c.style)) : nullptr);
        ProbeDialog dialog(kProbe);
        dialog.onInit = [&](ProbeDialog& d) {
            auto* combo = d.dlgItem<plat::ComboBox>(130);
            combo->setEditable(c.editable);
            if (style)
                combo->setStyle(style.get());
            // Entries 1 to entries-1 get short texts, and the long text is added last, so the
            // combo holds c.entries items in all.
            for (int i = 1; i < c.entries; ++i)
                combo->addString(QStringLiteral("項目 %1").arg(i));
            combo->addString(QString::fromUtf8("販売可能商品のみを検索の対象にする"));
            return true;
        };
        // Starts non-empty, so if the seam action never ran, the comparison with an empty list
        // fails.
        QStringList cut{"not dropped down"};
        int closed = 0, after = -1;
        m_seam.onDialog(kProbe, [&](DialogDriver& d) {
            closed = d.control(130)->width();
            // The width is read before and after the drop-down, and the closed box must keep its
            // template width afterwards.
            cut = tovtest::entriesCutOffWhenDropped(d.control(130));
            after = d.control(130)->width();
            d.press(IDCANCEL);
        });
        dialog.DoModal();
        // Restored before the checks, so a failing case does not leave the larger font behind.
        QApplication::setFont(appFont);
        EXPECT_EQ(cut, QStringList()) << c.name;
        EXPECT_EQ(after, closed) << c.name;
    }
}

TEST_F(DialogTest, TimerCallsOnTimerUntilTheDialogEndsItself)
{
    // No action is registered for kProbe; letRun stands in its place, since here only the timer
    // ends the run.
    m_seam.letRun(kProbe);
    ProbeDialog dialog(kProbe);
    dialog.endAfterTicks = 3;
    dialog.onInit = [](ProbeDialog& d) {
        // Timer 5 firing every 1 ms. On the third tick OnTimer ends the dialog with 40 + 5 = 45.
        d.SetTimer(5, 1);
        return true;
    };
    EXPECT_EQ(dialog.DoModal(), 45);
    EXPECT_EQ(dialog.ticks, (QList<int>{5, 5, 5}));
}

TEST_F(DialogTest, DialogOpenedFromACommandGetsItsOwnSeamAction)
{
    ProbeDialog outer(kProbe);
    int innerResult = 0;
    // The inner dialog runs its own modal loop inside OnCommand while the outer dialog waits for
    // it to return.
    outer.onCommand = [&](ProbeDialog& d, int id) {
        if (id == 150) {
            ProbeDialog inner(kBare, &d);
            innerResult = inner.DoModal();
        }
    };
    m_seam.onDialog(kProbe, [](DialogDriver& d) {
        d.press(150);
        d.press(IDOK);
    });
    // Registered before the outer run starts; the seam meets it when press(150) opens the inner
    // dialog.
    m_seam.onDialog(kBare, [](DialogDriver& d) { d.press(IDCANCEL); });
    EXPECT_EQ(outer.DoModal(), IDOK);
    EXPECT_EQ(innerResult, IDCANCEL);
    EXPECT_EQ(m_seam.openedDialogs(), (QList<int>{kProbe, kBare}));
}

TEST_F(DialogTest, MissingTemplateCannotRun)
{
    // No template is registered under 60999. Each operation then reports failure: a null template,
    // -1 from DoModal, false from Create and no controls.
    plat::Dialog dialog(60999);
    EXPECT_EQ(dialog.dialogTemplate(), nullptr);
    EXPECT_EQ(dialog.DoModal(), -1);
    EXPECT_FALSE(dialog.Create());
    EXPECT_EQ(dialog.GetDlgItem(IDOK), nullptr);
}

TEST_F(DialogTest, PageIsCreatedInsideItsParentAndLeavesEscapeToIt)
{
    QWidget sheet;
    ProbeDialog page(kPage);
    // The child-style template makes the page a widget inside sheet, not a window of its own.
    ASSERT_TRUE(page.Create(&sheet));
    EXPECT_FALSE(page.isWindow());
    EXPECT_EQ(page.parentWidget(), &sheet);
    EXPECT_EQ(page.windowTitle(), QStringLiteral("ページ"));
    EXPECT_EQ(page.initCount, 1);
    sheet.show();
    page.show();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // Escape in a page's edit neither hides the page nor calls its OnCancel.
    QApplication::sendEvent(page.GetDlgItem(200), &escape);
    EXPECT_TRUE(page.isVisible());
    EXPECT_EQ(page.cancelCount, 0);
    // Its controls work as in any dialog.
    DialogDriver driver(page);
    EXPECT_TRUE(driver.press(201));
    EXPECT_EQ(page.commands, (QList<QPair<int, int>>{clicked(201)}));
    // Creating an already created page a second time fails.
    EXPECT_FALSE(page.Create(&sheet));
}

TEST_F(DialogTest, ModelessPopupCreatesItsControlsWithoutShowing)
{
    ProbeDialog dialog(kProbe);
    ASSERT_TRUE(dialog.Create());
    EXPECT_TRUE(dialog.isWindow());
    EXPECT_FALSE(dialog.isVisible());
    // The edit kind is built as a QLineEdit, since the cast to it gives a non-null control.
    EXPECT_NE(dialog.dlgItem<QLineEdit>(100), nullptr);
    EXPECT_FALSE(dialog.GetDlgItem(151)->isEnabled());
    // Ids follow template order and leave out the IDC_STATIC label.
    EXPECT_EQ(dialog.controlIds(), (QList<int>{100, 101, 102, 110, 111, 120, 121, 130, 140, 141, 150, 151, IDOK, IDCANCEL}));
}

// Dialog units: a quarter of the average character width across, an eighth of the
// character height down, measured on the template's font.
QRect expectedPixels(const QFont& font, const QRect& units)
{
    const QFontMetrics metrics(font);
    // The 52 letters' width is divided by 26 in integer arithmetic, and (w + 1) / 2 then rounds it
    // to an average character width. One unit across is a quarter of that. For example, 364 px
    // gives 14, then (14 + 1) / 2 = 7, then 1.75 px per unit.
    const double across = (metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 26 + 1) / 2 / 4.0;
    // For example, a 12 px line height gives 1.5 px per unit down.
    const double down = metrics.height() / 8.0;
    const int left = qRound(units.left() * across), top = qRound(units.top() * down);
    // Right and bottom come from the rounded far edge minus one, since QRect corners are
    // inclusive. At 1.75 px per unit, left 50 gives qRound(87.5) = 88, and left + width 150 gives
    // 263 - 1 = 262.
    return QRect(QPoint(left, top), QPoint(qRound((units.left() + units.width()) * across) - 1,
                                           qRound((units.top() + units.height()) * down) - 1));
}

TEST_F(DialogTest, ControlsSitAtTheirTemplateRectanglesInTheDialogFont)
{
    ProbeDialog small(kProbe), large(kProbeLarge);
    ASSERT_TRUE(small.Create());
    ASSERT_TRUE(large.Create());
    // The 9-point template font comes out as 12 px and the 18-point one as 24 px, so the large
    // dialog's units should be about twice the small one's.
    EXPECT_EQ(small.font().pixelSize(), 12);
    EXPECT_EQ(large.font().pixelSize(), 24);
    for (const ProbeDialog* d : {&small, &large}) {
        EXPECT_EQ(d->GetDlgItem(100)->geometry(), expectedPixels(d->font(), QRect(50, 7, 100, 14)));
        EXPECT_EQ(d->GetDlgItem(IDOK)->geometry(), expectedPixels(d->font(), QRect(120, 140, 50, 14)));
        EXPECT_EQ(d->size(), expectedPixels(d->font(), QRect(0, 0, 240, 160)).size());
        // A combo box keeps the template's width; its height is that of its field.
        EXPECT_EQ(d->GetDlgItem(130)->width(), expectedPixels(d->font(), QRect(7, 68, 80, 60)).width());
    }
    // Checks that doubling on the edit's left edge. The band from 1.6 to 2.4 leaves room for the
    // integer rounding of the average character width.
    const double ratio = double(large.GetDlgItem(100)->x()) / small.GetDlgItem(100)->x();
    EXPECT_GT(ratio, 1.6);
    EXPECT_LT(ratio, 2.4);
}

TEST_F(DialogTest, ProgressDialogTemplateIsPlacedFromItsFont)
{
    // 9035 is not one of kTestDialogs; the test relies on its being found in the resource chain.
    plat::Dialog loading(9035);
    ASSERT_TRUE(loading.Create());
    // The font's base units must fall within these bounds for the placement checks below to mean
    // anything.
    const QSize base = loading.dialogFont().baseUnits();
    EXPECT_GE(base.width(), 4);
    EXPECT_LE(base.width(), 10);
    EXPECT_GE(base.height(), 10);
    EXPECT_EQ(loading.GetDlgItem(2051)->geometry(), expectedPixels(loading.font(), QRect(7, 7, 173, 8)));
    EXPECT_EQ(loading.GetDlgItem(IDCANCEL)->geometry(), expectedPixels(loading.font(), QRect(68, 39, 50, 14)));
    // MapDialogRect applies the same mapping the controls received, so mapping Cancel's template
    // rectangle gives its geometry.
    EXPECT_EQ(loading.MapDialogRect(QRect(68, 39, 50, 14)), loading.GetDlgItem(IDCANCEL)->geometry());
}

} // namespace
