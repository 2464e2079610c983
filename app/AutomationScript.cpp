/*
 * Turns script text into a list of checked commands. `parse` goes line by line: it drops a
 * trailing carriage return, skips blank and '#' lines, and splits the line into words with
 * `splitLine`. It then looks up the first word in the `syntaxes` table and checks the remaining
 * words with `checkArguments`. A bad line adds a "line N: ..." error and parsing goes on, so one
 * pass reports every bad line, while the good lines still become commands. The tables are
 * function-local statics, built on first use and then only read.
 */
#include "AutomationScript.h"

#include "MessageBox.h"
#include "CommandIds.h"

#include <QHash>

namespace {

// Text takes any word; Number takes what QString::toInt reads as a non-negative int; Flag takes
// exactly "0" or "1".
enum ArgKind { Text, Number, Flag };

// The count range is inclusive; for example "caret" takes 1 or 2 arguments, text first and number
// second.
struct Syntax {
    int minArgs;
    int maxArgs;
    QList<ArgKind> kinds; // kind of each argument; missing entries are Text
};

const QHash<QString, Syntax>& syntaxes()
{
    // Keys are matched exactly, so command names are case-sensitive ("Open" is unknown).
    static const QHash<QString, Syntax> table{
        {QStringLiteral("open"), {1, 1, {}}},
        {QStringLiteral("new"), {0, 0, {}}},
        {QStringLiteral("menu"), {1, 1, {}}},
        {QStringLiteral("caret"), {1, 2, {Text, Number}}},
        {QStringLiteral("caret-after"), {1, 2, {Text, Number}}},
        {QStringLiteral("select"), {1, 2, {Text, Number}}},
        {QStringLiteral("focus"), {1, 1, {}}},
        {QStringLiteral("press"), {1, 1, {Number}}},
        {QStringLiteral("settext"), {2, 2, {Number, Text}}},
        {QStringLiteral("choose"), {2, 2, {Number, Number}}},
        {QStringLiteral("tab"), {1, 1, {Number}}},
        {QStringLiteral("answer"), {1, 1, {}}},
        {QStringLiteral("command"), {1, 1, {Number}}},
        {QStringLiteral("wait"), {0, 1, {Number}}},
        {QStringLiteral("insert"), {0, 0, {}}},
        {QStringLiteral("insert-html"), {1, 1, {}}},
        {QStringLiteral("type"), {1, 1, {}}},
        {QStringLiteral("key"), {1, 2, {Text, Number}}},
        {QStringLiteral("expect-notice"), {1, 1, {}}},
        {QStringLiteral("save"), {0, 1, {}}},
        {QStringLiteral("screenshot"), {1, 2, {}}},
        {QStringLiteral("expect-dialog"), {1, 1, {Number}}},
        {QStringLiteral("expect-text"), {2, 2, {Number, Text}}},
        {QStringLiteral("expect-enabled"), {2, 2, {Number, Flag}}},
        {QStringLiteral("expect-message"), {1, 1, {}}},
        {QStringLiteral("expect-source"), {1, 1, {}}},
        {QStringLiteral("expect-no-source"), {1, 1, {}}},
        {QStringLiteral("expect-title"), {1, 1, {}}},
        {QStringLiteral("expect-file"), {2, 2, {}}},
        {QStringLiteral("expect-url"), {1, 1, {}}},
        {QStringLiteral("expect-pane"), {1, 1, {Flag}}},
        {QStringLiteral("wizard"), {1, 1, {}}},
        {QStringLiteral("expect-page"), {1, 1, {Number}}},
        {QStringLiteral("context-menu"), {2, 2, {Number, Number}}},
        {QStringLiteral("expect-menu"), {2, 2, {Number, Flag}}},
        {QStringLiteral("drag"), {3, 3, {Number, Number, Text}}},
        {QStringLiteral("expect-rows"), {2, 2, {Number, Number}}},
        {QStringLiteral("expect-row"), {3, 3, {Number, Number, Text}}},
        {QStringLiteral("wait-thumbnails"), {0, 0, {}}},
        {QStringLiteral("expect-image"), {3, 3, {Number, Number, Text}}},
        {QStringLiteral("expect-view"), {2, 2, {Number, Text}}},
    };
    return table;
}

const QStringList& menuNames()
{
    // Exact, case-sensitive names that `menu` accepts.
    static const QStringList names{QStringLiteral("new"),     QStringLiteral("save"),     QStringLiteral("saveas"),
                                   QStringLiteral("preview"), QStringLiteral("settings"), QStringLiteral("about"), QStringLiteral("quit")};
    return names;
}

// Splits a line into words; false with a reason when a quote is left open or an escape
// is unknown.
bool splitLine(const QString& line, QStringList* words, QString* error)
{
    QString word;
    bool inWord = false;
    // A quote can open or close in the middle of a word and the word goes on, so a"b c"d gives the
    // single word `ab cd`; `""` gives an empty word, because an opening quote sets inWord.
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            if (c == QLatin1Char('"')) {
                quoted = false;
            } else if (c == QLatin1Char('\\')) {
                if (i + 1 >= line.size()) {
                    *error = QStringLiteral("a backslash ends the line");
                    return false;
                }
                const QChar e = line[++i];
                if (e == QLatin1Char('n'))
                    word += QLatin1Char('\n');
                else if (e == QLatin1Char('"') || e == QLatin1Char('\\'))
                    word += e;
                else {
                    *error = QStringLiteral("unknown escape \\%1").arg(e);
                    return false;
                }
            } else {
                word += c;
            }
        } else if (c.isSpace()) {
            // Blanks end a word only outside quotes; runs of blanks yield no empty words.
            if (inWord)
                words->append(word);
            word.clear();
            inWord = false;
        } else if (c == QLatin1Char('"')) {
            quoted = true;
            inWord = true;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (quoted) {
        *error = QStringLiteral("a quote is not closed");
        return false;
    }
    if (inWord)
        words->append(word);
    return true;
}

QString checkArguments(const QString& name, const QStringList& args)
{
    // Callers check that the name is in the table first (parse does), so the lookup always finds a
    // syntax.
    const Syntax& syntax = syntaxes()[name];
    if (args.size() < syntax.minArgs || args.size() > syntax.maxArgs) {
        // For example "settext 5" gives "settext takes 2 argument(s), not 1".
        if (syntax.minArgs == syntax.maxArgs)
            return QStringLiteral("%1 takes %2 argument(s), not %3").arg(name).arg(syntax.minArgs).arg(args.size());
        return QStringLiteral("%1 takes %2 to %3 arguments, not %4")
            .arg(name)
            .arg(syntax.minArgs)
            .arg(syntax.maxArgs)
            .arg(args.size());
    }
    for (qsizetype i = 0; i < args.size(); ++i) {
        const ArgKind kind = i < syntax.kinds.size() ? syntax.kinds[i] : Text;
        bool ok = true;
        // toInt fails on "12abc", on an empty word and on overflow; "-1" reads but is rejected
        // below.
        const int value = args[i].toInt(&ok);
        if (kind == Number && (!ok || value < 0))
            return QStringLiteral("%1: '%2' is not a number").arg(name, args[i]);
        if (kind == Flag && args[i] != QLatin1String("0") && args[i] != QLatin1String("1"))
            return QStringLiteral("%1: '%2' is neither 0 nor 1").arg(name, args[i]);
    }
    // args[0] exists here: the count check above already required one argument for each of these
    // commands. `answerNamed` lowercases, so "YES" passes.
    if (name == QLatin1String("answer") && AutomationScript::answerNamed(args[0]) == 0)
        return QStringLiteral("answer: '%1' is not ok, cancel, yes, no, abort, retry or ignore").arg(args[0]);
    if (name == QLatin1String("menu") && !menuNames().contains(args[0]))
        return QStringLiteral("menu: '%1' is not one of %2").arg(args[0], menuNames().join(QStringLiteral(", ")));
    if (name == QLatin1String("wizard")
        && !QStringList{QStringLiteral("back"), QStringLiteral("next"), QStringLiteral("finish"), QStringLiteral("cancel")}
                .contains(args[0]))
        return QStringLiteral("wizard: '%1' is not back, next, finish or cancel").arg(args[0]);
    // Any other focus target must read as a non-negative integer control ID.
    if (name == QLatin1String("focus") && args[0] != QLatin1String("source") && args[0] != QLatin1String("preview")) {
        bool isId = false;
        if (args[0].toInt(&isId) < 0 || !isId)
            return QStringLiteral("focus: '%1' is neither source, preview nor a control ID").arg(args[0]);
    }
    // The occurrence already passed the Number check, so this adds only the rejection of 0; the
    // text can be empty only when written as "".
    if ((name == QLatin1String("caret") || name == QLatin1String("caret-after") || name == QLatin1String("select"))
        && (args[0].isEmpty() || (args.size() > 1 && args[1].toInt() < 1)))
        return QStringLiteral("%1 needs a text and an occurrence from 1").arg(name);
    return {};
}

} // namespace

namespace AutomationScript {

int answerNamed(const QString& name)
{
    static const QHash<QString, int> answers{
        {QStringLiteral("ok"), plat::IDOK},       {QStringLiteral("cancel"), plat::IDCANCEL},
        {QStringLiteral("yes"), plat::IDYES},     {QStringLiteral("no"), plat::IDNO},
        {QStringLiteral("abort"), plat::IDABORT}, {QStringLiteral("retry"), plat::IDRETRY},
        {QStringLiteral("ignore"), plat::IDIGNORE},
    };
    // Case-insensitive; 0 means the name is not one of the seven answers.
    return answers.value(name.toLower(), 0);
}

ParsedScript parse(const QString& text)
{
    ParsedScript script;
    // Splitting on '\n' and then chopping '\r' accepts both LF and CRLF scripts.
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Blank and comment lines count too, so the numbers match the file as an editor shows it.
        const int lineNumber = int(i + 1);
        QString line = lines[i];
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QString trimmed = line.trimmed();
        // '#' starts a comment only as the first non-blank character; later on a line it is part
        // of a word.
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')))
            continue;
        QStringList words;
        QString error;
        if (!splitLine(trimmed, &words, &error)) {
            script.errors.append(QStringLiteral("line %1: %2").arg(lineNumber).arg(error));
            continue;
        }
        // `trimmed` is non-empty and starts with a non-blank character, which always begins a
        // word, so `words` has at least one entry; a line of `""` yields the unknown command ''.
        const QString name = words.takeFirst();
        if (!syntaxes().contains(name)) {
            script.errors.append(QStringLiteral("line %1: unknown command '%2'").arg(lineNumber).arg(name));
            continue;
        }
        error = checkArguments(name, words);
        if (!error.isEmpty()) {
            script.errors.append(QStringLiteral("line %1: %2").arg(lineNumber).arg(error));
            continue;
        }
        // Only lines that pass every check are stored, in script order, with their arguments
        // already unquoted.
        script.commands.append({lineNumber, name, words});
    }
    return script;
}

} // namespace AutomationScript
