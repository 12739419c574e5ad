#pragma once
// The attribute keys of the program with their types and string ids, registered once
// at start-up.

class CVQAttrInfoRegistry;

// Registers every key into the given registry (texts in the current UI language).
void RegisterISAttributes(CVQAttrInfoRegistry& registry);
// The same into the process-wide registry.
void RegisterISAttributes();
