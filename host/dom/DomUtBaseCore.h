#pragma once
#include "Element.h"

class DomUtBaseCore {
public:
    // The text of a script element; empty for none.
    static QString getScriptData(const Element* script) { return script ? script->getText() : QString(); }
};
