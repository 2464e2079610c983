#include "DialogDriver.h"

#include "CommandIds.h"
#include "Dialog.h"
#include "ListBox.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace plat {

DialogDriver::DialogDriver(Dialog& dialog)
    : m_dialog(&dialog)
{
}

int DialogDriver::templateId() const { return m_dialog->templateId(); }

QString DialogDriver::title() const { return m_dialog->windowTitle(); }

bool DialogDriver::has(int id) const { return m_dialog->GetDlgItem(id) != nullptr; }

bool DialogDriver::isEnabled(int id) const
{
    const QWidget* w = m_dialog->GetDlgItem(id);
    return w && w->isEnabled();
}

bool DialogDriver::isVisible(int id) const
{
    const QWidget* w = m_dialog->GetDlgItem(id);
    return w && w->isVisibleTo(m_dialog);
}

QWidget* DialogDriver::usable(int id) const
{
    QWidget* w = m_dialog->GetDlgItem(id);
    return w && w->isEnabled() && w->isVisibleTo(m_dialog) ? w : nullptr;
}

QString DialogDriver::text(int id) const { return Dialog::controlText(m_dialog->GetDlgItem(id)); }

bool DialogDriver::setText(int id, const QString& text)
{
    QWidget* w = usable(id);
    if (auto* edit = qobject_cast<QLineEdit*>(w); edit && !edit->isReadOnly()) {
        edit->setText(text);
        emit edit->textEdited(text);
        return true;
    }
    if (auto* plain = qobject_cast<QPlainTextEdit*>(w); plain && !plain->isReadOnly()) {
        plain->setPlainText(text);
        return true;
    }
    if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->isEditable()) {
        combo->setEditText(text);
        emit combo->lineEdit()->textEdited(text);
        return true;
    }
    return false;
}

bool DialogDriver::isChecked(int id) const { return m_dialog->IsDlgButtonChecked(id) == 1; }

bool DialogDriver::setChecked(int id, bool checked)
{
    auto* button = qobject_cast<QAbstractButton*>(usable(id));
    if (!button || !button->isCheckable())
        return false;
    if (button->isChecked() != checked)
        button->click();
    return true;
}

int DialogDriver::currentIndex(int id) const
{
    const QWidget* w = m_dialog->GetDlgItem(id);
    if (auto* combo = qobject_cast<const QComboBox*>(w))
        return combo->currentIndex();
    if (auto* list = qobject_cast<const QListWidget*>(w))
        return list->currentRow();
    return -1;
}

QStringList DialogDriver::itemTexts(int id) const
{
    QStringList texts;
    const QWidget* w = m_dialog->GetDlgItem(id);
    if (auto* combo = qobject_cast<const QComboBox*>(w)) {
        for (int i = 0; i < combo->count(); ++i)
            texts.append(combo->itemText(i));
    } else if (auto* list = qobject_cast<const QListWidget*>(w)) {
        for (int i = 0; i < list->count(); ++i)
            texts.append(list->item(i)->text());
    }
    return texts;
}

QVariant DialogDriver::itemData(int id, int index) const
{
    const QWidget* w = m_dialog->GetDlgItem(id);
    if (auto* combo = qobject_cast<const QComboBox*>(w))
        return combo->itemData(index);
    if (auto* list = qobject_cast<const QListWidget*>(w); list && list->item(index))
        return list->item(index)->data(Qt::UserRole);
    return {};
}

bool DialogDriver::select(int id, int index)
{
    QWidget* w = usable(id);
    if (auto* combo = qobject_cast<QComboBox*>(w); combo && index >= 0 && index < combo->count()) {
        combo->setCurrentIndex(index);
        emit combo->activated(index);
        emit combo->textActivated(combo->itemText(index));
        return true;
    }
    if (auto* list = qobject_cast<QListWidget*>(w); list && index >= 0 && index < list->count()) {
        const int before = list->currentRow();
        list->setCurrentRow(index);
        if (auto* box = qobject_cast<ListBox*>(list); box && before != index)
            emit box->selectionChangedByUser();
        return true;
    }
    return false;
}

bool DialogDriver::selectText(int id, const QString& text)
{
    return select(id, itemTexts(id).indexOf(text));
}

bool DialogDriver::press(int id)
{
    QWidget* w = m_dialog->GetDlgItem(id);
    if (!w && id == IDCANCEL) {
        m_dialog->reject();
        return true;
    }
    auto* button = qobject_cast<QAbstractButton*>(usable(id));
    if (!button)
        return false;
    button->click();
    return true;
}

} // namespace plat
