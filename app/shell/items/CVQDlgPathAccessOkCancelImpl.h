#pragma once
// The item-access prompt of the commands that open an item's file or folder: the missing
// disc, Locate and Cancel (see CVQDlgPathAccessBase).

#include "app/shell/items/CVQDlgPathAccessBase.h"

namespace QBUI {

class CVQDlgPathAccessOkCancelImpl : public CVQDlgPathAccessBase {
    Q_OBJECT
public:
    static constexpr UINT kTemplateId = 11107;

    CVQDlgPathAccessOkCancelImpl(CVQInfOriginPtr origin, std::wstring path, std::wstring ownerName,
                                 CCmdISAccessI::EMode mode, QWidget* parent = nullptr,
                                 const std::string& mountTable = std::string());
};

} // namespace QBUI
