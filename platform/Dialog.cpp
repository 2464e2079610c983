#include "Dialog.h"

#include "CommandIds.h"
#include "ComboBox.h"
#include "ListBox.h"
#include "ListCtrl.h"
#include "ResourceChain.h"
#include "TestSeam.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabBar>
#include <QTimerEvent>

namespace plat {

namespace {

QString textOf(const ControlTemplate& c)
{
    return c.text ? QString::fromUtf8(c.text) : QString();
}

bool hasMnemonic(const QString& text)
{
    return text.contains(QRegularExpression(QStringLiteral("&[^&]")));
}

void applyFrame(QFrame* frame, unsigned style)
{
    if (!(style & ctl::Border))
        frame->setFrameShape(QFrame::NoFrame);
}

Qt::ScrollBarPolicy scrollPolicy(unsigned style, unsigned flag)
{
    return (style & flag) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
}

} // namespace

Dialog::Dialog(int templateId, QWidget* parent)
    : QDialog(parent)
    , m_templateId(templateId)
    , m_template(findDialogTemplate(templateId))
{
    // A page lives inside its parent rather than in a window of its own.
    if (isChildPage())
        setWindowFlags(Qt::Widget);
}

Dialog::~Dialog() = default;

bool Dialog::isChildPage() const
{
    return m_template && m_template->style == DialogStyle::Child;
}

QWidget* Dialog::CreateControl(const ControlTemplate& c)
{
    const QString text = textOf(c);
    switch (c.kind) {
    case ControlKind::Static: {
        auto* label = new QLabel(text);
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        Qt::Alignment horizontal = Qt::AlignLeft;
        if (c.style & ctl::Center)
            horizontal = Qt::AlignHCenter;
        else if (c.style & ctl::Right)
            horizontal = Qt::AlignRight;
        label->setAlignment(horizontal | Qt::AlignTop);
        return label;
    }
    case ControlKind::Edit: {
        if (c.style & ctl::Multiline) {
            auto* edit = new QPlainTextEdit(text);
            edit->setReadOnly(c.style & ctl::ReadOnly);
            edit->setVerticalScrollBarPolicy((c.style & ctl::VScroll) ? Qt::ScrollBarAlwaysOn
                                                                      : Qt::ScrollBarAlwaysOff);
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
    case ControlKind::PushButton:
    case ControlKind::DefPushButton: {
        auto* button = new QPushButton(text);
        button->setDefault(c.kind == ControlKind::DefPushButton);
        return button;
    }
    case ControlKind::CheckBox:
        return new QCheckBox(text);
    case ControlKind::RadioButton: {
        // Groups are the template's (see buttonClicked), not Qt's sibling rule.
        auto* radio = new QRadioButton(text);
        radio->setAutoExclusive(false);
        return radio;
    }
    case ControlKind::GroupBox:
        return new QGroupBox(text);
    case ControlKind::ComboBox: {
        auto* combo = new ComboBox;
        combo->setEditable(!(c.style & ctl::DropDownList));
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setSorted(c.style & ctl::Sorted);
        // The template height is that of the dropped-down list.
        const int rowHeight = m_font.baseUnits().height();
        if (rowHeight > 0)
            combo->setMaxVisibleItems(qMax(1, m_font.yToPixels(c.cy) / rowHeight - 1));
        return combo;
    }
    case ControlKind::ListBox: {
        auto* list = new ListBox;
        list->setSorted(c.style & ctl::Sorted);
        list->setVerticalScrollBarPolicy(scrollPolicy(c.style, ctl::VScroll));
        list->setHorizontalScrollBarPolicy(scrollPolicy(c.style, ctl::HScroll));
        applyFrame(list, c.style);
        return list;
    }
    case ControlKind::ListControl:
        return new ListCtrl(nullptr, c.style);
    case ControlKind::Tab:
        return new QTabBar;
    case ControlKind::Picture: {
        auto* picture = new QLabel;
        if (c.style & ctl::Frame) {
            picture->setFrameShape(QFrame::Box);
            QPalette palette = picture->palette();
            palette.setColor(QPalette::WindowText, Qt::black);
            picture->setPalette(palette);
        }
        if (c.style & ctl::Bitmap)
            picture->setPixmap(QPixmap::fromImage(loadBitmap(text.toInt())));
        return picture;
    }
    case ControlKind::Spin:
        return new QSpinBox;
    case ControlKind::Progress:
        return new QProgressBar;
    }
    return nullptr;
}

bool Dialog::buildWindow()
{
    if (!m_template)
        return false;
    destroyControls();
    setWindowTitle(QString::fromUtf8(m_template->title ? m_template->title : ""));
    m_font = DialogFont(*m_template);
    setFont(m_font.font());
    const QSize size = m_font.toPixels(QRect(0, 0, m_template->cx, m_template->cy)).size();
    if (isChildPage())
        resize(size);
    else
        setFixedSize(size);

    int group = 0;
    for (const ControlTemplate& c : m_template->controls) {
        if (c.style & ctl::Group)
            ++group;
        QWidget* widget = CreateControl(c);
        if (!widget)
            continue;
        widget->setParent(this);
        widget->setProperty("controlId", c.id);
        const Control control{&c, widget, group};
        m_controls.append(control);
        if (c.id != IDC_STATIC && !m_byId.contains(c.id))
            m_byId.insert(c.id, widget);
        place(control);
        routeEvents(control);
    }
    attachMnemonics();
    m_windowCreated = true;
    return true;
}

void Dialog::destroyControls()
{
    for (const Control& c : std::as_const(m_controls))
        delete c.widget;
    m_controls.clear();
    m_byId.clear();
    m_windowCreated = false;
}

void Dialog::place(const Control& control)
{
    const ControlTemplate& c = *control.resource;
    QWidget* w = control.widget;
    QRect rect = m_font.toPixels(QRect(c.x, c.y, c.cx, c.cy));
    if (c.kind == ControlKind::ComboBox)
        rect.setHeight(w->sizeHint().height());
    w->setGeometry(rect);
    w->setEnabled(!(c.style & ctl::Disabled));
    w->setVisible(!(c.style & ctl::Hidden));
    if ((c.style & ctl::NoTabStop) && (w->focusPolicy() & Qt::TabFocus))
        w->setFocusPolicy(Qt::ClickFocus);
}

void Dialog::routeEvents(const Control& control)
{
    const int id = control.resource->id;
    QWidget* w = control.widget;
    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        connect(button, &QAbstractButton::clicked, this, [this, button, control] { buttonClicked(button, control); });
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        connect(combo, &QComboBox::activated, this, [this, id] { sendCommand(id, CBN_SELCHANGE); });
        if (QLineEdit* edit = combo->lineEdit())
            connect(edit, &QLineEdit::textEdited, this, [this, id] { sendCommand(id, CBN_EDITCHANGE); });
    } else if (auto* list = qobject_cast<ListBox*>(w)) {
        if (control.resource->style & ctl::Notify) {
            connect(list, &ListBox::selectionChangedByUser, this, [this, id] { sendCommand(id, LBN_SELCHANGE); });
            connect(list, &ListBox::doubleClickedByUser, this, [this, id] { sendCommand(id, LBN_DBLCLK); });
        }
    } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        connect(edit, &QLineEdit::textChanged, this, [this, id] { sendCommand(id, EN_CHANGE); });
    } else if (auto* text = qobject_cast<QPlainTextEdit*>(w)) {
        connect(text, &QPlainTextEdit::textChanged, this, [this, id] { sendCommand(id, EN_CHANGE); });
    }
}

void Dialog::buttonClicked(QAbstractButton* button, const Control& control)
{
    const ControlTemplate& c = *control.resource;
    if (c.kind == ControlKind::CheckBox || c.kind == ControlKind::RadioButton) {
        if (c.style & ctl::Manual) {
            // The click's own toggle is undone: the program decides the state.
            const QSignalBlocker blocker(button);
            button->setChecked(!button->isChecked());
        } else if (c.kind == ControlKind::RadioButton) {
            {
                const QSignalBlocker blocker(button);
                button->setChecked(true);
            }
            for (const Control& other : std::as_const(m_controls)) {
                if (other.widget != button && other.group == control.group
                    && other.resource->kind == ControlKind::RadioButton && !(other.resource->style & ctl::Manual)) {
                    static_cast<QAbstractButton*>(other.widget)->setChecked(false);
                }
            }
        }
    }
    sendCommand(c.id, BN_CLICKED);
}

void Dialog::attachMnemonics()
{
    // A label's mnemonic moves the focus to the next control that takes it.
    for (qsizetype i = 0; i < m_controls.size(); ++i) {
        auto* label = qobject_cast<QLabel*>(m_controls[i].widget);
        if (!label || m_controls[i].resource->kind != ControlKind::Static || !hasMnemonic(label->text()))
            continue;
        for (qsizetype j = i + 1; j < m_controls.size(); ++j) {
            const ControlKind kind = m_controls[j].resource->kind;
            if (kind != ControlKind::Static && kind != ControlKind::GroupBox && kind != ControlKind::Picture) {
                label->setBuddy(m_controls[j].widget);
                break;
            }
        }
    }
}

void Dialog::focusFirstControl()
{
    for (const Control& c : std::as_const(m_controls)) {
        QWidget* w = c.widget;
        if (w->isEnabled() && !w->isHidden() && (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

int Dialog::DoModal()
{
    if (m_modalRunning || !buildWindow())
        return -1;
    m_ended = false;
    m_endCode = IDCANCEL;
    setWindowModality(Qt::ApplicationModal);
    const bool focusFirst = OnInitDialog();
    if (m_ended)
        return m_endCode;
    if (focusFirst)
        focusFirstControl();

    if (TestSeam::current()) {
        QMetaObject::invokeMethod(
            this,
            [this] {
                TestSeam* seam = TestSeam::current();
                if (seam && m_modalRunning && !m_ended)
                    seam->dialogOpened(*this);
            },
            Qt::QueuedConnection);
    }
    const QPointer<Dialog> alive(this);
    m_modalRunning = true;
    const int result = exec();
    if (!alive)
        return IDCANCEL;
    m_modalRunning = false;
    return m_ended ? m_endCode : result;
}

bool Dialog::Create(QWidget* parent)
{
    if (m_windowCreated)
        return false;
    if (parent)
        setParent(parent, isChildPage() ? Qt::Widget : Qt::Dialog);
    if (!buildWindow())
        return false;
    m_ended = false;
    if (OnInitDialog())
        focusFirstControl();
    return true;
}

void Dialog::EndDialog(int result)
{
    m_ended = true;
    m_endCode = result;
    if (isChildPage())
        hide();
    else
        done(result);
}

QWidget* Dialog::GetDlgItem(int id) const
{
    return m_byId.value(id);
}

const ControlTemplate* Dialog::controlTemplate(int id) const
{
    for (const Control& c : m_controls) {
        if (c.resource->id == id)
            return c.resource;
    }
    return nullptr;
}

QList<int> Dialog::controlIds() const
{
    QList<int> ids;
    for (const Control& c : m_controls) {
        if (c.resource->id != IDC_STATIC && !ids.contains(c.resource->id))
            ids.append(c.resource->id);
    }
    return ids;
}

QString Dialog::controlText(const QWidget* w)
{
    if (auto* edit = qobject_cast<const QLineEdit*>(w))
        return edit->text();
    if (auto* text = qobject_cast<const QPlainTextEdit*>(w))
        return text->toPlainText();
    if (auto* combo = qobject_cast<const QComboBox*>(w))
        return combo->currentText();
    if (auto* button = qobject_cast<const QAbstractButton*>(w))
        return button->text();
    if (auto* label = qobject_cast<const QLabel*>(w))
        return label->text();
    if (auto* group = qobject_cast<const QGroupBox*>(w))
        return group->title();
    if (auto* spin = qobject_cast<const QSpinBox*>(w))
        return spin->text();
    return w ? w->windowTitle() : QString();
}

bool Dialog::setControlText(QWidget* w, const QString& text)
{
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        edit->setText(text);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) {
        plain->setPlainText(text);
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        // A drop-down list has no text of its own; it can only show one of its entries.
        if (combo->isEditable())
            combo->setEditText(text);
        else
            combo->setCurrentIndex(combo->findText(text, Qt::MatchFixedString));
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        button->setText(text);
    } else if (auto* label = qobject_cast<QLabel*>(w)) {
        label->setText(text);
    } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
        group->setTitle(text);
    } else if (w) {
        w->setWindowTitle(text);
    } else {
        return false;
    }
    return true;
}

QString Dialog::GetDlgItemText(int id) const
{
    return controlText(GetDlgItem(id));
}

void Dialog::SetDlgItemText(int id, const QString& text)
{
    setControlText(GetDlgItem(id), text);
}

int Dialog::IsDlgButtonChecked(int id) const
{
    if (auto* check = dlgItem<QCheckBox>(id)) {
        switch (check->checkState()) {
        case Qt::Checked:
            return 1;
        case Qt::PartiallyChecked:
            return 2;
        default:
            return 0;
        }
    }
    auto* button = dlgItem<QAbstractButton>(id);
    return button && button->isChecked() ? 1 : 0;
}

void Dialog::CheckDlgButton(int id, int check)
{
    if (auto* box = dlgItem<QCheckBox>(id); box && check == 2) {
        box->setTristate(true);
        box->setCheckState(Qt::PartiallyChecked);
    } else if (auto* button = dlgItem<QAbstractButton>(id)) {
        button->setChecked(check != 0);
    }
}

void Dialog::SetTimer(int timerId, int milliseconds)
{
    KillTimer(timerId);
    m_timers.insert(timerId, startTimer(milliseconds));
}

void Dialog::KillTimer(int timerId)
{
    const auto it = m_timers.find(timerId);
    if (it == m_timers.end())
        return;
    killTimer(*it);
    m_timers.erase(it);
}

void Dialog::timerEvent(QTimerEvent* event)
{
    for (auto it = m_timers.cbegin(); it != m_timers.cend(); ++it) {
        if (*it == event->timerId()) {
            OnTimer(it.key());
            return;
        }
    }
    QDialog::timerEvent(event);
}

void Dialog::sendCommand(int id, int notifyCode)
{
    OnCommand(id, notifyCode);
}

bool Dialog::OnInitDialog()
{
    return true;
}

void Dialog::OnCommand(int id, int notifyCode)
{
    if (notifyCode != BN_CLICKED)
        return;
    if (id == IDOK)
        OnOK();
    else if (id == IDCANCEL)
        OnCancel();
}

void Dialog::OnOK()
{
    EndDialog(IDOK);
}

void Dialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

void Dialog::OnTimer(int)
{
}

void Dialog::reject()
{
    if (!isChildPage())
        sendCommand(IDCANCEL, BN_CLICKED);
}

void Dialog::keyPressEvent(QKeyEvent* event)
{
    if (isChildPage()) {
        // Enter and Escape belong to the window the page is embedded in.
        QWidget::keyPressEvent(event);
        return;
    }
    const bool enter = (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (enter && !qobject_cast<QPushButton*>(focusWidget())) {
        // Enter presses the default button; a dialog without one gets IDOK.
        bool hasDefault = false;
        for (const Control& c : std::as_const(m_controls))
            hasDefault = hasDefault || c.resource->kind == ControlKind::DefPushButton;
        if (!hasDefault) {
            sendCommand(IDOK, BN_CLICKED);
            return;
        }
    }
    QDialog::keyPressEvent(event);
}

} // namespace plat
