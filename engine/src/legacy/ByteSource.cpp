// SPDX-License-Identifier: MIT
#include "legacy/ByteSource.h"

#include <cstring>

#include "lectavo/engine/OpenError.h"

namespace lectavo::engine::detail::legacy {

namespace {

class MemorySource : public ByteSource {
public:
    explicit MemorySource(std::string_view bytes) : m_bytes(bytes) {}
    std::uint64_t size() const override { return m_bytes.size(); }
    void read(std::uint64_t offset, char* out, std::size_t length) const override
    {
        std::memcpy(out, m_bytes.data() + offset, length);
    }

private:
    std::string_view m_bytes;
};

class StreamSource : public ByteSource {
public:
    explicit StreamSource(std::unique_ptr<std::istream> stream) : m_stream(std::move(stream))
    {
        m_stream->seekg(0, std::ios::end);
        const std::streamoff end = m_stream->tellg();
        if (!*m_stream || end < 0)
            throw OpenError(OpenFailure::CannotRead, "the file's size cannot be found");
        m_size = static_cast<std::uint64_t>(end);
    }
    std::uint64_t size() const override { return m_size; }
    void read(std::uint64_t offset, char* out, std::size_t length) const override
    {
        m_stream->clear();
        m_stream->seekg(static_cast<std::streamoff>(offset));
        m_stream->read(out, static_cast<std::streamsize>(length));
        if (static_cast<std::size_t>(m_stream->gcount()) != length)
            throw OpenError(OpenFailure::CannotRead, "the file ends early or cannot be read");
    }

private:
    std::unique_ptr<std::istream> m_stream;
    std::uint64_t m_size = 0;
};

}  // namespace

std::unique_ptr<ByteSource> memorySource(std::string_view bytes) { return std::make_unique<MemorySource>(bytes); }

std::unique_ptr<ByteSource> streamSource(std::unique_ptr<std::istream> stream)
{
    return std::make_unique<StreamSource>(std::move(stream));
}

}  // namespace lectavo::engine::detail::legacy
