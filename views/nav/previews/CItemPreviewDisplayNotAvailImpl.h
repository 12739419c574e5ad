#pragma once
// The display of an item without a preview the other displays can show (id 1): a markup
// page (string 1671 in the theme's markup colours) with the line that says why (none). It
// applies to nothing, loads nothing, adds no button and disables every routed command.

#include "views/nav/previews/CItemPreviewDisplayBase.h"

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
    // The reasons the view gives: no preview was made; none is stored and the file is away.
    static constexpr UINT kNoPreviewMadeId = 46300;
    static constexpr UINT kFileAwayId = 46301;

    // theme: the current theme (empty or null: the window's palette).
    CItemPreviewDisplayNotAvailImpl(QWidget* parent, std::function<CAppThemeInfoBase*()> theme);

    HRESULT Load() override { return S_OK; }
    bool IsApplicable() override { return false; }
    void ExecuteCommand(UINT) override {}
    void UpdateCommandUI(CCmdUI& ui) override;
    // The page again in the current theme's colours.
    void ApplyTheme();
    // The language string of the line under the heading; 0 for none.
    void SetReason(UINT textId);
    UINT GetReason() const { return m_reason; }

    XTPExt::CStaticMarkupCtrl* Markup() const { return m_markup; }

private:
    std::function<CAppThemeInfoBase*()> m_theme;
    XTPExt::CStaticMarkupCtrl* m_markup = nullptr;
    UINT m_reason = 0;
};

} // namespace QBUI
