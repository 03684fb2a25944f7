// SPDX-License-Identifier: MIT
#include "Batch.h"

#include <csignal>
#include <map>
#include <utility>

#include "ShownNames.h"
#include "lectavo/convert/OutputNaming.h"
#include "lectavo/convert/PathRules.h"

namespace lectavo::cli {

namespace {

volatile std::sig_atomic_t g_stop = 0;

std::u16string pathText(const std::string& path) { return convert::nameFromBytes(path); }

std::u16string joinFolder(const std::u16string& folder, const std::string& subfolder)
{
    if (subfolder.empty())
        return folder;
    const auto rules = convert::PathRules::host();
    std::u16string joined = folder;
    if (joined.empty() || rules.folderEnds.find(joined.back()) == std::u16string_view::npos)
        joined += rules.separator;
    return joined + pathText(subfolder);
}

}  // namespace

void requestBatchStop() { g_stop = 1; }
bool batchStopRequested() { return g_stop != 0; }
void clearBatchStop() { g_stop = 0; }

Batch::Batch(const std::vector<Input>& inputs, const BatchSettings& settings) : m_settings(settings)
{
    const std::u16string base = settings.toStandardOutput ? u"-" : settings.outputFolder;
    std::map<std::u16string, int> lastWriter;
    m_rows.resize(inputs.size());
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        Row& row = m_rows[i];
        row.source = pathText(inputs[i].path);
        row.folder = joinFolder(base, inputs[i].subfolder);
        row.record.path = inputs[i].path;
        const std::u16string output = convert::outputNames(row.folder, row.source).outputPath;
        if (settings.toStandardOutput) {
            row.record.output = "-";
        } else {
            row.record.output = nameBytes(output);
            auto [at, added] = lastWriter.try_emplace(output, static_cast<int>(i));
            if (!added)
                row.after = std::exchange(at->second, static_cast<int>(i));
        }
    }
    // With the texts on standard output, finished texts wait for the ones before them;
    // this bounds how many can wait.
    m_window = settings.toStandardOutput ? 2 * settings.jobs : INT_MAX;
}

}  // namespace lectavo::cli
