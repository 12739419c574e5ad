/*
 * Gives TagLib an MPEG reader for names whose last extension is ".ape" in any letter case, and
 * answers null for every other name.
 */
#include "scan/drivers/media/internal/CFileTypeResolverAPE.h"

#include <taglib/mpegfile.h>

#include <cstring>
#include <new>
#include <strings.h>

namespace VQScan {

TagLib::File* CFileTypeResolverAPE::createFile(TagLib::FileName fileName, bool readAudioProperties,
                                               TagLib::AudioProperties::ReadStyle style) const
{
    try {
        const char* name = fileName;
        const char* dot = name ? std::strrchr(name, '.') : nullptr;
        if (!dot || ::strcasecmp(dot, ".ape") != 0)
            return nullptr;
        return new TagLib::MPEG::File(fileName, readAudioProperties, style);
    } catch (const std::bad_alloc&) {
        // Running out of memory goes on to the caller; any other exception counts as a file not
        // resolved.
        throw;
    } catch (...) {
        return nullptr;
    }
}

} // namespace VQScan
