#pragma once
// A push button that the program draws itself, as an owner-drawn button is: every paint
// calls DrawItem with the item's rectangle and state. It also carries window timers
// (SetTimer / KillTimer / OnTimer), which stop when the button is destroyed.
#include "WindowTimers.h"

#include <QPushButton>

class QPainter;

namespace plat {

struct DrawItemState {
    QRect rect;            // the whole button, in its own coordinates
    bool disabled = false;
    bool focused = false;  // the button has the keyboard focus
    bool selected = false; // held down
};

class OwnerDrawButton : public QPushButton {
    Q_OBJECT
public:
    explicit OwnerDrawButton(QWidget* parent = nullptr);
    ~OwnerDrawButton() override;

    void SetTimer(int timerId, int milliseconds) { m_timers.set(timerId, milliseconds); }
    void KillTimer(int timerId) { m_timers.kill(timerId); }
    bool isTimerRunning(int timerId) const { return m_timers.isRunning(timerId); }

    // What a paint would show now, as an image (for looking at the button in tests).
    QImage renderItem();

protected:
    // Draws the whole button.
    virtual void DrawItem(QPainter& painter, const DrawItemState& state) = 0;
    virtual void OnTimer(int timerId);

    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    DrawItemState currentState() const;

    WindowTimers m_timers{this};
};

} // namespace plat
