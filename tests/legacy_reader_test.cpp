// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <functional>

#include "lectavo/convert/TextEncoding.h"
#include "lectavo/engine/OpenError.h"
#include "legacy/LegacyReader.h"
#include "legacy/RecordType.h"
#include "support/DocumentDump.h"
#include "support/LegacyDeckBuilder.h"
#include "support/ScopedTimeZone.h"

namespace {

using namespace lectavo::testing::ppt;
using lectavo::testing::CompoundFileBuilder;
using lectavo::testing::dump;
using lectavo::testing::putU32;
using lectavo::testing::u32At;
namespace rt = lectavo::engine::detail::legacy;
using lectavo::engine::OpenError;
using lectavo::engine::OpenFailure;
using lectavo::engine::detail::readLegacy;

std::string box(std::string textRecords) { return textHeader() + textRecords; }

Slide slideOf(std::vector<std::string> shapes, std::vector<std::string> outline = {})
{
    Slide s;
    s.shapes = std::move(shapes);
    s.outline = std::move(outline);
    return s;
}

Deck oneSlide(std::vector<std::string> shapes, std::vector<std::string> outline = {})
{
    Deck d;
    d.slides = {slideOf(std::move(shapes), std::move(outline))};
    return d;
}

// Which texts a headers-and-footers atom says are shown.
constexpr std::uint16_t kHasUserDate = 0x4, kHasFooter = 0x20;
// The CString instances of a headers-and-footers container.
constexpr std::uint16_t kUserDateText = 0, kFooterText = 2;
// The headers and footers of slides, not of notes.
constexpr std::uint16_t kOfSlides = 3;

std::string headersFooters(std::uint16_t flags, std::u16string date, std::u16string footer)
{
    std::string atom = std::string(2, '\0');
    lectavo::testing::appendU16(atom, flags);
    return container(rt::kHeadersFooters,
                     record(rt::kHeadersFootersAtom, atom) + record(rt::kCString, utf16(date), kUserDateText) +
                         record(rt::kCString, utf16(footer), kFooterText),
                     kOfSlides);
}

struct ReadCase {
    std::string name;
    Deck deck;
    std::string expected;
};

std::vector<ReadCase> readCases()
{
    Deck fields;
    fields.slides = {
        Slide{}, slideOf({shape(kTextBox, kHaveSpt, box(textChars(u"Slide *") + field(rt::kSlideNumberMCAtom, 6)))})};
    fields.firstSlideNumber = 9;

    Deck footer = oneSlide({
        shape(kTextBox, kHaveSpt,
              box(textChars(u"* and *") + field(rt::kFooterMCAtom, 0) + field(rt::kGenericDateMCAtom, 6))),
        shape(kTextBox, kHaveSpt, box(textChars(u"on *") + field(rt::kDateTimeMCAtom, 3))),
        shape(kTextBox, kHaveSpt,
              box(textChars(u"x") + field(rt::kSlideNumberMCAtom, 0))),  // the field's '*' is missing
    });
    footer.documentExtra = headersFooters(kHasUserDate | kHasFooter, u"1 May", u"Foot");
    Deck slideFooter = footer;
    slideFooter.slides[0].extra = headersFooters(kHasFooter, u"ignored: no user date", u"Own foot");

    // every footer field names the same '*', and the footer itself starts with one
    std::string sameSpot = textChars(u"* end");
    for (int i = 0; i < 10000; ++i)
        sameSpot += field(rt::kFooterMCAtom, 0);
    Deck manyFields = oneSlide({shape(kTextBox, kHaveSpt, box(sameSpot))});
    manyFields.documentExtra = headersFooters(kHasFooter, u"", u"*" + std::u16string(4999, u'#'));

    Deck edited = oneSlide({shape(kTextBox, kHaveSpt, box(textChars(u"first save")))});
    edited.laterEdits = {{{2, slideContainer(slideOf({shape(kTextBox, kHaveSpt, box(textChars(u"second save")))}))}}};

    return {
        {"NoSlides", Deck{}, ""},
        {"WideAndNarrowText",
         oneSlide({shape(kTextBox, kHaveSpt, box(textChars(u"Wide \u2603 \U0001F600"))),
                   shape(kRectangle, kHaveSpt, box(textBytes("caf\xE9 \x80"))),
                   shape(kRectangle, kHaveSpt, box(textChars(u"")))}),
         "slide 1\n  text \"Wide \u2603 \U0001F600\"\n  text \"caf\u00E9 \u0080\"\n  text \"\"\n"},
        {"ParagraphsAndBreaksAsStored",
         oneSlide({shape(kTextBox, kHaveSpt, box(textChars(u"a\rb\vc\r"))),
                   shape(kTextBox, kHaveSpt, box(textChars(u"\r\r")))}),
         "slide 1\n  text \"a\\rb\\vc\\r\"\n  text \"\\r\\r\"\n"},
        // a trailing CR is an empty last paragraph, in every kind of text atom
        {"TrailingEmptyParagraphsKept",
         oneSlide({shape(kTextBox, kHaveSpt, box(textChars(u"Underwriting\r\r"))),
                   shape(kTextBox, kHaveSpt, box(textChars(u"\r"))),
                   shape(kTextBox, kHaveSpt, box(textBytes("a\rb\rc\r\r"))),
                   shape(kRectangle, kHaveSpt, box(outlineTextRef(0))),
                   shape(kTextBox, kHaveSpt, box(textChars(u"Page *\r") + field(rt::kSlideNumberMCAtom, 5)))},
                  {textHeader(1), textChars(u"Body\r")}),
         "slide 1\n  text \"Underwriting\\r\\r\"\n  text \"\\r\"\n  text \"a\\rb\\rc\\r\\r\"\n  text \"Body\\r\"\n  "
         "text \"Page 1\\r\"\n"},
        {"ManyFieldsAtOnePosition", manyFields, "slide 1\n  text \"*" + std::string(4999, '#') + " end\"\n"},
        {"OutlineTextReference",
         oneSlide({shape(kRectangle, kHaveSpt, box(outlineTextRef(1)), placeholderData(14)),
                   shape(kRectangle, kHaveSpt, box(outlineTextRef(0)), placeholderData(13))},
                  {textHeader(0), textChars(u"Title"), textHeader(1), textBytes("Body\rtwo"),
                   field(rt::kSlideNumberMCAtom, 0)}),
         "slide 1\n  text \"Body\\rtwo\"\n  text \"Title\"\n"},
        {"ShapeKinds",
         oneSlide({
             shape(kTextBox, kHaveSpt, box(textChars(u"text box"))),
             shape(kRectangle),
             shape(kRectangle, kHaveSpt, {}, placeholderData(15)),
             shape(0, kHaveSpt, box(textChars(u"freeform"))),
             shape(kPictureFrame, kHaveSpt, box(textChars(u"picture"))),
             shape(kLine),
             shape(kConnector),
             shape(kRectangle, kHaveSpt | kConnectorFlag),
             shape(kRectangle, kHaveSpt | kOle, box(textChars(u"ole"))),
             shape(kPictureFrame, kHaveSpt, {}, record(rt::kExObjRefAtom, u32s({1}))),
             shape(kRectangle, kHaveSpt, {}, record(rt::kExObjRefAtom, u32s({1}))),
             group({shape(kTextBox, kHaveSpt, box(textChars(u"inside a group")))}),
             shape(kTextBox, kHaveSpt | kDeletedFlag, box(textChars(u"deleted"))),
         }),
         "slide 1\n  text \"text box\"\n  text \"\"\n  text \"\"\n  text \"freeform\"\n  shape\n  shape\n  shape\n  "
         "shape\n  shape\n  shape\n  shape\n  shape\n"},
        {"SlideNumberCountsFromFirstNumber", fields, "slide 1\nslide 2\n  text \"Slide 10\"\n"},
        {"FooterAndDateFields", footer, "slide 1\n  text \"Foot and 1 May\"\n  text \"on \"\n  text \"x\"\n"},
        {"SlideOwnFooter", slideFooter, "slide 1\n  text \"Own foot and \"\n  text \"on \"\n  text \"x\"\n"},
        {"LastEditWins", edited, "slide 1\n  text \"second save\"\n"},
    };
}

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class LegacyRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(LegacyRead, AnswersSlidesShapesAndText)
{
    EXPECT_EQ(dump(readLegacy(deckFile(GetParam().deck))), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Decks, LegacyRead, ::testing::ValuesIn(readCases()),
                         [](const auto& info) { return info.param.name; });

// Files saved for the 95 and the 97 versions at once keep the older copy at
// the top and the 97 one in a storage; the 97 copy is read, wherever the top.
std::string ninetyFiveUser()
{
    return u32s({8, 0, 0});  // a bare length and its data
}

const std::string kNinetyFiveDocument(600, '\x7F');  // records of another format

Deck deckSaying(std::u16string text) { return oneSlide({shape(kTextBox, kHaveSpt, box(textChars(text)))}); }

struct DualCase {
    std::string name;
    std::function<std::string()> file;
    std::string expected;
};

std::vector<DualCase> dualCases()
{
    auto [document97, user97] = streams(deckSaying(u"ninety-seven"));
    auto [documentTop, userTop] = streams(deckSaying(u"top"));
    return {
        {"OlderCopyAtTheTop",
         [=] {
             return CompoundFileBuilder()
                 .add("PowerPoint Document", kNinetyFiveDocument)
                 .add("Current User", ninetyFiveUser())
                 .add("PP97_DUALSTORAGE/PowerPoint Document", document97)
                 .add("PP97_DUALSTORAGE/Current User", user97)
                 .addGenerated("PP97_DUALSTORAGE/Pictures", 20000)
                 .build();
         },
         "slide 1\n  text \"ninety-seven\"\n"},
        {"OlderCopyWithoutCurrentUser",
         [=] {
             return CompoundFileBuilder()
                 .add("PowerPoint Document", kNinetyFiveDocument)
                 .add("pp97_dualstorage/PowerPoint Document", document97)
                 .add("pp97_dualstorage/Current User", user97)
                 .build();
         },
         "slide 1\n  text \"ninety-seven\"\n"},
        {"OlderCopyBesideANinetySevenUser",  // the top's current user names no edit of the top's document
         [=] {
             return CompoundFileBuilder()
                 .add("PowerPoint Document", kNinetyFiveDocument)
                 .add("Current User", user97)
                 .add("PP97_DUALSTORAGE/PowerPoint Document", document97)
                 .add("PP97_DUALSTORAGE/Current User", user97)
                 .build();
         },
         "slide 1\n  text \"ninety-seven\"\n"},
        {"NinetySevenAtTheTopWins",
         [=] {
             return CompoundFileBuilder()
                 .add("PowerPoint Document", documentTop)
                 .add("Current User", userTop)
                 .add("PP97_DUALSTORAGE/PowerPoint Document", document97)
                 .add("PP97_DUALSTORAGE/Current User", user97)
                 .build();
         },
         "slide 1\n  text \"top\"\n"},
        {"SummaryBesideTheCopy",
         [=] {
             auto [document, user] = streams(
                 oneSlide({shape(kTextBox, kHaveSpt, box(textChars(u"*") + field(rt::kDateTimeMCAtom, 0)))}));
             return CompoundFileBuilder()
                 .add("PowerPoint Document", kNinetyFiveDocument)
                 .add("Current User", ninetyFiveUser())
                 .add("\x05SummaryInformation", summaryInformation(128366729140000000ull))
                 .add("PP97_DUALSTORAGE/PowerPoint Document", document)
                 .add("PP97_DUALSTORAGE/Current User", user)
                 .build();
         },
         "slide 1\n  text \"10/12/2007\"\n"},
    };
}

void PrintTo(const DualCase& c, std::ostream* os) { *os << c.name; }

class LegacyDualFormat : public ::testing::TestWithParam<DualCase> {};

TEST_P(LegacyDualFormat, ReadsTheNinetySevenCopy)
{
    lectavo::testing::ScopedTimeZone utc("UTC");
    EXPECT_EQ(dump(readLegacy(GetParam().file())), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Files, LegacyDualFormat, ::testing::ValuesIn(dualCases()),
                         [](const auto& info) { return info.param.name; });

// Files that must not open, each with its reason.
struct RefuseCase {
    std::string name;
    std::function<std::string()> file;
    OpenFailure reason;
};

std::string fileOf(const std::string& document, const std::string& currentUser)
{
    return CompoundFileBuilder().add("PowerPoint Document", document).add("Current User", currentUser).build();
}

// The deck's streams after a change, as a compound file.
std::function<std::string()> patched(Deck deck, std::function<void(std::string& document, std::string& user)> change)
{
    return [=] {
        auto [document, user] = streams(deck);
        change(document, user);
        return fileOf(document, user);
    };
}

// Where the fields the cases change lie, from the start of their record.
constexpr std::size_t kRecordLength = 4, kRecordBody = 8;  // after the version and instance, and the type
constexpr std::size_t kUserSize = kRecordBody + 0, kUserCurrentEdit = kRecordBody + 8;  // the current user atom
constexpr std::size_t kEditPrevious = kRecordBody + 8, kEditDirectory = kRecordBody + 12,
                      kEditDocument = kRecordBody + 16;     // a user edit atom
constexpr std::size_t kDirectoryEntries = kRecordBody + 4;  // after the first entry's head
constexpr std::uint32_t kEncryptedToken = 0xF3D1C4DF;

std::uint32_t currentEdit(const std::string& user) { return u32At(user, kUserCurrentEdit); }

std::size_t previousEditField(std::uint32_t edit) { return edit + kEditPrevious; }
std::size_t directoryField(std::uint32_t edit) { return edit + kEditDirectory; }

std::vector<RefuseCase> refuseCases()
{
    const Deck plain = oneSlide({shape(kTextBox, kHaveSpt, box(textChars(u"hello")))});
    Deck encrypted = plain;
    encrypted.headerToken = kEncryptedToken;
    return {
        {"EncryptedDeck", [=] { return deckFile(encrypted); }, OpenFailure::PasswordProtected},
        {"EncryptedPackage",
         [] { return CompoundFileBuilder().add("EncryptionInfo", "x").add("EncryptedPackage", "y").build(); },
         OpenFailure::PasswordProtected},
        {"FourPointZero", [] { return CompoundFileBuilder().add("PP40", std::string(100, 'x')).build(); },
         OpenFailure::TooOld},
        {"OldCurrentUser", patched(plain, [](std::string&, std::string& u) { putU32(u, kUserSize, 0x10); }),
         OpenFailure::TooOld},
        {"NinetyFiveCurrentUser",
         [=] {
             return fileOf(streams(plain).first, lectavo::testing::ppt::u32s({8, 0, 0}));
         },
         OpenFailure::TooOld},
        {"NotAPresentation", [] { return CompoundFileBuilder().add("WordDocument", "x").build(); },
         OpenFailure::NotAPresentation},
        {"OnlyTheOlderCopy",
         [] {
             return CompoundFileBuilder()
                 .add("PowerPoint Document", kNinetyFiveDocument)
                 .add("Current User", ninetyFiveUser())
                 .build();
         },
         OpenFailure::TooOld},
        {"DualStorageWithoutACopy",
         [] {
             return CompoundFileBuilder()
                 .add("PowerPoint Document", kNinetyFiveDocument)
                 .add("Current User", ninetyFiveUser())
                 .add("PP97_DUALSTORAGE/Pictures", "x")
                 .build();
         },
         OpenFailure::TooOld},
        {"DualStorageIsAStream",
         [] {
             return CompoundFileBuilder()
                 .add("PowerPoint Document", kNinetyFiveDocument)
                 .add("Current User", ninetyFiveUser())
                 .add("PP97_DUALSTORAGE", "x")
                 .build();
         },
         OpenFailure::TooOld},
        {"PresentationOnlyInsideAnObject",  // an embedded deck is not the file's own
         [=] {
             auto [document, user] = streams(plain);
             return CompoundFileBuilder()
                 .add("ObjectPool/_1234/PowerPoint Document", document)
                 .add("ObjectPool/_1234/Current User", user)
                 .build();
         },
         OpenFailure::NotAPresentation},
        {"DualCopyDamaged",
         [=] {
             auto [document, user] = streams(plain);
             putU32(document, kRecordLength, 0x100000);
             return CompoundFileBuilder()
                 .add("PowerPoint Document", kNinetyFiveDocument)
                 .add("Current User", ninetyFiveUser())
                 .add("PP97_DUALSTORAGE/PowerPoint Document", document)
                 .add("PP97_DUALSTORAGE/Current User", user)
                 .build();
         },
         OpenFailure::Damaged},
        {"NoCurrentUser",
         [=] { return CompoundFileBuilder().add("PowerPoint Document", streams(plain).first).build(); },
         OpenFailure::Damaged},
        {"EditOutsideStream",
         patched(plain, [](std::string&, std::string& u) { putU32(u, kUserCurrentEdit, 0x7FFFFFF0); }),
         OpenFailure::Damaged},
        {"EditChainCycle",
         patched(plain,
                 [](std::string& d, std::string& u) { putU32(d, previousEditField(currentEdit(u)), currentEdit(u)); }),
         OpenFailure::Damaged},
        {"NotAnEdit", patched(plain, [](std::string&, std::string& u) { putU32(u, kUserCurrentEdit, 0); }),
         OpenFailure::Damaged},
        {"DocumentNotPersisted",
         patched(plain, [](std::string& d, std::string& u) { putU32(d, currentEdit(u) + kEditDocument, 77); }),
         OpenFailure::Damaged},
        {"RecordOverrunsContainer",
         patched(plain, [](std::string& d, std::string&) { putU32(d, kRecordLength, 0x100000); }),
         OpenFailure::Damaged},
        {"SlideListedTwice",
         [=] {
             Deck twice = plain;
             twice.slides.push_back(twice.slides[0]);
             auto [document, user] = streams(twice);
             const std::string entryHeader =
                 record(rt::kSlidePersistAtom, std::string(20, '\0')).substr(0, kRecordBody);
             const std::size_t second = document.find(entryHeader, document.find(entryHeader) + 1);
             EXPECT_NE(second, std::string::npos);
             putU32(document, second + kRecordBody, 2);  // the second entry names the first slide again
             return fileOf(document, user);
         },
         OpenFailure::Damaged},
        {"SharedTextBeyondBounds",
         [] {
             std::vector<std::string> shapes(200, shape(kRectangle, kHaveSpt, box(outlineTextRef(0))));
             return deckFile(oneSlide(shapes, {textHeader(), textChars(std::u16string(100000, u'x'))}));
         },
         OpenFailure::TooLarge},
        {"EditsShareDirectory",
         [=] {
             Deck edited = plain;
             edited.laterEdits = {{{2, slideContainer(slideOf({}))}}};
             return patched(edited, [](std::string& d, std::string& u) {
                 const std::uint32_t previous = u32At(d, previousEditField(currentEdit(u)));
                 putU32(d, directoryField(currentEdit(u)), u32At(d, directoryField(previous)));
             })();
         },
         OpenFailure::Damaged},
        {"SlidesShareOneDrawing",
         [] {
             Deck shared;
             shared.slides = {slideOf(std::vector<std::string>(2000, shape(kTextBox))), Slide{}, Slide{}};
             return patched(shared, [](std::string& d, std::string& u) {
                 const std::size_t entries = u32At(d, directoryField(currentEdit(u))) + kDirectoryEntries;
                 putU32(d, entries + 4 * 2, u32At(d, entries + 4 * 1));  // slides 2 and 3 name slide 1's record
                 putU32(d, entries + 4 * 3, u32At(d, entries + 4 * 1));
             })();
         },
         OpenFailure::Damaged},
        {"FieldsExpandBeyondBudget",
         [] {
             // 10,000 footer fields of 10,000 characters each
             std::string text = textChars(std::u16string(10000, u'*'));
             for (std::uint32_t i = 0; i < 10000; ++i)
                 text += field(rt::kFooterMCAtom, i);
             Deck deck = oneSlide({shape(kTextBox, kHaveSpt, box(text))});
             deck.documentExtra = headersFooters(kHasFooter, u"", std::u16string(10000, u'*'));
             return deckFile(deck);
         },
         OpenFailure::TooLarge},
        {"OutlineFieldsShownBeyondBudget",
         [] {
             // one outline text of 20,000 empty header fields, shown by 2,000 shapes
             std::vector<std::string> outline{textHeader(), textChars(std::u16string(20000, u'*'))};
             for (std::uint32_t i = 0; i < 20000; ++i)
                 outline.push_back(field(rt::kHeaderMCAtom, 19999 - i));
             std::vector<std::string> shapes(2000, shape(kRectangle, kHaveSpt, box(outlineTextRef(0))));
             return deckFile(oneSlide(shapes, outline));
         },
         OpenFailure::TooLarge},
        {"OutlineReferenceOutOfRange",
         [] { return deckFile(oneSlide({shape(kRectangle, kHaveSpt, box(outlineTextRef(3)))}, {textHeader()})); },
         OpenFailure::Damaged},
    };
}

void PrintTo(const RefuseCase& c, std::ostream* os) { *os << c.name; }

class LegacyRefuse : public ::testing::TestWithParam<RefuseCase> {};

TEST_P(LegacyRefuse, FailsWithItsReason)
{
    try {
        readLegacy(GetParam().file());
        FAIL() << "opened";
    } catch (const OpenError& e) {
        EXPECT_EQ(e.reason(), GetParam().reason) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Files, LegacyRefuse, ::testing::ValuesIn(refuseCases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
