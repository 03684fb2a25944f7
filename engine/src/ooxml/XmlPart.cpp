// SPDX-License-Identifier: MIT
#include "ooxml/XmlPart.h"

#include "lectavo/engine/OpenError.h"
#include "ooxml/Package.h"
#include "ooxml/XmlBytes.h"

namespace lectavo::engine::detail {

namespace {

// No entity is ever expanded beyond the five predefined ones and character
// references (prepareXml refuses any other); a DOCTYPE is kept only so that it
// can be refused. Whitespace-only text is kept where it is an element's only
// content: a run of a single space.
constexpr unsigned kParseFlags = pugi::parse_cdata | pugi::parse_escapes | pugi::parse_eol |
                                 pugi::parse_ws_pcdata_single | pugi::parse_doctype;

// pugixml walks the tree itself, one virtual call a node: far cheaper than
// stepping through the handles from outside.
class DepthProbe : public pugi::xml_tree_walker {
public:
    explicit DepthProbe(unsigned maxDepth) : m_maxDepth(static_cast<int>(maxDepth)) {}
    bool for_each(pugi::xml_node&) override
    {
        m_exceeded = depth() >= m_maxDepth;
        return !m_exceeded;
    }
    bool exceeded() const { return m_exceeded; }

private:
    int m_maxDepth;
    bool m_exceeded = false;
};

}  // namespace

pugi::xml_node XmlPart::load(Package& package, const std::string& name, const Limits& limits)
{
    const std::optional<std::uint64_t> entry = package.find(name);
    if (!entry)
        throw OpenError(OpenFailure::Damaged, "the part /" + name + " is missing");
    return load(package, *entry, name, limits);
}

pugi::xml_node XmlPart::load(Package& package, std::uint64_t entry, const std::string& name, const Limits& limits)
{
    // The tree of the previous part goes first: it may be large.
    m_document.reset();
    package.read(entry, name, m_bytes);
    const std::uint64_t tags = prepareXml(m_bytes, name, limits);
    const unsigned maxDepth = limits.xmlDepth;
    const pugi::xml_parse_result result = m_document.load_buffer_inplace(m_bytes.data(), m_bytes.size(), kParseFlags,
                                                                         pugi::encoding_utf8);
    if (!result)
        throw OpenError(OpenFailure::Damaged, "the part /" + name + " is not well-formed XML (" + result.description() +
                                                  " at offset " + std::to_string(result.offset) + ")");
    pugi::xml_node root;
    for (pugi::xml_node child = m_document.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_doctype)
            throw OpenError(OpenFailure::Damaged, "the part /" + name + " has a document type declaration");
        if (child.type() == pugi::node_element && !root)
            root = child;
    }
    if (!root)
        throw OpenError(OpenFailure::Damaged, "the part /" + name + " has no root element");
    // A node at depth maxDepth sits below maxDepth elements, each opened by a '<' of the markup;
    // a part with fewer cannot nest that deep and needs no walk.
    if (tags < maxDepth)
        return root;
    DepthProbe probe(maxDepth);
    m_document.traverse(probe);
    if (probe.exceeded())
        throw OpenError(OpenFailure::Damaged,
                        "the part /" + name + " nests deeper than " + std::to_string(maxDepth) + " levels");
    return root;
}

}  // namespace lectavo::engine::detail
