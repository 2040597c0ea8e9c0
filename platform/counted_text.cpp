/*
 * Manages reference-counted text blocks. Each DfText points just past an 8-byte header holding the
 * count and the length, and headerOf steps back to it. create allocates the block with malloc,
 * addRef and release adjust the count atomically, and the block is freed when release brings the
 * count to zero.
 */
#include "platform/counted_text.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace platform::text {
namespace {

struct Header {
    int32_t refCount;
    int32_t length;
};

Header* headerOf(DfText text) { return reinterpret_cast<Header*>(text - sizeof(Header)); }

}  // namespace

DfText create(std::string_view bytes) {
    if (bytes.empty()) return nullptr;
    auto* block = static_cast<char*>(std::malloc(sizeof(Header) + bytes.size() + 1));
    if (block == nullptr) throw std::bad_alloc();
    auto* header = reinterpret_cast<Header*>(block);
    header->refCount = 1;
    header->length = static_cast<int32_t>(bytes.size());
    char* body = block + sizeof(Header);
    std::memcpy(body, bytes.data(), bytes.size());
    body[bytes.size()] = '\0';
    return body;
}

void release(DfText text) {
    if (text == nullptr) return;
    Header* header = headerOf(text);
    // Negative counts are never changed, so constant texts are never freed.
    if (header->refCount < 0) return;  // constant text
    if (__atomic_sub_fetch(&header->refCount, 1, __ATOMIC_ACQ_REL) == 0) std::free(header);
}

DfText addRef(DfText text) {
    if (text != nullptr && headerOf(text)->refCount >= 0)
        __atomic_add_fetch(&headerOf(text)->refCount, 1, __ATOMIC_ACQ_REL);
    return text;
}

std::string_view view(DfText text) {
    if (text == nullptr) return {};
    return std::string_view(text, static_cast<size_t>(headerOf(text)->length));
}

void assign(DfText* variable, std::string_view bytes) {
    if (variable == nullptr) return;
    // The new text is created before the old one is released, so bytes that view the old text are
    // still readable while they are copied.
    DfText fresh = create(bytes);
    DfText old = *variable;
    *variable = fresh;
    release(old);
}

int32_t refCount(DfText text) { return text ? headerOf(text)->refCount : 0; }

}  // namespace platform::text
