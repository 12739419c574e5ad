/*
 * Answers table-of-contents reads from a map of drive paths instead of hardware, and swaps such a
 * source in until a scope object puts the former one back.
 */
#include "testsupport/scan/CCDTocSourceFake.h"

qbdrv::SCDToc CCDTocSourceFake::AudioDisc(std::initializer_list<DWORD> starts, DWORD leadOut)
{
    qbdrv::SCDToc toc;
    // Tracks are numbered from 1 in the order given: starts {150, 9000} become tracks 1 and 2.
    UINT number = 1;
    for (DWORD start : starts)
        toc.tracks.push_back(qbdrv::SCDTocTrack{number++, true, start});
    toc.leadOutFrame = leadOut;
    return toc;
}

bool CCDTocSourceFake::ReadToc(const std::wstring& drivePath, qbdrv::SCDToc& toc, std::wstring& error)
{
    ++reads;
    const auto it = m_discs.find(drivePath);
    if (it == m_discs.end()) {
        error = L"\"" + drivePath + L"\" is not a CD drive.";
        return false;
    }
    toc = it->second;
    return true;
}

ScopedCDTocSource::ScopedCDTocSource(std::shared_ptr<CCDTocSourceFake> source)
    : m_previous(SetCDTocSource(std::move(source)))
{
}

ScopedCDTocSource::~ScopedCDTocSource() { SetCDTocSource(m_previous); }
