#pragma once
// The subject base of the models. Observers are kept in attach order, an observer attached
// twice is there twice. Notify updates every observer that is attached when its turn comes,
// once per entry: one that detaches itself or another during Update makes no remaining
// observer miss the notification, and one attached during a pass is updated in that pass.

#include "uifw/mvc/CObserverI.h"
#include "uifw/mvc/CSubjectI.h"

#include <cstdint>
#include <vector>

namespace RKMVC {

class CModel : public CSubjectI {
public:
    void Attach(CObserverI* observer) override;
    // Removes the first entry of the observer; nothing when it is not attached.
    void Detach(CObserverI* observer) override;
    void Notify(int hint, CMessageI* message) override;
    bool IsModified() override { return false; }
    void ClearModified() override {}

    std::size_t GetObserverCount() const { return m_observers.size(); }

private:
    struct SEntry {
        CObserverI* observer;
        std::uint64_t serial;  // rises with every Attach, so the list is sorted by it
    };
    std::vector<SEntry> m_observers;
    std::uint64_t m_nextSerial = 1;
};

} // namespace RKMVC
