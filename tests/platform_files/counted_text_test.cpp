/*
 * Tests the counted text passed across the driver interface: a pointer to the bytes, preceded by
 * an 8-byte header of refcount and length. Empty text is null, and a refcount of -1 marks a
 * constant that is never counted or freed. assign and Holder manage the references.
 */
#include "platform/counted_text.h"

#include <gtest/gtest.h>

#include <cstring>

namespace text = platform::text;

namespace {

// Reads header field 0 (refcount, at t-8) or field 1 (length, at t-4). memcpy avoids an unaligned
// int read.
int32_t headerField(DfText t, int index) {
    int32_t value;
    std::memcpy(&value, t - 8 + 4 * index, sizeof value);
    return value;
}

// Seven bytes including an inner zero. The length field, not the terminator, gives the size, and
// t[7] still holds a zero.
TEST(CountedText, CreateLaysOutCountLengthBytesAndZero) {
    const std::string bytes(
        "Zak\xB3"
        "ad\0x",
        7);
    DfText t = text::create(bytes);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(headerField(t, 0), 1);  // refcount at -8
    EXPECT_EQ(headerField(t, 1), 7);  // length at -4
    EXPECT_EQ(std::memcmp(t, bytes.data(), 7), 0);
    EXPECT_EQ(t[7], '\0');
    EXPECT_EQ(text::view(t), bytes);  // an inner zero byte is kept
    text::release(t);
}

// Each function accepts null as the empty text.
TEST(CountedText, EmptyIsNull) {
    EXPECT_EQ(text::create(""), nullptr);
    EXPECT_EQ(text::view(nullptr), "");
    EXPECT_EQ(text::refCount(nullptr), 0);
    EXPECT_EQ(text::addRef(nullptr), nullptr);
    text::release(nullptr);
    EXPECT_EQ(text::read(nullptr), "");
}

TEST(CountedText, ReferencesCountUpAndDown) {
    DfText t = text::create("abc");
    EXPECT_EQ(text::addRef(t), t);
    EXPECT_EQ(text::refCount(t), 2);
    text::release(t);
    EXPECT_EQ(text::refCount(t), 1);
    EXPECT_EQ(text::view(t), "abc");
    text::release(t);  // freed here; the sanitizer build reports a leak otherwise
}

// alignas(4) lets the header be read as int32s. The bytes 3,0,0,0 give length 3 on a little-endian
// machine. Releasing twice leaves the refcount at -1.
TEST(CountedText, ConstantTextIsNeverCountedNorFreed) {
    // A constant text as a compiler lays it out: refcount -1, static storage.
    alignas(4) static char block[] = {'\xFF', '\xFF', '\xFF', '\xFF', 3,   0,
                                      0,      0,      'T',    'A',    'K', '\0'};
    DfText constant = block + 8;
    EXPECT_EQ(text::refCount(constant), -1);
    EXPECT_EQ(text::addRef(constant), constant);
    text::release(constant);
    text::release(constant);
    EXPECT_EQ(text::refCount(constant), -1);
    EXPECT_EQ(text::view(constant), "TAK");

    // Assigning over a variable that holds a constant leaves the constant alone.
    DfText variable = constant;
    text::assign(&variable, "NIE");
    EXPECT_EQ(text::view(variable), "NIE");
    EXPECT_EQ(text::refCount(constant), -1);
    text::release(variable);
}

// assign drops one reference to the old text, taking shared from 2 to 1, and stores a fresh text
// with count 1. Assigning "" stores null, and a null target is ignored.
TEST(CountedText, AssignReleasesTheOldTextAndStoresANewOne) {
    DfText shared = text::create("stary");
    text::addRef(shared);  // the caller keeps one reference
    DfText variable = shared;
    text::assign(&variable, "nowy");
    EXPECT_NE(variable, shared);
    EXPECT_EQ(text::view(variable), "nowy");
    EXPECT_EQ(text::refCount(variable), 1);
    EXPECT_EQ(text::refCount(shared), 1);
    text::assign(&variable, "");
    EXPECT_EQ(variable, nullptr);
    text::assign(nullptr, "ignored");
    text::release(shared);
}

// Holder owns one reference. out() exposes its slot for assign, and the destructor releases the
// current text, so kept alone holds "abc" afterwards.
TEST(CountedText, HolderOwnsOneReference) {
    DfText kept;
    {
        text::Holder h("abc");
        kept = text::addRef(h.get());
        EXPECT_EQ(text::refCount(kept), 2);
        text::assign(h.out(), "xyz");
        EXPECT_EQ(h.view(), "xyz");
        EXPECT_EQ(text::refCount(kept), 1);
    }
    EXPECT_EQ(text::view(kept), "abc");
    text::release(kept);
}

}  // namespace
