#pragma once
// The password provider is core's (the window code implements the asking one); this
// header stays for the archive code that includes it here.

#include "core/uicontext/CRKGetPasswordI.h"
