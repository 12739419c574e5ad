#pragma once
// The model behind the persons view: its rows, in the persons module's order, and a changed
// signal (fired when the rows were read). A caller keeps the connection and disconnects by
// releasing it. GUI thread only; the slot list is guarded by a std::mutex.

#include "modules/persons/CUIPerson.h"

#include <boost/signals2/connection.hpp>
#include <boost/signals2/signal_type.hpp>

#include <functional>
#include <mutex>
#include <vector>

namespace QBUI::Persons {

class CViewModelI {
public:
    using CSlot = std::function<void()>;

    virtual ~CViewModelI() = default;

    virtual const std::vector<CUIPersonPtr>& GetItems() const = 0;
    boost::signals2::connection ConnectChanged(const CSlot& slot) { return m_changed.connect(slot); }

protected:
    using CSignal = boost::signals2::signal_type<void(), boost::signals2::keywords::mutex_type<std::mutex>>::type;

    CSignal m_changed;
};

} // namespace QBUI::Persons
