/*
 * Reaches a page's document through its DOM helper. A page adapter builds both of its helpers only
 * when it is given a page.
 */
#include "CTovAdapterIF.h"

#include "CHisHTMLDocUtil.h"
#include "DomUtil.h"

Document* CTovAdapterIF::getDocument()
{
    DomUtil* util = getDomUtil();
    return util ? util->getDocument() : nullptr;
}

CTovPageAdapter::CTovPageAdapter(Document* page, std::function<void()> beforeUse)
    : m_domUtil(page ? std::make_unique<DomUtil>(page) : nullptr)
    , m_docUtil(page ? std::make_unique<CHisHTMLDocUtil>(page) : nullptr)
    , m_beforeUse(std::move(beforeUse))
{
}

CTovPageAdapter::~CTovPageAdapter() = default;

DomUtil* CTovPageAdapter::getDomUtil()
{
    // The hook runs before each helper is handed out, even when that helper is null.
    if (m_beforeUse)
        m_beforeUse();
    return m_domUtil.get();
}

CHisHTMLDocUtil* CTovPageAdapter::getHTMLDocUtil()
{
    if (m_beforeUse)
        m_beforeUse();
    return m_docUtil.get();
}
