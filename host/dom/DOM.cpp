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
    // Never destroyed: the module's stores save through it while the library unloads.
    static DOM* service = new DOM;
    return service;
}

void DOM::deleteDocument(Document* document)
{
    delete document;
}
