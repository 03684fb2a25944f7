// SPDX-License-Identifier: MIT
#pragma once

#include <pugixml.hpp>
#include <zip.h>

#include <cstring>
#include <stdexcept>
#include <string>

namespace lectavo::bench {

// The native floor's reading: each slide part of the package, in the package's
// order, inflated with libzip and parsed in place with pugixml, then handed to
// onSlide(document). Nothing else of the package is read.
template <typename OnSlide> void forEachSlidePart(const std::string& path, OnSlide&& onSlide)
{
    int error = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_RDONLY, &error);
    if (!z)
        throw std::runtime_error("cannot open " + path);
    std::string buffer;
    pugi::xml_document doc;
    const zip_int64_t entries = zip_get_num_entries(z, 0);
    for (zip_int64_t i = 0; i < entries; ++i) {
        const char* name = zip_get_name(z, static_cast<zip_uint64_t>(i), 0);
        if (!name || std::strncmp(name, "ppt/slides/slide", 16) != 0 || !std::strstr(name, ".xml") ||
            std::strstr(name, ".rels"))
            continue;
        zip_stat_t st;
        zip_stat_index(z, static_cast<zip_uint64_t>(i), 0, &st);
        buffer.resize(st.size);
        zip_file_t* f = zip_fopen_index(z, static_cast<zip_uint64_t>(i), 0);
        zip_fread(f, buffer.data(), buffer.size());
        zip_fclose(f);
        doc.load_buffer_inplace(buffer.data(), buffer.size());
        onSlide(doc);
    }
    zip_discard(z);
}

}  // namespace lectavo::bench
