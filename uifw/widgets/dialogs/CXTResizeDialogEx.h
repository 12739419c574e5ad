#pragma once

// A dialog base that the user can resize (with a size grip); otherwise as CRKDialog.

#include "uifw/widgets/dialogs/CRKDialog.h"

namespace XTPExt {

class CXTResizeDialogEx : public CRKDialog {
    Q_OBJECT
public:
    explicit CXTResizeDialogEx(UINT templateId, QWidget* parent = nullptr);
};

} // namespace XTPExt
