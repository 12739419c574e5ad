#pragma once
// The overlay of items that have a note. It asks the notes module of the open catalogue
// every time (no cache; the row source keeps each row's answer until the row is reset);
// without an open catalogue it applies to nothing.

#include "app/models/CVQAppModelItemNotesImpl.h"
#include "views/list/images/CISOverlayProviderI.h"

namespace QBUI {

class CISOverlayProviderItemNotesImpl : public CISOverlayProviderI {
public:
    // The common icon of the notes overlay.
    static constexpr UINT kOverlayIconId = 171;

    // The internal error when notes is empty.
    explicit CISOverlayProviderItemNotesImpl(std::shared_ptr<CVQAppModelItemNotesImpl> notes);

    bool AppliesTo(const CVQISPtr& item) override;
    // CVQRCError when the icon is missing.
    std::shared_ptr<const SResImage> GetOverlayIcon() override;

private:
    std::shared_ptr<CVQAppModelItemNotesImpl> m_notes;
};

} // namespace QBUI
