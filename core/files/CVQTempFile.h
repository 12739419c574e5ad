#pragma once
// Temporary files: one that the holder deletes when it is replaced or destroyed, and one
// with no name at all.

#include <string>

class CVQTempFile {
public:
    CVQTempFile() = default;
    ~CVQTempFile();
    CVQTempFile(const CVQTempFile&) = delete;
    CVQTempFile& operator=(const CVQTempFile&) = delete;

    // Makes and creates a new unique file (MakeTempPath), deletes the file it owned and
    // owns the new one. False, and the old file and path kept, when none can be made.
    bool Create(const std::wstring& folder, const std::wstring& nameTemplate, const std::wstring& extension = {});

    const std::wstring& GetPath() const { return m_path; }
    bool IsOwned() const { return m_owned; }

private:
    void DeleteOwned();

    std::wstring m_path;
    bool m_owned = true;
};

// A new file with no name in the temporary folder, open for reading and writing (close on
// exec): it disappears when its descriptor is closed, also when the program is killed.
// Where the file system makes no unnamed files, a named one is made and unlinked at once.
// The descriptor, or -1 with errno set.
int OpenUnnamedTempFile(const char* namePrefix = "qbtmp");
