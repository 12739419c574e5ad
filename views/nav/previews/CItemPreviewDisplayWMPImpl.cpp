/*
 * Opens a video item's file in a player made on demand and keeps a row of transport controls in
 * step with it. IsApplicable looks for the file and notes whether it is away, which
 * GetNotApplicableReason then reports. Load makes the player once, gives it the file and leaves it
 * stopped; where no player can be made it turns to a second page with the frame sheet. User
 * actions go from the controls to the player, and the player's change reports come back through
 * UpdateControls, with m_updating keeping the two directions apart.
 */
#include "views/nav/previews/CItemPreviewDisplayWMPImpl.h"

#include "app/models/CVQAppModelItemPreviewImpl.h"
#include "app/models/VQISLoadHelpers.h"
#include "app/shell/frame/VQCommandIcons.h"
#include "core/errors/VQError.h"
#include "core/resources/VQResources.h"
#include "model/access/ISLocate.h"
#include "model/collections/ISDriverLookups.h"
#include "services/commands/copy/ISFileOnMedia.h"
#include "uifw/routing/CCmdUI.h"
#include "views/nav/previews/CItemPreviewDisplayNotAvailImpl.h"
#include "views/nav/previews/CPreviewImageViewer.h"
#include "views/nav/previews/CommandButtons.h"
#include "views/nav/previews/PreviewImageDecode.h"

#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPolygonF>
#include <QSlider>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <limits>

namespace QBUI {

namespace {

// A preview never asks for an absent medium.
class CCmdISAccessNoPromptImpl : public CCmdISAccessI {
public:
    // Refuses every request and leaves the output arguments untouched, so a search for the file
    // fails instead of waiting for the user.
    bool RequestAccess(const CVQInfOriginPtr&, const std::wstring&, const std::wstring&, EMode, int&,
                       std::wstring&) override
    {
        return false;
    }
};

QString ResText(UINT id) { return QString::fromStdWString(LoadResStringOrThrow(id)); }

int ToSliderValue(qint64 milliseconds)
{
    // QSlider holds an int: a negative time becomes 0, and one beyond 2147483647 ms (almost 25
    // days) stays at that limit.
    return static_cast<int>(std::clamp<qint64>(milliseconds, 0, std::numeric_limits<int>::max()));
}

// Play (a triangle) or pause (two bars), drawn solid in the text colour: the desktop theme's
// transport icons are faint outlines at this size.
QIcon TransportIcon(const QWidget& widget, bool pause)
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // The colour is read at each drawing, so the next UpdateControls picks up a changed palette.
    painter.setBrush(widget.palette().color(QPalette::ButtonText));
    if (pause) {
        painter.drawRect(QRectF(7, 5, 6, 22));
        painter.drawRect(QRectF(19, 5, 6, 22));
    } else {
        painter.drawPolygon(QPolygonF({QPointF(8, 4), QPointF(27, 16), QPointF(8, 28)}));
    }
    return QIcon(pixmap);
}

} // namespace

CItemPreviewDisplayWMPImpl::CItemPreviewDisplayWMPImpl(QWidget* parent,
                                                       std::shared_ptr<CVQAppModelItemPreviewImpl> model,
                                                       MediaPlayerMaker player)
    : CItemPreviewDisplayBase(kPreviewMediaPlayer, kNameId), m_model(std::move(model)), m_makePlayer(std::move(player))
{
    EnsureCommandIconTheme();
    auto* window = new QWidget(parent);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The player (inserted first once made), its error, and the controls under it.
    m_playerPage = new QWidget(window);
    auto* playerLayout = new QVBoxLayout(m_playerPage);
    playerLayout->setContentsMargins(0, 0, 0, 0);
    playerLayout->setSpacing(0);
    m_status = new QLabel(m_playerPage);
    m_status->setWordWrap(true);
    m_status->setMargin(6);
    m_status->hide();
    playerLayout->addWidget(m_status);
    m_controls = new QToolBar(m_playerPage);
    m_controls->setIconSize(QSize(16, 16));
    m_play = new QToolButton(m_controls);
    m_play->setAutoRaise(true);
    QObject::connect(m_play, &QToolButton::clicked, m_play, [this] { TogglePlay(); });
    m_controls->addWidget(m_play);
    m_seek = new QSlider(Qt::Horizontal, m_controls);
    m_seek->setToolTip(ResText(kPositionTextId));
    m_seek->setAccessibleName(ResText(kPositionTextId));
    m_seek->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The slider counts milliseconds: a page step moves 10 seconds, a single step one second.
    m_seek->setPageStep(10000);
    m_seek->setSingleStep(1000);
    // valueChanged comes for changes by the user and by the program alike; m_updating lets only
    // the former seek.
    QObject::connect(m_seek, &QSlider::valueChanged, m_seek, [this](int value) {
        if (!m_updating && m_player)
            m_player->SetPosition(value);
    });
    m_controls->addWidget(m_seek);
    m_time = new QLabel(m_controls);
    m_time->setMargin(4);
    m_controls->addWidget(m_time);
    auto* speaker = new QLabel(m_controls);
    speaker->setPixmap(speaker->style()->standardIcon(QStyle::SP_MediaVolume).pixmap(16, 16));
    m_controls->addWidget(speaker);
    m_volume = new QSlider(Qt::Horizontal, m_controls);
    m_volume->setRange(0, 100);
    // The starting volume, which MakePlayer passes on to a new player.
    m_volume->setValue(100);
    m_volume->setFixedWidth(80);
    m_volume->setToolTip(ResText(kVolumeTextId));
    m_volume->setAccessibleName(ResText(kVolumeTextId));
    QObject::connect(m_volume, &QSlider::valueChanged, m_volume, [this](int value) {
        if (!m_updating && m_player)
            m_player->SetVolume(value);
    });
    m_controls->addWidget(m_volume);
    AddCommandButton(*m_controls, kCmdFullScreen, [this](UINT id) { ExecuteCommand(id); });
    playerLayout->addWidget(m_controls);
    layout->addWidget(m_playerPage);

    // Where no player can be made: the line that says so over the frame sheet.
    m_noPlaybackPage = new QWidget(window);
    auto* noPlaybackLayout = new QVBoxLayout(m_noPlaybackPage);
    noPlaybackLayout->setContentsMargins(0, 0, 0, 0);
    noPlaybackLayout->setSpacing(0);
    m_noPlayback = new QLabel(ResText(kNoPlaybackTextId), m_noPlaybackPage);
    m_noPlayback->setWordWrap(true);
    m_noPlayback->setMargin(8);
    QFont bold = m_noPlayback->font();
    bold.setBold(true);
    m_noPlayback->setFont(bold);
    noPlaybackLayout->addWidget(m_noPlayback);
    m_sheet = new CPreviewImageViewer(m_noPlaybackPage);
    noPlaybackLayout->addWidget(m_sheet, 1);
    // Only one of the two pages is shown at a time; ShowNoPlayback and Load swap them.
    m_noPlaybackPage->hide();
    layout->addWidget(m_noPlaybackPage);

    SetWindow(window);
    // There is no player yet, so this disables play, seek and volume and shows "0:00 / 0:00".
    UpdateControls();
}

CItemPreviewDisplayWMPImpl::~CItemPreviewDisplayWMPImpl()
{
    // The handler holds this object's address. It is taken away first, so a report sent while the
    // player is being destroyed cannot reach UpdateControls.
    if (m_player)
        m_player->SetChangeHandler(nullptr);
}

bool CItemPreviewDisplayWMPImpl::IsApplicable()
{
    // Cleared first, so the reason belongs to the latest call. It becomes true only for an item
    // that was loaded, has the video driver and whose file was not located; other failures, a
    // thrown error included, leave it false.
    m_fileAway = false;
    if (!m_model || !m_model->HasCurrentIS())
        return false;
    try {
        CVQISPtr item;
        if (FAILED(LoadISByRef(m_model->GetCurrentISRef(), item)) || !item || !ItemHasDriver(item, kVideoDriver))
            return false;
        m_fileAway = !LocateISFile(item);
        return !m_fileAway;
    } catch (const CVQError&) {
        return false;
    }
}

// Depends on a preceding IsApplicable call, which sets the flag; 0 means no particular reason.
UINT CItemPreviewDisplayWMPImpl::GetNotApplicableReason() const
{
    return m_fileAway ? CItemPreviewDisplayNotAvailImpl::kFileAwayId : 0;
}

// Pausing keeps the position, which stopping would give up.
void CItemPreviewDisplayWMPImpl::Hide()
{
    // A video shown no more is not heard either.
    if (m_player && m_player->GetState() == CMediaPlayerI::EState::kPlaying)
        m_player->Pause();
    CItemPreviewDisplayBase::Hide();
}

// Returns at once when a player exists. After a failure m_player stays null, so the next Load
// tries again.
bool CItemPreviewDisplayWMPImpl::MakePlayer()
{
    if (m_player)
        return true;
    if (!m_makePlayer || !GetWindow())
        return false;
    m_player = m_makePlayer(m_playerPage);
    if (!m_player)
        return false;
    // Goes above the status line and the controls; the stretch of 1 gives the video the spare
    // height. The cast holds because the constructor gave this page a QVBoxLayout.
    if (QWidget* video = m_player->GetWindow())
        static_cast<QVBoxLayout*>(m_playerPage->layout())->insertWidget(0, video, 1);
    // Must come before the handler is set: UpdateControls copies the player's volume to the
    // slider, so a first report would otherwise overwrite the slider's value.
    m_player->SetVolume(m_volume->value());
    m_player->SetChangeHandler([this] { UpdateControls(); });
    return true;
}

HRESULT CItemPreviewDisplayWMPImpl::Load()
{
    if (!m_model || !m_model->HasCurrentIS())
        return E_FAIL;
    try {
        // Comes before the search for the file, so the page without playback appears even when the
        // file cannot be found.
        if (!MakePlayer()) {
            ShowNoPlayback();
            return E_FAIL;
        }
        // Undoes what an earlier ShowNoPlayback set, for the case that a later attempt made a
        // player.
        m_unavailable = false;
        m_noPlaybackPage->hide();
        m_playerPage->show();
        CVQISPtr item;
        std::wstring path;
        if (FAILED(LoadISByRef(m_model->GetCurrentISRef(), item)) || !item ||
            !VQCopy::GetISFileForOpen(std::make_shared<CCmdISAccessNoPromptImpl>(), item, path))
            return E_FAIL;
        const bool opened = m_player->SetSource(QUrl::fromLocalFile(QString::fromStdWString(path)));
        if (opened)
            m_player->Stop();
        // Runs for a refused file too, so that the status line can show the player's error.
        UpdateControls();
        return opened ? S_OK : E_FAIL;
    } catch (const CVQError& error) {
        return error.GetCode();
    }
}

// Load calls this after checking m_model, which is used here without a test. If any step of
// getting the picture fails, sheet stays null and the viewer is hidden, leaving just the line of
// text.
void CItemPreviewDisplayWMPImpl::ShowNoPlayback()
{
    m_unavailable = true;
    m_playerPage->hide();
    m_noPlaybackPage->show();
    // The frame sheet made when the video was scanned, where there is one.
    QImage sheet;
    VQISPreview::CISPreviewDataPtr preview;
    CVQFilePtr file;
    QByteArray bytes;
    if (m_model->FindPreview(0, &preview) && preview && SUCCEEDED(preview->GetData(file)) && file &&
        ReadPreviewBytes(*file, bytes))
        sheet = DecodePreviewImage(bytes);
    m_sheet->SetImage(sheet);
    m_sheet->setVisible(!sheet.isNull());
    if (!sheet.isNull())
        m_sheet->ShowFitted();
}

void CItemPreviewDisplayWMPImpl::TogglePlay()
{
    if (!m_player)
        return;
    // A paused and a stopped player both go on to Play.
    if (m_player->GetState() == CMediaPlayerI::EState::kPlaying)
        m_player->Pause();
    else
        m_player->Play();
    UpdateControls();
}

void CItemPreviewDisplayWMPImpl::UpdateControls()
{
    // setRange and setValue emit valueChanged before they return. Without the flag, each position
    // report would be sent back to the player as a seek.
    m_updating = true;
    const bool playing = m_player && m_player->GetState() == CMediaPlayerI::EState::kPlaying;
    m_play->setIcon(TransportIcon(*m_play, playing));
    m_play->setToolTip(ResText(playing ? kPauseTextId : kPlayTextId));
    m_play->setAccessibleName(m_play->toolTip());
    m_play->setEnabled(m_player != nullptr);
    const qint64 duration = m_player ? m_player->GetDuration() : 0;
    // Kept within the duration: 5200 of 5000 ms counts as 5000, and an unknown duration of 0 gives
    // position 0.
    const qint64 position = m_player ? std::min(m_player->GetPosition(), std::max(duration, qint64{0})) : 0;
    m_seek->setRange(0, ToSliderValue(duration));
    m_seek->setEnabled(duration > 0);
    // While the user drags the handle it is not pulled back to the playing position; the time text
    // still follows the player.
    if (!m_seek->isSliderDown())
        m_seek->setValue(ToSliderValue(position));
    m_time->setText(FormatTime(position) + QStringLiteral(" / ") + FormatTime(duration));
    m_volume->setEnabled(m_player != nullptr);
    if (m_player)
        m_volume->setValue(m_player->GetVolume());
    const QString error = m_player ? m_player->GetErrorText() : QString();
    m_status->setText(error.isEmpty() ? QString()
                                      : QString::fromStdWString(FormatStringID(kCannotPlayTextId, error.toStdWString())));
    m_status->setVisible(!error.isEmpty());
    m_updating = false;
}

// Parts of a second are dropped and negative times count as 0. For example, 65999 ms is 65
// seconds, "1:05"; 3725000 ms is 3725 seconds, so 1 hour, 62 % 60 = 2 minutes and 5 seconds,
// "1:02:05".
QString CItemPreviewDisplayWMPImpl::FormatTime(qint64 milliseconds)
{
    const qint64 seconds = std::max<qint64>(milliseconds, 0) / 1000;
    const qint64 hours = seconds / 3600;
    const auto two = [](qint64 n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    if (hours > 0)
        return QString::number(hours) + QLatin1Char(':') + two(seconds / 60 % 60) + QLatin1Char(':') + two(seconds % 60);
    return QString::number(seconds / 60) + QLatin1Char(':') + two(seconds % 60);
}

void CItemPreviewDisplayWMPImpl::ExecuteCommand(UINT id)
{
    // The same condition as in UpdateCommandUI, tested again because the tool bar button calls
    // this directly.
    if (id == kCmdFullScreen && m_player && !m_unavailable)
        m_player->SetFullScreen(true);
}

void CItemPreviewDisplayWMPImpl::UpdateCommandUI(CCmdUI& ui)
{
    // Other commands keep the state they came with.
    if (ui.GetID() == kCmdFullScreen)
        ui.Enable(m_player && !m_unavailable);
}

} // namespace QBUI
