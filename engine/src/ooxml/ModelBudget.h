// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>

#include "lectavo/engine/OpenError.h"
#include "ooxml/Limits.h"

namespace lectavo::engine::detail {

// What the presentation read so far holds, against the limits on its shapes
// and text: a slide part named by many slides, or one of endless empty
// shapes, is refused as too large instead of filling memory. Each charge is
// made before the memory is taken. Throws OpenError (TooLarge).
class ModelBudget {
public:
    explicit ModelBudget(const Limits& limits) : m_shapeLimit(limits.shapes), m_textLimit(limits.textUnits) {}

    // Slides count as shapes: each is an entry of the presentation too.
    void addShapes(std::uint64_t count)
    {
        if (count > m_shapeLimit - m_shapes)
            throw OpenError(OpenFailure::TooLarge,
                            "the presentation holds more than " + std::to_string(m_shapeLimit) + " slides and shapes");
        m_shapes += count;
    }

    // Throws unless units more UTF-16 units of text would fit.
    void checkText(std::uint64_t units) const
    {
        if (units > m_textLimit - m_text)
            throw OpenError(OpenFailure::TooLarge,
                            "the presentation holds more than " + std::to_string(m_textLimit) + " characters of text");
    }

    void addText(std::uint64_t units)
    {
        checkText(units);
        m_text += units;
    }

private:
    std::uint64_t m_shapeLimit;
    std::uint64_t m_textLimit;
    std::uint64_t m_shapes = 0;
    std::uint64_t m_text = 0;
};

}  // namespace lectavo::engine::detail
