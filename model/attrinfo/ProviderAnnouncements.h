#pragma once
// What an attribute-information provider with attributes of its own tells the providers map:
// that it was made (the last step of its construction) and that it goes (the first step of
// its destruction).

class CVQAttrInfoProviderI;

void AnnounceAttrInfoProviderCreated(CVQAttrInfoProviderI* provider);
// Never throws: at exit the map may be gone already, and nothing is left to tell then.
void AnnounceAttrInfoProviderDestroyed(CVQAttrInfoProviderI* provider) noexcept;
