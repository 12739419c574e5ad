#pragma once
// The item-access prompt of the copy of catalogued files: besides Locate and Cancel (which
// cancels the whole copy), Skip (9751) passes over this file and Skip Disk (9752) over the
// remaining files of its disc (see CVQDlgPathAccessBase).

#include "app/shell/items/CVQDlgPathAccessBase.h"

namespace QBUI {

class CVQDlgPathAccessCopyCmdImpl : public CVQDlgPathAccessBase {
    Q_OBJECT
public:
    static constexpr UINT kTemplateId = 11117;

    CVQDlgPathAccessCopyCmdImpl(CVQInfOriginPtr origin, std::wstring path, std::wstring ownerName,
                                CCmdISAccessI::EMode mode, QWidget* parent = nullptr,
                                const std::string& mountTable = std::string());
};

} // namespace QBUI
