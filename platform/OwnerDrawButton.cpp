/*
 * Gathers the button's enabled, focus and pressed flags into a DrawItemState and hands it to the
 * subclass's DrawItem, both for on-screen paints and for off-screen images. Timer events go
 * through the WindowTimers member to OnTimer.
 */
#include "OwnerDrawButton.h"

#include <QImage>
#include <QPainter>
#include <QTimerEvent>

namespace plat {

OwnerDrawButton::OwnerDrawButton(QWidget* parent)
    : QPushButton(parent)
{
}

OwnerDrawButton::~OwnerDrawButton()
{
    m_timers.killAll();
}

DrawItemState OwnerDrawButton::currentState() const
{
    DrawItemState state;
    state.rect = rect();
    state.disabled = !isEnabled();
    state.focused = hasFocus();
    state.selected = isDown();
    return state;
}

QImage OwnerDrawButton::renderItem()
{
    QImage image(size(), QImage::Format_RGB32);
    // The image starts black, so any pixel DrawItem leaves unpainted shows black.
    image.fill(Qt::black);
    QPainter painter(&image);
    DrawItem(painter, currentState());
    return image;
}

void OwnerDrawButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    DrawItem(painter, currentState());
}

void OwnerDrawButton::timerEvent(QTimerEvent* event)
{
    // A negative ID means the event is not one of the button's window timers.
    const int id = m_timers.idOf(event);
    if (id >= 0)
        OnTimer(id);
    else
        QPushButton::timerEvent(event);
}

void OwnerDrawButton::OnTimer(int)
{
}

} // namespace plat
