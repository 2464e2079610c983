// Any product texts through every format into a page: the page reads back with the
// fragment's elements and attributes as the format builds them, whatever the texts hold,
// and no link or picture address other than a web address is put into href or src.
#include "CTovAffiliateProductInsertion.h"
#include "DOM.h"
#include "Document.h"
#include "DomUtil.h"
#include "MarkupText.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// Element names with their attribute names, in document order, of node's subtree.
void shapeOf(const Node* node, QStringList& out)
{
    for (const Node* n = node; n; n = n->getNextSibling()) {
        if (n->getNodeType() != Node::ELEMENT_NODE)
            continue;
        const auto* e = static_cast<const Element*>(n);
        QStringList names;
        for (const Element::Attribute& a : e->attributes())
            names << a.first.toLower();
        out << e->getTagName().toLower() + u'(' + names.join(u',') + u')';
        shapeOf(n->getFirstChild(), out);
        out << QStringLiteral("/");
    }
}

struct Inserted {
    QStringList shape;
    QStringList addresses; // href and src values
};

Inserted insertInto(CTovAffiliateProductInsertion& insertion)
{
    const QString fragment = insertion.buildFragment();
    std::unique_ptr<Document> page(DOM::getDOM()->createHTMLDocument());
    const QString base = QStringLiteral("<html><head></head><body><p>ab</p></body></html>");
    page->createNodes(base, int(base.size()), nullptr, false);
    page->setCaret({page->getElementsByTagName(QStringLiteral("p")).item(0)->getFirstChild(), 1});
    DomUtil(page.get()).insertSubTree(fragment, int(fragment.size()));
    // Read back as a saved page would be.
    const QString source = page->getChildSource();
    std::unique_ptr<Document> again(DOM::getDOM()->createHTMLDocument());
    again->createNodes(source, int(source.size()), nullptr, false);
    Inserted out;
    shapeOf(again->getBODYElement()->getFirstChild(), out.shape);
    for (const QString& tag : {QStringLiteral("a"), QStringLiteral("img")}) {
        const NodeList list = again->getElementsByTagName(tag);
        for (int i = 0; i < list.length(); ++i)
            out.addresses << list.item(i)->getAttribute(tag == QLatin1String("a") ? QStringLiteral("href") : QStringLiteral("src"));
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Five texts separated by 0x1f: name, description, link, image, large image.
    const QString input = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    QStringList texts = input.split(QChar(0x1f));
    while (texts.size() < 5)
        texts << QString();

    struct Format {
        int format, image, large, name, description, plain;
    };
    static const Format formats[] = {{-2, 1, 0, 1, 0, 1}, {-1, 1, 0, 1, 0, 1}, {0, 1, 0, 1, 1, 1}, {0, 1, 1, 1, 1, 0},
                                     {0, 0, 0, 0, 1, 1},  {1, 1, 0, 1, 1, 1},  {1, 0, 1, 0, 0, 0}};
    for (const Format& f : formats) {
        CTovAffiliateProductInsertion plain;
        CTovAffiliateProductInsertion product;
        for (CTovAffiliateProductInsertion* p : {&plain, &product}) {
            p->m_nProductFormat = f.format;
            p->m_bIncludeImage = f.image;
            p->m_bUseLargeImage = f.large;
            p->m_bIncludeName = f.name;
            p->m_bIncludeDescription = f.description;
            p->m_bPlainLink = f.plain;
        }
        plain.m_strName = plain.m_strDescription = QStringLiteral("x");
        plain.m_strLink = plain.m_strImage = plain.m_strLargeImage = QStringLiteral("http://a/");
        product.m_strName = texts[0];
        product.m_strDescription = texts[1];
        product.m_strLink = texts[2];
        product.m_strImage = texts[3];
        product.m_strLargeImage = texts[4];
        const Inserted expected = insertInto(plain);
        const Inserted got = insertInto(product);
        if (got.shape != expected.shape) {
            std::fprintf(stderr, "format %d: texts changed the markup:\n%s\n---\n%s\n", f.format,
                         qPrintable(expected.shape.join(u' ')), qPrintable(got.shape.join(u' ')));
            std::abort();
        }
        for (const QString& address : got.addresses) {
            if (!address.isEmpty() && !MarkupText::isWebAddress(address)) {
                std::fprintf(stderr, "format %d: address %s put into the page\n", f.format, qPrintable(address));
                std::abort();
            }
        }
    }
    return 0;
}
