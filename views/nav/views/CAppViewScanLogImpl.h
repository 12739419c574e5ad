#pragma once
// The scan log (kind 5): the scan sessions of the open catalogue's media-reading module on
// the left, the entries of the selected one with their results on the right, side by side in
// a splitter. The lists are filled when the view is created, from the catalogue open then;
// the view takes no part in opening and closing catalogues (it answers only the framework's
// view interface) and does not follow the models' messages.
//
// GUI thread only.

#include "catalog/sessions/CCatModuleI.h"
#include "uifw/mvc/CMFCViewport.h"
#include "views/list/base/CVQAppViewBaseImpl.h"
#include "views/nav/views/DetailViewEnv.h"

#include <QPointer>

#include <functional>
#include <memory>

class QSplitter;

namespace QBUI {

class CSplitViewSessionData;
class CSplitViewSessionsList;

class CAppViewScanLogImpl : public CVQAppViewBaseImpl, public RKMVC::CMFCViewport {
public:
    static constexpr int kIconId = 144;
    static constexpr UINT kTitle = 910;
    static constexpr int kSplitterId = 0xE900;
    // The media-reading module of a catalogue; empty when it has none.
    using SessionsLookup = std::function<std::shared_ptr<VQReadISMedia::CCatModuleI>(const CVQCatalog&)>;

    CAppViewScanLogImpl(int viewId, SDetailViewEnv env);
    ~CAppViewScanLogImpl() override;

    // Where the sessions come from (the catalogue's module by default); set before OnCreated.
    void SetSessionsLookup(SessionsLookup lookup) { m_lookup = std::move(lookup); }

    // Language string 910 up to its first line feed.
    std::wstring GetTitle() override;
    // Follows the item-view model (without effect), then fills both lists from the
    // catalogue open now.
    void OnCreated() override;
    // The program's view operations are never reached (the view does not answer their
    // interface).

    void Update(RKMVC::CSubjectI*, int, RKMVC::CMessageI*) override {}

    CSplitViewSessionsList* GetSessionsList() const;
    CSplitViewSessionData* GetSessionData() const;

protected:
    QWidget* CreateViewWidget(QWidget* parent) override;

private:
    void LookUpSessions();
    void Activate();

    SDetailViewEnv m_env;
    SessionsLookup m_lookup;
    std::shared_ptr<VQReadISMedia::CCatModuleI> m_module;
    QPointer<QSplitter> m_splitter;
    QPointer<CSplitViewSessionsList> m_sessions;
    QPointer<CSplitViewSessionData> m_data;
};

} // namespace QBUI
