#pragma once
// Recreates attribute groups by kind (the format code of a stored group) when an item is
// loaded. Kinds are registered at start-up through CRegisterAttrGroupModelEvt; the
// factory is read afterwards from any thread without a lock.

#include "model/groups/CVQAttrGroupI.h"
#include "model/events/ItemModelEvents.h"

#include <unordered_map>

class CAttrGroupFactory : public CVQEvent<CRegisterAttrGroupModelEvt>::CVQEvtHandler,
                          public CVQEvent<CUnregisterAttrGroupModelEvt>::CVQEvtHandler {
public:
    CAttrGroupFactory() = default;
    ~CAttrGroupFactory() override;

    // A new group of the kind; empty when the kind's creator gives none. An unregistered
    // kind raises the internal error (CVQError).
    CVQAttrGroupPtr CreateObject(UINT kind) const;

    // Registers the creator unless the kind already has one. Always true.
    bool OnEvent(const CRegisterAttrGroupModelEvt& event, CVQCmdCallbackI* callback) override;
    // Removes the kind's creator when there is one. Always true.
    bool OnEvent(const CUnregisterAttrGroupModelEvt& event, CVQCmdCallbackI* callback) override;

private:
    std::unordered_map<UINT, AttrGroupCreator> m_creators;
};

// The process-wide factory; "Dead Reference Detected" after exit.
CAttrGroupFactory& GetAttrGroupFactory();
