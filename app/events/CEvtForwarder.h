#pragma once
// One handler of an event type that calls a member function of its owner: the handler
// bases bundle several of these, one per event they listen to. A forwarder does not join its
// list when it is made; the owner joins its forwarders in the order it wants.

#include "model/events/CVQEvent.h"

namespace VQAppCore {

template <typename T, typename Owner>
class CEvtForwarder : public CVQEvent<T>::CVQEvtHandler {
    using Base = typename CVQEvent<T>::CVQEvtHandler;

public:
    using Method = bool (Owner::*)(const T&, CVQCmdCallbackI*);

    CEvtForwarder(Owner& owner, Method method) : Base(Base::JoinLater), m_owner(owner), m_method(method) {}

    bool OnEvent(const T& event, CVQCmdCallbackI* callback) override { return (m_owner.*m_method)(event, callback); }

    void Join() { this->JoinEvent(); }
    void Leave() noexcept { this->LeaveEvent(); }

private:
    Owner& m_owner;
    Method m_method;
};

} // namespace VQAppCore
