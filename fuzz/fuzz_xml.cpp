// Any bytes as a module file or a service answer: read into a scratch document, run the
// answer readers over it, write it and read it back. The bytes are read the way files
// and answers are, and must give the same document as their conversion to text. Text
// the module's plain-XML reader takes must give exactly the nodes libxml2 gives.
#include "CFileEngineer.h"
#include "CTovAffiliateSearchService.h"
#include "DOM.h"
#include "Document.h"
#include "DomParsers.h"
#include "NodeList.h"
#include "ProductItem.h"

#include <QHash>
#include <cstdint>
#include <memory>

namespace {

// Whether the root element holds a text of whitespace alone with a carriage return: the
// writer puts those down as layout, line breaks as they stand, and they come back as line
// feeds. Everywhere else a carriage return is written as a reference.
bool rootHoldsRawLineBreaks(const Document* doc)
{
    const Element* root = doc->getDocumentElement();
    for (const Node* c = root ? root->getFirstChild() : nullptr; c; c = c->getNextSibling()) {
        if (c->getNodeType() != Node::TEXT_NODE || !c->getNodeValue().contains(u'\r'))
            continue;
        bool blank = true;
        for (const QChar ch : c->getNodeValue())
            blank = blank && (ch == u' ' || ch == u'\t' || ch == u'\n' || ch == u'\r');
        if (blank)
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    std::unique_ptr<Document> doc(DOM::getDOM()->createDocument(QStringLiteral("Root")));
    doc->createNodesFromUtf8(bytes);
    const QString text = CFileEngineer::UTF8ToUnicode(bytes);
    std::unique_ptr<Document> viaText(DOM::getDOM()->createDocument(QStringLiteral("Root")));
    viaText->createNodes(text, int(text.size()), nullptr, false);
    const QString once = doc->getChildSource();
    if (viaText->getChildSource() != once)
        __builtin_trap();

    QByteArrayView plainText(bytes);
    for (int i = 0; i < 2 && plainText.startsWith("\xEF\xBB\xBF"); ++i)
        plainText = plainText.sliced(3);
    if (plainText.isValidUtf8()) {
        std::unique_ptr<Document> plain(DOM::getDOM()->createDocument(QStringLiteral("Root")));
        const int plainAdded = DomParsers::parseXmlUtf8(plain.get(), plain.get(), plainText, nullptr,
                                                        DomParsers::XmlReader::PlainOnly);
        if (plainAdded >= 0) {
            std::unique_ptr<Document> libxml(DOM::getDOM()->createDocument(QStringLiteral("Root")));
            bool complete = false;
            const int libxmlAdded = DomParsers::parseXmlUtf8(libxml.get(), libxml.get(), plainText, &complete,
                                                             DomParsers::XmlReader::LibxmlOnly);
            if (!complete || plainAdded != libxmlAdded || plain->getChildSource() != libxml->getChildSource())
                __builtin_trap();
        }
    }

    QString message;
    CTovAffiliateSearchService::readStatus(doc.get(), message);
    int count = 0, page = 0, pageCount = 0;
    CTovAffiliateSearchService::readPaging(doc.get(), count, page, pageCount);
    // Products are read from a document whose texts nobody has read yet (the worker's
    // case), and each field must hold the text of the last element of its name.
    std::unique_ptr<Document> unread(DOM::getDOM()->createDocument(QStringLiteral("Root")));
    unread->createNodesFromUtf8(bytes);
    QList<ProductItem*> products;
    CTovAffiliateSearchService::readProducts(unread.get(), products);
    const NodeList items = doc->getElementsByTagName(QStringLiteral("Item"));
    if (items.length() != products.size())
        __builtin_trap();
    for (int i = 0; i < items.length(); ++i) {
        QHash<QString, QString> expected;
        for (const Node* n = items.item(i)->getFirstChild(); n; n = n->getNextSibling()) {
            if (n->getNodeType() == Node::ELEMENT_NODE)
                expected.insert(static_cast<const Element*>(n)->getTagName(), static_cast<const Element*>(n)->getText());
        }
        if (products[i]->fieldCount() != expected.size())
            __builtin_trap();
        for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
            if (products[i]->field(it.key()) != it.value())
                __builtin_trap();
        }
    }
    for (ProductItem* p : products)
        ProductItem::release(p);
    CTovAffiliateSearchService::readAccountCheck(doc.get());

    // What was read is written as well-formed markup that reads back the same (the
    // readers above only look, so the document is still as it was written).
    // One exception, made for the module's stores: whitespace alone in the root element
    // is written as layout with its line breaks as they stand (an empty store ends in
    // CR LF), and a carriage return written so comes back as a line feed.
    std::unique_ptr<Document> again(DOM::getDOM()->createDocument(QStringLiteral("Root")));
    again->createNodes(once, int(once.size()), nullptr, false);
    QString expected = once;
    if (rootHoldsRawLineBreaks(doc.get()))
        expected.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (doc->getDocumentElement() && again->getChildSource() != expected)
        __builtin_trap();
    return 0;
}
