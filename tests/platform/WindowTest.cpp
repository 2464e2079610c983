// What every template-built window shares beyond the modal loop: the wizard frame, data
// exchange with the standard messages, controls reached by ID in windows that are not
// dialogs, hand-kept radio groups, number edits, the group-box mnemonic, timers that stop
// with their dialog, posted commands and blocking calls from workers, the command-update
// hook, and the seam's view of unexpected dialogs, web addresses and drags.
#include "CTovWzdPage.h"
#include "CTovWzdSheet.h"
#include "CommandIds.h"
#include "DataExchange.h"
#include "Desktop.h"
#include "Dialog.h"
#include "Help.h"
#include "DialogDriver.h"
#include "Menu.h"
#include "MessageBox.h"
#include "ResourceRegistration.h"
#include "ScopedSeam.h"
#include "WindowControls.h"
#include "WindowMessages.h"

#include <QApplication>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <atomic>
#include <memory>
#include <thread>

namespace {

using K = plat::ControlKind;
using plat::DialogDriver;
using plat::IDCANCEL;
using plat::IDOK;
using namespace plat::ctl;

// Template ids for the test's own dialogs and wizard pages, all served by the resource set that
// the fixture registers.
constexpr int kNumbers = 61001, kPageOne = 61002, kPageTwo = 61003, kGroups = 61004;
// String ids for the wizard caption and each page's title and subtitle, looked up through the same
// set.
constexpr int kCaption = 61101, kTitleOne = 61102, kSubOne = 61103, kTitleTwo = 61104, kSubTwo = 61105;

// Edits 100 and 101 take only digits; NumbersDialog binds 100 to count and 101 to interval.
const plat::ControlTemplate kNumberControls[] = {
    {K::Edit, 100, "", 7, 7, 40, 14, Number},
    {K::Edit, 101, "", 7, 25, 40, 14, Number},
    {K::DefPushButton, IDOK, "OK", 60, 50, 50, 14},
    {K::PushButton, IDCANCEL, "キャンセル", 114, 50, 50, 14},
};
// The only control of page one; Page::DoDataExchange checks for it before exchanging value.
const plat::ControlTemplate kPageOneControls[] = {
    {K::Edit, 200, "", 7, 7, 40, 14, Number},
};
const plat::ControlTemplate kPageTwoControls[] = {
    {K::RadioButton, 210, "A", 7, 7, 40, 10, Group},
    {K::RadioButton, 211, "B", 7, 20, 40, 10},
};
// The group box caption carries the mnemonic &S, and combo 301 is the first control after it, so
// Alt+S focuses 301. The Manual radios 310 to 312 are never checked by clicks, only by code.
const plat::ControlTemplate kGroupControls[] = {
    {K::Edit, 300, "", 7, 7, 40, 14},
    {K::GroupBox, plat::IDC_STATIC, "ソート条件(&S)", 7, 25, 120, 40},
    {K::ComboBox, 301, "", 14, 37, 80, 60, DropDownList},
    {K::RadioButton, 310, "x", 7, 70, 30, 10, Group | Manual},
    {K::RadioButton, 311, "y", 40, 70, 30, 10, Manual},
    {K::RadioButton, 312, "z", 80, 70, 30, 10, Manual},
    {K::DefPushButton, IDOK, "OK", 60, 90, 50, 14},
};

// The Child templates are used as wizard pages inside a sheet, and the Popup templates as dialogs
// of their own.
const plat::DialogTemplate kDialogs[] = {
    {kNumbers, "件数", 170, 70, "MS UI Gothic", 9, plat::DialogStyle::Popup, kNumberControls},
    {kPageOne, "一", 150, 60, "MS UI Gothic", 9, plat::DialogStyle::Child, kPageOneControls},
    {kPageTwo, "二", 150, 60, "MS UI Gothic", 9, plat::DialogStyle::Child, kPageTwoControls},
    {kGroups, "グループ", 170, 110, "MS UI Gothic", 9, plat::DialogStyle::Popup, kGroupControls},
};
const plat::StringResource kStrings[] = {
    {kCaption, "商品の挿入"}, {kTitleOne, "項目"}, {kSubOne, "項目を選びます。"},
    {kTitleTwo, "形式"}, {kSubTwo, "形式を選びます。"},
};

// Members are built in declaration order, so the set exists before its registration puts it in the
// Module layer, and the registration is destroyed first. Each test therefore sees these templates
// and strings only while it runs.
class WindowTest : public ::testing::Test {
protected:
    plat::ResourceSet m_set{QStringLiteral("window tests"), kStrings, kDialogs, {}, {}};
    plat::ResourceRegistration m_registration{m_set, plat::ResourceChain::Layer::Module};
    // Holds the scripted answers (dialogs, message boxes, menu choices, drops) and records what
    // the code under test showed or opened.
    plat::ScopedSeam m_seam;
};

// A 1..30 field and an unsigned one, as the part and detail dialogs have.
class NumbersDialog : public plat::Dialog {
public:
    NumbersDialog() : Dialog(kNumbers) {}
    // Written into edit 100 when the dialog opens, which is why every case first reads "5".
    unsigned count = 5;
    unsigned interval = 0;

protected:
    // Exchanges run in order and stop at the first refusal, so a bad count is reported with focus
    // on 100 before interval is read. That is why the count cases expect focus on 100 and the
    // interval cases expect it on 101.
    void DoDataExchange(plat::DataExchange& dx) override
    {
        dx.number(100, count);
        // The range check runs only after the text parsed as a number, so "0" and "31" get the
        // range message while "1a" and "" get the positive-integer message.
        dx.minMax(count, 1u, 30u);
        // interval covers the full unsigned range: 4294967295 is accepted, while 4294967296 (one
        // past it) and "-1" are refused as non-numbers.
        dx.number(101, interval);
    }
};

TEST_F(WindowTest, DataExchangeRefusesOutOfRangeAndNonNumbersWithTheStandardMessage)
{
    struct Case {
        const char* count;
        const char* interval;
        int result;
        const char* message; // empty: accepted
        int focused;
    };
    // The last case shows that surrounding spaces are accepted: " 1 " stores count 1, and interval
    // takes the largest unsigned value.
    const Case cases[] = {
        {"0", "0", IDCANCEL, "1 から 30 までの整数を入力してください。", 100},
        {"31", "0", IDCANCEL, "1 から 30 までの整数を入力してください。", 100},
        {"1a", "0", IDCANCEL, "正の整数を入力してください。", 100},
        {"", "0", IDCANCEL, "正の整数を入力してください。", 100},
        {"30", "4294967296", IDCANCEL, "正の整数を入力してください。", 101},
        {"30", "-1", IDCANCEL, "正の整数を入力してください。", 101},
        {" 1 ", "4294967295", IDOK, "", 0},
    };
    for (const Case& c : cases) {
        NumbersDialog dialog;
        QString shownCount;
        int focused = 0;
        // Queues an OK answer only for cases that expect exactly one warning box.
        if (*c.message)
            m_seam.answerMessageBox(IDOK);
        // Runs when the dialog opens. After a refused OK the dialog stays visible, so the script
        // presses Cancel and DoModal returns IDCANCEL. After an accepted OK the dialog is already
        // closed and Cancel is skipped.
        m_seam.onDialog(kNumbers, [&](DialogDriver& d) {
            shownCount = d.text(100);
            d.setText(100, QString::fromUtf8(c.count));
            d.setText(101, QString::fromUtf8(c.interval));
            d.press(IDOK);
            // Read right after the refused OK, this shows which control the failed exchange gave
            // the focus to; controls carry their id in the controlId property.
            if (QWidget* w = d.dialog().focusWidget())
                focused = w->property("controlId").toInt();
            if (d.dialog().isVisible())
                d.press(IDCANCEL);
        });
        // Clears the record so each case sees only its own message boxes.
        plat::TestSeam::clearMessageBoxes();
        EXPECT_EQ(dialog.DoModal(), c.result) << c.count;
        EXPECT_EQ(shownCount, QStringLiteral("5"));
        const auto boxes = plat::TestSeam::messageBoxes();
        if (*c.message) {
            ASSERT_EQ(boxes.size(), 1) << c.count;
            EXPECT_EQ(boxes[0].text, QString::fromUtf8(c.message)) << c.count << " " << c.interval;
            EXPECT_EQ(boxes[0].type, plat::MB_OK | plat::MB_ICONEXCLAMATION);
            EXPECT_EQ(focused, c.focused) << c.count;
        } else {
            EXPECT_TRUE(boxes.isEmpty());
            EXPECT_EQ(dialog.count, 1u);
            EXPECT_EQ(dialog.interval, 4294967295u);
        }
    }
}

// A wizard page that counts its inits and activations and sets the sheet's buttons each time it
// becomes active.
class Page : public CTovWzdPage {
public:
    // Every page passes kCaption, so the sheet's caption comes from the page string table.
    Page(int templateId, int title, int subtitle, int buttons)
        : CTovWzdPage(templateId, kCaption, title, subtitle), m_buttons(buttons) {}
    unsigned value = 3;
    int inits = 0;
    int activations = 0;
    QList<int> events;

protected:
    bool OnInitDialog() override
    {
        ++inits;
        return CTovWzdPage::OnInitDialog();
    }
    bool OnSetActive() override
    {
        ++activations;
        // Called on every activation, so the Back/Next/Finish states recorded by look follow
        // whichever page is showing.
        GetParentSheet()->SetWizardButtons(m_buttons);
        return true;
    }
    void DoDataExchange(plat::DataExchange& dx) override
    {
        // Only page one's template has edit 200, so page two (radio buttons only) exchanges
        // nothing and never blocks Next or Finish.
        if (GetDlgItem(200)) {
            dx.number(200, value);
            dx.minMax(value, 1u, 30u);
        }
    }

private:
    int m_buttons;
};

// F1 on a control of a page (or the Help command) asks the registered help for that
// page and control; the latest registration is asked first and may pass a request on.
TEST_F(WindowTest, F1AndHelpAskForThePageShownAndTheControlWithTheFocus)
{
    QList<QPair<int, int>> asked, passedOn;
    // Registered first, so it is asked last; it records only requests that the later handler
    // declines.
    const plat::HelpRegistration outer([&](const plat::HelpRequest& r) {
        passedOn.append({r.templateId, r.controlId});
        return true;
    });
    // The later registration is asked first; returning false for any template other than the two
    // pages passes the request on to outer.
    const auto registration = std::make_unique<plat::HelpRegistration>([&](const plat::HelpRequest& r) {
        if (r.templateId != kPageOne && r.templateId != kPageTwo)
            return false;
        asked.append({r.templateId, r.controlId});
        return true;
    });
    using S = plat::WizardSheet;
    Page one(kPageOne, kTitleOne, kSubOne, S::Next);
    Page two(kPageTwo, kTitleTwo, kSubTwo, S::Back | S::Finish);
    CTovWzdSheet sheet{QString()};
    sheet.AddPage(&one);
    sheet.AddPage(&two);
    sheet.SetWizardMode();
    // The window is made active first so that setFocus takes effect; F1 then goes to whichever
    // widget actually holds the focus.
    const auto f1On = [](plat::DialogDriver& d, int id) {
        d.window()->activateWindow();
        QApplication::setActiveWindow(d.window());
        d.control(id)->setFocus(Qt::TabFocusReason);
        QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QApplication::sendEvent(QApplication::focusWidget(), &f1);
    };
    m_seam.onDialog(kPageOne, [&](DialogDriver& d) {
        f1On(d, 200);
        // Edit 200 still holds the default value 3, which passes the 1..30 check, so Next moves to
        // page two without a warning.
        d.press(plat::ID_WIZNEXT);
        f1On(d, 211);
        // A Help command carries no control, so it asks with control id 0: the third expected
        // entry is {kPageTwo, 0}.
        d.dialog().sendCommand(plat::ID_HELP, plat::BN_CLICKED);
        d.press(IDCANCEL);
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_EQ(asked, (QList<QPair<int, int>>{{kPageOne, 200}, {kPageTwo, 211}, {kPageTwo, 0}}));
    EXPECT_TRUE(passedOn.isEmpty());
    // A window none of the later handlers knows goes on to the earlier one.
    EXPECT_TRUE(plat::showHelp({kNumbers, 100}));
    EXPECT_EQ(passedOn, (QList<QPair<int, int>>{{kNumbers, 100}}));
}

TEST_F(WindowTest, WizardGoesNextBackFinishAndCancelWithThePagesButtons)
{
    using S = plat::WizardSheet;
    Page one(kPageOne, kTitleOne, kSubOne, S::Next);
    Page two(kPageTwo, kTitleTwo, kSubTwo, S::Back | S::Finish);
    CTovWzdSheet sheet{QString()};
    sheet.AddPage(&one);
    sheet.AddPage(&two);
    sheet.SetWizardMode();

    struct Seen {
        QString caption, title, subtitle;
        bool back, next, finish;
    };
    QList<Seen> seen;
    auto look = [&seen](DialogDriver& d) {
        // The texts of controls 0x3030 and 0x3031 are checked below against the active page's
        // title and subtitle strings.
        seen.append({d.title(), d.text(0x3030), d.text(0x3031), d.isEnabled(plat::ID_WIZBACK),
                     d.isEnabled(plat::ID_WIZNEXT), d.isEnabled(plat::ID_WIZFINISH)});
    };
    m_seam.answerMessageBox(IDOK); // the refused 0
    // The seam knows the wizard by its first page's template, and which page it shows.
    m_seam.onDialog(kPageOne, [&](DialogDriver& d) {
        look(d);
        EXPECT_EQ(static_cast<S&>(d.dialog()).activePageTemplateId(), kPageOne);
        // Page two's window is built only when it is first shown, not when it is added to the
        // sheet.
        EXPECT_FALSE(two.isWindowCreated()); // made when first shown
        d.setText(200, QStringLiteral("0"));
        // "0" fails the 1..30 check, so the page refuses to leave, shows the range warning
        // answered above, and the sheet stays on index 0.
        d.press(plat::ID_WIZNEXT); // refused: stays
        EXPECT_EQ(sheet.GetActiveIndex(), 0);
        d.setText(200, QStringLiteral("12"));
        d.press(plat::ID_WIZNEXT);
        EXPECT_EQ(static_cast<S&>(d.dialog()).activePageTemplateId(), kPageTwo);
        look(d);
        // The driver reaches controls of the active page through the sheet, because the page's own
        // window is never opened as a dialog.
        EXPECT_TRUE(d.setChecked(211, true)); // the page's controls through the sheet
        d.press(plat::ID_WIZBACK);
        look(d);
        // Going back reuses page one's window: the text stays "12" and OnInitDialog does not run
        // again (inits stays 1).
        EXPECT_EQ(d.text(200), QStringLiteral("12"));
        d.press(plat::ID_WIZNEXT);
        d.press(plat::ID_WIZFINISH);
    });
    EXPECT_EQ(sheet.DoModal(), plat::ID_WIZFINISH);
    // The seam sees one dialog for the whole wizard, under the first page's template; page
    // switches open no new dialogs.
    EXPECT_EQ(m_seam.openedDialogs(), QList<int>{kPageOne});
    EXPECT_EQ(one.value, 12u);
    EXPECT_EQ(two.IsDlgButtonChecked(211), 1);
    EXPECT_EQ(one.inits, 1);
    EXPECT_EQ(two.inits, 1);
    // Page one is activated at start and after Back; page two is activated by each of the two Next
    // presses.
    EXPECT_EQ(one.activations, 2);
    EXPECT_EQ(two.activations, 2);
    // look runs at the start, after the first successful Next and after Back; the final Next and
    // Finish are not recorded.
    ASSERT_EQ(seen.size(), 3);
    EXPECT_EQ(seen[0].caption, QStringLiteral("商品の挿入"));
    EXPECT_EQ(seen[0].title, QStringLiteral("項目"));
    EXPECT_EQ(seen[0].subtitle, QStringLiteral("項目を選びます。"));
    EXPECT_EQ((QList<bool>{seen[0].back, seen[0].next, seen[0].finish}), (QList<bool>{false, true, false}));
    EXPECT_EQ(seen[1].title, QStringLiteral("形式"));
    EXPECT_EQ((QList<bool>{seen[1].back, seen[1].next, seen[1].finish}), (QList<bool>{true, false, true}));
    EXPECT_EQ(seen[2].title, QStringLiteral("項目"));
    ASSERT_EQ(plat::TestSeam::messageBoxes().size(), 1);
    EXPECT_EQ(plat::TestSeam::messageBoxes()[0].text, QStringLiteral("1 から 30 までの整数を入力してください。"));

    // Cancel, also from the last page, ends with IDCANCEL and asks no validation.
    CTovWzdSheet again(QStringLiteral("題"), nullptr, 1);
    Page first(kPageOne, kTitleOne, kSubOne, S::Next);
    again.AddPage(&first);
    again.AddPage(&two);
    m_seam.onDialog(0, [&](DialogDriver& d) {
        EXPECT_EQ(d.title(), QStringLiteral("題"));
        EXPECT_FALSE(first.isWindowCreated());
        d.press(IDCANCEL);
    });
    EXPECT_EQ(again.DoModal(), IDCANCEL);
    // Removing a page leaves just one in the sheet's count.
    again.RemovePage(&two);
    EXPECT_EQ(again.GetPageCount(), 1);
}

TEST_F(WindowTest, UnexpectedDialogFailsTheTestWithItsTitleAndIsClosed)
{
    // EXPECT_NONFATAL_FAILURE may not use locals or members from outside, so the block builds its
    // own set, registration and seam. With no script for 61001, the seam reports the id and title
    // as a failure and closes the dialog with IDCANCEL.
    EXPECT_NONFATAL_FAILURE(
        {
            plat::ResourceSet set(QStringLiteral("x"), {}, kDialogs, {}, {});
            plat::ResourceRegistration registration(set, plat::ResourceChain::Layer::Module);
            plat::ScopedSeam seam;
            NumbersDialog dialog;
            EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        },
        "unexpected dialog 61001 「件数」");
}

TEST_F(WindowTest, TimersStopWhenTheDialogEnds)
{
    class Ticking : public plat::Dialog {
    public:
        Ticking() : Dialog(kNumbers) {}
        int ticks = 0;

    protected:
        bool OnInitDialog() override
        {
            SetTimer(7, 0); // fires on every pass of the event loop
            return Dialog::OnInitDialog();
        }
        void OnTimer(int) override { ++ticks; }
    } dialog;
    m_seam.onDialog(kNumbers, [](DialogDriver& d) { d.press(IDCANCEL); });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // Ending the modal loop kills every timer the dialog set.
    EXPECT_FALSE(dialog.hasTimer(7));
    const int ticks = dialog.ticks;
    // The event loop is run again after the dialog ends; an unchanged tick count shows the
    // zero-interval timer no longer fires.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(dialog.ticks, ticks);
}

TEST_F(WindowTest, GroupBoxMnemonicFocusesItsFirstControlAndNumberEditsKeepTheirLimits)
{
    plat::Dialog dialog(kGroups);
    // Create builds the window without a modal loop, so the test can drive focus and keys
    // directly.
    ASSERT_TRUE(dialog.Create());
    dialog.show();
    // Shortcuts and focus changes take effect only in the active window.
    QApplication::setActiveWindow(&dialog);
    dialog.GetDlgItem(300)->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), dialog.GetDlgItem(300));
    QTest::keyClick(dialog.GetDlgItem(300), Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), dialog.GetDlgItem(301));

    // Typed into a number edit limited to 2 characters: digits only, at most 2.
    plat::Dialog numbers(kNumbers);
    ASSERT_TRUE(numbers.Create());
    auto* edit = numbers.dlgItem<QLineEdit>(100);
    // Typing "1a234": '1' and '2' are accepted, 'a' is refused by the Number style, and '3' and
    // '4' exceed the length of 2, which leaves "12".
    edit->setMaxLength(2);
    QTest::keyClicks(edit, QStringLiteral("1a234"));
    EXPECT_EQ(edit->text(), QStringLiteral("12"));

    // Radio buttons kept by hand: clicks change nothing, the program decides.
    DialogDriver driver(dialog);
    // A click on a Manual radio leaves it unchecked; GetCheckedRadioButton gives 0 when none in
    // the range is checked.
    driver.press(311);
    EXPECT_EQ(dialog.GetCheckedRadioButton(310, 312), 0);
    // CheckRadioButton checks one id and clears the rest of the range, so the second call moves
    // the check from 312 to 311.
    dialog.CheckRadioButton(310, 312, 312);
    dialog.CheckRadioButton(310, 312, 311);
    EXPECT_EQ(dialog.GetCheckedRadioButton(310, 312), 311);
    EXPECT_EQ(dialog.IsDlgButtonChecked(312), 0);
}

// A window that is not a dialog (the pane) adds its controls in code; the seam finds it
// by a control ID and drives it like a dialog.
TEST_F(WindowTest, CodeBuiltWindowIsFoundAndDrivenByControlId)
{
    QWidget pane;
    QList<QPair<int, int>> commands;
    // The callback receives (id, notification code) for each command the registered controls send.
    plat::WindowControls controls(&pane, [&](int id, int code) { commands.append({id, code}); });
    auto* search = new QPushButton(QStringLiteral("検索(&R)"), &pane);
    auto* tabs = new QTabBar(&pane);
    tabs->addTab(QStringLiteral("商品"));
    tabs->addTab(QStringLiteral("部品"));
    controls.add(61005, search, K::PushButton);
    controls.add(61006, tabs, K::Tab);
    pane.show();

    // Looks through the live windows for the one whose controls include 61005; the pane is found
    // even though it is not a dialog.
    plat::WindowControls* found = plat::WindowDriver::findWindowWithControl(61005);
    ASSERT_EQ(found, &controls);
    plat::WindowDriver driver(*found);
    EXPECT_EQ(driver.text(61005), QStringLiteral("検索(&R)"));
    EXPECT_TRUE(driver.press(61005));
    EXPECT_EQ(driver.itemTexts(61006), (QStringList{"商品", "部品"}));
    // Selecting a tab sends no command through the callback, so the expected list holds only the
    // button's click.
    EXPECT_TRUE(driver.select(61006, 1));
    EXPECT_EQ(tabs->currentIndex(), 1);
    search->setEnabled(false);
    // A disabled button cannot be pressed: press returns false and no second BN_CLICKED is
    // recorded.
    EXPECT_FALSE(driver.press(61005));
    EXPECT_EQ(commands, (QList<QPair<int, int>>{{61005, plat::BN_CLICKED}}));
}

TEST_F(WindowTest, PostedCommandsArriveLaterAndWorkersCallOntoTheUiThread)
{
    plat::Dialog dialog(kNumbers);
    ASSERT_TRUE(dialog.Create());
    dialog.show();
    // The command is queued, not handled at once; it runs on the next pass of the event loop.
    ASSERT_TRUE(plat::postCommand(&dialog, IDCANCEL, plat::BN_CLICKED));
    EXPECT_TRUE(dialog.isVisible()); // queued, not run
    QCoreApplication::processEvents();
    EXPECT_FALSE(dialog.isVisible());

    std::atomic<bool> ranOnUi{false}, done{false};
    // callOnUiThread blocks the worker until the user-interface thread has run the call, so the
    // main thread pumps events until done is set.
    std::thread worker([&] {
        plat::callOnUiThread([&] { ranOnUi = QThread::currentThread() == qApp->thread(); });
        done = true;
    });
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    worker.join();
    EXPECT_TRUE(ranOnUi);

    // A call the user-interface thread throws away unrun (as at shutdown) is not
    // reported as done.
    std::atomic<int> ran{0};
    std::atomic<int> result{-1};
    // result stays -1 until callOnUiThread returns; after that it is 1 or 0.
    std::thread caller([&] { result.store(plat::callOnUiThread([&] { ran.store(1); }) ? 1 : 0); });
    while (result.load() < 0) {
        // Event type 0 with a null receiver drops every posted event, so the queued call is thrown
        // away before it can run.
        QCoreApplication::removePostedEvents(nullptr, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    caller.join();
    EXPECT_EQ(result.load(), 0);
    EXPECT_EQ(ran.load(), 0);
}

TEST_F(WindowTest, MenuUpdateHookSetsChecksAndStatesBeforeShowing)
{
    plat::Menu menu({{QStringLiteral("リスト表示(&L)"), 32777, false, true, {}},
                     {QStringLiteral("サムネイル表示(&T)"), 32778, false, true, {}}});
    const int viewSetting = 1;
    // The seam picks 32777 from the next popup menu instead of waiting for a user.
    m_seam.chooseMenuCommand(32777);
    // The hook is called for each item before the menu is shown; with viewSetting 1 it checks
    // 32778 and disables 32777.
    const int chosen = menu.trackPopup({}, nullptr, [&](plat::Menu::Item& item) {
        item.checked = (item.id == 32778) == (viewSetting == 1);
        item.enabled = item.id != 32777;
    });
    // The scripted choice lands on a disabled item, so trackPopup returns 0, as if nothing had
    // been chosen.
    EXPECT_EQ(chosen, 0); // disabled by the hook
    // The seam keeps the menu as it was shown, with the changes the hook made.
    ASSERT_EQ(m_seam.shownMenus().size(), 1);
    EXPECT_TRUE(m_seam.shownMenus()[0].findItem(32778)->checked);
    EXPECT_FALSE(m_seam.shownMenus()[0].findItem(32777)->checked);
}

class DropView : public QWidget {
public:
    DropView() { setAcceptDrops(true); }
    QString dropped;

protected:
    // Only text data is accepted on enter; any other drag is refused and ends as IgnoreAction.
    void dragEnterEvent(QDragEnterEvent* e) override { e->setAccepted(e->mimeData()->hasText()); }
    void dragMoveEvent(QDragMoveEvent* e) override { e->acceptProposedAction(); }
    void dropEvent(QDropEvent* e) override
    {
        dropped = e->mimeData()->text();
        e->acceptProposedAction();
    }
};

TEST_F(WindowTest, SeamRecordsWebAddressesAndDropsDragsOntoAView)
{
    // The seam records the address, and openUrl reports success.
    EXPECT_TRUE(plat::openUrl(QUrl(QStringLiteral("https://example.invalid/affiliate"))));
    EXPECT_EQ(m_seam.openedUrls(), (QList<QUrl>{QUrl(QStringLiteral("https://example.invalid/affiliate"))}));

    DropView view;
    auto data = std::make_unique<QMimeData>();
    data->setText(QStringLiteral("商品"));
    // The next started drag is delivered to view at (5, 5) instead of following the mouse.
    m_seam.dropNextDragOn(&view, QPoint(5, 5));
    EXPECT_EQ(plat::startDrag(nullptr, std::move(data), Qt::CopyAction), Qt::CopyAction);
    EXPECT_EQ(view.dropped, QStringLiteral("商品"));

    auto refused = std::make_unique<QMimeData>();
    // Data with no text part, so DropView refuses it on enter.
    refused->setData(QStringLiteral("application/x-other"), "x");
    m_seam.dropNextDragOn(&view);
    EXPECT_EQ(plat::startDrag(nullptr, std::move(refused), Qt::CopyAction), Qt::IgnoreAction);
    // Both drags are recorded, including the refused one.
    EXPECT_EQ(m_seam.startedDrags().size(), 2);
}

} // namespace
