// The manager ledgix.so serving an Optimus VIVO printer: the configuration is
// written from the manager's LEDGIX_KAVREL template (as its configuration
// dialog writes it), the manager loads kavrel.so by that file's one line, and
// a receipt goes through dfDrukujParagon.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "manager/config_templates.h"
#include "manager/ledgix.h"
#include "manager/template_writer.h"
#include "platform/date_time.h"
#include "tests/manager/test_support.h"
#include "tests/sodrin/sodrin_fixture.h"
#include "tests/support/emulator_harness.h"

namespace kavreltest {
namespace {

// ledgix.so loaded by name as a host loads it, and kept loaded until the
// process ends (as hosts do).
struct Ledgix {
    Ledgix() {
        const std::string path = std::string(LEDGIX_BIN_DIR) + "/ledgix.so";
        void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) throw std::runtime_error(dlerror());
#define LEDGIX_BIND(ret, name, params)                            \
    name = reinterpret_cast<ret(*) params>(dlsym(handle, #name)); \
    if (name == nullptr) throw std::runtime_error("missing export " #name);
        LEDGIX_EXPORTS(LEDGIX_BIND)
#undef LEDGIX_BIND
    }
#define LEDGIX_FIELD(ret, name, params) ret(*name) params = nullptr;
    LEDGIX_EXPORTS(LEDGIX_FIELD)
#undef LEDGIX_FIELD
};

int kavrelTemplateIndex() {
    for (int i = 0; i < ledgix::kTemplateCount; ++i)
        if (ledgix::templateName(i) == "LEDGIX_KAVREL") return i;
    return -1;
}

class KavrelManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("LEDGIX_UI", "console", 1);
        setenv("LEDGIX_UI_LOG", (dir / "ui.log").c_str(), 1);
        unsetenv("LEDGIX_UI_ANSWERS");
        emu.exportAsPort(7);
        std::filesystem::create_symlink(std::string(LEDGIX_BIN_DIR) + "/kavrel.so",
                                        dir / "kavrel.so");
        const int index = kavrelTemplateIndex();
        ASSERT_GE(index, 0);
        ledgix::writeTemplate(index, {"COM7", "9600", "2", "2", "1"}, dir / "ledgix.ini");
    }
    void TearDown() override {
        api.dfZamknijPort();
        api.dfZwolnijSterownik();
    }

    ledgix_test::TempDir dir;
    ledgix_test::Emulator emu{{.model = "vivo"}};
    Ledgix api;
};

TEST_F(KavrelManagerTest, TheTemplateConfigurationPrintsAReceipt) {
    const std::string config = ledgix_test::readFile(dir / "ledgix.ini");
    ASSERT_NE(config.find("Plik sterownika=kavrel.dll\r\n"), std::string::npos);
    ASSERT_NE(config.find("[OPTIMUS VIVO]\r\nNr portu=7\r\n"), std::string::npos);

    ledgix_test::Text directory(dir.dir());
    ASSERT_EQ(api.dfZaladujSterownik(directory.get()), 0);
    ledgix_test::Text type, version;
    ASSERT_EQ(api.dfWersjaDrukarki(type.var(), version.var()), 0);
    EXPECT_EQ(type.str(), "OPTIMUS VIVO");
    emu.sync();
    emu.clearWire();

    DfDokument* receipt = api.dfUtworzDokument();
    ASSERT_EQ(api.dfWczytajDokument(
                  receipt,
                  "[NAGLOWEK]\r\nSUMA=27.47\r\n"
                  "[1]\r\nTOWAR=Chleb \xBFytni\r\nVAT_NR=2\r\nCENA=4.99\r\nILOSC=1\r\nWART=4.99\r\n"
                  "[2]\r\nTOWAR=Mas\xB3o\r\nVAT_NR=2\r\nCENA=7.49\r\nILOSC=2\r\nWART=14.98\r\n"
                  "[3]\r\nTOWAR=Jab\xB3ka\r\nVAT_NR=3\r\nCENA=5.00\r\nILOSC=1.5\r\nWART=7.50\r\n"
                  "[STOPKA]\r\nZAPLACONO=30.00\r\nRESZTA=2.53\r\nNUMER=PAR/000042/2024\r\n"
                  "STANOWISKO=1\r\nOBSLUGUJACY=Anna\r\n"),
              0);
    EXPECT_EQ(api.dfDrukujParagon(receipt, platform::now(), 1), 0);
    api.dfZwolnijDokument(receipt);

    ASSERT_TRUE(emu.waitForPaper("PARAGON FISKALNY"));
    EXPECT_TRUE(emu.waitForPaper("Chleb \u017cytni"));
    const std::string received = emu.received();
    using sodrintest::checked;
    // The date check's clock read, then the receipt as the VIVO driver sends it.
    EXPECT_EQ(received.find(checked("#c")), 0u);
    EXPECT_NE(received.find(checked("3$h")), std::string::npos);
    EXPECT_NE(received.find(checked("1$lChleb \xA7ytni\r1.0000\rB/4.99/4.99/")), std::string::npos);
    EXPECT_NE(received.find(checked("0;0;1;1;0;0;0;1;0;1;1;0$y1\rAnna\r000042/202\r"
                                    "27.47/0/0/30.00/2.53/")),
              std::string::npos)
        << sodrintest::shown(received);
    EXPECT_EQ(emu.command("transaction"), "none");

    // Error texts come from the VIVO's tables through the manager.
    ledgix_test::Text description;
    api.dfOpisBledu(description.var(), 1002);
    EXPECT_EQ(description.utf8(),
              "Kod b\u0142\u0119du: 1002.  Paragon jest ju\u017c rozpocz\u0119ty");
}

}  // namespace
}  // namespace kavreltest
