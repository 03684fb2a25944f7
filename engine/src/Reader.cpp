// SPDX-License-Identifier: MIT
#include "lectavo/engine/Reader.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <memory>
#include <system_error>

#include "legacy/LegacyReader.h"
#include "ooxml/OoxmlReader.h"

namespace lectavo::engine {

namespace {

enum class Container { Zip, Compound, Unknown };

Container sniff(std::string_view head)
{
    using namespace std::string_view_literals;
    // An empty zip is only its end-of-central-directory record.
    if (head.starts_with("PK\x03\x04"sv) || head.starts_with("PK\x05\x06"sv))
        return Container::Zip;
    if (head.starts_with("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"sv))
        return Container::Compound;
    return Container::Unknown;
}

// Why a path that is not a regular file cannot be read, in words.
std::string whyNotAFile(const std::filesystem::file_status& status, const std::error_code& error)
{
    switch (status.type()) {
    case std::filesystem::file_type::not_found: return "there is no such file";
    case std::filesystem::file_type::directory: return "it is a folder";
    case std::filesystem::file_type::none: return error.message();
    default: return "it is not a regular file";
    }
}

}  // namespace

Document readPresentation(std::string_view bytes)
{
    switch (sniff(bytes)) {
    case Container::Zip: return detail::readOoxml(bytes);
    case Container::Compound: return detail::readLegacy(bytes);
    case Container::Unknown: break;
    }
    throw OpenError(OpenFailure::NotAPresentation, "neither an OOXML package nor a compound file");
}

Document readPresentationFile(const std::string& path)
{
    // Only regular files: a folder, a pipe or a device would fail or block below.
    const std::filesystem::path name(std::u8string(path.begin(), path.end()));
    std::error_code ec;
    const auto status = std::filesystem::status(name, ec);
    if (!std::filesystem::is_regular_file(status))
        throw OpenError(OpenFailure::CannotRead, whyNotAFile(status, ec));
    std::ifstream in;
    in.rdbuf()->pubsetbuf(nullptr, 0);  // the package source reads through its own window
    errno = 0;
    in.open(name, std::ios::binary);
    if (!in)
        throw OpenError(OpenFailure::CannotRead, errno ? std::generic_category().message(errno) : path);
    char head[8] = {};
    in.read(head, sizeof head);
    if (in.bad())
        throw OpenError(OpenFailure::CannotRead, path);
    // A package is read part by part, a compound file stream by stream, so media never enter memory.
    switch (sniff(std::string_view(head, static_cast<std::size_t>(in.gcount())))) {
    case Container::Zip: return detail::readOoxmlFile(std::move(in));
    case Container::Compound: return detail::readLegacyFile(std::make_unique<std::ifstream>(std::move(in)));
    case Container::Unknown: break;
    }
    throw OpenError(OpenFailure::NotAPresentation, "neither an OOXML package nor a compound file");
}

}  // namespace lectavo::engine
