#pragma once
// The storage inside the catalogue file that holds the preview index, while attached.

#include "catalog/notes/CISNotesDSIndexImpl.h"

namespace VQISPreview {

class CDataSourceIndexImpl : public CISNotesDSIndexImpl {
public:
    using CISNotesDSIndexImpl::CISNotesDSIndexImpl;
};

} // namespace VQISPreview
