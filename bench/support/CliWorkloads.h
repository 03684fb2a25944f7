// SPDX-License-Identifier: MIT
#pragma once

#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "lectavo/deckwriter/DeckWriter.h"

// What the benchmarks of lectavo-convert share: their arguments
// (LECTAVO_CONVERT [REPETITIONS]), a scratch folder, and the two workloads.
namespace lectavo::bench {

struct Workload {
    std::string name;
    std::vector<std::string> files;
};

class CliWorkloads {
public:
    // Reads the arguments and writes the decks; none (after a message) when the arguments
    // are wrong or no scratch folder can be made.
    static std::optional<CliWorkloads> make(int argc, char** argv, const char* usage)
    {
        if (argc < 2) {
            std::fprintf(stderr, "%s", usage);
            return std::nullopt;
        }
        char pattern[] = "/tmp/lectavo-bench-XXXXXX";
        if (!mkdtemp(pattern)) {
            std::perror("mkdtemp");
            return std::nullopt;
        }
        return CliWorkloads(argc, argv, pattern);
    }

    CliWorkloads(CliWorkloads&& other) noexcept
        : self(std::move(other.self)), exe(std::move(other.exe)), repetitions(other.repetitions),
          dir(std::exchange(other.dir, {})), small(std::move(other.small)), big(std::move(other.big))
    {}
    CliWorkloads& operator=(CliWorkloads&&) = delete;
    ~CliWorkloads()
    {
        std::error_code ignored;
        if (!dir.empty())
            std::filesystem::remove_all(dir, ignored);
    }

    std::string self;     // this benchmark program
    std::string exe;      // lectavo-convert
    int repetitions = 7;  // each figure is the best of these
    std::filesystem::path dir;
    Workload small{"200 small decks (8 slides x 4 shapes)", {}};
    Workload big{"one deck of 1000 slides x 6 shapes", {}};

private:
    CliWorkloads(int argc, char** argv, const std::filesystem::path& scratch)
        : self(std::filesystem::canonical("/proc/self/exe").string()), exe(std::filesystem::absolute(argv[1]).string()),
          repetitions(argc > 2 ? std::max(1, std::atoi(argv[2])) : 7), dir(scratch)
    {
        namespace dw = lectavo::deckwriter;
        for (int i = 0; i < 200; ++i) {
            small.files.push_back((dir / ("deck-" + std::to_string(i) + ".pptx")).string());
            dw::writeDeckFile(dw::generatedDeck(8, 4, static_cast<std::uint32_t>(i + 1)), small.files.back());
        }
        big.files.push_back((dir / "big.pptx").string());
        dw::writeDeckFile(dw::generatedDeck(1000, 6), big.files[0]);
    }
};

}  // namespace lectavo::bench
