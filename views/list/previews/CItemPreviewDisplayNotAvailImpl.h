#pragma once
// The display of an item without a preview the other displays can show (id 1): a markup
// page (string 1671 in the theme's markup colours). It applies to nothing, loads nothing,
// adds no button and disables every routed command.

#include "views/list/previews/CItemPreviewDisplayBase.h"

#include <functional>

namespace XTPExt {
class CStaticMarkupCtrl;
}

namespace QBUI {

class CAppThemeInfoBase;

class CItemPreviewDisplayNotAvailImpl : public CItemPreviewDisplayBase {
public:
    static constexpr UINT kNameId = 11051;
    static constexpr UINT kTextId = 1671;

    // theme: the current theme (empty or null: the window's palette).
    CItemPreviewDisplayNotAvailImpl(QWidget* parent, std::function<CAppThemeInfoBase*()> theme);

    HRESULT Load() override { return S_OK; }
    bool IsApplicable() override { return false; }
    void ExecuteCommand(UINT) override {}
    void UpdateCommandUI(CCmdUI& ui) override;
    // The page again in the current theme's colours.
    void ApplyTheme();

    XTPExt::CStaticMarkupCtrl* Markup() const { return m_markup; }

private:
    std::function<CAppThemeInfoBase*()> m_theme;
    XTPExt::CStaticMarkupCtrl* m_markup = nullptr;
};

} // namespace QBUI
