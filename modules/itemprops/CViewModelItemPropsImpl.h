#pragma once
// The item-properties view model over the application's item-view model: it follows the
// focused item of the selection and makes one row per shown attribute of it: the general
// rows of every item under category 5551 (alias, description, scan date, categories, name
// on the medium), then driver by driver the attributes that the driver shows (flag bit 0
// hides one) under the driver's category (5552 to 5557). Alias, description and categories
// have rows of their own; any other registered attribute but a BLOB gets a read-only row.
// Every row attempt takes the next grid id, so that an id never names two rows.

#include "modules/itemprops/CViewModelItemPropsI.h"

#include "model/item/CVQISI.h"

#include <boost/signals2/connection.hpp>

#include <array>
#include <map>
#include <memory>
#include <string>

class CVQAppModelISViewImpl;

namespace QBUI::ItemPropsView {

class CViewModelItemPropsImpl : public CViewModelItemPropsI {
public:
    using CISLoader = std::function<HRESULT(const SISKey& key, CVQISPtr& item)>;
    using CRowFactory = std::function<CPropItemPtr(UINT gridId, const CVQISPtr& item, UINT categoryId)>;

    // The category of rows of every item, and of drivers without a category of their own.
    static constexpr UINT kCategoryGeneral = 5551;
    static constexpr UINT kCategoryOther = 5557;

    // The item-view model must exist (the internal error otherwise); items are read through
    // loader (the open catalogue's by default).
    explicit CViewModelItemPropsImpl(const std::shared_ptr<CVQAppModelISViewImpl>& isViewModel,
                                     CISLoader loader = nullptr);
    ~CViewModelItemPropsImpl() override;
    CViewModelItemPropsImpl(const CViewModelItemPropsImpl&) = delete;
    CViewModelItemPropsImpl& operator=(const CViewModelItemPropsImpl&) = delete;

    const CPropItemArray& GetRows() const override { return m_rows; }
    const SISKey& GetCurrentIS() const override { return m_current; }
    void SetCurrentIS(const SISKey& key) override;

    // The category of a driver's rows by its name (exact).
    static UINT GetDriverCategory(const std::wstring& driverName);

private:
    void ConnectISViewModel();
    void RegisterRowFactories();
    void OnSelectionChanged();
    void FollowSelection();
    void Rebuild();
    void AddGeneralRows(const CVQISPtr& item);
    void AddDriverRows(const CVQISPtr& item);
    void AddRow(const CVQISPtr& item, const std::wstring& attrName, UINT categoryId);

    CPropItemArray m_rows;
    std::weak_ptr<CVQAppModelISViewImpl> m_isViewModel;
    CISLoader m_loader;
    std::map<std::wstring, CRowFactory> m_factories;
    UINT m_nextGridId = 1;
    std::array<boost::signals2::connection, 4> m_connections;
    SISKey m_current;
};

} // namespace QBUI::ItemPropsView
