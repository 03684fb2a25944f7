// SPDX-License-Identifier: MIT
#include "ooxml/Package.h"

#include <libdeflate.h>
#include <zip.h>

#include <algorithm>
#include <cstring>

#include "lectavo/engine/OpenError.h"
#include "lectavo/text/Ascii.h"
#include "ooxml/FileSource.h"

namespace lectavo::engine::detail {

namespace {

class ZipError {
public:
    ZipError() { zip_error_init(&m_error); }
    ~ZipError() { zip_error_fini(&m_error); }
    ZipError(const ZipError&) = delete;
    ZipError& operator=(const ZipError&) = delete;
    zip_error_t* get() { return &m_error; }
    std::string text() { return zip_error_strerror(&m_error); }

private:
    zip_error_t m_error;
};

[[noreturn]] void throwOpenFailure(ZipError& error)
{
    switch (zip_error_code_zip(error.get())) {
    case ZIP_ER_OPEN:
    case ZIP_ER_NOENT:
    case ZIP_ER_READ: throw OpenError(OpenFailure::CannotRead, error.text());
    case ZIP_ER_MEMORY: throw OpenError(OpenFailure::TooLarge, error.text());
    default: throw OpenError(OpenFailure::Damaged, "the zip container cannot be read (" + error.text() + ")");
    }
}

zip_t* openSource(zip_source_t* source, ZipError& error)
{
    zip_t* z = zip_open_from_source(source, ZIP_RDONLY, error.get());
    if (!z) {
        zip_source_free(source);
        throwOpenFailure(error);
    }
    return z;
}

// Part names may be stored percent-encoded; relationship targets name them either way.
std::string percentDecoded(const std::string& name)
{
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '%' && i + 2 < name.size() && hex(name[i + 1]) >= 0 && hex(name[i + 2]) >= 0) {
            out += static_cast<char>(hex(name[i + 1]) * 16 + hex(name[i + 2]));
            i += 2;
        } else {
            out += name[i];
        }
    }
    return out;
}

// Parts are read in one piece up to this size, then in doubling steps as they really inflate.
constexpr std::uint64_t kFirstRead = std::uint64_t(1) << 20;

// What Package::readWhole takes: a deflated, unencrypted entry of known sizes and checksum, both
// sizes at most kFirstRead.
bool wholeReadable(const zip_stat_t& stat)
{
    constexpr zip_uint64_t kNeeded = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC |
                                     ZIP_STAT_ENCRYPTION_METHOD;
    return (stat.valid & kNeeded) == kNeeded && stat.comp_method == ZIP_CM_DEFLATE &&
           stat.encryption_method == ZIP_EM_NONE && stat.size > 0 && stat.size <= kFirstRead &&
           stat.comp_size <= kFirstRead;
}

}  // namespace

void Package::Closer::operator()(zip* z) const { zip_discard(z); }
void Package::InflaterFree::operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }

Package::Package(zip* z, const Limits& limits) : m_zip(z), m_limits(limits)
{
    const zip_int64_t entries = zip_get_num_entries(z, 0);
    if (entries < 0 || static_cast<std::uint64_t>(entries) > m_limits.entries)
        throw OpenError(OpenFailure::TooLarge, "the package has " + std::to_string(entries) + " entries");
    // Part names compare without regard to ASCII case, so two entries that differ only so are one part twice.
    m_entries.reserve(static_cast<std::size_t>(entries));
    for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(entries); ++i) {
        const char* name = zip_get_name(z, i, ZIP_FL_ENC_RAW);
        if (!name)
            throw OpenError(OpenFailure::Damaged,
                            "the zip directory cannot be read (" + std::string(zip_strerror(z)) + ")");
        const auto [it, added] = m_entries.emplace(text::lowerAscii(name), i);
        if (!added) {
            const char* first = zip_get_name(z, it->second, ZIP_FL_ENC_RAW);
            throw OpenError(OpenFailure::Damaged, std::strcmp(first, name) == 0
                                                      ? "the package holds /" + std::string(name) + " twice"
                                                      : "the package holds both /" + std::string(first) + " and /" +
                                                            std::string(name) + ", names that differ only in case");
        }
    }
}

Package::Package(Package&&) noexcept = default;
Package::~Package() = default;

Package Package::fromBytes(std::string_view bytes, const Limits& limits)
{
    ZipError error;
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, error.get());
    if (!source)
        throwOpenFailure(error);
    return Package(openSource(source, error), limits);
}

Package Package::fromFile(std::ifstream file, const Limits& limits)
{
    ZipError error;
    zip_source_t* source = createFileSource(std::move(file), error.get());
    if (!source)
        throwOpenFailure(error);
    return Package(openSource(source, error), limits);
}

std::optional<std::uint64_t> Package::find(const std::string& name) const
{
    auto it = m_entries.find(text::lowerAscii(name));
    if (it == m_entries.end() && name.find('%') != std::string::npos)
        it = m_entries.find(text::lowerAscii(percentDecoded(name)));
    if (it == m_entries.end())
        return std::nullopt;
    return it->second;
}

void Package::read(std::uint64_t entry, const std::string& name, std::string& out)
{
    zip_stat_t stat;
    zip_stat_init(&stat);
    const std::uint64_t partLimit = std::min(m_limits.partBytes, m_limits.totalBytes - m_inflated);
    const bool sized = zip_stat_index(m_zip.get(), entry, 0, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE);
    if (sized && stat.size > m_limits.partBytes)
        throw OpenError(OpenFailure::TooLarge,
                        "the part /" + name + " inflates to " + std::to_string(stat.size) + " bytes");
    if (sized && stat.size > partLimit)
        throw OpenError(OpenFailure::TooLarge, "with /" + name + " the parts read inflate beyond " +
                                                   std::to_string(m_limits.totalBytes) + " bytes");

    if (sized && wholeReadable(stat) && readWhole(entry, stat, out))
        return;

    std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> file(zip_fopen_index(m_zip.get(), entry, 0), zip_fclose);
    if (!file) {
        const int code = zip_error_code_zip(zip_get_error(m_zip.get()));
        const std::string why = zip_strerror(m_zip.get());
        if (code == ZIP_ER_NOPASSWD || code == ZIP_ER_WRONGPASSWD)
            throw OpenError(OpenFailure::PasswordProtected, "the part /" + name + " is encrypted");
        throw OpenError(OpenFailure::Damaged, "the part /" + name + " cannot be read (" + why + ")");
    }

    // The buffer grows as bytes really come out, never beyond what the entry declares (one byte more
    // shows a longer part): a directory that lies about a size costs nothing.
    const std::uint64_t cap = sized ? stat.size : partLimit;
    out.resize(static_cast<std::size_t>(std::min(cap, kFirstRead)) + 1);
    std::size_t used = 0;
    for (;;) {
        if (used == out.size())
            out.resize(static_cast<std::size_t>(std::min<std::uint64_t>(out.size() * 2, cap + 1)));
        const zip_int64_t n = zip_fread(file.get(), out.data() + used, out.size() - used);
        if (n < 0)
            throw OpenError(OpenFailure::Damaged,
                            "the part /" + name + " cannot be inflated (" + zip_file_strerror(file.get()) + ")");
        if (n == 0)
            break;
        used += static_cast<std::size_t>(n);
        if (used > cap) {
            if (sized)
                throw OpenError(OpenFailure::Damaged, "the part /" + name + " inflates beyond the " +
                                                          std::to_string(stat.size) + " bytes its entry declares");
            throw OpenError(OpenFailure::TooLarge,
                            "the part /" + name + " inflates beyond " + std::to_string(partLimit) + " bytes");
        }
    }
    if (sized && used != stat.size)
        throw OpenError(OpenFailure::Damaged, "the part /" + name + " inflates to " + std::to_string(used) +
                                                  " bytes, not the " + std::to_string(stat.size) +
                                                  " its entry declares");
    out.resize(used);
    m_inflated += used;
}

}  // namespace lectavo::engine::detail

namespace lectavo::engine::detail {

// A small part inflated in one call from its raw bytes, which is several times faster than
// inflating it as a stream. Only a part that inflates to exactly its declared size and checksum is
// taken; anything else returns false and is read again as a stream, which gives the reason.
bool Package::readWhole(std::uint64_t entry, const zip_stat_t& stat, std::string& out)
{
    if (!m_inflater) {
        m_inflater.reset(libdeflate_alloc_decompressor());
        if (!m_inflater)
            return false;
    }
    const auto compressed = static_cast<std::size_t>(stat.comp_size);
    if (!m_compressed) {
        m_compressed = std::make_unique_for_overwrite<char[]>(static_cast<std::size_t>(kFirstRead));
        m_compressedSize = static_cast<std::size_t>(kFirstRead);
    }
    {
        std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> file(zip_fopen_index(m_zip.get(), entry, ZIP_FL_COMPRESSED),
                                                               zip_fclose);
        if (!file)
            return false;
        std::size_t used = 0;
        while (used < compressed) {
            const zip_int64_t n = zip_fread(file.get(), m_compressed.get() + used, compressed - used);
            if (n <= 0)
                return false;
            used += static_cast<std::size_t>(n);
        }
    }
    const auto size = static_cast<std::size_t>(stat.size);
    out.resize(size);
    if (libdeflate_deflate_decompress(m_inflater.get(), m_compressed.get(), compressed, out.data(), size, nullptr) !=
            LIBDEFLATE_SUCCESS ||
        libdeflate_crc32(0, out.data(), size) != stat.crc)
        return false;
    m_inflated += size;
    return true;
}

}  // namespace lectavo::engine::detail
