/*
 * Builds the service's answers in XML or JSON from one description: each operation's body is
 * written once against the Sink interface, and XmlSink or JsonSink turns those calls into output.
 * document picks the form from m_format; xmlDocument writes the Response envelope with its
 * namespace declarations and the header directly, while jsonDocument writes the header through the
 * sink. JsonSink keeps a stack of open objects: start pushes one, end pops it and stores it in its
 * parent, appended to a list when marked repeated. Calls must nest, with every start closed by an
 * end before the result is read.
 */
#include "sim/AnswerWriter.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QXmlStreamWriter>

#include <functional>
#include <string_view>

namespace sim {

// What an answer is written to: the XML document, or the JSON object of the same shape.
class AnswerWriter::Sink {
public:
    virtual ~Sink() = default;
    // repeated: the element may occur more than once in its parent (a list in JSON).
    virtual void start(const QString& name, bool repeated = false) = 0;
    virtual void end() = 0;
    // Leaf values: XML writes each as a text element, JSON as a member of the innermost open
    // object.
    virtual void text(const QString& name, const QString& value) = 0;
    virtual void number(const QString& name, qint64 value) = 0;
    // One echoed request parameter, which becomes an entry of a list under Args in JSON.
    virtual void arg(const AnswerArg& arg) = 0;
};

namespace {

using Sink = AnswerWriter::Sink;

// Request parameters are echoed, and XML 1.0 cannot carry every character a
// percent-encoded parameter can hold; those are dropped.
QString xmlSafe(const QString& text)
{
    // Filters per UTF-16 code unit: tab, LF, CR and every unit from U+0020 up are kept except
    // U+FFFE and U+FFFF, so "a", U+0001, "b" becomes "ab"; surrogate halves pass through
    // unchanged.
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
    // 0 stands for no time and gives empty text; otherwise the time is UTC to the minute, so 86400
    // gives 1970-01-02 00:00.
    if (seconds == 0)
        return {};
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

QString decimal(int hundredths, int places)
{
    // 345 hundredths with 2 places gives 3.45; places fixes the digit count, so 300 with 2 gives
    // 3.00.
    return QString::number(hundredths / 100.0, 'f', places);
}

class XmlSink : public Sink {
public:
    explicit XmlSink(QXmlStreamWriter& w) : m_w(w) {}
    // The repeated flag means nothing in XML, where a repeated element is simply written again.
    void start(const QString& name, bool) override { m_w.writeStartElement(name); }
    void end() override { m_w.writeEndElement(); }
    void text(const QString& name, const QString& value) override { m_w.writeTextElement(name, xmlSafe(value)); }
    void number(const QString& name, qint64 value) override { m_w.writeTextElement(name, QString::number(value)); }
    // Key and raw value become attributes and the decoded value the element's text, each passed
    // through xmlSafe.
    void arg(const AnswerArg& arg) override
    {
        m_w.writeStartElement(QStringLiteral("Arg"));
        m_w.writeAttribute(QStringLiteral("key"), xmlSafe(arg.key));
        m_w.writeAttribute(QStringLiteral("value"), xmlSafe(arg.value));
        m_w.writeCharacters(xmlSafe(arg.text));
        m_w.writeEndElement();
    }

private:
    QXmlStreamWriter& m_w;
};

// Elements become members named without their namespace prefix; repeated elements
// become lists under their name, numbers stay numbers.
class JsonSink : public Sink {
public:
    // The bottom level is the document's root object; it is never popped, and result reads it.
    JsonSink() { m_stack.append({QString(), false, QJsonObject()}); }
    void start(const QString& name, bool repeated = false) override
    {
        // Drops everything up to the first colon, so "itemSearch:ItemSearch" becomes "ItemSearch";
        // a name without a colon gives indexOf -1 and stays whole.
        m_stack.append({name.mid(name.indexOf(u':') + 1), repeated, QJsonObject()});
    }
    void end() override
    {
        // The finished object goes into the level below it, so each end must pair with a start or
        // the root itself would be popped.
        const Level done = m_stack.takeLast();
        put(done.name, done.object, done.repeated);
    }
    // Leaf names are used as given, with no prefix stripped.
    void text(const QString& name, const QString& value) override { m_stack.last().object.insert(name, value); }
    void number(const QString& name, qint64 value) override { m_stack.last().object.insert(name, value); }
    void arg(const AnswerArg& arg) override
    {
        // Always a list entry, so all of a header's args share one Arg array.
        put(QStringLiteral("Arg"),
            QJsonObject{{QStringLiteral("key"), arg.key}, {QStringLiteral("value"), arg.value},
                        {QStringLiteral("text"), arg.text}},
            true);
    }
    // An element that may repeat but has no occurrence still gets its empty list.
    void emptyList(const QString& name) { m_stack.last().object.insert(name, QJsonArray()); }
    QJsonObject result() const { return m_stack.first().object; }

private:
    struct Level {
        QString name;
        bool repeated;
        QJsonObject object;
    };
    void put(const QString& name, const QJsonValue& value, bool repeated)
    {
        QJsonObject& parent = m_stack.last().object;
        if (!repeated) {
            parent.insert(name, value);
            return;
        }
        // value() returns a copy, so the grown list is inserted back; the first occurrence finds
        // no member and starts from an empty array.
        QJsonArray list = parent.value(name).toArray();
        list.append(value);
        parent.insert(name, list);
    }
    QList<Level> m_stack;
};

void field(Sink& w, const char* name, const QString& text)
{
    w.text(QString::fromLatin1(name), text);
}

void field(Sink& w, const char* name, qint64 value)
{
    w.number(QString::fromLatin1(name), value);
}

// Only the JSON form uses this; xmlDocument writes its header directly so it can emit an empty
// StatusMsg element.
void header(Sink& w, const QList<AnswerArg>& args, const QString& status, const QString& message)
{
    w.start(QStringLiteral("header:Header"));
    w.start(QStringLiteral("Args"));
    for (const AnswerArg& arg : args)
        w.arg(arg);
    w.end();
    w.text(QStringLiteral("Status"), status);
    w.text(QStringLiteral("StatusMsg"), message);
    w.end();
}

using BodyWriter = std::function<void(Sink&)>;

QByteArray xmlDocument(bool pretty, const QList<AnswerArg>& args, const QString& status, const QString& message,
                       const BodyWriter& body)
{
    QByteArray out;
    QXmlStreamWriter w(&out);
    XmlSink sink(w);
    w.setAutoFormatting(pretty);
    w.setAutoFormattingIndent(2);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("Response"));
    // The prefixes used in element names are declared once on the root; the JSON form strips them
    // instead.
    w.writeAttribute(QStringLiteral("xmlns:header"), QStringLiteral("urn:tovsim:rest:header"));
    w.writeAttribute(QStringLiteral("xmlns:itemSearch"), QStringLiteral("urn:tovsim:rest:itemSearch:2009-04-15"));
    w.writeAttribute(QStringLiteral("xmlns:genreSearch"), QStringLiteral("urn:tovsim:rest:genreSearch:2007-04-11"));
    w.writeStartElement(QStringLiteral("header:Header"));
    w.writeStartElement(QStringLiteral("Args"));
    for (const AnswerArg& arg : args)
        sink.arg(arg);
    w.writeEndElement();
    w.writeTextElement(QStringLiteral("Status"), status);
    if (message.isEmpty())
        w.writeEmptyElement(QStringLiteral("StatusMsg"));
    else
        w.writeTextElement(QStringLiteral("StatusMsg"), message);
    w.writeEndElement();  // header:Header
    // Without a body writer, as for status answers, Body is an empty element.
    if (body) {
        w.writeStartElement(QStringLiteral("Body"));
        body(sink);
        w.writeEndElement();
    } else {
        w.writeEmptyElement(QStringLiteral("Body"));
    }
    w.writeEndElement();  // Response
    w.writeEndDocument();
    return out;
}

QByteArray jsonDocument(bool pretty, const QList<AnswerArg>& args, const QString& status, const QString& message,
                        const BodyWriter& body)
{
    JsonSink sink;
    header(sink, args, status, message);
    // Body is present in JSON even without a writer, as an empty object.
    sink.start(QStringLiteral("Body"));
    if (body)
        body(sink);
    sink.end();
    return QJsonDocument(sink.result()).toJson(pretty ? QJsonDocument::Indented : QJsonDocument::Compact);
}

} // namespace

QByteArray AnswerWriter::document(const QList<AnswerArg>& args, const QString& status, const QString& message,
                                  const std::function<void(Sink&)>& body) const
{
    // Any format other than Json is written as XML.
    return m_format == AnswerFormat::Json ? jsonDocument(m_pretty, args, status, message, body)
                                          : xmlDocument(m_pretty, args, status, message, body);
}

QByteArray AnswerWriter::status(const QList<AnswerArg>& args, const QString& status, const QString& message) const
{
    // An empty function as body leaves Body empty in both forms.
    return document(args, status, message, {});
}

QByteArray AnswerWriter::itemSearch(const QList<AnswerArg>& args, const ItemPage& page,
                                    const std::vector<const Product*>& items, const QString& affiliateId) const
{
    return document(args, QStringLiteral("Success"), QString(), [&](Sink& w) {
        w.start(QStringLiteral("itemSearch:ItemSearch"));
        field(w, "count", page.count);
        field(w, "page", page.page);
        field(w, "first", page.first);
        field(w, "last", page.last);
        field(w, "hits", page.hits);
        field(w, "carrier", page.carrier);
        field(w, "pageCount", page.pageCount);
        w.start(QStringLiteral("Items"));
        // XML writes nothing when there are no items, but JSON needs the member as an empty list
        // so that Item is always an array.
        if (items.empty())
            if (auto* json = dynamic_cast<JsonSink*>(&w))
                json->emptyList(QStringLiteral("Item"));
        const bool mobile = page.carrier == 1;
        for (const Product* p : items) {
            // The product's shop field indexes the catalogue's shop list directly.
            const Shop& shop = m_catalogue.shops()[size_t(p->shop)];
            w.start(QStringLiteral("Item"), true);
            field(w, "itemName", p->name);
            field(w, "itemCode", m_catalogue.itemCode(*p));
            field(w, "itemPrice", p->price);
            // Mobile pages had little room: their captions are cut short.
            field(w, "itemCaption", mobile && p->caption.size() > 40 ? p->caption.left(40) + u'…' : p->caption);
            field(w, "itemUrl", m_links.itemUrl(m_catalogue, *p, mobile));
            field(w, "affiliateUrl",
                  affiliateId.isEmpty() ? QString() : m_links.affiliateUrl(m_catalogue, *p, affiliateId, mobile));
            field(w, "imageFlag", p->hasImage ? 1 : 0);
            // Image URLs are requested at sizes 64 and 128, and left empty for products without an
            // image.
            field(w, "smallImageUrl", p->hasImage ? m_links.imageUrl(*p, 64) : QString());
            field(w, "mediumImageUrl", p->hasImage ? m_links.imageUrl(*p, 128) : QString());
            field(w, "availability", p->available ? 1 : 0);
            field(w, "taxFlag", p->taxFlag);
            field(w, "postageFlag", p->postageFlag);
            field(w, "creditCardFlag", p->creditCardFlag);
            field(w, "shopOfTheYearFlag", shop.shopOfTheYear ? 1 : 0);
            // The rate is held in tenths; times ten it is hundredths for decimal, so 35 becomes
            // 3.5.
            field(w, "affiliateRate", decimal(p->affiliateRateTenths * 10, 1));
            field(w, "startTime", timeText(p->startTime));
            field(w, "endTime", timeText(p->endTime));
            field(w, "reviewCount", p->reviewCount);
            // The average is held in hundredths and shown to two places: 412 becomes 4.12.
            field(w, "reviewAverage", decimal(p->reviewAverageHundredths, 2));
            field(w, "pointRate", p->pointRate);
            field(w, "pointRateStartTime", timeText(p->pointRateStartTime));
            field(w, "pointRateEndTime", timeText(p->pointRateEndTime));
            field(w, "shopName", shop.name);
            field(w, "shopCode", shop.code);
            field(w, "shopUrl", m_links.shopUrl(shop));
            field(w, "genreId", p->genreId);
            w.end();
        }
        w.end();  // Items
        w.end();
    });
}

QByteArray AnswerWriter::genreSearch(const QList<AnswerArg>& args, const Genre* parent, const Genre* current,
                                     const std::vector<const Genre*>& children) const
{
    auto genre = [](Sink& w, const char* element, const Genre& g) {
        // Only child elements repeat, so in JSON parent and current are single objects and the
        // children form a list.
        w.start(QString::fromLatin1(element), std::string_view(element) == "child");
        field(w, "genreId", g.id);
        field(w, "genreName", g.name);
        field(w, "genreLevel", g.level);
        w.end();
    };
    return document(args, QStringLiteral("Success"), QString(), [&](Sink& w) {
        w.start(QStringLiteral("genreSearch:GenreSearch"));
        // Parent, current and children are written in that order, and a null parent or current is
        // left out entirely.
        if (parent)
            genre(w, "parent", *parent);
        if (current)
            genre(w, "current", *current);
        for (const Genre* child : children)
            genre(w, "child", *child);
        w.end();
    });
}

} // namespace sim
