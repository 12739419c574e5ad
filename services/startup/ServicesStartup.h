#pragma once
// The start-up registration of the exchange services, run once on the GUI thread right
// after InitCoreObjects: the objects of this library that lower libraries reach through
// their seams (the CDDB client the audio-CD scan uses).

// True when everything was registered; otherwise the error is logged and left in the
// last-error object, as InitCoreObjects does.
bool InitServiceObjects();
