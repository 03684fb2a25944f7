// SPDX-License-Identifier: MIT
#include "ooxml/XmlBytes.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <string_view>

#include "lectavo/engine/OpenError.h"
#include "lectavo/text/Ascii.h"
#include "lectavo/text/Utf8.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace lectavo::engine::detail {

namespace {

using Byte = unsigned char;

enum class Encoding { Utf8, Utf16Le, Utf16Be, Utf32 };

[[noreturn]] void damaged(const std::string& part, const std::string& why)
{
    throw OpenError(OpenFailure::Damaged, "the part /" + part + " " + why);
}

// A text from the part fit for a message: printable ASCII, at most 40 characters.
std::string quoted(std::string_view text)
{
    std::string out;
    for (char c : text.substr(0, 40))
        out += c >= 0x20 && c < 0x7F ? c : '?';
    return out;
}

Encoding encodingOf(std::string_view b, std::size_t& bom)
{
    using namespace std::string_view_literals;
    bom = 0;
    if (b.starts_with("\0\0\xFE\xFF"sv) || b.starts_with("\xFF\xFE\0\0"sv) || b.starts_with("\0\0\0<"sv) ||
        b.starts_with("<\0\0\0"sv))
        return Encoding::Utf32;
    if (b.starts_with("\xEF\xBB\xBF"sv)) {
        bom = 3;
        return Encoding::Utf8;
    }
    if (b.starts_with("\xFE\xFF"sv) || b.starts_with("\xFF\xFE"sv)) {
        bom = 2;
        return b[0] == '\xFE' ? Encoding::Utf16Be : Encoding::Utf16Le;
    }
    // Without a mark, a first '<' tells the byte order.
    if (b.starts_with("\0<"sv))
        return Encoding::Utf16Be;
    if (b.starts_with("<\0"sv))
        return Encoding::Utf16Le;
    return Encoding::Utf8;
}

std::string utf8FromUtf16(std::string_view b, bool bigEndian, const std::string& part, std::uint64_t maxBytes)
{
    if (b.size() % 2 != 0)
        damaged(part, "is not valid UTF-16 (an odd number of bytes)");
    auto unit = [&](std::size_t at) {
        const auto hi = static_cast<Byte>(b[bigEndian ? at : at + 1]);
        const auto lo = static_cast<Byte>(b[bigEndian ? at + 1 : at]);
        return static_cast<std::uint32_t>(hi << 8 | lo);
    };
    std::string out;
    out.reserve(b.size() / 2);
    for (std::size_t at = 0; at < b.size(); at += 2) {
        std::uint32_t code = unit(at);
        if (code >= 0xD800 && code < 0xE000) {
            const std::uint32_t low = at + 2 < b.size() ? unit(at + 2) : 0;
            if (code >= 0xDC00 || low < 0xDC00 || low >= 0xE000)
                damaged(part, "is not valid UTF-16 (an unpaired surrogate at offset " + std::to_string(at) + ")");
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
            at += 2;
        }
        text::appendUtf8(out, code);
        if (out.size() > maxBytes)
            throw OpenError(OpenFailure::TooLarge,
                            "the part /" + part + " exceeds " + std::to_string(maxBytes) + " bytes as UTF-8");
    }
    return out;
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The encoding named by the XML declaration at the start of text, empty when there is none.
std::string_view declaredEncoding(std::string_view text)
{
    if (text.size() < 6 || !text.starts_with("<?xml") || !isSpace(text[5]))
        return {};
    const std::size_t end = text.find("?>");
    const std::string_view declaration = text.substr(5, end == std::string_view::npos ? end : end - 5);
    std::size_t at = declaration.find("encoding");
    if (at == std::string_view::npos)
        return {};
    at += 8;
    while (at < declaration.size() && isSpace(declaration[at]))
        ++at;
    if (at >= declaration.size() || declaration[at] != '=')
        return {};
    ++at;
    while (at < declaration.size() && isSpace(declaration[at]))
        ++at;
    if (at >= declaration.size() || (declaration[at] != '"' && declaration[at] != '\''))
        return {};
    const std::size_t close = declaration.find(declaration[at], at + 1);
    if (close == std::string_view::npos)
        return {};
    return declaration.substr(at + 1, close - at - 1);
}

void checkDeclaration(std::string_view text, Encoding stored, const std::string& part)
{
    const std::string_view declared = declaredEncoding(text);
    if (declared.empty())
        return;
    const bool utf8 = text::equalsIgnoringAsciiCase(declared, "utf-8");
    const bool utf16 = text::equalsIgnoringAsciiCase(declared, "utf-16") ||
                       text::equalsIgnoringAsciiCase(declared, "utf-16le") ||
                       text::equalsIgnoringAsciiCase(declared, "utf-16be");
    if (!utf8 && !utf16)
        damaged(part, "declares the encoding " + quoted(declared) + " (a part is UTF-8 or UTF-16)");
    if (utf16 != (stored != Encoding::Utf8))
        damaged(part, "declares the encoding " + quoted(declared) + " but is stored in " +
                          (stored == Encoding::Utf8 ? "UTF-8" : "UTF-16"));
}

// The bytes that need a closer look: all but ASCII, NUL, '&', and the '!' or '?' that may open a section.
constexpr std::array<bool, 256> kNotice = [] {
    std::array<bool, 256> notice{};
    for (int c = 0x80; c < 0x100; ++c)
        notice[c] = true;
    notice['\0'] = notice['&'] = notice['!'] = notice['?'] = true;
    return notice;
}();

constexpr std::array<bool, 256> kNoticeInSection = [] {
    std::array<bool, 256> notice{};
    for (int c = 0x80; c < 0x100; ++c)
        notice[c] = true;
    notice['\0'] = true;
    return notice;
}();

class Scanner {
public:
    Scanner(std::string_view text, const std::string& part)
        : m_begin(reinterpret_cast<const Byte*>(text.data())), m_end(m_begin + text.size()), m_part(part)
    {}

    // Counts the '<' and '=' of the text, even those in the comments, CDATA sections and
    // instructions that make no node.
    void run()
    {
        const Byte* p = m_begin;
#if defined(__SSE2__)
        // Sixty-four bytes at a time: markup is mostly ASCII between the bytes that need a look. '<'
        // and '=' are counted in byte lanes, added up before a lane can overflow.
        const __m128i zero = _mm_setzero_si128();
        __m128i tags = zero, equals = zero;
        int rounds = 0;
        auto addUp = [&] {
            auto sum = [&](__m128i lanes) {
                const __m128i halves = _mm_sad_epu8(lanes, zero);
                return static_cast<std::uint64_t>(_mm_cvtsi128_si32(halves)) +
                       static_cast<std::uint64_t>(_mm_cvtsi128_si32(_mm_srli_si128(halves, 8)));
            };
            m_tags += sum(tags);
            m_equals += sum(equals);
            tags = equals = zero;
            rounds = 0;
        };
        // Counts sixteen bytes; returns where among them the bytes that need a look are.
        auto look = [&](const Byte* at) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
            auto same = [&](char c) { return _mm_cmpeq_epi8(bytes, _mm_set1_epi8(c)); };
            tags = _mm_sub_epi8(tags, same('<'));
            equals = _mm_sub_epi8(equals, same('='));
            const __m128i marked = _mm_or_si128(_mm_or_si128(same('\0'), same('&')),
                                                _mm_or_si128(same('!'), same('?')));
            return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(bytes, marked))));
        };
        while (m_end - p >= 64) {
            std::uint64_t notice = look(p) | look(p + 16) << 16 | look(p + 32) << 32 | look(p + 48) << 48;
            if (++rounds == 63)
                addUp();
            const Byte* const next = p + 64;
            const Byte* done = p;
            for (; notice != 0; notice &= notice - 1) {
                const Byte* at = p + std::countr_zero(notice);
                if (at >= done)
                    done = after(at);
            }
            // What a construct ran on past the block (a section, mostly) is counted here.
            if (done > next)
                count(next, done);
            p = std::max(next, done);
        }
        addUp();
#endif
        count(p, m_end);
        while (p < m_end)
            p = kNotice[*p] ? after(p) : p + 1;
    }

    std::uint64_t tags() const { return m_tags; }
    // The nodes the parsed tree may hold at most: each tag makes at most one element and ends at
    // most one text, and each attribute needs an '='.
    std::uint64_t nodes() const { return 2 * m_tags + m_equals + 1; }

private:
    void count(const Byte* from, const Byte* to)
    {
        m_tags += static_cast<std::uint64_t>(std::count(from, to, '<'));
        m_equals += static_cast<std::uint64_t>(std::count(from, to, '='));
    }

    // Past what starts at a byte that needs a look.
    const Byte* after(const Byte* p) const
    {
        switch (*p) {
        case '&': return afterReference(p);
        case '!':
        case '?': return p > m_begin && p[-1] == '<' ? afterSection(p - 1) : p + 1;
        default: return afterCharacter(p);
        }
    }

    const Byte* afterCharacter(const Byte* p) const
    {
        if (*p == 0)
            damaged(m_part, "holds a NUL character at offset " + std::to_string(p - m_begin));
        const std::size_t n =
            text::decodeUtf8Sequence(std::string_view(reinterpret_cast<const char*>(p), m_end - p)).length;
        if (n == 0)
            damaged(m_part, "is not valid UTF-8 (at offset " + std::to_string(p - m_begin) + ")");
        return p + n;
    }

    // Comments, CDATA sections and processing instructions hold '<', '&' and '=' as plain text.
    const Byte* afterSection(const Byte* p) const
    {
        const std::string_view rest(reinterpret_cast<const char*>(p), static_cast<std::size_t>(m_end - p));
        std::string_view close;
        if (rest.starts_with("<!--"))
            close = "-->";
        else if (rest.starts_with("<![CDATA["))
            close = "]]>";
        else if (rest.starts_with("<?"))
            close = "?>";
        else if (rest.starts_with("<!DOCTYPE"))
            damaged(m_part, "has a document type declaration");
        else
            return p + 2;
        const std::size_t at = rest.find(close, 2);
        const Byte* end = at == std::string_view::npos ? m_end : p + at + close.size();
        for (const Byte* q = p; q < end;)
            q = kNoticeInSection[*q] ? afterCharacter(q) : q + 1;
        return end;
    }

    const Byte* afterReference(const Byte* p) const
    {
        const Byte* q = p + 1;
        if (q < m_end && *q == '#') {
            ++q;
            const bool hex = q < m_end && *q == 'x';
            q += hex ? 1 : 0;
            std::uint32_t value = 0;
            const Byte* digits = q;
            for (; q < m_end; ++q) {
                const Byte c = *q;
                int d = c >= '0' && c <= '9' ? c - '0' : -1;
                if (hex && d < 0)
                    d = c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
                if (d < 0)
                    break;
                value = std::min<std::uint32_t>(value * (hex ? 16 : 10) + static_cast<std::uint32_t>(d), 0x110000);
            }
            const bool valid = q > digits && q < m_end && *q == ';' && value != 0 && value < 0x110000 &&
                               (value < 0xD800 || value >= 0xE000);
            if (!valid)
                damaged(m_part, "holds the malformed character reference " + quoted(span(p, q + 1)));
            return q + 1;
        }
        for (std::string_view known : {"lt;", "gt;", "amp;", "apos;", "quot;"})
            if (span(q, q + known.size()) == known)
                return q + known.size();
        const Byte* name = q;
        while (q < m_end && q - name < 40 && *q != ';' && *q != '<' && *q != '&' && !isSpace(static_cast<char>(*q)))
            ++q;
        if (q < m_end && *q == ';' && q > name)
            damaged(m_part, "refers to the undeclared entity " + quoted(span(p, q + 1)));
        damaged(m_part, "holds an '&' that starts no reference (at offset " + std::to_string(p - m_begin) + ")");
    }

    std::string_view span(const Byte* from, const Byte* to) const
    {
        to = std::min(to, m_end);
        return {reinterpret_cast<const char*>(from), static_cast<std::size_t>(to - from)};
    }

    const Byte* m_begin;
    const Byte* m_end;
    const std::string& m_part;
    std::uint64_t m_tags = 0;
    std::uint64_t m_equals = 0;
};

}  // namespace

std::uint64_t prepareXml(std::string& bytes, const std::string& partName, const Limits& limits)
{
    std::size_t bom = 0;
    const Encoding encoding = encodingOf(bytes, bom);
    if (encoding == Encoding::Utf32)
        damaged(partName, "is stored in UTF-32 (a part is UTF-8 or UTF-16)");
    if (encoding != Encoding::Utf8) {
        bytes = utf8FromUtf16(std::string_view(bytes).substr(bom), encoding == Encoding::Utf16Be, partName,
                              limits.partBytes);
        bom = 0;
    }
    const std::string_view text = std::string_view(bytes).substr(bom);
    checkDeclaration(text, encoding, partName);
    Scanner scanner(text, partName);
    scanner.run();
    const std::uint64_t nodes = scanner.nodes();
    if (nodes > limits.xmlNodes)
        throw OpenError(OpenFailure::TooLarge, "the part /" + partName + " has markup for up to " +
                                                   std::to_string(nodes) + " nodes, more than " +
                                                   std::to_string(limits.xmlNodes));
    return scanner.tags();
}

}  // namespace lectavo::engine::detail
