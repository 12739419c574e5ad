#pragma once
// The disc entries of a catalogue (the items below the disc collection that carry their
// own information origin) and the entry of the medium that holds a path. Reads once, on
// first use; later changes to the catalogue are not seen.

#include "model/item/CVQCatModuleISI.h"
#include "model/origins/CVQInfOriginI.h"

#include <string>
#include <vector>

class CVQCatalogDiscEntriesReader {
public:
    struct SDiscEntry {
        ULONGLONG id = 0;
        std::wstring displayName; // the alias, else the path part
        CVQInfOriginPtr origin;
    };

    explicit CVQCatalogDiscEntriesReader(std::shared_ptr<CVQCatModuleISI> module);

    const std::vector<SDiscEntry>& GetDiscEntries();
    // The first entry whose medium is the path's (serial, label and drive type; the root
    // path is not compared, so a disc found under another mount point still matches).
    bool FindDiscEntryForPath(const std::wstring& path, ULONGLONG& id);

private:
    void Read();

    std::shared_ptr<CVQCatModuleISI> m_module;
    bool m_loaded = false;
    std::vector<SDiscEntry> m_entries;
};
