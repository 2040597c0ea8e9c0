// Each suite library links its own copy of ui; scripted answers are still
// taken once per process. The probe module is loaded twice under two names,
// so the process holds two independent copies.
#include <dlfcn.h>

#include "ui_fixture.h"

namespace {

using ::testing::internal::CaptureStderr;
using ::testing::internal::GetCapturedStderr;

using ProbeConfirm = int (*)(const char* module);

class LibraryCopies : public UiTest {
  protected:
    ProbeConfirm load(const std::string& fileName) {
        const auto path = dir_ / fileName;
        std::filesystem::copy_file(UI_ANSWER_PROBE, path);
        void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        EXPECT_NE(handle, nullptr) << dlerror();
        if (handle == nullptr) return nullptr;
        handles_.push_back(handle);
        return reinterpret_cast<ProbeConfirm>(dlsym(handle, "probeConfirm"));
    }
    void TearDown() override {
        for (void* h : handles_) dlclose(h);
        UiTest::TearDown();
    }
    std::vector<void*> handles_;
};

TEST_F(LibraryCopies, AnswersAreTakenOncePerProcess) {
    const ProbeConfirm a = load("copy_a.so");
    const ProbeConfirm b = load("copy_b.so");
    ASSERT_TRUE(a && b);
    ASSERT_NE(reinterpret_cast<void*>(a), reinterpret_cast<void*>(b));
    setenv("LEDGIX_UI_ANSWERS", "7,2,10", 1);
    CaptureStderr();
    EXPECT_EQ(a("copy_a"), ui::mrNo);
    EXPECT_EQ(b("copy_b"), ui::mrCancel);
    EXPECT_EQ(ui::showMessageDialog("?", ui::MessageKind::Confirmation, ui::Tak | ui::Nie),
              ui::mrYesToAll);
    EXPECT_EQ(a("copy_a"), ui::mrYes);  // none left: the default button
    EXPECT_EQ(b("copy_b"), ui::mrYes);
    GetCapturedStderr();
    const auto lines = logLines();
    ASSERT_EQ(lines.size(), 5u);
    // Each copy keeps its own module name: they really are two copies.
    const char* modules[] = {"copy_a", "copy_b", "test", "copy_a", "copy_b"};
    const char* results[] = {"7", "2", "10", "6", "6"};
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].rfind(std::string("{\"module\": \"") + modules[i] + "\"", 0), 0u)
            << lines[i];
        EXPECT_EQ(lines[i].substr(lines[i].rfind(": ") + 2), std::string(results[i]) + "}");
    }
}

}  // namespace
