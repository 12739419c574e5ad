#include "model/groups/CAttrGroupFactory.h"

#include "core/errors/VQError.h"
#include "core/errors/VQSingleton.h"

CAttrGroupFactory::~CAttrGroupFactory()
{
    CVQEvent<CRegisterAttrGroupModelEvt>::CVQEvtHandler::LeaveEvent();
    CVQEvent<CUnregisterAttrGroupModelEvt>::CVQEvtHandler::LeaveEvent();
}

CVQAttrGroupPtr CAttrGroupFactory::CreateObject(UINT kind) const
{
    auto it = m_creators.find(kind);
    // A stored kind nobody registered comes from a damaged or foreign file: the callers
    // answer HRESULTs and catch CVQError only.
    VQVerify(it != m_creators.end());
    return it->second ? it->second() : nullptr;
}

bool CAttrGroupFactory::OnEvent(const CRegisterAttrGroupModelEvt& event, CVQCmdCallbackI*)
{
    m_creators.emplace(event.kind, event.creator);
    return true;
}

bool CAttrGroupFactory::OnEvent(const CUnregisterAttrGroupModelEvt& event, CVQCmdCallbackI*)
{
    m_creators.erase(event.kind);
    return true;
}

CAttrGroupFactory& GetAttrGroupFactory()
{
    return CVQSingletonHolder<CAttrGroupFactory>::Instance();
}
