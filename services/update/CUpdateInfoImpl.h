#pragma once
// The update server's reply, read line by line (lines end in CR LF): the status ("1", "2"
// or "3" exactly, anything else 0); with status 3 the version, the link, an unused line, the
// short text, then notes ("<br>" splits a line into several, each trimmed). A link other
// than http or https is dropped.

#include "services/update/CUpdateInfoI.h"

#include <vector>

namespace RKSoftUpdate {

class CUpdateInfoImpl : public CUpdateInfoI {
public:
    // Throws CVQError for an empty reply, or status 3 with fewer than five lines.
    static std::shared_ptr<CUpdateInfoImpl> Parse(const std::wstring& reply);

    DWORD GetStatus() const override { return m_status; }
    const std::wstring& GetVersion() const override { return m_version; }
    const std::wstring& GetSummary() const override { return m_summary; }
    const std::wstring& GetLink() const override { return m_link; }
    std::size_t GetNoteCount() const override { return m_notes.size(); }
    const std::wstring& GetNote(std::size_t index) const override { return m_notes.at(index); }

private:
    DWORD m_status = 0;
    std::wstring m_version;
    std::wstring m_summary;
    std::wstring m_link;
    std::vector<std::wstring> m_notes;
};

} // namespace RKSoftUpdate
