/*
 * Passes a scan's notifications on to the wrapped callback after recording the scan errors among
 * them, using the reported item ids to keep one entry per item.
 */
#include "catalog/sessions/CCmdCallbackScanImpl.h"

#include "model/access/ISPhysicalPath.h"

namespace VQReadISMedia {

CCmdCallbackScanImpl::CCmdCallbackScanImpl(CVQCmdCallbackI* inner, CVQISMediaReaderCallbackPtr session,
                                           ScanErrorReader reader)
    : m_inner(inner), m_session(std::move(session)), m_reader(std::move(reader))
{
    VQVerifyNotNull(m_session);
}

void CCmdCallbackScanImpl::OnBreak()
{
    if (m_inner)
        m_inner->OnBreak();
}

LONG CCmdCallbackScanImpl::Notify(const SCmdCallbackInfo& notification)
{
    SScanErrorFacts facts;
    if (m_reader && m_reader(notification, facts) && facts.item && !m_reported.count(facts.item->GetID())) {
        SISReadingRecord record;
        // An item whose path cannot be had is neither recorded nor marked as reported, so a later
        // error of it is tried again.
        if (SUCCEEDED(GetISPhysicalPath(facts.item, nullptr, record.path))) {
            record.hr = facts.hr;
            record.coreObject = facts.coreObject;
            m_session->OnItemRead(facts.item, record);
            m_reported.insert(facts.item->GetID());
        }
    }
    return m_inner ? m_inner->Notify(notification) : 0;
}

} // namespace VQReadISMedia
