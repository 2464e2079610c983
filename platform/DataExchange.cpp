/*
 * Runs one exchange between a window's fields and its controls. Each binding looks the control up
 * through WindowControls and uses its ControlBehavior to write the field as text or check state,
 * or to read it back and parse and range-check it. The first refusal shows a message, focuses the
 * control bound last and sets m_failed. After that, bind returns null and the range checks stop,
 * so one exchange reports at most one problem.
 */
#include "DataExchange.h"

#include "ControlBehavior.h"
#include "MessageBox.h"
#include "PlatformResources.h"
#include "ResourceChain.h"
#include "WindowControls.h"

#include <QLineEdit>
#include <limits>

namespace plat {

namespace {

// A whole decimal number with optional spaces around it and, where allowed, a sign.
bool parseNumber(const QString& text, bool allowSign, long long min, long long max, long long& value)
{
    const QString t = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (allowSign && i < t.size() && (t[i] == u'-' || t[i] == u'+'))
        negative = t[i++] == u'-';
    // Empty or all-space text, or a lone sign, leaves i at the end and is refused. For unsigned
    // types allowSign is false, so "-1" fails at its first character.
    if (i == t.size())
        return false;
    long long v = 0;
    for (; i < t.size(); ++i) {
        if (t[i] < u'0' || t[i] > u'9')
            return false;
        v = v * 10 + (t[i].unicode() - u'0');
        // Comparing with max + 1 lets the one magnitude of min beyond max through for int.
        // "-2147483648" reaches 2147483648, equal to max + 1, and is accepted after negation.
        // "2147483648" passes here but fails the range check below. The bound also keeps v far
        // from the long long limit.
        if (v > max + 1) // beyond either end: stop before the number overflows
            return false;
    }
    v = negative ? -v : v;
    if (v < min || v > max)
        return false;
    value = v;
    return true;
}

} // namespace

DataExchange::DataExchange(WindowControls& controls, bool saving)
    : m_controls(controls)
    , m_saving(saving)
{
}

QWidget* DataExchange::bind(int id)
{
    if (m_failed)
        return nullptr;
    // m_last changes only while the exchange has not failed, so fail focuses the control of the
    // first refusal; an unknown ID leaves it null.
    m_last = m_controls.item(id);
    return m_last;
}

void DataExchange::refuse(const QString& message)
{
    // The box runs before the focus moves, so the control is focused and its text selected once
    // the user closes it.
    messageBox(m_controls.window(), message, QString(), MB_OK | MB_ICONEXCLAMATION);
    fail();
}

void DataExchange::fail()
{
    if (m_failed)
        return;
    m_failed = true;
    if (!m_last)
        return;
    m_last->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(m_last))
        edit->selectAll();
}

void DataExchange::text(int id, QString& value)
{
    QWidget* w = bind(id);
    const ControlBehavior* behavior = ControlBehavior::ofWidget(w);
    if (!behavior)
        return;
    if (m_saving)
        value = behavior->text(w);
    else
        behavior->setText(w, value);
}

// Both widths of number read the same way; only the range and the refusal differ.
template <class Number>
void DataExchange::exchangeNumber(int id, Number& value, int notANumberMessage)
{
    QWidget* w = bind(id);
    const ControlBehavior* behavior = ControlBehavior::ofWidget(w);
    if (!behavior)
        return;
    if (!m_saving) {
        behavior->setText(w, QString::number(value));
        return;
    }
    long long v = 0;
    if (parseNumber(behavior->text(w), std::numeric_limits<Number>::is_signed, std::numeric_limits<Number>::min(),
                    std::numeric_limits<Number>::max(), v))
        value = static_cast<Number>(v);
    else
        refuse(loadString(notANumberMessage));
}

void DataExchange::number(int id, int& value)
{
    exchangeNumber(id, value, IDS_PARSE_INT);
}

void DataExchange::number(int id, unsigned& value)
{
    exchangeNumber(id, value, IDS_PARSE_UINT);
}

void DataExchange::check(int id, int& value)
{
    QWidget* w = bind(id);
    const ControlBehavior* behavior = ControlBehavior::ofWidget(w);
    if (!behavior)
        return;
    if (m_saving)
        value = qMax(0, behavior->checkState(w));
    else
        behavior->setCheckState(w, value);
}

void DataExchange::minMax(int value, int min, int max)
{
    if (m_saving && !m_failed && (value < min || value > max))
        refuse(loadString(IDS_PARSE_INT_RANGE).arg(min).arg(max));
}

void DataExchange::minMax(unsigned value, unsigned min, unsigned max)
{
    if (m_saving && !m_failed && (value < min || value > max))
        refuse(loadString(IDS_PARSE_INT_RANGE).arg(min).arg(max));
}

void DataExchange::maxChars(const QString& value, int count)
{
    // QString::size counts UTF-16 code units, so a character outside the Basic Multilingual Plane
    // counts as two.
    if (m_saving && !m_failed && value.size() > count)
        refuse(loadString(IDS_PARSE_STRING_SIZE).arg(count));
}

} // namespace plat
