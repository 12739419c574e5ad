#include "uifw/mvc/CModel.h"

#include <algorithm>

namespace RKMVC {

void CModel::Attach(CObserverI* observer)
{
    m_observers.push_back(SEntry{observer, m_nextSerial++});
}

void CModel::Detach(CObserverI* observer)
{
    auto it = std::find_if(m_observers.begin(), m_observers.end(),
                           [&](const SEntry& e) { return e.observer == observer; });
    if (it != m_observers.end())
        m_observers.erase(it);
}

void CModel::Notify(int hint, CMessageI* message)
{
    // Walk by serial, not by index: an entry removed during an Update cannot shift the
    // next one past the walk, and a removed one is never called.
    std::uint64_t last = 0;
    for (;;) {
        auto it = std::upper_bound(m_observers.begin(), m_observers.end(), last,
                                   [](std::uint64_t s, const SEntry& e) { return s < e.serial; });
        if (it == m_observers.end())
            return;
        last = it->serial;
        it->observer->Update(this, hint, message);
    }
}

} // namespace RKMVC
