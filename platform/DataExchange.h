#pragma once
// Data exchange between a window's fields and its controls, with the platform's standard
// validation. A window's DoDataExchange binds each field to its control in order; run
// with saving false it writes the fields into the controls, with saving true it reads
// them back and validates. The first failure shows the platform's message for it (string
// table, with the values filled in), puts the focus on the control concerned (selecting
// an edit's text) and ends the exchange: later bindings do nothing, and failed() tells
// the caller to keep the window open.
#include <QString>

class QWidget;

namespace plat {

class WindowControls;

class DataExchange {
public:
    DataExchange(WindowControls& controls, bool saving);

    bool saving() const { return m_saving; }
    bool failed() const { return m_failed; }

    // An edit's (or any control's) text.
    void text(int id, QString& value);
    // A decimal number in an edit. Reading refuses a text that is not a whole number of
    // the type (spaces around it are allowed; a sign only for int), also one too big.
    void number(int id, int& value);
    void number(int id, unsigned& value);
    // A check box: 0, 1 or 2.
    void check(int id, int& value);

    // Range checks on the value just read from the last bound control; they do nothing
    // when the data goes to the controls.
    void minMax(int value, int min, int max);
    void minMax(unsigned value, unsigned min, unsigned max);
    // A text of at most count characters.
    void maxChars(const QString& value, int count);

    // Ends the exchange as failed with the focus on the last bound control (for the
    // window's own checks).
    void fail();

private:
    template <class Number>
    void exchangeNumber(int id, Number& value, int notANumberMessage);
    QWidget* bind(int id);
    void refuse(const QString& message);

    WindowControls& m_controls;
    bool m_saving;
    bool m_failed = false;
    QWidget* m_last = nullptr;
};

} // namespace plat
