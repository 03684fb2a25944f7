// SPDX-License-Identifier: MIT
#include "lectavo/convert/BuiltinEngine.h"

#include <vector>

#include "lectavo/convert/FileName.h"
#include "lectavo/convert/PresentationApplication.h"
#ifdef _WIN32
#include "lectavo/convert/TextEncoding.h"
#endif
#include "lectavo/engine/Application.h"
#include "lectavo/engine/OpenError.h"

namespace lectavo::automation {

namespace {

namespace eng = lectavo::engine;

using EnginePtr = std::shared_ptr<eng::Application>;
using PresentationPtr = std::shared_ptr<eng::Presentation>;

// One incoming call: its member name, kind and arguments, with the checks every member shares.
class Call {
public:
    Call(const char* object, std::string_view member, InvokeKind kind, std::span<const Value> args)
        : m_object(object), m_member(member), m_kind(kind), m_args(args)
    {}

    // Callers mostly write a member as it is declared: that exact match costs one comparison of the
    // bytes, and a name of another length costs none.
    bool is(std::string_view name) const
    {
        return m_member.size() == name.size() && (m_member == name || sameMember(m_member, name));
    }

    // A read-only property.
    void get() const
    {
        if (m_kind != InvokeKind::Get || !m_args.empty())
            bad(m_kind == InvokeKind::Put ? "is read-only" : "is a property without arguments");
    }
    // A read-write property: true for a put (its value is arg(0)), false for a get.
    bool put() const
    {
        if (m_kind == InvokeKind::Put && m_args.size() == 1)
            return true;
        if (m_kind == InvokeKind::Get && m_args.empty())
            return false;
        bad("is a property without arguments");
    }
    // A method taking minArgs to maxArgs arguments.
    void method(std::size_t minArgs, std::size_t maxArgs) const
    {
        if (m_kind == InvokeKind::Put)
            bad("is a method");
        if (m_args.size() < minArgs || m_args.size() > maxArgs)
            bad("takes " + std::to_string(minArgs) + (minArgs == maxArgs ? "" : " to " + std::to_string(maxArgs)) +
                " argument" + (maxArgs == 1 ? "" : "s"));
    }
    const Value& arg(std::size_t i) const { return m_args[i]; }

    [[noreturn]] void unknown() const
    {
        throw Error(ErrorCode::UnknownMember,
                    std::string("the ") + m_object + " object has no member '" + std::string(m_member) + "'");
    }
    [[noreturn]] void bad(const std::string& why) const
    {
        throw Error(ErrorCode::BadArguments, std::string(m_object) + "." + std::string(m_member) + " " + why);
    }

private:
    const char* m_object;
    std::string_view m_member;
    InvokeKind m_kind;
    std::span<const Value> m_args;
};

// The engine opens a name given as the file system's bytes here, as UTF-8 on Windows.
std::string engineFileName(std::u16string_view name)
{
#ifdef _WIN32
    return text::toUtf8(name);
#else
    return convert::nameToBytes(name);
#endif
}

std::int32_t index(const Call& call, std::size_t count, const char* what)
{
    call.method(1, 1);
    const std::int32_t n = call.arg(0).toInt();
    if (n < 1 || static_cast<std::size_t>(n) > count)
        throw Error(ErrorCode::IndexOutOfRange, std::string(what) + " " + std::to_string(n) +
                                                    " is out of range (1 to " + std::to_string(count) + ")");
    return n;
}

// Every object below a presentation reaches its content through the application's handle,
// and fails once the presentation is closed, as the application's own objects do. An object
// keeps the objects it hands out, so the run's chains cost no allocation until the shape.
class InPresentation : public Dispatch {
protected:
    explicit InPresentation(eng::PresentationHandle presentation) : m_presentation(std::move(presentation)) {}

    // The presentation, held for the call; throws once it is closed.
    PresentationPtr open() const
    {
        PresentationPtr presentation = m_presentation.lock();
        if (!presentation)
            closed();
        return presentation;
    }
    void checkOpen() const
    {
        if (m_presentation.expired())
            closed();
    }
    [[noreturn]] static void closed() { throw Error(ErrorCode::Failed, "the presentation has been closed"); }

    eng::PresentationHandle m_presentation;
};

// The object cached in slot, made by make() the first time.
template <typename Make> const DispatchPtr& cached(DispatchPtr& slot, Make&& make)
{
    if (!slot)
        slot = make();
    return slot;
}

// An object that stands for one shape of an open presentation, or a part of it.
class OnShape : public InPresentation {
public:
    OnShape(eng::PresentationHandle presentation, std::size_t slide, std::size_t shape)
        : InPresentation(std::move(presentation)), m_slide(slide), m_shape(shape)
    {}

protected:
    // The shape is read while the presentation is held, so it cannot close in between.
    template <typename Read> auto withShape(Read&& read) const
    {
        const PresentationPtr presentation = open();
        return read(presentation->document().slides[m_slide].shapes[m_shape]);
    }

    std::size_t m_slide, m_shape;
};

class TextRangeObject final : public OnShape {
public:
    using OnShape::OnShape;
    Value invoke(std::string_view member, InvokeKind kind, std::span<const Value> args) override
    {
        const Call call("TextRange", member, kind, args);
        if (call.is("Text")) {
            call.get();
            return withShape([](const eng::Shape& shape) { return Value(shape.text); });
        }
        call.unknown();
    }
};

class TextFrameObject final : public OnShape {
public:
    using OnShape::OnShape;
    Value invoke(std::string_view member, InvokeKind kind, std::span<const Value> args) override
    {
        const Call call("TextFrame", member, kind, args);
        if (call.is("TextRange")) {
            call.get();
            checkOpen();
            return DispatchPtr(std::make_shared<TextRangeObject>(m_presentation, m_slide, m_shape));
        }
        call.unknown();
    }
};

class ShapeObject final : public OnShape {
public:
    using OnShape::OnShape;
    Value invoke(std::string_view member, InvokeKind kind, std::span<const Value> args) override
    {
        const Call call("Shape", member, kind, args);
        if (call.is("HasTextFrame")) {
            call.get();
            // A tri-state as the application answers it: -1 true, 0 false.
            return std::int32_t(hasTextFrame() ? -1 : 0);
        }
        if (call.is("TextFrame")) {
            call.get();
            if (!hasTextFrame())
                throw Error(ErrorCode::Failed, "the shape has no text frame");
            return DispatchPtr(std::make_shared<TextFrameObject>(m_presentation, m_slide, m_shape));
        }
        call.unknown();
    }

private:
    bool hasTextFrame() const
    {
        return withShape([](const eng::Shape& shape) { return shape.hasTextFrame; });
    }
};

class ShapesObject final : public InPresentation {
public:
    ShapesObject(eng::PresentationHandle presentation, std::size_t slide)
        : InPresentation(std::move(presentation)), m_slide(slide)
    {}
    Value invoke(std::string_view member, InvokeKind kind, std::span<const Value> args) override
    {
        const Call call("Shapes", member, kind, args);
        const PresentationPtr presentation = open();
        const auto& shapes = presentation->document().slides[m_slide].shapes;
        if (call.is("Count")) {
            call.get();
            return static_cast<std::int32_t>(shapes.size());
        }
        if (call.is("item")) {
            const std::int32_t n = index(call, shapes.size(), "shape");
            return DispatchPtr(std::make_shared<ShapeObject>(m_presentation, m_slide, static_cast<std::size_t>(n - 1)));
        }
        call.unknown();
    }

private:
    std::size_t m_slide;
};

class SlideObject final : public InPresentation {
public:
    SlideObject(eng::PresentationHandle presentation, std::size_t slide)
        : InPresentation(std::move(presentation)), m_slide(slide)
    {}
    Value invoke(std::string_view member, InvokeKind kind, std::span<const Value> args) override
    {
        const Call call("Slide", member, kind, args);
        if (call.is("Shapes")) {
            call.get();
            checkOpen();
            return cached(m_shapes, [&] { return std::make_shared<ShapesObject>(m_presentation, m_slide); });
        }
        call.unknown();
    }

private:
    std::size_t m_slide;
    DispatchPtr m_shapes;
};

class SlidesObject final : public InPresentation {
public:
    explicit SlidesObject(eng::PresentationHandle presentation) : InPresentation(std::move(presentation)) {}
    Value invoke(std::string_view member, InvokeKind kind, std::span<const Value> args) override
    {
        const Call call("Slides", member, kind, args);
        const PresentationPtr presentation = open();
        const auto& slides = presentation->document().slides;
        if (call.is("Count")) {
            call.get();
            return static_cast<std::int32_t>(slides.size());
        }
        if (call.is("item")) {
            const auto i = static_cast<std::size_t>(index(call, slides.size(), "slide") - 1);
            if (m_slides.empty())
                m_slides.resize(slides.size());
            return cached(m_slides[i], [&] { return std::make_shared<SlideObject>(m_presentation, i); });
        }
        call.unknown();
    }

private:
    std::vector<DispatchPtr> m_slides;  // by slide, made on first use
};

class PresentationObject final : public InPresentation {
public:
    explicit PresentationObject(eng::PresentationHandle presentation) : InPresentation(std::move(presentation)) {}
    Value invoke(std::string_view member, InvokeKind kind, std::span<const Value> args) override
    {
        const Call call("Presentation", member, kind, args);
        if (call.is("Slides")) {
            call.get();
            checkOpen();
            return cached(m_slides, [&] { return std::make_shared<SlidesObject>(m_presentation); });
        }
        if (call.is("Saved")) {
            const bool put = call.put();
            const PresentationPtr presentation = open();
            if (!put)
                return presentation->saved();
            presentation->setSaved(call.arg(0).toBool());
            return {};
        }
        call.unknown();
    }

private:
    DispatchPtr m_slides;
};

class WindowObject final : public InPresentation {
public:
    WindowObject(eng::PresentationHandle presentation, std::weak_ptr<eng::Application> app)
        : InPresentation(std::move(presentation)), m_app(std::move(app))
    {}
    Value invoke(std::string_view member, InvokeKind kind, std::span<const Value> args) override
    {
        const Call call("Window", member, kind, args);
        if (call.is("Presentation")) {
            call.get();
            checkOpen();
            return cached(m_presentationObject, [&] { return std::make_shared<PresentationObject>(m_presentation); });
        }
        if (call.is("Close")) {
            call.method(0, 0);
            const PresentationPtr presentation = m_presentation.lock();
            const EnginePtr app = m_app.lock();
            if (!presentation || !app)
                throw Error(ErrorCode::Failed, "the window has been closed");
            return failuresAsErrors([&] {
                app->close(*presentation);
                return Value();
            });
        }
        call.unknown();
    }

private:
    std::weak_ptr<eng::Application> m_app;
    DispatchPtr m_presentationObject;
};

class PresentationsObject final : public Dispatch {
public:
    explicit PresentationsObject(EnginePtr app) : m_app(std::move(app)) {}
    Value invoke(std::string_view member, InvokeKind kind, std::span<const Value> args) override
    {
        const Call call("Presentations", member, kind, args);
        if (call.is("Open")) {
            // FileName, then ReadOnly, Untitled and WithWindow, which the engine does not need.
            call.method(1, 4);
            const std::u16string name = call.arg(0).toText();
            return failuresAsErrors([&] {
                return Value(DispatchPtr(std::make_shared<PresentationObject>(m_app->open(engineFileName(name)))));
            });
        }
        call.unknown();
    }

private:
    EnginePtr m_app;
};

// The same handle: the same presentation, open or closed.
bool sameHandle(const eng::PresentationHandle& a, const eng::PresentationHandle& b)
{
    return !a.owner_before(b) && !b.owner_before(a);
}

class ApplicationObject final : public Dispatch {
public:
    Value invoke(std::string_view member, InvokeKind kind, std::span<const Value> args) override
    {
        const Call call("Application", member, kind, args);
        eng::Application& app = *m_app;
        return failuresAsErrors([&]() -> Value {
            if (call.is("Visible")) {
                if (!call.put())
                    return app.visible();
                app.setVisible(call.arg(0).toBool());
                return {};
            }
            if (call.is("WindowState")) {
                if (!call.put())
                    return static_cast<std::int32_t>(app.windowState());
                app.setWindowState(call.arg(0).toInt());
                return {};
            }
            if (call.is("Presentations")) {
                call.get();
                if (app.hasQuit())
                    throw eng::StateError("the application has quit");
                return DispatchPtr(std::make_shared<PresentationsObject>(m_app));
            }
            if (call.is("ActivePresentation")) {
                call.get();
                ActiveObjects& active = activeObjects(app.activePresentation());
                return cached(active.presentation, [&] { return std::make_shared<PresentationObject>(active.of); });
            }
            if (call.is("ActiveWindow")) {
                call.get();
                ActiveObjects& active = activeObjects(app.activeWindowPresentation());
                return cached(active.window, [&] { return std::make_shared<WindowObject>(active.of, m_app); });
            }
            if (call.is("Quit")) {
                call.method(0, 0);
                app.quit();
                return {};
            }
            call.unknown();
        });
    }

private:
    // The objects handed out for the active presentation, kept while it stays active.
    struct ActiveObjects {
        eng::PresentationHandle of;
        DispatchPtr window, presentation;
    };

    ActiveObjects& activeObjects(eng::PresentationHandle active)
    {
        if (!sameHandle(m_active.of, active))
            m_active = {std::move(active), nullptr, nullptr};
        return m_active;
    }

    EnginePtr m_app = std::make_shared<eng::Application>();
    ActiveObjects m_active;
};

}  // namespace

void registerBuiltinEngine(ClassRegistry& registry)
{
    registry.add(std::string(convert::kApplicationClass), [] { return std::make_shared<ApplicationObject>(); });
}

}  // namespace lectavo::automation
