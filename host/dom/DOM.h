#pragma once
// The DOM service: makes and destroys documents.
#include <QString>

class Document;

class DOMImpl {
public:
    virtual ~DOMImpl() = default;
    // A new empty scratch XML document; the caller owns it (deleteDocument).
    Document* createDocument(const QString& name);
    // A new empty HTML page document.
    Document* createHTMLDocument();
};

class DOM : public DOMImpl {
public:
    static DOM* getDOM();
    void deleteDocument(Document* document);
};
