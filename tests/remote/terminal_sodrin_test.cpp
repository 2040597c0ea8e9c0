// End to end: this process's manager in remote mode, ledgix-terminal with the
// real Posnet Thermal driver, and the printer emulator behind it.
#include "platform/date_time.h"
#include "tests/manager/sodrin_fixture.h"
#include "tests/remote/remote_fixture.h"
#include "tests/remote/terminal_process.h"

namespace remote_test {
namespace {

using ledgix_test::binDir;
using ledgix_test::Emulator;
using ledgix_test::TempDir;
using ledgix_test::writeFile;

// Gives each test a temporary directory holding the real driver and its configuration, starts the
// terminal on it, and points the manager at that terminal.
class RemoteSodrinTest : public RemoteTest {
  protected:
    void SetUp() override {
        RemoteTest::SetUp();
        emulator = std::make_unique<Emulator>();
        // Exported before the terminal starts, so the child process inherits it.
        emulator->exportAsPort(ledgix_test::kEmulatorPort);  // the terminal inherits it
        // The terminal loads its driver from its own --dir, which gets the driver through a
        // symlink and a configuration naming the emulator.
        std::filesystem::create_symlink(binDir() + "/sodrin.so", dir / "sodrin.so");
        writeFile(dir / "ledgix.ini", ledgix_test::sodrinConfig(dir.dir()));
        terminal = std::make_unique<TerminalProcess>(
            address, std::vector<std::string>{"--dir", dir.dir(), "--listen", address});
        remoteTo(address);
    }
    // Reverse of SetUp: remote mode off first, then the terminal stopped before the emulator it
    // talks to goes away.
    void TearDown() override {
        RemoteTest::TearDown();
        terminal.reset();
        emulator.reset();
    }
    TempDir dir;
    std::unique_ptr<Emulator> emulator;
    std::unique_ptr<TerminalProcess> terminal;
};

TEST_F(RemoteSodrinTest, ReceiptIsPrintedOnTheTerminalsPrinter) {
    Text nowhere;
    // The empty directory is not sent; the terminal loads the driver named in its own
    // configuration.
    ASSERT_EQ(dfZaladujSterownik(nowhere.get()), 0);
    DfDokument* receipt = dfUtworzDokument();
    ASSERT_EQ(dfWczytajDokument(receipt, ledgix_test::sampleReceipt()), 0);
    EXPECT_EQ(dfDrukujParagon(receipt, platform::now(), 1), 0);
    // One day later than the printer's date, so the date check refuses it with 116.
    EXPECT_EQ(dfDrukujParagon(receipt, platform::now() + 1, 1), 116);
    dfZwolnijDokument(receipt);
    // The paper is read only once the fiscal receipt header is on it.
    ASSERT_TRUE(emulator->waitForPaper("PARAGON FISKALNY"));
    std::string paper = emulator->paper();
    for (const char* text : {"Chleb żytni", "Masło ekstra", "Jabłka", "Gotówka"})
        EXPECT_NE(paper.find(text), std::string::npos) << text << "\n" << paper;
    Text number, type, version, description;
    EXPECT_EQ(dfNumerOstatniegoParagonu(number.var()), 0);
    // The first receipt printed on this emulator has number 1.
    EXPECT_EQ(number.str(), "1");
    EXPECT_EQ(dfWersjaDrukarki(type.var(), version.var()), 0);
    EXPECT_EQ(type.str(), "POSNET THERMAL");
    dfOpisBledu(description.var(), 5);
    // The description text comes from the driver on the terminal's side, through the terminal.
    EXPECT_EQ(description.utf8(), "Kod błędu: 5.  Błąd odczytu Zegara RTC.");
    EXPECT_EQ(dfZamknijPort(), 0);
    EXPECT_EQ(dfZwolnijSterownik(), 0);
}

TEST_F(RemoteSodrinTest, TerminalsSilentPrinterGivesItsCode) {
    Text nowhere;
    ASSERT_EQ(dfZaladujSterownik(nowhere.get()), 0);
    // From here on the emulator does not answer the printer commands.
    emulator->fault("silent");
    int32_t hour = -5, minute = -5;
    // The driver's timeout code comes back through the terminal as the call's result.
    EXPECT_EQ(dfPobierzCzas(&hour, &minute), 101);
    EXPECT_EQ(hour, -5);  // nothing copied back on failure
    Text description;
    dfOpisBledu(description.var(), 101);
    EXPECT_NE(description.utf8().find("TIMEOUT"), std::string::npos);
}

// A stop (SIGTERM from the service manager) ends the terminal within a bound
// even while a long receipt is being printed.
TEST_F(RemoteSodrinTest, BusyTerminalStopsWithinABoundedTime) {
    // Raw request text: sections already use 0xFF line breaks, since this receipt goes straight to
    // the socket, past the manager.
    std::string receipt = "[NAGLOWEK]\xFFSUMA=30.00\xFF\xFF";
    for (int i = 1; i <= 30; ++i)
        receipt += "[" + std::to_string(i) +
                   "]\xFFTOWAR=Bu\xB3ka\xFFVAT_NR=2\xFF"
                   "CENA=1.00\xFFILOSC=1\xFFWART=1.00\xFF\xFF";
    receipt += "[P1]\xFFKWOTA PLATN=30.00\xFFTYP PLATN=0\xFF\xFF";
    // A direct connection, so the test can leave the receipt running and stop the terminal in the
    // middle of it.
    int fd = connectTo(address);
    ASSERT_GE(fd, 0);
    std::string pending;
    sendAll(fd, "\tNF\tdfZaladujSterownik\t\tRS\t\r\n");
    ASSERT_EQ(readLine(fd, pending), "\tRS\t0\t");
    // Set only after the driver is loaded, so loading is not slowed.
    emulator->fault("delay 1000");  // every reply a second late: the receipt takes minutes
    sendAll(fd, "\tNF\tdfDrukujParagon\t\tLP\t2\t\tPR\tParagon\t\tTP\tS\t\tWP\t" + receipt +
                    "\t\tPR\tdzien_i_czas\t\tTP\tD\t\tWP\t2024-05-03\t\tRS\t\r\n");
    // Waits until printing has begun, so the stop lands while the receipt is still going.
    ASSERT_TRUE(emulator->waitForPaper("PARAGON FISKALNY", std::chrono::seconds(60)));
    // SIGTERM must end the terminal within 20 seconds, long before the slowed receipt would
    // finish.
    EXPECT_TRUE(terminal->stop(std::chrono::seconds(20)));
    ::close(fd);
}

}  // namespace
}  // namespace remote_test
