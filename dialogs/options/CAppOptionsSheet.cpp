/*
 * Joins two pages that work on the same settings record into one sheet and, on OK, has each write
 * its part before the sheet closes.
 */
#include "dialogs/options/CAppOptionsSheet.h"

#include "dialogs/options/CDlgAppOptions.h"
#include "uifw/resources/VQResourceManager.h"

namespace QBUI {

CAppOptionsSheet::CAppOptionsSheet(std::shared_ptr<CVQAppSettings> settings, std::wstring stylesFolder,
                                   CDlgAppSkins::CPreview preview, QWidget* parent)
    : CRKPropertySheet(parent), m_options(new CDlgAppOptions(settings)),
      m_skins(new CDlgAppSkins(settings, std::move(stylesFolder), std::move(preview)))
{
    setObjectName(QStringLiteral("appOptionsSheet"));
    std::wstring caption;
    setWindowTitle(LoadUIString(kCaptionId, caption) ? QString::fromStdWString(caption) : tr("Options"));
    setSizeGripEnabled(false);
    AddPage(m_options);
    AddPage(m_skins);
}

void CAppOptionsSheet::accept()
{
    // Both pages are asked, shown or not; the general page returns without writing if it was never
    // initialised. The base class comes last, so the record is up to date when the sheet ends.
    m_options->OnApply();
    m_skins->OnApply();
    CRKPropertySheet::accept();
}

} // namespace QBUI
