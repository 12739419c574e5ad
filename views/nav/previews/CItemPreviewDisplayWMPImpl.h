#pragma once
// The media-player display (id 4): a video item whose file is reachable now is opened in the
// player, stopped, under transport controls: play and pause, a seek bar with the time, the
// volume, and full screen (251, also a button). The player gets only the local-file address
// of a path found on the item's present medium (no prompt for an absent one).
//
// No player is made on a system that cannot play videos (MediaPlaybackAvailable): the
// display then shows the line that says so above the item's frame sheet.
//
// GUI thread only.

#include "views/nav/previews/CItemPreviewDisplayBase.h"
#include "views/nav/previews/CMediaPlayerI.h"

#include <memory>

class CVQAppModelItemPreviewImpl;
class QLabel;
class QSlider;
class QToolBar;
class QToolButton;

namespace QBUI {

class CPreviewImageViewer;

class CItemPreviewDisplayWMPImpl : public CItemPreviewDisplayBase {
public:
    static constexpr UINT kNameId = 11054;
    static constexpr UINT kCmdFullScreen = 251;
    static constexpr UINT kNoPlaybackTextId = 46302;
    static constexpr UINT kPlayTextId = 46303;
    static constexpr UINT kPauseTextId = 46304;
    static constexpr UINT kPositionTextId = 46305;
    static constexpr UINT kVolumeTextId = 46306;
    static constexpr UINT kCannotPlayTextId = 46307;
    // The driver of the items the player applies to.
    static constexpr const wchar_t* kVideoDriver = L"DrvDSVid";

    // player: makes the player on the first load that gets that far (tried again after a
    // failure); the toolkit's by default, which makes none where playback is not available.
    CItemPreviewDisplayWMPImpl(QWidget* parent, std::shared_ptr<CVQAppModelItemPreviewImpl> model,
                               MediaPlayerMaker player = &MakeMediaPlayer);
    ~CItemPreviewDisplayWMPImpl() override;

    // The item's file opened, stopped; E_FAIL without an item, a player (the frame sheet and
    // the line are shown then) or a reachable file.
    HRESULT Load() override;
    // A video item whose file is found on a present medium.
    bool IsApplicable() override;
    // 46301 for a video item whose file is not found.
    UINT GetNotApplicableReason() const override;
    // Pauses a video that plays.
    void Hide() override;
    void ExecuteCommand(UINT id) override;
    // 251 enabled while a player is shown.
    void UpdateCommandUI(CCmdUI& ui) override;

    CMediaPlayerI* Player() const { return m_player.get(); }
    // Whether the last load found no player (this system cannot play videos).
    bool IsPlaybackUnavailable() const { return m_unavailable; }
    QToolButton& PlayButton() const { return *m_play; }
    QSlider& SeekBar() const { return *m_seek; }
    QLabel& TimeLabel() const { return *m_time; }
    QSlider& VolumeBar() const { return *m_volume; }
    QToolBar& Controls() const { return *m_controls; }
    // The player's error, hidden while there is none.
    QLabel& StatusLabel() const { return *m_status; }
    QLabel& NoPlaybackLabel() const { return *m_noPlayback; }
    CPreviewImageViewer& SheetViewer() const { return *m_sheet; }

    // "m:ss", or "h:mm:ss" from an hour on.
    static QString FormatTime(qint64 milliseconds);

private:
    bool MakePlayer();
    void ShowNoPlayback();
    void TogglePlay();
    // The controls as the player stands.
    void UpdateControls();

    std::shared_ptr<CVQAppModelItemPreviewImpl> m_model;
    MediaPlayerMaker m_makePlayer;
    std::unique_ptr<CMediaPlayerI> m_player;
    bool m_unavailable = false;
    bool m_fileAway = false;
    // Set while the controls are set from the player, so that their signals are not taken
    // for the user's.
    bool m_updating = false;
    QWidget* m_playerPage = nullptr;
    QToolBar* m_controls = nullptr;
    QToolButton* m_play = nullptr;
    QSlider* m_seek = nullptr;
    QLabel* m_time = nullptr;
    QSlider* m_volume = nullptr;
    QLabel* m_status = nullptr;
    QWidget* m_noPlaybackPage = nullptr;
    QLabel* m_noPlayback = nullptr;
    CPreviewImageViewer* m_sheet = nullptr;
};

} // namespace QBUI
