/*
 * Tests the automation script parser on two kinds of script. The first script mixes comments,
 * blank lines, CRLF endings, quoted and escaped arguments and non-ASCII words, and the test checks
 * each command's arguments and line number. The second surrounds one bad line per case with valid
 * commands. It checks that each bad line gives exactly one error, in order, prefixed with its line
 * number, and that the script is then not ok.
 */
#include "AutomationScript.h"
#include "CommandIds.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

TEST(AutomationScriptParser, SplitsQuotedArgumentsAndSkipsCommentsAndBlankLines)
{
    const ParsedScript script = AutomationScript::parse(QStringLiteral(
        "# a comment\n"
        "\n"
        "  open \"my page.html\"\r\n"
        "insert-html \"<p class=\\\"a\\\">x\\\\y\\nz</p>\"\n"
        "settext 2001 \"\"\n"
        "caret 検索 2\n"
        "answer YES\n"));
    ASSERT_TRUE(script.ok()) << script.errors.join('\n').toStdString();
    ASSERT_EQ(script.commands.size(), 5);
    EXPECT_EQ(script.commands[0].line, 3);
    EXPECT_EQ(script.commands[0].arguments, QStringList{"my page.html"});
    EXPECT_EQ(script.commands[1].arguments, QStringList{"<p class=\"a\">x\\y\nz</p>"});
    // A pair of empty quotes still yields an argument, the empty string, so the count is two.
    EXPECT_EQ(script.commands[2].arguments, (QStringList{"2001", ""}));
    EXPECT_EQ(script.commands[3].arguments, (QStringList{"検索", "2"}));
    EXPECT_EQ(AutomationScript::answerNamed(script.commands[4].arguments[0]), plat::IDYES);
}

TEST(AutomationScriptParser, ReportsEveryBadLineWithItsNumberAndRunsNone)
{
    struct Case {
        const char* line;
        const char* error;
    };
    const Case cases[] = {
        {"frobnicate 1", "unknown command 'frobnicate'"},
        {"press", "press takes 1 argument(s), not 0"},
        {"press 10 11", "press takes 1 argument(s), not 2"},
        {"press ok", "press: 'ok' is not a number"},
        {"press -3", "press: '-3' is not a number"},
        {"choose 1000 first", "choose: 'first' is not a number"},
        {"save a.html b.html", "save takes 0 to 1 arguments, not 2"},
        {"answer maybe", "answer: 'maybe' is not ok, cancel"},
        {"menu print", "menu: 'print' is not one of"},
        {"focus pane", "focus: 'pane' is neither source, preview nor a control ID"},
        {"focus -2", "focus: '-2' is neither source, preview nor a control ID"},
        {"key F1 list", "key: 'list' is not a number"},
        {"expect-enabled 1006 yes", "expect-enabled: 'yes' is neither 0 nor 1"},
        {"caret \"\"", "caret needs a text and an occurrence from 1"},
        {"select abc 0", "select needs a text and an occurrence from 1"},
        {"open \"unclosed.html", "a quote is not closed"},
        {"insert-html \"a\\tb\"", "unknown escape \\t"},
        {"settext 2001 \"x\\", "a backslash ends the line"},
        {"wizard forward", "wizard: 'forward' is not back, next, finish or cancel"},
        {"context-menu 2040", "context-menu takes 2 argument(s), not 1"},
        {"expect-menu 32773 maybe", "expect-menu: 'maybe' is neither 0 nor 1"},
        {"drag 2040 x \"text\"", "drag: 'x' is not a number"},
        {"wait soon", "wait: 'soon' is not a number"},
    };
    QString text = QStringLiteral("new\n");
    for (const Case& c : cases)
        text += QString::fromUtf8(c.line) + QLatin1Char('\n');
    // A valid command after the bad lines must add no error, or the count check below fails.
    text += QStringLiteral("save\n");

    const ParsedScript script = AutomationScript::parse(text);
    ASSERT_EQ(script.errors.size(), qsizetype(std::size(cases)));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const QString expected = QStringLiteral("line %1: %2").arg(i + 2).arg(QString::fromUtf8(cases[i].error));
        // Some expected texts are only the start of the message, such as the menu error that goes
        // on after "is not one of".
        EXPECT_TRUE(script.errors[qsizetype(i)].startsWith(expected))
            << cases[i].line << " gave " << script.errors[qsizetype(i)].toStdString();
    }
    EXPECT_FALSE(script.ok());
}

} // namespace
