// Hosts and libraries pass counted texts in both directions; a text may be
// released by a module other than the one that made it. All three libraries
// must therefore lay texts out alike and share the process's malloc (the
// sanitizer build reports any mismatch or leak).
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

typedef char* DfText;
typedef DfText (*CreateText)(const char*, int32_t);
typedef void (*ReleaseText)(DfText);

struct Library {
    std::string name;
    void* handle = nullptr;
    CreateText create = nullptr;
    ReleaseText release = nullptr;
};

int32_t refCountOf(DfText t) {
    int32_t v;
    std::memcpy(&v, t - 8, 4);
    return v;
}
int32_t lengthOf(DfText t) {
    int32_t v;
    std::memcpy(&v, t - 4, 4);
    return v;
}

class TextAcrossLibraries : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* name : {"ledgix.so", "sodrin.so", "kavrel.so"}) {
            Library lib;
            lib.name = name;
            std::string path = std::string(LEDGIX_BIN_DIR) + "/" + name;
            lib.handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
            ASSERT_NE(lib.handle, nullptr) << dlerror();
            lib.create = reinterpret_cast<CreateText>(dlsym(lib.handle, "dfUtworzTekst"));
            lib.release = reinterpret_cast<ReleaseText>(dlsym(lib.handle, "dfZwolnijTekst"));
            ASSERT_NE(lib.create, nullptr) << name;
            ASSERT_NE(lib.release, nullptr) << name;
            libs_.push_back(lib);
        }
    }
    void TearDown() override {
        for (auto& lib : libs_) dlclose(lib.handle);
    }
    std::vector<Library> libs_;
};

TEST_F(TextAcrossLibraries, CreatedInOneReleasedInAnother) {
    const char bytes[] =
        "Paragon \xB3\xF3"
        "d\x9F\0x";
    const int32_t length = sizeof bytes - 1;  // the inner zero byte is part of the text
    for (const auto& maker : libs_) {
        for (const auto& releaser : libs_) {
            DfText t = maker.create(bytes, length);
            ASSERT_NE(t, nullptr) << maker.name;
            EXPECT_EQ(refCountOf(t), 1) << maker.name;
            EXPECT_EQ(lengthOf(t), length) << maker.name;
            EXPECT_EQ(std::memcmp(t, bytes, length), 0) << maker.name;
            EXPECT_EQ(t[length], '\0') << maker.name;
            releaser.release(t);
        }
    }
}

// A text the host built itself (the C layout, malloc) released by a library,
// and a text shared by two references released in two libraries.
TEST_F(TextAcrossLibraries, HostLayoutAndSharedReferences) {
    for (const auto& lib : libs_) {
        auto* block = static_cast<char*>(std::malloc(8 + 4));
        int32_t header[2] = {2, 3};
        std::memcpy(block, header, sizeof header);
        std::memcpy(block + 8, "abc", 4);
        DfText t = block + 8;
        lib.release(t);
        EXPECT_EQ(refCountOf(t), 1) << lib.name;
        libs_[(&lib - libs_.data() + 1) % libs_.size()].release(t);  // frees it
    }
}

TEST_F(TextAcrossLibraries, EmptyNullAndConstantTexts) {
    alignas(4) static char constant[] = {'\xFF', '\xFF', '\xFF', '\xFF', 1, 0, 0, 0, 'X', 0};
    for (const auto& lib : libs_) {
        EXPECT_EQ(lib.create("abc", 0), nullptr) << lib.name;
        EXPECT_EQ(lib.create("abc", -5), nullptr) << lib.name;
        EXPECT_EQ(lib.create(nullptr, 3), nullptr) << lib.name;
        lib.release(nullptr);
        lib.release(constant + 8);
        EXPECT_EQ(refCountOf(constant + 8), -1) << lib.name;
    }
}

}  // namespace
