#include "MarkupText.h"

namespace MarkupText {

QString escapeText(const QString& text)
{
    QString out;
    // The input size is a lower bound, since each escape only lengthens the text.
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '"': out += QLatin1String("&quot;"); break;
        case '\'': out += QLatin1String("&#39;"); break;
        default: out += c;
        }
    }
    return out;
}

QString escapeAttribute(const QString& value)
{
    // The same set serves: an attribute value needs & and its quotes; < and > keep a
    // careless reader from seeing a tag.
    return escapeText(value);
}

QString escapeScriptString(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        switch (u) {
        case '\\': out += QLatin1String("\\\\"); break;
        case '\'': out += QLatin1String("\\'"); break;
        case '"': out += QLatin1String("\\\""); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\r': out += QLatin1String("\\r"); break;
        case '\t': out += QLatin1String("\\t"); break;
        default:
            // Markup characters, controls and the two script line separators as \uXXXX.
            if (u < 0x20 || u == '<' || u == '>' || u == '&' || u == 0x2028 || u == 0x2029 || u == 0x7f)
                out += QStringLiteral("\\u%1").arg(unsigned(u), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    return out;
}

bool isWebAddress(const QString& address)
{
    const QString a = address.trimmed();
    return a.size() == address.size()
        && (a.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
            || a.startsWith(QLatin1String("https://"), Qt::CaseInsensitive));
}

} // namespace MarkupText
