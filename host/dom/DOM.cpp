#include "DOM.h"

#include "Document.h"

Document* DOMImpl::createDocument(const QString& name)
{
    return new Document(name, Document::Xml);
}

Document* DOMImpl::createHTMLDocument()
{
    return new Document(QStringLiteral("html"), Document::Html);
}

DOM* DOM::getDOM()
{
    static DOM service;
    return &service;
}

void DOM::deleteDocument(Document* document)
{
    delete document;
}
