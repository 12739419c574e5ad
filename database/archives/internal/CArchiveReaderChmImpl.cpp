#include "database/archives/internal/CArchiveReaderChmImpl.h"

#include "core/errors/CVQInstalledObject.h"
#include "platform/win/StrConv.h"

#include <chm_lib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <unordered_set>
#include <utility>

namespace {

struct SEnumContext {
    std::vector<SChmUnit>* units;
    std::unordered_set<std::string> paths;
    bool repeated = false;
};

int OnUnit(chmFile*, chmUnitInfo* ui, void* context)
{
    auto* c = static_cast<SEnumContext*>(context);
    if (c->units->size() >= kMaxChmUnits)
        return CHM_ENUMERATOR_FAILURE;
    SChmUnit u;
    u.start = ui->start;
    u.length = ui->length;
    u.space = ui->space;
    u.path.assign(ui->path, ::strnlen(ui->path, std::min<std::size_t>(CHM_MAX_PATHLEN, kMaxChmPath)));
    // Every object has one directory entry. A path seen twice means the chain of listing
    // chunks runs in a circle, which chmlib would follow for ever.
    if (!c->paths.insert(u.path).second) {
        c->repeated = true;
        return CHM_ENUMERATOR_FAILURE;
    }
    c->units->push_back(std::move(u));
    return CHM_ENUMERATOR_CONTINUE;
}

std::uint64_t Le(const unsigned char* p, int bytes)
{
    std::uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

// chmlib takes the size of a directory chunk from the file and allocates it before it
// checks anything else: a damaged header asks for gigabytes. Real files use 4 or 8 KiB.
constexpr std::uint64_t kMaxDirectoryBlock = 1u << 20;
// The header of a listing chunk ("PMGL", free space, unknown, previous and next chunk).
constexpr std::size_t kListingHeader = 0x14;

// S_OK when the file starts like a help file with a directory chmlib can walk; E_FAIL for a
// file that is no help file; ERROR_INVALID_DATA for damaged headers, a listing chunk whose
// free space is larger than the chunk, or a directory whose chain of listing chunks runs in a
// circle (chmlib would follow it for ever, even through chunks that list nothing).
HRESULT CheckHeaders(const std::wstring& path)
{
    const HRESULT damaged = HRESULT_FROM_WIN32(ERROR_INVALID_DATA);
    std::ifstream in(std::filesystem::path(qbwin::WideToUtf8(path)), std::ios::binary);
    unsigned char itsf[0x58];
    if (!in.read(reinterpret_cast<char*>(itsf), sizeof(itsf)) || std::memcmp(itsf, "ITSF", 4) != 0)
        return E_FAIL;
    in.seekg(0, std::ios::end);
    const std::streamoff end = in.tellg();
    if (end < 0)
        return damaged;
    const auto fileSize = static_cast<std::uint64_t>(end);
    const std::uint64_t dirOffset = Le(itsf + 0x48, 8);
    unsigned char itsp[0x54];
    if (dirOffset > fileSize || !in.seekg(static_cast<std::streamoff>(dirOffset)) ||
        !in.read(reinterpret_cast<char*>(itsp), sizeof(itsp)) || std::memcmp(itsp, "ITSP", 4) != 0)
        return damaged;
    const std::uint64_t headerLength = Le(itsp + 0x08, 4);
    const std::uint64_t blockLength = Le(itsp + 0x10, 4);
    if (blockLength < kListingHeader || blockLength > kMaxDirectoryBlock || headerLength > fileSize - dirOffset)
        return damaged;
    // The listing chunks, from the first one on, as chmlib walks them.
    const std::uint64_t base = dirOffset + headerLength;
    const std::uint64_t chunks = (fileSize - base) / blockLength;
    std::unordered_set<std::uint32_t> visited;
    auto chunk = static_cast<std::uint32_t>(Le(itsp + 0x20, 4));
    while (chunk != 0xFFFFFFFFu && chunk < chunks) {
        if (!visited.insert(chunk).second)
            return damaged;
        unsigned char header[kListingHeader];
        if (!in.seekg(static_cast<std::streamoff>(base + chunk * blockLength)) ||
            !in.read(reinterpret_cast<char*>(header), sizeof(header)) || std::memcmp(header, "PMGL", 4) != 0)
            break; // chmlib stops there with an error
        // chmlib reads the entries up to the chunk's length less its free space.
        if (Le(header + 0x04, 4) > blockLength - kListingHeader)
            return damaged;
        chunk = static_cast<std::uint32_t>(Le(header + 0x10, 4));
    }
    return S_OK;
}

CVQInstalledObject<ChmListingReader>& InstalledReader()
{
    static CVQInstalledObject<ChmListingReader> reader;
    return reader;
}

} // namespace

HRESULT ListChmUnitsHere(const std::wstring& path, std::vector<SChmUnit>& units)
{
    if (const HRESULT hr = CheckHeaders(path); FAILED(hr))
        return hr;
    chmFile* chm = chm_open(qbwin::WideToUtf8(path).c_str());
    if (!chm)
        return E_FAIL;
    std::vector<SChmUnit> listed;
    SEnumContext context{&listed, {}, false};
    const bool done = chm_enumerate(chm, CHM_ENUMERATE_ALL, &OnUnit, &context) != 0;
    chm_close(chm);
    if (context.repeated)
        return HRESULT_FROM_WIN32(ERROR_INVALID_DATA);
    if (!done)
        return E_FAIL;
    units = std::move(listed);
    return S_OK;
}

ChmListingReader SetChmListingReader(ChmListingReader reader)
{
    const std::shared_ptr<ChmListingReader> replaced =
        InstalledReader().Set(reader ? std::make_shared<ChmListingReader>(std::move(reader)) : nullptr);
    return replaced ? *replaced : ChmListingReader{};
}

HRESULT CArchiveReaderChmImpl::Open(const std::wstring& path, std::shared_ptr<CArchiveReaderI>& reader)
{
    const std::shared_ptr<ChmListingReader> installed = InstalledReader().Get();
    std::vector<SChmUnit> units;
    HRESULT hr = installed ? (*installed)(path, units) : S_FALSE;
    if (hr == S_FALSE)
        hr = ListChmUnitsHere(path, units);
    if (FAILED(hr))
        return hr;
    std::shared_ptr<CArchiveReaderChmImpl> r(new CArchiveReaderChmImpl());
    r->m_path = path;
    for (auto& u : units) {
        std::string p = u.path;
        const bool dir = !p.empty() && p.back() == '/';
        while (!p.empty() && p.back() == '/')
            p.pop_back();
        while (!p.empty() && p.front() == '/')
            p.erase(p.begin());
        if (p.empty())
            continue; // the root
        SArchiveEntry e;
        e.path = qbwin::Utf8ToWide(p);
        std::replace(e.path.begin(), e.path.end(), L'/', L'\\');
        e.isDir = dir;
        if (!dir)
            e.size = u.length;
        r->m_entries.push_back(std::move(e));
        r->m_units.push_back(std::move(u));
    }
    reader = r;
    return S_OK;
}

CArchiveReaderChmImpl::~CArchiveReaderChmImpl()
{
    if (m_chm)
        chm_close(m_chm);
}

HRESULT CArchiveReaderChmImpl::Extract(std::size_t index, CVQFileI& out, const std::wstring*)
{
    if (index >= m_entries.size())
        return E_INVALIDARG;
    if (m_entries[index].isDir)
        return E_FAIL;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_chm) {
        // The same checks as before a listing: chmlib's opening trusts the headers.
        if (const HRESULT hr = CheckHeaders(m_path); FAILED(hr))
            return hr;
        m_chm = chm_open(qbwin::WideToUtf8(m_path).c_str());
        if (!m_chm)
            return E_FAIL;
    }
    const SChmUnit& u = m_units[index];
    chmUnitInfo ui{};
    ui.start = u.start;
    ui.length = u.length;
    ui.space = u.space;
    std::copy_n(u.path.c_str(), std::min<std::size_t>(u.path.size() + 1, CHM_MAX_PATHLEN), ui.path);
    unsigned char buffer[65536];
    ULONGLONG done = 0;
    while (done < u.length) {
        const LONGINT64 want = static_cast<LONGINT64>(std::min<ULONGLONG>(sizeof(buffer), u.length - done));
        const LONGINT64 got = chm_retrieve_object(m_chm, &ui, buffer, done, want);
        if (got <= 0)
            return VQ_E_ARC_DATA_ERROR; // a short object: damaged or cut off
        DWORD written = 0;
        const HRESULT hr = out.Write(buffer, static_cast<DWORD>(got), &written);
        if (FAILED(hr) || written != static_cast<DWORD>(got))
            return FAILED(hr) ? hr : STG_E_WRITEFAULT;
        done += static_cast<ULONGLONG>(got);
    }
    return S_OK;
}
