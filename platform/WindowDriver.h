#pragma once
// Acts on a window the way its user would, by control ID: reads and types texts, checks
// boxes, chooses entries, tabs and list rows, starts drags from rows and presses buttons.
// Every action goes through the control's behaviour, so the window sees the same
// commands as from a real click or choice. Actions on a control that is missing,
// disabled or hidden do nothing and return false, as the user could not do them either.
//
// A control is looked for in the window's own controls first, then in the visible
// windows inside it (a sheet's or wizard's current page, the pane's pages). Any window
// with WindowControls can be driven: find it with findWindow. Used by test seams and the
// host's automation scripts.
#include <QString>
#include <QStringList>
#include <QVariant>

class QWidget;

namespace plat {

class WindowControls;

class WindowDriver {
public:
    explicit WindowDriver(WindowControls& controls);

    WindowControls& controls() const { return *m_controls; }
    QWidget* window() const;
    int templateId() const;
    QString title() const;

    // The control with the ID, wherever in the window it is, or null.
    QWidget* control(int id) const;
    bool has(int id) const { return control(id) != nullptr; }
    bool isEnabled(int id) const;
    bool isVisible(int id) const;

    QString text(int id) const;
    // Replaces the text of an edit (or an editable combo box) as pasting over it would:
    // the digits-only rule of a number edit is not applied, its length limit is.
    bool setText(int id, const QString& text);

    bool isChecked(int id) const;
    // Clicks a check box or radio button when its state differs from the one wanted.
    bool setChecked(int id, bool checked);

    // Combo boxes, list boxes, tabs and list-control rows (column 0).
    int currentIndex(int id) const;
    QStringList itemTexts(int id) const;
    QVariant itemData(int id, int index) const;
    // Chooses an entry (a row, a tab) as the user does: the selection changes and is
    // notified.
    bool select(int id, int index);
    bool selectText(int id, const QString& text);

    // List-control rows: every column's text, and a drag started from a row.
    QStringList rowTexts(int id, int row) const;
    bool dragRow(int id, int row);
    // The picture a row shows (its index in the view's image list; -1 for none or no
    // such row), and whether the list shows icons ("icons") or a report ("report").
    int rowImage(int id, int row) const;
    QString listView(int id) const;
    // Opens the list control's context menu as the user's right-click on its selected
    // row (or its empty area) would; the menu's choice comes from the seam.
    bool openContextMenu(int id);

    // Clicks a button. IDCANCEL on a dialog that has no such button presses Escape.
    bool press(int id);

    // The live window built from a template, or holding a control ID, the most recently
    // made first; null when none is open.
    static WindowControls* findWindow(int templateId);
    static WindowControls* findWindowWithControl(int controlId);

private:
    QWidget* usable(int id) const;

    WindowControls* m_controls;
};

} // namespace plat
