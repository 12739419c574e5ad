#pragma once
// Holds a temporary folder and deletes it with everything inside when the holder is
// destroyed or given a new folder. Create makes the folder at once (mode 0700, unique
// name), so no other process can take or plant the name between naming and use.

#include <string>

class CVQTempFolder {
public:
    CVQTempFolder() = default;
    ~CVQTempFolder();
    CVQTempFolder(const CVQTempFolder&) = delete;
    CVQTempFolder& operator=(const CVQTempFolder&) = delete;

    // Deletes the folder held so far, then makes a new folder <folder>/<nameTemplate><random>
    // (the user's temporary folder when folder is empty) and owns it. False when no folder
    // could be made.
    bool Create(const std::wstring& folder, const std::wstring& nameTemplate);

    const std::wstring& GetPath() const { return m_path; }
    bool IsOwned() const { return m_owned; }

private:
    // Up to 10 tries 10 ms apart; on success the path is emptied and the holder owns nothing.
    void DeleteOwned();

    std::wstring m_path;
    bool m_owned = true;
};
