/*
 * Puts Qt's multimedia player behind the interface used by the media-player display.
 * MakeMediaPlayer first asks MediaPlaybackAvailable, which queries the formats, checks the
 * GStreamer elements and keeps its answer for the whole run. The player object joins a video
 * widget, a QMediaPlayer and an audio output, and turns five of the player's signals into one
 * change callback; the receiver then reads the state it needs through the getters.
 */
#include "views/nav/previews/CMediaPlayerI.h"

#include <QAudioOutput>
#include <QKeyEvent>
#include <QMediaFormat>
#include <QMediaPlayer>
#include <QMouseEvent>
#include <QPointer>
#include <QVideoWidget>

#include <dlfcn.h>

#include <algorithm>
#include <cmath>

namespace QBUI {

namespace {

// The elements the toolkit's GStreamer backend builds its player from. It does not check that
// they exist: with one of them missing, making a QMediaPlayer crashes the program.
const char* const kGStreamerPlayerParts[] = {
    "queue",        "input-selector", "fakesink",      "tee",    "identity", "capsfilter",
    "uridecodebin", "decodebin",      "videoconvert",  "videoscale", "appsink",
    "audioconvert", "audioresample",  "volume",        "autoaudiosink",
};

// True unless the backend is GStreamer (loaded by the toolkit's format query before this is
// asked) and one of its player's elements is not installed.
bool GStreamerHasPlayerParts()
{
    // RTLD_NOLOAD gives a handle only when the library is already in the process, so null means
    // that another backend is in use. A handle counts as a reference, which dlclose gives back.
    void* library = ::dlopen("libgstreamer-1.0.so.0", RTLD_LAZY | RTLD_NOLOAD);
    if (!library)
        return true;
    using FindFactory = void* (*)(const char*);
    using Unref = void (*)(void*);
    // Looked up by name, so the program need not link to GStreamer. If either function is missing,
    // the answer is false.
    const auto find = reinterpret_cast<FindFactory>(::dlsym(library, "gst_element_factory_find"));
    const auto unref = reinterpret_cast<Unref>(::dlsym(library, "gst_object_unref"));
    bool all = find && unref;
    for (const char* part : kGStreamerPlayerParts) {
        if (!all)
            break;
        void* factory = find(part);
        all = factory != nullptr;
        // gst_element_factory_find returns a reference that the caller must release.
        if (factory)
            unref(factory);
    }
    ::dlclose(library);
    return all;
}

// Double-click switches full screen; Escape leaves it.
class CVideoWidget : public QVideoWidget {
public:
    using QVideoWidget::QVideoWidget;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // Escape outside full screen goes to the base class as an ordinary key.
        if (event->key() == Qt::Key_Escape && isFullScreen()) {
            setFullScreen(false);
            event->accept();
            return;
        }
        QVideoWidget::keyPressEvent(event);
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        setFullScreen(!isFullScreen());
        event->accept();
    }
};

class CMediaPlayerQtImpl : public CMediaPlayerI {
public:
    // Each object is the Qt parent of the next: widget, player, audio output. Deleting the widget
    // therefore deletes all three. The members must stay declared in this order, since each
    // initialiser uses the one before.
    explicit CMediaPlayerQtImpl(QWidget* parent)
        : m_video(new CVideoWidget(parent)), m_player(new QMediaPlayer(m_video)), m_audio(new QAudioOutput(m_player))
    {
        m_player->setAudioOutput(m_audio);
        m_player->setVideoOutput(m_video);
        // m_changed is read at each signal, so the handler can be set, replaced or cleared without
        // connecting again.
        const auto changed = [this] {
            if (m_changed)
                m_changed();
        };
        QObject::connect(m_player, &QMediaPlayer::playbackStateChanged, m_player, changed);
        QObject::connect(m_player, &QMediaPlayer::positionChanged, m_player, changed);
        QObject::connect(m_player, &QMediaPlayer::durationChanged, m_player, changed);
        QObject::connect(m_player, &QMediaPlayer::errorOccurred, m_player, changed);
        QObject::connect(m_player, &QMediaPlayer::mediaStatusChanged, m_player, changed);
    }
    ~CMediaPlayerQtImpl() override
    {
        // The window may outlive the player for a moment: nothing it sends reaches us then.
        if (m_player) {
            // Comes before stop, which would otherwise report a state change to the handler.
            QObject::disconnect(m_player, nullptr, nullptr, nullptr);
            m_player->stop();
        }
        // If the parent has already deleted the widget, the QPointer is null and the delete does
        // nothing.
        delete m_video.data();
    }
    CMediaPlayerQtImpl(const CMediaPlayerQtImpl&) = delete;
    CMediaPlayerQtImpl& operator=(const CMediaPlayerQtImpl&) = delete;

    QWidget* GetWindow() const override { return m_video.data(); }
    // An address that is not a local file is refused before the player sees it. The result covers
    // only errors known on return; later ones arrive through errorOccurred and are read with
    // GetErrorText.
    bool SetSource(const QUrl& url) override
    {
        if (!url.isLocalFile())
            return false;
        m_player->setSource(url);
        return m_player->error() == QMediaPlayer::NoError;
    }
    void Play() override { m_player->play(); }
    void Pause() override { m_player->pause(); }
    void Stop() override { m_player->stop(); }
    EState GetState() const override
    {
        switch (m_player->playbackState()) {
        case QMediaPlayer::PlayingState: return EState::kPlaying;
        case QMediaPlayer::PausedState: return EState::kPaused;
        default: return EState::kStopped;
        }
    }
    qint64 GetDuration() const override { return std::max<qint64>(m_player->duration(), 0); }
    qint64 GetPosition() const override { return std::max<qint64>(m_player->position(), 0); }
    void SetPosition(qint64 milliseconds) override { m_player->setPosition(milliseconds); }
    // The volume is stored as a float fraction; rounding makes 57 read back as 57 where cutting
    // off could give 56.
    int GetVolume() const override { return static_cast<int>(std::lround(m_audio->volume() * 100)); }
    // Limits first, then scales: 45 becomes 0.45 and 130 becomes 1.
    void SetVolume(int volume) override { m_audio->setVolume(static_cast<float>(std::clamp(volume, 0, 100)) / 100); }
    QString GetErrorText() const override
    {
        return m_player->error() == QMediaPlayer::NoError ? QString() : m_player->errorString();
    }
    void SetFullScreen(bool on) override { m_video->setFullScreen(on); }
    void SetChangeHandler(std::function<void()> handler) override { m_changed = std::move(handler); }

private:
    // These become null by themselves when the parent window deletes the widget and its children;
    // the destructor relies on that.
    QPointer<QVideoWidget> m_video;
    QPointer<QMediaPlayer> m_player;
    QAudioOutput* m_audio;
    std::function<void()> m_changed;
};

} // namespace

bool MediaPlaybackAvailable()
{
    // Worked out at the first call and kept, so elements installed later count only after a
    // restart.
    static const bool available = [] {
        // The format query loads the backend; without one, or one that decodes no video, it
        // names nothing.
        QMediaFormat format;
        if (format.supportedFileFormats(QMediaFormat::Decode).isEmpty() ||
            format.supportedVideoCodecs(QMediaFormat::Decode).isEmpty())
            return false;
        // Must follow the format query: before the backend is loaded, the library would not be
        // found and the answer would be true.
        return GStreamerHasPlayerParts();
    }();
    return available;
}

std::unique_ptr<CMediaPlayerI> MakeMediaPlayer(QWidget* parent)
{
    // Tested before the constructor runs, because making the QMediaPlayer is itself the step that
    // can crash.
    if (!MediaPlaybackAvailable())
        return nullptr;
    return std::make_unique<CMediaPlayerQtImpl>(parent);
}

} // namespace QBUI
