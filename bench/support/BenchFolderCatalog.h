#pragma once
// The catalogue the exchange benchmarks export: folders of 99 files below the root, in a
// real catalogue file of the test support, saved. QB_BENCH_XML_ITEMS sets its size.

#include "bench/support/BenchSupport.h"
#include "testsupport/catalog/ItemCatalogFixture.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace qbbench {

// Throws when a step of a benchmark's set-up or run failed.
inline void Require(bool ok, const char* what)
{
    if (!ok)
        throw std::runtime_error(what);
}

// QB_BENCH_XML_ITEMS (default 100000, at least 100), scaled.
inline std::int64_t XmlBenchItems()
{
    const char* v = std::getenv("QB_BENCH_XML_ITEMS");
    const std::size_t n = v && *v ? static_cast<std::size_t>(std::strtoull(v, nullptr, 10)) : 100000;
    return static_cast<std::int64_t>(Scaled(std::max<std::size_t>(n, 100)));
}

// Makes the fixture's catalogue with n items (a folder, then its 99 files) and saves it.
inline void MakeFolderCatalog(ItemCatalogFixture& f, std::int64_t n)
{
    f.Create();
    const auto folders = std::max<std::int64_t>(1, n / 100);
    std::int64_t made = 0;
    for (std::int64_t d = 0; d < folders && made < n; ++d) {
        auto folder = f.MakeFolder(f.Root(), L"folder " + std::to_wstring(d));
        ++made;
        for (int i = 0; i < 99 && made < n; ++i, ++made)
            f.MakeChild(folder, L"file number " + std::to_wstring(i) + L".txt");
    }
    f.Save();
}

} // namespace qbbench
