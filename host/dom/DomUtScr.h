#pragma once
#include "Document.h"

// Makes script elements of a page.
class DomUtScr {
public:
    explicit DomUtScr(Document* page) : m_document(page) {}
    // A new script element holding text; the flag is the host tag id of a script.
    Element* createScriptElement(const QString& text, int flag = 74);

private:
    Document* m_document;
};
