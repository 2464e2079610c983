#pragma once
// Acts on a running dialog the way its user would, by control ID: reads and types texts,
// checks boxes, chooses entries and presses buttons. Every action goes through the
// control itself, so the dialog sees the same commands as from a real click or choice
// (a press reaches OnCommand, OnOK or OnCancel). Actions on a control that is missing,
// disabled or hidden do nothing and return false, as the user could not do them either.
// Used by test seams and the host's automation scripts.
#include <QString>
#include <QStringList>
#include <QVariant>

class QWidget;

namespace plat {

class Dialog;

class DialogDriver {
public:
    explicit DialogDriver(Dialog& dialog);

    Dialog& dialog() const { return *m_dialog; }
    int templateId() const;
    QString title() const;

    bool has(int id) const;
    bool isEnabled(int id) const;
    bool isVisible(int id) const;

    QString text(int id) const;
    // Replaces the text of an edit (or an editable combo box) as typing over it would;
    // the digits-only rule of a number edit is not applied, as for a pasted text.
    bool setText(int id, const QString& text);

    bool isChecked(int id) const;
    // Clicks a check box or radio button when its state differs from the one wanted.
    bool setChecked(int id, bool checked);

    // Combo boxes and list boxes.
    int currentIndex(int id) const;
    QStringList itemTexts(int id) const;
    QVariant itemData(int id, int index) const;
    // Chooses an entry as the user does: the selection changes and is notified.
    bool select(int id, int index);
    bool selectText(int id, const QString& text);

    // Clicks a button. IDCANCEL with no such button is the Escape key.
    bool press(int id);

private:
    QWidget* usable(int id) const;

    Dialog* m_dialog;
};

} // namespace plat
