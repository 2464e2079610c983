#pragma once
#include <QString>

// A number written in a file or an answer, read the way a C conversion reads it:
// leading white space, a sign, then the leading decimal digits; 0 when there are none,
// saturated at the limits of a 32-bit number.
int decimalPrefix(const QString& text);
