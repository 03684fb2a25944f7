// SPDX-License-Identifier: MIT
#include "Options.h"

#include <algorithm>
#include <charconv>
#include <thread>

namespace lectavo::cli {

namespace {

constexpr int kMostJobs = 256;

int processorCount() { return std::max(1, static_cast<int>(std::thread::hardware_concurrency())); }

bool isNumber(std::string_view s)
{
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::optional<int> jobCount(std::string_view s)
{
    int n = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), n);
    if (error != std::errc() || end != s.data() + s.size() || n < 1 || n > kMostJobs)
        return std::nullopt;
    return n;
}

class Parser {
public:
    explicit Parser(std::span<const std::string> args) : m_args(args) {}

    std::variant<Options, UsageError> parse()
    {
        bool optionsEnd = false;
        for (m_at = 0; m_at < m_args.size(); ++m_at) {
            const std::string& arg = m_args[m_at];
            if (optionsEnd || arg.size() < 2 || arg[0] != '-') {
                m_options.inputs.push_back({arg, false});
            } else if (arg == "--") {
                optionsEnd = true;
            } else if (arg.starts_with("--")) {
                if (!longOption(arg))
                    return UsageError{m_problem};
            } else if (!shortOptions(arg)) {
                return UsageError{m_problem};
            }
            if (m_options.help || m_options.version)
                return m_options;
        }
        if (m_options.toStandardOutput() && m_options.reportToStandardOutput())
            return UsageError{"the texts and the report cannot both go to standard output"};
        if (m_options.report && m_options.report->empty())
            return UsageError{"the report file name is empty"};
        if (m_options.inputs.empty())
            return UsageError{"no presentation files given"};
        return m_options;
    }

private:
    bool fail(std::string problem)
    {
        m_problem = std::move(problem);
        return false;
    }

    // The value of an option that needs one: glued to it, or the next argument.
    std::optional<std::string> value(const std::string& option, std::string_view glued, const char* what)
    {
        if (!glued.empty())
            return std::string(glued);
        if (m_at + 1 == m_args.size()) {
            fail("option '" + option + "' needs " + what);
            return std::nullopt;
        }
        return m_args[++m_at];
    }

    bool folderNamed(const std::string& option)
    {
        if (m_options.output->empty())
            return fail("option '" + option + "' needs a folder, not an empty name");
        return true;
    }

    // An optional job count: glued to the option, or the next argument when it is a number.
    bool jobs(const std::string& option, std::optional<std::string_view> glued)
    {
        std::string_view text;
        if (glued)
            text = *glued;
        else if (m_at + 1 < m_args.size() && isNumber(m_args[m_at + 1]))
            text = m_args[++m_at];
        if (text.empty() && !glued) {
            m_options.jobs = processorCount();
            return true;
        }
        const auto n = jobCount(text);
        if (!n)
            return fail("option '" + option + "' needs a number of jobs from 1 to " + std::to_string(kMostJobs) +
                        ", not '" + std::string(text) + "'");
        m_options.jobs = *n;
        return true;
    }

    bool longOption(const std::string& arg)
    {
        const std::size_t equals = arg.find('=');
        const std::string name = arg.substr(0, equals);
        const std::optional<std::string_view> glued = equals == std::string::npos
                                                          ? std::nullopt
                                                          : std::optional(std::string_view(arg).substr(equals + 1));
        auto flag = [&](bool& target) {
            if (glued)
                return fail("option '" + name + "' takes no value");
            target = true;
            return true;
        };
        auto withValue = [&](std::optional<std::string>& target, const char* what) {
            if (glued) {
                target = std::string(*glued);
                return true;
            }
            auto v = value(name, {}, what);
            if (!v)
                return false;
            target = std::move(v);
            return true;
        };
        if (name == "--help")
            return flag(m_options.help);
        if (name == "--version")
            return flag(m_options.version);
        if (name == "--keep-going")
            return flag(m_options.keepGoing);
        if (name == "--recursive")
            return flag(m_options.recursive);
        if (name == "--output")
            return withValue(m_options.output, "a folder") && folderNamed(name);
        if (name == "--report")
            return withValue(m_options.report, "a file");
        if (name == "--jobs")
            return jobs(name, glued);
        if (name == "--files-from") {
            std::optional<std::string> list;
            if (!withValue(list, "a file"))
                return false;
            m_options.inputs.push_back({*list, true});
            return true;
        }
        return fail("unknown option '" + arg + "'");
    }

    bool shortOptions(const std::string& arg)
    {
        for (std::size_t i = 1; i < arg.size(); ++i) {
            const std::string option = std::string("-") + arg[i];
            const std::string_view rest = std::string_view(arg).substr(i + 1);
            switch (arg[i]) {
            case 'h': m_options.help = true; return true;
            case 'k': m_options.keepGoing = true; break;
            case 'r': m_options.recursive = true; break;
            case 'o': {
                auto v = value(option, rest, "a folder");
                if (!v)
                    return false;
                m_options.output = std::move(v);
                return folderNamed(option);
            }
            case 'j': return jobs(option, rest.empty() ? std::nullopt : std::optional(rest));
            default: return fail("unknown option '" + (arg.size() == 2 ? arg : option) + "'");
            }
        }
        return true;
    }

    std::span<const std::string> m_args;
    std::size_t m_at = 0;
    Options m_options;
    std::string m_problem;
};

}  // namespace

std::variant<Options, UsageError> parseOptions(std::span<const std::string> args) { return Parser(args).parse(); }

}  // namespace lectavo::cli
