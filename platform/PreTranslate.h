#pragma once
// Key pre-translation: a window sees a key press meant for one of its descendants before
// the descendant does, innermost window first, as the platform's message loop lets
// windows pre-translate messages. Windows that want this derive from KeyPreTranslator;
// the first one made installs the one application-wide filter that walks from the
// focused widget up to its top-level window. Nothing else in the program pays for it
// until such a window exists.
//
// User-interface thread only.
class QKeyEvent;
class QWidget;

namespace plat {

class KeyPreTranslator {
public:
    KeyPreTranslator();
    virtual ~KeyPreTranslator();
    KeyPreTranslator(const KeyPreTranslator&) = delete;
    KeyPreTranslator& operator=(const KeyPreTranslator&) = delete;

    // A key press for target (this window or one of its descendants). Returning true
    // consumes the key: neither outer windows nor the target see it.
    virtual bool PreTranslateMessage(QKeyEvent* event, QWidget* target) = 0;
};

// Offers a key press for target to the pre-translators from target up to its window;
// true when one consumed it. The application filter calls this; tests may too.
bool preTranslateKey(QKeyEvent* event, QWidget* target);

} // namespace plat
