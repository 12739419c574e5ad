// Menus, toolbars and accelerator tables of the resource store (the XML of a language pack):
// the first byte picks the kind. What parses is written back as the same XML and must parse
// to the same menu, toolbar or table; ids stay in range and popups within the depth cap.

#include "fuzz/support/FuzzSupport.h"
#include "platform/win/StrConv.h"
#include "uifw/resources/VQCommandBarResources.h"

#include <string>

namespace {

// Appends to the XML and calls itself for each popup, one level deeper. The top items are level 1,
// so the first seed reaches 3: the menu, popup "2001", then "Recent".
void WriteItems(const std::vector<SMenuItem>& items, std::string& xml, int depth)
{
    // Checked on entry, before any item is looked at, so even an empty popup counts as a level.
    QB_FUZZ_CHECK(depth <= VQCmdBarRes::kMaxMenuDepth);
    for (const SMenuItem& item : items) {
        if (item.kind == SMenuItem::Kind::Separator) {
            xml += "<separator/>";
        } else if (item.kind == SMenuItem::Kind::Command) {
            // A command id must be non-zero and fit in 16 bits. The text is escaped because labels
            // carry "&" for the access key, which would break the XML if written raw.
            QB_FUZZ_CHECK(item.id >= 1 && item.id <= 65535);
            xml += "<item id=\"" + std::to_string(item.id) + "\" text=\"" + qbfuzz::XmlEscaped(item.text) + "\"/>";
        } else {
            xml += "<popup text=\"" + qbfuzz::XmlEscaped(item.text) + "\">";
            WriteItems(item.items, xml, depth + 1);
            xml += "</popup>";
        }
    }
}

std::vector<std::uint8_t> Bytes(const std::string& text)
{
    return {text.begin(), text.end()};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The kind byte is read below, so there must be one. An input of just that byte goes on with
    // an empty document.
    if (size == 0)
        return 0;
    const std::vector<std::uint8_t> bytes(data + 1, data + size);
    // The remainder gives every byte value a kind, so no input is wasted: "<" is 60 and picks a
    // menu, while 1 picks a toolbar and 2 an accelerator table.
    switch (data[0] % 3) {
    case 0: {
        CMenuDesc menu;
        if (!VQCmdBarRes::ParseMenu(bytes, menu))
            return 0;
        std::string xml = "<menu>";
        WriteItems(menu.Items(), xml, 1);
        xml += "</menu>";
        CMenuDesc again;
        // The first parse may refuse its input, but XML written from an accepted menu may not be
        // refused.
        QB_FUZZ_CHECK(VQCmdBarRes::ParseMenu(Bytes(xml), again));
        QB_FUZZ_CHECK(again.Items() == menu.Items());
        break;
    }
    case 1: {
        SToolBarDesc toolbar;
        if (!VQCmdBarRes::ParseToolBar(bytes, toolbar))
            return 0;
        std::string xml = "<toolbar>";
        // A button with id 0 stands for a separator and is written as one, so it must read back
        // with id 0 for the lists to compare equal.
        for (const SToolBarButton& button : toolbar.buttons)
            xml += button.id == 0 ? std::string("<separator/>") : "<button id=\"" + std::to_string(button.id) + "\"/>";
        xml += "</toolbar>";
        SToolBarDesc again;
        QB_FUZZ_CHECK(VQCmdBarRes::ParseToolBar(Bytes(xml), again));
        QB_FUZZ_CHECK(again.buttons == toolbar.buttons);
        break;
    }
    default: {
        SAcceleratorTable table;
        if (!VQCmdBarRes::ParseAccelerators(bytes, table))
            return 0;
        std::string xml = "<accelerators>";
        for (const SAccelerator& key : table.keys) {
            // An accelerator without a key text is never accepted, even if its id is in range.
            QB_FUZZ_CHECK(key.id >= 1 && key.id <= 65535 && !key.key.empty());
            xml += "<accel id=\"" + std::to_string(key.id) + "\" key=\"" + qbfuzz::XmlEscaped(key.key) + "\"/>";
        }
        xml += "</accelerators>";
        SAcceleratorTable again;
        QB_FUZZ_CHECK(VQCmdBarRes::ParseAccelerators(Bytes(xml), again));
        QB_FUZZ_CHECK(again.keys == table.keys);
        break;
    }
    }
    return 0;
}

void QbFuzzWriteSeeds(qbfuzz::CSeedSink& sink)
{
    // The kind byte is added as a one-character string because a literal starting with a zero byte
    // would convert to an empty string.
    const std::string seeds[] = {
        std::string(1, '\0') + "<menu><popup text=\"2001\"><item id=\"57600\" text=\"&amp;New&#9;Ctrl+N\"/><separator/>"
                               "<popup text=\"Recent\"><item id=\"57601\" text=\"x\"/></popup></popup></menu>",
        std::string(1, '\1') + "<toolbar><button id=\"57600\"/><separator/><button id=\"57601\"/></toolbar>",
        std::string(1, '\2') + "<accelerators><accel id=\"57600\" key=\"Ctrl+N\"/><accel id=\"1\" key=\"F5\"/></accelerators>",
    };
    int n = 0;
    // Data and size are passed separately so that the leading zero byte of the menu seed is kept.
    for (const std::string& seed : seeds)
        sink.Add("seed" + std::to_string(n++), seed.data(), seed.size());
}
