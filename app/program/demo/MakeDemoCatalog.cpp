// Makes the demo catalogue that the program's first start copies into "My Quillbrook
// Catalogs": a small sample tree written here (folders, text files, a few pictures drawn
// here, a short silent MP3, a zip archive), scanned into a new catalogue with the default
// profile as the program scans a folder, with notes and categories on some of its items.
// Nothing in it comes from anywhere else. Run by the build:
//   qb_make_demo_catalog <data folder> <catalogue to write>

#include "app/models/CVQAppModelCatalogImpl.h"
#include "catalog/appstorage/CVQCatModuleAppStgI.h"
#include "catalog/catalog/CVQCatalog.h"
#include "catalog/module/CatalogGuids.h"
#include "catalog/notes/CVQCatModuleISNotesI.h"
#include "core/errors/VQError.h"
#include "core/resources/VQResources.h"
#include "database/archives/CRKGetPasswordNoUIImpl.h"
#include "model/categories/CISCtgIconHelper.h"
#include "model/categories/CVQCatModuleISCtgI.h"
#include "model/helpers/ISAttrHelpers.h"
#include "model/helpers/ISNameHelpers.h"
#include "model/origins/CVQVolumeServiceI.h"
#include "platform/win/StrConv.h"
#include "scan/profiles/CActiveProfile.h"
#include "scan/profiles/CProfilesManager.h"
#include "scan/base/SScanParams.h"
#include "scan/scanner/CISScanner.h"
#include "scan/base/CScanStat.h"
#include "services/settings/CVQAppSettings.h"
#include "services/startup/ServicesStartup.h"

#include <archive.h>
#include <archive_entry.h>

#include <QBuffer>
#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The sample tree stands for a disc of its own, so that the catalogue does not name the
// build machine's disk.
class CSampleVolumeService : public CVQVolumeServiceI {
public:
    // The root must end in a slash, as MakeDemo passes it, because GetRootOf compares it as a
    // prefix.
    explicit CSampleVolumeService(std::wstring root) : m_root(std::move(root)) {}

    bool GetRootOf(const std::wstring& path, std::wstring& root) override
    {
        // The added slash lets the root folder itself match: "/tmp/x/Samples" becomes
        // "/tmp/x/Samples/". A neighbour such as "/tmp/x/Samples2" does not match, since its next
        // character is not the slash.
        if (!(path + L"/").starts_with(m_root))
            return false;
        root = m_root;
        return true;
    }
    bool ReadVolumeInfo(const std::wstring& root, SVolumeInfo& info) override
    {
        // The label and serial are constants, so the catalogue gets the same volume data on
        // whichever machine it is built. They are filled in even for a foreign root; the return
        // value tells whether they apply.
        info.label = L"SAMPLES";
        info.serial = 0x5A3D1E02;
        return root == m_root;
    }
    DWORD GetDriveKind(const std::wstring&) override { return kDriveFixed; }
    UINT GetSystemDriveType(const std::wstring&) override { return kDriveFixed; }
    bool IsMediaPresent(const std::wstring& root) override { return root == m_root; }
    // Both filter arguments are ignored: the sample root is the one drive there is.
    void GetLogicalDriveList(bool, UINT, std::vector<std::wstring>& roots) override { roots = {m_root}; }

private:
    std::wstring m_root;
};

// Creates the missing parent folders first, so callers can name files in folders that do not exist
// yet. An existing file is replaced.
void WriteFile(const fs::path& file, const std::string& bytes)
{
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out << bytes;
    // A file that could not be opened is noticed here too, because the failed open marks the
    // stream and the write then does nothing.
    if (!out)
        throw CVQError(E_FAIL, L"The sample file could not be written: " + qbwin::Utf8ToWide(file.string()));
}

// A picture drawn here: a sky gradient, a sun and a horizon, in the given colours.
std::string DrawPicture(QColor sky, QColor ground, QColor sun, const char* format)
{
    // A new QImage has undefined pixels; the gradient fill below covers the whole 320 by 200 area,
    // so none of them remain.
    QImage image(320, 200, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 0, 200);
    gradient.setColorAt(0, sky.lighter(150));
    gradient.setColorAt(1, sky);
    painter.fillRect(image.rect(), gradient);
    painter.setPen(Qt::NoPen);
    painter.setBrush(sun);
    // Centre 80 and radius 34 put the sun between rows 46 and 114, clear of the ground that starts
    // at row 140.
    painter.drawEllipse(QPoint(220, 80), 34, 34);
    painter.setBrush(ground);
    painter.drawRect(0, 140, 320, 60);
    // Painting has to end before the image is encoded, as the painter is still attached to it
    // until then.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Saving fails when Qt has no writer for the format, for instance when its JPEG plug-in is not
    // installed.
    if (!image.save(&buffer, format))
        throw CVQError(E_FAIL, L"A sample picture could not be encoded.");
    return bytes.toStdString();
}

// Writes the tag size as ID3 wants it: four bytes, high part first, with seven bits in each and
// the top bit clear, so that no size byte looks like the start of an audio frame. 300 is 2 * 128 +
// 44 and gives 00 00 02 2C. Sizes from 2^28 on do not fit.
std::string SyncSafe(std::size_t size)
{
    return {static_cast<char>((size >> 21) & 0x7F), static_cast<char>((size >> 14) & 0x7F),
            static_cast<char>((size >> 7) & 0x7F), static_cast<char>(size & 0x7F)};
}

// Builds one ID3v2.3 text frame: four id characters, a four-byte size, two flag bytes, the
// encoding byte and the text. The id must have at least four characters, as exactly four are
// copied.
std::string TextFrame(const char* id, const std::string& latin1)
{
    // The size counts the encoding byte and the text but not the ten header bytes. The text "1"
    // gives size 2 and a frame of 12 bytes. In this tag version the frame size uses all eight bits
    // of a byte, unlike the tag size from SyncSafe.
    const std::size_t size = latin1.size() + 1;
    std::string frame(id, 4);
    frame += {static_cast<char>(size >> 24), static_cast<char>(size >> 16), static_cast<char>(size >> 8),
              static_cast<char>(size)};
    frame += std::string(2, '\0');
    frame += '\0'; // ISO-8859-1
    return frame + latin1;
}

// Three seconds of silence: MPEG-1 Layer III frames of 417 bytes (128 kbit/s, 44.1 kHz,
// stereo, no padding) after an ID3v2.3 tag with title, artist and album.
std::string SilentMp3()
{
    const std::string frames = TextFrame("TIT2", "Morning Chime") + TextFrame("TPE1", "Quillbrook Samples") +
                               TextFrame("TALB", "Demo Sounds") + TextFrame("TRCK", "1");
    // The explicit length 6 keeps the two zero bytes, at which a plain C string would end. The tag
    // size covers the frames alone, without the ten bytes of the tag header.
    std::string bytes = std::string("ID3\x03\x00\x00", 6) + SyncSafe(frames.size()) + frames;
    // A frame holds 1152 samples, so 115 frames are 132480 samples, which at 44100 per second last
    // 3.004 seconds.
    for (int i = 0; i < 115; ++i) {
        // The bytes after the four header bytes stay zero: the frame carries no sound data, which
        // decodes to silence.
        std::string frame(417, '\0');
        frame[0] = '\xFF';
        frame[1] = '\xFB';
        frame[2] = '\x90';
        frame[3] = '\x00';
        bytes += frame;
    }
    return bytes;
}

// One file for ZipOf: its path inside the archive, with forward slashes, and its content.
struct SMember {
    std::string name;
    std::string bytes;
};

// Packs the members, in the given order, into a zip archive held in memory and returns its bytes.
std::string ZipOf(const std::vector<SMember>& members)
{
    // The archive has to fit into this 1 MiB buffer, which libarchive fills without enlarging it;
    // it keeps the number of bytes written in used.
    std::vector<char> out(1 << 20);
    std::size_t used = 0;
    archive* zip = archive_write_new();
    archive_write_set_format_zip(zip);
    if (archive_write_open_memory(zip, out.data(), out.size(), &used) != ARCHIVE_OK)
        throw CVQError(E_FAIL, L"The sample archive could not be started.");
    for (const SMember& member : members) {
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, member.name.c_str());
        archive_entry_set_size(entry, static_cast<la_int64_t>(member.bytes.size()));
        archive_entry_set_filetype(entry, AE_IFREG);
        archive_entry_set_perm(entry, 0644);
        // A fixed time keeps the moment of the build out of the archive.
        archive_entry_set_mtime(entry, 1719835200, 0); // 2024-07-01
        archive_write_header(zip, entry);
        archive_write_data(zip, member.bytes.data(), member.bytes.size());
        archive_entry_free(entry);
    }
    // Closing writes the zip's directory, so used is final only afterwards. The outcome is kept in
    // a variable so that the archive object is freed before a failure is thrown.
    const bool whole = archive_write_close(zip) == ARCHIVE_OK;
    archive_write_free(zip);
    if (!whole)
        throw CVQError(E_FAIL, L"The sample archive could not be written.");
    return std::string(out.data(), used);
}

// The folder tree that the demo catalogue holds.
void WriteSampleTree(const fs::path& root)
{
    // The folder and file names here come back in the Walk calls of MakeDemo; a name changed in
    // one place has to be changed in the other, or Walk throws.
    WriteFile(root / "Documents" / "Welcome.txt",
              "Welcome to the Quillbrook demo catalog.\n\n"
              "This catalog was made by scanning a small folder of sample files. Browse its folders,\n"
              "read the notes kept with some items and look at the categories they belong to.\n"
              "Every file here stays in the catalog when the disc it came from is not at hand.\n");
    WriteFile(root / "Documents" / "Shopping list.txt", "Bread\nMilk\nApples\nCoffee beans\nString for the kite\n");
    WriteFile(root / "Documents" / "Recipes" / "Pancakes.txt",
              "Pancakes\n\n200 g flour, 2 eggs, 300 ml milk, a pinch of salt.\n"
              "Whisk, rest for half an hour, fry thin in a hot pan.\n");
    WriteFile(root / "Documents" / "Recipes" / "Tomato soup.txt",
              "Tomato soup\n\nOnion, garlic, a kilo of ripe tomatoes, a litre of stock.\n"
              "Soften the onion, add the rest, simmer for twenty minutes, blend.\n");
    WriteFile(root / "Pictures" / "Sunrise.png", DrawPicture(QColor(240, 140, 60), QColor(60, 90, 40), Qt::yellow, "PNG"));
    WriteFile(root / "Pictures" / "Sea.png", DrawPicture(QColor(40, 110, 200), QColor(20, 60, 140), Qt::white, "PNG"));
    WriteFile(root / "Pictures" / "Forest.jpg",
              DrawPicture(QColor(120, 170, 220), QColor(30, 100, 40), QColor(255, 230, 150), "JPG"));
    WriteFile(root / "Music" / "Morning Chime.mp3", SilentMp3());
    WriteFile(root / "Archives" / "Holiday.zip",
              ZipOf({{"Holiday/Beach.png", DrawPicture(QColor(90, 170, 230), QColor(230, 210, 150), Qt::yellow, "PNG")},
                     {"Holiday/Hills.png", DrawPicture(QColor(150, 190, 230), QColor(70, 130, 60), Qt::white, "PNG")},
                     {"Holiday/Diary.txt", "Day one: rain. Day two: sun, and the sea was warm.\n"}}));
}

// Turns both a failed read and a read that yields no item into an exception, so callers can use
// the result unchecked.
CVQISPtr ItemOf(CVQCatModuleISI& items, ULONGLONG id)
{
    CVQISPtr item;
    ThrowIfFailed(items.GetIS(id, item));
    VQVerifyNotNull(item.get());
    return item;
}

// Follows the names downwards from the item, one level for each name: {"Documents", "Recipes"}
// ends at the folder Recipes. Names must match exactly, including case. An empty list gives back
// the starting item.
CVQISPtr Walk(CVQCatModuleISI& items, CVQISPtr item, const std::vector<std::wstring>& names)
{
    for (const std::wstring& name : names) {
        CVQISPtr found;
        // Collects the names that do exist on this level, so the error message shows what the scan
        // made of the folder.
        std::wstring present;
        for (ULONGLONG id : item->GetChildIDs()) {
            CVQISPtr child = ItemOf(items, id);
            if (GetISPathPart(child) == name)
                found = child;
            present += L" \"" + GetISPathPart(child) + L"\"";
        }
        if (!found)
            throw CVQError(E_FAIL, L"The scanned sample tree has no item " + name + L"; below \"" +
                                       GetISPathPart(item) + L"\" are:" + present);
        item = found;
    }
    return item;
}

// Asks for the module first and loads it only when the catalogue does not have it yet; the second
// query must then succeed.
CVQCatModulePtr ModuleOf(CVQCatalog& catalog, const GUID& id)
{
    CVQCatModulePtr module;
    if (!catalog.GetModule(id, &module)) {
        ThrowIfFailed(catalog.LoadModule(id));
        VQVerify(catalog.GetModule(id, &module));
    }
    return module;
}

void AddNote(CVQCatalog& catalog, const CVQISPtr& item, const std::wstring& text)
{
    const CVQCatModulePtr module = ModuleOf(catalog, GUID_CM_ISNotes);
    const auto notes = VQQueryInterface<CVQCatModuleISNotesI>(module, IID_CVQCatModuleISNotesI);
    VQVerifyNotNull(notes.get());
    CVQISNotePtr note;
    VQVerify(notes->AddISNote(item->GetID(), note));
    // The text is set on the note after it was added, so UpdateISNote has to follow to pass the
    // changed note to the module.
    note->SetText(text);
    VQVerify(notes->UpdateISNote(note));
}

void SetCategories(const CVQISPtr& item, const std::vector<CVQISCategoryPtr>& categories)
{
    CVQISCtgColWeak col;
    for (const CVQISCategoryPtr& category : categories)
        VQVerify(col.Add(category));
    CISCtgIconHelper(item).SetCategories(col);
}

// Writes the sample tree, scans it into a new catalogue, decorates some items, then saves and
// moves the result into place. A step that fails throws, and main reports it.
void MakeDemo(const fs::path& dataFolder, const fs::path& target)
{
    // The process id keeps builds that run at the same time in separate folders; the removal
    // clears what an earlier process with the same id may have left.
    const fs::path work = fs::temp_directory_path() / ("qb_demo_" + std::to_string(::getpid()));
    fs::remove_all(work);
    const fs::path tree = work / "Samples";
    WriteSampleTree(tree);

    SetRCDllFolder(qbwin::Utf8ToWide((dataFolder / "rcdll").string()));
    VQVerify(InitServiceObjects(std::make_shared<CRKGetPasswordNoUIImpl>()));
    // Must be in place before the scan. The slash is added because CSampleVolumeService needs it
    // at the end of its root.
    SetVolumeService(std::make_shared<CSampleVolumeService>(qbwin::Utf8ToWide(tree.string()) + L"/"));

    // The catalogue grows under a temporary name, so that a run that fails before the rename
    // leaves an existing target untouched. A leftover from such a run is removed first.
    const fs::path partial = target.string() + ".part";
    fs::create_directories(target.parent_path());
    fs::remove(partial);
    CVQAppModelCatalogImpl model(std::make_shared<CVQAppSettings>());
    ThrowIfFailed(model.CreateCatalog(qbwin::Utf8ToWide(partial.string())));
    const std::shared_ptr<CVQCatalog> catalog = model.GetCatalog();
    VQVerifyNotNull(catalog.get());

    // The default profile, as a new catalogue's scan dialog offers it.
    VQScan::CProfilesManager profiles;
    const CVQCatModulePtr module = ModuleOf(*catalog, GUID_CM_AppStg);
    const auto appStorage = VQQueryInterface<CVQCatModuleAppStgI>(module, IID_CVQCatModuleAppStgI);
    VQVerifyNotNull(appStorage.get());
    std::shared_ptr<CVQStorageI> stored;
    ThrowIfFailed(appStorage->OpenStorage(L"scanprofiles", stored));
    ThrowIfFailed(profiles.Load(stored));
    VQScan::SScanParams params;
    params.status = std::make_shared<VQScan::CScanStat>();
    params.catalog = catalog;
    params.profile = std::make_shared<VQScan::CActiveProfile>(profiles.GetDefaultProfile());
    ULONGLONG rootId = 0;
    auto items = catalog->GetISModule();
    ThrowIfFailed(items->GetRootEntry(CVQCatalog::kRootKindDiscs, nullptr, &rootId));
    std::uint64_t entryId = 0;
    // The new entry goes below the root of the discs, and its id comes back in entryId for the
    // steps that follow.
    ThrowIfFailed(VQScan::CISScanner().ScanIS({qbwin::Utf8ToWide(tree.string())}, false, rootId, params, entryId));

    const CVQISPtr entry = ItemOf(*items, entryId);
    // A scanned folder is named by its path, here a temporary one: the disc gets its name.
    SetISAlias(entry, L"Samples");
    const auto categories = catalog->GetCategoriesModule();
    VQVerifyNotNull(categories.get());
    // Holidays becomes a child of Family; the other categories hang directly below the root.
    const CVQISCategoryPtr family = categories->AddCategory(L"Family", categories->GetRoot());
    const CVQISCategoryPtr holidays = categories->AddCategory(L"Holidays", family);
    const CVQISCategoryPtr cooking = categories->AddCategory(L"Cooking", categories->GetRoot());
    const CVQISCategoryPtr music = categories->AddCategory(L"Music", categories->GetRoot());
    VQVerify(family && holidays && cooking && music);

    // The paths start below the scanned entry, so they do not contain "Samples".
    AddNote(*catalog, Walk(*items, entry, {L"Documents", L"Welcome.txt"}),
            L"Notes like this one are kept in the catalog with the item they belong to.");
    AddNote(*catalog, Walk(*items, entry, {L"Pictures", L"Sunrise.png"}), L"Taken from the kitchen window, early June.");
    SetCategories(Walk(*items, entry, {L"Archives", L"Holiday.zip"}), {holidays});
    SetCategories(Walk(*items, entry, {L"Pictures", L"Sea.png"}), {holidays, family});
    SetCategories(Walk(*items, entry, {L"Documents", L"Recipes"}), {cooking});
    SetCategories(Walk(*items, entry, {L"Music", L"Morning Chime.mp3"}), {music});

    // Saving comes before closing, and the rename after it, when the model is done with the file.
    ThrowIfFailed(catalog->Save());
    ThrowIfFailed(model.CloseCatalog());
    fs::rename(partial, target);
    fs::remove_all(work);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <data folder> <catalogue to write>\n", argv[0]);
        return 2;
    }
    // Pictures are drawn without a display.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Qt picks its platform when this object is constructed, so the variable has to be set before.
    QGuiApplication app(argc, argv);
    try {
        // Absolute paths make the work independent of the current folder.
        MakeDemo(fs::absolute(argv[1]), fs::absolute(argv[2]));
    } catch (const CVQError& error) {
        std::fprintf(stderr, "The demo catalogue could not be made: %s\n", error.what());
        return 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "The demo catalogue could not be made: %s\n", error.what());
        return 1;
    }
    return 0;
}
