#pragma once
// The module's help: short pages in the installed data's aff/help folder, one for each
// of the module's dialogs and one for the pane, opened in the user's browser. F1 and the
// Help buttons of the module's dialogs reach it through the platform's help handlers
// (registered while the library is loaded); the pane asks for its own topics.
//
// A topic is a page name with an optional anchor: "account.html#developer-id".
#include <QString>

class QWidget;

namespace tovaff {

// The folder of the pages below the installed data, in the module's form.
inline constexpr char kHelpFolder[] = "aff\\help\\";
// The page every other page links back to.
inline constexpr char kHelpIndex[] = "index.html";

// The topic for a dialog template of the module and the control with the focus in it
// (0 for none): the dialog's page, at the control's place when the page has one. Empty
// when the template is not the module's.
QString helpTopic(int templateId, int controlId);
// The pane's topic for the control with the ID (a pane control, the tabs or a page's
// list) or, when no control of the pane has the focus, for the page shown (its template).
QString paneHelpTopic(int controlId, int pageTemplateId);
// The file: address of a topic below the installed data; empty for a refused name.
QString helpUrl(const QString& topic);
// Opens a topic in the user's browser; false when it could not be opened.
bool openHelp(const QString& topic);

} // namespace tovaff
