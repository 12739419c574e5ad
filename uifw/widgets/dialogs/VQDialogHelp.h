#pragma once

// The help of dialogs: F1 (or the Help command, id 57670) opens the help page whose context
// id is the dialog's template id, through the application's help helper.

#include "core/desktop/CHtmlHelpHlpr.h"
#include "uifw/widgets/dialogs/VQDialogIds.h"

#include <memory>

// The application installs its helper once help is initialised; null removes it.
void SetDialogHelp(std::shared_ptr<CHtmlHelpHlpr> help);
// False when no helper is installed or the page cannot be shown.
bool ShowDialogHelp(UINT templateId);
// Whether a helper is installed (help buttons are enabled only then).
bool IsDialogHelpAvailable();
