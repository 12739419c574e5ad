#pragma once
// Typed, synchronous events. For each event type T there is one process-wide, ordered
// list of handlers; a handler is an object deriving from CVQEvent<T>::CVQEvtHandler, listed
// from its construction to its destruction. Fire calls the handlers on the firing thread,
// oldest first, and stops at the first that answers false.
//
// Firing may run on any thread while handlers come and go on others (see
// CVQEvtHandlerList). The base part joins the list before the derived part exists and
// leaves it after the derived part is gone, so a handler that can be fired on another
// thread while it is being made or destroyed uses the other pair: it is constructed with
// JoinLater and calls JoinEvent() as the last step of its own constructor, and calls
// LeaveEvent() as the first step of its own destructor. Leaving waits until no other
// thread runs the handler. A handler must not wait inside OnEvent for the thread that
// may be destroying it (pass such work on through a queue instead).
// A handler may leave (even destroy itself) from inside its own OnEvent; a handler that
// left is never called again.

#include "model/events/CVQCmdCallbackStubImpl.h"
#include "model/events/CVQEvtHandlerList.h"

template <typename T>
class CVQEvent {
public:
    class CVQEvtHandler {
    public:
        CVQEvtHandler() { CVQEvent::AddHandler(this); }
        CVQEvtHandler(const CVQEvtHandler&) = delete;
        CVQEvtHandler& operator=(const CVQEvtHandler&) = delete;
        virtual ~CVQEvtHandler() { LeaveEvent(); }

        // True lets the event go on to the next handler, false stops it there.
        virtual bool OnEvent(const T& event, CVQCmdCallbackI* callback) = 0;

    protected:
        enum EJoinLater { JoinLater };
        // Does not join yet: the derived constructor calls JoinEvent() when it is done.
        explicit CVQEvtHandler(EJoinLater) {}

        // Joins the list at its end; nothing when already listed.
        void JoinEvent() { CVQEvent::AddHandler(this); }

        // Leaves the list and waits until no other thread runs this handler. Idempotent;
        // never fails.
        void LeaveEvent() noexcept
        {
            try {
                CVQEvent::RemoveHandler(this);
            } catch (...) {
                // Only the shorter list's allocation can fail, after the entry is marked as
                // left: the handler is never called again either way.
            }
        }
    };

    // True when every handler answered true (also when there is none).
    static bool Fire(const T& event, CVQCmdCallbackI* callback = nullptr)
    {
        static CVQCmdCallbackStubImpl stub;
        if (!callback)
            callback = &stub;
        CVQEvtHandlerList& list = Handlers();
        const CVQEvtHandlerList::Snapshot snapshot = list.GetSnapshot();
        bool result = true;
        for (const CVQEvtHandlerList::EntryPtr& entry : *snapshot) {
            CVQEvtHandlerCall call(list, *entry);
            if (!call.Entered())
                continue; // left the list after the walk began
            result = static_cast<CVQEvtHandler*>(entry->handler)->OnEvent(event, callback);
            if (!result)
                break;
        }
        return result;
    }

    static void AddHandler(CVQEvtHandler* handler) { Handlers().Add(handler); }
    static void RemoveHandler(CVQEvtHandler* handler) { Handlers().Remove(handler); }

    // The list of T, created on first use. A handler that outlives the list at exit finds
    // a new empty list, kept until the process ends.
    static CVQEvtHandlerList& Handlers()
    {
        static SListHolder holder;
        if (!s_listGone)
            return holder.list;
        static CVQEvtHandlerList* revived = new CVQEvtHandlerList; // intentionally never freed
        return *revived;
    }

private:
    struct SListHolder {
        CVQEvtHandlerList list;
        ~SListHolder() { s_listGone = true; }
    };
    static inline bool s_listGone = false;
};
