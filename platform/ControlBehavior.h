#pragma once
// What one kind of control does, kept in one place: the widget a template row makes, how
// the user's actions on it become commands, what its text is, and how a test seam or an
// automation script acts on it as the user would. One behaviour object per ControlKind is
// registered once; windows, the driver and the text helpers all ask it, so a new kind or
// a new widget class for a kind changes one object, not several switches.
//
// User-interface thread only.
#include "ControlTemplate.h"

#include <QStringList>
#include <QVariant>
#include <memory>

class QRect;
class QWidget;

namespace plat {

class DialogFont;
class WindowControls;

class ControlBehavior {
public:
    virtual ~ControlBehavior();

    // Makes the widget for a template row; the window places and parents it.
    virtual QWidget* create(const ControlTemplate& control, const DialogFont& font) const = 0;
    // Connects the user's actions on the widget to commands of its window (id and style
    // are the control's). Called once per control, also for controls added in code.
    virtual void route(QWidget* widget, int id, unsigned style, WindowControls& window) const;
    // The rectangle a template row finally gets (a combo box keeps its field's height).
    virtual void adjustGeometry(const QWidget* widget, QRect& rect) const;
    // Labels and frames: never the target of a mnemonic or of the first focus.
    virtual bool isDecoration() const { return false; }

    // The text the control shows, and setting it the way the program does.
    virtual QString text(const QWidget* widget) const;
    virtual bool setText(QWidget* widget, const QString& text) const;

    // As the user would: typing over the text (false where the user cannot type),
    // clicking, choosing an entry. Each sends the commands a real action sends.
    virtual bool type(QWidget* widget, const QString& text) const;
    virtual bool click(QWidget* widget) const;
    virtual bool choose(QWidget* widget, int index) const;

    // 1 checked, 0 unchecked, 2 indeterminate; -1 for kinds that have no check state.
    virtual int checkState(const QWidget* widget) const;
    virtual bool setCheckState(QWidget* widget, int state) const;

    // Entries of list kinds (combo box, list box, list control rows, tabs).
    virtual QStringList entries(const QWidget* widget) const;
    virtual QVariant entryData(const QWidget* widget, int index) const;
    virtual int currentIndex(const QWidget* widget) const;

    // The behaviour of a kind. Every kind has one.
    static const ControlBehavior& of(ControlKind kind);
    // The behaviour of a control made by a window (its kind is kept on the widget), or
    // null for a widget no window made or adopted.
    static const ControlBehavior* ofWidget(const QWidget* widget);
    static bool kindOf(const QWidget* widget, ControlKind& kind);
    // Marks a widget as a control of that kind.
    static void setKind(QWidget* widget, ControlKind kind);
    // Replaces the behaviour of a kind (a library that brings a better widget for it
    // registers it once, before windows are built). Returns false for a null behaviour.
    static bool registerKind(ControlKind kind, std::unique_ptr<ControlBehavior> behavior);
};

} // namespace plat
