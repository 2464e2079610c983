// The search condition dialogs as their user meets them, through the test seam, with
// the genres from the simulator behind the progress dialog.
#include "CTovAffRakutenDetailConditionDlg.h"
#include "CTovAffRakutenSearchConditionDlg.h"
#include "CTovAffiliateLoading.h"
#include "CTovAffiliateRakutenCondition.h"
#include "ComboBox.h"
#include "DialogDriver.h"
#include "DroppedList.h"
#include "ModuleResources.h"
#include "QtPrinters.h"
#include "ResourceChain.h"
#include "ScopedSeam.h"
#include "SearchFixture.h"

#include <QLineEdit>
#include <functional>

namespace {

using namespace tovaff;
using plat::DialogDriver;
using Search = CTovAffRakutenSearchConditionDlg;
using Detail = CTovAffRakutenDetailConditionDlg;
using Action = std::function<void(DialogDriver&)>;

// One condition object serves every case of a test, so each case first resets the fields it reads;
// boxes is refilled after each run.
class ConditionDialogs : public SearchFixture {
protected:
    // Runs showConditionDialog with the account, the action driving the dialog once
    // its genres are in; the message boxes are answered with OK and their texts kept.
    int show(Action action)
    {
        plat::ScopedSeam seam;
        // The loading dialog is let run, so the genre request really goes to the simulator before
        // the search dialog opens.
        seam.letRun(CTovAffiliateLoading::IDD);
        seam.answerMessageBoxesWith([](const QString&, const QString&, unsigned) { return plat::IDOK; });
        // The action is handed to the seam and runs when the search dialog opens; the tests read
        // its result as 1 for OK and 0 for Cancel.
        seam.onDialog(Search::IDD, std::move(action));
        // The user supplies the identifiers the genre request is made with.
        condition.setUser(&account);
        const int result = condition.showConditionDialog();
        // Called while seam is still in scope, since the records read are those of this seam's
        // scope.
        keepBoxes();
        return result;
    }

    // Runs the detail dialog on its own.
    int detail(Action action)
    {
        plat::ScopedSeam seam;
        seam.answerMessageBoxesWith([](const QString&, const QString&, unsigned) { return plat::IDOK; });
        seam.onDialog(Detail::IDD, std::move(action));
        // The detail dialog works on the condition directly; its DoModal result is compared with
        // IDOK or IDCANCEL.
        Detail dialog(&condition);
        const int result = dialog.DoModal();
        keepBoxes();
        return result;
    }

    // Expected texts are loaded from the resources, so the tests follow the resource strings
    // rather than copies of them.
    static QString text(int id) { return plat::loadString(id); }

    // The texts of the message boxes shown in the seam's scope, oldest first.
    void keepBoxes()
    {
        // Cleared first, so a case sees only the boxes of its own run.
        boxes.clear();
        for (const plat::MessageBoxRecord& box : plat::TestSeam::messageBoxes())
            boxes << box.text;
    }

    CTovAffiliateRakutenCondition condition;
    QStringList boxes;
};

TEST_F(ConditionDialogs, StoredSortOpensOnItsEntriesAndComesBackUnchanged)
{
    struct Case {
        QString stored;
        QString key;   // shown entries, empty for none
        QString order;
        bool keyEnabled;
    };
    // A leading minus is descending and an encoded plus ascending; random shows the updated key
    // with the random order and the key disabled.
    const Case cases[] = {
        {"-reviewCount", text(IDS_KEY_REVIEWS), text(IDS_ORDER_DESC), true},
        {"%2BitemPrice", text(IDS_KEY_PRICE), text(IDS_ORDER_ASC), true},
        {"-affiliateRate", text(IDS_KEY_RATE), text(IDS_ORDER_DESC), true},
        {"random", text(IDS_KEY_UPDATED), text(IDS_KEY_RANDOM), false},
        // Not offered (an unencoded plus, an unknown key): nothing shown, and OK keeps it.
        {"+itemPrice", "", "", true},
        {"-unknownKey", "", "", true},
    };
    for (const Case& c : cases) {
        condition.m_strSort = c.stored;
        // A keyword is set so OK is not refused for an empty one.
        condition.m_strKeyword = "x";
        QString key, order;
        bool enabled = false;
        EXPECT_EQ(show([&](DialogDriver& d) {
                      key = d.text(Search::IDC_SORT_KEY);
                      order = d.text(Search::IDC_SORT_ORDER);
                      enabled = d.isEnabled(Search::IDC_SORT_KEY);
                      d.press(plat::IDOK);
                  }),
                  1)
            << c.stored.toStdString();
        EXPECT_EQ(key, c.key) << c.stored.toStdString();
        EXPECT_EQ(order, c.order) << c.stored.toStdString();
        EXPECT_EQ(enabled, c.keyEnabled) << c.stored.toStdString();
        // OK with nothing touched writes back the very string stored, including the forms the
        // lists do not offer.
        EXPECT_EQ(condition.m_strSort, c.stored);
        EXPECT_TRUE(boxes.isEmpty()) << c.stored.toStdString();
    }
}

TEST_F(ConditionDialogs, ChosenSortIsStored)
{
    struct Case {
        const char* name;
        QString stored;
        QString key; // chosen, or empty to leave it
        QString order;
        QString result;
        bool keyEnabled;
    };
    // Choosing random disables the key and stores "random" whatever key was shown; leaving random
    // with ascending stores the updated key, "%2BupdateTimestamp".
    const Case cases[] = {
        {"random whatever key", "-reviewCount", "", text(IDS_KEY_RANDOM), "random", false},
        {"random after a key", "%2BupdateTimestamp", text(IDS_KEY_PRICE), text(IDS_KEY_RANDOM), "random", false},
        {"out of random", "random", "", text(IDS_ORDER_ASC), "%2BupdateTimestamp", true},
        {"price ascending", "-reviewCount", text(IDS_KEY_PRICE), text(IDS_ORDER_ASC), "%2BitemPrice", true},
        {"an order for a stored sort not offered", "bogus", "", text(IDS_ORDER_DESC), "bogus", true},
    };
    for (const Case& c : cases) {
        condition.m_strSort = c.stored;
        condition.m_strKeyword = "x";
        bool enabled = false;
        EXPECT_EQ(show([&](DialogDriver& d) {
                      // An empty key leaves the shown key as it is, so only the order changes.
                      if (!c.key.isEmpty()) {
                          // selectText fails if the text is not among the entries, which the
                          // expectation reports by case name.
                          EXPECT_TRUE(d.selectText(Search::IDC_SORT_KEY, c.key)) << c.name;
                      }
                      EXPECT_TRUE(d.selectText(Search::IDC_SORT_ORDER, c.order)) << c.name;
                      enabled = d.isEnabled(Search::IDC_SORT_KEY);
                      d.press(plat::IDOK);
                  }),
                  1)
            << c.name;
        EXPECT_EQ(condition.m_strSort, c.result) << c.name;
        EXPECT_EQ(enabled, c.keyEnabled) << c.name;
        EXPECT_TRUE(boxes.isEmpty()) << c.name;
    }
}

TEST_F(ConditionDialogs, KeywordIsRequiredAndTrimmed)
{
    struct Case {
        QString typed;
        int result;
        QString stored;
    };
    // Empty or white-space-only keywords are refused; anything else is stored with its outer white
    // space trimmed.
    const Case cases[] = {
        {"", 0, "before"},
        {"   ", 0, "before"},
        {QString::fromUtf8("　\t "), 0, "before"}, // ideographic space and a tab are white space too
        {QString::fromUtf8("  緑茶 セット  "), 1, QString::fromUtf8("緑茶 セット")},
        {"usb", 1, "usb"},
    };
    for (const Case& c : cases) {
        condition.m_strKeyword = "before";
        bool stayedOpen = false;
        QString shown;
        EXPECT_EQ(show([&](DialogDriver& d) {
                      shown = d.text(Search::IDC_KEYWORD);
                      d.setText(Search::IDC_KEYWORD, c.typed);
                      d.press(plat::IDOK);
                      // After a refused OK the dialog is still visible; Cancel is then pressed so
                      // that show returns, with 0.
                      stayedOpen = d.dialog().isVisible();
                      if (stayedOpen)
                          d.press(plat::IDCANCEL);
                  }),
                  c.result)
            << c.typed.toStdString();
        EXPECT_EQ(shown, "before");
        EXPECT_EQ(stayedOpen, c.result == 0) << c.typed.toStdString();
        // A refusal shows exactly one box, asking for a keyword; an accepted keyword shows none.
        EXPECT_EQ(boxes, c.result ? QStringList() : QStringList{text(IDS_ENTER_KEYWORD)}) << c.typed.toStdString();
        // A refused keyword leaves the stored one as it was.
        EXPECT_EQ(condition.m_strKeyword, c.stored) << c.typed.toStdString();
    }
}

TEST_F(ConditionDialogs, GenresComeFromTheServiceWithTheStoredOneChosen)
{
    // The simulator's top-level genres, those under id 0, give the names the dialog is expected to
    // list.
    const std::vector<const sim::Genre*> top = simulator.catalogue().childrenOf(0);
    // At least three are needed, since the cases index top[0] to top[2].
    ASSERT_GE(top.size(), 3u);
    // The all-genres entry comes first, so genre top[i] is listed at index i + 1.
    QStringList expected{text(IDS_ALL_GENRES)};
    for (const sim::Genre* g : top)
        expected << g->name;

    struct Case {
        QString stored;
        int shown;         // index in the list
        int choose;        // index chosen, -1 to leave it
        QString result;
    };
    // For example, top[1]'s id is shown at index 2; top[2]'s id followed by "abc" is read as that
    // id and shown at 3; an unknown id shows index 0 and is stored as "0".
    const Case cases[] = {
        {"0", 0, -1, "0"},
        {QString::number(top[1]->id), 2, -1, QString::number(top[1]->id)},
        {QString::number(top[2]->id) + "abc", 3, -1, QString::number(top[2]->id)}, // read as a number
        {"999999", 0, -1, "0"},                                                 // gone: all genres
        {"0", 0, 1, QString::number(top[0]->id)},
        {QString::number(top[0]->id), 1, 0, "0"},
    };
    for (const Case& c : cases) {
        condition.m_strGenreId = c.stored;
        condition.m_strKeyword = "x";
        QStringList names;
        // -2 differs from every index the list can report, -1 included, so an action that never
        // ran is seen.
        int shown = -2;
        EXPECT_EQ(show([&](DialogDriver& d) {
                      names = d.itemTexts(Search::IDC_GENRE);
                      shown = d.currentIndex(Search::IDC_GENRE);
                      if (c.choose >= 0)
                          d.select(Search::IDC_GENRE, c.choose);
                      d.press(plat::IDOK);
                  }),
                  1);
        EXPECT_EQ(names, expected);
        EXPECT_EQ(shown, c.shown) << c.stored.toStdString();
        EXPECT_EQ(condition.m_strGenreId, c.result) << c.stored.toStdString();
        EXPECT_TRUE(boxes.isEmpty());
    }
    // Only the first opening asked the service; the others read the cached list.
    EXPECT_EQ(simulator.requestCount(), 1);
}

TEST_F(ConditionDialogs, GenresThatCannotBeHadLeaveOnlyAllGenres)
{
    // Where no answer came, the connection is named, not the identifiers.
    struct Case {
        const char* name;
        std::function<void()> spoil;
        int message;
    };
    // Three faults give no usable answer and name the connection; a wrong developer id gives an
    // answer and names the identifiers.
    const Case cases[] = {
        {"server error", [&] { simulator.addFault(sim::Fault::status(500)); }, IDS_CONNECTION_FAILED},
        {"connection dropped", [&] { simulator.addFault(sim::Fault::closeEarly(0)); }, IDS_CONNECTION_FAILED},
        {"no answer", [&] { simulator.addFault(sim::Fault::emptyBody()); }, IDS_CONNECTION_FAILED},
        {"wrong identifiers", [&] { setIds(account, "nobody"); }, IDS_WRONG_IDS},
    };
    for (const Case& c : cases) {
        // Each case spoils the setup before the dialog opens; a failed load is not kept, so each
        // case goes to the service again.
        c.spoil();
        // A stored genre of "100" cannot be chosen once only all genres is left, so it comes back
        // as "0".
        condition.m_strGenreId = "100";
        condition.m_strKeyword = "x";
        QStringList names;
        QStringList boxesWhenMet;
        EXPECT_EQ(show([&](DialogDriver& d) {
                      names = d.itemTexts(Search::IDC_GENRE);
                      // The boxes are read inside the action, proving the message was shown before
                      // the dialog was handed to its user.
                      for (const plat::MessageBoxRecord& box : plat::TestSeam::messageBoxes())
                          boxesWhenMet << box.text;
                      d.press(plat::IDOK);
                  }),
                  1)
            << c.name;
        // Told before the dialog is the user's.
        EXPECT_EQ(boxesWhenMet, QStringList{text(c.message)}) << c.name;
        EXPECT_EQ(names, QStringList{text(IDS_ALL_GENRES)}) << c.name;
        EXPECT_EQ(condition.m_strGenreId, "0") << c.name;
        // The shared account is given the demo identifiers again, so the wrong-identifiers case
        // does not spoil the cases after it.
        setIds(account);
    }
}

TEST_F(ConditionDialogs, PerPageMustBeOneToThirty)
{
    struct Case {
        QString typed;
        bool accepted;
    };
    // Only whole numbers from 1 to 30 are accepted, with surrounding spaces trimmed (" 7" gives
    // 7); "1a", empty and a lone space are refused.
    const Case cases[] = {{"0", false}, {"31", false}, {"1a", false}, {"", false}, {" ", false},
                          {"30", true}, {"1", true}, {" 7", true}};
    for (const Case& c : cases) {
        // 12 is set before each case so both the shown value and the value kept after a refusal
        // can be checked.
        condition.m_nHits = 12;
        QString selected;
        bool stayedOpen = false;
        EXPECT_EQ(detail([&](DialogDriver& d) {
                      EXPECT_EQ(d.text(Detail::IDC_HITS), "12");
                      d.setText(Detail::IDC_HITS, c.typed);
                      d.press(plat::IDOK);
                      stayedOpen = d.dialog().isVisible();
                      if (stayedOpen) {
                          // On refusal the whole typed text is left selected in the hits edit.
                          selected = d.dialog().dlgItem<QLineEdit>(Detail::IDC_HITS)->selectedText();
                          d.press(plat::IDCANCEL);
                      }
                  }),
                  c.accepted ? plat::IDOK : plat::IDCANCEL)
            << c.typed.toStdString();
        EXPECT_EQ(stayedOpen, !c.accepted) << c.typed.toStdString();
        EXPECT_EQ(boxes, c.accepted ? QStringList() : QStringList{text(IDS_HITS_RANGE)}) << c.typed.toStdString();
        // An accepted entry stores the trimmed number; a refused one leaves 12.
        EXPECT_EQ(condition.m_nHits, c.accepted ? c.typed.trimmed().toInt() : 12) << c.typed.toStdString();
        if (!c.accepted) {
            EXPECT_EQ(selected, c.typed) << c.typed.toStdString();
        }
    }
}

TEST_F(ConditionDialogs, PriceRangeIsCheckedInOrder)
{
    struct Case {
        QString min, max;
        int message;      // 0: accepted
        int offending;    // the edit left selected
        int storedMin, storedMax;
    };
    // An empty edit stores -1 for no bound; the maximum must be above the minimum and at least 1,
    // while a minimum of 0 is accepted; values past 2147483647 and non-digits such as "1,000" are
    // refused.
    const Case cases[] = {
        {"100", "100", IDS_MAX_PRICE_NOT_ABOVE_MIN, Detail::IDC_MAX_PRICE, 0, 0},
        {"101", "100", IDS_MAX_PRICE_NOT_ABOVE_MIN, Detail::IDC_MAX_PRICE, 0, 0},
        {"", "1", 0, 0, -1, 1},
        {"", "0", IDS_MAX_PRICE_RANGE, Detail::IDC_MAX_PRICE, 0, 0},
        {"0", "", 0, 0, 0, -1},
        {"", "", 0, 0, -1, -1},
        {"99", "100", 0, 0, 99, 100},
        {"2147483646", "2147483647", 0, 0, 2147483646, 2147483647},
        {"2147483648", "", IDS_MIN_PRICE_RANGE, Detail::IDC_MIN_PRICE, 0, 0},
        {"9999999999", "1", IDS_MIN_PRICE_RANGE, Detail::IDC_MIN_PRICE, 0, 0},
        {"", "2147483648", IDS_MAX_PRICE_RANGE, Detail::IDC_MAX_PRICE, 0, 0},
        {"12x", "5", IDS_MIN_PRICE_RANGE, Detail::IDC_MIN_PRICE, 0, 0}, // the minimum is checked first
        {"5", "1,000", IDS_MAX_PRICE_RANGE, Detail::IDC_MAX_PRICE, 0, 0},
    };
    for (const Case& c : cases) {
        // Both bounds are reset to 0, so a refused case showing 0 and 0 proves Cancel wrote
        // nothing.
        condition.m_nMinPrice = condition.m_nMaxPrice = 0;
        QString selected;
        EXPECT_EQ(detail([&](DialogDriver& d) {
                      d.setText(Detail::IDC_MIN_PRICE, c.min);
                      d.setText(Detail::IDC_MAX_PRICE, c.max);
                      d.press(plat::IDOK);
                      if (d.dialog().isVisible()) {
                          // The edit named by the case must hold its whole text selected.
                          selected = d.dialog().dlgItem<QLineEdit>(c.offending)->selectedText();
                          d.press(plat::IDCANCEL);
                      }
                  }),
                  c.message ? plat::IDCANCEL : plat::IDOK)
            << c.min.toStdString() << " / " << c.max.toStdString();
        EXPECT_EQ(boxes, c.message ? QStringList{text(c.message)} : QStringList()) << c.min.toStdString() << " / " << c.max.toStdString();
        EXPECT_EQ(condition.m_nMinPrice, c.storedMin) << c.min.toStdString() << " / " << c.max.toStdString();
        EXPECT_EQ(condition.m_nMaxPrice, c.storedMax) << c.min.toStdString() << " / " << c.max.toStdString();
        if (c.message) {
            // The selected text is that of the offending edit, the minimum or the maximum.
            EXPECT_EQ(selected, c.offending == Detail::IDC_MIN_PRICE ? c.min : c.max) << c.min.toStdString() << " / " << c.max.toStdString();
        }
    }
}

TEST_F(ConditionDialogs, AMinimumOfZeroIsSentOnceAndThenShownEmpty)
{
    // -1 stands for no minimum, so typing 0 is a change.
    condition.m_nMinPrice = -1;
    EXPECT_EQ(detail([](DialogDriver& d) {
                  d.setText(Detail::IDC_MIN_PRICE, "0");
                  d.press(plat::IDOK);
              }),
              plat::IDOK);
    EXPECT_EQ(condition.m_nMinPrice, 0);
    // The ampersands on both sides make sure a whole minPrice parameter of 0 is in the query.
    EXPECT_TRUE(condition.getQuery().contains("&minPrice=0&"));

    // "?" is not a value the edit can show, so an action that never ran is seen.
    QString shown = "?";
    EXPECT_EQ(detail([&](DialogDriver& d) {
                  shown = d.text(Detail::IDC_MIN_PRICE);
                  d.press(plat::IDOK);
              }),
              plat::IDOK);
    // A stored minimum of 0 is shown empty; OK on that empty edit then stores -1 and the query
    // drops minPrice.
    EXPECT_EQ(shown, "");
    EXPECT_EQ(condition.m_nMinPrice, -1);
    EXPECT_FALSE(condition.getQuery().contains("minPrice"));
}

TEST_F(ConditionDialogs, DetailValuesRoundTripAndStayWhenTheSearchDialogIsCancelled)
{
    condition.m_nHits = 30;
    condition.m_nImageFlag = 0;
    condition.m_nAvailability = 1;
    condition.m_strNGKeyword.clear();
    condition.m_nCarrier = 0;
    condition.m_nMaxPrice = 5000;
    condition.m_strKeyword = "before";
    bool pcChecked = false;
    QString maxShown;
    EXPECT_EQ(show([&](DialogDriver& d) {
                  d.setText(Search::IDC_KEYWORD, "never stored");
                  // The current seam is the one show made; the detail handler is added to it
                  // before the detail button is pressed.
                  plat::ScopedSeam* seam = static_cast<plat::ScopedSeam*>(plat::TestSeam::current());
                  seam->onDialog(Detail::IDD, [&](DialogDriver& detail) {
                      // With a stored carrier of 0, only the PC radio button is checked.
                      pcChecked = detail.isChecked(Detail::IDC_CARRIER_PC) && !detail.isChecked(Detail::IDC_CARRIER_MOBILE);
                      maxShown = detail.text(Detail::IDC_MAX_PRICE);
                      detail.setText(Detail::IDC_HITS, "10");
                      detail.select(Detail::IDC_IMAGE_FLAG, 1);
                      detail.select(Detail::IDC_AVAILABILITY, 0);
                      detail.setText(Detail::IDC_NG_KEYWORD, " 中古 ");
                      // Pressing the mobile radio button is what turns the stored carrier to 1.
                      detail.press(Detail::IDC_CARRIER_MOBILE);
                      detail.press(plat::IDOK);
                  });
                  d.press(Search::IDC_DETAIL);
                  // The search dialog is cancelled after the detail dialog was accepted: the
                  // keyword typed is dropped while the detail values stay.
                  d.press(plat::IDCANCEL);
              }),
              0);
    EXPECT_TRUE(pcChecked);
    EXPECT_EQ(maxShown, "5000");
    EXPECT_EQ(condition.m_strKeyword, "before");
    EXPECT_EQ(condition.m_nHits, 10);
    EXPECT_EQ(condition.m_nImageFlag, 1);
    EXPECT_EQ(condition.m_nAvailability, 0);
    // Unlike the keyword, the excluded keyword is stored untrimmed.
    EXPECT_EQ(condition.m_strNGKeyword, QString::fromUtf8(" 中古 ")); // as typed
    EXPECT_EQ(condition.m_nCarrier, 1);

    // The next opening shows what was stored; the radio buttons stay exclusive.
    QStringList seen;
    EXPECT_EQ(detail([&](DialogDriver& d) {
                  // The image and availability combo boxes give back their entry texts, so the
                  // stored indices are checked through the texts they show.
                  seen << d.text(Detail::IDC_HITS) << d.text(Detail::IDC_IMAGE_FLAG) << d.text(Detail::IDC_AVAILABILITY)
                       << d.text(Detail::IDC_NG_KEYWORD)
                       << QString::number(d.isChecked(Detail::IDC_CARRIER_PC))
                              + QString::number(d.isChecked(Detail::IDC_CARRIER_MOBILE));
                  // Pressing PC checks it and clears mobile, so the pair reads "01" before and
                  // "10" after.
                  d.press(Detail::IDC_CARRIER_PC);
                  seen << QString::number(d.isChecked(Detail::IDC_CARRIER_PC))
                              + QString::number(d.isChecked(Detail::IDC_CARRIER_MOBILE));
                  d.press(plat::IDCANCEL);
              }),
              plat::IDCANCEL);
    EXPECT_EQ(seen, (QStringList{"10", text(IDS_WITH_IMAGE_ONLY), text(IDS_ALL_PRODUCTS), QString::fromUtf8(" 中古 "),
                                 "01", "10"}));
    EXPECT_EQ(condition.m_nCarrier, 1); // Cancel writes nothing
}

TEST_F(ConditionDialogs, StoredFiltersTheListsDoNotOfferAreKept)
{
    // None of these values is among the entries of their lists.
    condition.m_nImageFlag = 7;
    condition.m_nAvailability = -3;
    condition.m_strOperation = "BooksSearch";
    condition.m_strKeyword = "x";
    int typeIndex = -2;
    EXPECT_EQ(show([&](DialogDriver& d) {
                  typeIndex = d.currentIndex(Search::IDC_TYPE);
                  d.press(plat::IDOK);
              }),
              1);
    // The type list shows no entry for an operation it does not offer, and OK keeps the operation
    // as stored.
    EXPECT_EQ(typeIndex, -1);
    EXPECT_EQ(condition.m_strOperation, "BooksSearch");
    // OK on the detail dialog keeps the image flag and availability it could not show.
    EXPECT_EQ(detail([](DialogDriver& d) { d.press(plat::IDOK); }), plat::IDOK);
    EXPECT_EQ(condition.m_nImageFlag, 7);
    EXPECT_EQ(condition.m_nAvailability, -3);
}

// Dropped down, every list shows each of its entries whole, while the closed box keeps
// its template width.
TEST_F(ConditionDialogs, DroppedDownListsShowEveryEntryWhole)
{
    condition.m_strKeyword = "x";
    // Both dialogs are cancelled, since only the lists are checked and no result is needed.
    show([&](DialogDriver& d) {
        tovtest::expectListsDropWhole(d, {Search::IDC_TYPE, Search::IDC_GENRE, Search::IDC_SORT_KEY, Search::IDC_SORT_ORDER});
        d.press(plat::IDCANCEL);
    });
    detail([&](DialogDriver& d) {
        tovtest::expectListsDropWhole(d, {Detail::IDC_IMAGE_FLAG, Detail::IDC_AVAILABILITY});
        d.press(plat::IDCANCEL);
    });
}

// Each price edit is the one its label names: the label just before it in the template.
TEST(ConditionDialogTemplates, PriceEditsFollowTheirLabels)
{
    // The template is looked up by its resource id, and the test stops if it is not found.
    const plat::DialogTemplate* t = plat::findDialogTemplate(IDD_DETAIL_CONDITION);
    ASSERT_NE(t, nullptr);
    QHash<int, QString> labelOf;
    QString label;
    // Each static control becomes the pending label, and the next non-static control takes it;
    // std::exchange clears it, so a control right after another control gets an empty label.
    for (const plat::ControlTemplate& c : t->controls) {
        if (c.kind == plat::ControlKind::Static)
            label = QString::fromUtf8(c.text);
        else
            labelOf.insert(c.id, std::exchange(label, QString()));
    }
    // Both checks go by the start of the label text, so the price edits are told apart only by
    // their order in the template.
    EXPECT_TRUE(labelOf.value(IDC_DETAIL_MAX_PRICE).startsWith(QString::fromUtf8("最大価格")));
    EXPECT_TRUE(labelOf.value(IDC_DETAIL_MIN_PRICE).startsWith(QString::fromUtf8("最小価格")));
}

} // namespace
