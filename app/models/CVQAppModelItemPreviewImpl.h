#pragma once
// The stored previews of the focused item for the preview view: loads them through the open
// catalogue's preview module when the selection changes and again when the item's data
// change. Without an open catalogue (or preview module) it holds nothing and does nothing;
// never modified. GUI thread only.

#include "app/models/CVQAppModelItemDetailBase.h"
#include "catalog/previews/CCatModuleI.h"

// {7EFC9DA2-E55A-43C8-AD50-3E0CFFB19D17}
inline constexpr GUID GUID_AppModelItemPreview =
    qbwin::MakeGuid(0x7EFC9DA2, 0xE55A, 0x43C8, {0xAD, 0x50, 0x3E, 0x0C, 0xFF, 0xB1, 0x9D, 0x17});

class CVQAppModelItemPreviewImpl : public CVQAppModelItemDetailBase {
public:
    CVQAppModelItemPreviewImpl() = default;

    GUID GetTypeGUID() const override { return GUID_AppModelItemPreview; }

    std::size_t GetPreviewCount() const { return m_previews.size(); }
    // E_INVALIDARG past the end.
    HRESULT GetPreviewAt(std::size_t index, VQISPreview::CISPreviewDataPtr& preview) const;
    // The first preview of the type in list order; false when none or without a module.
    bool FindPreview(DWORD type, VQISPreview::CISPreviewDataPtr* preview) const;

protected:
    std::shared_ptr<void> GetTypedSelf() override { return SelfAs<CVQAppModelItemPreviewImpl>(); }
    bool HasModule() const override { return m_module != nullptr; }
    void TakeModule(const CVQCatalog& catalog) override;
    void DropModule() override { m_module.reset(); }
    // A failing read throws its code. The previews of the last item stay until the next load
    // replaces them.
    void LoadDetails() override;
    // Loads the previews again and tells the observers (5005).
    void OnDetailsChanged() override { SetCurrentIS(m_current); }

private:
    std::shared_ptr<VQISPreview::CCatModuleI> m_module;
    VQISPreview::CISPreviewDataVector m_previews;
};
