// Message boxes: answered by the seam without showing anything, or for real; every box
// is recorded either way.
#include "CommandIds.h"
#include "MessageBox.h"
#include "ScopedSeam.h"
#include "ui/AfxMessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest-spi.h>
#include <QThread>
#include <gtest/gtest.h>

namespace {

using namespace plat;

TEST(MessageBox, SeamAnswersFromItsQueueAndEveryBoxIsRecorded)
{
    ScopedSeam seam;
    // Queued answers are used first in, first out, one per box, so the first box gets IDNO and the
    // second IDCANCEL.
    seam.answerMessageBox(IDNO);
    seam.answerMessageBox(IDCANCEL);
    EXPECT_EQ(messageBox(nullptr, QStringLiteral("削除しますか。"), QStringLiteral("確認"), MB_YESNO | MB_ICONQUESTION), IDNO);
    EXPECT_EQ(messageBox(nullptr, QStringLiteral("二つ目"), QString(), MB_OKCANCEL), IDCANCEL);
    EXPECT_EQ(seam.pendingAnswers(), 0);

    // The log is read through the class rather than the seam, and keeps text, caption, type and
    // the answer given for each box.
    const QList<MessageBoxRecord> log = TestSeam::messageBoxes();
    ASSERT_EQ(log.size(), 2);
    EXPECT_EQ(log[0].text, QStringLiteral("削除しますか。"));
    EXPECT_EQ(log[0].caption, QStringLiteral("確認"));
    EXPECT_EQ(log[0].type, MB_YESNO | MB_ICONQUESTION);
    EXPECT_EQ(log[0].answer, IDNO);
    EXPECT_EQ(log[1].answer, IDCANCEL);
    // The log is not emptied by itself, so it is cleared here and checked empty.
    TestSeam::clearMessageBoxes();
    EXPECT_TRUE(TestSeam::messageBoxes().isEmpty());
}

TEST(MessageBox, AnswererDecidesOnceTheQueueIsEmpty)
{
    struct Case {
        unsigned type;
        int answer;
    };
    // defaultButton picks the button named by MB_DEFBUTTONn, else the first: OKCANCEL with
    // DEFBUTTON2 gives IDCANCEL, YESNOCANCEL with DEFBUTTON3 gives IDCANCEL, and RETRYCANCEL with
    // none gives IDRETRY.
    const Case cases[] = {
        {MB_OK | MB_ICONINFORMATION, IDOK},
        {MB_OKCANCEL, IDOK},
        {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
        {MB_YESNO | MB_ICONQUESTION, IDYES},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
        {MB_RETRYCANCEL, IDRETRY},
    };
    ScopedSeam seam;
    seam.answerMessageBoxesWith(ScopedSeam::defaultButton);
    for (const Case& c : cases) {
        EXPECT_EQ(messageBox(nullptr, QStringLiteral("x"), {}, c.type), c.answer) << c.type;
    }

    seam.answerMessageBoxesWith([](const QString& text, const QString&, unsigned type) {
        // MB_TYPEMASK keeps only the button set, so icon or default-button bits in type do not
        // stop a YESNO box from matching.
        return text == QStringLiteral("いいえ") && (type & MB_TYPEMASK) == MB_YESNO ? IDNO : IDYES;
    });
    EXPECT_EQ(messageBox(nullptr, QStringLiteral("いいえ"), {}, MB_YESNO), IDNO);
    // Boxes answered by the callback are still logged: the six table cases plus the one above.
    EXPECT_EQ(TestSeam::messageBoxes().size(), qsizetype(std::size(cases)) + 1);
}

// Nothing takes a default answer silently: a box the test did not answer fails it at
// once with its caption and text, and is closed with Cancel (or its only button).
TEST(MessageBox, UnexpectedBoxFailsTheTestWithItsCaptionAndText)
{
    // Each block must raise a nonfatal failure whose message contains the given text; the seam
    // lives inside the block so the failure happens there.
    EXPECT_NONFATAL_FAILURE(
        {
            ScopedSeam seam;
            EXPECT_EQ(messageBox(nullptr, QStringLiteral("保存しますか。"), QStringLiteral("確認"), MB_YESNOCANCEL), IDCANCEL);
        },
        "unexpected message box 「確認」: 保存しますか。");
    // YESNO has no Cancel button, and the expected answer is IDNO even though DEFBUTTON1 names
    // Yes.
    EXPECT_NONFATAL_FAILURE(
        {
            ScopedSeam seam;
            EXPECT_EQ(messageBox(nullptr, QStringLiteral("はい／いいえ"), QString(), MB_YESNO | MB_DEFBUTTON1), IDNO);
        },
        "はい／いいえ");
    EXPECT_NONFATAL_FAILURE(
        {
            ScopedSeam seam;
            EXPECT_EQ(messageBox(nullptr, QStringLiteral("お知らせ"), QString(), MB_OK), IDOK);
        },
        "お知らせ");
}

// A test that meets a box it did not prepare for ends there, even when it would wait
// for ever afterwards.
TEST(MessageBoxDeathTest, AnUnexpectedBoxEndsTheTestAtOnce)
{
    // The threadsafe style runs the death test in a fresh run of the test binary instead of a
    // plain fork of this process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The endless sleep would hang the child if the box did not end the process; exit code 1 and
    // the message show it ended inside messageBox.
    EXPECT_EXIT(
        {
            ScopedSeam seam;
            messageBox(nullptr, QStringLiteral("続けますか。"), QStringLiteral("確認"), MB_YESNO);
            for (;;)
                QThread::sleep(1);
        },
        ::testing::ExitedWithCode(1), "ended at once: unexpected message box 「確認」: 続けますか。");
}

TEST(MessageBox, HostMessageBoxGoesThroughThePlatformBox)
{
    ScopedSeam seam;
    seam.answerMessageBox(IDCANCEL);
    const QString text = QStringLiteral("使用するアフィリエイト設定を切り替え、商品検索結果と挿入履歴をクリアします。\nよろしいですか？");
    // afxMessageBox takes no caption, and its box goes into the same log and uses the same queued
    // answer.
    EXPECT_EQ(tov::afxMessageBox(text, MB_OKCANCEL), IDCANCEL);
    ASSERT_EQ(TestSeam::messageBoxes().size(), 1);
    EXPECT_EQ(TestSeam::messageBoxes()[0].text, text);
    EXPECT_EQ(TestSeam::messageBoxes()[0].type, MB_OKCANCEL);
}

// Each ScopedSeam makes itself current on construction and puts back the seam it replaced on
// destruction, so nested scopes unwind in order.
TEST(MessageBox, ScopesRestoreTheSeamTheyReplaced)
{
    EXPECT_EQ(TestSeam::current(), nullptr);
    {
        ScopedSeam outer;
        {
            ScopedSeam inner;
            EXPECT_EQ(TestSeam::current(), &inner);
        }
        EXPECT_EQ(TestSeam::current(), &outer);
    }
    EXPECT_EQ(TestSeam::current(), nullptr);
}

// Without a seam the box is real; the user's click (done here once the box runs) gives
// the answer of the button, and the box is still recorded.
TEST(MessageBox, RealBoxShowsJapaneseButtonsAndAnswersTheClickedOne)
{
    ASSERT_EQ(TestSeam::current(), nullptr);
    // Cleared first so the count of one below covers only this box.
    TestSeam::clearMessageBoxes();
    QStringList buttonTexts;
    QString shownText;
    // The box is modal, so this zero-delay timer runs inside its event loop; it reads the visible
    // box's text and buttons and clicks the No button.
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (!box || !box->isVisible())
                continue;
            shownText = box->text();
            for (QAbstractButton* b : box->buttons())
                buttonTexts.append(b->text());
            for (QAbstractButton* b : box->buttons()) {
                if (b->text() == QStringLiteral("いいえ(&N)"))
                    b->click();
            }
        }
    });
    EXPECT_EQ(messageBox(nullptr, QStringLiteral("本当に？"), QStringLiteral("確認"), MB_YESNOCANCEL), IDNO);
    EXPECT_EQ(shownText, QStringLiteral("本当に？"));
    // Both lists are sorted, so the check ignores the order the box lays its buttons out in.
    buttonTexts.sort();
    QStringList expected = {QStringLiteral("はい(&Y)"), QStringLiteral("いいえ(&N)"), QStringLiteral("キャンセル")};
    expected.sort();
    EXPECT_EQ(buttonTexts, expected);
    ASSERT_EQ(TestSeam::messageBoxes().size(), 1);
    EXPECT_EQ(TestSeam::messageBoxes()[0].answer, IDNO);
}

} // namespace
