#include "Help.h"

#include <QVariant>
#include <QWidget>
#include <utility>
#include <vector>

namespace plat {

namespace {

struct Entry {
    int id;
    HelpHandler handler;
};

std::vector<Entry>& handlers()
{
    // Never destroyed: libraries leave from their own static destructors, which may run
    // after ordinary static objects are gone.
    static auto* list = new std::vector<Entry>;
    return *list;
}

} // namespace

HelpRegistration::HelpRegistration(HelpHandler handler)
{
    static int nextId = 0;
    m_id = ++nextId;
    handlers().push_back({m_id, std::move(handler)});
}

HelpRegistration::~HelpRegistration()
{
    auto& list = handlers();
    std::erase_if(list, [this](const Entry& e) { return e.id == m_id; });
}

bool showHelp(const HelpRequest& request)
{
    // A copy: a handler may open windows whose libraries register or leave meanwhile.
    const std::vector<Entry> list = handlers();
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (it->handler && it->handler(request))
            return true;
    }
    return false;
}

int controlIdHolding(const QWidget* widget, const QWidget* window)
{
    for (const QWidget* w = widget; w && w != window; w = w->parentWidget()) {
        bool ok = false;
        const int id = w->property("controlId").toInt(&ok);
        if (ok)
            return id;
        if (w->isWindow())
            break;
    }
    return 0;
}

} // namespace plat
