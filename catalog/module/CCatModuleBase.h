#pragma once
// What every catalogue module shares, as a base of the module class Self:
// - the item-model events it listens to (Events), joined by JoinEvents() as the last step of
//   the module's constructor and left by LeaveEvents() as the first step of its destructor,
//   so that no other thread reaches a module that is half made or half destroyed;
// - its module information (GUID and version word), made once; a module without a version
//   word gives none;
// - QueryInterface: the module's own interface under its GUIDs, and each optional interface
//   of a module (repair, file check, clear data, scan events) that Self implements.

#include "catalog/module/CVQCatEventsISScanI.h"
#include "catalog/module/CVQCatModuleClearDataI.h"
#include "catalog/module/CVQCatModuleFileCheckI.h"
#include "catalog/module/CVQCatModuleInfoI.h"
#include "catalog/module/CVQCatModuleRepairI.h"
#include "model/events/CVQEvent.h"

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <optional>
#include <type_traits>

template <class Self, class... Events>
class CCatModuleBase : public CVQEvent<Events>::CVQEvtHandler..., public std::enable_shared_from_this<Self> {
protected:
    CCatModuleBase(const GUID& module, std::optional<WORD> version)
        : CVQEvent<Events>::CVQEvtHandler(CVQEvent<Events>::CVQEvtHandler::JoinLater)..., m_module(module),
          m_version(version)
    {
    }
    ~CCatModuleBase() = default;

    void JoinEvents() { (CVQEvent<Events>::CVQEvtHandler::JoinEvent(), ...); }
    // Leaves in the reverse order of joining (the right fold runs the last event first).
    void LeaveEvents() noexcept
    {
        int left = 0;
        ((CVQEvent<Events>::CVQEvtHandler::LeaveEvent(), left) = ... = 0);
    }

    GUID ModuleGUID() const { return m_module; }

    void AnswerModuleInfo(std::shared_ptr<CVQCatModuleInfoI>& info)
    {
        if (!m_version) {
            info.reset();
            return;
        }
        if (!m_info)
            m_info = std::make_shared<CVQCatModuleInfoImpl>(m_module, *m_version);
        info = m_info;
    }

    // The module as Own when iid is one of ownIids, else as the optional interface iid names
    // if Self implements it; otherwise out is empty and the answer false.
    template <class Own>
    bool AnswerInterface(const GUID& iid, std::initializer_list<GUID> ownIids, std::shared_ptr<void>& out)
    {
        out.reset();
        if (std::find(ownIids.begin(), ownIids.end(), iid) != ownIids.end())
            out = std::static_pointer_cast<Own>(this->shared_from_this());
        else if (!AnswerOptional<CVQCatModuleRepairI>(iid, IID_CVQCatModuleRepairI, out) &&
                 !AnswerOptional<CVQCatModuleFileCheckI>(iid, IID_CVQCatModuleFileCheckI, out) &&
                 !AnswerOptional<CVQCatModuleClearDataI>(iid, IID_CVQCatModuleClearDataI, out))
            AnswerOptional<CVQCatEventsISScanI>(iid, IID_CVQCatEventsISScanI, out);
        return out != nullptr;
    }

private:
    template <class Optional>
    bool AnswerOptional(const GUID& iid, const GUID& optionalIid, std::shared_ptr<void>& out)
    {
        if constexpr (std::is_base_of_v<Optional, Self>) {
            if (iid == optionalIid) {
                out = std::static_pointer_cast<Optional>(this->shared_from_this());
                return true;
            }
        }
        return false;
    }

    GUID m_module;
    std::optional<WORD> m_version;
    std::shared_ptr<CVQCatModuleInfoI> m_info;
};
