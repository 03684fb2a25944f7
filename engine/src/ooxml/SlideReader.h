// SPDX-License-Identifier: MIT
#pragma once

#include <pugixml.hpp>

#include <vector>

#include "lectavo/engine/Document.h"
#include "ooxml/ModelBudget.h"

namespace lectavo::engine::detail {

// Where a slide-number field stands in a slide's texts: the shape, and the
// offset in its text at which the number's digits start.
struct NumberField {
    std::size_t shape;
    std::size_t offset;
};

// The shapes of one slide from its root element (p:sld): the top-level
// children of the shape tree, alternate content resolved. number is what a
// slide-number field shows; fields gets where each one stands, in text order.
// Returns false when the part is not a slide. Throws OpenError (TooLarge) when
// the shapes and texts exceed the budget.
bool readSlide(pugi::xml_node root, int number, Slide& out, ModelBudget& budget, std::vector<NumberField>& fields);

// A copy of slide, read with the number from, as the slide numbered to that
// names the same part; charged to the budget.
Slide renumbered(const Slide& slide, const std::vector<NumberField>& fields, int from, int to, ModelBudget& budget);

}  // namespace lectavo::engine::detail
