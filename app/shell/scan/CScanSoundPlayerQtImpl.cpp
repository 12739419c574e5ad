/*
 * Plays a sound file through one effect object that later sounds reuse, falling back to the
 * program's own sound for an empty path.
 */
#include "app/shell/scan/CScanSoundPlayerQtImpl.h"

#include "core/files/VQPathHelpers.h"
#include "core/resources/VQResources.h"
#include "platform/win/StrConv.h"

#include <QFile>
#include <QSoundEffect>
#include <QUrl>

namespace QBUI {

std::wstring GetDefaultScanSoundPath()
{
    return GetProgramDataSubfolder(L"sounds/scandone.wav");
}

CScanSoundPlayerQtImpl::CScanSoundPlayerQtImpl() = default;

// Defined here because unique_ptr needs the complete QSoundEffect type to delete it.
CScanSoundPlayerQtImpl::~CScanSoundPlayerQtImpl() = default;

bool CScanSoundPlayerQtImpl::Play(const std::wstring& path)
{
    const std::wstring file = path.empty() ? GetDefaultScanSoundPath() : path;
    bool isFile = false;
    // A folder is turned down just like a missing path.
    if (file.empty() || !PathExistsEx(file, &isFile) || !isFile)
        return false;
    if (!m_effect)
        m_effect = std::make_unique<QSoundEffect>();
    // Ends a sound still playing from an earlier call before the source changes.
    m_effect->stop();
    // The name as the file system holds it, also when it is not valid UTF-8.
    m_effect->setSource(QUrl::fromLocalFile(QFile::decodeName(QByteArray::fromStdString(qbwin::WideToUtf8(file)))));
    m_effect->play();
    return true;
}

} // namespace QBUI
