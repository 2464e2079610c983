#include "CTovAdapterIF.h"

#include "CHisHTMLDocUtil.h"
#include "DomUtil.h"

Document* CTovAdapterIF::getDocument()
{
    DomUtil* util = getDomUtil();
    return util ? util->getDocument() : nullptr;
}

CTovPageAdapter::CTovPageAdapter(Document* page)
    : m_domUtil(page ? std::make_unique<DomUtil>(page) : nullptr)
    , m_docUtil(page ? std::make_unique<CHisHTMLDocUtil>(page) : nullptr)
{
}

CTovPageAdapter::~CTovPageAdapter() = default;

DomUtil* CTovPageAdapter::getDomUtil()
{
    return m_domUtil.get();
}

CHisHTMLDocUtil* CTovPageAdapter::getHTMLDocUtil()
{
    return m_docUtil.get();
}
