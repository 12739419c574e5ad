#pragma once
// The model behind the item-properties view: the rows of the shown item's attributes, the
// item they belong to, and three signals: the rows were rebuilt, the shown item was changed
// elsewhere (the view shows every row's value again), the application's current item
// collection changed (the view resets its item navigation). A caller keeps a connection and
// disconnects by releasing it (scoped_connection). GUI thread only; each signal's slot list
// is guarded by a std::mutex.

#include "model/item/SISKey.h"
#include "uifw/propgrid/CPropItemI.h"

#include <boost/signals2/connection.hpp>
#include <boost/signals2/signal_type.hpp>

#include <functional>
#include <mutex>

namespace QBUI::ItemPropsView {

class CViewModelItemPropsI {
public:
    using CSlot = std::function<void()>;

    virtual ~CViewModelItemPropsI() = default;

    virtual const CPropItemArray& GetRows() const = 0;
    // A null key when no item is shown.
    virtual const SISKey& GetCurrentIS() const = 0;
    // Shows the item of the key; nothing for the key shown already. CVQError when the
    // item cannot be read (the rows are then empty and no rebuild is signalled).
    virtual void SetCurrentIS(const SISKey& key) = 0;

    boost::signals2::connection ConnectRowsRebuilt(const CSlot& slot) { return m_rowsRebuilt.connect(slot); }
    boost::signals2::connection ConnectChanged(const CSlot& slot) { return m_changed.connect(slot); }
    boost::signals2::connection ConnectCurrentColChanged(const CSlot& slot) { return m_currentColChanged.connect(slot); }

protected:
    using CSignal = boost::signals2::signal_type<void(), boost::signals2::keywords::mutex_type<std::mutex>>::type;

    CSignal m_changed;
    CSignal m_rowsRebuilt;
    CSignal m_currentColChanged;
};

} // namespace QBUI::ItemPropsView
