#pragma once
// The progress indicator of contexts without a user interface: the hierarchical indicator
// with no listener of its own until one is set.

#include "core/uicontext/CVQPrgIndObjectBaseImpl.h"

class CVQNonGUIProgressIndImpl : public CVQPrgIndObjectBaseImpl {
};
