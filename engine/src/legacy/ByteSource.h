// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <istream>
#include <memory>
#include <string_view>

namespace lectavo::engine::detail::legacy {

// Random access to the bytes of a compound file, wherever they live, so that
// a reader takes only the ranges it needs.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual std::uint64_t size() const = 0;
    // Copies length bytes at offset into out; the range lies inside size().
    // Throws OpenError(CannotRead) when the bytes cannot be read.
    virtual void read(std::uint64_t offset, char* out, std::size_t length) const = 0;
};

// Bytes already in memory; they must outlive the source.
std::unique_ptr<ByteSource> memorySource(std::string_view bytes);

// An open stream, read in whole ranges at the offsets asked for. Takes the stream over.
// Throws OpenError(CannotRead) when its size cannot be found.
std::unique_ptr<ByteSource> streamSource(std::unique_ptr<std::istream> stream);

}  // namespace lectavo::engine::detail::legacy
