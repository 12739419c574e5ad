/*
 * Puts Qt's video widget and media player behind the small player interface.
 */
#include "views/list/previews/CMediaPlayerI.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QVideoWidget>

namespace QBUI {

namespace {

class CMediaPlayerQtImpl : public CMediaPlayerI {
public:
    // Qt parents own the whole chain: parent owns the widget, the widget the player, the player
    // its audio output. So no destructor is needed.
    explicit CMediaPlayerQtImpl(QWidget* parent) : m_video(new QVideoWidget(parent)), m_player(new QMediaPlayer(m_video))
    {
        m_player->setAudioOutput(new QAudioOutput(m_player));
        m_player->setVideoOutput(m_video);
    }

    QWidget* GetWindow() const override { return m_video; }
    bool SetSource(const QUrl& url) override
    {
        // Tested first, so a refused address leaves the present source untouched.
        if (!url.isLocalFile())
            return false;
        m_player->setSource(url);
        return m_player->error() == QMediaPlayer::NoError;
    }
    void Stop() override { m_player->stop(); }
    void SetFullScreen(bool on) override { m_video->setFullScreen(on); }

private:
    // Stays declared before m_player, whose initialiser uses it.
    QVideoWidget* m_video;
    QMediaPlayer* m_player;
};

} // namespace

std::unique_ptr<CMediaPlayerI> MakeMediaPlayer(QWidget* parent) { return std::make_unique<CMediaPlayerQtImpl>(parent); }

} // namespace QBUI
