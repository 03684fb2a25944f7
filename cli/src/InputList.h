// SPDX-License-Identifier: MIT
#pragma once

#include <istream>
#include <string>
#include <vector>

namespace lectavo::cli {

// One presentation to convert.
struct Input {
    std::string path;       // as given, or the folder joined with the name found in it
    std::string subfolder;  // where under the output folder its text goes ("a/b"); empty for the folder itself
};

// An argument that could not be turned into inputs.
struct InputProblem {
    std::string path;
    std::string reason;
};

// The inputs of a batch, in order: files as given, and each folder's presentations as Add Folder
// finds them (the same extensions, the directory's own order, not recursive). Recursion walks the
// subfolders too, after the folder's own presentations, each in the directory's order; the
// subfolders themselves are walked rather than listed, and symbolic links to folders are not followed.
class InputList {
public:
    explicit InputList(bool recursive) : m_recursive(recursive) {}

    // A file (even one that does not exist) or a folder.
    void addArgument(const std::string& path);
    // One path a line, each taken as an argument; empty lines are passed over. Returns false when
    // the stream fails before its end.
    bool addLines(std::istream& lines);

    const std::vector<Input>& inputs() const { return m_inputs; }
    const std::vector<InputProblem>& problems() const { return m_problems; }

private:
    void addFolder(const std::string& folder, const std::string& subfolder);

    bool m_recursive;
    std::vector<Input> m_inputs;
    std::vector<InputProblem> m_problems;
};

}  // namespace lectavo::cli
