/*
 * Answers every interface query with none, and stores one DWORD in the layout only if the test has
 * set a value.
 */
#include "testsupport/uifw/CTestAppView.h"

#include "core/archive/VQArchive.h"

bool CTestAppView::QueryInterface(const GUID&, std::shared_ptr<void>& out)
{
    out.reset();
    return false;
}

void CTestAppView::SaveState(CVQCADataWriteI& out)
{
    if (m_stateValue)
        WriteStreamDWord(out, *m_stateValue);
}

void CTestAppView::LoadState(CVQCADataReadI& in)
{
    // The same condition as in SaveState, so reading takes as many values as writing put there.
    if (m_stateValue) {
        DWORD value = 0;
        ReadStreamDWord(in, value);
        m_loadedState = value;
    }
}
