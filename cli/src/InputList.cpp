// SPDX-License-Identifier: MIT
#include "InputList.h"

#include <filesystem>
#include <system_error>

#include "lectavo/convert/PresentationExtensions.h"

namespace fs = std::filesystem;

namespace lectavo::cli {

namespace {

// Joins as Add Folder does: one separator, none added after a folder that ends in one.
std::string joinPath(const std::string& folder, const std::string& name)
{
    if (!folder.empty() && folder.back() == '/')
        return folder + name;
    return folder + "/" + name;
}

}  // namespace

void InputList::addArgument(const std::string& path)
{
    std::error_code ec;
    if (fs::is_directory(fs::path(path), ec))
        addFolder(path, {});
    else
        m_inputs.push_back({path, {}});
}

bool InputList::addLines(std::istream& lines)
{
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty())
            addArgument(line);
    }
    return lines.eof();
}

void InputList::addFolder(const std::string& folder, const std::string& subfolder)
{
    std::error_code ec;
    fs::directory_iterator it(fs::path(folder), ec);
    if (ec) {
        m_problems.push_back({folder, ec.message()});
        return;
    }
    std::vector<std::string> subfolders;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code ignored;
        if (m_recursive && it->is_directory(ignored) && !it->is_symlink(ignored)) {
            subfolders.push_back(name);
            continue;
        }
        if (convert::hasPresentationExtension(name))
            m_inputs.push_back({joinPath(folder, name), subfolder});
    }
    if (ec)
        m_problems.push_back({folder, ec.message()});
    for (const auto& name : subfolders)
        addFolder(joinPath(folder, name), subfolder.empty() ? name : subfolder + "/" + name);
}

}  // namespace lectavo::cli
