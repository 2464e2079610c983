/*
 * Maps each ControlKind to one behavior object. The behavior builds the Qt widget for a dialog
 * template entry, connects its signals to the window's command notifications, and reads or drives
 * it as a user would. All behaviors sit in one static table, built on first use; registerKind can
 * replace a slot. A widget is tagged with its kind through a dynamic property, which is how
 * ofWidget finds its behavior later. Methods a kind does not override fall back to the base: the
 * window title as text, and false, -1 or empty for the rest.
 */
#include "ControlBehavior.h"

#include "ComboBox.h"
#include "CommandIds.h"
#include "DialogFont.h"
#include "ListBox.h"
#include "ListCtrl.h"
#include "ListRows.h"
#include "ResourceChain.h"
#include "WindowControls.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <array>

namespace plat {

namespace {

// The dynamic property that setKind writes and kindOf reads; a widget without it has no kind.
const char* const kKindProperty = "plat.controlKind";

QString textOf(const ControlTemplate& c)
{
    // A template entry with a null text gives an empty QString.
    return c.text ? QString::fromUtf8(c.text) : QString();
}

void applyFrame(QFrame* frame, unsigned style)
{
    // Qt frames are kept only when the template asks for a border; without the Border bit the
    // frame is removed.
    if (!(style & ctl::Border))
        frame->setFrameShape(QFrame::NoFrame);
}

Qt::ScrollBarPolicy scrollPolicy(unsigned style, unsigned flag)
{
    // The template bit only allows the bar; without it the bar is never shown.
    return (style & flag) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
}

bool usable(const QWidget* w)
{
    // Acting for a user needs an existing, enabled widget; a disabled control refuses clicks,
    // typing and choices just as it would for a person.
    return w && w->isEnabled();
}

class StaticBehavior : public ControlBehavior {
public:
    QWidget* create(const ControlTemplate& c, const DialogFont&) const override
    {
        auto* label = new QLabel(textOf(c));
        // Plain text, so markup characters in a template text are shown literally; word wrap lets
        // long texts fill the template rectangle.
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        Qt::Alignment horizontal = Qt::AlignLeft;
        // Center wins over Right when both bits are set; with neither bit set the text is
        // left-aligned.
        if (c.style & ctl::Center)
            horizontal = Qt::AlignHCenter;
        else if (c.style & ctl::Right)
            horizontal = Qt::AlignRight;
        label->setAlignment(horizontal | Qt::AlignTop);
        return label;
    }
    bool isDecoration() const override { return true; }
    QString text(const QWidget* w) const override
    {
        auto* label = qobject_cast<const QLabel*>(w);
        // Falls back to the base window-title text when the widget is not a label.
        return label ? label->text() : ControlBehavior::text(w);
    }
    bool setText(QWidget* w, const QString& text) const override
    {
        auto* label = qobject_cast<QLabel*>(w);
        if (!label)
            return ControlBehavior::setText(w, text);
        label->setText(text);
        return true;
    }
};

// Takes over the label's text handling; only creation differs.
class PictureBehavior : public StaticBehavior {
public:
    QWidget* create(const ControlTemplate& c, const DialogFont&) const override
    {
        auto* picture = new QLabel;
        // A framed picture draws a black box, because the frame is painted in the WindowText
        // colour.
        if (c.style & ctl::Frame) {
            picture->setFrameShape(QFrame::Box);
            QPalette palette = picture->palette();
            palette.setColor(QPalette::WindowText, Qt::black);
            picture->setPalette(palette);
        }
        // With the bitmap style, the template text holds the bitmap's resource number as an
        // integer; a text that is not a number gives 0.
        if (c.style & ctl::Bitmap)
            picture->setPixmap(QPixmap::fromImage(loadBitmap(textOf(c).toInt())));
        return picture;
    }
};

class EditBehavior : public ControlBehavior {
public:
    QWidget* create(const ControlTemplate& c, const DialogFont&) const override
    {
        const QString text = textOf(c);
        // A multiline edit becomes a QPlainTextEdit and any other edit a QLineEdit, so the methods
        // below check for both types.
        if (c.style & ctl::Multiline) {
            auto* edit = new QPlainTextEdit(text);
            edit->setReadOnly(c.style & ctl::ReadOnly);
            // The scroll bar is shown always or never, following the VScroll bit; it is never
            // shown only as needed.
            edit->setVerticalScrollBarPolicy((c.style & ctl::VScroll) ? Qt::ScrollBarAlwaysOn
                                                                      : Qt::ScrollBarAlwaysOff);
            // Tab moves to the next control instead of being inserted into the text, as it does in
            // a dialog.
            edit->setTabChangesFocus(true);
            return edit;
        }
        auto* edit = new QLineEdit(text);
        edit->setReadOnly(c.style & ctl::ReadOnly);
        if (c.style & ctl::Password)
            edit->setEchoMode(QLineEdit::Password);
        // Typing is limited to digits; a text set by the program is taken as it is.
        if (c.style & ctl::Number)
            edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
        return edit;
    }
    // Every text change, typed or set by the program, reaches the window as EN_CHANGE with the
    // control's ID. The window object is the connection's context, so the connection ends with it.
    void route(QWidget* w, int id, unsigned, WindowControls& window) const override
    {
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            QObject::connect(edit, &QLineEdit::textChanged, window.window(), [&window, id] { window.send(id, EN_CHANGE); });
        else if (auto* text = qobject_cast<QPlainTextEdit*>(w))
            QObject::connect(text, &QPlainTextEdit::textChanged, window.window(), [&window, id] { window.send(id, EN_CHANGE); });
    }
    // A single-line edit gives its text and a multiline one its plain text; any other widget uses
    // the base title.
    QString text(const QWidget* w) const override
    {
        if (auto* edit = qobject_cast<const QLineEdit*>(w))
            return edit->text();
        if (auto* text = qobject_cast<const QPlainTextEdit*>(w))
            return text->toPlainText();
        return ControlBehavior::text(w);
    }
    bool setText(QWidget* w, const QString& text) const override
    {
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            edit->setText(text);
        else if (auto* plain = qobject_cast<QPlainTextEdit*>(w))
            plain->setPlainText(text);
        else
            return ControlBehavior::setText(w, text);
        return true;
    }
    // As a pasted text: the digits-only rule is not applied, the length limit is.
    bool type(QWidget* w, const QString& text) const override
    {
        // Only an enabled, writable line edit takes the text. textEdited is raised by hand because
        // setText emits only textChanged, so listeners of user edits see the text as typed.
        if (auto* edit = qobject_cast<QLineEdit*>(w); usable(edit) && !edit->isReadOnly()) {
            edit->setText(text);
            emit edit->textEdited(edit->text());
            return true;
        }
        if (auto* plain = qobject_cast<QPlainTextEdit*>(w); usable(plain) && !plain->isReadOnly()) {
            // A plain-text edit has no separate user-edit signal; its textChanged already reaches
            // the window as EN_CHANGE through route.
            plain->setPlainText(text);
            return true;
        }
        // There is no usable, writable edit, so nothing is typed.
        return false;
    }
};

class ButtonBehavior : public ControlBehavior {
public:
    // One class serves four kinds; m_kind selects the widget type and how clicks are handled.
    explicit ButtonBehavior(ControlKind kind)
        : m_kind(kind)
    {
    }

    QWidget* create(const ControlTemplate& c, const DialogFont&) const override
    {
        const QString text = textOf(c);
        switch (m_kind) {
        case ControlKind::CheckBox:
            return new QCheckBox(text);
        case ControlKind::RadioButton: {
            // Groups are the template's (see clicked), not Qt's sibling rule.
            auto* radio = new QRadioButton(text);
            radio->setAutoExclusive(false);
            return radio;
        }
        default: {
            auto* button = new QPushButton(text);
            // Only DefPushButton becomes the dialog's default button; a PushButton is explicitly
            // set as not default.
            button->setDefault(m_kind == ControlKind::DefPushButton);
            return button;
        }
        }
    }
    void route(QWidget* w, int id, unsigned style, WindowControls& window) const override
    {
        auto* button = qobject_cast<QAbstractButton*>(w);
        if (!button)
            return;
        // Set again here, so any radio button that gets routed leaves its grouping to clicked
        // rather than to Qt.
        if (m_kind == ControlKind::RadioButton)
            button->setAutoExclusive(false);
        // With the Manual style, the program sets the check state; the flag is read once and
        // captured in the handler.
        const bool manual = style & ctl::Manual;
        // The window is the connection's context, and each click goes through clicked below.
        QObject::connect(button, &QAbstractButton::clicked, window.window(),
                         [this, button, id, manual, &window] { clicked(button, id, manual, window); });
    }
    QString text(const QWidget* w) const override
    {
        auto* button = qobject_cast<const QAbstractButton*>(w);
        return button ? button->text() : ControlBehavior::text(w);
    }
    bool setText(QWidget* w, const QString& text) const override
    {
        auto* button = qobject_cast<QAbstractButton*>(w);
        if (!button)
            return ControlBehavior::setText(w, text);
        button->setText(text);
        return true;
    }
    bool click(QWidget* w) const override
    {
        auto* button = qobject_cast<QAbstractButton*>(w);
        // A missing or disabled button is not clicked; button->click() emits clicked, which route
        // has connected to the notification.
        if (!usable(button))
            return false;
        button->click();
        return true;
    }
    int checkState(const QWidget* w) const override
    {
        // Check boxes map Qt's three states to 0 (unchecked), 1 (checked) and 2 (partially
        // checked).
        if (auto* box = qobject_cast<const QCheckBox*>(w)) {
            switch (box->checkState()) {
            case Qt::Checked:
                return 1;
            case Qt::PartiallyChecked:
                return 2;
            default:
                return 0;
            }
        }
        auto* button = qobject_cast<const QAbstractButton*>(w);
        // Other buttons give 1 only when checkable and checked, so a plain push button reads 0.
        return button && button->isChecked() ? 1 : 0;
    }
    bool setCheckState(QWidget* w, int state) const override
    {
        // State 2 on a check box makes the box tristate and shows the partial state.
        if (auto* box = qobject_cast<QCheckBox*>(w); box && state == 2) {
            box->setTristate(true);
            box->setCheckState(Qt::PartiallyChecked);
            return true;
        }
        auto* button = qobject_cast<QAbstractButton*>(w);
        if (!button)
            return false;
        // A button that is not checkable is made checkable before storing the state; any nonzero
        // state checks it, so 2 on a radio button checks it.
        if (!button->isCheckable())
            button->setCheckable(true);
        button->setChecked(state != 0);
        return true;
    }

private:
    void clicked(QAbstractButton* button, int id, bool manual, WindowControls& window) const
    {
        // Push buttons go straight to the notification.
        if (m_kind == ControlKind::CheckBox || m_kind == ControlKind::RadioButton) {
            if (manual) {
                // The click's own toggle is undone: the program decides the state.
                const QSignalBlocker blocker(button);
                // Signals are blocked, so undoing the toggle fires no second toggled.
                button->setChecked(!button->isChecked());
            } else if (m_kind == ControlKind::RadioButton) {
                {
                    // With auto-exclusivity off, a click on a checked radio button unchecks it; it
                    // is put back to checked quietly, as the group's chosen member.
                    const QSignalBlocker blocker(button);
                    button->setChecked(true);
                }
                // Then every other member of the button's template group is unchecked; the group
                // comes from the window, not from widget parentage.
                for (QWidget* other : window.autoRadioGroupOf(button)) {
                    if (other != button)
                        static_cast<QAbstractButton*>(other)->setChecked(false);
                }
            }
        }
        // Every click, of any button kind, ends in BN_CLICKED with the control's ID, after the
        // check states are settled.
        window.send(id, BN_CLICKED);
    }

    // Which of the four button kinds this instance handles.
    ControlKind m_kind;
};

// A group box's mnemonic moves the focus to the first control after it. The controls
// are the window's children, not the box's, so the box's own handling (its children)
// would find nothing.
class GroupBoxBehavior : public ControlBehavior {
public:
    QWidget* create(const ControlTemplate& c, const DialogFont&) const override { return new QGroupBox(textOf(c)); }
    bool isDecoration() const override { return true; }
    void route(QWidget* w, int, unsigned, WindowControls& window) const override
    {
        // The filter is parented to the box, so it is deleted with the box.
        w->installEventFilter(new MnemonicFilter(w, window));
    }
    QString text(const QWidget* w) const override
    {
        auto* group = qobject_cast<const QGroupBox*>(w);
        return group ? group->title() : ControlBehavior::text(w);
    }
    bool setText(QWidget* w, const QString& text) const override
    {
        auto* group = qobject_cast<QGroupBox*>(w);
        if (!group)
            return ControlBehavior::setText(w, text);
        group->setTitle(text);
        return true;
    }

private:
    class MnemonicFilter : public QObject {
    public:
        MnemonicFilter(QWidget* box, WindowControls& window)
            : QObject(box)
            , m_window(window)
        {
        }
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            // Only the mnemonic shortcut is taken over; every other event goes on to the box.
            if (event->type() != QEvent::Shortcut)
                return false;
            // The window is given the box itself and finds the focusable control after it. If
            // there is none, the shortcut is still consumed.
            if (QWidget* target = m_window.nextFocusable(static_cast<QWidget*>(watched)))
                target->setFocus(Qt::ShortcutFocusReason);
            return true;
        }

    private:
        WindowControls& m_window;
    };
};

class ComboBehavior : public ControlBehavior {
public:
    QWidget* create(const ControlTemplate& c, const DialogFont& font) const override
    {
        auto* combo = new ComboBox;
        // Editable unless the style is a drop-down list. NoInsert keeps Enter from adding the
        // typed text as a new entry.
        combo->setEditable(!(c.style & ctl::DropDownList));
        combo->setInsertPolicy(QComboBox::NoInsert);
        // New entries then find their sorted place through ComboBox::addString.
        combo->setSorted(c.style & ctl::Sorted);
        // The template height is that of the dropped-down list.
        const int rowHeight = font.baseUnits().height();
        // Visible rows are the list height in pixels divided by the row height, minus one for the
        // box's own row. For example, a 100-pixel list at 13 pixels per row shows 6. The minimum
        // is one, and a zero row height leaves Qt's default.
        if (rowHeight > 0)
            combo->setMaxVisibleItems(qMax(1, font.yToPixels(c.cy) / rowHeight - 1));
        return combo;
    }
    void route(QWidget* w, int id, unsigned, WindowControls& window) const override
    {
        auto* combo = qobject_cast<QComboBox*>(w);
        if (!combo)
            return;
        // activated fires on a user choice and on choose below, not on changes made by the
        // program. textEdited likewise reports only typing, so both notifications follow the user.
        QObject::connect(combo, &QComboBox::activated, window.window(), [&window, id] { window.send(id, CBN_SELCHANGE); });
        if (QLineEdit* edit = combo->lineEdit())
            QObject::connect(edit, &QLineEdit::textEdited, window.window(), [&window, id] { window.send(id, CBN_EDITCHANGE); });
    }
    // The template height covers the dropped-down list, so the closed box keeps the template's
    // position and width but takes its own natural height.
    void adjustGeometry(const QWidget* w, QRect& rect) const override { rect.setHeight(w->sizeHint().height()); }
    QString text(const QWidget* w) const override
    {
        auto* combo = qobject_cast<const QComboBox*>(w);
        return combo ? combo->currentText() : ControlBehavior::text(w);
    }
    bool setText(QWidget* w, const QString& text) const override
    {
        auto* combo = qobject_cast<QComboBox*>(w);
        if (!combo)
            return ControlBehavior::setText(w, text);
        // A drop-down list has no text of its own; it can only show one of its entries.
        if (combo->isEditable())
            combo->setEditText(text);
        else
            combo->setCurrentIndex(combo->findText(text, Qt::MatchFixedString));
        return true;
    }
    bool type(QWidget* w, const QString& text) const override
    {
        auto* combo = qobject_cast<QComboBox*>(w);
        // Only an enabled, editable combo box can be typed into.
        if (!usable(combo) || !combo->isEditable())
            return false;
        combo->setEditText(text);
        // setEditText emits no textEdited, so it is raised by hand and route sends CBN_EDITCHANGE.
        // An editable combo box always has a line edit.
        emit combo->lineEdit()->textEdited(text);
        return true;
    }
    bool choose(QWidget* w, int index) const override
    {
        auto* combo = qobject_cast<QComboBox*>(w);
        // Disabled combo boxes and out-of-range indexes refuse the choice.
        if (!usable(combo) || index < 0 || index >= combo->count())
            return false;
        combo->setCurrentIndex(index);
        // Both activation signals are raised after the index changes, as a user's pick would raise
        // them; setCurrentIndex alone raises neither.
        emit combo->activated(index);
        emit combo->textActivated(combo->itemText(index));
        return true;
    }
    QStringList entries(const QWidget* w) const override
    {
        QStringList texts;
        if (auto* combo = qobject_cast<const QComboBox*>(w)) {
            for (int i = 0; i < combo->count(); ++i)
                texts.append(combo->itemText(i));
        }
        return texts;
    }
    QVariant entryData(const QWidget* w, int index) const override
    {
        auto* combo = qobject_cast<const QComboBox*>(w);
        // Item data is read under Qt::UserRole, where addString stored it.
        return combo ? combo->itemData(index) : QVariant();
    }
    int currentIndex(const QWidget* w) const override
    {
        auto* combo = qobject_cast<const QComboBox*>(w);
        return combo ? combo->currentIndex() : -1;
    }
};

class ListBoxBehavior : public ControlBehavior {
public:
    QWidget* create(const ControlTemplate& c, const DialogFont&) const override
    {
        auto* list = new ListBox;
        list->setSorted(c.style & ctl::Sorted);
        list->setVerticalScrollBarPolicy(scrollPolicy(c.style, ctl::VScroll));
        list->setHorizontalScrollBarPolicy(scrollPolicy(c.style, ctl::HScroll));
        applyFrame(list, c.style);
        return list;
    }
    void route(QWidget* w, int id, unsigned style, WindowControls& window) const override
    {
        auto* list = qobject_cast<ListBox*>(w);
        // Without the Notify style, the list sends no notifications at all.
        if (!list || !(style & ctl::Notify))
            return;
        // ListBox's own user-only signals are used, so selections made by the program send
        // nothing.
        QObject::connect(list, &ListBox::selectionChangedByUser, window.window(), [&window, id] { window.send(id, LBN_SELCHANGE); });
        QObject::connect(list, &ListBox::doubleClickedByUser, window.window(), [&window, id] { window.send(id, LBN_DBLCLK); });
    }
    bool choose(QWidget* w, int index) const override
    {
        auto* list = qobject_cast<QListWidget*>(w);
        if (!usable(list) || index < 0 || index >= list->count())
            return false;
        // The previous row is kept, so choosing the row that is already current sends no
        // LBN_SELCHANGE.
        const int before = list->currentRow();
        list->setCurrentRow(index);
        if (auto* box = qobject_cast<ListBox*>(list); box && before != index)
            emit box->selectionChangedByUser();
        return true;
    }
    QStringList entries(const QWidget* w) const override
    {
        QStringList texts;
        if (auto* list = qobject_cast<const QListWidget*>(w)) {
            for (int i = 0; i < list->count(); ++i)
                texts.append(list->item(i)->text());
        }
        return texts;
    }
    QVariant entryData(const QWidget* w, int index) const override
    {
        auto* list = qobject_cast<const QListWidget*>(w);
        // item() gives null for an index out of range, which yields an empty QVariant.
        return list && list->item(index) ? list->item(index)->data(Qt::UserRole) : QVariant();
    }
    int currentIndex(const QWidget* w) const override
    {
        auto* list = qobject_cast<const QListWidget*>(w);
        return list ? list->currentRow() : -1;
    }
};

// The list view kind: the platform's list control, which offers its rows to a seam
// through ListRows.
class ListControlBehavior : public ControlBehavior {
public:
    // The list control reads its view style, columns and so on from the template style bits.
    QWidget* create(const ControlTemplate& c, const DialogFont&) const override { return new ListCtrl(nullptr, c.style); }
    void route(QWidget* w, int id, unsigned, WindowControls& window) const override
    {
        if (auto* list = qobject_cast<ListCtrl*>(w))
            QObject::connect(list, &ListCtrl::itemChanged, window.window(), [&window, id] { window.send(id, LVN_ITEMCHANGED); });
    }
    bool choose(QWidget* w, int index) const override
    {
        ListRows* rows = rowsOf(w);
        // The widget must be enabled and offer ListRows; selectRowAsUser decides whether the row
        // can be chosen.
        return usable(w) && rows && rows->selectRowAsUser(index);
    }
    QStringList entries(const QWidget* w) const override
    {
        QStringList texts;
        if (const ListRows* rows = rowsOf(w)) {
            for (int i = 0; i < rows->rowCount(); ++i)
                texts.append(rows->rowTexts(i).value(0));
        }
        return texts;
    }
    QVariant entryData(const QWidget* w, int index) const override
    {
        auto* list = qobject_cast<const ListCtrl*>(w);
        // Indexes outside 0 to GetItemCount()-1 give an empty QVariant without asking the control.
        return list && index >= 0 && index < list->GetItemCount() ? QVariant::fromValue(list->GetItemData(index)) : QVariant();
    }
    int currentIndex(const QWidget* w) const override
    {
        const ListRows* rows = rowsOf(w);
        return rows ? rows->selectedRow() : -1;
    }

    // A cross-cast to the ListRows interface, which is null when the widget does not implement it;
    // const is removed so that choose can select through the same helper.
    static ListRows* rowsOf(const QWidget* w) { return dynamic_cast<ListRows*>(const_cast<QWidget*>(w)); }
};

// A tab control: a bare tab bar, or the tabs of a tab widget (a sheet's).
class TabBehavior : public ControlBehavior {
public:
    // A template tab control is a bare bar; a sheet's tab widget is reached through barOf.
    QWidget* create(const ControlTemplate&, const DialogFont&) const override { return new QTabBar; }
    QStringList entries(const QWidget* w) const override
    {
        QStringList texts;
        if (const QTabBar* bar = barOf(w)) {
            for (int i = 0; i < bar->count(); ++i)
                texts.append(bar->tabText(i));
        }
        return texts;
    }
    int currentIndex(const QWidget* w) const override
    {
        const QTabBar* bar = barOf(w);
        return bar ? bar->currentIndex() : -1;
    }
    // A click on a tab: the bar reports the click, then the change.
    bool choose(QWidget* w, int index) const override
    {
        QTabBar* bar = barOf(w);
        // Disabled widgets, disabled tabs and out-of-range indexes refuse the choice, as a user's
        // click on them would.
        if (!usable(w) || !bar || index < 0 || index >= bar->count() || !bar->isTabEnabled(index))
            return false;
        emit bar->tabBarClicked(index);
        // setCurrentIndex emits currentChanged only when the index actually differs.
        bar->setCurrentIndex(index);
        return true;
    }

private:
    static QTabBar* barOf(const QWidget* w)
    {
        // A tab widget is asked for its bar and a bare bar is cast directly; any other widget
        // gives null.
        if (auto* tabs = qobject_cast<const QTabWidget*>(w))
            return tabs->tabBar();
        return qobject_cast<QTabBar*>(const_cast<QWidget*>(w));
    }
};

class SpinBehavior : public ControlBehavior {
public:
    QWidget* create(const ControlTemplate&, const DialogFont&) const override { return new QSpinBox; }
    QString text(const QWidget* w) const override
    {
        auto* spin = qobject_cast<const QSpinBox*>(w);
        // The spin box's displayed text, prefix and suffix included.
        return spin ? spin->text() : ControlBehavior::text(w);
    }
};

class ProgressBehavior : public ControlBehavior {
public:
    QWidget* create(const ControlTemplate&, const DialogFont&) const override { return new QProgressBar; }
};

// Kinds are used as table indexes, so the table spans 0 through Progress.
constexpr std::size_t kKindCount = static_cast<std::size_t>(ControlKind::Progress) + 1;

std::array<std::unique_ptr<ControlBehavior>, kKindCount>& registry()
{
    // Built once, on the first call, by a lambda; a function-local static is initialized only
    // once, even with concurrent callers.
    static std::array<std::unique_ptr<ControlBehavior>, kKindCount> behaviors = [] {
        std::array<std::unique_ptr<ControlBehavior>, kKindCount> b;
        // Each slot takes ownership of its raw pointer through reset.
        auto set = [&b](ControlKind kind, ControlBehavior* behavior) { b[static_cast<std::size_t>(kind)].reset(behavior); };
        set(ControlKind::Static, new StaticBehavior);
        set(ControlKind::Edit, new EditBehavior);
        set(ControlKind::PushButton, new ButtonBehavior(ControlKind::PushButton));
        set(ControlKind::DefPushButton, new ButtonBehavior(ControlKind::DefPushButton));
        set(ControlKind::CheckBox, new ButtonBehavior(ControlKind::CheckBox));
        set(ControlKind::RadioButton, new ButtonBehavior(ControlKind::RadioButton));
        set(ControlKind::GroupBox, new GroupBoxBehavior);
        set(ControlKind::ComboBox, new ComboBehavior);
        set(ControlKind::ListBox, new ListBoxBehavior);
        set(ControlKind::ListControl, new ListControlBehavior);
        set(ControlKind::Tab, new TabBehavior);
        set(ControlKind::Picture, new PictureBehavior);
        set(ControlKind::Spin, new SpinBehavior);
        set(ControlKind::Progress, new ProgressBehavior);
        return b;
    }();
    return behaviors;
}

} // namespace

ControlBehavior::~ControlBehavior() = default;

// Default hooks: no signals are routed, and geometry stays as the template gives it.
void ControlBehavior::route(QWidget*, int, unsigned, WindowControls&) const
{
}

void ControlBehavior::adjustGeometry(const QWidget*, QRect&) const
{
}

QString ControlBehavior::text(const QWidget* w) const
{
    // The base text is the window title, which every QWidget has; a null widget gives empty.
    return w ? w->windowTitle() : QString();
}

bool ControlBehavior::setText(QWidget* w, const QString& text) const
{
    if (!w)
        return false;
    w->setWindowTitle(text);
    return true;
}

// Defaults for kinds that cannot be typed into, clicked, chosen or checked: false, -1 for no check
// state or no current entry, and empty lists and data.
bool ControlBehavior::type(QWidget*, const QString&) const { return false; }
bool ControlBehavior::click(QWidget*) const { return false; }
bool ControlBehavior::choose(QWidget*, int) const { return false; }
int ControlBehavior::checkState(const QWidget*) const { return -1; }
bool ControlBehavior::setCheckState(QWidget*, int) const { return false; }
QStringList ControlBehavior::entries(const QWidget*) const { return {}; }
QVariant ControlBehavior::entryData(const QWidget*, int) const { return {}; }
int ControlBehavior::currentIndex(const QWidget*) const { return -1; }

const ControlBehavior& ControlBehavior::of(ControlKind kind)
{
    // Indexes the table directly; the kind must be one the table holds a behavior for.
    return *registry()[static_cast<std::size_t>(kind)];
}

bool ControlBehavior::kindOf(const QWidget* widget, ControlKind& kind)
{
    // A null widget, or one never tagged through setKind, gives an invalid QVariant; the call
    // returns false and leaves kind untouched.
    const QVariant value = widget ? widget->property(kKindProperty) : QVariant();
    if (!value.isValid())
        return false;
    kind = static_cast<ControlKind>(value.toInt());
    return true;
}

const ControlBehavior* ControlBehavior::ofWidget(const QWidget* widget)
{
    ControlKind kind;
    // Null when the widget carries no kind.
    return kindOf(widget, kind) ? &of(kind) : nullptr;
}

void ControlBehavior::setKind(QWidget* widget, ControlKind kind)
{
    // Stored as an int, which kindOf casts back to the enum.
    widget->setProperty(kKindProperty, static_cast<int>(kind));
}

bool ControlBehavior::registerKind(ControlKind kind, std::unique_ptr<ControlBehavior> behavior)
{
    // A null behavior is refused and the old one stays. Otherwise the slot's previous behavior is
    // destroyed and the new one serves every later lookup.
    if (!behavior)
        return false;
    registry()[static_cast<std::size_t>(kind)] = std::move(behavior);
    return true;
}

} // namespace plat
