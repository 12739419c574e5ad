/*
 * Builds the event from an item; a null item gives a null module.
 */
#include "model/item/CEvtISViewISChanged2.h"

namespace VQAppCore {

// The module is read from m_item, which is declared first, because the parameter has already been
// moved from.
CEvtISViewISChanged2::CEvtISViewISChanged2(CVQISPtr item, DWORD value)
    : m_item(std::move(item)), m_module(m_item ? m_item->GetModule() : nullptr), m_value(value)
{
}

} // namespace VQAppCore
