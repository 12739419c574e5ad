#pragma once
// The media player of the media-player display: a window that opens a local file without
// playing it and can go full screen. The program's is over the toolkit's multimedia
// classes; tests give their own.

#include <QUrl>

#include <functional>
#include <memory>

class QWidget;

namespace QBUI {

class CMediaPlayerI {
public:
    virtual ~CMediaPlayerI() = default;
    // The player's window (a child of the display, owned by it).
    virtual QWidget* GetWindow() const = 0;
    // Opens the file; false when the player refuses it.
    virtual bool SetSource(const QUrl& url) = 0;
    virtual void Stop() = 0;
    virtual void SetFullScreen(bool on) = 0;
};

// Makes a player whose window is a child of parent; null when none can be made.
using MediaPlayerMaker = std::function<std::unique_ptr<CMediaPlayerI>(QWidget* parent)>;

// The toolkit's player (QMediaPlayer in a QVideoWidget).
std::unique_ptr<CMediaPlayerI> MakeMediaPlayer(QWidget* parent);

} // namespace QBUI
