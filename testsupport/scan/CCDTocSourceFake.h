#pragma once
// Tables of contents for audio-CD tests: a source that answers for the drives it was
// given (any other path fails with a reason), put in place of the machine's drives for
// as long as a ScopedCDTocSource lives.

#include "scan/cdaudio/CDTocSource.h"

#include "platform/drives/CCDTocSourceI.h"

#include <initializer_list>
#include <map>
#include <memory>
#include <string>

class CCDTocSourceFake : public qbdrv::CCDTocSourceI {
public:
    // An all-audio disc from its track starts (lead-in counted) and its lead-out.
    static qbdrv::SCDToc AudioDisc(std::initializer_list<DWORD> starts, DWORD leadOut);

    void SetDisc(const std::wstring& drive, qbdrv::SCDToc toc) { m_discs[drive] = std::move(toc); }
    bool ReadToc(const std::wstring& drivePath, qbdrv::SCDToc& toc, std::wstring& error) override;

    int reads = 0;

private:
    std::map<std::wstring, qbdrv::SCDToc> m_discs;
};

class ScopedCDTocSource {
public:
    explicit ScopedCDTocSource(std::shared_ptr<CCDTocSourceFake> source);
    ~ScopedCDTocSource();
    ScopedCDTocSource(const ScopedCDTocSource&) = delete;
    ScopedCDTocSource& operator=(const ScopedCDTocSource&) = delete;

private:
    qbdrv::CCDTocSourcePtr m_previous;
};
