#include "sim/AnswerWriter.h"

#include <QDateTime>
#include <QXmlStreamWriter>

#include <functional>

namespace sim {

namespace {

// Request parameters are echoed, and XML 1.0 cannot carry every character a
// percent-encoded parameter can hold; those are dropped.
QString xmlSafe(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == 0x9 || u == 0xA || u == 0xD || (u >= 0x20 && u != 0xFFFE && u != 0xFFFF))
            out += c;
    }
    return out;
}

QString timeText(qint64 seconds)
{
    if (seconds == 0)
        return {};
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

QString decimal(int hundredths, int places)
{
    return QString::number(hundredths / 100.0, 'f', places);
}

void field(QXmlStreamWriter& w, const char* name, const QString& text)
{
    w.writeTextElement(QString::fromLatin1(name), xmlSafe(text));
}

void field(QXmlStreamWriter& w, const char* name, qint64 value)
{
    w.writeTextElement(QString::fromLatin1(name), QString::number(value));
}

QByteArray document(bool pretty, const QList<AnswerArg>& args, const QString& status, const QString& message,
                    const std::function<void(QXmlStreamWriter&)>& body)
{
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(pretty);
    w.setAutoFormattingIndent(2);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("Response"));
    w.writeAttribute(QStringLiteral("xmlns:header"), QStringLiteral("urn:tovsim:rest:header"));
    w.writeAttribute(QStringLiteral("xmlns:itemSearch"), QStringLiteral("urn:tovsim:rest:itemSearch:2009-04-15"));
    w.writeAttribute(QStringLiteral("xmlns:genreSearch"), QStringLiteral("urn:tovsim:rest:genreSearch:2007-04-11"));
    w.writeStartElement(QStringLiteral("header:Header"));
    w.writeStartElement(QStringLiteral("Args"));
    for (const AnswerArg& arg : args) {
        w.writeStartElement(QStringLiteral("Arg"));
        w.writeAttribute(QStringLiteral("key"), xmlSafe(arg.key));
        w.writeAttribute(QStringLiteral("value"), xmlSafe(arg.value));
        w.writeCharacters(xmlSafe(arg.text));
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeTextElement(QStringLiteral("Status"), status);
    if (message.isEmpty())
        w.writeEmptyElement(QStringLiteral("StatusMsg"));
    else
        w.writeTextElement(QStringLiteral("StatusMsg"), message);
    w.writeEndElement();  // header:Header
    if (body) {
        w.writeStartElement(QStringLiteral("Body"));
        body(w);
        w.writeEndElement();
    } else {
        w.writeEmptyElement(QStringLiteral("Body"));
    }
    w.writeEndElement();  // Response
    w.writeEndDocument();
    return out;
}

} // namespace

QByteArray AnswerWriter::status(const QList<AnswerArg>& args, const QString& status, const QString& message) const
{
    return document(m_pretty, args, status, message, {});
}

QByteArray AnswerWriter::itemSearch(const QList<AnswerArg>& args, const ItemPage& page,
                                    const std::vector<const Product*>& items, const QString& affiliateId) const
{
    return document(m_pretty, args, QStringLiteral("Success"), QString(), [&](QXmlStreamWriter& w) {
        w.writeStartElement(QStringLiteral("itemSearch:ItemSearch"));
        field(w, "count", page.count);
        field(w, "page", page.page);
        field(w, "first", page.first);
        field(w, "last", page.last);
        field(w, "hits", page.hits);
        field(w, "carrier", page.carrier);
        field(w, "pageCount", page.pageCount);
        w.writeStartElement(QStringLiteral("Items"));
        const bool mobile = page.carrier == 1;
        for (const Product* p : items) {
            const Shop& shop = m_catalogue.shops()[size_t(p->shop)];
            w.writeStartElement(QStringLiteral("Item"));
            field(w, "itemName", p->name);
            field(w, "itemCode", m_catalogue.itemCode(*p));
            field(w, "itemPrice", p->price);
            // Mobile pages had little room: their captions are cut short.
            field(w, "itemCaption", mobile && p->caption.size() > 40 ? p->caption.left(40) + u'…' : p->caption);
            field(w, "itemUrl", m_links.itemUrl(m_catalogue, *p, mobile));
            field(w, "affiliateUrl",
                  affiliateId.isEmpty() ? QString() : m_links.affiliateUrl(m_catalogue, *p, affiliateId, mobile));
            field(w, "imageFlag", p->hasImage ? 1 : 0);
            field(w, "smallImageUrl", p->hasImage ? m_links.imageUrl(*p, 64) : QString());
            field(w, "mediumImageUrl", p->hasImage ? m_links.imageUrl(*p, 128) : QString());
            field(w, "availability", p->available ? 1 : 0);
            field(w, "taxFlag", p->taxFlag);
            field(w, "postageFlag", p->postageFlag);
            field(w, "creditCardFlag", p->creditCardFlag);
            field(w, "shopOfTheYearFlag", shop.shopOfTheYear ? 1 : 0);
            field(w, "affiliateRate", decimal(p->affiliateRateTenths * 10, 1));
            field(w, "startTime", timeText(p->startTime));
            field(w, "endTime", timeText(p->endTime));
            field(w, "reviewCount", p->reviewCount);
            field(w, "reviewAverage", decimal(p->reviewAverageHundredths, 2));
            field(w, "pointRate", p->pointRate);
            field(w, "pointRateStartTime", timeText(p->pointRateStartTime));
            field(w, "pointRateEndTime", timeText(p->pointRateEndTime));
            field(w, "shopName", shop.name);
            field(w, "shopCode", shop.code);
            field(w, "shopUrl", m_links.shopUrl(shop));
            field(w, "genreId", p->genreId);
            w.writeEndElement();
        }
        w.writeEndElement();  // Items
        w.writeEndElement();
    });
}

QByteArray AnswerWriter::genreSearch(const QList<AnswerArg>& args, const Genre* parent, const Genre* current,
                                     const std::vector<const Genre*>& children) const
{
    auto genre = [](QXmlStreamWriter& w, const char* element, const Genre& g) {
        w.writeStartElement(QString::fromLatin1(element));
        field(w, "genreId", g.id);
        field(w, "genreName", g.name);
        field(w, "genreLevel", g.level);
        w.writeEndElement();
    };
    return document(m_pretty, args, QStringLiteral("Success"), QString(), [&](QXmlStreamWriter& w) {
        w.writeStartElement(QStringLiteral("genreSearch:GenreSearch"));
        if (parent)
            genre(w, "parent", *parent);
        if (current)
            genre(w, "current", *current);
        for (const Genre* child : children)
            genre(w, "child", *child);
        w.writeEndElement();
    });
}

} // namespace sim
