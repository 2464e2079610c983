#pragma once
// Texts from the shopping service go into the user's page: each is escaped for the
// place it lands in, so that no product text can end an element or an attribute, or
// run as script, and an address that is not a web address never becomes a link or a
// picture source.
#include <QString>

namespace MarkupText {

// Element content: & < > (and quotes, harmless there and safe if the text moves).
QString escapeText(const QString& text);
// A double- or single-quoted attribute value.
QString escapeAttribute(const QString& value);
// The inside of a single- or double-quoted script string literal: backslash, quotes,
// line ends and every character that could close the script or the markup around it
// become \uXXXX or backslash escapes. Put into an event attribute it is then escaped
// for the attribute as well.
QString escapeScriptString(const QString& text);
// An argument of a script call inside an event attribute: script string first, then
// attribute.
inline QString escapeScriptArgument(const QString& text) { return escapeAttribute(escapeScriptString(text)); }
// Whether address is an absolute http: or https: address (scheme without regard to case).
bool isWebAddress(const QString& address);
// address when it is a web address, else empty.
inline QString webAddressOrEmpty(const QString& address) { return isWebAddress(address) ? address : QString(); }

} // namespace MarkupText
