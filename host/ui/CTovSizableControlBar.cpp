#include "CTovSizableControlBar.h"

#include "CEraseBkgnd.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>

namespace {
// Weak, so that the list goes with the last bar and never outlives the application's
// pixmap support at exit.
std::weak_ptr<plat::ImageList> g_sharedImageList;
} // namespace

bool isParentWnd(const QWidget* parent, const QWidget* child)
{
    if (!parent || !child)
        return false;
    return parent == child || parent->isAncestorOf(child);
}

CTovSizableControlBar::CTovSizableControlBar(QWidget* parent)
    : QWidget(parent)
    , m_imgList(g_sharedImageList.lock())
{
    // The client area a bar lays its children out in (CTovTopDownContainer::getClientRect)
    // is what the edges leave.
    setContentsMargins(kEdgeX, kEdgeY, kEdgeX, kEdgeY);
}

CTovSizableControlBar::~CTovSizableControlBar()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

std::shared_ptr<plat::ImageList> CTovSizableControlBar::sharedImageList()
{
    return g_sharedImageList.lock();
}

void CTovSizableControlBar::shareImageList(std::shared_ptr<plat::ImageList> list)
{
    g_sharedImageList = list;
    m_imgList = std::move(list);
}

bool CTovSizableControlBar::Create(QWidget* parent)
{
    if (m_created)
        return true;
    if (parent)
        setParent(parent);
    if (OnCreate() == -1)
        return false;
    m_created = true;
    // Keys reach the focus window first; the bar sees them before it does, as the
    // host's bars always have, through an application-wide filter.
    qApp->installEventFilter(this);
    OnSize(width(), height());
    return true;
}

void CTovSizableControlBar::DestroyWindow()
{
    if (!m_created)
        return;
    qApp->removeEventFilter(this);
    OnDestroy();
    m_created = false;
}

int CTovSizableControlBar::OnCreate()
{
    return 0;
}

void CTovSizableControlBar::OnSize(int, int) {}
void CTovSizableControlBar::OnDestroy() {}
void CTovSizableControlBar::OnShowChanged(bool) {}

bool CTovSizableControlBar::PreTranslateKey(QKeyEvent*)
{
    return false;
}

QSize CTovSizableControlBar::sizeHint() const
{
    return {250, 480};
}

bool CTovSizableControlBar::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !m_created || !watched->isWidgetType())
        return false;
    // A key is offered once: to the window that has the focus, not again to each parent
    // it propagates to when that window ignores it.
    auto* target = static_cast<QWidget*>(watched);
    QWidget* focus = QApplication::focusWidget();
    if (focus ? target != focus : target != this)
        return false;
    if (!::isParentWnd(this, target))
        return false;
    return PreTranslateKey(static_cast<QKeyEvent*>(event));
}

void CTovSizableControlBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_created)
        OnSize(width(), height());
}

void CTovSizableControlBar::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_created)
        OnShowChanged(true);
}

void CTovSizableControlBar::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (m_created)
        OnShowChanged(false);
}

void CTovSizableControlBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    CEraseBkgnd::getInstance()->drawBarFrame(&painter, rect());
}
