#pragma once
// The catalogue exchange wizard as the export (121) and import (122) commands run it: the
// three pages on a wizard sheet, then the command Finish left, run with the UI context and
// its failure shown.

#include "dialogs/exchange/CVQPropPageCatExp.h"

#include "core/uicontext/CVQUICntxI.h"

#include <functional>

class QDialog;
class QWidget;

namespace QBUI {

// Runs a modal dialog (the application's DoModal); empty: exec.
using ExchangeModalRunner = std::function<int(QDialog&)>;

// Builds the wizard (export: without help) and runs it. The command that Finish left; null
// when the wizard was cancelled. Finish without a command is the internal error.
CommandSlot RunCatalogExchangeWizard(QWidget* owner, bool exporting, const SCatalogExchangeEnv& env,
                                     const ExchangeModalRunner& runModal = {});

// Runs the command with the UI context, under the wait cursor. A failure is shown with the
// command's error text; after a failed import the box adds that the catalogue may have
// been changed in memory and is not saved. True when the command succeeded.
bool ExecuteCatalogExchange(const CommandSlot& command, const CVQUICntxPtr& uiContext, bool exporting);

} // namespace QBUI
