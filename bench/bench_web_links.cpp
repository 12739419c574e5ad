// Reading a web-link list: every line is searched for an address. Lines of address-like
// text without an address (the costly case for a backtracking pattern) and ordinary lines.
#include "bench/support/BenchSupport.h"
#include "core/textfiles/CVQStringsFileStrImpl.h"
#include "core/textfiles/VQTextFileHelpers.h"

#include <benchmark/benchmark.h>

namespace {

// About 200 KB of lines of the given length.
std::wstring Lines(std::size_t length, const std::wstring& unit)
{
    std::wstring line;
    while (line.size() < length)
        line += unit;
    line.resize(length);
    std::wstring text;
    const std::size_t count = qbbench::Scaled(200 * 1024) / length + 1;
    for (std::size_t i = 0; i < count; ++i)
        text += line + L"\n";
    return text;
}

void ReadAll(benchmark::State& state, std::wstring text)
{
    for (auto _ : state) {
        CVQStringsFileStrImpl reader(text, 0);
        std::vector<std::pair<std::wstring, std::wstring>> links;
        ReadWebLinkList(reader, links);
        benchmark::DoNotOptimize(links.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

void BM_WebLinksNoAddress(benchmark::State& state)
{
    ReadAll(state, Lines(static_cast<std::size_t>(state.range(0)), L"a"));
}
BENCHMARK(BM_WebLinksNoAddress)->Arg(80)->Arg(512)->Arg(2048);

void BM_WebLinksAddresses(benchmark::State& state)
{
    ReadAll(state, Lines(static_cast<std::size_t>(state.range(0)),
                         L"see http://www.example.com/docs/page.html?x=1#top for more "));
}
BENCHMARK(BM_WebLinksAddresses)->Arg(80)->Arg(2048);

} // namespace

BENCHMARK_MAIN();
