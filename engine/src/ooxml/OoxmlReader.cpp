// SPDX-License-Identifier: MIT
#include "ooxml/OoxmlReader.h"

#include <array>
#include <charconv>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "lectavo/engine/OpenError.h"
#include "lectavo/text/Ascii.h"
#include "ooxml/ModelBudget.h"
#include "ooxml/Namespaces.h"
#include "ooxml/Package.h"
#include "ooxml/SlideReader.h"
#include "ooxml/XmlPart.h"

namespace lectavo::engine::detail {

namespace {

constexpr std::array<std::string_view, 2> kRelationshipBases = {
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/",
    "http://purl.oclc.org/ooxml/officeDocument/relationships/",
};

// The main part's content type of a presentation, a slide show, a template and their macro-enabled forms.
constexpr std::array<std::string_view, 6> kMainContentTypes = {
    "application/vnd.openxmlformats-officedocument.presentationml.presentation.main+xml",
    "application/vnd.openxmlformats-officedocument.presentationml.slideshow.main+xml",
    "application/vnd.openxmlformats-officedocument.presentationml.template.main+xml",
    "application/vnd.ms-powerpoint.presentation.macroEnabled.main+xml",
    "application/vnd.ms-powerpoint.slideshow.macroEnabled.main+xml",
    "application/vnd.ms-powerpoint.template.macroEnabled.main+xml",
};

const std::string kContentTypesPart = "[Content_Types].xml";
const std::string kPackageRelsPart = "_rels/.rels";

bool isRelationshipType(std::string_view type, std::string_view name)
{
    for (std::string_view base : kRelationshipBases)
        if (type.size() == base.size() + name.size() && type.starts_with(base) && type.substr(base.size()) == name)
            return true;
    return false;
}

std::string folderOf(const std::string& part) { return part.substr(0, part.rfind('/') + 1); }

std::string relationshipsPartOf(const std::string& part)
{
    const std::string folder = folderOf(part);
    return folder + "_rels/" + part.substr(folder.size()) + ".rels";
}

// A relationship target as a part name, or a failure when it leaves the package.
std::string resolveTarget(const std::string& sourceFolder, std::string_view target)
{
    if (const std::size_t hash = target.find('#'); hash != std::string_view::npos)
        target = target.substr(0, hash);
    const std::size_t colon = target.find(':');
    if (target.empty() || (colon != std::string_view::npos && target.find('/') > colon) || target.starts_with("//"))
        throw OpenError(OpenFailure::Damaged, "the relationship target '" + std::string(target) + "' is not a part");
    std::string path = target.front() == '/' ? std::string(target) : sourceFolder + std::string(target);
    std::vector<std::string_view> segments;
    std::string_view rest(path);
    while (!rest.empty()) {
        const std::size_t slash = std::min(rest.find('/'), rest.size());
        const std::string_view segment = rest.substr(0, slash);
        rest.remove_prefix(std::min(slash + 1, rest.size()));
        if (segment.empty() || segment == ".")
            continue;
        if (segment == "..") {
            if (segments.empty())
                throw OpenError(OpenFailure::Damaged,
                                "the relationship target '" + std::string(target) + "' leaves the package");
            segments.pop_back();
            continue;
        }
        segments.push_back(segment);
    }
    std::string resolved;
    for (std::string_view s : segments) {
        if (!resolved.empty())
            resolved += '/';
        resolved += s;
    }
    if (resolved.empty())
        throw OpenError(OpenFailure::Damaged, "the relationship target '" + std::string(target) + "' is not a part");
    return resolved;
}

// Only the kinds of relationship the reader follows keep their target.
enum class RelationshipKind : unsigned char { OfficeDocument, Slide, Other };

struct Relationship {
    RelationshipKind kind = RelationshipKind::Other;
    std::string target;  // a part name, empty for an external target or another kind
};

// What one relationships part holds.
struct Relationships {
    std::unordered_map<std::string, Relationship> byId;
    std::optional<Relationship> firstMain;  // the first officeDocument relationship in document order
};

class PackageReader {
public:
    PackageReader(Package package, const Limits& limits) : m_package(std::move(package)), m_limits(limits) {}

    Document read()
    {
        const std::string mainPart = mainPartName();
        checkMainContentType(mainPart);

        int firstNumber = 1;
        std::vector<std::string> slideParts = slidePartNames(mainPart, firstNumber);

        ModelBudget budget(m_limits);
        budget.addShapes(slideParts.size());
        Document document;
        document.slides.resize(slideParts.size());
        auto numberOf = [firstNumber](std::size_t slide) { return static_cast<int>(firstNumber + slide); };
        // A part is read and parsed once however many slides name it; the later ones get renumbered copies.
        for (const std::vector<std::size_t>& slides : slidesByPart(slideParts)) {
            const std::string& name = slideParts[slides.front()];
            const pugi::xml_node root = m_xml.load(m_package, *m_package.find(name), name, m_limits);
            Slide& first = document.slides[slides.front()];
            std::vector<NumberField> fields;
            if (!readSlide(root, numberOf(slides.front()), first, budget, fields))
                throw OpenError(OpenFailure::Damaged, "the part /" + name + " is not a slide");
            for (std::size_t i = 1; i < slides.size(); ++i)
                document.slides[slides[i]] = renumbered(first, fields, numberOf(slides.front()), numberOf(slides[i]),
                                                        budget);
        }
        return document;
    }

private:
    // The slides (indices into parts) that name each part, in order of each part's first slide.
    std::vector<std::vector<std::size_t>> slidesByPart(const std::vector<std::string>& parts) const
    {
        std::vector<std::vector<std::size_t>> groups;
        std::unordered_map<std::uint64_t, std::size_t> groupOfEntry;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            const std::optional<std::uint64_t> entry = m_package.find(parts[i]);
            if (!entry)
                throw OpenError(OpenFailure::Damaged, "the part /" + parts[i] + " is missing");
            const auto [it, added] = groupOfEntry.emplace(*entry, groups.size());
            if (added)
                groups.emplace_back();
            groups[it->second].push_back(i);
        }
        return groups;
    }

    std::string mainPartName()
    {
        if (!m_package.contains(kPackageRelsPart)) {
            if (!m_package.contains(kContentTypesPart))
                throw OpenError(OpenFailure::NotAPresentation, "the zip file is not an OOXML package");
            throw OpenError(OpenFailure::Damaged, "the package has no relationships (/_rels/.rels)");
        }
        const std::optional<Relationship> main = relationships(kPackageRelsPart, "").firstMain;
        if (!main)
            throw OpenError(OpenFailure::NotAPresentation, "the package has no main document");
        const std::string& target = main->target;
        if (target.empty())
            throw OpenError(OpenFailure::Damaged, "the main part is outside the package");
        if (!m_package.contains(target))
            throw OpenError(OpenFailure::Damaged, "the main part /" + target + " is missing");
        return target;
    }

    void checkMainContentType(const std::string& mainPart)
    {
        if (!m_package.contains(kContentTypesPart))
            throw OpenError(OpenFailure::Damaged, "the package has no content types ([Content_Types].xml)");
        const pugi::xml_node types = m_xml.load(m_package, kContentTypesPart, m_limits);
        const std::string partName = "/" + mainPart;
        const std::string_view extension = std::string_view(mainPart).substr(mainPart.rfind('.') + 1);
        std::string_view byDefault, byOverride;
        bool overridden = false;
        for (pugi::xml_node entry = types.first_child(); entry; entry = entry.next_sibling()) {
            const std::string_view kind = localPart(entry.name());
            if (kind == "Override" && !overridden &&
                text::equalsIgnoringAsciiCase(entry.attribute("PartName").value(), partName)) {
                byOverride = entry.attribute("ContentType").value();
                overridden = true;
            } else if (kind == "Default" && byDefault.empty() &&
                       text::equalsIgnoringAsciiCase(entry.attribute("Extension").value(), extension)) {
                byDefault = entry.attribute("ContentType").value();
            }
        }
        const std::string_view type = overridden ? byOverride : byDefault;
        for (std::string_view known : kMainContentTypes)
            if (text::equalsIgnoringAsciiCase(type, known))
                return;
        throw OpenError(OpenFailure::NotAPresentation, type.empty() ? "the main part has no content type"
                                                                    : "the main part is of type " + std::string(type));
    }

    std::vector<std::string> slidePartNames(const std::string& mainPart, int& firstNumber)
    {
        std::vector<std::string> ids;
        {
            const pugi::xml_node root = m_xml.load(m_package, mainPart, m_limits);
            const Scope rootScope(nullptr, root);
            if (!rootScope.name(root).is(Ns::Pml, "presentation"))
                throw OpenError(OpenFailure::Damaged, "the main part /" + mainPart + " is not a presentation");
            const char* first = root.attribute("firstSlideNum").value();
            int parsed = 0;
            const auto [end, ec] = std::from_chars(first, first + std::char_traits<char>::length(first), parsed);
            if (ec == std::errc() && *end == '\0' && parsed >= 0 && parsed <= 9999)
                firstNumber = parsed;
            for (pugi::xml_node list = root.first_child(); list; list = list.next_sibling()) {
                const Scope listScope(&rootScope, list);
                if (!listScope.name(list).is(Ns::Pml, "sldIdLst"))
                    continue;
                for (pugi::xml_node id = list.first_child(); id; id = id.next_sibling()) {
                    const Scope idScope(&listScope, id);
                    if (id.type() != pugi::node_element || !idScope.name(id).is(Ns::Pml, "sldId"))
                        continue;
                    pugi::xml_attribute relId;
                    for (pugi::xml_attribute a = id.first_attribute(); a && !relId; a = a.next_attribute())
                        if (idScope.name(a).is(Ns::Rel, "id"))
                            relId = a;
                    if (!relId)
                        throw OpenError(OpenFailure::Damaged, "a slide of the presentation has no relationship id");
                    ids.emplace_back(relId.value());
                }
                break;
            }
        }

        std::vector<std::string> parts;
        if (ids.empty())
            return parts;
        const std::string relsPart = relationshipsPartOf(mainPart);
        if (!m_package.contains(relsPart))
            throw OpenError(OpenFailure::Damaged, "the presentation's relationships are missing");
        const std::unordered_map<std::string, Relationship> rels = relationships(relsPart, folderOf(mainPart)).byId;
        parts.reserve(ids.size());
        for (const std::string& id : ids) {
            const auto it = rels.find(id);
            if (it == rels.end())
                throw OpenError(OpenFailure::Damaged, "the slide relationship " + id + " is missing");
            if (it->second.kind != RelationshipKind::Slide || it->second.target.empty())
                throw OpenError(OpenFailure::Damaged, "the relationship " + id + " does not lead to a slide");
            parts.push_back(it->second.target);
        }
        return parts;
    }

    Relationships relationships(const std::string& relsPart, const std::string& sourceFolder)
    {
        Relationships rels;
        const pugi::xml_node root = m_xml.load(m_package, relsPart, m_limits);
        if (localPart(root.name()) != "Relationships")
            throw OpenError(OpenFailure::Damaged, "the part /" + relsPart + " holds no relationships");
        for (pugi::xml_node r = root.first_child(); r; r = r.next_sibling()) {
            if (localPart(r.name()) != "Relationship")
                continue;
            const char* type = r.attribute("Type").value();
            Relationship rel;
            rel.kind = isRelationshipType(type, "officeDocument") ? RelationshipKind::OfficeDocument
                       : isRelationshipType(type, "slide")        ? RelationshipKind::Slide
                                                                  : RelationshipKind::Other;
            if (rel.kind != RelationshipKind::Other &&
                !text::equalsIgnoringAsciiCase(r.attribute("TargetMode").value(), "External"))
                rel.target = resolveTarget(sourceFolder, r.attribute("Target").value());
            const char* id = r.attribute("Id").value();
            const auto [it, added] = rels.byId.emplace(id, std::move(rel));
            if (!added)
                throw OpenError(OpenFailure::Damaged,
                                "the part /" + relsPart + " holds two relationships with the Id '" + id + "'");
            if (!rels.firstMain && it->second.kind == RelationshipKind::OfficeDocument)
                rels.firstMain = it->second;
        }
        return rels;
    }

    Package m_package;
    Limits m_limits;
    XmlPart m_xml;
};

}  // namespace

Document readOoxml(std::string_view bytes, const Limits& limits)
{
    return PackageReader(Package::fromBytes(bytes, limits), limits).read();
}

Document readOoxmlFile(std::ifstream file, const Limits& limits)
{
    return PackageReader(Package::fromFile(std::move(file), limits), limits).read();
}

}  // namespace lectavo::engine::detail
