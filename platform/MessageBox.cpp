/*
 * Decodes a message-box type word into its buttons, default answer, icon and button texts, then
 * gets the answer either from the test seam or from a QMessageBox shown modally. showForReal adds
 * the buttons in messageBoxButtons order, pairs each one with its answer code and maps the clicked
 * button back to that code. Every call is recorded through TestSeam::recordMessageBox, whichever
 * path gave the answer.
 */
#include "MessageBox.h"

#include "CommandIds.h"
#include "TestSeam.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace plat {

QList<int> messageBoxButtons(unsigned type)
{
    // Only the button-set bits are looked at; any value not listed gives OK alone.
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE:
        return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL:
        return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO:
        return {IDYES, IDNO};
    case MB_RETRYCANCEL:
        return {IDRETRY, IDCANCEL};
    default:
        return {IDOK};
    }
}

int messageBoxDefaultAnswer(unsigned type)
{
    const QList<int> buttons = messageBoxButtons(type);
    // The default-button bits, shifted down by 8, form an index into the button set. For example,
    // index 1 on a Yes/No/Cancel box gives IDNO. An index past the end falls back to the first
    // button.
    const int index = static_cast<int>((type & MB_DEFMASK) >> 8);
    return buttons.value(index, buttons.first());
}

QString messageBoxButtonText(int answer)
{
    // The & before a letter makes it the keyboard mnemonic. An unknown answer gets empty text.
    switch (answer) {
    case IDOK:
        return QStringLiteral("OK");
    case IDCANCEL:
        return QStringLiteral("キャンセル");
    case IDABORT:
        return QStringLiteral("中止(&A)");
    case IDRETRY:
        return QStringLiteral("再試行(&R)");
    case IDIGNORE:
        return QStringLiteral("無視(&I)");
    case IDYES:
        return QStringLiteral("はい(&Y)");
    case IDNO:
        return QStringLiteral("いいえ(&N)");
    default:
        return {};
    }
}

namespace {

QMessageBox::Icon iconOf(unsigned type)
{
    switch (type & MB_ICONMASK) {
    case MB_ICONSTOP:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONEXCLAMATION:
        return QMessageBox::Warning;
    case MB_ICONINFORMATION:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

// The roles let QMessageBox order the buttons for the platform. Ignore, like any unlisted answer,
// gets ActionRole.
QMessageBox::ButtonRole roleOf(int answer)
{
    switch (answer) {
    case IDOK:
    case IDYES:
    case IDRETRY:
        return QMessageBox::AcceptRole;
    case IDNO:
        return QMessageBox::NoRole;
    case IDCANCEL:
    case IDABORT:
        return QMessageBox::RejectRole;
    default:
        return QMessageBox::ActionRole;
    }
}

int showForReal(QWidget* parent, const QString& text, const QString& caption, unsigned type)
{
    // An empty caption is replaced by the application's display name.
    QMessageBox box(iconOf(type), caption.isEmpty() ? QApplication::applicationDisplayName() : caption, text,
                    QMessageBox::NoButton, parent);
    QList<QPair<QAbstractButton*, int>> buttons;
    const QList<int> answers = messageBoxButtons(type);
    for (int answer : answers) {
        QPushButton* button = box.addButton(messageBoxButtonText(answer), roleOf(answer));
        buttons.append({button, answer});
        if (answer == messageBoxDefaultAnswer(type))
            box.setDefaultButton(button);
        // Escape answers Cancel where there is one, and OK on a box with only OK.
        if (answer == IDCANCEL || answers.size() == 1)
            box.setEscapeButton(button);
    }
    box.exec();
    for (const auto& [button, answer] : buttons) {
        if (button == box.clickedButton())
            return answer;
    }
    // When no listed button was clicked, the answer is Cancel if the box has one, and otherwise
    // the default answer.
    return answers.contains(IDCANCEL) ? IDCANCEL : messageBoxDefaultAnswer(type);
}

} // namespace

int messageBox(QWidget* parent, const QString& text, const QString& caption, unsigned type)
{
    // The answer stays 0 until one of the two paths fills it in.
    MessageBoxRecord record{text, caption, type, 0};
    if (TestSeam* seam = TestSeam::current())
        record.answer = seam->messageBox(text, caption, type);
    else
        record.answer = showForReal(parent, text, caption, type);
    TestSeam::recordMessageBox(record);
    return record.answer;
}

} // namespace plat
