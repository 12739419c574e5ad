#pragma once
// The media player of the media-player display: a window that opens a local file without
// playing it, plays and pauses it, seeks, sets the volume and can go full screen. The
// program's is over the toolkit's multimedia classes; tests give their own.

#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class QWidget;

namespace QBUI {

class CMediaPlayerI {
public:
    enum class EState { kStopped, kPlaying, kPaused };

    virtual ~CMediaPlayerI() = default;
    // The player's window (a child of the display, owned by it).
    virtual QWidget* GetWindow() const = 0;
    // Opens the file; false when the player refuses it.
    virtual bool SetSource(const QUrl& url) = 0;
    virtual void Play() = 0;
    virtual void Pause() = 0;
    virtual void Stop() = 0;
    virtual EState GetState() const = 0;
    // Milliseconds; the duration is 0 while unknown.
    virtual qint64 GetDuration() const = 0;
    virtual qint64 GetPosition() const = 0;
    virtual void SetPosition(qint64 milliseconds) = 0;
    // 0 to 100.
    virtual int GetVolume() const = 0;
    virtual void SetVolume(int volume) = 0;
    // Why the open file cannot be played; empty while nothing went wrong.
    virtual QString GetErrorText() const = 0;
    virtual void SetFullScreen(bool on) = 0;
    // Called on the GUI thread whenever the state, the position, the duration or the error
    // changes.
    virtual void SetChangeHandler(std::function<void()> handler) = 0;
};

// Makes a player whose window is a child of parent; null when none can be made.
using MediaPlayerMaker = std::function<std::unique_ptr<CMediaPlayerI>(QWidget* parent)>;

// Whether this system can play videos: the toolkit has a media backend that decodes some
// video format and whose parts are all installed. A player made without them may crash the
// program, so nothing makes one before this answers true. Asked once; GUI thread.
bool MediaPlaybackAvailable();

// The toolkit's player (QMediaPlayer in a QVideoWidget); null when MediaPlaybackAvailable
// answers false.
std::unique_ptr<CMediaPlayerI> MakeMediaPlayer(QWidget* parent);

} // namespace QBUI
