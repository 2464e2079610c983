#pragma once
// Lets GoogleTest print Qt texts and rectangles readably in failure messages.
#include <QByteArray>
#include <QRect>
#include <QString>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QByteArray& b, std::ostream* os) { *os << '"' << b.toStdString() << '"'; }
inline std::ostream& operator<<(std::ostream& os, const QRect& r)
{
    return os << '(' << r.x() << ',' << r.y() << ' ' << r.width() << 'x' << r.height() << ')';
}
inline void PrintTo(const QRect& r, std::ostream* os) { *os << r; }
