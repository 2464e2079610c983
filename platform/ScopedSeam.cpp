#include "ScopedSeam.h"

#include "Dialog.h"
#include "DialogDriver.h"
#include "MessageBox.h"

namespace plat {

ScopedSeam::ScopedSeam()
    : m_previous(TestSeam::install(this))
{
    TestSeam::clearMessageBoxes();
}

ScopedSeam::~ScopedSeam()
{
    TestSeam::install(m_previous);
}

void ScopedSeam::answerMessageBox(int answer) { m_answers.append(answer); }

void ScopedSeam::answerMessageBoxesWith(Answerer answerer) { m_answerer = std::move(answerer); }

void ScopedSeam::onDialog(int templateId, DialogAction action)
{
    m_actions.append({templateId, std::move(action)});
}

void ScopedSeam::chooseMenuCommand(int commandId) { m_menuChoices.append(commandId); }

void ScopedSeam::dialogOpened(Dialog& dialog)
{
    m_opened.append(dialog.templateId());
    for (qsizetype i = 0; i < m_actions.size(); ++i) {
        if (m_actions[i].templateId == 0 || m_actions[i].templateId == dialog.templateId()) {
            // Taken off the queue first: the action may open further dialogs.
            const DialogAction action = m_actions.takeAt(i).action;
            DialogDriver driver(dialog);
            action(driver);
            return;
        }
    }
}

int ScopedSeam::messageBox(const QString& text, const QString& caption, unsigned type)
{
    if (!m_answers.isEmpty())
        return m_answers.takeFirst();
    if (m_answerer)
        return m_answerer(text, caption, type);
    return messageBoxDefaultAnswer(type);
}

int ScopedSeam::popupMenu(const Menu& menu)
{
    m_menus.append(menu);
    if (m_menuChoices.isEmpty())
        return 0;
    const int command = m_menuChoices.takeFirst();
    const Menu::Item* item = menu.findItem(command);
    return item && item->enabled ? command : 0;
}

} // namespace plat
