#pragma once
// The scan and update commands without windows, for tests: the progress runs the scanner
// without windows (on the calling thread, or on a worker the call waits for).

#include "services/commands/scan/CScanProgressHeadlessImpl.h"
#include "services/commands/scan/SScanCommandSeams.h"

// The headless progress, the default drive preparation, no disc-match choice and the logging
// repair offer.
SScanCommandSeams MakeHeadlessScanSeams(bool onWorker);
