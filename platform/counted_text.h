// Counted texts: the text type of every entry point and export.
//
//           -8           -4           0
//   [int32 refcount][int32 length][bytes ... ][0]
//                                  ^ DfText points here; NULL is the empty text
//
// Blocks come from malloc so every module of the process can release a text
// that another module allocated. refcount -1 marks a constant text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "contract/df_types.h"

namespace platform::text {

// New text of refcount 1 holding a copy of the bytes; an empty view gives NULL.
DfText create(std::string_view bytes);
// Releases one reference; NULL and constant texts are ignored.
void release(DfText text);
// Takes one more reference (constant texts are left alone); returns the text.
DfText addRef(DfText text);
// The bytes of a text (NULL is empty). The view is valid while the text lives.
std::string_view view(DfText text);
inline std::string str(DfText text) { return std::string(view(text)); }
// Replaces the text held by a variable: releases the old one, stores a new text.
// A NULL variable pointer is ignored.
void assign(DfText* variable, std::string_view bytes);
// Reads a text variable, tolerating a NULL pointer.
inline std::string_view read(const DfText* variable) {
    return variable ? view(*variable) : std::string_view();
}
int32_t refCount(DfText text);

// Owning C++ handle for a counted text.
class Holder {
public:
    Holder() = default;
    explicit Holder(std::string_view bytes) : text_(create(bytes)) {}
    Holder(const Holder&) = delete;
    Holder& operator=(const Holder&) = delete;
    ~Holder() { release(text_); }
    DfText get() const { return text_; }
    DfText* out() { return &text_; }
    std::string_view view() const { return text::view(text_); }

private:
    DfText text_ = nullptr;
};

}  // namespace platform::text
