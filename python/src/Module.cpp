// SPDX-License-Identifier: MIT
// lectavo._core: the conversion run for one presentation, called by the lectavo package.
#include <pybind11/pybind11.h>

#include <algorithm>
#include <cmath>
#include <pybind11/stl.h>

#include "SingleConversion.h"
#include "lectavo/convert/BuiltinEngine.h"
#include "lectavo/convert/FileName.h"
#include "lectavo/convert/OutputNaming.h"
#include "lectavo/convert/TextEncoding.h"

namespace py = pybind11;
using lectavo::python::Failure;
using lectavo::python::Outcome;

namespace {

const char* failureName(Failure failure)
{
    switch (failure) {
    case Failure::None: return "";
    case Failure::Open: return "open";
    case Failure::Write: return "write";
    case Failure::Run: return "run";
    }
    return "run";
}

// A UTF-8 text the core made (always valid) as str.
py::str utf8(const std::string& bytes) { return py::str(bytes.data(), bytes.size()); }

Outcome run(const py::bytes& source, const std::optional<py::bytes>& folder, bool keepFrames)
{
    const std::u16string sourceName = lectavo::convert::nameFromBytes(std::string(source));
    std::optional<std::u16string> folderName;
    if (folder)
        folderName = lectavo::convert::nameFromBytes(std::string(*folder));
    py::gil_scoped_release unlocked;
    return lectavo::python::convertOne(sourceName, folderName, keepFrames);
}

py::bytes outputName(const py::bytes& source, const py::bytes& folder)
{
    using lectavo::convert::nameFromBytes;
    const auto names = lectavo::convert::outputNames(nameFromBytes(std::string(folder)),
                                                     nameFromBytes(std::string(source)));
    return py::bytes(lectavo::convert::nameToBytes(names.outputPath));
}

// A name's bytes as os.fsdecode gives them.
py::str fsdecoded(const std::string& bytes)
{
    PyObject* text = PyUnicode_DecodeFSDefaultAndSize(bytes.data(), static_cast<Py_ssize_t>(bytes.size()));
    if (!text)
        throw py::error_already_set();
    return py::reinterpret_steal<py::str>(text);
}

py::dict recordOf(const Outcome& o)
{
    const lectavo::convert::ReportRecord& r = o.record;
    py::dict record;
    record["path"] = fsdecoded(r.path);
    record["output"] = fsdecoded(r.output);
    record["status"] = py::str(std::string(lectavo::convert::statusName(r.status)));
    record["reason"] = r.status == lectavo::convert::ReportStatus::Failed && r.reason ? py::object(fsdecoded(*r.reason))
                                                                                      : py::object(py::none());
    record["slides"] = r.slides;
    record["frames"] = r.frames;
    record["bytes"] = r.bytes;
    record["ms"] = std::round(std::max(r.ms, 0.0) * 1000) / 1000;
    return record;
}

}  // namespace

PYBIND11_MODULE(_core, m)
{
    m.doc() = "The conversion run for one presentation; use the functions of the lectavo package.";
    lectavo::automation::registerBuiltinEngine();

    py::class_<Outcome>(m, "Outcome", "What converting one presentation gave.")
        .def_property_readonly(
            "failure", [](const Outcome& o) { return failureName(o.failure); },
            "'' on success, else 'open', 'write' or 'run'.")
        .def_property_readonly(
            "message", [](const Outcome& o) { return utf8(o.message); },
            "The failure as lectavo-convert prints it (a name's byte that is not UTF-8 as \\xFF); '' on success.")
        .def_property_readonly(
            "output",
            [](const Outcome& o) -> std::optional<py::bytes> {
                if (!o.written)
                    return std::nullopt;
                return py::bytes(o.record.output);
            },
            "The output file's name as bytes, or None when no file was written.")
        .def_property_readonly(
            "target",
            [](const Outcome& o) -> std::optional<py::bytes> {
                if (o.record.output.empty())
                    return std::nullopt;
                return py::bytes(o.record.output);
            },
            "With a folder, the output file's name (bytes), written or not; else None.")
        .def_property_readonly("record", &recordOf,
                               "The conversion as a dict, as json.loads reads a line of lectavo-convert --report.")
        .def_property_readonly(
            "text", [](const Outcome& o) { return utf8(o.text); },
            "The output as text when no folder was given, else ''.")
        .def_property_readonly(
            "frame_texts",
            [](const Outcome& o) {
                py::list slides;
                for (const auto& frames : o.frameTexts) {
                    py::list texts;
                    for (const auto& text : frames)
                        texts.append(utf8(lectavo::text::toUtf8(text)));
                    slides.append(std::move(texts));
                }
                return slides;
            },
            "Per slide, the texts of its text frames, when they were asked for.");

    m.def("run", &run, py::arg("source"), py::arg("folder"), py::arg("frames") = false,
          "Converts the presentation named by the bytes source. With a folder (bytes) writes the output\n"
          "file there as lectavo-convert does; with None keeps the output as text. The GIL is released\n"
          "while the presentation is read. Never raises for the presentation: see Outcome.failure.");

    m.def("output_name", &outputName, py::arg("source"), py::arg("folder"),
          "The output file's name (bytes) that run() chooses for source (bytes) in folder (bytes).");
}
