/*
 * Adds a corner grip to CRKDialog, by which the user can resize the dialog.
 */
#include "uifw/widgets/dialogs/CXTResizeDialogEx.h"

namespace XTPExt {

CXTResizeDialogEx::CXTResizeDialogEx(UINT templateId, QWidget* parent) : CRKDialog(templateId, parent)
{
    setSizeGripEnabled(true);
}

} // namespace XTPExt
