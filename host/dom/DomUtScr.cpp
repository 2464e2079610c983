/*
 * Builds a page script element, with one text child holding its code when there is any.
 */
#include "DomUtScr.h"

Element* DomUtScr::createScriptElement(const QString& text, int)
{
    if (!m_document)
        return nullptr;
    Element* script = m_document->createElement(QStringLiteral("script"));
    if (!text.isEmpty())
        script->appendChild(m_document->createTextNode(text));
    return script;
}
