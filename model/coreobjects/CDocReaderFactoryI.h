#pragma once
// The core-object interface of a factory of document readers for the full-text index.
// Its own operations are declared with the subsystem that implements it; the item
// model keeps these objects in their pool and finds them by name.

#include "model/coreobjects/CVQCoreObjectI.h"

#include <memory>

namespace VQISFTIndex {

class CDocReaderFactoryI : public CVQCoreObjectI {
};

using CDocReaderFactoryPtr = std::shared_ptr<CDocReaderFactoryI>;

} // namespace VQISFTIndex
