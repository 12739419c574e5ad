/*
 * Plays a video item in a player that is made late and then reused for later items. IsApplicable
 * and Load each resolve the model's current item afresh and keep nothing of it, so a change of
 * item needs no notice here, only another Load. A CVQError does not leave either of them: the
 * first answers false, the second returns the error's code.
 */
#include "views/list/previews/CItemPreviewDisplayWMPImpl.h"

#include "app/models/CVQAppModelItemPreviewImpl.h"
#include "app/models/VQISLoadHelpers.h"
#include "core/errors/VQError.h"
#include "model/access/ISLocate.h"
#include "model/collections/ISDriverLookups.h"
#include "services/commands/copy/ISFileOnMedia.h"

#include <QVBoxLayout>
#include <QWidget>

namespace QBUI {

namespace {

// A preview never asks for an absent medium.
class CCmdISAccessNoPromptImpl : public CCmdISAccessI {
public:
    bool RequestAccess(const CVQInfOriginPtr&, const std::wstring&, const std::wstring&, EMode, int&,
                       std::wstring&) override
    {
        return false;
    }
};

} // namespace

CItemPreviewDisplayWMPImpl::CItemPreviewDisplayWMPImpl(QWidget* parent,
                                                       std::shared_ptr<CVQAppModelItemPreviewImpl> model,
                                                       MediaPlayerMaker player)
    : CItemPreviewDisplayBase(kPreviewMediaPlayer, kNameId), m_model(std::move(model)), m_makePlayer(std::move(player))
{
    auto* window = new QWidget(parent);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    // The layout stays empty until Load adds the player's window to it.
    SetWindow(window);
}

bool CItemPreviewDisplayWMPImpl::IsApplicable()
{
    if (!m_model || !m_model->HasCurrentIS())
        return false;
    try {
        CVQISPtr item;
        // The order keeps the cheap tests first: an item of another driver is never looked up on
        // its medium.
        return SUCCEEDED(LoadISByRef(m_model->GetCurrentISRef(), item)) && item && ItemHasDriver(item, kVideoDriver) &&
               LocateISFile(item);
    } catch (const CVQError&) {
        return false;
    }
}

HRESULT CItemPreviewDisplayWMPImpl::Load()
{
    if (!m_model || !m_model->HasCurrentIS())
        return E_FAIL;
    try {
        if (!m_player && m_makePlayer && GetWindow()) {
            // A null result leaves m_player empty, so this block runs again on the next Load.
            m_player = m_makePlayer(GetWindow());
            if (m_player && m_player->GetWindow())
                GetWindow()->layout()->addWidget(m_player->GetWindow());
        }
        if (!m_player)
            return E_FAIL;
        CVQISPtr item;
        std::wstring path;
        if (FAILED(LoadISByRef(m_model->GetCurrentISRef(), item)) || !item ||
            !VQCopy::GetISFileForOpen(std::make_shared<CCmdISAccessNoPromptImpl>(), item, path))
            return E_FAIL;
        if (!m_player->SetSource(QUrl::fromLocalFile(QString::fromStdWString(path))))
            return E_FAIL;
        m_player->Stop();
        return S_OK;
    } catch (const CVQError& error) {
        return error.GetCode();
    }
}

void CItemPreviewDisplayWMPImpl::ExecuteCommand(UINT id)
{
    // Until a Load has made the player there is nothing to enlarge, and the command does nothing.
    if (id == kCmdFullScreen && m_player)
        m_player->SetFullScreen(true);
}

} // namespace QBUI
