#pragma once
// A temporary file that the holder deletes when it is replaced or destroyed.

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
