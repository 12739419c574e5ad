#pragma once
// The options sheet (command 181): the general page and the skins page beside the navigator
// of their titles, with OK and Cancel (no Apply). OK writes the pages that were shown into
// the settings record; Cancel writes nothing. Writing the settings file and applying the
// chosen skin are the command's part.

#include "dialogs/options/CDlgAppSkins.h"
#include "uifw/widgets/dialogs/CRKPropertySheet.h"

#include <memory>
#include <string>

class CVQAppSettings;

namespace QBUI {

class CDlgAppOptions;

class CAppOptionsSheet : public CRKPropertySheet {
    Q_OBJECT
public:
    static constexpr UINT kCaptionId = 5158;

    // The skins page lists the skins of stylesFolder; preview is what its preview button runs.
    CAppOptionsSheet(std::shared_ptr<CVQAppSettings> settings, std::wstring stylesFolder,
                     CDlgAppSkins::CPreview preview, QWidget* parent = nullptr);

    CDlgAppOptions* GetOptionsPage() const { return m_options; }
    CDlgAppSkins* GetSkinsPage() const { return m_skins; }

    void accept() override;

private:
    CDlgAppOptions* m_options;
    CDlgAppSkins* m_skins;
};

} // namespace QBUI
