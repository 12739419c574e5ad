#pragma once
// Sent with notification 133 when several CDDB discs match an audio CD: the matching disc
// records and the index of the one the user picks (0 until then). The callback answers
// while the scan waits, so nothing here is shared between threads at the same time.

#include "scan/cddb/CDDBTypes.h"

#include "core/errors/VQError.h"
#include "platform/win/Guid.h"

#include <memory>
#include <vector>

// {75AC71B6-A650-4E35-97F8-05C0CADFA449}
inline constexpr GUID IID_CVQCmdCDDBMultipleDisksInfo =
    qbwin::MakeGuid(0x75AC71B6, 0xA650, 0x4E35, {0x97, 0xF8, 0x05, 0xC0, 0xCA, 0xDF, 0xA4, 0x49});

// The notification code of the choice among several discs.
inline constexpr LONG kCmdNotifyCDDBMultipleDiscs = 133;

class CVQCmdCDDBMultipleDisksInfo : public CVQQIntI,
                                    public std::enable_shared_from_this<CVQCmdCDDBMultipleDisksInfo> {
public:
    explicit CVQCmdCDDBMultipleDisksInfo(std::vector<VQCDDB::SDiscInfo> discs) : m_discs(std::move(discs)) {}

    bool QueryInterface(const GUID& iid, std::shared_ptr<void>& out) override;

    void GetDiscs(std::vector<VQCDDB::SDiscInfo>& discs) const { discs = m_discs; }
    LONG GetSelectedIndex() const { return m_selected; }
    void SetSelectedIndex(LONG index) { m_selected = index; }

private:
    std::vector<VQCDDB::SDiscInfo> m_discs;
    LONG m_selected = 0;
};
