#pragma once
// The host's DOM singleton: which page document edits go to. It follows the
// application's current adapter, so there is one notion of the active page.
class Document;

class CDOMEngineer {
public:
    // The DOM singleton; never null.
    static CDOMEngineer* getInstance();

    // The document of the active page; null when no host application runs or no page
    // is active. An insertion needs it.
    Document* getDocument() const;

private:
    CDOMEngineer() = default;
};
