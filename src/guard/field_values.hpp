// A field's value between its display form (the display record's bytes)
// and the text of CSV and JSON Lines. Numbers are handled as digits, never
// through floating point: written without leading zeros, with "-" for a
// negative and the picture's number of decimals (12.50, -0.07, 0); read
// with every digit checked against the picture.
#pragma once

#include <string>
#include <string_view>

#include "run/field_list.hpp"

namespace kestril {

// The number the display item `display` of `item` holds, as written out;
// false where its bytes are no number (the generated program marks a field
// whose record bytes are none with "?" for its sign).
bool number_text(const FieldItem& item, std::string_view display, std::string& text);

// A text field's bytes without their trailing spaces.
std::string_view text_value(std::string_view display);

// The display form of the number `text` for `item`, into `display` (its
// display width); false, with `problem` saying why, where `text` is no
// number or one the picture cannot hold exactly.
bool number_display(const FieldItem& item, std::string_view text, std::string& display,
                    std::string& problem);

// The display form of text: its bytes, then spaces up to the field's
// length; false where it is longer.
bool text_display(const FieldItem& item, std::string_view bytes, std::string& display,
                  std::string& problem);

// The display form of an item without a value: spaces, or zero.
std::string empty_display(const FieldItem& item);

// The whole number a counting item's display form holds; -1 where none.
long count_value(const FieldItem& item, std::string_view display);

}  // namespace kestril
