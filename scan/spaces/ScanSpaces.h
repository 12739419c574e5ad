#pragma once
// The scan spaces of the program, for the start-up sequence.

// Registers the five spaces in the space pool in their order (file system, network, 7z,
// audio CD, CHM); a refused registration is the internal error.
void RegisterScanSpaces();
