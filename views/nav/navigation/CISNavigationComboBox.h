#pragma once
// The navigation combo box of a detail view's toolbar: 120 pixels wide, control id 248.
// Choosing an entry (activation, as the end of a selection) calls the view's handler,
// which asks the navigation for the chosen key.

#include "views/nav/navigation/CISNavComboCtrlI.h"

#include <QComboBox>

#include <functional>

namespace QBUI {

class CISNavigationComboBox : public QComboBox, public CISNavComboCtrlI {
public:
    static constexpr int kControlId = 248;
    static constexpr int kWidth = 120;

    explicit CISNavigationComboBox(QWidget* parent = nullptr);

    void SetSelEndOkHandler(std::function<void()> handler) { m_onSelEndOk = std::move(handler); }

    void ResetContent() override;
    int AddString(const std::wstring& text) override;
    void SetItemData(int index, int data) override;
    int GetItemData(int index) const override;
    int GetCount() const override { return count(); }
    int GetCurSel() const override { return currentIndex(); }
    void SetCurSel(int index) override;
    void Enable(bool enable) override { setEnabled(enable); }

private:
    std::function<void()> m_onSelEndOk;
};

} // namespace QBUI
