/*
 * Forwards to the bound page: insertions go into its body, created if missing, and view notices go
 * to its listeners.
 */
#include "CHisHTMLDocUtil.h"

Element* CHisHTMLDocUtil::preInsertForFLM(bool)
{
    return m_document ? m_document->getBODYElement(nullptr, true) : nullptr;
}

void CHisHTMLDocUtil::updateAllViews(void* view, long hint, void* object)
{
    if (m_document)
        m_document->notifyViews(view, hint, object);
}
