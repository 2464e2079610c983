/*
 * Draws push buttons, tab items and tab panes through a window's QStyle in place of a native
 * theme. OpenThemeData records a window and a kind. IsActive then needs that window alive and its
 * style themed. owns lets a button theme handle only PushButton and a tab theme only TabItem and
 * TabPane. Each drawing or measuring call maps the State to QStyle flags, fills a style option
 * from the window and hands it to the style.
 */
#include "CXPTheme.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionTab>
#include <QStyleOptionTabWidgetFrame>

namespace {

QStyle::State styleState(CXPTheme::State state)
{
    QStyle::State s = QStyle::State_Enabled;
    switch (state) {
    case CXPTheme::Normal: s |= QStyle::State_Raised; break;
    case CXPTheme::Hot: s |= QStyle::State_Raised | QStyle::State_MouseOver; break;
    case CXPTheme::Pressed: s |= QStyle::State_Sunken; break;
    // Assignment rather than |= drops State_Enabled, so the style draws the part as disabled.
    case CXPTheme::Disabled: s = QStyle::State_Raised; break;
    case CXPTheme::Selected: s |= QStyle::State_Selected; break;
    }
    return s;
}

template <class Option> void prepare(Option& option, QWidget* window, CXPTheme::State state, const QRect& rect)
{
    option.initFrom(window);
    option.rect = rect;
    // initFrom copies the window's whole state, but only its focus flag is kept; every other flag
    // comes from state, so the window's own hover or enabled state cannot leak in.
    option.state = styleState(state) | (option.state & QStyle::State_HasFocus);
}

} // namespace

bool CXPTheme::IsThemedStyle(const QStyle* style)
{
    // Any style not named windows (compared without case) counts as themed; a null style counts as
    // unthemed.
    return style && style->name().compare(QLatin1String("windows"), Qt::CaseInsensitive) != 0;
}

bool CXPTheme::IsAppThemed()
{
    // Before a QApplication exists qApp is null, and the answer is false.
    return IsThemedStyle(qApp ? QApplication::style() : nullptr);
}

bool CXPTheme::OpenThemeData(QWidget* window, Kind kind)
{
    m_window = window;
    // A null window forces NoTheme, so the open fails and IsActive stays false.
    m_kind = window ? kind : NoTheme;
    return m_kind != NoTheme;
}

void CXPTheme::CloseThemeData()
{
    m_window = nullptr;
    m_kind = NoTheme;
}

bool CXPTheme::IsActive() const
{
    return m_kind != NoTheme && m_window && IsThemedStyle(m_window->style());
}

bool CXPTheme::owns(Part part) const
{
    return part == PushButton ? m_kind == ButtonTheme : m_kind == TabTheme;
}

bool CXPTheme::DrawThemeBackground(QPainter* painter, Part part, State state, const QRect& rect,
                                   const QRect* clip) const
{
    // A part the open kind does not own draws nothing: for example, TabPane on a ButtonTheme
    // returns false.
    if (!painter || !IsActive() || !owns(part))
        return false;
    QWidget* window = m_window;
    QStyle* style = window->style();
    // save and restore keep the clip and any state the style changes from reaching the caller's
    // later painting.
    painter->save();
    if (clip)
        painter->setClipRect(*clip, Qt::IntersectClip);
    switch (part) {
    case PushButton: {
        QStyleOptionButton option;
        prepare(option, window, state, rect);
        style->drawControl(QStyle::CE_PushButtonBevel, &option, painter, window);
        break;
    }
    case TabItem: {
        QStyleOptionTab option;
        prepare(option, window, state, rect);
        style->drawControl(QStyle::CE_TabBarTabShape, &option, painter, window);
        break;
    }
    case TabPane: {
        QStyleOptionTabWidgetFrame option;
        prepare(option, window, state, rect);
        style->drawPrimitive(QStyle::PE_FrameTabWidget, &option, painter, window);
        break;
    }
    }
    painter->restore();
    return true;
}

QRect CXPTheme::GetThemeBackgroundContentRect(Part part, State state, const QRect& rect) const
{
    // Inactive or foreign parts get rect back unchanged, so callers can lay out content the same
    // way whether or not a theme applies.
    if (!IsActive() || !owns(part))
        return rect;
    QWidget* window = m_window;
    QStyle* style = window->style();
    switch (part) {
    case PushButton: {
        QStyleOptionButton option;
        prepare(option, window, state, rect);
        return style->subElementRect(QStyle::SE_PushButtonContents, &option, window);
    }
    case TabItem: {
        QStyleOptionTab option;
        prepare(option, window, state, rect);
        return style->subElementRect(QStyle::SE_TabBarTabText, &option, window);
    }
    case TabPane: {
        QStyleOptionTabWidgetFrame option;
        prepare(option, window, state, rect);
        return style->subElementRect(QStyle::SE_TabWidgetTabContents, &option, window);
    }
    }
    return rect;
}
