#pragma once
// The row source's work: row records in one array in the order the keys were given, a
// separate sort index of 32-bit record numbers (sorting never moves records), the item of a
// record loaded once through the catalogue model, each cell text formatted once.
//
// A deleted item (or a closed catalogue) gives empty values and keeps its row; sorting puts
// rows whose item cannot be loaded after the others, in record order, instead of leaving
// every row unsorted. A row whose item failed to load stays unreadable, without another
// attempt, until it is reset or replaced: drawing it costs no query and no exception. The
// overlay of a row is asked once (the notes overlay is a query) and kept until the row is
// reset, which the list views do when the item or its notes change.

#include "views/list/images/CISOverlayManager.h"
#include "views/list/images/CVQISImgLstHolder.h"
#include "views/list/rows/CISListDataAccessI.h"

#include "model/displayfields/CVQISFieldTextGenI.h"

#include <cstdint>
#include <functional>

class CVQAppModelCatalogImpl;
class CVQISPropDispInfoStorage;

namespace QBUI {

class CISViewNavigationContext;

struct SISListDataEnv {
    // Where items are loaded from; required.
    std::shared_ptr<CVQAppModelCatalogImpl> catalog;
    // Told the keys of every new set of rows; may be empty.
    std::shared_ptr<CISViewNavigationContext> navigation;
    // The display fields; empty: the program's registry.
    std::shared_ptr<const CVQISPropDispInfoStorage> fields;
};

class CISListDataAccessBaseImpl : public CISListDataAccessI {
public:
    // Makes both icon lists and their overlay managers (the internal error when the
    // application's notes model is missing).
    explicit CISListDataAccessBaseImpl(SISListDataEnv env);
    ~CISListDataAccessBaseImpl() override;

    void LoadColumns() override;
    unsigned GetRowCount() const override { return static_cast<unsigned>(m_sortIndex.size()); }
    CVQISPtr GetItem(unsigned row) override;
    bool GetItemKey(unsigned row, SISKey& key) const override;
    void ResetRow(unsigned row) override;
    int FindRow(const SISKey& key) const override;
    int GetImageIndex(unsigned row, int size) override;
    int GetOverlayIndex(unsigned row) override;
    CIndexedImageList& GetImageList(int size) override;
    const CISOverlayManager* GetOverlayManager(int size) const override;
    const std::wstring& GetCellText(unsigned row, int columnId) override;
    void Sort(int columnId, bool ascending) override;
    bool GetSort(int& columnId, bool& ascending) const override;
    void RemoveItems(const SISKeyArray& keys) override;

    // Replaces every row, sorts by the stored sort (display field 1 while none was chosen)
    // and hands the keys, in the order given, to the navigation context when these rows lead
    // it (see SetLeadsNavigation).
    void SetItems(const SISKeyArray& keys);
    // Whether a new set of rows is the one the navigation follows now (a list in a tab behind
    // another is not); without one, always.
    void SetLeadsNavigation(std::function<bool()> leads) { m_leadsNavigation = std::move(leads); }
    bool AreColumnsLoaded() const { return m_columnsLoaded; }

protected:
    CVQAppModelCatalogImpl& CatalogModel() const { return *m_env.catalog; }

private:
    struct SColumn {
        int id = 0;
        CVQISFieldTextGenPtr generator;
    };
    struct SRecord {
        SISKey key;
        CVQISPtr item;
        // One slot per column, each null until asked for; the array itself too.
        std::unique_ptr<std::unique_ptr<std::wstring>[]> texts;
        std::uint32_t cellCount = 0;
        // The last load of the item failed.
        bool unreadable = false;
        // The overlay number; -1 until asked.
        std::int8_t overlay = -1;

        void Reset()
        {
            item.reset();
            texts.reset();
            unreadable = false;
            overlay = -1;
        }
    };

    const CVQISPropDispInfoStorage& Fields() const;
    SRecord& RecordAt(unsigned row);
    // The record's item, loaded when not yet; empty when it cannot be (remembered).
    const CVQISPtr& LoadItem(SRecord& record);
    int ColumnOf(int columnId) const;
    void SortRows(int columnId);

    SISListDataEnv m_env;
    std::function<bool()> m_leadsNavigation;
    CVQISImgLstHolder m_small{CVQISImgLstHolder::kSmall};
    CVQISImgLstHolder m_large{CVQISImgLstHolder::kLarge};
    CISOverlayManagerPtr m_smallOverlays;
    CISOverlayManagerPtr m_largeOverlays;
    std::vector<SColumn> m_columns;
    // Display-field id to column number, -1 for none.
    std::vector<int> m_columnOf;
    std::vector<SRecord> m_records;
    std::vector<std::uint32_t> m_sortIndex;
    bool m_columnsLoaded = false;
    int m_sortColumn = -1;
    bool m_ascending = true;
};

} // namespace QBUI
