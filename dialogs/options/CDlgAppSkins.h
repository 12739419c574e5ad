#pragma once
// The skins page of the options sheet (command 181): the skins of the program's "styles"
// folder with the entry "none" (the default look) first, and the colour schemes of the chosen
// skin. Preview applies the chosen skin and scheme to the main window at once (it stays even
// when the sheet is cancelled); the settings record is written only when the sheet is
// confirmed (OnApply). A skin or scheme named in the settings that is not installed leaves
// the lists without a selection and the settings as they were.

#include "app/shell/themes/CAppThemeInfoBase.h"
#include "app/shell/themes/VQSkinFiles.h"
#include "uifw/widgets/dialogs/CRKPropertyPage.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CVQAppSettings;
class QListWidget;
class QPushButton;

namespace QBUI {

class CDlgAppSkins : public CRKPropertyPage {
    Q_OBJECT
public:
    static constexpr UINT kTemplateId = 11179;
    static constexpr UINT kSkinList = 2002;
    static constexpr UINT kSchemeList = 2004;
    static constexpr UINT kPreviewButton = 2005;
    static constexpr UINT kNoneText = 2006;
    // The item data of the "none" entry of the skin list; a skin's is its index.
    static constexpr int kNoneEntry = -1;

    // Applies a skin and scheme to the main window (both empty: the default look).
    using CPreview = std::function<void(const SAppSkin& skin)>;

    // The skins are those of stylesFolder (without its sub-folders); an empty preview
    // disables the preview button.
    CDlgAppSkins(std::shared_ptr<CVQAppSettings> settings, std::wstring stylesFolder, CPreview preview,
                 QWidget* parent = nullptr);

    bool IsInitialised() const { return m_initialised; }
    // The sheet was confirmed: the chosen skin and scheme go into the settings record.
    void OnApply();

    // Both lists again from the styles folder, selecting the configured skin and scheme.
    void FillSkinLists();
    // The schemes of the selected skin ("<scheme> [<size>]"); none for "none".
    void FillSchemeList();
    // The chosen skin path and scheme ini file name from the lists' selection.
    void UpdateSelection();
    // Applies the chosen skin and scheme through the preview.
    void PreviewSkin();

    const std::vector<SSkinRecord>& GetSkins() const { return m_skins; }
    const std::wstring& GetSkinPath() const { return m_skinPath; }
    const std::wstring& GetIniFileName() const { return m_iniFileName; }

protected:
    void OnInitDialog() override;

private:
    // The skin of the selected entry; null for "none" or no selection.
    const SSkinRecord* SelectedSkin() const;
    bool IsNoneSelected() const;

    std::shared_ptr<CVQAppSettings> m_settings;
    std::wstring m_stylesFolder;
    CPreview m_preview;
    QListWidget* m_skinList;
    QListWidget* m_schemeList;
    QPushButton* m_previewButton;
    bool m_initialised = false;

    std::vector<SSkinRecord> m_skins;
    std::wstring m_skinPath;
    std::wstring m_iniFileName;
};

} // namespace QBUI
