/*
 * Splits a request target's query into parameters kept in sending order. fromQuery cuts at each
 * '&' and the first '=', storing the decoded key, the raw value and the decoded value. has and
 * value then scan that list; value scans from the end, so the last duplicate wins.
 */
#include "sim/QueryString.h"

namespace sim {

namespace {

// Value of one hex digit in either case, or -1, which decode uses to leave a malformed escape
// untouched.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

} // namespace

QueryString QueryString::fromTarget(const std::string& target)
{
    const size_t mark = target.find('?');
    return mark == std::string::npos ? QueryString() : fromQuery(target.substr(mark + 1));
}

QueryString QueryString::fromQuery(const std::string& query)
{
    QueryString result;
    size_t start = 0;
    // The <= lets the last part be read when no '&' follows it; empty parts from "a=1&&b=2" or a
    // trailing '&' are skipped, and a part without '=' gets an empty value.
    while (start <= query.size()) {
        size_t end = query.find('&', start);
        if (end == std::string::npos)
            end = query.size();
        const std::string part = query.substr(start, end - start);
        if (!part.empty()) {
            const size_t eq = part.find('=');
            const std::string key = part.substr(0, eq);
            const std::string raw = eq == std::string::npos ? std::string() : part.substr(eq + 1);
            result.m_params.push_back({QString::fromUtf8(decode(key)), QString::fromUtf8(raw),
                                       QString::fromUtf8(decode(raw))});
        }
        start = end + 1;
    }
    return result;
}

bool QueryString::has(const QString& key) const
{
    for (const Param& p : m_params)
        if (p.key == key)
            return true;
    return false;
}

QString QueryString::value(const QString& key) const
{
    for (auto it = m_params.rbegin(); it != m_params.rend(); ++it)
        if (it->key == key)
            return it->value;
    return {};
}

std::string QueryString::decode(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
            out += char(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            // A stray '%' stays as it is, as lenient servers do.
            out += c;
        }
    }
    return out;
}

} // namespace sim
