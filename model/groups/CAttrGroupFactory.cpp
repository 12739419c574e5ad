#include "model/groups/CAttrGroupFactory.h"

#include "core/errors/VQSingleton.h"

#include <loki/Factory.h>

CAttrGroupFactory::~CAttrGroupFactory()
{
    CVQEvent<CRegisterAttrGroupModelEvt>::CVQEvtHandler::LeaveEvent();
    CVQEvent<CUnregisterAttrGroupModelEvt>::CVQEvtHandler::LeaveEvent();
}

CVQAttrGroupPtr CAttrGroupFactory::CreateObject(UINT kind) const
{
    auto it = m_creators.find(kind);
    if (it == m_creators.end()) {
        Loki::DefaultFactoryError<UINT, CVQAttrGroupI>::OnUnknownType(kind);
        return nullptr;
    }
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
