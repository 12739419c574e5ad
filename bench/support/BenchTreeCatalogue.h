#pragma once
// The catalogues the open benchmarks open: a wide or a deep shape of a given size, made with
// the test support's items (virtual folders and generic files below the disc collection),
// saved, and kept in the temporary folder so that later runs copy them from there.

#include "testsupport/catalog/ItemCatalogFixture.h"

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace qbbench {

// "Folder 000042": names that sort as their numbers.
inline std::wstring SubfolderName(std::size_t i)
{
    std::wstring digits = std::to_wstring(i);
    return L"Folder " + std::wstring(6 - std::min<std::size_t>(6, digits.size()), L'0') + digits;
}

// Wide: discs of 10,000 entries each, one in a hundred a folder. Deep: discs of four levels
// of ten folders, nine files in each folder of the last level (101,110 items a disc).
enum class ETreeShape { kWide = 0, kDeep = 1 };

inline void MakeDeepLevel(ItemCatalogFixture& catalog, const CVQISPtr& parent, int levels)
{
    if (levels == 0) {
        for (int f = 0; f < 9; ++f)
            catalog.MakeChild(parent, L"File " + std::to_wstring(f) + L".txt");
        return;
    }
    for (int d = 0; d < 10; ++d)
        MakeDeepLevel(catalog, catalog.MakeFolder(parent, L"Folder " + std::to_wstring(d)), levels - 1);
}

// Where the catalogue of the shape and size is kept.
inline std::filesystem::path CachedTreeCataloguePath(ETreeShape shape, std::size_t items)
{
    return std::filesystem::temp_directory_path() /
           ("qb_bench_tree_open_" + std::string(shape == ETreeShape::kWide ? "wide_" : "deep_") +
            std::to_string(items) + ".vqdb");
}

// The catalogue of the shape and size, made once (this process registers the test support's
// item objects to make it).
inline std::filesystem::path CachedTreeCatalogue(ETreeShape shape, std::size_t items)
{
    const auto cached = CachedTreeCataloguePath(shape, items);
    if (std::filesystem::exists(cached))
        return cached;
    ItemCatalogFixture catalog;
    catalog.Create();
    const CVQISPtr root = catalog.Root();
    if (shape == ETreeShape::kWide) {
        const std::size_t perDisc = std::min<std::size_t>(10000, items);
        for (std::size_t d = 0; d < std::max<std::size_t>(1, items / perDisc); ++d) {
            const CVQISPtr disc = catalog.MakeFolder(root, L"Disc " + std::to_wstring(d));
            for (std::size_t i = 0; i < perDisc; ++i) {
                if (i % 100 == 0)
                    catalog.MakeFolder(disc, SubfolderName(i));
                else
                    catalog.MakeChild(disc, L"File " + std::to_wstring(i) + L".txt");
            }
        }
    } else {
        for (std::size_t d = 0; d < std::max<std::size_t>(1, items / 100000); ++d)
            MakeDeepLevel(catalog, catalog.MakeFolder(root, L"Disc " + std::to_wstring(d)), items >= 100000 ? 4 : 2);
    }
    catalog.Save();
    catalog.Close();
    const auto partial = cached.string() + "." + std::to_string(::getpid());
    std::filesystem::copy_file(catalog.Path(), partial, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::rename(partial, cached);
    return cached;
}

} // namespace qbbench
