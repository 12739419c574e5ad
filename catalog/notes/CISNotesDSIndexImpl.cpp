/*
 * Registers itself with the adapter as a plain pointer, so the destructor has to unregister it
 * before the object goes.
 */
#include "catalog/notes/CISNotesDSIndexImpl.h"

#include "core/errors/VQError.h"

CISNotesDSIndexImpl::CISNotesDSIndexImpl(std::shared_ptr<CDSTypeSSI> adapter) : m_adapter(std::move(adapter))
{
    VQVerifyNotNull(m_adapter);
    m_adapter->SetListener(this);
}

CISNotesDSIndexImpl::~CISNotesDSIndexImpl() { m_adapter->SetListener(nullptr); }
