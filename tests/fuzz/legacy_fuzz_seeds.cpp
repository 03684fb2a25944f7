// SPDX-License-Identifier: MIT
// Writes seeds for legacy_fuzz into a folder: binary presentations of shapes
// that once cost the reader far more than their size (many fields at one
// position, many long fields, an outline text shown by many shapes), a
// dual-format file and date fields, so that mutations start from them.
// usage: legacy_fuzz_seeds FOLDER
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "support/LegacyDeckBuilder.h"

namespace {

using namespace lectavo::testing::ppt;
using lectavo::testing::CompoundFileBuilder;

std::string headersFooters(std::u16string footer)
{
    std::string atom = std::string(2, '\0');
    lectavo::testing::appendU16(atom, 0x1 | 0x20);  // date and footer on
    return container(0x0FD9, record(0x0FDA, atom) + record(0x0FBA, utf16(footer), 2), 3);
}

// One text box of many footer fields and a long footer: at one position, or each at its own.
std::string manyFields(bool onePosition)
{
    std::string text = textChars(onePosition ? u"*" : std::u16string(10000, u'*'));
    for (std::uint32_t i = 0; i < 10000; ++i)
        text += field(0x0FFA, onePosition ? 0 : i);
    Deck deck;
    deck.slides = {Slide{{shape(kTextBox, kHaveSpt, textHeader() + text)}, {}, {}}};
    deck.documentExtra = headersFooters(std::u16string(10000, u'*'));
    return deckFile(deck);
}

// One outline text of many fields, shown by many shapes.
std::string sharedOutline()
{
    std::vector<std::string> outline{textHeader(), textChars(std::u16string(2000, u'*'))};
    for (std::uint32_t i = 0; i < 2000; ++i)
        outline.push_back(field(0x0FF9, i));
    Deck deck;
    deck.slides = {Slide{
        std::vector<std::string>(500, shape(kRectangle, kHaveSpt, textHeader() + outlineTextRef(0))), outline, {}}};
    return deckFile(deck);
}

std::string dualFormat()
{
    Deck deck;
    deck.slides = {Slide{{shape(kTextBox, kHaveSpt, textHeader() + textChars(u"copy\r\r"))}, {}, {}}};
    auto [document, user] = streams(deck);
    return CompoundFileBuilder()
        .add("PowerPoint Document", std::string(600, '\x7F'))
        .add("Current User", u32s({8, 0, 0}))
        .add("PP97_DUALSTORAGE/PowerPoint Document", document)
        .add("PP97_DUALSTORAGE/Current User", user)
        .build();
}

std::string dateFields()
{
    Deck deck;
    deck.slides = {
        Slide{{shape(kTextBox, kHaveSpt,
                     textHeader() + textChars(u"* *") + dateTimeField(0, 1) + dateTimeField(2, 12) + field(0x0FF8, 2))},
              {},
              {}}};
    deck.documentExtra = headersFooters(u"foot");
    deck.lastSaved = 128366729140000000ull;
    return deckFile(deck);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: legacy_fuzz_seeds FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    const std::pair<const char*, std::string> seeds[] = {
        {"fields-one-position.ppt", manyFields(true)},
        {"fields-each-long.ppt", manyFields(false)},
        {"shared-outline.ppt", sharedOutline()},
        {"dual-format.ppt", dualFormat()},
        {"date-fields.ppt", dateFields()},
    };
    for (const auto& [name, bytes] : seeds) {
        std::ofstream out(folder + "/" + name, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush()) {
            std::fprintf(stderr, "cannot write %s/%s\n", folder.c_str(), name);
            return 1;
        }
    }
    return 0;
}
