#pragma once
// The preview view (kind 7): the current item of the preview model through one of four
// displays (not available, stored image, stored text, media player). For every new item the
// display that applies and was chosen last comes first; the user may switch to another
// applicable one through the source combo (which changes no order). The shown display's
// buttons follow the view's own on the toolbar, and the commands they stand for go to it.
//
// GUI thread only.

#include "app/models/CVQAppModelItemPreviewImpl.h"
#include "uifw/mvc/CMFCViewport.h"
#include "views/nav/previews/CItemPreviewDisplayI.h"
#include "views/nav/previews/CMediaPlayerI.h"
#include "views/nav/views/CDetailViewBaseImpl.h"

#include <QPointer>

#include <memory>
#include <vector>

class CCmdUI;

namespace QBUI {

class CItemPreviewDisplayNotAvailImpl;
class CItemPreviewDlg;

// {1B2EBB5D-6AA0-4DC7-B21D-B108C3DF305C}
inline constexpr GUID CLSID_AppViewItemPreview =
    qbwin::MakeGuid(0x1B2EBB5D, 0x6AA0, 0x4DC7, {0xB2, 0x1D, 0xB1, 0x08, 0xC3, 0xDF, 0x30, 0x5C});

class CAppViewItemPreviewImpl : public CDetailViewBaseImpl, public RKMVC::CMFCViewport {
public:
    static constexpr int kIconId = 147;
    static constexpr UINT kTitle = 5157;

    CAppViewItemPreviewImpl(int viewId, SDetailViewEnv env);
    ~CAppViewItemPreviewImpl() override;

    // Where the media-player display gets its player (the toolkit's by default); set before
    // Initialise.
    void SetMediaPlayerMaker(MediaPlayerMaker maker) { m_playerMaker = std::move(maker); }

    bool QueryInterface(const GUID& iid, std::shared_ptr<void>& out) override;
    // Observes the application's preview model (the internal error when there is none).
    void OnCreated() override;
    std::wstring GetTitle() override;

    // 5005: the display for the model's current item; 5007: the navigation anew.
    void Update(RKMVC::CSubjectI* subject, int hint, RKMVC::CMessageI* message) override;

    // 920, 921, 248, 250 and 249; the ids the shown display routes.
    void OnCommand(UINT id);
    void OnUpdateCommand(CCmdUI& ui);

    CItemPreviewDlg* GetDialog() const;
    // Null before Initialise.
    const CItemPreviewDisplayPtr& GetShownDisplay() const { return m_shown; }
    const std::vector<ULONGLONG>& GetApplicableIds() const { return m_applicable; }
    const std::vector<ULONGLONG>& GetPreferenceOrder() const { return m_preference; }
    // A display by id; the not-available display for an id that is none of the others.
    CItemPreviewDisplayPtr FindDisplay(ULONGLONG id) const;

protected:
    QWidget* CreateViewWidget(QWidget* parent) override;
    CISNavigationComboBox* NavigationComboOfWindow() const override;
    QWidget* ToolBarOfWindow() const override;
    void UpdateWindowControls() override;
    bool GetShownItem(SISKey& key) const override;
    void ShowItem(const SISKey& key) override;
    // Makes the displays, then shows the model's current item.
    void OnInitialise() override;
    // Drops the displays.
    void OnRelease() override;
    void OnThemeApplied(CAppThemeInfoBase* theme) override;

private:
    void CreateDisplays();
    void ChooseAndShowDisplay();
    CItemPreviewDisplayPtr ChoosePreferredDisplay();
    // The line of the not-available page for the current item (after the displays were asked
    // whether they apply).
    UINT NotAvailableReason() const;
    void ShowDisplay(const CItemPreviewDisplayPtr& display);
    void FillSourceCombo();
    void SelectSourceEntry(const CItemPreviewDisplayPtr& display);
    void OnSourceChosen();
    void SwitchContainerState();
    void LayOutDisplays(const QRect& area);

    MediaPlayerMaker m_playerMaker = &MakeMediaPlayer;
    std::shared_ptr<CVQAppModelItemPreviewImpl> m_model;
    QPointer<CItemPreviewDlg> m_dialog;
    std::shared_ptr<CItemPreviewDisplayNotAvailImpl> m_notAvailable;
    std::vector<CItemPreviewDisplayPtr> m_displays;
    CItemPreviewDisplayPtr m_shown;
    std::vector<ULONGLONG> m_applicable;
    std::vector<ULONGLONG> m_preference;
};

} // namespace QBUI
