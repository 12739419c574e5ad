#pragma once
// The display formatters of the program, registered once at start-up.

class CVQAttrFormatterRegistry;

void RegisterAttrFormatters(CVQAttrFormatterRegistry& registry);
// The same into the process-wide registry.
void RegisterAttrFormatters();
