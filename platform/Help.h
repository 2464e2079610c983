#pragma once
// Help for a window. F1 anywhere in a dialog, or its Help button (ID_HELP), asks for the
// help of the dialog (of a wizard: of the page shown) and of the control that has the
// focus. The libraries whose templates the dialogs come from register a handler, as they
// register their resources, and the first that knows the template shows its help.
//
// User-interface thread only.
#include <functional>

class QWidget;

namespace plat {

struct HelpRequest {
    int templateId = 0; // the dialog's template; a wizard's page shown
    int controlId = 0;  // the control with the focus; 0 when none of the window's has it
};

// Shows the help for a request and returns true, or returns false when the request is
// not for this handler's windows.
using HelpHandler = std::function<bool(const HelpRequest&)>;

// Keeps a handler registered for the lifetime of the object. A library holds one as a
// static object, so its help is offered while the library is loaded.
class HelpRegistration {
public:
    explicit HelpRegistration(HelpHandler handler);
    ~HelpRegistration();
    HelpRegistration(const HelpRegistration&) = delete;
    HelpRegistration& operator=(const HelpRegistration&) = delete;

private:
    int m_id;
};

// Offers the request to the handlers, the most recently registered first; false when
// none took it.
bool showHelp(const HelpRequest& request);

// The ID of the control of window that holds widget (widget itself, or the control that
// widget is a part of, such as a list's view); 0 when widget is not inside one.
int controlIdHolding(const QWidget* widget, const QWidget* window);

} // namespace plat
