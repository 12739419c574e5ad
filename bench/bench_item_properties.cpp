// Focus changes between two items of 60 attributes each, shown in the properties pane: the
// item-properties view model makes the rows and the property grid window shows them,
// against filling a bare QTreeView over a QStandardItemModel with the same captions and
// value texts. Both run the same number of focus changes per iteration.

#include "app/models/CVQAppModelISViewImpl.h"
#include "bench/support/BenchItems.h"
#include "bench/support/BenchItemsModule.h"
#include "bench/support/BenchSupport.h"
#include "bench/support/BenchWidgetMain.h"
#include "core/resources/VQResources.h"
#include "model/attrinfo/AttrInfoRegistration.h"
#include "model/attrinfo/CVQAttrInfoRegistry.h"
#include "model/helpers/ISAttrHelpers.h"
#include "model/item/CVQISImplEx.h"
#include "modules/itemprops/CViewModelItemPropsImpl.h"
#include "uifw/propgrid/PropGridFill.h"
#include "uifw/widgets/propgrid/CPropertyGridWnd.h"

#include <QApplication>
#include <QStandardItemModel>
#include <QTreeView>

#include <benchmark/benchmark.h>

#include <boost/signals2/connection.hpp>

#include <string>
#include <vector>

namespace {

// At least two, so that even a scaled-down run focuses both items.
const std::size_t kFocusChanges = qbbench::Scaled(1000) < 2 ? 2 : qbbench::Scaled(1000);
// With the five general attributes this makes the 60 rows that the view model's benchmark checks
// for.
constexpr int kDriverAttrs = 55;
const wchar_t* const kGeneral[] = {L"SDAAls", L"SDADesc", L"SDAScanDate", L"SDACtg", L"SDARPart"};

// The registry, the driver, the items and the baseline all take their names from here, so they
// cannot drift apart.
std::wstring AttrName(int i) { return L"BenchAttr" + std::to_wstring(i); }

// Two items with the general attributes and 55 of an MP3 driver, alternately focused.
struct SItems {
    // Items hold their module only weakly, so this member keeps it alive as long as they are in
    // use.
    std::shared_ptr<qbbench::CItemsModule> module = std::make_shared<qbbench::CItemsModule>();
    std::shared_ptr<qbbench::CBenchDriver> scanData;
    std::shared_ptr<qbbench::CBenchDriver> driver;
    std::vector<CVQISPtr> items;

    SItems()
    {
        RegisterISAttributes();
        scanData = std::make_shared<qbbench::CBenchDriver>(
            L"SDAProvider", false,
            std::vector<std::pair<std::wstring, std::uint32_t>>{{L"SDAAls", ISATTR_STRING}, {L"SDADesc", ISATTR_STRING},
                                                                {L"SDAScanDate", ISATTR_DATE}, {L"SDACtg", ISATTR_BLOB},
                                                                {L"SDARPart", ISATTR_STRING}});
        std::vector<std::pair<std::wstring, std::uint32_t>> attrs;
        for (int i = 0; i < kDriverAttrs; ++i) {
            // Every third attribute is a number: 19 of the 55 are DWORDs and 36 are strings. The
            // loop that fills the items repeats this test, so each value is put with its
            // registered type.
            const std::uint32_t type = i % 3 == 0 ? ISATTR_DWORD : ISATTR_STRING;
            attrs.emplace_back(AttrName(i), type);
            GetAttrInfoRegistry().Register(AttrName(i), type, 5553, 5553);
        }
        driver = std::make_shared<qbbench::CBenchDriver>(L"DrvMp3", false, attrs);
        // The ids start at 1 and follow the order in the vector, so id - 1 is an item's index; the
        // view model's lookup depends on that.
        for (ULONGLONG id = 1; id <= 2; ++id) {
            auto item = std::make_shared<CVQISImplEx>();
            item->SetID(id);
            item->SetModule(module);
            std::shared_ptr<CVQAttrGroupI> group;
            scanData->CreateAttrGroup(group);
            item->AddAttrGroup(group);
            AttachISPD(*item, driver);
            PutISStringAttr(*item, L"SDARPart", L"track " + std::to_wstring(id) + L".mp3");
            PutISStringAttr(*item, L"SDADesc", L"Recorded live");
            // The id goes into every driver value, so a focus change alters all 55 texts: for item
            // 2, attribute 3 is 3002 and attribute 4 is "Value 4 of item 2".
            for (int i = 0; i < kDriverAttrs; ++i) {
                if (i % 3 == 0)
                    PutISDwordAttr(*item, AttrName(i), static_cast<DWORD>(i * 1000 + id));
                else
                    PutISStringAttr(*item, AttrName(i), L"Value " + std::to_wstring(i) + L" of item " + std::to_wstring(id));
            }
            items.push_back(item);
        }
    }
};

// Built on first use, after main has started, and shared by both benchmarks, so the attributes are
// registered once.
SItems& Items()
{
    static SItems items;
    return items;
}

// SetSelection drives the whole chain: the view model fetches the item through the lambda, makes
// its rows and signals, and the connected slot copies the rows into the grid's model.
void BM_FocusChangesThroughViewModelAndGrid(benchmark::State& state)
{
    SItems& data = Items();
    auto isView = std::make_shared<CVQAppModelISViewImpl>();
    QBUI::ItemPropsView::CViewModelItemPropsImpl model(isView, [&data](const SISKey& key, CVQISPtr& item) {
        item = data.items.at(static_cast<std::size_t>(key.id - 1));
        return S_OK;
    });
    QBUI::CPropertyGridWnd grid;
    grid.resize(400, 600);
    grid.show();
    // Declared after the grid and the model, so it is destroyed first and the slot cannot run on a
    // grid that is gone.
    boost::signals2::scoped_connection rebuilt =
        model.ConnectRowsRebuilt([&] { QBUI::FillPropGrid(grid.Model(), model.GetRows()); });
    std::size_t rows = 0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < kFocusChanges; ++i) {
            // Alternates between ids 1 and 2. With an even number of changes an iteration ends on
            // item 2 and the next starts on item 1, so no call repeats the current focus.
            const SISKey key(static_cast<LONGLONG>(i % 2 + 1), 0);
            isView->SetSelection(key, {key}, 0);
        }
        // Runs once per batch, not per focus change, so pending paint work is handled after the
        // last one. The baseline does the same.
        QApplication::processEvents();
        rows = model.GetRows().size();
    }
    if (rows != 60)
        state.SkipWithError("not every attribute made a row");
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kFocusChanges));
}
BENCHMARK(BM_FocusChangesThroughViewModelAndGrid)->Unit(benchmark::kMillisecond);

void BM_FocusChangesFillingAStandardItemModel(benchmark::State& state)
{
    SItems& data = Items();
    QStandardItemModel items(0, 2);
    QTreeView view;
    view.setModel(&items);
    view.resize(400, 600);
    view.show();
    // Attributes of one category must stand together: the fill loop opens a new category whenever
    // the id changes, so a mixed order would repeat categories.
    std::vector<std::pair<std::wstring, UINT>> names;
    for (const wchar_t* name : kGeneral)
        names.emplace_back(name, 5551);
    for (int i = 0; i < kDriverAttrs; ++i)
        names.emplace_back(AttrName(i), 5553);
    for (auto _ : state) {
        for (std::size_t i = 0; i < kFocusChanges; ++i) {
            const CVQISPtr& item = data.items[i % 2];
            // The model owns the items appended to it, so removing the rows also deletes what the
            // previous pass made with new.
            items.removeRows(0, items.rowCount());
            QStandardItem* category = nullptr;
            UINT categoryId = 0;
            for (const auto& [name, id] : names) {
                if (!category || id != categoryId) {
                    category = new QStandardItem(QString::number(id));
                    categoryId = id;
                    items.appendRow({category, new QStandardItem()});
                    // Only after appendRow does the category have a valid index to expand.
                    view.setExpanded(category->index(), true);
                }
                SAttrInfo info;
                GetAttrInfoRegistry().GetAttrInfo(name, &info);
                // fromWCharArray reads up to the terminator, so a null display name is replaced by
                // an empty string.
                category->appendRow({new QStandardItem(QString::fromWCharArray(info.pszDisplayName ? info.pszDisplayName : L"")),
                                     new QStandardItem(QString::fromStdWString(GetISAttrText(item, name)))});
            }
        }
        QApplication::processEvents();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kFocusChanges));
}
BENCHMARK(BM_FocusChangesFillingAStandardItemModel)->Unit(benchmark::kMillisecond);

} // namespace

// The resource folder is set in a callback handed to RunWidgetBenchmarks. QB_DATA_DIR must be a
// string literal, as it is joined to L"/rcdll" at compile time.
int main(int argc, char** argv)
{
    return qbbench::RunWidgetBenchmarks(argc, argv, [] { SetRCDllFolder(QB_DATA_DIR L"/rcdll"); });
}
