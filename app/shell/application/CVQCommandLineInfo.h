#pragma once
// The program's command line: the switch "nosplash" (any case, after "-" or "/") starts
// without the splash window; other switches are ignored; every other parameter names the
// catalogue to open, a later one replacing an earlier one.
//
// A parameter starting with "-" is a switch. One starting with "/" is a switch only when it
// holds no further "/" and names nothing on disk, so that "/NOSPLASH" is a switch while an
// absolute path such as "/home/ann/discs.vqdb" (or an existing "/data") stays a file.

#include <string>
#include <vector>

class CVQCommandLineInfo {
public:
    // args: the parameters without the program's own name.
    void Parse(const std::vector<std::wstring>& args);
    void ParseParam(const std::wstring& param);

    // Whether a parameter is a switch (see above); name gets the switch without its mark.
    static bool IsSwitch(const std::wstring& param, std::wstring& name);

    // The file name as a full path: a relative one is taken from currentFolder; empty
    // when the command line named none.
    std::wstring GetFilePath(const std::wstring& currentFolder) const;

    bool m_bShowSplash = true;
    std::wstring m_strFileName;
};
