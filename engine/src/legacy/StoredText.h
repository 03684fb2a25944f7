// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "legacy/Record.h"

// The text of a binary presentation's text atoms and the fields inside it.
namespace lectavo::engine::detail::legacy {

// A text field: the character at position stands for the field's shown text.
struct Field {
    // Date is the headers-and-footers date; DateTime a date-time field with its own format.
    enum Kind { SlideNumber, Header, Footer, Date, DateTime } kind;
    std::int32_t position;
    unsigned format = 0;  // a DateTime field's format id
};

// A text as stored in a text atom, with its fields.
struct StoredText {
    std::u16string text;
    std::vector<Field> fields;
};

// What a slide's fields show: its number, the header and footer its header
// and footer settings hold (empty when off), and their date: the fixed user
// date when they carry one, else the saved date in their date format.
struct FieldValues {
    int slideNumber = 1;
    std::u16string header;
    std::u16string footer;
    bool hasUserDate = false;
    std::u16string userDate;
    unsigned dateFormat = 0;
    // The presentation's last-saved time in a date-time format id; empty when it keeps none.
    std::function<std::u16string(unsigned format)> savedDate;
};

// The characters of a 16-bit (UTF-16LE) and of an 8-bit text atom.
std::u16string decodeChars(std::string_view body);
std::u16string decodeBytes(std::string_view body);

// Takes a text atom or field record that follows a text header; false for any other record.
bool addTextRecord(const Record& rec, StoredText& into);

// Orders the fields by position, fields at one position as stored; a text
// shown many times is ordered once.
void orderFields(StoredText& text);

// The text as shown: every stored character, with each field's '*' replaced
// by the field's value (the first field named for a position counts). The
// text is built in one pass; its characters and the fields looked at may
// not exceed budget, which they use up; throws OpenError(TooLarge) before
// they would.
std::u16string shownText(const StoredText& stored, const FieldValues& values, std::size_t& budget);

// Sets the header, footer and date of a headers-and-footers container, each empty unless its flag is on.
void readHeadersFooters(std::string_view body, FieldValues& values, std::size_t* budget);

}  // namespace lectavo::engine::detail::legacy
