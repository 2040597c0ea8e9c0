// Each suite library links its own copy of ui; scripted answers are still
// taken once per process. The probe module is loaded twice under two names,
// so the process holds two independent copies.
#include <dlfcn.h>

#include "ui_fixture.h"

namespace {

using ::testing::internal::CaptureStderr;
using ::testing::internal::GetCapturedStderr;

using ProbeConfirm = int (*)(const char* module);
using ProbeForm = int (*)(const char* module);

class LibraryCopies : public UiTest {
  protected:
    ProbeConfirm load(const std::string& fileName) {
        return reinterpret_cast<ProbeConfirm>(probe(fileName, "probeConfirm"));
    }
    ProbeForm loadForm(const std::string& fileName) {
        return reinterpret_cast<ProbeForm>(probe(fileName, "probeForm"));
    }
    void* probe(const std::string& fileName, const char* symbol) {
        const auto path = dir_ / fileName;
        if (!std::filesystem::exists(path)) std::filesystem::copy_file(UI_ANSWER_PROBE, path);
        void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        EXPECT_NE(handle, nullptr) << dlerror();
        if (handle == nullptr) return nullptr;
        handles_.push_back(handle);
        return dlsym(handle, symbol);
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

// The form script's position and its pending answers are the process's too.
TEST_F(LibraryCopies, FormScriptIsPlayedOncePerProcess) {
    const ProbeForm formA = loadForm("copy_a.so");
    const ProbeForm formB = loadForm("copy_b.so");
    const ProbeConfirm confirmB = load("copy_b.so");
    ASSERT_TRUE(formA && formB && confirmB);
    useScript(
        "form TfrmProbe\nanswer 7\nclick btnOk\n"
        "form TfrmProbe\n"
        "form TfrmProbe\nclick btnOk\n");
    CaptureStderr();
    EXPECT_EQ(formA("copy_a"), ui::mrOk);      // first block
    EXPECT_EQ(confirmB("copy_b"), ui::mrNo);   // answered by copy_a's `answer 7`
    EXPECT_EQ(formB("copy_b"), ui::mrCancel);  // second block: nothing done
    EXPECT_EQ(formA("copy_a"), ui::mrOk);      // third block
    EXPECT_EQ(formB("copy_b"), ui::mrCancel);  // the script has ended
    GetCapturedStderr();
    std::vector<std::string> closed;
    for (const auto& line : logLines()) {
        if (line.find("\"closed\"") == std::string::npos) continue;
        closed.push_back(line.substr(0, line.find(", \"form\"")) + " " +
                         line.substr(line.find("\"result\""), 12));
    }
    EXPECT_EQ(closed, (std::vector<std::string>{
                          "{\"module\": \"copy_a\" \"result\": 1,",
                          "{\"module\": \"copy_b\" \"result\": 2,",
                          "{\"module\": \"copy_a\" \"result\": 1,",
                          "{\"module\": \"copy_b\" \"result\": 2,",
                      }));
}

}  // namespace
