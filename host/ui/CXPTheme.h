#pragma once
// Themed drawing of buttons and tabs. The style in use stands for the theme: an
// application is themed unless it runs the classic unthemed style, and a theme opened
// for a window draws with that window's style.
#include <QPointer>
#include <QRect>
#include <QWidget>

class QPainter;
class QStyle;

class CXPTheme {
public:
    enum Kind { NoTheme, ButtonTheme, TabTheme };
    enum Part { PushButton, TabItem, TabPane };
    enum State { Normal, Hot, Pressed, Disabled, Selected };

    CXPTheme() = default;

    // Whether a style is a theme: any but the classic unthemed one. The one place that
    // decides it, for the host's drawing and the module's buttons alike.
    static bool IsThemedStyle(const QStyle* style);
    // Whether the application draws with a theme (its style is a theme).
    static bool IsAppThemed();
    // Opens the theme of kind for window (which may die first: the theme then closes).
    // False for NoTheme or a null window.
    bool OpenThemeData(QWidget* window, Kind kind);
    void CloseThemeData();
    // Whether a theme is open for a live window whose style (its own, else the
    // application's) is a theme.
    bool IsActive() const;

    // Draws part in state over rect through the window's style, limited to clip when
    // given; false (nothing drawn) when the theme is not active or part is not of it.
    bool DrawThemeBackground(QPainter* painter, Part part, State state, const QRect& rect,
                             const QRect* clip = nullptr) const;
    // The area inside part's frame where content goes; rect itself when inactive.
    QRect GetThemeBackgroundContentRect(Part part, State state, const QRect& rect) const;

private:
    bool owns(Part part) const;

    QPointer<QWidget> m_window; // the window the theme was opened for
    Kind m_kind = NoTheme;
};
