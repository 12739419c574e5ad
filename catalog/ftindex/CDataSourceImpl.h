#pragma once
// The storage inside the catalogue file that holds the file-content index, while attached.

#include "catalog/notes/CISNotesDSIndexImpl.h"

namespace VQISFTIndex {

class CDataSourceImpl : public CISNotesDSIndexImpl {
public:
    using CISNotesDSIndexImpl::CISNotesDSIndexImpl;
};

} // namespace VQISFTIndex
