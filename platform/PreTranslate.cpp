#include "PreTranslate.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace plat {

namespace {

class KeyFilter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        // A key the focus widget leaves unused travels on to its parents, each delivery
        // passing this filter again; only the first one, to the focus widget (or to the
        // window when nothing has the focus), is offered for pre-translation.
        auto* target = static_cast<QWidget*>(watched);
        QWidget* focus = QApplication::focusWidget();
        if (focus ? target != focus : !target->isWindow())
            return false;
        return preTranslateKey(static_cast<QKeyEvent*>(event), target);
    }
};

void ensureFilter()
{
    static KeyFilter* filter = nullptr;
    if (filter || !qApp)
        return;
    filter = new KeyFilter;
    filter->setParent(qApp);
    qApp->installEventFilter(filter);
}

} // namespace

KeyPreTranslator::KeyPreTranslator()
{
    ensureFilter();
}

KeyPreTranslator::~KeyPreTranslator() = default;

bool preTranslateKey(QKeyEvent* event, QWidget* target)
{
    for (QWidget* w = target; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        if (auto* translator = dynamic_cast<KeyPreTranslator*>(w)) {
            if (translator->PreTranslateMessage(event, target))
                return true;
        }
    }
    return false;
}

} // namespace plat
