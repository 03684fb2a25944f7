// SPDX-License-Identifier: MIT
// lectavo-convert against the bare walk of the same decks through the built-in engine's
// automation objects (the calls the run makes, without host, buffer or files), each in a
// process of its own (this program with --walk), and the conversion run in this process against
// the walk in this process: what the run and the command line add on top of the engine.
// Times are processor time (user + system), best of several runs, so that other work on a
// shared machine does not count.
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "lectavo/convert/Automation.h"
#include "lectavo/convert/BuiltinEngine.h"
#include "lectavo/convert/ConversionRun.h"
#include "lectavo/convert/OutputFile.h"
#include "lectavo/convert/TextEncoding.h"
#include "lectavo/deckwriter/DeckWriter.h"
#include "support/AutomationWalk.h"
#include "support/ChildProcess.h"
#include "support/CliWorkloads.h"

extern char** environ;

namespace fs = std::filesystem;
using lectavo::automation::ClassRegistry;
using lectavo::automation::Object;
using lectavo::automation::Value;

namespace {

constexpr double kLimit = 0.10;

using lectavo::bench::cpuSeconds;

// The automation calls of a run over the files, nothing else; returns the text size seen.
std::size_t engineWalk(const ClassRegistry& registry, const std::vector<std::string>& files)
{
    return lectavo::bench::automationWalk(registry.create("PowerPoint.Application"), files);
}

// The processor time of the program run with the arguments; exits on failure.
double runProcess(std::vector<std::string> args) { return lectavo::bench::runProcess(std::move(args)).cpu; }

// A host that only lists the files.
class FilesHost : public lectavo::convert::ConversionHost {
public:
    FilesHost(const std::vector<std::string>& files, std::u16string folder) : m_folder(std::move(folder))
    {
        for (const auto& f : files)
            m_files.push_back(lectavo::text::fromUtf8(f));
    }
    int rowCount() const override { return static_cast<int>(m_files.size()); }
    bool isChecked(int) const override { return true; }
    std::u16string rowPath(int row) const override { return m_files[row]; }
    std::u16string outputFolder() const override { return m_folder; }
    void setStatus(std::u16string_view) override {}
    void showProgress() override {}
    void hideProgress() override {}
    void setProgress(int, int) override {}
    void showError(std::u16string_view) override { std::exit(2); }
    void pumpEvents() override {}
    bool stopRequested() const override { return false; }
    void clearStopRequest() override {}
    void openFolder(std::u16string_view) override {}

private:
    std::vector<std::u16string> m_files;
    std::u16string m_folder;
};

std::string readAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

int main(int argc, char** argv)
{
    ClassRegistry registry;
    lectavo::automation::registerBuiltinEngine(registry);
    if (argc > 1 && std::string(argv[1]) == "--walk") {
        engineWalk(registry, std::vector<std::string>(argv + 2, argv + argc));
        return 0;
    }
    const auto setup = lectavo::bench::CliWorkloads::make(
        argc, argv, "usage: run_bench LECTAVO_CONVERT [REPETITIONS]\n       run_bench --walk FILE...\n");
    if (!setup)
        return 2;
    const auto& [self, exe, repetitions, dir, small, big] = *setup;
    const std::string out = (dir / "out").string();

    bool withinLimit = true;
    auto report = [&](const std::string& workload, const char* what, double base, double measured, bool checked) {
        const double added = (measured - base) / base;
        if (checked)
            withinLimit = withinLimit && added < kLimit;
        std::printf("%-38s %-36s %9.1f ms %9.1f ms %7.1f%%%s\n", workload.c_str(), what, base * 1e3, measured * 1e3,
                    added * 100, checked ? "" : "  (not checked)");
    };
    // Each measurement starts with no output folder and with earlier writes flushed, so that
    // the file system's deferred work is not charged to the next measurement.
    auto fresh = [&] {
        std::error_code ignored;
        fs::remove_all(out, ignored);
        sync();
    };
    std::printf("%-38s %-36s %12s %12s %8s\n", "workload", "processor time of", "engine walk", "with run", "added");
    for (const auto& w : {small, big}) {
        double walkProcess = 1e9, convertNew = 1e9, convertReplacing = 1e9, walk = 1e9, run = 1e9;
        std::vector<std::string> walkArgs = {self, "--walk"};
        walkArgs.insert(walkArgs.end(), w.files.begin(), w.files.end());
        std::vector<std::string> convertArgs = {exe, "-o", out};
        convertArgs.insert(convertArgs.end(), w.files.begin(), w.files.end());
        for (int r = 0; r < repetitions; ++r) {
            fresh();
            walkProcess = std::min(walkProcess, runProcess(walkArgs));
            fresh();
            convertNew = std::min(convertNew, runProcess(convertArgs));
            sync();
            convertReplacing = std::min(convertReplacing, runProcess(convertArgs));

            fresh();
            double start = cpuSeconds();
            engineWalk(registry, w.files);
            walk = std::min(walk, cpuSeconds() - start);
            fresh();
            FilesHost host(w.files, lectavo::text::fromUtf8(out));
            start = cpuSeconds();
            if (lectavo::convert::ConversionRun(host, registry).run().end != lectavo::convert::RunEnd::Done)
                return 2;
            run = std::min(run, cpuSeconds() - start);
        }
        // What writing the outputs alone costs: the same bytes into new files.
        std::vector<std::pair<std::u16string, std::string>> outputs;
        for (const auto& entry : fs::directory_iterator(out))
            outputs.emplace_back(lectavo::text::fromUtf8(entry.path().string()), readAll(entry.path()));
        double writing = 1e9;
        for (int r = 0; r < repetitions; ++r) {
            fresh();
            fs::create_directories(out);
            const double start = cpuSeconds();
            for (const auto& [path, bytes] : outputs)
                lectavo::convert::writeWholeFile(path, bytes);
            writing = std::min(writing, cpuSeconds() - start);
        }
        std::printf("%-38s writing the %zu output files alone: %.1f ms\n", w.name.c_str(), outputs.size(),
                    writing * 1e3);
        // The limit is on the run's own work: the output files are the product, and the engine
        // walk writes none, so their cost (measured just above) is shown but not charged.
        report(w.name, "lectavo-convert, new output files", walkProcess, convertNew, false);
        report(w.name, "lectavo-convert, replacing outputs", walkProcess, convertReplacing, false);
        report(w.name, "ConversionRun in this process", walk, run, false);
        report(w.name, "lectavo-convert less the file writes", walkProcess, convertNew - writing, true);
        report(w.name, "ConversionRun less the file writes", walk, run - writing, true);
    }
    std::printf("limit: the run adds under %.0f%% to the engine walk, output writes aside: %s\n", kLimit * 100,
                withinLimit ? "met" : "NOT MET");
    std::printf("Replacing an existing output costs more on file systems that flush a file renamed over\n"
                "another (ext4 auto_da_alloc): the price of never leaving a partly written output.\n");

    return withinLimit ? 0 : 1;
}
