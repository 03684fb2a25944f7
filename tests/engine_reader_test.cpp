// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "lectavo/engine/Reader.h"
#include "legacy/LegacyReader.h"
#include "ooxml/OoxmlReader.h"
#include "ooxml/XmlBytes.h"
#include "support/Packages.h"
#include "support/TempDir.h"
#include "support/Utf8Cases.h"
#include "support/ZipSurgery.h"

namespace {

using namespace lectavo::testing;
using lectavo::deckwriter::DeckContent;
using lectavo::deckwriter::DeckKind;
using lectavo::deckwriter::TextShape;
using lectavo::engine::OpenError;
using lectavo::engine::OpenFailure;
using Role = TextShape::Role;

constexpr std::string_view kP14 = " xmlns:p14=\"http://schemas.microsoft.com/office/powerpoint/2010/main\"";
constexpr std::string_view kA14 = " xmlns:a14=\"http://schemas.microsoft.com/office/drawing/2010/main\"";
constexpr std::string_view kMa = " xmlns:ma=\"http://schemas.microsoft.com/office/mac/drawingml/2008/main\"";

// ---- What a readable package answers ----

struct ReadCase {
    std::string name;
    std::function<std::string()> package;
    std::string expected;  // dump()
};

// The text with a byte order mark, each character widened to UTF-16LE.
std::string utf16le(std::string_view ascii)
{
    std::string wide = "\xFF\xFE";
    for (char c : ascii)
        wide += std::string{c, '\0'};
    return wide;
}

std::string oneSlide(std::string_view shapes, std::string_view ns = {})
{
    return packageWithSlide(slideXml(shapes, ns));
}

std::vector<ReadCase> readCases()
{
    // clang-format off
    std::vector<ReadCase> cases = {
        {"ParagraphsJoinedByCrSoftBreaksAsVt",
         [] { return deckBytes({slide({{Role::Title, "Plan"}, {Role::Body, "one\ntwo\vhalf\n\nfour\twith tab"}})}); },
         "slide 1\n  text \"Plan\"\n  text \"one\\rtwo\\vhalf\\r\\rfour\\twith tab\"\n"},
        {"HiddenSlidesCountMastersAndLayoutsDoNot",
         [] {
             return deckBytes({slide({{Role::Title, "a"}}), slide({{Role::Title, "b"}}, {}, true), slide({{Role::Title, "c"}})});
         },
         "slide 1\n  text \"a\"\nslide 2\n  text \"b\"\nslide 3\n  text \"c\"\n"},
        {"ShapeWithoutTextBodyHasEmptyFrame", [] { return deckBytes({slide({{Role::Rectangle, ""}}, {{64, 64}})}); },
         "slide 1\n  text \"\"\n  shape\n"},
        {"NoSlides", [] { return deckBytes({}); }, ""},
        {"SlideNumberFieldShowsPositionFromFirstNumber",
         [] {
             return deckBytes({slide({{Role::SlideNumber, "99"}}), slide({{Role::SlideNumber, "1"}})},
                              DeckKind::Presentation, 7);
         },
         "slide 1\n  text \"7\"\nslide 2\n  text \"8\"\n"},
        {"OtherFieldsKeepStoredText",
         [] {
             return oneSlide(sp("<a:p><a:fld id=\"{1}\" type=\"datetime1\"><a:t>3/4/2021</a:t></a:fld>" + run(" ok") +
                                "</a:p>"));
         },
         "slide 1\n  text \"3/4/2021 ok\"\n"},
        {"SlideOrderIsTheIdListNotPartNames",
         [] {
             Parts parts = deckOf(3);
             std::string& rels = part(parts, "ppt/_rels/presentation.xml.rels").data;
             replaceAll(rels, "slides/slide1.xml", "slides/slideX.xml");
             replaceAll(rels, "slides/slide3.xml", "slides/slide1.xml");
             replaceAll(rels, "slides/slideX.xml", "slides/slide3.xml");
             return lectavo::deckwriter::zipParts(parts);
         },
         "slide 1\n  text \"Slide 3\"\nslide 2\n  text \"Slide 2\"\nslide 3\n  text \"Slide 1\"\n"},
        {"MainPartFoundThroughPackageRelationships",
         [] {
             Parts parts = deckOf(1);
             part(parts, "ppt/presentation.xml").name = "deck/main.xml";
             part(parts, "ppt/_rels/presentation.xml.rels").name = "deck/_rels/main.xml.rels";
             replaceAll(part(parts, "deck/_rels/main.xml.rels").data, "Target=\"", "Target=\"../ppt/");
             replaceAll(part(parts, "_rels/.rels").data, "ppt/presentation.xml", "deck/main.xml");
             replaceAll(part(parts, "[Content_Types].xml").data, "/ppt/presentation.xml", "/deck/main.xml");
             return lectavo::deckwriter::zipParts(parts);
         },
         "slide 1\n  text \"Slide 1\"\n"},
        {"StrictNamespaces",
         [] {
             Parts parts = deckOf(2);
             for (Part& p : parts) {
                 replaceAll(p.data, "http://schemas.openxmlformats.org/presentationml/2006/main",
                            "http://purl.oclc.org/ooxml/presentationml/main");
                 replaceAll(p.data, "http://schemas.openxmlformats.org/drawingml/2006/main",
                            "http://purl.oclc.org/ooxml/drawingml/main");
                 replaceAll(p.data, "http://schemas.openxmlformats.org/officeDocument/2006/relationships",
                            "http://purl.oclc.org/ooxml/officeDocument/relationships");
             }
             return lectavo::deckwriter::zipParts(parts);
         },
         "slide 1\n  text \"Slide 1\"\nslide 2\n  text \"Slide 2\"\n"},
        {"PrefixesAreResolvedNotAssumed",
         [] {
             Parts parts = deckOf(1);
             std::string& slide = part(parts, "ppt/slides/slide1.xml").data;
             replaceAll(slide, "<p:", "<pml:");
             replaceAll(slide, "</p:", "</pml:");
             replaceAll(slide, "xmlns:p=", "xmlns:pml=");
             replaceAll(slide, "<a:", "<d:");
             replaceAll(slide, "</a:", "</d:");
             replaceAll(slide, "xmlns:a=", "xmlns:d=");
             return lectavo::deckwriter::zipParts(parts);
         },
         "slide 1\n  text \"Slide 1\"\n"},
        {"TopLevelShapesInOrderOnlyOrdinaryShapesHaveFrames",
         [] {
             return oneSlide(sp("<a:p>" + run("first") + "</a:p>") +
                             "<p:grpSp><p:nvGrpSpPr/><p:grpSpPr/>" + sp("<a:p>" + run("inside group") + "</a:p>") +
                             "</p:grpSp><p:graphicFrame><a:graphic><a:graphicData><a:tbl><a:tr><a:tc><a:txBody><a:p>" +
                             run("cell") +
                             "</a:p></a:txBody></a:tc></a:tr></a:tbl></a:graphicData></a:graphic></p:graphicFrame>"
                             "<p:cxnSp/><p:pic/><p:contentPart r:id=\"rId9\"/><p:extLst/>" +
                             sp("<a:p>" + run("last") + "</a:p>"));
         },
         "slide 1\n  text \"first\"\n  shape\n  shape\n  shape\n  shape\n  shape\n  text \"last\"\n"},
        {"AlternateContentTakesUnderstoodChoice",
         [] {
             return oneSlide("<mc:AlternateContent" + std::string(kP14) +
                                 "><mc:Choice Requires=\"p14\"><p14:contentPart r:id=\"rId3\"/></mc:Choice>"
                                 "<mc:Fallback>" +
                                 sp("<a:p>" + run("fallback") + "</a:p>") + "</mc:Fallback></mc:AlternateContent>",
                             kMcNs);
         },
         "slide 1\n  shape\n"},
        {"AlternateContentFallsBackForUnknownNamespace",
         [] {
             return oneSlide("<mc:AlternateContent" + std::string(kMa) + "><mc:Choice Requires=\"ma\"><p:pic/></mc:Choice>"
                                 "<mc:Fallback>" +
                                 sp("<a:p>" + run("fallback") + "</a:p>") + "</mc:Fallback></mc:AlternateContent>",
                             kMcNs);
         },
         "slide 1\n  text \"fallback\"\n"},
        {"AlternateContentFallsBackForUndeclaredPrefix",
         [] {
             return oneSlide("<mc:AlternateContent><mc:Choice Requires=\"p14\"><p:pic/></mc:Choice><mc:Fallback>" +
                                 sp("") + "</mc:Fallback></mc:AlternateContent>",
                             kMcNs);
         },
         "slide 1\n  text \"\"\n"},
        {"AlternateContentWithoutTakenBranchIsNoShape",
         [] {
             return oneSlide("<mc:AlternateContent" + std::string(kMa) + "><mc:Choice Requires=\"ma p14\"" +
                                 std::string(kP14) + "><p:pic/></mc:Choice></mc:AlternateContent>",
                             kMcNs);
         },
         "slide 1\n"},
        {"AlternateContentInsideParagraph",
         [] {
             return oneSlide(sp("<a:p>" + run("x = ") + "<mc:AlternateContent><mc:Choice Requires=\"a14\">" +
                                run("choice") + "</mc:Choice><mc:Fallback>" + run("fallback") +
                                "</mc:Fallback></mc:AlternateContent></a:p>"),
                             std::string(kMcNs) + std::string(kA14));
         },
         "slide 1\n  text \"x = choice\"\n"},
        {"Utf16Part",
         [] {
             std::string xml = slideXml(sp("<a:p>" + run("wide") + "</a:p>"));
             replaceAll(xml, "UTF-8", "UTF-16");
             return packageWithSlide(utf16le(xml));
         },
         "slide 1\n  text \"wide\"\n"},
        {"TextAsStoredEscapesCdataSpacesSurrogates",
         [] {
             return oneSlide(sp("<a:p>" + run(" ") + run("a &amp; b &#x1F600;") +
                                "<a:r><a:t><![CDATA[<raw>]]></a:t></a:r><a:r><a:t>  two  </a:t></a:r></a:p><a:p/>"));
         },
         "slide 1\n  text \" a & b \xF0\x9F\x98\x80<raw>  two  \\r\"\n"},
        {"ReferencesAndAmpersandsWhereTheyArePlainText",
         [] {
             return oneSlide("<!-- a & b --><?note & ?>" +
                             sp("<a:p>" + run("&lt;&gt;&amp;&apos;&quot;&#65;&#x42;&#x00043;") +
                                "<a:r><a:t><![CDATA[&nbsp; & ]]></a:t></a:r></a:p>"));
         },
         "slide 1\n  text \"<>&'\"ABC&nbsp; & \"\n"},
        {"Utf8ByteOrderMark", [] { return packageWithSlide("\xEF\xBB\xBF" + slideXml(sp("<a:p>" + run("marked") + "</a:p>"))); },
         "slide 1\n  text \"marked\"\n"},
        {"Utf16BigEndianWithoutMarkOrDeclaration",
         [] {
             std::string xml = slideXml(sp("<a:p>" + run("wide") + "</a:p>"));
             xml.erase(0, xml.find("?>") + 2);
             std::string wide;
             for (char c : xml)
                 wide += std::string{'\0', c};
             return packageWithSlide(wide);
         },
         "slide 1\n  text \"wide\"\n"},
    };
    // clang-format on
    for (DeckKind kind : {DeckKind::Presentation, DeckKind::SlideShow, DeckKind::Template, DeckKind::MacroPresentation,
                          DeckKind::MacroSlideShow, DeckKind::MacroTemplate}) {
        std::string name = "Kind";
        for (char c : lectavo::deckwriter::extensionOf(kind).substr(1))
            name += c;
        cases.push_back({name,
                         [kind] {
                             return deckBytes({slide({{Role::Title, "t"}})}, kind);
                         },
                         "slide 1\n  text \"t\"\n"});
    }
    return cases;
}

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class ReadRule : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadRule, Answers)
{
    const std::string bytes = GetParam().package();
    EXPECT_EQ(dump(lectavo::engine::readPresentation(bytes)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Ooxml, ReadRule, ::testing::ValuesIn(readCases()),
                         [](const auto& info) { return info.param.name; });

// ---- What a package must not get through ----

struct BadCase {
    std::string name;
    std::function<std::string()> package;
    OpenFailure expected;
    lectavo::engine::detail::Limits limits = {};
    std::string reason = {};  // a piece of the message, where it names the fault
};

std::string withPart(std::string_view name, std::string data)
{
    Parts parts = deckOf(1);
    part(parts, name).data = std::move(data);
    return lectavo::deckwriter::zipParts(parts);
}

std::string without(std::string_view name)
{
    Parts parts = deckOf(1);
    removePart(parts, name);
    return lectavo::deckwriter::zipParts(parts);
}

std::string withSlideTarget(std::string_view target)
{
    Parts parts = deckOf(1);
    replaceAll(part(parts, "ppt/_rels/presentation.xml.rels").data, "slides/slide1.xml", target);
    return lectavo::deckwriter::zipParts(parts);
}

// A one-slide deck whose only run holds `markup` as it stands in the part.
std::string withRun(std::string_view markup)
{
    return withPart("ppt/slides/slide1.xml", slideXml(sp("<a:p>" + run(markup) + "</a:p>")));
}

// A one-slide deck that also holds a copy of the slide part under the name `twin`.
std::string withTwinOfSlide(std::string_view twin)
{
    Parts parts = deckOf(1);
    const std::string placeholder = "ppt/slides/" + std::string(twin.size() - 11, 'x');
    parts.push_back({placeholder, part(parts, "ppt/slides/slide1.xml").data});
    std::string zip = lectavo::deckwriter::zipParts(parts);
    renameEntry(zip, placeholder, twin);
    return zip;
}

std::string withDeclaredSize(std::uint32_t size)
{
    std::string zip = lectavo::deckwriter::zipParts(deckOf(1));
    declareSize(zip, "ppt/slides/slide1.xml", size);
    return zip;
}

// A deck of `slides` slides that all name the part of the first: a title and a slide-number field.
Parts slidesSharingOnePart(int slides)
{
    DeckContent deck;
    for (int i = 0; i < slides; ++i)
        deck.slides.push_back(slide({{Role::Title, "same"}, {Role::SlideNumber, "0"}}));
    Parts parts = lectavo::deckwriter::deckParts(deck);
    std::string& rels = part(parts, "ppt/_rels/presentation.xml.rels").data;
    for (int i = 2; i <= slides; ++i)
        replaceAll(rels, "slides/slide" + std::to_string(i) + ".xml\"",
                   i % 2 ? "slides/slide1.xml\"" : "slides/SLIDE1.xml\"");
    return parts;
}

std::vector<BadCase> badCases()
{
    const std::string lol = "<!DOCTYPE lolz [<!ENTITY lol \"lol\"><!ENTITY lol2 \"&lol;&lol;&lol;&lol;\">]>";
    // clang-format off
    return {
        {"Empty", [] { return std::string(); }, OpenFailure::NotAPresentation},
        {"PlainText", [] { return std::string("Quarterly numbers\r\n"); }, OpenFailure::NotAPresentation},
        {"TruncatedZip", [] { std::string b = deckBytes({}); return b.substr(0, b.size() / 2); },
         OpenFailure::Damaged},
        {"ZipOfSomethingElse", [] { return lectavo::deckwriter::zipParts({{"notes.txt", "hello"}}); },
         OpenFailure::NotAPresentation},
        {"NoPackageRelationships", [] { return without("_rels/.rels"); }, OpenFailure::Damaged},
        {"NoContentTypes", [] { return without("[Content_Types].xml"); }, OpenFailure::Damaged},
        {"MissingMainPart", [] { return without("ppt/presentation.xml"); }, OpenFailure::Damaged},
        {"MissingSlidePart", [] { return without("ppt/slides/slide1.xml"); }, OpenFailure::Damaged},
        {"MissingPresentationRelationships", [] { return without("ppt/_rels/presentation.xml.rels"); },
         OpenFailure::Damaged},
        {"WordDocumentMainPart",
         [] {
             Parts parts = deckOf(1);
             replaceAll(part(parts, "[Content_Types].xml").data, "presentationml.presentation.main",
                        "wordprocessingml.document.main");
             return lectavo::deckwriter::zipParts(parts);
         },
         OpenFailure::NotAPresentation},
        {"MainPartIsNotPresentation", [] { return withPart("ppt/presentation.xml", "<document/>"); },
         OpenFailure::Damaged},
        {"SlidePartIsNotSlide", [] { return withPart("ppt/slides/slide1.xml", "<p:notes" + std::string(kSlideNs) + "/>"); },
         OpenFailure::Damaged},
        {"SlideWithoutShapeTree",
         [] { return withPart("ppt/slides/slide1.xml", "<p:sld" + std::string(kSlideNs) + "><p:cSld/></p:sld>"); },
         OpenFailure::Damaged},
        {"MalformedSlideXml", [] { return withPart("ppt/slides/slide1.xml", slideXml("<p:sp>")); }, OpenFailure::Damaged},
        {"MalformedRelationships", [] { return withPart("ppt/_rels/presentation.xml.rels", "<Relationships"); },
         OpenFailure::Damaged},
        {"DoctypeWithEntities",
         [lol] { return withPart("ppt/slides/slide1.xml", lol + slideXml(sp("<a:p>" + run("&lol2;") + "</a:p>"))); },
         OpenFailure::Damaged},
        {"DoctypeInMainPart",
         [lol] {
             Parts parts = deckOf(1);
             part(parts, "ppt/presentation.xml").data.insert(0, lol);
             return lectavo::deckwriter::zipParts(parts);
         },
         OpenFailure::Damaged},
        {"DeepNesting",
         [] {
             std::string deep;
             for (int i = 0; i < 100000; ++i)
                 deep += "<a:g>";
             return withPart("ppt/slides/slide1.xml", slideXml(deep));
         },
         OpenFailure::Damaged},
        {"SlideTargetLeavesPackage", [] { return withSlideTarget("../../../etc/passwd"); }, OpenFailure::Damaged},
        {"SlideTargetIsUri", [] { return withSlideTarget("http://example.org/slide1.xml"); }, OpenFailure::Damaged},
        {"MainTargetLeavesPackage",
         [] {
             Parts parts = deckOf(1);
             replaceAll(part(parts, "_rels/.rels").data, "Target=\"ppt/presentation.xml", "Target=\"../ppt/presentation.xml");
             return lectavo::deckwriter::zipParts(parts);
         },
         OpenFailure::Damaged},
        {"SlideIdWithoutRelationship",
         [] {
             Parts parts = deckOf(1);
             replaceAll(part(parts, "ppt/presentation.xml").data, "r:id=\"rId10\"", "r:id=\"rId77\"");
             return lectavo::deckwriter::zipParts(parts);
         },
         OpenFailure::Damaged},
        {"SlideRelationshipOfWrongType",
         [] {
             Parts parts = deckOf(1);
             replaceAll(part(parts, "ppt/_rels/presentation.xml.rels").data, "relationships/slide\"",
                        "relationships/notesSlide\"");
             return lectavo::deckwriter::zipParts(parts);
         },
         OpenFailure::Damaged},
        {"PartInflatesBeyondBound",
         [] {
             Parts parts = deckOf(1);
             std::string& slide = part(parts, "ppt/slides/slide1.xml").data;
             slide.insert(slide.find("<p:cSld>"), std::string((std::size_t(64) << 20) + 1, ' '));
             return lectavo::deckwriter::zipParts(parts);
         },
         OpenFailure::TooLarge},
        {"AllPartsInflateBeyondBound", [] { return lectavo::deckwriter::zipParts(deckOf(40)); }, OpenFailure::TooLarge,
         {.partBytes = 1 << 20, .totalBytes = 16 * 1024}},
        {"TooManyEntries", [] { return lectavo::deckwriter::zipParts(deckOf(10)); }, OpenFailure::TooLarge,
         {.entries = 20}},

        // The directory's sizes, names and relationship Ids are checked, not trusted.
        {"EntryDeclaresMoreThanItHolds", [] { return withDeclaredSize(63 << 20); }, OpenFailure::Damaged, {},
         "not the 66060288 its entry declares"},
        {"EntryDeclaresLessThanItHolds", [] { return withDeclaredSize(10); }, OpenFailure::Damaged, {},
         "beyond the 10 bytes its entry declares"},
        // Small parts are inflated in one call; whatever that call does not take exactly is read again
        // as a stream, which names the fault.
        {"EntryDeclaresABitMoreThanItHolds",
         [] {
             Parts parts = deckOf(1);
             return withDeclaredSize(static_cast<std::uint32_t>(part(parts, "ppt/slides/slide1.xml").data.size() + 7));
         },
         OpenFailure::Damaged, {}, "its entry declares"},
        {"EntryChecksumWrong",
         [] {
             std::string zip = lectavo::deckwriter::zipParts(deckOf(1));
             lectavo::testing::declareChecksum(zip, "ppt/slides/slide1.xml", 0x12345678);
             return zip;
         },
         OpenFailure::Damaged, {}, "/ppt/slides/slide1.xml cannot be inflated"},
        {"DeflatedDataDamaged",
         [] {
             std::string zip = lectavo::deckwriter::zipParts(deckOf(1));
             lectavo::testing::damageData(zip, "ppt/presentation.xml");
             return zip;
         },
         OpenFailure::Damaged, {}, "/ppt/presentation.xml cannot be inflated"},
        {"PartTwice", [] { return withTwinOfSlide("ppt/slides/slide1.xml"); }, OpenFailure::Damaged, {},
         "holds /ppt/slides/slide1.xml twice"},
        {"PartsDifferingOnlyInCase", [] { return withTwinOfSlide("ppt/Slides/SLIDE1.xml"); }, OpenFailure::Damaged, {},
         "differ only in case"},
        {"RelationshipIdTwice",
         [] {
             Parts parts = deckOf(2);
             replaceAll(part(parts, "ppt/_rels/presentation.xml.rels").data, "Id=\"rId11\"", "Id=\"rId10\"");
             return lectavo::deckwriter::zipParts(parts);
         },
         OpenFailure::Damaged, {}, "presentation.xml.rels holds two relationships with the Id 'rId10'"},
        {"PackageRelationshipIdTwice",
         [] {
             Parts parts = deckOf(1);
             std::string& rels = part(parts, "_rels/.rels").data;
             const std::size_t start = rels.find("<Relationship ");
             const std::string first = rels.substr(start, rels.find("/>", start) + 2 - start);
             rels.insert(start, first);
             return lectavo::deckwriter::zipParts(parts);
         },
         OpenFailure::Damaged, {}, "two relationships with the Id"},

        // Well-formed XML only: the parser alone would let these through.
        {"Latin1Byte", [] { return withRun("caf\xE9"); }, OpenFailure::Damaged, {}, "is not valid UTF-8 (at offset"},
        {"LoneContinuationByte", [] { return withRun("a\x80"); }, OpenFailure::Damaged, {}, "not valid UTF-8"},
        {"OverlongUtf8", [] { return withRun("\xC0\xAF"); }, OpenFailure::Damaged, {}, "not valid UTF-8"},
        {"Utf8Surrogate", [] { return withRun("\xED\xA0\x80"); }, OpenFailure::Damaged, {}, "not valid UTF-8"},
        {"Utf8BeyondUnicode", [] { return withRun("\xF4\x90\x80\x80"); }, OpenFailure::Damaged, {}, "not valid UTF-8"},
        {"Utf8CutShort", [] { return withRun("\xE2\x82"); }, OpenFailure::Damaged, {}, "not valid UTF-8"},
        {"InvalidUtf8InComment",
         [] { return withPart("ppt/slides/slide1.xml", slideXml("<!-- \xFF -->")); }, OpenFailure::Damaged, {},
         "not valid UTF-8"},
        {"NulByte", [] { return withRun(std::string("a\0b", 3)); }, OpenFailure::Damaged, {}, "NUL character"},
        {"UndeclaredEntityInText", [] { return withRun("&foo;"); }, OpenFailure::Damaged, {},
         "refers to the undeclared entity &foo;"},
        {"UndeclaredEntityInAttribute",
         [] {
             std::string xml = slideXml(sp("<a:p>" + run("x") + "</a:p>"));
             replaceAll(xml, "name=\"s\"", "name=\"&nbsp;\"");
             return withPart("ppt/slides/slide1.xml", xml);
         },
         OpenFailure::Damaged, {}, "undeclared entity &nbsp;"},
        {"AmpersandStartingNoReference", [] { return withRun("fish & chips"); }, OpenFailure::Damaged, {},
         "starts no reference"},
        {"NulCharacterReference", [] { return withRun("a&#0;b"); }, OpenFailure::Damaged, {},
         "malformed character reference &#0;"},
        {"SurrogateCharacterReference", [] { return withRun("&#xD800;"); }, OpenFailure::Damaged, {},
         "malformed character reference &#xD800;"},
        {"CharacterReferenceBeyondUnicode", [] { return withRun("&#1114112;"); }, OpenFailure::Damaged, {},
         "malformed character reference"},
        {"OtherDeclaredEncoding",
         [] {
             std::string xml = slideXml(sp("<a:p>" + run("caf\xE9") + "</a:p>"));
             replaceAll(xml, "UTF-8", "ISO-8859-1");
             return withPart("ppt/slides/slide1.xml", xml);
         },
         OpenFailure::Damaged, {}, "declares the encoding ISO-8859-1"},
        {"Utf16DeclaredUtf8Stored",
         [] {
             std::string xml = slideXml(sp(""));
             replaceAll(xml, "UTF-8", "UTF-16");
             return withPart("ppt/slides/slide1.xml", xml);
         },
         OpenFailure::Damaged, {}, "declares the encoding UTF-16 but is stored in UTF-8"},
        {"Utf16UnpairedSurrogate",
         [] {
             std::string xml = slideXml(sp("<a:p>" + run("@") + "</a:p>"));
             replaceAll(xml, "UTF-8", "UTF-16");
             xml = utf16le(xml);
             const std::size_t at = xml.find(std::string("@\0", 2));
             xml.replace(at, 2, std::string("\0\xD8", 2));
             return withPart("ppt/slides/slide1.xml", xml);
         },
         OpenFailure::Damaged, {}, "not valid UTF-16 (an unpaired surrogate"},
        {"Utf32Part", [] { return withPart("ppt/slides/slide1.xml", std::string("\0\0\xFE\xFF\0\0\0<", 8)); },
         OpenFailure::Damaged, {}, "UTF-32"},

        // Memory follows what the file holds, within bounds the test sets small.
        {"MarkupBeyondNodeBound",
         [] {
             std::string shapes;
             for (int i = 0; i < 300; ++i)
                 shapes += "<p:sp/>";
             return withPart("ppt/slides/slide1.xml", slideXml(shapes));
         },
         OpenFailure::TooLarge, {.xmlNodes = 500}, "more than 500"},
        {"ShapesBeyondBudget", [] { return lectavo::deckwriter::zipParts(deckOf(40)); }, OpenFailure::TooLarge,
         {.shapes = 60}, "more than 60 slides and shapes"},
        {"TextBeyondBudget", [] { return withRun(std::string(1000, 'x')); }, OpenFailure::TooLarge,
         {.textUnits = 999}, "more than 999 characters of text"},
        {"CopiesOfASharedPartCount", [] { return lectavo::deckwriter::zipParts(slidesSharingOnePart(30)); },
         OpenFailure::TooLarge, {.shapes = 80}, "slides and shapes"},
        {"CopiesOfASharedPartCountText", [] { return lectavo::deckwriter::zipParts(slidesSharingOnePart(30)); },
         OpenFailure::TooLarge, {.textUnits = 100}, "characters of text"},
    };
    // clang-format on
}

void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class BadPackage : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadPackage, FailsToOpen)
{
    const BadCase& c = GetParam();
    const std::string bytes = c.package();
    try {
        const bool zip = bytes.starts_with("PK");
        zip ? lectavo::engine::detail::readOoxml(bytes, c.limits) : lectavo::engine::readPresentation(bytes);
        FAIL() << "opened";
    } catch (const OpenError& e) {
        EXPECT_EQ(e.reason(), c.expected) << e.what();
        EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Ooxml, BadPackage, ::testing::ValuesIn(badCases()),
                         [](const auto& info) { return info.param.name; });

// The reason open() fails with; nothing when it opens.
template <typename Open> std::optional<OpenFailure> failureOf(Open&& open)
{
    try {
        open();
    } catch (const OpenError& e) {
        return e.reason();
    }
    return std::nullopt;
}

TEST(Reader, CompoundFilesGoToTheLegacyReader)
{
    std::string cfb("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    cfb.resize(1024, '\0');
    const std::optional<OpenFailure> expected = failureOf([&] { lectavo::engine::detail::readLegacy(cfb); });
    ASSERT_TRUE(expected.has_value()) << "a compound file of zeros opened";
    EXPECT_EQ(failureOf([&] { lectavo::engine::readPresentation(cfb); }), expected);
}

TEST(Reader, FileReadsAsBytesDo)
{
    const lectavo::testing::TempDir dir;
    const std::string bytes = deckBytes(
        {slide({{Role::Title, "Pictures"}}, {{300, 200}, {64, 64}}), slide({{Role::Body, "a\nb"}})});
    std::ofstream((dir / "deck.pptx").string(), std::ios::binary) << bytes;
    EXPECT_EQ(dump(lectavo::engine::readPresentationFile((dir / "deck.pptx").string())),
              dump(lectavo::engine::readPresentation(bytes)));

    for (const std::string& path : {(dir / "missing.pptx").string(), dir.path().string()}) {
        try {
            lectavo::engine::readPresentationFile(path);
            ADD_FAILURE() << path << " opened";
        } catch (const OpenError& e) {
            EXPECT_EQ(e.reason(), OpenFailure::CannotRead) << path;
        }
    }
}

}  // namespace

namespace {

// Bounds far below the pictures' size: the deck opens only if media are never inflated.
TEST(Reader, MediaAreNeverInflated)
{
    const std::string bytes = deckBytes({slide({{Role::Title, "Photo"}}, {{300, 300}, {300, 300}})});
    const lectavo::engine::detail::Limits tight{.partBytes = 64 * 1024, .totalBytes = 128 * 1024};
    EXPECT_EQ(dump(lectavo::engine::detail::readOoxml(bytes, tight)), "slide 1\n  text \"Photo\"\n  shape\n  shape\n");
}

// Inflation bounds that let each part be read once, not twice: the shared
// slide part must be read and parsed once, and each slide still shows its number.
TEST(Reader, PartNamedByManySlidesIsReadOnce)
{
    const Parts parts = slidesSharingOnePart(300);
    std::uint64_t once = 0;
    for (const char* name : {"[Content_Types].xml", "_rels/.rels", "ppt/presentation.xml",
                             "ppt/_rels/presentation.xml.rels", "ppt/slides/slide1.xml"})
        once += std::find_if(parts.begin(), parts.end(), [&](const Part& p) { return p.name == name; })->data.size();
    const lectavo::engine::detail::Limits limits{.totalBytes = once + 16};

    std::string expected;
    for (int i = 1; i <= 300; ++i)
        expected += "slide " + std::to_string(i) + "\n  text \"same\"\n  text \"" + std::to_string(i) + "\"\n";
    EXPECT_EQ(dump(lectavo::engine::detail::readOoxml(lectavo::deckwriter::zipParts(parts), limits)), expected);
}

// The check reads sixteen bytes at a time: whatever a construct straddles, the
// answer and the count of markup are those of the bytes, not of where blocks fall.
TEST(XmlCheck, SameAnswerWhereverBlocksFall)
{
    using lectavo::engine::detail::Limits;
    using lectavo::engine::detail::prepareXml;
    std::string elements;
    for (int i = 0; i < 500; ++i)
        elements += "<b c=\"1\"/>";  // past the 255 rounds after which the lanes are added up
    for (std::size_t shift = 0; shift < 40; ++shift) {
        const std::string lead = "<a>" + std::string(shift, 'x');
        const std::string good =
            lead + "caf\xC3\xA9 &amp; &#x20AC;<![CDATA[&<\xF0\x9F\x98\x80]]><!--&--><?pi &?>\xE2\x82\xAC" + elements +
            "</a>";
        // Every '<': a, the CDATA and the one in it, comment, instruction, 500 b, /a; one '=' each b.
        const std::uint64_t nodes = 2 * (1 + 2 + 1 + 1 + 500 + 1) + 500 + 1;
        std::string bytes = good;
        EXPECT_NO_THROW(prepareXml(bytes, "p", Limits{.xmlNodes = nodes})) << shift;
        bytes = good;
        EXPECT_THROW(prepareXml(bytes, "p", Limits{.xmlNodes = nodes - 1}), OpenError) << shift;

        for (const std::string& bad : {std::string("\xC3("), std::string("&bad;"), std::string(1, '\0')}) {
            bytes = lead + bad + elements + "</a>";
            try {
                prepareXml(bytes, "p", {});
                ADD_FAILURE() << shift << " accepted";
            } catch (const OpenError& e) {
                EXPECT_EQ(e.reason(), OpenFailure::Damaged) << e.what();
            }
        }
    }
}

// The check takes a part's text as the shared UTF-8 decoder does, in the text and in a
// CDATA section, wherever the sequence falls against the check's blocks.
class XmlCheckUtf8 : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(XmlCheckUtf8, RefusesWhatIsNotWellFormed)
{
    using lectavo::engine::detail::prepareXml;
    const Utf8Case& c = GetParam();
    for (std::size_t shift = 0; shift < 20; ++shift) {
        for (const auto& [open, close] : {std::pair{"<a>", "</a>"}, std::pair{"<a><![CDATA[", "]]></a>"}}) {
            std::string bytes = open + std::string(shift, 'x') + c.bytes + close;
            try {
                prepareXml(bytes, "p", {});
                EXPECT_TRUE(c.wellFormed) << shift << " accepted";
            } catch (const OpenError& e) {
                EXPECT_FALSE(c.wellFormed) << shift << " refused: " << e.what();
                EXPECT_EQ(e.reason(), OpenFailure::Damaged) << e.what();
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Utf8, XmlCheckUtf8, ::testing::ValuesIn(utf8Cases()),
                         [](const auto& info) { return info.param.description; });

}  // namespace
