#pragma once
// The cells of the lending lists: per column id one creator that makes a row's cell (the
// value the report shows), registered from a static table of the list's columns. A column id
// without creator is refused with the object factory's "Unknown Type" exception.

#include <loki/Factory.h>

#include <QVariant>

#include <functional>
#include <map>
#include <memory>

namespace QBUI {

template <class Row>
struct SLendingColumnCell {
    unsigned columnId;
    QVariant (*create)(const std::shared_ptr<Row>& row);
};

template <class Row>
class CLendingCellFactory {
public:
    using Creator = std::function<QVariant(const std::shared_ptr<Row>&)>;
    using UnknownType = typename Loki::DefaultFactoryError<unsigned, QVariant>::Exception;

    template <std::size_t N>
    explicit CLendingCellFactory(const SLendingColumnCell<Row> (&cells)[N])
    {
        for (const SLendingColumnCell<Row>& cell : cells)
            m_creators[cell.columnId] = cell.create;
    }

    // UnknownType for a column id without creator.
    QVariant Create(unsigned columnId, const std::shared_ptr<Row>& row) const
    {
        const auto creator = m_creators.find(columnId);
        if (creator == m_creators.end())
            throw UnknownType();
        return creator->second(row);
    }

private:
    std::map<unsigned, Creator> m_creators;
};

} // namespace QBUI
