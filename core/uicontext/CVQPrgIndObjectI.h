#pragma once
// The progress indicator as the hierarchical implementation exposes it.

#include "core/uicontext/CVQProgressIndI.h"

class CVQPrgIndObjectI : public CVQProgressIndI {
};
