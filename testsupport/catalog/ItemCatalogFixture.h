#pragma once
// A real catalogue file with the real items and categories modules for item tests: the
// attribute-group kinds, a scan-data provider and fake drivers under the real names
// ("DrvVD", "DrvWLnk", "DrvFSGenericFile") are registered once per process; the
// attribute-search module is a test double unless the test asks for none. Items are built
// with MakeChild / MakeFolder.

#include "catalog/catalog/CVQCatalog.h"
#include "catalog/items/CVQCatModuleISImpl.h"
#include "model/item/CVQISImplEx.h"
#include "testsupport/ScopedTempDir.h"
#include "testsupport/catalog/ScopedModuleFactories.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// Registers what items need once per process (see above).
void RegisterItemTestObjects();
// The fake driver of that name; null for another name.
CVQISPDPtr GetItemTestDriver(const std::wstring& name);

class ItemCatalogFixture {
public:
    ItemCatalogFixture();
    // doubled: the modules made by test factories (the others by the registered ones).
    explicit ItemCatalogFixture(const std::vector<GUID>& doubled);
    ~ItemCatalogFixture();

    // Creates (or opens) the catalogue at Path(); false with a test failure otherwise.
    void Create();
    void Open();
    void Save();
    void Close();
    // Works on a catalogue opened elsewhere (by the application's catalogue model) until
    // Forget, which lets it go without closing it.
    void Adopt(CVQCatalogPtr catalog) { m_catalog = std::move(catalog); }
    void Forget() { m_catalog.reset(); }

    std::wstring Path() const { return m_dir.WPath("items.vqdb"); }
    const CVQCatalogPtr& Catalog() const { return m_catalog; }
    std::shared_ptr<CVQCatModuleISImpl> Module() const;
    CVQISPtr Root() const;
    // A new item below the parent with the driver and alias; attached through the module.
    CVQISPtr MakeChild(const CVQISPtr& parent, const std::wstring& name, const wchar_t* driver = L"DrvFSGenericFile");
    // A virtual folder below the parent.
    CVQISPtr MakeFolder(const CVQISPtr& parent, const std::wstring& name);
    // Runs the work in a savepoint of its own and takes the savepoint back.
    void TakeBack(const std::function<void()>& work);
    // Runs the check on the catalogue as a savepoint taken back left it (which then has
    // nothing to save), after the save and after reopening.
    void CheckTakenBackSavedAndReopened(const std::function<void()>& check);
    // Runs SQL on the catalogue's file outside the catalogue (close it first).
    void ExecuteOnFile(const std::string& sql) const;
    // The first column of the first row of a query on the file (close the catalogue first);
    // kNoRow when there is none, kNullValue for NULL.
    static constexpr std::int64_t kNoRow = -1;
    static constexpr std::int64_t kNullValue = -2;
    std::int64_t QueryFileScalar(const std::string& sql) const;
    // The module of the catalogue, loaded when it is not yet; null (with a test failure)
    // when it cannot be loaded or is not a T.
    template <typename T>
    std::shared_ptr<T> LoadedModule(const GUID& guid) const
    {
        return std::dynamic_pointer_cast<T>(LoadedModuleOf(guid));
    }

private:
    CVQCatModulePtr LoadedModuleOf(const GUID& guid) const;

    ScopedModuleFactories m_factories;
    ScopedTempDir m_dir;
    CVQCatalogPtr m_catalog;
};
