#include "DecimalText.h"

#include <QtGlobal>

int decimalPrefix(const QString& text)
{
    // Leading white space and a sign as a C conversion takes them, then digits.
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        negative = text[i++] == QLatin1Char('-');
    qint64 value = 0;
    for (; i < text.size() && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'); ++i) {
        value = value * 10 + (text[i].unicode() - '0');
        if (value > 2147483648LL)
            value = 2147483648LL; // saturate instead of overflowing
    }
    if (negative)
        value = -value;
    return int(qBound<qint64>(-2147483648LL, value, 2147483647LL));
}
