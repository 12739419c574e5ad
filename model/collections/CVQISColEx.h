#pragma once
// The collection type that the collection builders and the sorts hand out.

#include "model/collections/CVQISCol.h"

#include <memory>

class CVQISColEx : public CVQISCol {
};

using CVQISColExPtr = std::shared_ptr<CVQISColEx>;
