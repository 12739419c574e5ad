#pragma once
// The media-player display (id 4): a video item whose file is reachable now is opened in the
// player, stopped, for the user to play. 251 switches the player to full screen. The player
// gets only the local-file address of a path found on the item's present medium (no prompt
// for an absent one).

#include "views/list/previews/CItemPreviewDisplayBase.h"
#include "views/list/previews/CMediaPlayerI.h"

#include <memory>

class CVQAppModelItemPreviewImpl;

namespace QBUI {

class CItemPreviewDisplayWMPImpl : public CItemPreviewDisplayBase {
public:
    static constexpr UINT kNameId = 11054;
    static constexpr UINT kCmdFullScreen = 251;
    // The driver of the items the player applies to.
    static constexpr const wchar_t* kVideoDriver = L"DrvDSVid";

    // player: makes the player on the first load that gets that far (tried again after a
    // failure); the toolkit's by default.
    CItemPreviewDisplayWMPImpl(QWidget* parent, std::shared_ptr<CVQAppModelItemPreviewImpl> model,
                               MediaPlayerMaker player = &MakeMediaPlayer);

    // The item's file opened, stopped; E_FAIL without an item, a player or a reachable file.
    HRESULT Load() override;
    // A video item whose file is found on a present medium.
    bool IsApplicable() override;
    void ExecuteCommand(UINT id) override;
    void UpdateCommandUI(CCmdUI&) override {}

    CMediaPlayerI* Player() const { return m_player.get(); }

private:
    std::shared_ptr<CVQAppModelItemPreviewImpl> m_model;
    MediaPlayerMaker m_makePlayer;
    std::unique_ptr<CMediaPlayerI> m_player;
};

} // namespace QBUI
