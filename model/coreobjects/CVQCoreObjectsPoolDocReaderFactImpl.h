#pragma once
// The pool of document-reader factories of the full-text index, in registration order.

#include "model/coreobjects/CVQCoreObjectsListPoolImpl.h"
#include "model/coreobjects/CDocReaderFactoryI.h"

namespace VQISFTIndex {

class CVQCoreObjectsPoolDocReaderFactImpl : public CVQCoreObjectsListPoolImpl<CDocReaderFactoryI> {
};

} // namespace VQISFTIndex
