#pragma once
// What the windows of the detail views share: a resizable dialog embedded in its pane (not a
// window of its own), its caption from its template's string, the frame's theme change
// (message 0x8065) and the focus coming into it handed to the view.

#include "uifw/widgets/dialogs/CXTResizeDialogEx.h"

#include <functional>

namespace QBUI {

class CDetailViewDlg : public XTPExt::CXTResizeDialogEx {
public:
    struct SCommonHandlers {
        std::function<void()> themeChanged;
        std::function<void()> activated;
    };

protected:
    CDetailViewDlg(UINT templateId, SCommonHandlers handlers, QWidget* parent);

    // The caption, then the theme and the controls' states.
    void OnInitDialog() override;
    bool event(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void NotifyActivated();

private:
    SCommonHandlers m_common;
};

} // namespace QBUI
