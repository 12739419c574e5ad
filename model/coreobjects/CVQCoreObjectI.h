#pragma once
// The core-object interface lives in model/pluggable/ (an item's driver is a core object, so
// the interface lies below the item). This header keeps the older path working for the files
// that still include it here.
#include "model/pluggable/CVQCoreObjectI.h"
