// SPDX-License-Identifier: MIT
#include "lectavo/engine/Application.h"

#include <algorithm>

#include "lectavo/engine/Reader.h"

namespace lectavo::engine {

void Application::checkRunning() const
{
    if (m_quit)
        throw StateError("the application has quit");
}

void Application::setVisible(bool visible)
{
    checkRunning();
    m_visible = visible;
}

void Application::setWindowState(int state)
{
    checkRunning();
    if (state < 1 || state > 3)
        throw StateError("window state must be 1 (normal), 2 (minimised) or 3 (maximised)");
    m_windowState = state;
}

PresentationHandle Application::open(const std::string& path)
{
    checkRunning();
    m_open.push_back(std::make_shared<Presentation>(path, readPresentationFile(path)));
    return m_open.back();
}

PresentationHandle Application::active(const char* noneOpen) const
{
    checkRunning();
    if (m_open.empty())
        throw StateError(noneOpen);
    return m_open.back();
}

PresentationHandle Application::activePresentation() const { return active("no presentation is open"); }

PresentationHandle Application::activeWindowPresentation() const { return active("no window is open"); }

void Application::close(const Presentation& presentation)
{
    checkRunning();
    const auto it = std::find_if(m_open.begin(), m_open.end(), [&](const auto& p) { return p.get() == &presentation; });
    if (it == m_open.end())
        throw StateError("the presentation is not open");
    m_open.erase(it);
}

void Application::quit()
{
    m_open.clear();
    m_quit = true;
}

}  // namespace lectavo::engine
